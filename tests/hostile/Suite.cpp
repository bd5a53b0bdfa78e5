/*
 * Runs cases one after another and turns what they log into a summary. The quick pass, the soak
 * and the replay differ in how they choose seeds and mode, but all go through runCase, which gives
 * each case a fresh CaseLog and folds it into the tally under the category's number. The report
 * reads those tallies, so it comes after the runs. Its verdict rests on failed cases, not on
 * findings.
 */
#include "tests/hostile/Suite.h"

#include <cstdio>
#include <exception>

#include "tests/hostile/CaseGuard.h"
#include "tests/hostile/Random.h"

namespace hostile {
namespace {

constexpr std::size_t kFailuresShown = 10;  // per category, in the summary
constexpr std::size_t kFindingsShown = 8;   // per kind of finding

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void CaseLog::fail(const std::string& what) { failures_.push_back(what); }

void CaseLog::finding(const std::string& kind, const std::string& detail) {
  findings_[kind].push_back(detail);
}

std::vector<std::uint64_t> seedRange(std::uint64_t first, std::uint64_t count) {
  std::vector<std::uint64_t> seeds;
  for (std::uint64_t i = 0; i < count; ++i) seeds.push_back(first + i);
  return seeds;
}

const Category* Suite::find(int number) const {
  for (const Category& c : categories_)
    if (c.number == number) return &c;
  return nullptr;
}

void Suite::runCase(const Category& category, std::uint64_t seed, const RunMode& mode) {
  CaseLog log;
  const auto start = std::chrono::steady_clock::now();
  enterCase(category.number, seed, category.caseBudgetSeconds);
  // An exception becomes a failure of this case, so leaveCase below is still reached and the run
  // goes on to the next seed.
  try {
    category.run(seed, mode, log);
  } catch (const std::exception& e) {
    log.fail(std::string("exception: ") + e.what());
  } catch (...) {
    log.fail("unknown exception");
  }
  leaveCase();

  CategoryTally& tally = tallies_[category.number];
  tally.seconds += secondsSince(start);
  ++tally.cases;
  tally.subCases += log.triedCount();
  if (log.failed()) {
    ++tally.failedCases;
    // One case can add several lines here though it counts once in failedCases. The mode is kept
    // beside the seed because it can change the case: the transport fuzz runs 1000 blocks in a
    // soak but 150 otherwise.
    for (const std::string& f : log.failures())
      tally.failures.push_back("seed " + std::to_string(seed) + (mode.soak ? " --soak" : "") +
                               ": " + f);
  }
  for (const auto& [kind, details] : log.findings()) {
    // Counted once per case and kind, however many details there are: a first case with 20 details
    // of one kind adds 1 here and keeps 8 lines.
    ++tally.findingCases[kind];
    std::vector<std::string>& kept = tally.findings[kind];
    for (const std::string& d : details)
      if (kept.size() < kFindingsShown) kept.push_back("seed " + std::to_string(seed) + ": " + d);
  }
}

void Suite::runQuick(int only) {
  for (const Category& c : categories_) {
    if (only != 0 && c.number != only) continue;
    for (std::uint64_t seed : c.quickSeeds()) runCase(c, seed, RunMode{});
  }
}

void Suite::runSoak(double minutes, std::uint64_t seed, int only) {
  Random draws(seed);
  const RunMode mode{true, minutes};
  const auto start = std::chrono::steady_clock::now();
  for (const Category& c : categories_) {
    // A category may leave soakOnceSeeds unset, and calling an empty std::function would throw.
    if ((only != 0 && c.number != only) || !c.soakOnceSeeds) continue;
    for (std::uint64_t s : c.soakOnceSeeds()) runCase(c, s, mode);
  }
  // The clock started before the once-only seeds, so their time counts against the minutes. It is
  // read between cases, so the last case may run past the end.
  while (secondsSince(start) < minutes * 60.0) {
    for (const Category& c : categories_) {
      // Skipped before a draw is taken, so with `only` set the category gets consecutive draws,
      // not the ones it would get in a full round.
      if (only != 0 && c.number != only) continue;
      if (secondsSince(start) >= minutes * 60.0) break;
      runCase(c, c.soakSeed(draws.next()), mode);
    }
  }
}

void Suite::replay(int category, std::uint64_t seed, bool soak) {
  const Category* c = find(category);
  if (!c) {
    std::fprintf(stderr, "no category %d\n", category);
    return;
  }
  runCase(*c, seed, RunMode{soak, 0.0});
}

bool Suite::report(const char* program) const {
  bool clean = true;
  std::printf("\n%-4s %-26s %8s %12s %9s %9s\n", "cat", "what", "cases", "sub-cases", "failures",
              "seconds");
  for (const Category& c : categories_) {
    auto it = tallies_.find(c.number);
    if (it == tallies_.end()) continue;
    const CategoryTally& t = it->second;
    std::printf("%-4d %-26s %8llu %12llu %9llu %9.1f\n", c.number, c.name.c_str(),
                static_cast<unsigned long long>(t.cases),
                static_cast<unsigned long long>(t.subCases),
                static_cast<unsigned long long>(t.failedCases), t.seconds);
  }
  for (const Category& c : categories_) {
    auto it = tallies_.find(c.number);
    if (it == tallies_.end()) continue;
    const CategoryTally& t = it->second;
    for (const auto& [kind, details] : t.findings) {
      // The lookup finds its key because runCase fills findingCases and findings under the same
      // kind together.
      std::printf("\ncategory %d finding \"%s\" in %llu case(s):\n", c.number, kind.c_str(),
                  static_cast<unsigned long long>(t.findingCases.at(kind)));
      for (const std::string& d : details) std::printf("  %s\n", d.c_str());
    }
    if (t.failedCases == 0) continue;
    clean = false;
    std::printf("\ncategory %d (%s) FAILED in %llu case(s):\n", c.number, c.name.c_str(),
                static_cast<unsigned long long>(t.failedCases));
    for (std::size_t i = 0; i < t.failures.size() && i < kFailuresShown; ++i)
      std::printf("  %s\n", t.failures[i].c_str());
    // Counts messages, not cases: 13 messages print 10 lines and "3 more".
    if (t.failures.size() > kFailuresShown)
      std::printf("  ... and %zu more\n", t.failures.size() - kFailuresShown);
    std::printf("  replay one: %s --category %d --seed S\n", program, c.number);
  }
  std::printf("\nhostile suite: %s after %.1f s\n", clean ? "no failures" : "FAILURES",
              secondsSince(started_));
  std::fflush(stdout);
  return clean;
}

}  // namespace hostile
