/*
 * Sets text from a table of hand-drawn glyphs whose widths vary. draw and width both advance by
 * glyphWidth plus kSpacing, so a caption measured with width takes that many columns when drawn; a
 * change to the step in one has to be made in the other.
 */
#include "tools/artwork/PixelFont.h"

#include <cstring>

namespace artwork::pixelfont {

namespace {

// A new entry needs all kHeight rows: a row left out would be a null pointer, which draw would
// read through.
struct Glyph {
  char ch;
  const char* rows[kHeight];  // '#' is ink; every row has the glyph's width
};

// Most letters are three columns wide; M, N and W need more to be told apart from H.
constexpr Glyph kGlyphs[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}},
    {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"#", "#", "#", "#", "#"}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'V', {"#.#", "#.#", "#.#", ".#.", ".#."}},
    {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
    {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}},
    {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "##."}},
    {':', {".", "#", ".", "#", "."}},
    {'.', {".", ".", ".", ".", "#"}},
    {'-', {"...", "...", "###", "...", "..."}},
};

// Searches by exact character, so a lower-case letter, a space or another character absent from
// the table gives null, which callers must check.
const Glyph* find(char ch) {
  for (const Glyph& g : kGlyphs)
    if (g.ch == ch) return &g;
  return nullptr;
}

int glyphWidth(char ch) {
  const Glyph* g = find(ch);
  // Only the first row is measured, so the other rows must be just as long.
  return g ? static_cast<int>(std::strlen(g->rows[0])) : 3;
}

}  // namespace

int width(const std::string& text) {
  int w = 0;
  for (char ch : text) w += glyphWidth(ch) + kSpacing;
  // The last letter's spacing is taken off again: M1 gives 5 + 1 + 3 + 1 - 1 = 9. Empty text has
  // none to take off and would come out as -1.
  return text.empty() ? 0 : w - kSpacing;
}

void draw(Canvas& canvas, int x, int y, const std::string& text, Rgb ink) {
  for (char ch : text) {
    if (const Glyph* g = find(ch))
      for (int row = 0; row < kHeight; ++row)
        for (int col = 0; g->rows[row][col]; ++col)
          if (g->rows[row][col] == '#') canvas.set(x + col, y + row, ink);
    x += glyphWidth(ch) + kSpacing;
  }
}

}  // namespace artwork::pixelfont
