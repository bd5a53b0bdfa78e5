// The streamed render without a plug-in: the feeder reads into the ring, lanes on threads of
// their own turn each sample into a known function of itself, the drain writes what they
// made. Whatever the chunks, blocks and channels, every sample comes out once, in order, and
// a failing read or write ends everything without a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tools/render/ChunkRing.h"
#include "tools/render/Pipeline.h"

namespace {

// Sample i of channel c: distinct everywhere, exact in float.
float sampleAt(int c, std::int64_t i) { return static_cast<float>(c * 1000000 + i + 1); }
float rendered(float x) { return -2.0f * x; }

render::AudioData numbered(int channels, std::int64_t frames) {
  render::AudioData a;
  a.sampleRate = 48000;
  a.channels.assign(static_cast<std::size_t>(channels),
                    std::vector<float>(static_cast<std::size_t>(frames)));
  for (int c = 0; c < channels; ++c)
    for (std::int64_t i = 0; i < frames; ++i)
      a.channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] = sampleAt(c, i);
  return a;
}

// Keeps what it is given; can be told to fail at its n-th write.
class KeepingSink final : public render::AudioSink {
 public:
  explicit KeepingSink(int channels, int failAtWrite = -1) : failAt_(failAtWrite) {
    kept.channels.resize(static_cast<std::size_t>(channels));
  }
  render::AudioError write(const float* const* input, std::int64_t frames,
                           std::string& error) override {
    if (writes_++ == failAt_) {
      error = "disk full";
      return render::AudioError::unwritable;
    }
    for (std::size_t c = 0; c < kept.channels.size(); ++c)
      kept.channels[c].insert(kept.channels[c].end(), input[c], input[c] + frames);
    return render::AudioError::none;
  }
  render::AudioError finish(std::string&) override { return render::AudioError::none; }
  render::AudioData kept;

 private:
  int failAt_;
  int writes_ = 0;
};

// Gives `good` frames of its audio, then a read error.
class FailingSource final : public render::AudioSource {
 public:
  FailingSource(const render::AudioData& audio, std::int64_t good)
      : inner_(render::memorySource(audio)), good_(good) {
    sampleRate_ = audio.sampleRate;
    channels_ = static_cast<int>(audio.channels.size());
    expectedFrames_ = audio.frames();
  }
  std::int64_t read(float* const* output, std::int64_t frames, std::string& error) override {
    if (good_ <= 0) {
      error = "cannot read in.wav";
      return -1;
    }
    const std::int64_t got = inner_->read(output, std::min(frames, good_), error);
    good_ -= got;
    return got;
  }

 private:
  std::unique_ptr<render::AudioSource> inner_;
  std::int64_t good_;
};

// One lane per channel, each on its own thread, blocks taken from `blocks` in turn; answers
// the frames each lane rendered.
std::vector<std::int64_t> renderLanes(render::ChunkRing& ring,
                                      const std::vector<std::int32_t>& blocks) {
  std::vector<std::int64_t> done(static_cast<std::size_t>(ring.channels()), 0);
  std::vector<std::thread> lanes;
  for (int c = 0; c < ring.channels(); ++c)
    lanes.emplace_back([&, c] {
      std::int64_t& at = done[static_cast<std::size_t>(c)];
      for (std::size_t b = 0;; b = (b + 1) % blocks.size()) {
        const float* in = nullptr;
        float* out = nullptr;
        const std::int32_t n = ring.acquire(c, at, blocks[b], in, out);
        if (n == 0) return;
        for (std::int32_t k = 0; k < n; ++k) out[k] = rendered(in[k]);
        ring.release(c, at, n);
        at += n;
      }
    });
  for (std::thread& t : lanes) t.join();
  return done;
}

