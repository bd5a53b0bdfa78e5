/*
 * Renders the LV2 bundle as Turtle text in memory and leaves writing it to disk to the caller.
 * makeBundle checks its inputs first, then lets the builders in the unnamed namespace assemble one
 * string per bundle file. Two numberings meet here: a port number gives the symbol and the
 * lv2:index, while gw::lv2::parameterOfPort turns it into the index of a value in a program's
 * record. Symbols, URIs and file names occur in several of the texts and a host joins them by
 * exact spelling, so both ends have to change together.
 */
#include "tools/bankgen/Lv2Bundle.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/FilterType.h"
#include "lv2/Editions.h"
#include "lv2/Ports.h"
#include "lv2/Uris.h"
#include "model/ParameterFacts.h"
#include "tools/bankgen/BankFile.h"
#include "tools/bankgen/ProgramText.h"

namespace bankgen {

namespace {

using gw::lv2::kLv2Editions;

// Turtle prefixes hold only within the document that declares them, so each text that stands as a
// file of its own starts with this whole block, even if it uses few of them. A builder that brings
// in a new vocabulary needs its prefix here, or a Turtle reader rejects the file.
constexpr const char* kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix log: <http://lv2plug.in/ns/ext/log#> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix time: <http://lv2plug.in/ns/ext/time#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n"
    "@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .\n\n";

// controlPort points at the two groups by these URIs and sharedDescription defines them. If the
// two ends differed, the ports would refer to a group without a name.
constexpr const char* kSoundGroup = "urn:brightloom:gatewright:sound";
constexpr const char* kLivePatternGroup = "urn:brightloom:gatewright:live-pattern";
constexpr const char* kProject = "urn:brightloom:gatewright:project";
// Written as a full IRI because none of the prefixes covers it. The editor requires this feature,
// by which the host hands it the plug-in instance itself, so both have to live in one process.
constexpr const char* kInstanceAccess = "http://lv2plug.in/ns/ext/instance-access";

// The shortest decimal with a point (a Turtle decimal, never an exponent) that reads back
// as `v`.
std::string decimal(float v) {
  // Room for 60 decimals, the point, the terminating zero and 18 characters before the point; port
  // values need one digit there.
  char buf[80];
  // Starting at one decimal guarantees the point: 0 gives "0.0" and 1 gives "1.0". The float
  // nearest to 0.1 is 0.10000000149..., yet "0.1" already reads back to the same float, so the
  // loop stops at the first pass.
  for (int decimals = 1; decimals <= 60; ++decimals) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    if (static_cast<float>(std::strtod(buf, nullptr)) == v) break;
  }
  return buf;
}

// A quote would end the Turtle string and a backslash would start an escape, so both get a
// backslash in front. Other characters pass unchanged, which means the text must not contain line
// breaks: this short form of string cannot hold them.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Nothing is escaped, so the text must already be a valid IRI. A bare file name works as well and
// is resolved relative to the document that mentions it.
std::string iri(const std::string& text) { return "<" + text + ">"; }

// The named ports' symbols, by parameter index.
constexpr const char* kNamedSymbols[gw::kNamedParameterCount] = {
    "mix", "vsmooth", "fsmooth", "factor", "shuffle", "cutoff", "resonance", "pattern", "filter"};
constexpr const char* kRowSymbols[bankgen::kRows] = {"vol", "cut", "rez"};

// Used for the port descriptions and for the presets, which name their ports by symbol alone.
// Named ports take their symbol straight from the table, so the port number has to equal the
// parameter index there. The others count through the rows in steps of 16: k = 17 is row 1, step 1
// from zero, hence "cut2". Hosts may save settings by symbol, so renaming one can lose them.
std::string portSymbol(int port) {
  if (port < gw::lv2::kNamedPortCount) return kNamedSymbols[port];
  const int k = port - gw::lv2::kNamedPortCount;
  return kRowSymbols[k / kSteps] + std::to_string(k % kSteps + 1);
}

// The parameter table's neutral name ("Attack", "Vol 1").
std::string portName(int port) {
  char name[gw::kParameterTextSize];
  gw::neutralParameterName(gw::lv2::parameterOfPort(port), name);
  return name;
}

// The group's name in the parameter table ("Sound", "Live pattern").
std::string groupName(int index) {
  gw::ParameterFacts facts;
  gw::parameterFacts(index, facts);
  char name[gw::kParameterTextSize];
  gw::parameterGroupName(facts, name);
  return name;
}

struct ScalePoint {
  std::string label;
  float value;
};

// The filter types, each at the middle of its band.
std::vector<ScalePoint> filterPoints() {
  // In the order of the type numbers that filterValue takes; pointsInBands checks the values
  // against the engine, but not these labels.
  static const char* const labels[] = {"LP1", "HP1", "LP2", "HP2", "BAND"};
  std::vector<ScalePoint> points;
  for (int t = 0; t < 5; ++t) points.push_back({labels[t], filterValue(t)});
  return points;
}

// Pattern k at (k + 0.5) / 9, inside the values that select it (value x 9 truncated); the
// last band is 1 alone.
std::vector<ScalePoint> patternPoints() {
  std::vector<ScalePoint> points;
  for (int k = 0; k < kPatterns; ++k) {
    // Pattern 3 gets 3.5 / 9 = 0.3889, well away from both edges of its band, so rounding to float
    // cannot move it into a neighbour. For pattern 9 the formula would give 9.5 / 9 = 1.056, above
    // the port's maximum, so it takes 1 instead.
    const float v = k + 1 < kPatterns ? static_cast<float>((k + 0.5) / 9.0) : 1.0f;
    points.push_back({std::to_string(k), v});
  }
  return points;
}

// Guards the enumerations against a change of the bands elsewhere: a label must select what it
// says. Each point is put through the selection and has to come back as its own position in the
// list; the first that does not is named in `error`.
bool pointsInBands(std::string& error) {
  const std::vector<ScalePoint> filters = filterPoints();
  for (std::size_t t = 0; t < filters.size(); ++t)
    if (static_cast<std::size_t>(gw::filterTypeFor(filters[t].value)) != t) {
      error = "the filter point " + filters[t].label + " lies outside its band";
      return false;
    }
  const std::vector<ScalePoint> patterns = patternPoints();
  // The pattern is the value times 9, truncated: 0.3889 gives 3.5 and so 3, while 1 gives exactly
  // 9.
  for (std::size_t k = 0; k < patterns.size(); ++k)
    if (static_cast<std::size_t>(patterns[k].value * 9.0f) != k) {
      error = "the pattern point " + patterns[k].label + " lies outside its band";
      return false;
    }
  return true;
}

// Begins with " ;" because controlPort leaves its last statement open, and ends without a
// separator so that the port's closing bracket can follow. The enumeration property tells the host
// to offer just the listed values.
std::string scalePoints(const std::vector<ScalePoint>& points) {
  std::string out = " ;\n        lv2:portProperty lv2:enumeration ;\n        lv2:scalePoint ";
  for (std::size_t i = 0; i < points.size(); ++i) {
    out += (i ? " ,\n            " : "") + std::string("[ rdfs:label ") + quoted(points[i].label) +
           " ; rdf:value " + decimal(points[i].value) + " ]";
  }
  return out;
}

// The text ends at the closing bracket; the caller adds the comma before the next port.
// `defaultValue` must lie in 0..1, the range declared for every control port.
std::string controlPort(int port, float defaultValue) {
  const int index = gw::lv2::parameterOfPort(port);
  std::ostringstream out;
  out << "    [\n        a lv2:InputPort , lv2:ControlPort ;\n"
      << "        lv2:index " << port << " ;\n"
      << "        lv2:symbol " << quoted(portSymbol(port)) << " ;\n"
      << "        lv2:name " << quoted(portName(port)) << " ;\n"
      << "        lv2:default " << decimal(defaultValue) << " ;\n"
      << "        lv2:minimum 0.0 ;\n        lv2:maximum 1.0 ;\n"
      << "        pg:group "
      << iri(port < gw::lv2::kNamedPortCount ? kSoundGroup : kLivePatternGroup);
  // The two choices are recognised by parameter index, not by port number. They continue the
  // pg:group statement, which is why that line ends without a semicolon.
  if (index == gw::kParamFilter) out << scalePoints(filterPoints());
  if (index == gw::kParamPattern) out << scalePoints(patternPoints());
  out << "\n    ]";
  return out.str();
}

std::string audioPort(int port, bool input, const std::string& symbol, const std::string& name) {
  std::ostringstream out;
  out << "    [\n        a lv2:" << (input ? "Input" : "Output") << "Port , lv2:AudioPort ;\n"
      << "        lv2:index " << port << " ;\n"
      << "        lv2:symbol " << quoted(symbol) << " ;\n"
      << "        lv2:name " << quoted(name) << "\n    ]";
  return out.str();
}

// The host sends tempo and transport position through this event port. The lv2:control designation
// marks it as the port that receives such messages.
std::string timePort() {
  std::ostringstream out;
  out << "    [\n        a lv2:InputPort , atom:AtomPort ;\n"
      << "        atom:bufferType atom:Sequence ;\n"
      << "        atom:supports time:Position ;\n"
      << "        lv2:designation lv2:control ;\n"
      << "        lv2:index " << gw::lv2::kTimePort << " ;\n"
      << "        lv2:symbol \"time\" ;\n        lv2:name \"Time\"\n    ]";
  return out.str();
}

// `defaults` is a complete record indexed by parameter, not a list with one entry per port. The
// ports form a single comma-separated list: each control port is followed by its comma, the time
// port has none, and each audio port brings its own in front. The final full stop closes the whole
// plug-in statement.
std::string pluginDescription(const gw::lv2::Lv2Edition& edition, const Version& version,
                              const std::vector<float>& defaults) {
  std::ostringstream out;
  out << kPrefixes << iri(edition.edition->lv2Uri) << "\n    a lv2:Plugin , lv2:FilterPlugin ;\n"
      << "    doap:name " << quoted(edition.edition->productName) << " ;\n"
      << "    lv2:project " << iri(kProject) << " ;\n"
      << "    lv2:minorVersion " << lv2MinorVersion(version) << " ;\n"
      << "    lv2:microVersion " << version.patch << " ;\n"
      << "    lv2:requiredFeature urid:map ;\n"
      << "    lv2:optionalFeature lv2:hardRTCapable , log:log ;\n"
      << "    lv2:extensionData state:interface ;\n"
      << "    ui:ui " << iri(gw::lv2::kUiUri) << " ;\n"
      << "    lv2:port\n";
  for (int port = 0; port < gw::lv2::kControlPortCount; ++port)
    out << controlPort(port, defaults[static_cast<std::size_t>(gw::lv2::parameterOfPort(port))])
        << " ,\n";
  out << timePort();
  const int channels = edition.edition->channels;
  for (int c = 0; c < channels; ++c) {
    // One channel yields plain "in" and "out"; with two, channel 0 becomes "in_l" and channel 1
    // "in_r".
    const std::string side = channels == 1 ? "" : (c == 0 ? "_l" : "_r");
    const std::string sideName = channels == 1 ? "" : (c == 0 ? " left" : " right");
    out << " ,\n" << audioPort(gw::lv2::audioInputPort(c), true, "in" + side, "In" + sideName);
  }
  for (int c = 0; c < channels; ++c) {
    const std::string side = channels == 1 ? "" : (c == 0 ? "_l" : "_r");
    const std::string sideName = channels == 1 ? "" : (c == 0 ? " left" : " right");
    // Unlike the input's, the output's port number also depends on the channel count.
    out << " ,\n"
        << audioPort(gw::lv2::audioOutputPort(channels, c), false, "out" + side, "Out" + sideName);
  }
  out << " .\n";
  return out.str();
}

// Holds what does not depend on the edition, so that it is stated once. Each group's label is
// looked up through one of its parameters, the attack and the first step of the edit view, and
// thus follows the parameter table.
std::string sharedDescription() {
  std::ostringstream out;
  out << kPrefixes << iri(kProject) << "\n    a doap:Project ;\n    doap:name \"Gatewright\" ;\n"
      << "    doap:maintainer [ foaf:name \"brightloom\" ] .\n\n"
      << iri(kSoundGroup) << "\n    a pg:Group ;\n    lv2:symbol \"sound\" ;\n    rdfs:label "
      << quoted(groupName(gw::kParamAttack)) << " .\n\n"
      << iri(kLivePatternGroup) << "\n    a pg:Group ;\n    lv2:symbol \"live_pattern\" ;\n"
      << "    rdfs:label " << quoted(groupName(gw::kFirstEditViewStep)) << " .\n\n"
      << iri(gw::lv2::kBankKey) << "\n    a rdf:Property ;\n    rdfs:label \"Bank\" ;\n"
      << "    rdfs:comment \"All 30 programs with their names, the current program and the "
         "last stored value of each, as the plug-in's bank chunk.\" .\n\n"
      << iri(gw::lv2::kProgramKey)
      << "\n    a rdf:Property ;\n    rdfs:label \"Factory program\" ;\n"
      << "    rdfs:comment \"The factory program, 0 to 29, that a preset makes current with "
         "its factory values.\" .\n\n"
      << iri(gw::lv2::kEditorSettingsKey)
      << "\n    a rdf:Property ;\n    rdfs:label \"Editor settings\" ;\n"
      << "    rdfs:comment \"The editor's scale and look chosen for this instance, as lines "
         "of key=value.\" .\n\n"
      << iri(gw::lv2::kUiUri) << "\n    a ui:X11UI ;\n"
      << "    lv2:binary " << iri(gw::lv2::kUiBinary) << " ;\n"
      << "    lv2:requiredFeature ui:parent , ui:idleInterface , " << iri(kInstanceAccess)
      << " ;\n    lv2:optionalFeature ui:resize , opts:options , urid:map ;\n"
      << "    opts:supportedOption ui:scaleFactor ;\n"
      << "    lv2:extensionData ui:idleInterface .\n";
  return out.str();
}

// Program 0 becomes ":preset:01". The manifest and presets.ttl both call this, since a host finds
// a preset's details under the URI the manifest announced.
std::string presetUri(const gw::lv2::Lv2Edition& edition, int program) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d", program + 1);
  return std::string(edition.edition->lv2Uri) + ":preset:" + number;
}

