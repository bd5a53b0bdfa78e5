// The editor at a scale and in a look: a click on a step lands on that step at every scale;
// the host's scale, good or nonsense, before or while the window is open; the about panel's
// choices, which resize the window and become the user's default; the vendor-specific scale
// message of the VST 2 stereo edition; and the mono plug-in, which takes none of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "controls/Scale.h"
#include "editor/EditorLayout.h"
#include "editor/EditorPreferences.h"
#include "platform/SettingsFile.h"
#include "tests/editor/support/EditorRig.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace gwed {
namespace {

namespace fs = std::filesystem;
using gw::Look;

long processId() {
#ifdef _WIN32
  return static_cast<long>(GetCurrentProcessId());
#else
  return static_cast<long>(getpid());
#endif
}

// Every test of this program keeps its settings file in a folder of its own.
class OwnSettingsFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    // One folder per process: ctest runs the tests of this program side by side.
    folder_ =
        fs::temp_directory_path() / ("gatewright-scaled-editor-" + std::to_string(processId()));
    fs::create_directories(folder_);
#ifdef _WIN32
    SetEnvironmentVariableA("APPDATA", folder_.string().c_str());
    _putenv_s("APPDATA", folder_.string().c_str());
#else
    setenv("XDG_CONFIG_HOME", folder_.string().c_str(), 1);
#endif
  }
  void TearDown() override { fs::remove_all(folder_); }

 private:
  fs::path folder_;
};
const auto* const settingsFolder = ::testing::AddGlobalTestEnvironment(new OwnSettingsFolder);

constexpr std::int32_t fourChar(char a, char b, char c, char d) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(b) << 16 |
      static_cast<std::uint32_t>(c) << 8 | static_cast<std::uint32_t>(d));
}

void choose(EditorRig& rig, int percent, Look look) {
  gw::EditorPreferences p;
  p.scalePercent = percent;
  p.look = look;
  rig.editor().setPreferences(p);
}

// At every scale and in both looks, a click at the top of step k's scaled column sets that
// step to 1 and leaves every other step as it was; a click on its bottom row, nearly 0.
TEST(ScaledEditor, AClickOnAStepLandsOnThatStepAtEveryScale) {
  for (Look look : {Look::classic, Look::clear})
    for (int percent : kit::kOfferedScales) {
      SCOPED_TRACE(std::to_string(percent) + " " + gw::lookName(look));
      EditorRig rig(gw::kStereoEdition);
      choose(rig, percent, look);
      rig.open();
      const kit::Scale scale(percent);
      ASSERT_EQ(rig.window().width(), scale.edge(600));
      for (int k = 0; k < 48; ++k) rig.effect().setParameter(32 + k, 0.5f);
      rig.editor().idle();
      float expected[48];
      for (float& v : expected) v = 0.5f;
      auto expectSteps = [&](const char* after, int k) {
        for (int step = 0; step < 48; ++step)
          ASSERT_NEAR(rig.effect().getParameter(32 + step), expected[step], 1e-6f)
              << "step " << step << " after the click " << after << " on step " << k;
      };
      for (int k : {0, 7, 15, 16, 31, 40, 47}) {
        const kit::Rect r = scale.rect(gw::layout::stepSliderRect(k));
        rig.click(r.left, r.top);  // its top left pixel
        expected[k] = 1.0f;
        expectSteps("at the top", k);
        rig.click(r.right - 1, r.bottom - 1);  // its bottom right pixel: one row above 0
        expected[k] = 1.0f / static_cast<float>(r.height());
        expectSteps("at the bottom", k);
      }
    }
}

