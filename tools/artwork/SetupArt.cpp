/*
 * Draws the setup icon and the wizard picture in brushed metal and the classic palette, and packs
 * canvases into the bytes of a Windows icon file. Both pictures use drawSteps, which paints a well
 * with a row of gate bars. encodeIco builds the images before the directory, because the entries
 * need their sizes and offsets.
 */
#include "tools/artwork/SetupArt.h"

#include <algorithm>

#include "tools/artwork/Art.h"
#include "tools/artwork/Lettering.h"
#include "tools/artwork/Metal.h"
#include "tools/artwork/Palette.h"

namespace artwork {
namespace {

// The gate steps shown: an off-beat pump over sixteen steps, the volumes row of a factory
// pattern's kind.
constexpr double kSteps[16] = {1.0,  0.35, 0.7, 0.35, 1.0,  0.35, 0.7, 0.35,
                               0.85, 0.35, 0.7, 0.5,  0.95, 0.35, 0.7, 0.55};

// The panel's well with `count` step bars in `r`, lit as the editor lights its bars.
void drawSteps(Canvas& c, const Rect& r, int count, int gap) {
  const Palette& p = paletteOf(Look::classic);
  c.fill(r, p.well);
  const int inner = r.width() - gap;
  for (int i = 0; i < count; ++i) {
    // Both edges come from the same division, so rounding is spread over the bars and the last one
    // ends a gap before the right edge. In a 112-pixel well with 16 bars and gap 1, the first two
    // bars are 5 and 6 pixels wide.
    const int left = r.left + gap + inner * i / count;
    const int right = r.left + gap + inner * (i + 1) / count - gap;
    // Fewer bars sample the sixteen levels evenly: eight bars take every second level, four take
    // levels 0, 4, 8 and 12.
    const double level = kSteps[i * 16 / count];
    const int top = r.bottom - gap - static_cast<int>((r.height() - 2 * gap) * level + 0.5);
    const Rgb bar = i % 4 == 0 ? p.stepPlaying : i % 2 ? p.stepOdd : p.stepEven;
    // Keeps at least one column: the 32-pixel icon has a 24-pixel panel and gap 2, so its first
    // bar would start and end at offset 2 and vanish.
    c.fill({left, top, std::max(right, left + 1), r.bottom - gap}, bar);
    c.horizontalLine(left, std::max(right, left + 1) - 1, top, p.stepLine);
  }
}

void put16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, unsigned v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

}  // namespace

Canvas drawSetupIcon(int size) {
  const Art art;
  Canvas c(size, size, palette::kMetal);
  brushMetal(c, art);
  bevel(c, art, {0, 0, size, size}, false);
  // The panel set into the metal, holding the steps; a margin of an eighth of the icon.
  const int m = std::max(2, size / 8);
  const Rect panel{m, m, size - m, size - m};
  bevel(c, art, {panel.left - 1, panel.top - 1, panel.right + 1, panel.bottom + 1}, true);
  const int steps = size >= 32 ? 8 : 4;
  drawSteps(c, panel, steps, size >= 32 ? 2 : 1);
  return c;
}

Canvas drawSetupWizardPicture() {
  const Art art;
  Canvas c(164, 314, palette::kMetal);
  brushMetal(c, art);
  bevel(c, art, {0, 0, 164, 314}, false);
  for (int y : {10, 303})
    for (int x : {10, 153}) drawScrew(c, art, x, y);
  const Lettering heading{pixelfont::Face::heading, pixelfont::kSpacing, 1};
  const std::string name = "GATEWRIGHT";
  engrave(c, art, (164 - letteringWidth(art, name, heading)) / 2, 34, name, heading);
  const Rect panel{18, 64, 146, 282};
  bevel(c, art, {panel.left - 1, panel.top - 1, panel.right + 1, panel.bottom + 1}, true);
  c.fill(panel, paletteOf(Look::classic).panel);
  // Three rows as on the editor's panel: volumes, cutoffs, rezos.
  for (int row = 0; row < 3; ++row) {
    const int top = panel.top + 10 + row * 70;
    drawSteps(c, {panel.left + 8, top, panel.right - 8, top + 58}, 16, 1);
  }
  return c;
}

std::vector<std::uint8_t> encodeIco(const std::vector<Canvas>& pictures) {
  std::vector<std::uint8_t> out;
  put16(out, 0);
  put16(out, 1);  // an icon
  put16(out, static_cast<unsigned>(pictures.size()));
  std::vector<std::vector<std::uint8_t>> images;
  for (const Canvas& p : pictures) {
    std::vector<std::uint8_t> b;
    const int w = p.width(), h = p.height();
    put32(b, 40);
    put32(b, static_cast<unsigned>(w));
    put32(b, static_cast<unsigned>(2 * h));  // the colours and the mask
    put16(b, 1);
    put16(b, 32);
    for (int i = 0; i < 6; ++i) put32(b, 0);
    // The format stores rows bottom up, each pixel as blue, green, red, alpha.
    for (int y = h - 1; y >= 0; --y)
      for (int x = 0; x < w; ++x) {
        const Rgb c = p.at(x, y);
        b.insert(b.end(), {c.b, c.g, c.r, 255});
      }
    // The mask has one bit per pixel and rows padded to four bytes: 16 pixels take 4 bytes, 48
    // take 8.
    const int maskRow = ((w + 31) / 32) * 4;  // every pixel shown
    b.insert(b.end(), static_cast<std::size_t>(maskRow * h), 0);
    images.push_back(std::move(b));
  }
  // Image data follows the 6-byte header and one 16-byte entry per picture, so with three pictures
  // the first image starts at 54.
  unsigned offset = 6 + 16 * static_cast<unsigned>(pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    // One byte holds each dimension and 0 stands for 256, so a picture's sides must be 1 to 256
    // pixels.
    out.push_back(static_cast<std::uint8_t>(pictures[i].width() % 256));
    out.push_back(static_cast<std::uint8_t>(pictures[i].height() % 256));
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);
    put16(out, 32);
    put32(out, static_cast<unsigned>(images[i].size()));
    put32(out, offset);
    offset += static_cast<unsigned>(images[i].size());
  }
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

}  // namespace artwork