// Requires a comment for each program: comments.at throws on a missing one, so makeBundle checks
// for that beforehand. Comments count programs from 1, but the number stored as state counts from
// 0.
std::string presets(const FactoryBank& bank, const std::map<int, std::string>& comments) {
  std::ostringstream out;
  out << kPrefixes;
  for (const gw::lv2::Lv2Edition& edition : kLv2Editions) {
    for (std::size_t p = 0; p < bank.size(); ++p) {
      const int program = static_cast<int>(p);
      const std::vector<float> values = recordValues(bank[p]);
      out << iri(presetUri(edition, program)) << "\n    a pset:Preset ;\n"
          << "    lv2:appliesTo " << iri(edition.edition->lv2Uri) << " ;\n"
          << "    rdfs:label " << quoted(bank[p].name) << " ;\n"
          << "    rdfs:comment " << quoted(comments.at(program + 1)) << " ;\n"
          << "    state:state [ " << iri(gw::lv2::kProgramKey) << " " << program << " ] ;\n"
          << "    lv2:port\n";
      // Covers every control port, so loading a preset leaves none at its former value. The last
      // port ends the preset's statement with a full stop instead of a comma.
      for (int port = 0; port < gw::lv2::kControlPortCount; ++port) {
        out << "        [ lv2:symbol " << quoted(portSymbol(port)) << " ; pset:value "
            << decimal(values[static_cast<std::size_t>(gw::lv2::parameterOfPort(port))]) << " ]"
            << (port + 1 < gw::lv2::kControlPortCount ? " ,\n" : " .\n\n");
      }
    }
  }
  return out.str();
}

