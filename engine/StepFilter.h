// The resonant filter in front of the gate: slews its cutoff and resonance amounts, picks
// the family and type from the Filter parameter, and filters one sample at a time.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/FilterCoefficients.h"
#include "engine/FilterType.h"
#include "engine/FloatBits.h"
#include "engine/Slew.h"

namespace gw {

// A family's coefficients with the levels they were made from, made again only when a level
// changes (or every time with kRecomputeAlways): both give the same bits. NaN never compares
// equal, so the first request computes them.
template <typename Coefficients, Coefficients (*kMake)(float, float)>
class CoefficientCache {
 public:
  template <bool kRecomputeAlways>
  const Coefficients& get(float cutoffLevel, float rezLevel) {
    if (kRecomputeAlways || cutoffLevel != cutoff_ || rezLevel != rez_) {
      cutoff_ = cutoffLevel;
      rez_ = rezLevel;
      coefficients_ = kMake(cutoffLevel, rezLevel);
    }
    return coefficients_;
  }

 private:
  float cutoff_ = std::numeric_limits<float>::quiet_NaN();
  float rez_ = std::numeric_limits<float>::quiet_NaN();
  Coefficients coefficients_{};
};

struct TwoPoleMemory {
  float x1 = 0.0f, x2 = 0.0f;  // input one and two samples back
  float y1 = 0.0f, y2 = 0.0f;  // output one and two samples back
};

struct LadderMemory {
  float prevInput = 0.0f;  // feedback-corrected input of the previous sample
  float stage1 = 0.0f, stage2 = 0.0f, stage3 = 0.0f;
  float stage4 = 0.0f;  // after the soft clipper
};

class StepFilter {
 public:
  // Clears the memories of both families; levels, family and coefficients stay.
  void resetState() {
    twoPole_ = TwoPoleMemory{};
    ladder_ = LadderMemory{};
  }

  // Makes `type`'s family the one in use; a change of family clears the memories. Call it
  // before the first sample of a run of samples of one type.
  void selectFamily(FilterType type) {
    const FilterFamily family = familyOf(type);
    if (family != filterFamily_) {
      filterFamily_ = family;
      resetState();
    }
  }

  // One sample of type kType, whose family selectFamily has made current. Targets in 0..1;
  // `smoothStep` is the largest change of a level per sample. kRecomputeAlways computes the
  // coefficients every sample instead of only after a level changed; both give the same
  // bits (the benchmark compares their cost).
  template <FilterType kType, bool kRecomputeAlways = false>
  float process(float x, float cutoffTarget, float rezTarget, float smoothStep) {
    cutoffLevel_ = slewTowards(cutoffLevel_, cutoffTarget, smoothStep);
    rezLevel_ = slewTowards(rezLevel_, rezTarget, smoothStep);
    if (familyOf(kType) == kTwoPoleFamily) return runTwoPole<kType, kRecomputeAlways>(x);
    return runLadder<kType, kRecomputeAlways>(x);
  }

  // The same for a type known only at run time.
  float process(float x, float cutoffTarget, float rezTarget, float filter, float smoothStep);

  float cutoffLevel() const { return cutoffLevel_; }
  float rezLevel() const { return rezLevel_; }
  FilterFamily filterFamily() const { return filterFamily_; }
  const TwoPoleMemory& twoPoleMemory() const { return twoPole_; }
  const LadderMemory& ladderMemory() const { return ladder_; }

 private:
  template <FilterType kType, bool kRecomputeAlways>
  float runTwoPole(float x) {
    // c.a0 stands for a2 too
    const TwoPoleCoefficients& c = twoPoleCoefficients_.get<kRecomputeAlways>(cutoffLevel_, rezLevel_);
    TwoPoleMemory& m = twoPole_;
    const float y =
        flushDenormal(((c.a1 * m.x1 + c.a0 * m.x2) + c.a0 * x) - c.b1 * m.y1 - c.b2 * m.y2);
    const float out = kType == FilterType::kLowPass1 ? y : x - y;
    // A non-finite x reaches y through a0 > 0, so y and out tell whether the memory and
    // the output are finite.
    if (!bothFinite(y, out)) return recoverFromOverflow();
    m.x2 = m.x1;
    m.x1 = x;
    m.y2 = m.y1;
    m.y1 = y;
    return out;
  }

  template <FilterType kType, bool kRecomputeAlways>
  float runLadder(float x) {
    const LadderCoefficients& c = ladderCoefficients_.get<kRecomputeAlways>(cutoffLevel_, rezLevel_);
    LadderMemory& m = ladder_;
    const float u = x - c.r * m.stage4;  // inverted feedback of the clipped fourth stage
    const float s1 = flushDenormal((m.prevInput + u) * c.p - c.k * m.stage1);
    const float s2 = flushDenormal((m.stage1 + s1) * c.p - c.k * m.stage2);
    const float s3 = flushDenormal((m.stage2 + s2) * c.p - c.k * m.stage3);
    const float s4 = flushDenormal((s3 + m.stage3) * c.p - c.k * m.stage4);
    const float s4c = flushDenormal(s4 - s4 * s4 * s4 * 0.166667f);  // soft clipper
    const float out = kType == FilterType::kLowPass2    ? s4c
                      : kType == FilterType::kHighPass2 ? u - s4c
                                                        : 3.0f * (s3 - s4c);
    // Every stage passes a non-finite value on through p > 0, and the clipper turns an
    // infinite s4 into NaN, so s4c and out tell whether the memory and output are finite.
    if (!bothFinite(s4c, out)) return recoverFromOverflow();
    m.stage1 = s1;
    m.stage2 = s2;
    m.stage3 = s3;
    m.stage4 = s4c;
    m.prevInput = u;
    return out;
  }

  // A memory or output that is no longer finite (a NaN or infinite input, or a recursion
  // that overflowed) would stay in the recursion for good: start again from cleared
  // memories, as a family switch does, and let this sample's filter output be 0.
  float recoverFromOverflow() {
    resetState();
    return 0.0f;
  }

  float cutoffLevel_ = 0.0f;
  float rezLevel_ = 0.0f;
  FilterFamily filterFamily_ = kNoFamily;
  TwoPoleMemory twoPole_;
  LadderMemory ladder_;
  CoefficientCache<TwoPoleCoefficients, &makeTwoPoleCoefficients> twoPoleCoefficients_;
  CoefficientCache<LadderCoefficients, &makeLadderCoefficients> ladderCoefficients_;
};

}  // namespace gw
