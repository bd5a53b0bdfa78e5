#include "tools/artwork/AboutPanel.h"

#include <cmath>
#include <string>

#include "tools/artwork/Layout.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/PixelFont.h"
#include "tools/artwork/Shading.h"

namespace artwork {

namespace {

constexpr int kWidth = layout::kPanel.right - layout::kPanel.left;   // 463
constexpr int kHeight = layout::kPanel.bottom - layout::kPanel.top;  // 164

// The same round badge as the question mark on the panel, large.
void drawBadge(Canvas& c, double cx, double cy, double radius) {
  renderShape(
      c, {int(cx - radius) - 1, int(cy - radius) - 1, int(cx + radius) + 2, int(cy + radius) + 2},
      [&](double x, double y) -> std::optional<Colour> {
        const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
        if (d > radius) return std::nullopt;
        if (d > radius - 3.0) return colourOf(palette::kPanelInk);
        return lerp(colourOf(palette::kPanelLight), colourOf(palette::kPanel),
                    0.5 + 0.5 * (dx + dy) / (radius * 1.4142));
      });
  // The question mark of the panel's small badge, each of its pixels a square.
  const pixelfont::Style mark{pixelfont::Face::heading, 1, 10};
  const std::string q = "?";
  pixelfont::draw(c, static_cast<int>(cx) - pixelfont::width(q, mark) / 2,
                  static_cast<int>(cy) - pixelfont::height(mark) / 2, q, palette::kPanelInk, mark);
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

  // The editor's type family throughout: the name in the heading face drawn three times
  // over, the rest in its two faces at their own size.
  const pixelfont::Style title{pixelfont::Face::heading, 1, 3};
  const pixelfont::Style heading{pixelfont::Face::heading, 2};
  const pixelfont::Style body{pixelfont::Face::small, 1};
  const int x = 166;
  const Rgb ink = palette::kPanelInk, quiet = mix(palette::kDisplayText, ink, 0.35);
  pixelfont::draw(c, x, 34, "GATEWRIGHT", ink, title);
  pixelfont::draw(c, x + 1, 62, "TEMPO-SYNCHRONISED 16-STEP GATE WITH RESONANT FILTER", quiet,
                  body);
  c.horizontalLine(x + 1, kWidth - 24, 76, palette::kPanelRule);
  pixelfont::draw(c, x + 1, 90, "BRIGHTLOOM", ink, heading);
  pixelfont::draw(c, x + 1, 104, "VERSION 1.0 - VST 2 EFFECT", quiet, body);
  pixelfont::draw(c, x + 1, 115, "SOUND, CODE AND ARTWORK BY THE BRIGHTLOOM STUDIO", quiet, body);
  pixelfont::draw(c, x + 1, 142, "CLICK TO CLOSE", quiet, body);
  return c;
}

}  // namespace artwork
