// The identifiers of our VST 3 declarations, byte for byte as hosts compare them: COM order
// on Windows, big-endian words elsewhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "vst3/Vst3Abi.h"

namespace {

// Writes the bytes in memory order, two digits each, so the text shows the layout and not the
// value of the words.
std::string hex(const vst3::Uid& id) {
  std::string text;
  char pair[3];
  for (char byte : id.bytes) {
    // The cast to unsigned char matters where char is signed: 0xC0 would otherwise widen to
    // FFFFFFC0 and be cut to "FF" by the three-byte buffer.
    std::snprintf(pair, sizeof pair, "%02X",
                  static_cast<unsigned>(static_cast<unsigned char>(byte)));
    text += pair;
  }
  return text;
}

// Both texts stand for one id. On Windows the first word is reversed as a whole, the second in two
// halves, and the last two stay as they are: 22888DDB 156E45AE becomes DB8D8822 6E15AE45.
struct IdCase {
  const char* name;
  vst3::Uid id;
  const char* linuxBytes;    // the four words, as the string form writes them
  const char* windowsBytes;  // the bytes in memory on Windows
};

// A new row needs both texts, since a build compares only its own platform's. FUnknown reads the
// same in both, so it cannot tell the two orders apart; the other rows can.
const IdCase kIds[] = {
    {"FUnknown", vst3::FUnknown::iid, "0000000000000000C000000000000046",
     "0000000000000000C000000000000046"},
    {"IPluginBase", vst3::IPluginBase::iid, "22888DDB156E45AE8358B34808190625",
     "DB8D88226E15AE458358B34808190625"},
    {"IPluginFactory", vst3::IPluginFactory::iid, "7A4D811C52114A1FAED9D2EE0B43BF9F",
     "1C814D7A11521F4AAED9D2EE0B43BF9F"},
    {"IPluginFactory2", vst3::IPluginFactory2::iid, "0007B650F24B4C0BA464EDB9F00B2ABB",
     "50B607004BF20B4CA464EDB9F00B2ABB"},
    {"IPluginFactory3", vst3::IPluginFactory3::iid, "4555A2ABC1234E579B12291036878931",
     "ABA2554523C1574E9B12291036878931"},
    {"IBStream", vst3::IBStream::iid, "C3BF6EA2309947529B6BF9901EE33E9B",
     "A26EBFC3993052479B6BF9901EE33E9B"},
    {"IComponent", vst3::IComponent::iid, "E831FF31F2D54301928EBBEE25697802",
     "31FF31E8D5F20143928EBBEE25697802"},
    {"IAudioProcessor", vst3::IAudioProcessor::iid, "42043F99B7DA453CA569E79D9AAEC33D",
     "993F0442DAB73C45A569E79D9AAEC33D"},
    {"IEditController", vst3::IEditController::iid, "DCD7BBE37742448DA874AACC979C759E",
     "E3BBD7DC42778D44A874AACC979C759E"},
    {"IConnectionPoint", vst3::IConnectionPoint::iid, "70A4156F6E6E4026989148BFAA60D8D1",
     "6F15A4706E6E2640989148BFAA60D8D1"},
    {"IUnitInfo", vst3::IUnitInfo::iid, "3D4BD6B5913A4FD2A886E768A5EB92C1",
     "B5D64B3D3A91D24FA886E768A5EB92C1"},
    {"IParameterChanges", vst3::IParameterChanges::iid, "A47796630BB64A56B44384A8466FEB9D",
     "639677A4B60B564AB44384A8466FEB9D"},
    {"IParamValueQueue", vst3::IParamValueQueue::iid, "01263A18ED074F6F98C9D3564686F9BA",
     "183A260107ED6F4F98C9D3564686F9BA"},
    {"IPlugView", vst3::IPlugView::iid, "5BC32507D06049EAA6151B522B755B29",
     "0725C35B60D0EA49A6151B522B755B29"},
    {"IRunLoop", vst3::IRunLoop::iid, "18C3536697764F1A9C5B83857A871389",
     "6653C31876971A4F9C5B83857A871389"},
    {"ITimerHandler", vst3::ITimerHandler::iid, "10BDD94F41424774821FAD8FECA72CA9",
     "4FD9BD1042417447821FAD8FECA72CA9"},
};

TEST(Vst3Ids, LaidOutInThisPlatformsByteOrder) {
  for (const IdCase& c : kIds) {
#if defined(_WIN32)
    EXPECT_EQ(hex(c.id), c.windowsBytes) << c.name;
#else
    EXPECT_EQ(hex(c.id), c.linuxBytes) << c.name;
#endif
  }
}

// word() must undo whatever order fromWords() stored, so the expected words are the same on every
// platform. No byte occurs twice within a word, so a missed swap would show.
TEST(Vst3Ids, WordsComeBackFromTheBytes) {
  const vst3::Uid id = vst3::Uid::fromWords(0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210);
  EXPECT_EQ(id.word(0), 0x01234567u);
  EXPECT_EQ(id.word(1), 0x89ABCDEFu);
  EXPECT_EQ(id.word(2), 0xFEDCBA98u);
  EXPECT_EQ(id.word(3), 0x76543210u);
}

TEST(Vst3Ids, EqualsComparesAllSixteenBytes) {
  const vst3::Uid id = vst3::IComponent::iid;
  EXPECT_TRUE(id.equals(vst3::IComponent::iid.bytes));
  // A null pointer is answered with false, not read.
  EXPECT_FALSE(id.equals(nullptr));
  for (int i = 0; i < 16; ++i) {
    vst3::Uid other = id;
    // One bit differs in one byte at a time. A comparison that stopped after 15 bytes would pass
    // the first rounds and fail at byte 15.
    other.bytes[i] ^= 1;
    EXPECT_FALSE(id.equals(other.bytes)) << "byte " << i;
  }
}

}  // namespace
