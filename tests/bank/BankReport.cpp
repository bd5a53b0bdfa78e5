// Prints the measures of every program of a bank, rendered over the chord pad: the sound
// designer's view of the factory bank by numbers. Usage: bank_report [BANK.fxb]
#include <cstdio>
#include <exception>

#include "tests/bank/support/ChordPad.h"
#include "tests/bank/support/FactoryFiles.h"
#include "tests/bank/support/Listening.h"
#include "tests/bank/support/ProgramRender.h"
#include "tests/integration/support/TestInstallation.h"

int main(int argc, char** argv) try {
  const std::string path = argc > 1 ? argv[1] : bank::committedBankPath();
  gwit::TestInstallation installation;
  installation.writeBank(bank::readBytes(path));
  constexpr int kBars = 8;
  const std::vector<float> pad = bank::sustainedChordPad(kBars * bank::kBarSamples, bank::kSampleRate);
  std::printf("   %-23s %s\n", "(dry pad)",
              bank::describe(bank::measure(pad, bank::kBarSamples, kBars - 1, bank::kBarSamples)).c_str());
  for (int p = 0; p < 30; ++p) {
    host::Host host;
    bank::answerAsPlayingSequencer(host);
    gwit::CreatedInstance created = installation.instantiate(host);
    if (!created.plugin) return 1;
    created.plugin->setProgram(p);
    const std::string name = created.plugin->programName();
    const std::vector<float> out = bank::renderProgram(host, *created.plugin, p, pad);
    const bank::Measures m = bank::measure(out, bank::kBarSamples, kBars - 1, bank::kBarSamples);
    std::printf("%2d %-23s %s\n", p + 1, name.c_str(), bank::describe(m).c_str());
  }
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "bank_report: %s\n", e.what());
  return 1;
}
