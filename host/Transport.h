// The host's transport as a render script drives it: a tempo map over the song position,
// a start position (negative allowed), play and stop at given moments, a loop region whose
// end jumps back to its start, and the VstTimeInfo that follows from it.
//
// The song position lives on a grid of whole samples (int64, as hosts count); beats (ppq,
// quarter notes) are derived from it through the tempo map. Positions given in beats are
// rounded to the nearest sample once, when the script is compiled.
#pragma once

#include <cstdint>
#include <vector>

#include "vst/vst2.h"

namespace host {

struct TempoChange {
  double beat;  // song position in quarter notes where the tempo takes effect
  double bpm;
};

struct StopEvent {
  double beat;               // stops when the playing song reaches this position
  double pauseSeconds = -1;  // then plays on from there after this long; < 0: stays stopped
};

struct PlayEvent {
  double seconds;  // render time (output file time) at which a stopped transport starts
};

struct TransportScript {
  double sampleRate = 44100.0;
  double bpm = 120.0;  // tempo before the first change
  std::vector<TempoChange> tempoChanges;
  double startBeat = 0.0;  // song position of the first rendered sample
  bool playing = true;     // play state at the start
  std::vector<StopEvent> stops;
  std::vector<PlayEvent> plays;
  bool loop = false;
  double loopStartBeat = 0.0;  // loop region [start, end); end > start
  double loopEndBeat = 0.0;
  std::int32_t timeSigNumerator = 4;
  std::int32_t timeSigDenominator = 4;
};

class Transport {
 public:
  Transport() : Transport(TransportScript{}) {}
  explicit Transport(const TransportScript& script);

  // Back to the start of the script.
  void reset();

  // How many of the next `maxFrames` samples can be processed as one block before
  // something happens (tempo change, loop jump, stop, play); at least 1 for maxFrames >= 1.
  std::int32_t framesUntilEvent(std::int32_t maxFrames) const;

  // The time record for a block starting now (the host answers audioMasterGetTime with it).
  vst::VstTimeInfo timeInfo() const;

  // Moves time on by `frames` render samples, carrying out the events that fall at the end.
  // Events inside the span are carried out at its end (the render loop avoids this by
  // splitting blocks at framesUntilEvent).
  void advance(std::int32_t frames);

  // State.
  std::int64_t songSample() const { return songSample_; }  // song position in samples
  std::int64_t renderSample() const { return renderSample_; }
  bool playing() const { return playing_; }
  double beat() const { return beatAt(songSample_); }
  double tempo() const { return tempoAtSample(songSample_); }

  // The tempo map.
  double beatAt(std::int64_t songSample) const;
  std::int64_t sampleAtBeat(double beat) const;
  double tempoAtSample(std::int64_t songSample) const;
  double barLengthBeats() const;

  const TransportScript& script() const { return script_; }

 private:
  struct Segment {        // a stretch of constant tempo
    std::int64_t sample;  // song sample where it begins
    double beat;          // its beat there
    double bpm;
  };
  struct Stop {
    std::int64_t sample;
    std::int64_t pauseFrames;  // < 0: forever
  };

  const Segment& segmentAtSample(std::int64_t songSample) const;

  TransportScript script_;
  std::vector<Segment> segments_;
  std::vector<Stop> stopList_;
  std::vector<std::int64_t> playList_;  // render samples
  std::int64_t startSample_ = 0;
  std::int64_t loopStart_ = 0;
  std::int64_t loopEnd_ = 0;

  std::int64_t songSample_ = 0;
  std::int64_t renderSample_ = 0;
  bool playing_ = true;
  bool changed_ = true;         // play state changed or position jumped since the last record
  std::int64_t resumeAt_ = -1;  // render sample at which a paused stop plays on; < 0: none
};

}  // namespace host
