// Prints the measures of every program of a bank, rendered over the chord pad: the sound
// designer's view of the factory bank by numbers. With --patterns, every pattern of every
// program (chosen through the Pattern parameter before playing).
// Usage: bank_report [--patterns] [BANK.fxb]
#include <cstdio>
#include <exception>
#include <string>

#include "tests/bank/support/ChordPad.h"
#include "tests/bank/support/FactoryFiles.h"
#include "tests/bank/support/Listening.h"
#include "tests/bank/support/ProgramRender.h"
#include "tests/integration/support/TestInstallation.h"

int main(int argc, char** argv) try {
  const bool everyPattern = argc > 1 && std::string(argv[1]) == "--patterns";
  const int first = everyPattern ? 2 : 1;
  const std::string path = argc > first ? argv[first] : bank::committedBankPath();
  gwit::TestInstallation installation;
  installation.writeBank(bank::readBytes(path));
  constexpr int kBars = 8;
  const std::vector<float> pad =
      bank::sustainedChordPad(kBars * bank::kBarSamples, bank::kSampleRate);
  std::printf(
      "   %-23s %s\n", "(dry pad)",
      bank::describe(bank::measure(pad, bank::kBarSamples, kBars - 1, bank::kBarSamples)).c_str());
  for (int p = 0; p < 30; ++p) {
    for (int pattern = 0; pattern < (everyPattern ? 10 : 1); ++pattern) {
      host::Host host;
      bank::answerAsPlayingSequencer(host);
      gwit::CreatedInstance created = installation.instantiate(host);
      if (!created.plugin) return 1;
      created.plugin->setProgram(p);
      const std::string name = created.plugin->programName();
      if (everyPattern) created.plugin->setParameter(7, static_cast<float>(pattern) / 9.0f);
      const std::vector<float> out = bank::renderProgram(host, *created.plugin, p, pad);
      const bank::Measures m = bank::measure(out, bank::kBarSamples, kBars - 1, bank::kBarSamples);
      if (everyPattern)
        std::printf("%2d.%-2d %-23s %s\n", p + 1, pattern + 1, name.c_str(),
                    bank::describe(m).c_str());
      else
        std::printf("%2d %-23s %s\n", p + 1, name.c_str(), bank::describe(m).c_str());
    }
  }
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "bank_report: %s\n", e.what());
  return 1;
}
