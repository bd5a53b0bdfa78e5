// Columns of names in the renderer's tables, in several scripts.
#include "tools/render/TextWidth.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextColumns, CountsCharactersAsATerminalShowsThem) {
  // The lone byte is followed by a split in the literal because a hex escape takes in each hex
  // digit after it, and "b" is one. Columns add up per character: the Chinese name is 2 + 2 + 4 =
  // 8.
  struct Case {
    const char* name;
    std::string text;
    std::size_t columns;
  } cases[] = {
      {"plain ASCII", "loop.wav", 8},
      {"accented, one character each", "h\xC3\xA9t\xC3\xA9.wav", 8},     // hété.wav
      {"a combining accent takes no column", "he\xCC\x81t.wav", 7},      // héṫ decomposed
      {"Greek", "\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1", 6},  // ελλάδα
      {"Chinese, two columns each", "\xE9\xBC\x93\xE7\x82\xB9.wav", 8},  // 鼓点.wav
      {"Korean syllables, two each", "\xEB\xA3\xA8\xED\x94\x84", 4},     // 루프
      {"an emoji, two columns", "\xF0\x9F\x8E\xB9", 2},                  // keyboard
      {"a byte that is not UTF-8 counts as one",
       "a\xFF"
       "b",
       3},
      {"a sequence cut short counts its bytes", "a\xE9\xBC", 3},
      {"nothing", "", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(render::textColumns(c.text), c.columns) << c.name;
}

TEST(TextColumns, PadsToColumnsNotBytes) {
  // Three bytes but two columns, so two spaces are added; counting bytes would add only one.
  EXPECT_EQ(render::padToColumns("\xE9\xBC\x93", 4), "\xE9\xBC\x93  ");
  EXPECT_EQ(render::padToColumns("h\xC3\xA9", 4), "h\xC3\xA9  ");
  // Text already wider than the column is returned whole, not cut.
  EXPECT_EQ(render::padToColumns("longer", 3), "longer");
}

}  // namespace
