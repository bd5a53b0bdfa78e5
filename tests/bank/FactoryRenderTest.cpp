// Every factory program heard through the real plug-in over a sustained chord pad at
// 128 bpm with the transport playing: none is silent, no two sound the same, and each does
// what its name says, judged by simple measures of the rendered sound.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tests/bank/support/ChordPad.h"
#include "tests/bank/support/FactoryFiles.h"
#include "tests/bank/support/Listening.h"
#include "tests/bank/support/ProgramRender.h"
#include "tests/integration/support/TestInstallation.h"

namespace {

constexpr int kBars = 8;  // long enough for the three-bar cycles of x12 to repeat

// The full output is kept for comparing programs in pairs; the other tests need just the measures.
struct Rendered {
  std::string name;
  std::vector<float> output;
  bank::Measures measures;
};

// Renders the bank once for the whole suite: each program in an instance of its own, so no
// program inherits another's gate or filter state. The first bar is left out of the measures
// (the gate and filter settle from construction).
class FactoryRender : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the first test of the suite, so the thirty renders are
  // shared and not repeated per test.
  static void SetUpTestSuite() {
    gwit::TestInstallation installation;
    installation.writeBank(bank::readBytes(bank::installedBankPath()));
    pad_ = new std::vector<float>(
        bank::sustainedChordPad(kBars * bank::kBarSamples, bank::kSampleRate));
    // The dry pad is measured over the same bars as the programs, 7 of the 8 starting at the
    // second, so that the two sets of numbers can be compared.
    dry_ = bank::measure(*pad_, bank::kBarSamples, kBars - 1, bank::kBarSamples);
    programs_ = new std::vector<Rendered>;
    for (int p = 0; p < 30; ++p) {
      // Declared before the instance, the host is destroyed after it at the end of the pass.
      host::Host host;
      bank::answerAsPlayingSequencer(host);
      gwit::CreatedInstance created = installation.instantiate(host);
      // Giving up here leaves fewer than thirty entries, which SetUp turns into a failure of each
      // test.
      if (!created.plugin) return;
      Rendered r;
      created.plugin->setProgram(p);
      // The name is taken from the plug-in after the program is selected, and it is the key into
      // the table of expectations.
      r.name = created.plugin->programName();
      r.output = bank::renderProgram(host, *created.plugin, p, *pad_);
      r.measures = bank::measure(r.output, bank::kBarSamples, kBars - 1, bank::kBarSamples);
      programs_->push_back(std::move(r));
    }
  }
  static void TearDownTestSuite() {
    delete programs_;
    delete pad_;
  }
  // A fatal failure here keeps the test bodies from judging an incomplete set.
  void SetUp() override { ASSERT_EQ(programs_->size(), 30u) << "an instance could not be created"; }

  // GoogleTest makes a new fixture object for each test, so results that outlive one test must be
  // static.
  static std::vector<float>* pad_;
  static bank::Measures dry_;
  static std::vector<Rendered>* programs_;
};

std::vector<float>* FactoryRender::pad_ = nullptr;
bank::Measures FactoryRender::dry_;
std::vector<Rendered>* FactoryRender::programs_ = nullptr;

TEST_F(FactoryRender, NoProgramIsSilentOrFarBelowTheDryLevel) {
  for (const Rendered& r : *programs_) {
    // 12 dB is a factor of about 4 in amplitude: a gate may take sound away, but not leave less
    // than roughly a quarter of the pad's level.
    EXPECT_GT(r.measures.levelDb, dry_.levelDb - 12.0)
        << r.name << ": " << bank::describe(r.measures);
    EXPECT_LE(r.measures.peak, 1.0) << r.name;
  }
}

// Starting b at a + 1 visits each pair once, 30 * 29 / 2 = 435 pairs. The whole outputs are
// compared, including the first bar that the measures leave out.
TEST_F(FactoryRender, NoTwoProgramsSoundAlike) {
  for (std::size_t a = 0; a < programs_->size(); ++a)
    for (std::size_t b = a + 1; b < programs_->size(); ++b) {
      const double d = bank::relativeDifference((*programs_)[a].output, (*programs_)[b].output);
      EXPECT_GT(d, 0.1) << (*programs_)[a].name << " and " << (*programs_)[b].name;
    }
}

