// The suite's frame: categories of cases, each case a function of one seed, run as a quick
// pass over fixed seeds or as a soak over seeds drawn from one seed, with a summary per
// category (cases, failures and the seed that replays each failure).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hostile {

// What one case found. Failures break an expected outcome; findings are facts worth
// reporting that the suite does not count as failures (where they stop being harmless,
// the case turns them into a failure itself).
class CaseLog {
 public:
  void fail(const std::string& what);
  void finding(const std::string& kind, const std::string& detail);
  bool failed() const { return !failures_.empty(); }
  const std::vector<std::string>& failures() const { return failures_; }
  const std::map<std::string, std::vector<std::string>>& findings() const { return findings_; }
  // Sub-cases a case tried (opcodes, byte positions, blocks), for the summary.
  void tried(std::uint64_t n = 1) { tried_ += n; }
  std::uint64_t triedCount() const { return tried_; }

 private:
  std::vector<std::string> failures_;
  std::map<std::string, std::vector<std::string>> findings_;
  std::uint64_t tried_ = 0;
};

struct RunMode {
  bool soak = false;
  double soakMinutes = 0.0;
};

struct Category {
  int number;
  std::string name;
  // The fixed seeds of the quick pass.
  std::function<std::vector<std::uint64_t>()> quickSeeds;
  // Turns a soak draw into a seed for this category (sweeps map it onto their positions).
  std::function<std::uint64_t(std::uint64_t draw)> soakSeed;
  // Seeds a soak runs once, first (long cases such as the hours-long free run).
  std::function<std::vector<std::uint64_t>()> soakOnceSeeds;
  std::function<void(std::uint64_t seed, const RunMode& mode, CaseLog& log)> run;
  // Seconds the watchdog allows one case before it calls it a hang.
  double caseBudgetSeconds = 120.0;
};

// Seeds first .. first + count - 1.
std::vector<std::uint64_t> seedRange(std::uint64_t first, std::uint64_t count);

struct CategoryTally {
  std::uint64_t cases = 0;
  std::uint64_t subCases = 0;
  std::uint64_t failedCases = 0;
  std::vector<std::string> failures;  // "seed S: what"
  std::map<std::string, std::vector<std::string>> findings;
  std::map<std::string, std::uint64_t> findingCases;
  double seconds = 0.0;
};

class Suite {
 public:
  explicit Suite(std::vector<Category> categories) : categories_(std::move(categories)) {}

  // Every category's quick seeds, or only `only` when it is not 0.
  void runQuick(int only);
  // Cases drawn from `seed` in turn from every category (or `only`) until `minutes` pass.
  void runSoak(double minutes, std::uint64_t seed, int only);
  // One case.
  void replay(int category, std::uint64_t seed, bool soak);

  // Prints the summary; true when no case failed.
  bool report(const char* program) const;

 private:
  void runCase(const Category& category, std::uint64_t seed, const RunMode& mode);
  const Category* find(int number) const;

  std::vector<Category> categories_;
  std::map<int, CategoryTally> tallies_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace hostile
