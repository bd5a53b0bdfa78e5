// The platform-specific side of the integration tests: where the plug-in looks for its
// installation folder, and how its load errors reach the user. Linux: the folder that holds
// the loaded .so, errors on standard error. Windows: a registry value, errors in message
// boxes. One implementation per platform; the test bodies are the same on both.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/PluginLibrary.h"
#include "tests/integration/support/LoadMessage.h"
#include "vst/vst2.h"

namespace gwit::platform {

// A folder for temporary files, without a trailing separator.
std::string temporaryRoot();
unsigned long processId();
char pathSeparator();

// Makes `folder` the installation folder of the plug-in built at `pluginPath` and gives the
// library to load so that its instances look there.
std::shared_ptr<host::PluginLibrary> install(const std::string& folder,
                                             const std::string& pluginPath);
// Undoes install: nothing points at the folder any more.
void uninstall(const std::string& folder);
// Leaves the plug-in no way to find its installation folder; false where that cannot be
// arranged from outside the binary (Linux: the folder of the .so is always known).
bool forgetInstallationFolder();

// Points the plug-in at `folder`, a folder of the test's choosing; false where the folder
// cannot be named from outside the binary (Linux: it is always that of the .so).
bool pointAt(const std::string& folder);

// A name beyond ASCII that is text of the machine's code page, as the narrow registry and
// file functions of Windows take it (an e acute in the Western code page); empty where no
// such name can reach the plug-in from outside (Linux, a code page without the letter).
std::string codePageNameBeyondAscii();

// Sets `folder` only in the registry view the plug-in does not read (the 32-bit view for a
// 64-bit plug-in, the 64-bit view for a 32-bit one on 64-bit Windows) and removes it from
// the view it reads; uninstall clears both. False where there is no other view (Linux,
// 32-bit Windows).
bool pointOnlyTheOtherRegistryViewAt(const std::string& folder);

// Runs `create` and gives the load errors the plug-in showed meanwhile, in order; message
// boxes are closed as they appear.
std::vector<LoadMessage> captureLoadMessages(const std::function<void()>& create);
// Whether captureLoadMessages can see the messages here; `reason` says why not.
bool loadMessagesVisible(std::string& reason);

// The address the library exports under `name`, or null.
vst::VstPluginMainProc exportedEntry(const host::PluginLibrary& library, const char* name);

// An array of `count` pointers that ends where an inaccessible page begins: reading one
// element past it faults, so a plug-in that does crashes the test.
class GuardedPointerArray {
 public:
  explicit GuardedPointerArray(std::size_t count);
  ~GuardedPointerArray();
  GuardedPointerArray(const GuardedPointerArray&) = delete;
  GuardedPointerArray& operator=(const GuardedPointerArray&) = delete;
  float** data() { return pointers_; }

 private:
  void* pages_ = nullptr;
  std::size_t pageSize_ = 0;
  float** pointers_ = nullptr;
};

}  // namespace gwit::platform
