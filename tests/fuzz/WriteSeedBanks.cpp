// Writes a few small banks into a folder, as the starting corpus of the bank fuzzer.
#include <cstdio>
#include <string>

#include "tests/support/BankWriter.h"

// Builds four banks, gives one program 600 values and another 20, and writes each bank to its own
// file. The folder must already exist. The exit code is 2 for a wrong argument count and 1 when a
// file cannot be opened, in which case the files written before it remain.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_seed_banks FOLDER\n");
    return 2;
  }
  using namespace testsupport;
  BankSpec two = wellFormedBank(2);
  BankSpec longRecord = wellFormedBank(2);
  longRecord.programs[0].values.resize(600, 0.25f);
  BankSpec shortRecord = wellFormedBank(3);
  shortRecord.programs[1].values.resize(20);
  BankSpec none = wellFormedBank(0);
  const struct {
    const char* name;
    const BankSpec& bank;
  } seeds[] = {{"two.fxb", two},
               {"long-record.fxb", longRecord},
               {"short-record.fxb", shortRecord},
               {"none.fxb", none}};
  for (const auto& seed : seeds) {
    const std::string path = std::string(argv[1]) + "/" + seed.name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 1;
    const auto bytes = writeBank(seed.bank);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return 0;
}
