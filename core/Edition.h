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

// A VST 3 class identifier as its four 32-bit words (the string form hosts keep is the
// four words in hex); the VST 3 adapter lays them out as bytes the way each system wants.
struct Vst3ClassWords {
  std::uint32_t l1, l2, l3, l4;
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

  // VST 2: the unique ID; the effect and product name (null: the query answers 0 with
  // nothing written, as the mono plug-in does); whether every automation lane is named and
  // the programs' names are answered by index; and whether the parameter display and the
  // panel's FACTOR display show the value texts of model/ParameterFacts.h (the multiplier
  // that plays) rather than the mono plug-in's decimal text and truncated FACTOR. The later
  // formats always show the value texts.
  std::int32_t uniqueId;
  const char* name;
  bool namesEveryLane;
  bool showsValueTexts;

  // The later formats' identifiers.
  const char* clapId;
  Vst3ClassWords vst3ProcessorId;
  Vst3ClassWords vst3ControllerId;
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
    false,
    "com.brightloom.gatewright",
    {0x6593B87E, 0xCB6C40E2, 0xBC4FB5DC, 0xAE2FD116},
    {0x3EF4FC49, 0xA7D0471E, 0x9385E204, 0x194B6E09},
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
    true,
    "com.brightloom.gatewright-stereo",
    {0xEE54D49F, 0x3CDF4848, 0xB6004FAA, 0xD8812C06},
    {0xBC02831C, 0x1AF242DF, 0xA8A28637, 0x5C6252FB},
    "urn:brightloom:gatewright-stereo",
};

// Every edition, in the order of their rows.
constexpr const Edition* kEditions[] = {&kMonoEdition, &kStereoEdition};

// The row of `key`, or null.
constexpr const Edition* editionByKey(const char* key) {
  for (const Edition* edition : kEditions) {
    const char* a = edition->key;
    const char* b = key;
    while (*a != '\0' && *a == *b) {
      ++a;
      ++b;
    }
    if (*a == *b) return edition;
  }
  return nullptr;
}

// Whether `key` names a row (for compile-time checks of a build's edition key).
constexpr bool isEditionKey(const char* key) { return editionByKey(key) != nullptr; }

}  // namespace gw
