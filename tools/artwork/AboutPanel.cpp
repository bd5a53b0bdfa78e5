#include "tools/artwork/AboutPanel.h"

#include <cmath>
#include <string>

#include "tools/artwork/Font.h"
#include "tools/artwork/Layout.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/Shading.h"

namespace artwork {

namespace {

constexpr int kWidth = layout::kPanel.right - layout::kPanel.left;   // 463
constexpr int kHeight = layout::kPanel.bottom - layout::kPanel.top;  // 164

// The same round badge as the question mark on the panel, large.
void drawBadge(Canvas& c, double cx, double cy, double radius) {
  renderShape(c, {int(cx - radius) - 1, int(cy - radius) - 1, int(cx + radius) + 2,
                  int(cy + radius) + 2},
              [&](double x, double y) -> std::optional<Colour> {
                const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
                if (d > radius) return std::nullopt;
                if (d > radius - 3.0) return colourOf(palette::kPanelInk);
                return lerp(colourOf(palette::kPanelLight), colourOf(palette::kPanel),
                            0.5 + 0.5 * (dx + dy) / (radius * 1.4142));
              });
  static const Font mark(Weight::bold, 96);
  const std::string q = "?";
  mark.draw(c, static_cast<int>(cx) - mark.width(q) / 2, static_cast<int>(cy + 34), q,
            palette::kPanelInk);
}

}  // namespace

Canvas drawAboutPanel() {
  Canvas c(kWidth, kHeight, palette::kPanel);
  c.outline({0, 0, kWidth, kHeight}, palette::kPanelInk);
  c.horizontalLine(1, kWidth - 2, 1, palette::kPanelLight);
  c.verticalLine(1, 1, kHeight - 2, palette::kPanelLight);
  c.horizontalLine(2, kWidth - 2, kHeight - 2, palette::kPanelShadow);
  c.verticalLine(kWidth - 2, 2, kHeight - 2, palette::kPanelShadow);

  drawBadge(c, 82, 82, 58);

  static const Font title(Weight::bold, 34);
  static const Font heading(Weight::bold, 12);
  static const Font body(Weight::regular, 11);
  static const Font small(Weight::regular, 10);
  const int x = 166;
  const Rgb ink = palette::kPanelInk, quiet = palette::kDisplayText;
  title.draw(c, x, 52, "Gatewright", ink);
  body.draw(c, x + 2, 72, "Tempo-synchronised 16-step gate with resonant filter", quiet);
  c.horizontalLine(x + 2, kWidth - 24, 84, palette::kPanelRule);
  heading.draw(c, x + 2, 104, "brightloom", ink);
  body.draw(c, x + 2, 120, "Version 1.0 - VST 2 effect", quiet);
  body.draw(c, x + 2, 135, "Sound, code and artwork by the brightloom studio", quiet);
  small.draw(c, x + 2, 154, "Click to close", quiet);
  return c;
}

}  // namespace artwork