// What each program's name promises, as measures of its sound. `dry` is the pad itself.
using Promise = std::function<bool(const bank::Measures& m, const bank::Measures& dry)>;

struct Expectation {
  const char* promise;
  Promise holds;
};

// Allows 0.6 either way, so 8 accepts counts between 7.4 and 8.6. The depth above 40 dB, a factor
// of 100 in amplitude, asks for real gaps and not mere ripple. The lambda copies the expected
// count, since it is called after this function has returned.
Promise dipsPerBar(double expected) {
  return [=](const bank::Measures& m, const bank::Measures&) {
    return m.dipsPerBar > expected - 0.6 && m.dipsPerBar < expected + 0.6 && m.depthDb > 40.0;
  };
}

// The limits are given per program. Triplet Swing 128 uses 0.64 to 0.7, around the 2/3 where a
// triplet puts the second note of a pair.
Promise swingBetween(double low, double high) {
  return [=](const bank::Measures& m, const bank::Measures&) {
    return m.swing > low && m.swing < high && m.depthDb > 40.0;
  };
}

// Tone that follows the steps: the centroid of the sixteenths spreads well beyond the pad's.
Promise filterMotion(double atLeast) {
  return [=](const bank::Measures& m, const bank::Measures& dry) {
    // Both conditions must hold, as the pad's tone moves by itself. If the pad measured 0.1, a
    // program asked for 0.2 would have to exceed 0.3.
    return m.centroidMotion > atLeast && m.centroidMotion > 3.0 * dry.centroidMotion;
  };
}

Promise brighterThanDry(double factor) {
  return [=](const bank::Measures& m, const bank::Measures& dry) {
    // A fixed highpass would brighten the pad as well, so the tone must also move more than three
    // times as much as the pad's.
    return m.centroidHz > factor * dry.centroidHz && m.centroidMotion > 3.0 * dry.centroidMotion;
  };
}

