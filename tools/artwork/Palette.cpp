#include "tools/artwork/Palette.h"

namespace artwork {

namespace {

constexpr Rgb rgbOf(kit::Rgb c) { return {c.r, c.g, c.b}; }

const Palette kClassic = {
    rgbOf(gw::lookColours(Look::classic).displayFill),
    rgbOf(gw::lookColours(Look::classic).displayText),
    {36, 43, 40},     // panel ink
    {104, 119, 112},  // rule
    {128, 146, 137},  // panel shadow
    {176, 195, 186},  // panel light
    {147, 166, 157},  // well
    {130, 148, 139},  // well shadow
    {172, 191, 182},  // well lip
    {28, 34, 31},     // key ink
    {200, 216, 208},  // key light
    {166, 186, 176},  // button face
    {62, 72, 67},     // button rim
    {52, 62, 57},     // active face
    {83, 92, 87},     // step line
    {134, 150, 142},  // odd step
    {143, 161, 152},  // even step
    {153, 173, 163},  // playing step
};

// The same panel green, with the contrast moved where the eye needs it: near-black wells
// under mid-green bars, the playing column's bar pale and bright, texts and captions dark.
const Palette kClear = {
    rgbOf(gw::lookColours(Look::clear).displayFill),
    rgbOf(gw::lookColours(Look::clear).displayText),
    {18, 24, 21},     // panel ink
    {70, 84, 77},     // rule
    {128, 146, 137},  // panel shadow
    {180, 199, 190},  // panel light
    {22, 28, 25},     // well
    {10, 13, 12},     // well shadow
    {176, 195, 186},  // well lip
    {18, 24, 21},     // key ink
    {226, 238, 232},  // key light
    {172, 192, 182},  // button face
    {40, 48, 44},     // button rim
    {30, 38, 34},     // active face
    {8, 10, 9},       // step line
    {58, 128, 96},    // odd step
    {72, 142, 110},   // even step
    {246, 236, 178},  // playing step
};

}  // namespace

const Palette& paletteOf(Look look) { return look == Look::clear ? kClear : kClassic; }

}  // namespace artwork
