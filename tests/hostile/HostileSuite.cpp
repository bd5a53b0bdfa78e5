// The hostile-host suite: the built plug-in loaded through the host library and treated the
// way the worst hosts treat plug-ins. A quick pass over fixed seeds by default; a soak with
// --soak MINUTES --seed S; one case with --category N --seed S (add --soak for soak sizes).
// --edition stereo treats Gatewright Stereo instead of the mono plug-in.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/hostile/CaseGuard.h"
#include "tests/hostile/Categories.h"
#include "tests/hostile/Rig.h"

namespace {

void usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--only N]                quick pass (fixed seeds)\n"
               "       %s --soak MINUTES --seed S [--only N]\n"
               "       %s --category N --seed S [--soak]   one case\n"
               "       each with --edition mono|stereo (default mono)\n",
               program, program, program);
}

}  // namespace

// Reads all options before anything runs, then picks one mode: a category replays one case, else
// positive minutes soak, else the quick pass runs. The exit code is 0 for a clean report, 1 for
// failures and 2 for bad usage.
int main(int argc, char** argv) {
  const char* program = argv[0];
  double soakMinutes = -1.0;
  bool soakSizes = false;
  std::uint64_t seed = 1;
  bool seedGiven = false;
  int category = 0;
  int only = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    // A following word that starts with '-' is the next option, not minutes: "--soak --seed 7"
    // only asks for soak sizes, while "--soak 10" sets both.
    if (arg == "--soak" && hasValue && argv[i + 1][0] != '-') {
      soakMinutes = std::atof(argv[++i]);
      soakSizes = true;
    } else if (arg == "--soak") {
      soakSizes = true;
    } else if (arg == "--seed" && hasValue) {
      seed = std::strtoull(argv[++i], nullptr, 10);
      // Kept apart from the value, because the default seed 1 can't be told from a seed of 1 that
      // was typed.
      seedGiven = true;
    } else if (arg == "--category" && hasValue) {
      // Text that isn't a number gives 0, which counts as no category, so the run goes on to a
      // soak or the quick pass.
      category = std::atoi(argv[++i]);
    } else if (arg == "--only" && hasValue) {
      only = std::atoi(argv[++i]);
    } else if (arg == "--edition" && hasValue &&
               (std::strcmp(argv[i + 1], "mono") == 0 || std::strcmp(argv[i + 1], "stereo") == 0)) {
      hostile::setEditionUnderTest(std::strcmp(argv[++i], "stereo") == 0
                                       ? gwit::PluginEdition::kStereo
                                       : gwit::PluginEdition::kMono);
    } else {
      // Also reached when an option lacks its value or the edition is neither mono nor stereo.
      usage(program);
      return 2;
    }
  }
  // Where line buffering is honoured, each finished line leaves the buffer even into a pipe, so a
  // crash loses little of the output.
  std::setvbuf(stdout, nullptr, _IOLBF, 1 << 16);
  hostile::installCaseGuard(program);
  std::printf("edition: %s\n", gwit::editionName(hostile::editionUnderTest()));

  std::vector<hostile::Category> categories = {
      hostile::lifecycleCategory(),  hostile::ratesAndBlocksCategory(),
      hostile::parametersCategory(), hostile::opcodesCategory(),
      hostile::transportCategory(),  hostile::audioCategory(),
      hostile::stateCategory(),      hostile::threadsCategory(),
      hostile::realtimeCategory()};
#if !defined(_WIN32)
  categories.push_back(hostile::lv2Category());
#endif
  categories.push_back(hostile::vst3Category());
  categories.push_back(hostile::clapCategory());
  hostile::Suite suite(std::move(categories));
  // Category comes first: "--category 3 --seed 5 --soak 10" replays one case at soak sizes and
  // ignores the 10 minutes.
  if (category != 0) {
    if (!seedGiven) {
      usage(program);
      return 2;
    }
    suite.replay(category, seed, soakSizes);
  } else if (soakMinutes > 0.0) {
    std::printf("soak: %.1f minutes from seed %llu\n", soakMinutes,
                static_cast<unsigned long long>(seed));
    suite.runSoak(soakMinutes, seed, only);
  } else {
    // "--soak 0" ends here too, and a seed given without a soak or category has no effect.
    suite.runQuick(only);
  }
  const bool clean = suite.report(program);
  hostile::closeInstallation();
  return clean ? 0 : 1;
}
