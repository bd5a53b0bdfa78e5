// What the host says about time for one processed piece (a block, or the part of a block
// between two changes inside it): the host's time at the piece's first sample. Plain values,
// filled by each plug-in format's adapter from its own host's answers; the engine reads
// nothing else about the host.
#pragma once

namespace gw {

struct TimeRecord {
  // Whether the host said if its transport plays; without, the last play state stays.
  bool playStateKnown = false;
  bool playing = false;
  // The song position in samples; without (or NaN), the last position stays, so the clock
  // runs on freely as with a stopped host.
  bool positionKnown = false;
  double positionSamples = 0.0;
  // The song position in beats (quarter notes), where the host gives it. The engine follows
  // the sample position; this is for the adapters that split blocks.
  bool beatsKnown = false;
  double positionBeats = 0.0;
  // The tempo in beats per minute; without, or when it is not finite and above zero, the
  // last usable tempo stays (126 before the first).
  bool tempoKnown = false;
  double tempoBpm = 0.0;
  // Samples per second; a rate that is not finite and above zero keeps the last usable one
  // (44100 before the first).
  double sampleRate = 0.0;
};

}  // namespace gw
