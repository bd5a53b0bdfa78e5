// The file ends of a streamed render, each on a thread of its own: the feeder reads and
// decodes the input into a ChunkRing ahead of the lanes (then the tail of silence after it),
// the drain encodes and writes each rendered chunk behind them. The render then takes about
// as long as the plug-in's processing, not that plus reading plus writing.
//
// Either side that fails abandons the ring, so the others stop at once; its finish() then
// answers the error. A side destroyed before finish() abandons the ring and stops too.
#pragma once

#include <cstdint>
#include <string>
#include <thread>

#include "tools/render/AudioStream.h"
#include "tools/render/ChunkRing.h"

namespace render {

class InputFeeder {
 public:
  // Starts reading at once. `keep` (may be null) gets a copy of all that is fed, tail
  // included (for the plot); it must have no channels yet.
  InputFeeder(ChunkRing& ring, AudioSource& source, std::int64_t tailFrames, AudioData* keep);
  ~InputFeeder();
  InputFeeder(const InputFeeder&) = delete;
  InputFeeder& operator=(const InputFeeder&) = delete;

  // Waits for the end of the input; false with a one-line `error` when it could not be read.
  bool finish(std::string& error);
  // After finish(): the frames the input gave (without the tail) and their largest magnitude.
  std::int64_t inputFrames() const { return inputFrames_; }
  float peak() const { return peak_; }

 private:
  void run();

  ChunkRing& ring_;
  AudioSource& source_;
  std::int64_t tailFrames_;
  AudioData* keep_;
  std::int64_t inputFrames_ = 0;
  float peak_ = 0.0f;
  bool failed_ = false;
  std::string error_;
  std::thread thread_;
};

class OutputDrain {
 public:
  // Starts writing at once. `keep` (may be null) gets a copy of all that is written.
  OutputDrain(ChunkRing& ring, AudioSink& sink, AudioData* keep);
  ~OutputDrain();
  OutputDrain(const OutputDrain&) = delete;
  OutputDrain& operator=(const OutputDrain&) = delete;

  // Waits until every rendered chunk is written (the sink is not finished here).
  AudioError finish(std::string& error);
  // After finish(): the largest magnitude written.
  float peak() const { return peak_; }

 private:
  void run();

  ChunkRing& ring_;
  AudioSink& sink_;
  AudioData* keep_;
  float peak_ = 0.0f;
  AudioError result_ = AudioError::none;
  std::string error_;
  std::thread thread_;
};

}  // namespace render
