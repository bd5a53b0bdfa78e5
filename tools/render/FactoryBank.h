// The factory bank beside a plug-in, checked as the plug-in's own loader reads it, so that a
// render can say that its programs are defaults before it renders them.
#pragma once

#include <string>

namespace render {

enum class FactoryBank { loads, missing, refused };

struct FactoryBankCheck {
  FactoryBank state = FactoryBank::missing;
  std::string path;    // where the plug-in looks for it
  std::string reason;  // why it is refused ("" otherwise)
};

// The bank `BLM-Gatewright-default.fxb` in the folder of `pluginPath`.
FactoryBankCheck checkFactoryBank(const std::string& pluginPath);

}  // namespace render
