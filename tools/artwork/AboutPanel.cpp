/*
 * Paints the about panel onto a canvas of its own, sized from the panel's layout rectangle at the
 * art's scale. Painting runs from back to front: ground, ink frame and bevel, then the badge, then
 * the texts with the rule among them. Positions go through art.px and line widths through
 * art.line, so the drawing follows the scale.
 */
#include "tools/artwork/AboutPanel.h"

#include <cmath>
#include <string>

#include "core/Version.h"
#include "tools/artwork/Layout.h"
#include "tools/artwork/Lettering.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/Shading.h"

namespace artwork {

namespace {

// The same round badge as the question mark on the panel, large.
void drawBadge(Canvas& c, const Art& art, double cx, double cy, double radius) {
  const Palette& p = art.colours();
  // The box only has to enclose the circle, with a margin for the truncation to int: at 100 %
  // centre 82 and radius 58 give 23 to 142. Points outside the circle yield no colour.
  renderShape(
      c, {int(cx - radius) - 1, int(cy - radius) - 1, int(cx + radius) + 2, int(cy + radius) + 2},
      [&](double x, double y) -> std::optional<Colour> {
        const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
        if (d > radius) return std::nullopt;
        if (d > radius - 3.0 * art.s()) return colourOf(p.panelInk);
        // Along the diagonal dx + dy runs from -1.4142 to 1.4142 times the radius, so the blend
        // goes from 0 at the top left through 0.5 at the centre to 1 at the bottom right.
        return lerp(colourOf(p.panelLight), colourOf(p.panel),
                    0.5 + 0.5 * (dx + dy) / (radius * 1.4142));
      });
  // The question mark of the panel's small badge, each of its pixels a square at 100 %.
  const Lettering mark{pixelfont::Face::heading, 1, 10};
  const std::string q = "?";
  drawLettering(c, art, static_cast<int>(cx) - letteringWidth(art, q, mark) / 2,
                static_cast<int>(cy) - letteringHeight(art, mark) / 2, q, p.panelInk, mark);
}

}  // namespace

Canvas drawAboutPanel(const Art& art) {
  const Palette& p = art.colours();
  const Rect panel = art.rect(layout::kPanel);
  const int w = panel.width(), h = panel.height(), line = art.line();
  Canvas c(w, h, p.panel);
  for (int i = 0; i < line; ++i) c.outline({i, i, w - i, h - i}, p.panelInk);
  for (int i = 0; i < line; ++i) {
    c.horizontalLine(line, w - 1 - line, line + i, p.panelLight);
    c.verticalLine(line + i, line, h - 1 - line, p.panelLight);
  }
  // The shadow starts at 2 * line so that the highlight keeps the bottom left and top right
  // corners, which both would otherwise cover.
  for (int i = 0; i < line; ++i) {
    c.horizontalLine(2 * line, w - 1 - line, h - 1 - line - i, p.panelShadow);
    c.verticalLine(w - 1 - line - i, 2 * line, h - 1 - line, p.panelShadow);
  }

  drawBadge(c, art, art.px(82), art.px(82), 58 * art.s());

  // The editor's type family throughout: the name in the heading face three times as
  // large, the rest in its two faces at their own size.
  const Lettering title{pixelfont::Face::heading, 1, 3};
  const Lettering heading{pixelfont::Face::heading, 2};
  const Lettering body{pixelfont::Face::small, 1};
  const int x = art.px(166), indent = art.px(167);
  const Rgb ink = p.panelInk, quiet = mix(p.displayText, ink, 0.35);
  drawLettering(c, art, x, art.px(34), "GATEWRIGHT", ink, title);
  drawLettering(c, art, indent, art.px(62), "TEMPO-SYNCHRONISED 16-STEP GATE WITH RESONANT FILTER",
                quiet, body);
  for (int i = 0; i < line; ++i)
    c.horizontalLine(indent, w - art.px(24), art.px(76) + i, p.panelRule);
  drawLettering(c, art, indent, art.px(90), "BRIGHTLOOM", ink, heading);
  const std::string version = std::string("VERSION ") + gw::kVersionShortText + " - VST 2 EFFECT";
  drawLettering(c, art, indent, art.px(104), version.c_str(), quiet, body);
  drawLettering(c, art, indent, art.px(115), "SOUND, CODE AND ARTWORK BY THE BRIGHTLOOM STUDIO",
                quiet, body);
  drawLettering(c, art, indent, art.px(142), "CLICK TO CLOSE", quiet, body);
  return c;
}

}  // namespace artwork