// Movement under a dry share: never a hole in the sound, but more change than the pad has.
Promise subtleMotion() {
  return [](const bank::Measures& m, const bank::Measures& dry) {
    // Either kind of movement is enough, which lets one promise serve both Pad Breath, a change of
    // level, and Pad Shimmer, a change of tone.
    const bool moves = m.stepLevelMotionDb > dry.stepLevelMotionDb + 0.4 ||
                       m.centroidStep > 2.0 * dry.centroidStep;
    return m.depthDb < 12.0 && moves;
  };
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Keys must match the names shown by the plug-in letter for letter.
const std::map<std::string, Expectation>& expectations() {
  static const std::map<std::string, Expectation> table = {
      {"Init Clean",
       {"passes the pad almost untouched",
        [](const bank::Measures& m, const bank::Measures& dry) {
          // Checked in both directions for level, but in one for depth: the program may be
          // steadier than the pad, not more than 1 dB more uneven.
          return std::abs(m.levelDb - dry.levelDb) < 1.0 && m.depthDb < dry.depthDb + 1.0;
        }}},
      {"Trance Gate 8ths", {"8 dips a bar", dipsPerBar(8)}},
      {"Trance Gate 16ths", {"16 dips a bar", dipsPerBar(16)}},
      {"Trance Gate Broken", {"12 dips a bar", dipsPerBar(12)}},
      {"Trance Gate 32nds",
       {"32 dips a bar",
        [](const bank::Measures& m, const bank::Measures&) {
          // Looser below than dipsPerBar(32), which would demand more than 31.4: here a count just
          // above 30 still passes.
          return m.dipsPerBar > 30.0 && m.dipsPerBar < 32.6 && m.depthDb > 40.0;
        }}},
      {"Offbeat Pump",
       {"louder on the off-beats, smooth",
        [](const bank::Measures& m, const bank::Measures&) {
          // About one dip per beat of a four-beat bar. No depth is demanded, because the pumping
          // is smooth and need not reach silence.
          return m.offbeatDb > 5.0 && m.dipsPerBar > 3.5 && m.dipsPerBar < 4.6;
        }}},
      {"Offbeat Stabs",
       {"only the off-beats sound",
        [](const bank::Measures& m, const bank::Measures&) { return m.offbeatDb > 30.0; }}},
      {"Dotted Eighths", {"8 pulses in 6 beats", dipsPerBar(16.0 / 3.0)}},
      {"Dotted Sixteenths", {"8 pulses in 3 beats", dipsPerBar(32.0 / 3.0)}},
      {"Dotted Quarter Swell", {"8 swells in 12 beats", dipsPerBar(8.0 / 3.0)}},
      {"Swing 16ths Light", {"off sixteenths a little late", swingBetween(0.53, 0.6)}},
      {"Swing 16ths Medium", {"off sixteenths later", swingBetween(0.59, 0.66)}},
      {"Triplet Swing 128", {"off sixteenths on the triplet", swingBetween(0.64, 0.7)}},
      {"Swing 16ths Heavy", {"off sixteenths very late", swingBetween(0.7, 0.78)}},
      {"Three Against Four", {"5 hits a bar in threes", dipsPerBar(5)}},
      {"Lowpass Stairs", {"lowpass tone stepping", filterMotion(0.2)}},
      {"Highpass Ticks", {"thinner, ticking tone", brighterThanDry(1.3)}},
      {"Ladder Steps", {"ladder tone stepping", filterMotion(0.2)}},
      {"Thin Air Steps", {"highpass tone stepping", brighterThanDry(1.1)}},
      {"Band Hopper", {"band tone hopping", filterMotion(0.5)}},
      {"Acid Ladder Line",
       {"gated resonant line",
        [](const bank::Measures& m, const bank::Measures& dry) {
          // Tone movement and gating together. The depth limit is 20 dB, lower than the 40 dB
          // asked of the plain gates.
          return m.centroidMotion > 0.4 && m.depthDb > 20.0 &&
                 m.centroidMotion > 3.0 * dry.centroidMotion;
        }}},
      {"Acid Squelch", {"resonant tone jumping", filterMotion(0.4)}},
      {"Acid Band Bubbles",
       {"gated band line",
        [](const bank::Measures& m, const bank::Measures& dry) {
          return m.centroidMotion > 0.4 && m.depthDb > 20.0 &&
                 m.centroidMotion > 3.0 * dry.centroidMotion;
        }}},
      {"Slow Tide Sweep",
       {"slow tone sweep without gating",
        [](const bank::Measures& m, const bank::Measures& dry) {
          // The upper limit on depth is what excludes gating: the level may dip at most 3 dB
          // deeper than the pad does on its own.
          return m.centroidMotion > 0.15 && m.depthDb < dry.depthDb + 3.0;
        }}},
      {"Ladder Dusk Sweep",
       {"slow ladder sweep without gating",
        [](const bank::Measures& m, const bank::Measures& dry) {
          return m.centroidMotion > 0.15 && m.depthDb < dry.depthDb + 3.0;
        }}},
      {"Highpass Tide", {"slow highpass sweep", brighterThanDry(1.3)}},
      {"Stutter Edit",
       {"held chords and fast stutters",
        [](const bank::Measures& m, const bank::Measures&) {
          // There is no upper limit, since held chords and fast stutters in one bar give no
          // regular count.
          return m.dipsPerBar > 6.0 && m.depthDb > 40.0;
        }}},
      {"Half-Time Chop",
       {"few long hits",
        [](const bank::Measures& m, const bank::Measures&) {
          return m.dipsPerBar > 1.5 && m.dipsPerBar < 3.5 && m.depthDb > 40.0;
        }}},
      {"Pad Breath", {"subtle level movement", subtleMotion()}},
      {"Pad Shimmer", {"subtle tone movement", subtleMotion()}},
  };
  return table;
}

TEST_F(FactoryRender, EachProgramDoesWhatItsNameSays) {
  for (const Rendered& r : *programs_) {
    const auto found = expectations().find(r.name);
    if (found == expectations().end()) {
      // A program renamed or added without a table entry fails here, and the loop goes on so that
      // the remaining programs are still judged.
      ADD_FAILURE() << r.name << " has no expectation: say what it should sound like";
      continue;
    }
    // The failure prints the measures of the program and of the dry pad, since several promises
    // are relative to the pad.
    EXPECT_TRUE(found->second.holds(r.measures, dry_))
        << r.name << " should give " << found->second.promise
        << ", but: " << bank::describe(r.measures) << "\n  dry pad: " << bank::describe(dry_);
  }
}

}  // namespace