// The host's scale, before the window opens and while it is open: the size follows at once,
// the window at its next idle, and the host is asked for the new size. Nonsense counts as no
// scale (the system's: 100 % in the headless window), a huge factor as 200 %.
TEST(ScaledEditor, HostScaleBeforeAndWhileOpenWithNonsenseIgnored) {
  EditorRig rig(gw::kStereoEdition);
  choose(rig, gw::EditorPreferences::kAutoScale, Look::clear);
  EXPECT_EQ(rig.editor().width(), 600);
  EXPECT_TRUE(rig.editor().setHostScale(1.5));
  EXPECT_EQ(rig.editor().width(), 900);
  EXPECT_EQ(rig.editor().height(), 297);
  rig.open();
  EXPECT_EQ(rig.window().width(), 900);

  rig.host().clear();
  EXPECT_TRUE(rig.editor().setHostScale(2.0));
  EXPECT_EQ(rig.editor().width(), 1200);
  EXPECT_EQ(rig.window().width(), 900) << "the window changes at idle, not inside the host's call";
  rig.editor().idle();
  ASSERT_EQ(rig.window().width(), 1200);
  ASSERT_EQ(rig.window().height(), 396);
  EXPECT_EQ(rig.window().resizeCount(), 1) << "the window the host holds, given the new size";
  const auto sizes = rig.host().notesOf(vst::audioMasterSizeWindow);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].index, 1200);
  EXPECT_EQ(sizes[0].value, 396.0f);

  const double nonsense[] = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), -1e300};
  for (double factor : nonsense) {
    rig.editor().setHostScale(2.0);
    rig.editor().idle();
    rig.editor().setHostScale(factor);
    EXPECT_EQ(rig.editor().width(), 600) << factor;  // no host scale: the system's 100 %
  }
  EXPECT_TRUE(rig.editor().setHostScale(1e9));
  EXPECT_EQ(rig.editor().width(), 1200);
  EXPECT_TRUE(rig.editor().setHostScale(1e-9));
  EXPECT_EQ(rig.editor().width(), 600);
  EXPECT_FALSE(rig.editor().setHostScale(1.0)) << "no change of size";
  // A host that never answers its resize request: the window has its new size all the same,
  // drawn whole.
  rig.host().sizeWindowAnswer = 0;
  rig.editor().setHostScale(1.25);
  rig.editor().idle();
  EXPECT_EQ(rig.window().width(), 750);
  EXPECT_EQ(rig.window().height(), 248);
  rig.editor().idle();
  const kit::Rect knob = kit::Scale(125).rect(gw::layout::kKnobRects[6]);
  EXPECT_NE(rig.window().pixel(knob.left + knob.width() / 2, knob.top + knob.height() / 2), 0u)
      << "the last control is drawn";
}

// The system's scale when the host gives none: the host window's, rounded.
TEST(ScaledEditor, SystemScaleOfTheHostWindowWithoutAHostScale) {
  EditorRig rig(gw::kStereoEdition);
  choose(rig, gw::EditorPreferences::kAutoScale, Look::clear);
  rig.hostWindow().setSystemScaleFactor(1.8);
  rig.open();
  EXPECT_EQ(rig.window().width(), 1050);
  EXPECT_EQ(rig.editor().scalePercent(), 175);
}

// The system's scale changing under an open window (Windows tells the child window after its
// parent): the window follows at its next idle, unless the host or the user chose a scale.
TEST(ScaledEditor, SystemScaleChangeWhileOpenIsFollowedOnlyWithoutAChoice) {
  EditorRig rig(gw::kStereoEdition);
  choose(rig, gw::EditorPreferences::kAutoScale, Look::clear);
  rig.open();
  ASSERT_EQ(rig.window().width(), 600);
  rig.window().changeSystemScale(2.0);
  EXPECT_EQ(rig.window().width(), 600) << "not inside the message";
  rig.editor().idle();
  EXPECT_EQ(rig.window().width(), 1200);
  rig.editor().setHostScale(1.25);
  rig.editor().idle();
  ASSERT_EQ(rig.window().width(), 750);
  rig.window().changeSystemScale(1.5);
  rig.editor().idle();
  EXPECT_EQ(rig.window().width(), 750) << "the host's scale comes first";
}

