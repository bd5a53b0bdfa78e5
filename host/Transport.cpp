/*
 * Compiles a script into sample positions and then steps through it. The constructor builds the
 * tempo segments first, because sampleAtBeat() needs them to place the start, the loop and the
 * stops. For each block the caller asks framesUntilEvent() for a length, timeInfo() describes the
 * block's start, and advance() moves on and carries out what was reached. Two clocks run:
 * songSample_ moves only while playing and can jump back, while renderSample_ counts each rendered
 * frame and times plays and resumes.
 */
#include "host/Transport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {
namespace {
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
}

Transport::Transport(const TransportScript& script) : script_(script) {
  // The tempo at beat 0: the last change at or before it, else the script's tempo.
  std::vector<TempoChange> changes = script_.tempoChanges;
  // The stable sort keeps changes on the same beat in script order, so the one listed last wins.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.beat < b.beat; });
  double bpm0 = script_.bpm;
  for (const TempoChange& c : changes)
    if (c.beat <= 0.0) bpm0 = c.bpm;
  segments_.push_back({0, 0.0, bpm0});
  for (const TempoChange& c : changes) {
    if (c.beat <= 0.0) continue;
    const Segment& last = segments_.back();
    // Each segment is measured from the one before at that one's tempo: at 120 bpm and 44100 Hz, a
    // change at beat 4 lies 4 * 60 * 44100 / 120 = 88200 samples on.
    const double samples = (c.beat - last.beat) * 60.0 * script_.sampleRate / last.bpm;
    const std::int64_t at = last.sample + static_cast<std::int64_t>(std::llround(samples));
    if (at == last.sample) {
      segments_.back().bpm = c.bpm;  // two changes on one sample: the later one wins
    } else {
      segments_.push_back({at, c.beat, c.bpm});
    }
  }
  startSample_ = sampleAtBeat(script_.startBeat);
  if (script_.loop) {
    loopStart_ = sampleAtBeat(script_.loopStartBeat);
    loopEnd_ = sampleAtBeat(script_.loopEndBeat);
  }
  for (const StopEvent& s : script_.stops) {
    const std::int64_t pause =
        s.pauseSeconds < 0
            ? -1
            : static_cast<std::int64_t>(std::llround(s.pauseSeconds * script_.sampleRate));
    stopList_.push_back({sampleAtBeat(s.beat), pause});
  }
  for (const PlayEvent& p : script_.plays)
    playList_.push_back(static_cast<std::int64_t>(std::llround(p.seconds * script_.sampleRate)));
  reset();
}

void Transport::reset() {
  songSample_ = startSample_;
  renderSample_ = 0;
  playing_ = script_.playing;
  // Set so that the first block after a reset reports a transport change to the plug-in.
  changed_ = true;
  resumeAt_ = -1;
}

const Transport::Segment& Transport::segmentAtSample(std::int64_t songSample) const {
  // Segments are few; the last one starting at or before the sample (the first one also
  // reaches back before beat 0).
  std::size_t i = segments_.size() - 1;
  while (i > 0 && segments_[i].sample > songSample) --i;
  return segments_[i];
}

double Transport::beatAt(std::int64_t songSample) const {
  const Segment& s = segmentAtSample(songSample);
  return s.beat + static_cast<double>(songSample - s.sample) * s.bpm / (60.0 * script_.sampleRate);
}

double Transport::tempoAtSample(std::int64_t songSample) const {
  return segmentAtSample(songSample).bpm;
}

// Uses the last segment starting at or before the beat, as segmentAtSample() does for samples.
// Beats before 0 fall to the first segment and give negative samples.
std::int64_t Transport::sampleAtBeat(double beat) const {
  std::size_t i = segments_.size() - 1;
  while (i > 0 && segments_[i].beat > beat) --i;
  const Segment& s = segments_[i];
  return s.sample + static_cast<std::int64_t>(
                        std::llround((beat - s.beat) * 60.0 * script_.sampleRate / s.bpm));
}

double Transport::barLengthBeats() const {
  const int num = script_.timeSigNumerator > 0 ? script_.timeSigNumerator : 4;
  const int den = script_.timeSigDenominator > 0 ? script_.timeSigDenominator : 4;
  // A beat is a quarter note whatever the time signature, so a 6/8 bar has 6 * 4 / 8 = 3 beats.
  return num * 4.0 / den;
}

