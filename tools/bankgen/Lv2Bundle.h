// The Turtle files of the LV2 bundle: the manifest, a description of each plug-in with its
// ports, what both share (port groups, state keys, the editor) and the factory presets, all
// made from the parameter table and the factory bank.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/bankgen/FactoryProgram.h"

namespace bankgen {

struct Version {
  int major = 0, minor = 0, patch = 0;
};

// "1.2.3" into a version; false for anything else.
bool parseVersion(const std::string& text, Version& version);

// LV2 reads a minor version of 0 or an odd one as a development version. The release
// major.minor.patch becomes minor version 1000 x major + 2 x minor (even, and not 0 from
// 1.0 on) and micro version patch, so every later release has a larger pair.
int lv2MinorVersion(const Version& version);

// The comment that introduces each program in the program source ("# 12. Sixteenth chops
// ..."), by program number from 1.
std::map<int, std::string> programComments(const std::string& programText);

struct BundleFile {
  std::string name;  // in the bundle
  std::string text;
};

// Every Turtle file of the bundle. The ports' defaults are the first program's values, which
// a new instance starts with; each program of `bank` becomes one preset of each plug-in,
// with its comment from `comments`. False with a reason in `error` when a program has no
// comment or a value that cannot be a port's.
bool makeBundle(const FactoryBank& bank, const std::map<int, std::string>& comments,
                const Version& version, std::vector<BundleFile>& files, std::string& error);

}  // namespace bankgen
