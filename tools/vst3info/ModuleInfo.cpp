// vst3-moduleinfo BUNDLE OUTPUT: writes the bundle's moduleinfo.json from what its factory
// says (the module is loaded as a host loads it), so that the file always matches the
// factory: names, ids in their string form, categories, versions.
#include <cstdio>
#include <fstream>
#include <string>

#include "host/Vst3Module.h"
#include "vst3/Vst3Text.h"

namespace {

// Puts a backslash before a double quote or a backslash and copies the other bytes unchanged, so
// a"b comes out as "a\"b". Empty text gives a pair of quotes, never an empty result.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// "Fx|Filter" as ["Fx", "Filter"].
std::string parts(const std::string& text) {
  // Empty text skips the loop and gives []. The test lets start equal the size, so a trailing bar
  // still yields its empty last part: "Fx|" gives ["Fx", ""].
  std::string out = "[";
  std::size_t start = 0;
  while (!text.empty() && start <= text.size()) {
    const std::size_t bar = text.find('|', start);
    const std::string part =
        text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    // A length above 1 means that an element already follows the bracket, since even an empty part
    // adds its two quotes.
    if (out.size() > 1) out += ", ";
    out += quoted(part);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out + "]";
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 means wrong usage; a module that does not load or an output that cannot be
  // written gives 1.
  if (argc != 3) {
    std::fprintf(stderr, "usage: vst3-moduleinfo BUNDLE OUTPUT\n");
    return 2;
  }
  std::string error;
  auto module = host::Vst3Module::open(argv[1], error);
  if (!module) {
    std::fprintf(stderr, "vst3-moduleinfo: %s\n", error.c_str());
    return 1;
  }
  std::string bundleName = argv[1];
  // Trailing separators go first, or the search for the last one would leave an empty name.
  // "out/Gate.vst3/" becomes "out/Gate.vst3", then "Gate.vst3", then "Gate". With no separator,
  // npos + 1 wraps to 0 and the whole text stays; with no ".vst3", rfind gives npos and nothing is
  // cut.
  while (!bundleName.empty() && (bundleName.back() == '/' || bundleName.back() == '\\'))
    bundleName.pop_back();
  bundleName = bundleName.substr(bundleName.find_last_of("/\\") + 1);
  bundleName = bundleName.substr(0, bundleName.rfind(".vst3"));
  const vst3::PFactoryInfo& f = module->factoryInfo();
  // The version of the first class stands for the whole module; front() may not be called on an
  // empty list, so a module without classes gets an empty version.
  const std::string version =
      module->classes().empty() ? std::string() : module->classes().front().version;

  std::string json = "{\n";
  json += "  \"Name\": " + quoted(bundleName) + ",\n";
  json += "  \"Version\": " + quoted(version) + ",\n";
  json += "  \"Factory Info\": {\n";
  json += "    \"Vendor\": " + quoted(f.vendor) + ",\n";
  json += "    \"URL\": " + quoted(f.url) + ",\n";
  json += "    \"E-Mail\": " + quoted(f.email) + ",\n";
  json += "    \"Flags\": {\n";
  json +=
      std::string("      \"Unicode\": ") + ((f.flags & vst3::kUnicode) ? "true" : "false") + ",\n";
  json += std::string("      \"Classes Discardable\": ") +
          ((f.flags & vst3::kClassesDiscardable) ? "true" : "false") + ",\n";
  json += std::string("      \"Component Non Discardable\": ") +
          ((f.flags & vst3::kComponentNonDiscardable) ? "true" : "false") + "\n";
  json += "    }\n  },\n";
  json += "  \"Classes\": [\n";
  for (std::size_t i = 0; i < module->classes().size(); ++i) {
    const host::Vst3ClassInfo& c = module->classes()[i];
    json += "    {\n";
    json += "      \"CID\": " + quoted(vst3::uidText(c.cid)) + ",\n";
    json += "      \"Category\": " + quoted(c.category) + ",\n";
    json += "      \"Name\": " + quoted(c.name) + ",\n";
    json += "      \"Vendor\": " + quoted(c.vendor) + ",\n";
    json += "      \"Version\": " + quoted(c.version) + ",\n";
    json += "      \"SDKVersion\": " + quoted(c.sdkVersion) + ",\n";
    // parts brings its own brackets and quotes, so its result goes in as it is.
    json += "      \"Sub Categories\": " + parts(c.subCategories) + ",\n";
    json += "      \"Class Flags\": " + std::to_string(c.classFlags) + ",\n";
    json += "      \"Cardinality\": " + std::to_string(c.cardinality) + "\n";
    // JSON allows no comma after the last element, so only the classes before it get one.
    json += i + 1 < module->classes().size() ? "    },\n" : "    }\n";
  }
  json += "  ]\n}\n";
  // Binary mode keeps each newline a single byte on Windows too.
  std::ofstream out(argv[2], std::ios::binary);
  out << json;
  if (!out) {
    std::fprintf(stderr, "vst3-moduleinfo: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
