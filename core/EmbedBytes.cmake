# Writes OUTPUT, a C++ source that defines the bytes of INPUT as
#   extern const std::uint8_t NAME[]; extern const std::size_t NAMESize;
# in namespace gw (run at build time: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
get_filename_component(name ${INPUT} NAME)
file(WRITE ${OUTPUT}.tmp
"// Generated from ${name} by core/EmbedBytes.cmake; do not edit.
#include <cstddef>
#include <cstdint>

namespace gw {
extern const std::uint8_t ${NAME}[${size}] = {
${bytes}
};
extern const std::size_t ${NAME}Size = ${size};
}  // namespace gw
")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