// Hosts read this file first to learn what the bundle offers, and follow rdfs:seeAlso for the
// rest. Each preset is therefore only announced here, with its values left to presets.ttl.
std::string manifest(const FactoryBank& bank) {
  std::ostringstream out;
  out << kPrefixes;
  for (const gw::lv2::Lv2Edition& edition : kLv2Editions)
    out << iri(edition.edition->lv2Uri) << "\n    a lv2:Plugin ;\n"
        << "    lv2:binary " << iri(gw::lv2::kDspBinary) << " ;\n"
        << "    rdfs:seeAlso " << iri(edition.descriptionFile) << " , <shared.ttl> .\n\n";
  out << iri(gw::lv2::kUiUri) << "\n    a ui:X11UI ;\n"
      << "    lv2:binary " << iri(gw::lv2::kUiBinary) << " ;\n"
      << "    rdfs:seeAlso <shared.ttl> .\n";
  for (const gw::lv2::Lv2Edition& edition : kLv2Editions)
    for (std::size_t p = 0; p < bank.size(); ++p)
      out << "\n"
          << iri(presetUri(edition, static_cast<int>(p))) << "\n    a pset:Preset ;\n"
          << "    lv2:appliesTo " << iri(edition.edition->lv2Uri) << " ;\n"
          << "    rdfs:seeAlso <presets.ttl> .\n";
  return out.str();
}

}  // namespace

