// gatewright-render: see Options.cpp (usageText) for what it does.
#include <string>
#include <vector>

#include "tools/render/RenderTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return render::runRender(args);
}
