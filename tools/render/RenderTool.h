// gatewright-render as a whole: see Options.cpp (usageText) for what it does.
#pragma once

#include <string>
#include <vector>

namespace render {

// Parses, renders, writes; answers the exit code. Messages go to stderr.
int runRender(const std::vector<std::string>& args);

}  // namespace render
