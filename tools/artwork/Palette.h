// The colours of the editor's artwork. The panel colour and the display text colour are the
// editor's own constants (the value displays fill and write with them); the step bar colours
// are the ones the editor's step sliders are known by.
#pragma once

#include "tools/artwork/Canvas.h"

namespace artwork::palette {

constexpr Rgb kPanel{156, 176, 166};        // the flat panel, also every display's ground
constexpr Rgb kDisplayText{91, 101, 96};    // value texts written by the displays
constexpr Rgb kPanelInk{36, 43, 40};        // captions printed on the panel
constexpr Rgb kPanelRule{104, 119, 112};    // dashed rules and step marks, quieter than ink
constexpr Rgb kPanelShadow{128, 146, 137};  // the panel's recess under the metal's edge
constexpr Rgb kPanelLight{176, 195, 186};   // lit edges of raised buttons on the panel
constexpr Rgb kWell{147, 166, 157};         // the slot behind every step column
constexpr Rgb kWellShadow{130, 148, 139};   // its upper and left inner edge
constexpr Rgb kWellLip{172, 191, 182};      // its lit lower edge: the step's mark
constexpr Rgb kKeyInk{28, 34, 31};          // face of a selected or pressed button
constexpr Rgb kKeyLight{200, 216, 208};     // caption on such a face

constexpr Rgb kStepLine{83, 92, 87};  // top line and side edges of every step bar
constexpr Rgb kStepOdd{134, 150, 142};
constexpr Rgb kStepEven{143, 161, 152};
constexpr Rgb kStepPlaying{153, 173, 163};

constexpr Rgb kMetal{182, 184, 186};       // brushed aluminium, before its grain
constexpr Rgb kMetalLight{236, 238, 240};  // edges facing the light (top left)
constexpr Rgb kMetalShadow{98, 100, 104};  // edges turned away from it
constexpr Rgb kMetalInk{46, 48, 52};       // engraved captions on the metal
constexpr Rgb kSocket{26, 27, 29};         // the hole each knob sits in
constexpr Rgb kTrack{8, 8, 9};             // the filter-type slider's slot

}  // namespace artwork::palette