bool parseVersion(const std::string& text, Version& version) {
  int parts[3];
  char end = 0;
  // The trailing %c detects leftovers: "1.2.3" converts three items, "1.2.3b" four and "1.2" two,
  // and only three is accepted.
  if (std::sscanf(text.c_str(), "%d.%d.%d%c", &parts[0], &parts[1], &parts[2], &end) != 3)
    return false;
  // %d also takes a sign, so "1.-2.3" gets this far.
  for (int part : parts)
    if (part < 0) return false;
  // Version 1.499 maps to 1998, still below the 2000 of version 2.0; 1.500 would collide with it.
  if (parts[1] >= 500) return false;  // the minor version's room in the mapping
  version = {parts[0], parts[1], parts[2]};
  return true;
}

// Version 1.2.3 gives 1000 + 4 = 1004, with 3 as its micro version.
int lv2MinorVersion(const Version& version) { return 1000 * version.major + 2 * version.minor; }

std::map<int, std::string> programComments(const std::string& programText) {
  std::map<int, std::string> comments;
  std::istringstream lines(programText);
  std::string line;
  while (std::getline(lines, line)) {
    int number = 0;
    int consumed = 0;
    // The digit test keeps out signs and extra blanks, which %d would accept. %n does not count as
    // a conversion and is reached only after the point has matched: "# 12 steps" returns 1 but
    // leaves `consumed` at 0. For "# 12. Sixteenth chops" it is 6, where the comment starts. A
    // later line with the same number replaces the earlier one.
    if (line.compare(0, 2, "# ") == 0 && line.size() > 2 && std::isdigit(line[2] & 0xff) &&
        std::sscanf(line.c_str(), "# %d. %n", &number, &consumed) == 1 && consumed > 0 &&
        number >= 1 && number <= kMaxPrograms)
      comments[number] = line.substr(static_cast<std::size_t>(consumed));
  }
  return comments;
}

