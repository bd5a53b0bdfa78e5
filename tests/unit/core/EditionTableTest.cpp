// The identity table (core/Edition.h) and the editions' files (core/Editions.cmake) name the
// same editions in the same order, and no two editions share an identifier of any format.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "core/Edition.h"
#include "core/EditionFiles.h"

namespace gw {
namespace {

TEST(EditionTableTest, IdentityRowsAndFileLinesNameTheSameEditions) {
  // The row count comes from the identity table, and the equal-size check is an ASSERT because the
  // loop below indexes both tables with this one bound.
  constexpr std::size_t kRows = sizeof kEditions / sizeof kEditions[0];
  ASSERT_EQ(kRows, sizeof kEditionFiles / sizeof kEditionFiles[0]);
  for (std::size_t i = 0; i < kRows; ++i) {
    EXPECT_STREQ(kEditions[i]->key, kEditionFiles[i].key) << i;
    // Compares pointers, so the lookup has to give back the table's own row and not merely one
    // with the same key.
    EXPECT_EQ(editionByKey(kEditionFiles[i].key), kEditions[i]) << i;
  }
  EXPECT_EQ(editionByKey("stereo"), &kStereoEdition);
  EXPECT_EQ(editionByKey("mono"), &kMonoEdition);
  // The match is on the whole key and its case: an empty key, a shortened one, a lengthened one
  // and a capitalised one each give null.
  for (const char* unknown : {"", "mon", "monos", "Stereo"})
    EXPECT_EQ(editionByKey(unknown), nullptr) << unknown;
}

TEST(EditionTableTest, NoTwoEditionsShareAnIdentifier) {
  // Sets of std::string compare the text and not the pointers, so two editions with equal
  // identifiers collapse into one entry.
  std::set<std::string> keys, names, clapIds, lv2Uris, stems, windowsNames;
  std::set<std::int32_t> vst2Ids;
  std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>> vst3Ids;
  std::size_t rows = 0;
  for (const Edition* e : kEditions) {
    ++rows;
    keys.insert(e->key);
    names.insert(e->productName);
    clapIds.insert(e->clapId);
    lv2Uris.insert(e->lv2Uri);
    vst2Ids.insert(e->uniqueId);
    // Both class ids of an edition go into one set, so a processor id that equals a controller id
    // is caught too, within an edition or across two.
    for (const Vst3ClassWords& w : {e->vst3ProcessorId, e->vst3ControllerId})
      vst3Ids.insert({w.l1, w.l2, w.l3, w.l4});
    EXPECT_TRUE(e->channels == 1 || e->channels == 2) << e->key;
    EXPECT_STREQ(e->vendor, "brightloom");
  }
  for (const EditionFiles& f : kEditionFiles) {
    stems.insert(f.fileStem);
    windowsNames.insert(f.windowsName);
  }
  // A set smaller than the number of rows means that at least two editions share that identifier.
  for (std::size_t size : {keys.size(), names.size(), clapIds.size(), lv2Uris.size(),
                           vst2Ids.size(), stems.size(), windowsNames.size()})
    EXPECT_EQ(size, rows);
  EXPECT_EQ(vst3Ids.size(), 2 * rows);
}

}  // namespace
}  // namespace gw
