// The knob film strip: 140 frames of 31 × 31 on a white (transparent) ground, the pointer
// turning clockwise over 270 degrees from the lower left (frame 0) through straight up
// (between frames 69 and 70) to the lower right (frame 139).
#pragma once

#include "tools/artwork/Art.h"
#include "tools/artwork/Canvas.h"

namespace artwork {

// Pointer angle of a frame in degrees, clockwise from twelve o'clock.
double knobPointerAngle(int frame);

// Drawn for the art's scale: 140 square frames, each as wide as a knob's scaled size.
Canvas drawKnobStrip(const Art& art);
// The side of a knob's frame at the art's scale.
int knobFrameSize(const Art& art);

// Rows (layout units) from a knob's top to the top of its caption, just under its socket.
constexpr int kKnobCaptionOffset = 32;

// The socket the knob sits in, drawn onto the background with the knob's top left at
// (left, top) in pixels: a dark hole a little larger than the knob, with a sunken rim.
void drawKnobSocket(Canvas& background, const Art& art, int left, int top);

}  // namespace artwork