TEST(ChunkRing, EverySampleOnceInOrder) {
  struct Case {
    const char* name;
    int channels;
    std::int32_t chunk;
    int slots;
    std::int64_t frames, tail;
    std::vector<std::int32_t> blocks;
  } cases[] = {
      {"blocks that divide the chunk", 2, 4096, 8, 50000, 0, {512}},
      {"blocks across chunk ends", 2, 1000, 4, 12345, 0, {7, 300, 64, 1, 999}},
      {"blocks as long as a chunk", 3, 777, 3, 10000, 0, {777, 776, 1}},
      {"the input a whole number of chunks", 1, 1024, 3, 8192, 0, {100}},
      {"a tail after the input", 2, 1000, 4, 2500, 4321, {333}},
      {"a tail only", 2, 1000, 4, 0, 1500, {256}},
      {"nothing at all", 2, 1000, 4, 0, 0, {256}},
      {"single frames", 4, 64, 3, 1000, 10, {1}},
  };
  for (const Case& k : cases) {
    const render::AudioData in = numbered(k.channels, k.frames);
    auto source = render::memorySource(in);
    render::ChunkRing ring(k.channels, k.chunk, k.slots);
    KeepingSink sink(k.channels);
    render::InputFeeder feeder(ring, *source, k.tail, nullptr);
    render::OutputDrain drain(ring, sink, nullptr);
    const std::vector<std::int64_t> done = renderLanes(ring, k.blocks);
    std::string error;
    ASSERT_TRUE(feeder.finish(error)) << k.name;
    ASSERT_EQ(drain.finish(error), render::AudioError::none) << k.name;
    for (int c = 0; c < k.channels; ++c) {
      EXPECT_EQ(done[static_cast<std::size_t>(c)], k.frames + k.tail)
          << k.name << ", channel " << c;
      const std::vector<float>& out = sink.kept.channels[static_cast<std::size_t>(c)];
      ASSERT_EQ(static_cast<std::int64_t>(out.size()), k.frames + k.tail)
          << k.name << ", channel " << c;
      std::int64_t wrong = 0;
      for (std::int64_t i = 0; i < k.frames + k.tail; ++i)
        wrong +=
            out[static_cast<std::size_t>(i)] != (i < k.frames ? rendered(sampleAt(c, i)) : 0.0f);
      EXPECT_EQ(wrong, 0) << k.name << ", channel " << c;
    }
  }
}

TEST(ChunkRing, TheFeederKeepsTheInputAndTheDrainTheOutput) {
  const render::AudioData in = numbered(2, 3000);
  auto source = render::memorySource(in);
  render::ChunkRing ring(2, 512, 3);
  KeepingSink sink(2);
  render::AudioData keptIn, keptOut;
  render::InputFeeder feeder(ring, *source, 100, &keptIn);
  render::OutputDrain drain(ring, sink, &keptOut);
  renderLanes(ring, {300});
  std::string error;
  ASSERT_TRUE(feeder.finish(error));
  ASSERT_EQ(drain.finish(error), render::AudioError::none);
  render::AudioData padded = in;
  for (auto& c : padded.channels) c.resize(3100, 0.0f);
  EXPECT_EQ(keptIn.channels, padded.channels);
  EXPECT_EQ(keptIn.sampleRate, in.sampleRate);
  EXPECT_EQ(keptOut.channels, sink.kept.channels);
}

// A failure on either side ends the render early: the lanes see the end of the stream, the
// other side stops, and finish() answers the failure.
TEST(ChunkRing, AFailedReadOrWriteEndsTheRender) {
  const render::AudioData in = numbered(2, 100000);
  struct Case {
    const char* name;
    std::int64_t goodFrames;  // before the read fails; -1: it never does
    int failingWrite;         // -1: none fails
  } cases[] = {{"read fails at once", 0, -1},
               {"read fails midway", 40000, -1},
               {"first write fails", -1, 0},
               {"a later write fails", -1, 5}};
  for (const Case& k : cases) {
    FailingSource source(in, k.goodFrames < 0 ? in.frames() + 1 : k.goodFrames);
    render::ChunkRing ring(2, 1024, 4);
    KeepingSink sink(2, k.failingWrite);
    render::InputFeeder feeder(ring, source, 0, nullptr);
    render::OutputDrain drain(ring, sink, nullptr);
    const std::vector<std::int64_t> done = renderLanes(ring, {512});
    std::string readError, writeError;
    const bool read = feeder.finish(readError);
    const render::AudioError written = drain.finish(writeError);
    EXPECT_EQ(read, k.goodFrames < 0) << k.name;
    EXPECT_EQ(written == render::AudioError::none, k.failingWrite < 0) << k.name;
    EXPECT_FALSE((read ? writeError : readError).empty()) << k.name;
    for (std::int64_t d : done) EXPECT_LT(d, in.frames()) << k.name;
  }
}

// A feeder or drain dropped while the lanes wait (a plug-in that failed to load, say)
// abandons the ring instead of leaving anyone waiting.
TEST(ChunkRing, DroppingTheFileThreadsReleasesTheLanes) {
  const render::AudioData in = numbered(1, 100000);
  auto source = render::memorySource(in);
  render::ChunkRing ring(1, 1024, 3);
  KeepingSink sink(1);
  {
    render::InputFeeder feeder(ring, *source, 0, nullptr);
  }  // the ring fills (nobody drains it) and the feeder goes
  const std::vector<std::int64_t> done = renderLanes(ring, {512});
  EXPECT_LT(done[0], in.frames());
}

}  // namespace
