/*
 * Builds the paths of the factory files and loads them whole into memory, turning a file that
 * cannot be opened or a source that does not parse into an exception.
 */
#include "tests/bank/support/FactoryFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "host/ExecutablePath.h"
#include "tools/bankgen/ProgramText.h"

namespace bank {

std::string factorySourcePath() { return std::string(GATEWRIGHT_FACTORY_FOLDER) + "/programs.txt"; }

std::string committedBankPath() {
  return std::string(GATEWRIGHT_FACTORY_FOLDER) + "/BLM-Gatewright-default.fxb";
}

std::string installedBankPath() {
#if defined(_WIN32)
  return host::executableFolder() + "\\BLM-Gatewright-default.fxb";
#else
  return host::executableFolder() + "/BLM-Gatewright-default.fxb";
#endif
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  // Stream buffer iterators hand over every byte, whitespace included, which binary data needs; an
  // empty file gives an empty vector.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
}

bankgen::FactoryBank factoryPrograms() {
  const std::vector<std::uint8_t> bytes = readBytes(factorySourcePath());
  bankgen::FactoryBank bank;
  std::string error;
  // The parser signals failure by its result and leaves the reason in error.
  if (!bankgen::parsePrograms(std::string(bytes.begin(), bytes.end()), "programs.txt", bank, error))
    throw std::runtime_error(error);
  return bank;
}

}  // namespace bank
