// The two LV2 plug-ins of the bundle: each edition of the identity table with its
// description file, and the bundle's binaries.
#pragma once

#include <cstddef>

#include "core/Edition.h"

namespace gw::lv2 {

struct Lv2Edition {
  const Edition* edition;       // URI, name and channels
  const char* descriptionFile;  // the plug-in's Turtle file in the bundle
};

constexpr Lv2Edition kLv2Editions[] = {
    {&kMonoEdition, "gatewright.ttl"},
    {&kStereoEdition, "gatewright-stereo.ttl"},
};
constexpr std::size_t kLv2EditionCount = sizeof kLv2Editions / sizeof kLv2Editions[0];

// The bundle's binaries: the plug-ins' processing and their editor.
constexpr const char* kDspBinary = "gatewright_dsp.so";
constexpr const char* kUiBinary = "gatewright_ui.so";

}  // namespace gw::lv2
