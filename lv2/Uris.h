// The URIs the LV2 bundle names besides the plug-ins' own: the editor and the state keys.
#pragma once

namespace gw::lv2 {

// The X11 editor, one for both plug-ins.
constexpr const char* kUiUri = "urn:brightloom:gatewright:ui";
// State: the whole bank as the bank chunk's bytes (an atom:Chunk).
constexpr const char* kBankKey = "urn:brightloom:gatewright:bank";
// State of a factory preset: the factory program (an atom:Int, 0..29) it makes current.
constexpr const char* kProgramKey = "urn:brightloom:gatewright:program";
// State: the editor's scale and look, as the settings' text (an atom:String).
constexpr const char* kEditorSettingsKey = "urn:brightloom:gatewright:editor-settings";

}  // namespace gw::lv2
