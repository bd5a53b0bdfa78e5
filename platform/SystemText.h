// Paths and other text in the program are UTF-8 on every system. On Windows the narrow
// ("A") functions of the system speak the code page of the machine instead: a path read with
// them, from the registry or a command line, is turned into UTF-8 here before the program
// uses it, and every file is opened through the wide ("W") functions, so that a folder
// named in any script opens.
#pragma once

#include <string>

namespace platform {

// `text` as the narrow file functions of the system take it (Windows: the code page they
// use, the machine's ANSI one unless the process chose the OEM one), as UTF-8. Linux:
// `text` as it is. Bytes that are no text of that code page are mapped as the system maps
// them when it opens such a path.
std::string utf8FromSystemText(const std::string& text);

}  // namespace platform
