// The VST 2 editor glue hands the editor the host's keys as kit keys: each VST 2 virtual key
// the kit tells apart, the rest as "other", and the modifier bits as the kit's.
#include <gtest/gtest.h>

#include "platform/ChildWindow.h"
#include "vst/vst2.h"
#include "vst2/Vst2Editor.h"

namespace {

TEST(Vst2KeyTest, VirtualKeysAndModifiersBecomeTheKits) {
  const struct {
    vst::int32 virtualKey;
    int expected;
  } keys[] = {
      {0, platform::kKeyNone},
      {vst::VKEY_LEFT, platform::kKeyLeft},
      {vst::VKEY_UP, platform::kKeyUp},
      {vst::VKEY_RIGHT, platform::kKeyRight},
      {vst::VKEY_DOWN, platform::kKeyDown},
      {vst::VKEY_PAGEUP, platform::kKeyPageUp},
      {vst::VKEY_PAGEDOWN, platform::kKeyPageDown},
      {vst::VKEY_HOME, platform::kKeyHome},
      {vst::VKEY_END, platform::kKeyEnd},
      {vst::VKEY_RETURN, platform::kKeyReturn},
      {vst::VKEY_ESCAPE, platform::kKeyEscape},
      {vst::VKEY_TAB, platform::kKeyTab},
      {vst::VKEY_BACK, platform::kKeyBackspace},
      {vst::VKEY_SPACE, platform::kKeySpace},
      {vst::VKEY_CLEAR, platform::kKeyOther},
      {vst::VKEY_PAUSE, platform::kKeyOther},
      {-5, platform::kKeyOther},
      {1000, platform::kKeyOther},
  };
  for (const auto& k : keys) {
    const platform::KeyEvent event = gw::kitKeyEvent('x', k.virtualKey, 0);
    EXPECT_EQ(event.key, k.expected) << k.virtualKey;
    EXPECT_EQ(event.character, 'x');
    EXPECT_EQ(event.modifiers, 0);
  }
  const struct {
    vst::int32 bits;
    int expected;
  } modifiers[] = {
      {vst::MODIFIER_SHIFT, platform::kShiftKey},
      {vst::MODIFIER_ALTERNATE, platform::kAltKey},
      {vst::MODIFIER_COMMAND, platform::kCommandKey},
      {vst::MODIFIER_CONTROL, platform::kControlKey},
      {vst::MODIFIER_SHIFT | vst::MODIFIER_CONTROL, platform::kShiftKey | platform::kControlKey},
      {0x7FFFFFF0, 0},  // bits the interface does not define carry no modifier
  };
  for (const auto& m : modifiers)
    EXPECT_EQ(gw::kitKeyEvent(0, vst::VKEY_UP, m.bits).modifiers, m.expected) << m.bits;
}

}  // namespace