bool makeBundle(const FactoryBank& bank, const std::map<int, std::string>& comments,
                const Version& version, std::vector<BundleFile>& files, std::string& error) {
  if (bank.empty()) {
    error = "the bank has no program";
    return false;
  }
  // A heading with nothing after its number yields an empty comment, refused like a missing one.
  // The count comes first because at would throw.
  for (std::size_t p = 0; p < bank.size(); ++p)
    if (comments.count(static_cast<int>(p) + 1) == 0 ||
        comments.at(static_cast<int>(p) + 1).empty()) {
      error = "program " + std::to_string(p + 1) + " (" + bank[p].name + ") has no comment";
      return false;
    }
  if (!pointsInBands(error)) return false;
  const std::vector<float> defaults = recordValues(bank.front());
  // Cleared only once the checks have passed, so a refusal leaves the caller's list as it was. The
  // fixed names below must match those the manifest refers to.
  files.clear();
  files.push_back({"manifest.ttl", manifest(bank)});
  for (const gw::lv2::Lv2Edition& edition : kLv2Editions)
    files.push_back({edition.descriptionFile, pluginDescription(edition, version, defaults)});
  files.push_back({"shared.ttl", sharedDescription()});
  files.push_back({"presets.ttl", presets(bank, comments)});
  return true;
}

}  // namespace bankgen
