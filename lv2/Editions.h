// The two LV2 plug-ins of the bundle: their URIs, names, channels and description files.
#pragma once

namespace gw::lv2 {

struct Lv2Edition {
  const char* uri;
  const char* name;
  int channels;
  const char* descriptionFile;  // the plug-in's Turtle file in the bundle
};

constexpr Lv2Edition kLv2Editions[] = {
    {"urn:brightloom:gatewright", "Gatewright", 1, "gatewright.ttl"},
    {"urn:brightloom:gatewright-stereo", "Gatewright Stereo", 2, "gatewright-stereo.ttl"},
};
constexpr int kLv2EditionCount = 2;

// The bundle's binaries: the plug-ins' processing and their editor.
constexpr const char* kDspBinary = "gatewright_dsp.so";
constexpr const char* kUiBinary = "gatewright_ui.so";

}  // namespace gw::lv2
