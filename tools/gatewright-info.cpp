// Prints what a VST 2 host sees when it loads a plug-in: its description, its nine named
// parameters and its programs. On Windows the message boxes it shows while it is created are
// printed and closed, so the tool never waits on one; it then ends with exit code 4.
// Usage: gatewright-info [PLUGIN]
#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/ExecutablePath.h"
#include "host/FourCharText.h"
#include "host/Host.h"
#include "host/MessageBoxWatch.h"

namespace {

std::string orNone(const std::string& text) { return text.empty() ? "(none)" : text; }

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : host::defaultPluginPath();
  std::string error;
  auto library = host::PluginLibrary::open(path, error);
  if (!library) {
    std::fprintf(stderr, "gatewright-info: %s\n", error.c_str());
    return 2;
  }
  host::Host h;
  std::unique_ptr<host::Plugin> plugin;
  std::vector<host::ShownMessageBox> boxes;
  try {
    boxes = host::watchMessageBoxes([&] { plugin = h.instantiate(*library); });
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "gatewright-info: %s\n", e.what());
    return 2;
  }
  for (const host::ShownMessageBox& box : boxes)
    std::printf("message box:  [%s] %s\n", box.title.c_str(), box.text.c_str());
  if (!plugin) {
    std::fprintf(stderr, "gatewright-info: %s gave no effect\n", path.c_str());
    return 3;
  }
  const vst::AEffect& record = plugin->initialRecord();
  std::printf("plug-in:      %s\n", path.c_str());
  std::printf("effect name:  %s\n", orNone(plugin->effectName()).c_str());
  std::printf("vendor:       %s\n", orNone(plugin->vendorString()).c_str());
  std::printf("product:      %s\n", orNone(plugin->productString()).c_str());
  std::printf("unique ID:    '%s' (0x%08X)\n", host::fourCharText(record.uniqueID).c_str(),
              static_cast<unsigned>(record.uniqueID));
  std::printf("version:      %d\n", record.version);
  std::printf("inputs:       %d\n", record.numInputs);
  std::printf("outputs:      %d\n", record.numOutputs);
  std::printf("flags:        0x%X\n", static_cast<unsigned>(record.flags));
  std::printf("parameters:   %d\n", record.numParams);
  for (int i = 0; i < 9 && i < record.numParams; ++i)
    std::printf("  %3d %-8s %s\n", i, plugin->parameterName(i).c_str(),
                plugin->parameterDisplay(i).c_str());
  std::printf("programs:     %d\n", record.numPrograms);
  const vst::int32 current = plugin->program();
  for (int p = 0; p < record.numPrograms; ++p) {
    plugin->setProgram(p);
    std::printf("  %3d %s\n", p, plugin->programName().c_str());
  }
  plugin->setProgram(current);
  return boxes.empty() ? 0 : 4;
}