// Only events strictly ahead count, so the distance is at least 1 and an event at the current
// position cannot stall the render loop. While playing, distances are in song samples; while
// stopped the song stands still, so they are in render samples.
std::int32_t Transport::framesUntilEvent(std::int32_t maxFrames) const {
  if (maxFrames <= 1) return maxFrames;
  std::int64_t until = kNever;
  if (playing_) {
    for (std::size_t i = 1; i < segments_.size(); ++i)  // the first reaches back for ever
      if (segments_[i].sample > songSample_)
        until = std::min(until, segments_[i].sample - songSample_);
    if (script_.loop && songSample_ < loopEnd_) until = std::min(until, loopEnd_ - songSample_);
    for (const Stop& s : stopList_)
      if (s.sample > songSample_) until = std::min(until, s.sample - songSample_);
  } else {
    for (std::int64_t p : playList_)
      if (p > renderSample_) until = std::min(until, p - renderSample_);
    if (resumeAt_ > renderSample_) until = std::min(until, resumeAt_ - renderSample_);
  }
  return until < maxFrames ? static_cast<std::int32_t>(until) : maxFrames;
}

vst::VstTimeInfo Transport::timeInfo() const {
  vst::VstTimeInfo info{};
  info.samplePos = static_cast<double>(songSample_);
  info.sampleRate = script_.sampleRate;
  // Taken from the render clock, so it keeps rising through stops and loop jumps.
  info.nanoSeconds = static_cast<double>(renderSample_) / script_.sampleRate * 1e9;
  info.ppqPos = beatAt(songSample_);
  info.tempo = tempoAtSample(songSample_);
  const double bar = barLengthBeats();
  // A hair of tolerance so that a position exactly on a bar line, computed in floating
  // point, does not land in the bar before.
  info.barStartPos = std::floor(info.ppqPos / bar + 1e-9) * bar;
  info.timeSigNumerator = script_.timeSigNumerator;
  info.timeSigDenominator = script_.timeSigDenominator;
  info.flags = vst::kVstNanosValid | vst::kVstPpqPosValid | vst::kVstTempoValid |
               vst::kVstBarsValid | vst::kVstTimeSigValid;
  if (playing_) info.flags |= vst::kVstTransportPlaying;
  if (changed_) info.flags |= vst::kVstTransportChanged;
  if (script_.loop) {
    info.cycleStartPos = script_.loopStartBeat;
    info.cycleEndPos = script_.loopEndBeat;
    info.flags |= vst::kVstTransportCycleActive | vst::kVstCyclePosValid;
  }
  return info;
}

void Transport::advance(std::int32_t frames) {
  if (frames <= 0) return;
  // The flag lasts for one block: timeInfo() leaves it alone, so repeated queries within a block
  // agree, and it is dropped here before new events can raise it.
  changed_ = false;
  const std::int64_t renderBefore = renderSample_;
  renderSample_ += frames;
  if (playing_) {
    const std::int64_t before = songSample_;
    std::int64_t after = before + frames;
    bool stopped = false;
    for (const Stop& s : stopList_) {
      // The span excludes its start and includes its end. A stop just carried out is therefore not
      // met again when the song plays on from that very sample.
      if (before < s.sample && s.sample <= after) {
        stopped = true;
        playing_ = false;
        changed_ = true;
        // Kept in render samples, since the song position no longer moves: a stop reached at
        // render sample 88200 with a pause of 22050 frames resumes at 110250.
        resumeAt_ = s.pauseFrames >= 0 ? renderSample_ + s.pauseFrames : -1;
        break;
      }
    }
    // The overshoot is carried over: with a loop from 0 to 88200, going from 88000 by 512 lands on
    // 312. A song that is already at or past the loop end plays on without a jump.
    if (script_.loop && before < loopEnd_ && after >= loopEnd_) {
      after = loopStart_ + (after - loopEnd_);
      changed_ = true;
    }
    songSample_ = after;
    (void)stopped;
  } else {
    // Plays are looked at only while stopped, so one whose moment passes during playback has no
    // effect. The song moves again from the next advance().
    bool start = resumeAt_ > renderBefore && resumeAt_ <= renderSample_;
    for (std::int64_t p : playList_)
      if (renderBefore < p && p <= renderSample_) start = true;
    if (start) {
      playing_ = true;
      changed_ = true;
      resumeAt_ = -1;
    }
  }
}

}  // namespace host
