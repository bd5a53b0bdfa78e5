// The colours of the editor's artwork. Two looks share the metal (its colours are constants
// here) and the layout; each has its own panel colours. Classic is the specified panel: its
// panel colour and display text colour are the editor's own constants, and its step bar
// colours the ones the editor's step sliders are known by. Clear makes every step, value and
// the playing column readable at a glance: dark wells under lit bars, dark value texts.
#pragma once

#include "editor/EditorLooks.h"
#include "tools/artwork/Canvas.h"

namespace artwork {

using gw::Look;

struct Palette {
  Rgb panel;        // the flat panel, also every display's ground
  Rgb displayText;  // value texts written by the displays
  Rgb panelInk;     // captions printed on the panel
  Rgb panelRule;    // dashed rules and step marks, quieter than ink
  Rgb panelShadow;  // the panel's recess under the metal's edge
  Rgb panelLight;   // lit edges of raised buttons on the panel
  Rgb well;         // the slot behind every step column
  Rgb wellShadow;   // its upper and left inner edge
  Rgb wellLip;      // its lit lower edge: the step's mark
  Rgb keyInk;       // face of a selected or pressed button
  Rgb keyLight;     // caption on such a face
  Rgb buttonFace;   // a released push button, a touch lighter than the panel
  Rgb buttonRim;    // its dark rim
  Rgb activeFace;   // a pressed or selected button: the panel's ink inverted
  Rgb stepLine;     // top line and side edges of every step bar
  Rgb stepOdd, stepEven, stepPlaying;
};

const Palette& paletteOf(Look look);

namespace palette {

constexpr Rgb kMetal{182, 184, 186};       // brushed aluminium, before its grain
constexpr Rgb kMetalLight{236, 238, 240};  // edges facing the light (top left)
constexpr Rgb kMetalShadow{98, 100, 104};  // edges turned away from it
constexpr Rgb kMetalInk{46, 48, 52};       // engraved captions on the metal
constexpr Rgb kSocket{26, 27, 29};         // the hole each knob sits in
constexpr Rgb kTrack{8, 8, 9};             // the filter-type slider's slot

}  // namespace palette

}  // namespace artwork
