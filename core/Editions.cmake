# The editions' files: one line per edition, "key file-stem windows-name artwork": the
# plug-in of edition `key` is <file-stem>.so (or the format's own file name built from it) on
# Linux and <windows-name>.dll on Windows; artwork is "classic" (the 100 % Classic bitmaps
# of the specified mono plug-in) or "all" (every look at every scale). The edition's identity (names, IDs, channels) is the row of
# the same key in core/Edition.h; a core test checks that the two tables name the same
# editions. scripts/editions.sh reads this table for the release scripts.
set(GW_EDITIONS
  "mono gatewright Gatewright classic"
  "stereo gatewright-stereo GatewrightStereo all"
)

# gw_edition_files(<key> <stem-variable> <windows-name-variable> <artwork-variable>): the
# file names and artwork of edition <key>; a key that is not in the table stops the
# configuration.
function(gw_edition_files key stemVariable windowsVariable artworkVariable)
  foreach(line ${GW_EDITIONS})
    string(REPLACE " " ";" fields "${line}")
    list(GET fields 0 lineKey)
    if(lineKey STREQUAL key)
      list(GET fields 1 stem)
      list(GET fields 2 windowsName)
      list(GET fields 3 artwork)
      set(${stemVariable} ${stem} PARENT_SCOPE)
      set(${windowsVariable} ${windowsName} PARENT_SCOPE)
      set(${artworkVariable} ${artwork} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no edition '${key}' in core/Editions.cmake")
endfunction()

# The same table for C++ (core/EditionFiles.h in the build folder).
set(edition_rows "")
foreach(line ${GW_EDITIONS})
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 key)
  list(GET fields 1 stem)
  list(GET fields 2 windowsName)
  string(APPEND edition_rows "    {\"${key}\", \"${stem}\", \"${windowsName}\"},\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/core/EditionFiles.h CONTENT
"// Generated from core/Editions.cmake; do not edit.
#pragma once

namespace gw {

// One edition's files: the plug-in of `key` is <fileStem>.so on Linux, <windowsName>.dll on
// Windows (a later format adds its own suffix).
struct EditionFiles {
  const char* key;
  const char* fileStem;
  const char* windowsName;
};

constexpr EditionFiles kEditionFiles[] = {
\${edition_rows}};

}  // namespace gw
")
