// The identity table: one row per edition of the plug-in. Everything else, from the
// parameters and programs to the default bank, its loader and its messages, is one code path
// for every edition and every format; a new edition is a new row here (and one
// gw_add_plugin call per format).
#pragma once

#include <cstdint>

namespace gw {

// A four-character code as one 32-bit integer, the first character in the most significant
// byte.
constexpr std::int32_t fourCharId(char a, char b, char c, char d) {
  return static_cast<std::int32_t>(
      (static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
      (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
      (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
      static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

// A VST 3 class identifier: 16 bytes in the order the host compares them.
struct ClassId16 {
  std::uint8_t bytes[16];
};

// One edition's identity and answers.
struct Edition {
  // The edition's key as gw_add_plugin names it: "mono", "stereo".
  const char* key;
  // The name every later format shows ("Gatewright", "Gatewright Stereo").
  const char* productName;
  const char* vendor;
  // Channels the engine processes: 1 reads the first input and silences the second output;
  // 2 processes each input into its output as the mono plug-in processes its first.
  int channels;

  // VST 2: the unique ID; effGetEffectName and effGetProductString (null answers 0 with
  // nothing written, as the mono plug-in does); and whether every automation lane is named
  // (effGetParamName) and effGetProgramNameIndexed answered.
  std::int32_t uniqueId;
  const char* name;
  bool namesEveryLane;

  // The later formats' identifiers.
  const char* clapId;
  ClassId16 vst3ProcessorId;
  ClassId16 vst3ControllerId;
  const char* lv2Uri;
};

constexpr const char* kVendor = "brightloom";

// The mono plug-in: 'BLgw', one channel, no name answers in VST 2.
constexpr Edition kMonoEdition{
    "mono",
    "Gatewright",
    kVendor,
    1,
    fourCharId('B', 'L', 'g', 'w'),
    nullptr,
    false,
    "com.brightloom.gatewright",
    {{0x65, 0x93, 0xB8, 0x7E, 0xCB, 0x6C, 0x40, 0xE2, 0xBC, 0x4F, 0xB5, 0xDC, 0xAE, 0x2F, 0xD1,
      0x16}},
    {{0x3E, 0xF4, 0xFC, 0x49, 0xA7, 0xD0, 0x47, 0x1E, 0x93, 0x85, 0xE2, 0x04, 0x19, 0x4B, 0x6E,
      0x09}},
    "urn:brightloom:gatewright",
};

// Gatewright Stereo, for stereo tracks and busses: the same gate on both channels.
constexpr Edition kStereoEdition{
    "stereo",
    "Gatewright Stereo",
    kVendor,
    2,
    fourCharId('B', 'L', 'g', 's'),
    "Gatewright Stereo",
    true,
    "com.brightloom.gatewright-stereo",
    {{0xEE, 0x54, 0xD4, 0x9F, 0x3C, 0xDF, 0x48, 0x48, 0xB6, 0x00, 0x4F, 0xAA, 0xD8, 0x81, 0x2C,
      0x06}},
    {{0xBC, 0x02, 0x83, 0x1C, 0x1A, 0xF2, 0x42, 0xDF, 0xA8, 0xA2, 0x86, 0x37, 0x5C, 0x62, 0x52,
      0xFB}},
    "urn:brightloom:gatewright-stereo",
};

// Every edition, in the order of their rows.
constexpr const Edition* kEditions[] = {&kMonoEdition, &kStereoEdition};

}  // namespace gw
