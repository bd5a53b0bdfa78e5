# Writes OUTPUT, a C++ source holding the bytes of INPUT as the embedded bitmap ID
# (run by gw_embed_bitmaps at build time: cmake -DINPUT=... -DOUTPUT=... -DID=... -P).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
# 32 bytes per line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
get_filename_component(name ${INPUT} NAME)
file(WRITE ${OUTPUT}.tmp
"// Generated from ${name} by gw_embed_bitmaps; do not edit.
#include <cstdint>

#include \"platform/linux/EmbeddedBitmaps.h\"

namespace {
const std::uint8_t bytes[${size}] = {
${bytes}
};
const platform::EmbeddedBitmap bitmap(${ID}, bytes, sizeof bytes);
}  // namespace
")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
