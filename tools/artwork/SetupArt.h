// The setup program's own pictures, drawn from the editor's artwork: its icon (the steps of a
// gate pattern on the panel, set into brushed metal) and the picture beside its welcome and
// finish pages.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/artwork/Canvas.h"

namespace artwork {

// The icon at one size in pixels (16, 32 and 48 are used).
Canvas drawSetupIcon(int size);
// The welcome and finish pages' picture, 164 x 314 pixels.
Canvas drawSetupWizardPicture();
// A Windows icon file holding the pictures as 32-bit images, opaque.
std::vector<std::uint8_t> encodeIco(const std::vector<Canvas>& pictures);

}  // namespace artwork
