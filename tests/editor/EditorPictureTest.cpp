// The editor as it shows itself once settled, drawn off-screen by its own code, against the
// committed reference pictures in tests/editor/reference. With GW_WRITE_EDITOR_REFERENCES
// set, the pictures are written there instead (and the tests skip). A picture that differs is
// saved in the test's temporary folder for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "plugin/EditorPicture.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/ReferencePictures.h"

namespace gwed {
namespace {

struct Scene {
  const char* name;
  std::function<void(gw::GateEffect&)> prepare;
};

// Filter at band, pattern 7 current with the first half of every row at full and the rest
// off (row 2: half resonance), everything else as a new program has it.
void filterZeroHalfPatternSeven(gw::GateEffect& fx) {
  fx.setParameter(8, 0.0f);
  fx.setParameter(22 + 7, 1.0f);
  for (int k = 0; k < 48; ++k) {
    const bool firstHalf = k % 16 < 8;
    const float full = k / 16 == 2 ? 0.5f : 1.0f;
    fx.setParameter(80 + 7 * 48 + k, firstHalf ? full : 0.0f);
  }
}

class EditorPictureTest : public ::testing::TestWithParam<Scene> {};

TEST_P(EditorPictureTest, LooksLikeItsReference) {
  EditorRig rig;
  GetParam().prepare(rig.effect());
  const gw::EditorPicture drawn = gw::drawEditorPicture(rig.effect());
  const Picture actual{drawn.width, drawn.height, drawn.pixels};
  ASSERT_EQ(actual.width, 600);
  ASSERT_EQ(actual.height, 198);
  expectLooksLikeReference(GetParam().name, actual);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EditorPictureTest,
                         ::testing::Values(Scene{"default", [](gw::GateEffect&) {}},
                                           Scene{"filter0-half-pattern7",
                                                 &filterZeroHalfPatternSeven}),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The same picture through the entry for tools: a fresh instance without bank, program 0.
TEST(EditorPictureToolTest, FreshInstanceProgramZeroIsTheDefaultPicture) {
  gw::EditorPicture drawn;
  std::string error;
  ASSERT_TRUE(gw::drawEditorPicture({}, 0, drawn, error)) << error;
  expectLooksLikeReference("default", {drawn.width, drawn.height, drawn.pixels});
  EXPECT_FALSE(gw::drawEditorPicture({}, 30, drawn, error));
  EXPECT_FALSE(error.empty());
  const std::vector<std::uint8_t> damaged = {'C', 'c', 'n', 'K', 0, 0};
  EXPECT_FALSE(gw::drawEditorPicture(damaged, 0, drawn, error));
}

// The other looks and scales, as the editions that offer them draw them: both looks at 100 %
// (Classic is the reference above), at 200 % and at 175 %, whose edges fall on half pixels.
struct Style {
  const char* name;
  gw::EditorPictureStyle style;
  int width, height;
};

class ScaledPictureTest : public ::testing::TestWithParam<Style> {};

TEST_P(ScaledPictureTest, LooksLikeItsReference) {
  gw::EditorPicture drawn;
  std::string error;
  ASSERT_TRUE(gw::drawEditorPicture({}, 0, drawn, error, {}, GetParam().style)) << error;
  ASSERT_EQ(drawn.width, GetParam().width);
  ASSERT_EQ(drawn.height, GetParam().height);
  expectLooksLikeReference(GetParam().name, {drawn.width, drawn.height, drawn.pixels});
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ScaledPictureTest,
    ::testing::Values(Style{"clear-100", {100, gw::Look::clear}, 600, 198},
                      Style{"classic-175", {175, gw::Look::classic}, 1050, 347},
                      Style{"clear-175", {175, gw::Look::clear}, 1050, 347},
                      Style{"classic-200", {200, gw::Look::classic}, 1200, 396},
                      Style{"clear-200", {200, gw::Look::clear}, 1200, 396}),
    [](const ::testing::TestParamInfo<Style>& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
}  // namespace gwed
