// Writes the starting corpus of the fuzz targets that go through the plug-in's entry point:
// the factory bank, the bank file a host saves around the chunk of an instance that loaded
// it ('FBCh'), and that instance's bank and program chunks as they are.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/BankFile.h"
#include "tests/fuzz/InstalledPlugin.h"

namespace {

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_plugin_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::ifstream in(GW_FACTORY_BANK_PATH, std::ios::binary);
  const std::vector<std::uint8_t> factory{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
  if (factory.empty()) {
    std::fprintf(stderr, "cannot read the factory bank\n");
    return 1;
  }
  const fuzz::InstalledPlugin& installed = fuzz::installedPlugin();
  installed.writeBank(factory.data(), factory.size());
  host::Host host;
  std::unique_ptr<host::Plugin> plugin = installed.instantiate(host);
  const std::vector<std::uint8_t> bank = plugin->chunk(false);
  const std::vector<std::uint8_t> program = plugin->chunk(true);
  const vst::AEffect& effect = *plugin->effect();
  const std::vector<std::uint8_t> chunkFile =
      host::encodeChunkFile(bank, true, effect.uniqueID, effect.version, effect.numPrograms, 0);
  plugin->close();
  const bool written = !bank.empty() && !program.empty() &&
                       writeFile(folder + "/factory.fxb", factory) &&
                       writeFile(folder + "/factory-chunk.fxb", chunkFile) &&
                       writeFile(folder + "/bank-chunk.bin", bank) &&
                       writeFile(folder + "/program-chunk.bin", program);
  if (!written) std::fprintf(stderr, "cannot write the seeds into %s\n", folder.c_str());
  return written ? 0 : 1;
}
