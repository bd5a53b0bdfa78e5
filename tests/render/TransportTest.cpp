// The host transport: positions, beats, bar starts and flags of its time record, loop jumps,
// tempo changes, stops and starts, and where the render loop must split a block.
#include <gtest/gtest.h>

#include "host/Transport.h"

namespace {

constexpr double kRate = 44100.0;
// Flags are compared as whole values in the first test, so a record that sets one flag more than
// expected fails just as one that lacks a flag.
constexpr std::int32_t kBaseFlags = vst::kVstNanosValid | vst::kVstPpqPosValid |
                                    vst::kVstTempoValid | vst::kVstBarsValid |
                                    vst::kVstTimeSigValid;

// At 120 bpm and 44.1 kHz a beat is a whole number of samples, which lets the tests compare
// positions exactly. Each test changes its own copy.
host::TransportScript script120() {
  host::TransportScript s;
  s.sampleRate = kRate;
  s.bpm = 120.0;  // one beat = 22050 samples
  return s;
}

TEST(RenderTransport, PlayingRecordFollowsTheSong) {
  host::Transport t(script120());
  // The very first record reports a change although nothing has moved yet, so a plug-in takes up
  // the position at once.
  vst::VstTimeInfo first = t.timeInfo();
  EXPECT_EQ(first.samplePos, 0.0);
  EXPECT_EQ(first.sampleRate, kRate);
  EXPECT_EQ(first.tempo, 120.0);
  EXPECT_EQ(first.flags, kBaseFlags | vst::kVstTransportPlaying | vst::kVstTransportChanged);
  t.advance(22050 * 5 + 11025);  // beat 5.5: bar 2
  const vst::VstTimeInfo later = t.timeInfo();
  EXPECT_EQ(later.samplePos, 22050.0 * 5 + 11025);
  EXPECT_DOUBLE_EQ(later.ppqPos, 5.5);
  EXPECT_DOUBLE_EQ(later.barStartPos, 4.0);
  EXPECT_EQ(later.timeSigNumerator, 4);
  EXPECT_EQ(later.timeSigDenominator, 4);
  EXPECT_EQ(later.flags, kBaseFlags | vst::kVstTransportPlaying);  // no change since the start
  // 121275 samples at 44.1 kHz are 2.75 s, so 2.75e9 nanoseconds.
  EXPECT_DOUBLE_EQ(later.nanoSeconds, (22050.0 * 5 + 11025) / kRate * 1e9);
}

TEST(RenderTransport, NegativeStartAndOtherMetres) {
  // A bar lasts num * 4 / den quarter notes, and its start is rounded down, also below zero. Beat
  // -0.5 in 4/4 belongs to the bar at -4, where cutting off towards zero would give 0. In 6/8 a
  // bar is 3 quarters, so beat 7 lies in the bar at 6.
  struct Case {
    double start;
    int num, den;
    double barStart;
  } cases[] = {{-4.0, 4, 4, -4.0}, {-0.5, 4, 4, -4.0}, {-4.5, 4, 4, -8.0},
               {7.0, 3, 4, 6.0},   {7.0, 6, 8, 6.0},   {8.0, 4, 4, 8.0}};
  for (const Case& c : cases) {
    host::TransportScript s = script120();
    s.startBeat = c.start;
    s.timeSigNumerator = c.num;
    s.timeSigDenominator = c.den;
    host::Transport t(s);
    const vst::VstTimeInfo info = t.timeInfo();
    EXPECT_EQ(info.samplePos, c.start * 22050.0) << c.start;
    EXPECT_DOUBLE_EQ(info.ppqPos, c.start);
    EXPECT_DOUBLE_EQ(info.barStartPos, c.barStart) << c.start << " in " << c.num << "/" << c.den;
  }
}

TEST(RenderTransport, LoopEndJumpsBackToItsStart) {
  host::TransportScript s = script120();
  s.startBeat = -1.0;
  s.loop = true;
  s.loopStartBeat = 2.0;
  s.loopEndBeat = 4.0;
  host::Transport t(s);
  EXPECT_EQ(t.timeInfo().flags & (vst::kVstTransportCycleActive | vst::kVstCyclePosValid),
            vst::kVstTransportCycleActive | vst::kVstCyclePosValid);
  EXPECT_EQ(t.timeInfo().cycleStartPos, 2.0);
  EXPECT_EQ(t.timeInfo().cycleEndPos, 4.0);
  // The render loop splits its block at the loop end.
  EXPECT_EQ(t.framesUntilEvent(1 << 30), 5 * 22050);
  t.advance(5 * 22050);
  // Landing exactly on the loop end already gives the loop start, so the end itself is never
  // played.
  EXPECT_EQ(t.songSample(), 2 * 22050);
  EXPECT_NE(t.timeInfo().flags & vst::kVstTransportChanged, 0);
  t.advance(100);
  EXPECT_EQ(t.timeInfo().flags & vst::kVstTransportChanged, 0);
  EXPECT_EQ(t.framesUntilEvent(1 << 30), 2 * 22050 - 100);
  t.advance(2 * 22050 - 100);  // round again
  EXPECT_EQ(t.songSample(), 2 * 22050);
  // The render count ignores jumps: 7 beats have been rendered while the song stands at beat 2.
  EXPECT_EQ(t.renderSample(), 5 * 22050 + 2 * 22050);
}

TEST(RenderTransport, TempoChangesAtSongPositions) {
  host::TransportScript s = script120();
  // A beat takes 44100 samples at 60 bpm and 11025 at 240, so beat 7 lies at 88200 + 88200 + 11025
  // = 187425.
  s.tempoChanges = {{4.0, 60.0}, {6.0, 240.0}};
  host::Transport t(s);
  EXPECT_EQ(t.sampleAtBeat(4.0), 4 * 22050);
  EXPECT_EQ(t.sampleAtBeat(5.0), 4 * 22050 + 44100);
  EXPECT_EQ(t.sampleAtBeat(7.0), 4 * 22050 + 2 * 44100 + 11025);
  EXPECT_EQ(t.framesUntilEvent(1 << 30), 4 * 22050);
  // One sample short of beat 4 the old tempo still holds; the new one starts on the beat's own
  // sample.
  t.advance(4 * 22050 - 1);
  EXPECT_EQ(t.timeInfo().tempo, 120.0);
  t.advance(1);
  EXPECT_EQ(t.timeInfo().tempo, 60.0);
  EXPECT_DOUBLE_EQ(t.timeInfo().ppqPos, 4.0);
  t.advance(44100 + 22050);
  EXPECT_DOUBLE_EQ(t.timeInfo().ppqPos, 5.5);
  EXPECT_DOUBLE_EQ(t.timeInfo().barStartPos, 4.0);
  // A change at or before beat 0 sets the tempo there, and before it.
  host::TransportScript early = script120();
  early.startBeat = -2.0;
  early.tempoChanges = {{0.0, 60.0}};
  // The new tempo reaches back before beat 0, so beat -2 is at -88200 and not at -44100 as 120 bpm
  // would give.
  EXPECT_EQ(host::Transport(early).timeInfo().samplePos, -2.0 * 44100);
}

TEST(RenderTransport, StopHoldsThePositionThenPlaysOn) {
  host::TransportScript s = script120();
  // The pair is a song beat and a pause in seconds, so the pause is 22050 samples whatever the
  // tempo.
  s.stops = {{2.0, 0.5}};
  host::Transport t(s);
  EXPECT_EQ(t.framesUntilEvent(1 << 30), 2 * 22050);
  t.advance(2 * 22050);
  vst::VstTimeInfo info = t.timeInfo();
  EXPECT_EQ(info.flags & vst::kVstTransportPlaying, 0);
  EXPECT_NE(info.flags & vst::kVstTransportChanged, 0);
  EXPECT_EQ(info.samplePos, 2.0 * 22050);
  EXPECT_EQ(t.framesUntilEvent(1 << 30), 22050);  // half a second
  t.advance(1000);
  EXPECT_EQ(t.timeInfo().samplePos, 2.0 * 22050);  // a stopped song does not move
  // The pause is used up by rendered samples, including the 1000 before; playing resumes on the
  // sample where it ends.
  t.advance(22050 - 1000);
  info = t.timeInfo();
  EXPECT_NE(info.flags & vst::kVstTransportPlaying, 0);
  EXPECT_NE(info.flags & vst::kVstTransportChanged, 0);
  t.advance(10);
  EXPECT_EQ(t.timeInfo().samplePos, 2.0 * 22050 + 10);
}

TEST(RenderTransport, StoppedStartPlaysAtItsTime) {
  host::TransportScript s = script120();
  s.playing = false;
  s.startBeat = 8.0;
  // A start is timed in rendered seconds, not beats, because a stopped song never reaches another
  // beat: 1.0 means 44100 samples.
  s.plays = {{1.0}};
  host::Transport t(s);
  EXPECT_EQ(t.timeInfo().flags & vst::kVstTransportPlaying, 0);
  EXPECT_EQ(t.framesUntilEvent(512), 512);
  EXPECT_EQ(t.framesUntilEvent(1 << 30), 44100);
  t.advance(44100);
  EXPECT_NE(t.timeInfo().flags & vst::kVstTransportPlaying, 0);
  EXPECT_EQ(t.timeInfo().samplePos, 8.0 * 22050);
  // Resetting brings back the script's initial state, stopped again with nothing rendered, so the
  // same transport can serve another run.
  t.reset();
  EXPECT_EQ(t.renderSample(), 0);
  EXPECT_FALSE(t.playing());
}

}  // namespace