// The vendor-specific scale message: the stereo edition takes it, the mono plug-in answers 0
// and keeps its window.
TEST(ScaledEditor, VendorScaleMessageStereoTakesItMonoDoesNot) {
  const vst::int32 message = fourChar('P', 'r', 'e', 'S');
  const vst::intptr factor = fourChar('A', 'e', 'C', 's');
  EditorRig stereo(gw::kStereoEdition);
  choose(stereo, gw::EditorPreferences::kAutoScale, Look::clear);
  EXPECT_EQ(stereo.effect().dispatch(vst::effVendorSpecific, message, factor, nullptr, 2.0f), 1);
  vst::ERect* rect = nullptr;
  stereo.effect().dispatch(vst::effEditGetRect, 0, 0, &rect, 0.0f);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right, 1200);
  EXPECT_EQ(rect->bottom, 396);
  EXPECT_EQ(stereo.effect().dispatch(vst::effVendorSpecific, message, 0, nullptr, 2.0f), 0);

  EditorRig mono;
  EXPECT_EQ(mono.effect().dispatch(vst::effVendorSpecific, message, factor, nullptr, 2.0f), 0);
  EXPECT_FALSE(mono.editor().setHostScale(2.0));
  mono.effect().dispatch(vst::effEditGetRect, 0, 0, &rect, 0.0f);
  EXPECT_EQ(rect->right, 600);
  EXPECT_EQ(rect->bottom, 198);
  mono.open();
  EXPECT_EQ(mono.window().width(), 600);
  EXPECT_EQ(mono.editor().look(), Look::classic);
  EXPECT_TRUE(mono.controls().aboutSplash->choices().empty());
}

// The about panel's choices: 200 % makes the window 1200 x 396 at the next idle, with the
// panel open again and the choice marked, asks the host for the size and keeps the choice
// as the user's default; Classic changes the look. A new instance starts from that default.
TEST(ScaledEditor, AboutPanelChoicesResizeTheWindowAndBecomeTheDefault) {
  EditorRig rig(gw::kStereoEdition);
  choose(rig, 100, Look::clear);
  rig.open();
  const kit::Rect about = gw::layout::kAboutClickRect;
  rig.click(about.left + 5, about.top + 5);
  ASSERT_NE(rig.editor().frame()->modalControl(), nullptr);
  auto choiceRect = [&](const char* label) {
    for (const kit::SplashChoice& c : rig.controls().aboutSplash->choices())
      if (c.label == label) return c.rect;
    ADD_FAILURE() << "no choice " << label;
    return kit::Rect{};
  };
  kit::Rect r = choiceRect("200%");
  rig.host().clear();
  rig.click(r.left + 2, r.top + 2);
  EXPECT_EQ(rig.window().width(), 600) << "nothing changes inside the press";
  rig.editor().idle();
  ASSERT_EQ(rig.window().width(), 1200);
  EXPECT_EQ(rig.window().height(), 396);
  EXPECT_EQ(rig.host().notesOf(vst::audioMasterSizeWindow).size(), 1u);
  ASSERT_NE(rig.editor().frame()->modalControl(), nullptr) << "the panel is open again";
  EXPECT_TRUE(rig.controls().aboutSplash->choices()[5].chosen);  // 200%
  EXPECT_EQ(gw::loadUserPreferences(gw::defaultPreferences(false)).scalePercent, 200);

  r = choiceRect("CLASSIC");
  rig.click(r.left + 2, r.top + 2);
  rig.editor().idle();
  EXPECT_EQ(rig.editor().look(), Look::classic);
  EXPECT_EQ(rig.window().width(), 1200);
  const gw::EditorPreferences stored = gw::loadUserPreferences(gw::defaultPreferences(false));
  EXPECT_EQ(stored.look, Look::classic);

  EditorRig next(gw::kStereoEdition);
  EXPECT_EQ(next.editor().preferences(), stored);
  EXPECT_EQ(next.editor().width(), 1200);
  // A press beside the choices closes the panel, as always.
  rig.click(gw::layout::kAboutDisplayRect.left * 2 + 4, gw::layout::kAboutDisplayRect.top * 2 + 4);
  EXPECT_EQ(rig.editor().frame()->modalControl(), nullptr);
  std::error_code ignored;
  fs::remove(platform::userSettingsPath(), ignored);
}

// Closed, an editor holds no picture, at any scale.
TEST(ScaledEditor, ClosedItHoldsNoBitmapAtAnyScale) {
  for (int percent : kit::kOfferedScales) {
    EditorRig rig(gw::kStereoEdition);
    choose(rig, percent, Look::clear);
    rig.open();
    ASSERT_NE(rig.editor().backgroundBitmap(), nullptr);
    EXPECT_EQ(rig.editor().backgroundBitmap()->width(), kit::Scale(percent).edge(600));
    rig.close();
    EXPECT_EQ(rig.editor().backgroundBitmap(), nullptr) << percent;
    EXPECT_EQ(rig.editor().loadedBitmap(gw::layout::kKnobStripBitmap), nullptr) << percent;
  }
}

}  // namespace
}  // namespace gwed
