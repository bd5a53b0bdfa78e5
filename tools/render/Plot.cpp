/*
 * Paints two lanes, input above output, into a pixel array and saves it as a PNG. drawPlot first
 * replays the transport into spans, turns these into a beat position per pixel column, and paints
 * background, grid and bar numbers from them. It then reduces each signal to one envelope entry
 * per column, finds a common peak and draws the waves over the grid. Later painting covers earlier
 * painting, so the order of the steps decides what stays visible.
 */
#include "tools/render/Plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "tools/render/Font.h"
#include "tools/render/Png.h"

namespace render {
namespace {

constexpr std::uint32_t kBackground = 0x16181d;
constexpr std::uint32_t kLane = 0x1e2128;
constexpr std::uint32_t kLaneAlt = 0x23272f;  // every other step
constexpr std::uint32_t kStepLine = 0x2d323c;
constexpr std::uint32_t kBeatLine = 0x3a404c;
constexpr std::uint32_t kBarLine = 0x6b7385;
constexpr std::uint32_t kText = 0xd8dce4;
constexpr std::uint32_t kDimText = 0x8a91a0;
constexpr std::uint32_t kInput = 0x4f9ddb;
constexpr std::uint32_t kInputCore = 0x9fd0f5;
constexpr std::uint32_t kOutput = 0xf08a3c;
constexpr std::uint32_t kOutputCore = 0xffc995;
constexpr std::uint32_t kStopped = 0x3b2a2a;

// Pixels lie row by row, at y * w + x. Drawing outside the picture is clipped, so callers need not
// check their coordinates; width and height themselves must not be negative.
struct Canvas {
  int w, h;
  std::vector<std::uint32_t> px;
  Canvas(int width, int height, std::uint32_t fill)
      : w(width),
        h(height),
        px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}
  void set(int x, int y, std::uint32_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h)
      px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
          c;
  }
  // Mixes each 8-bit colour channel on its own, and the 127 rounds to nearest: 30 under 79 at
  // alpha 230 gives (750 + 18170 + 127) / 255 = 74. Alpha 0 keeps the old pixel, 255 replaces it.
  void blend(int x, int y, std::uint32_t c, int alpha) {  // alpha 0..255
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    std::uint32_t& d =
        px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    std::uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
      const int a = static_cast<int>((d >> s) & 0xff), b = static_cast<int>((c >> s) & 0xff);
      out |= static_cast<std::uint32_t>((a * (255 - alpha) + b * alpha + 127) / 255) << s;
    }
    d = out;
  }
  // x1 and y1 are exclusive, so a rectangle with x1 <= x0 paints nothing.
  void rect(int x0, int y0, int x1, int y1, std::uint32_t c) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) set(x, y, c);
  }
  void vline(int x, int y0, int y1, std::uint32_t c) { rect(x, y0, x + 1, y1, c); }
  // Glyph bytes serve as alpha, which gives soft edges. A byte outside printable ASCII draws
  // nothing but still takes one cell, so a UTF-8 character of two bytes leaves two blanks.
  void text(int x, int y, const std::string& s, std::uint32_t c) {
    for (char ch : s) {
      const int code = static_cast<unsigned char>(ch);
      if (code >= 32 && code < 127) {
        const std::uint8_t* g = kGlyphs[code - 32];
        for (int gy = 0; gy < kGlyphHeight; ++gy)
          for (int gx = 0; gx < kGlyphWidth; ++gx)
            if (g[gy * kGlyphWidth + gx]) blend(x + gx, y + gy, c, g[gy * kGlyphWidth + gx]);
      }
      x += kGlyphAdvance;
    }
  }
};

// Where the song was at every render sample: spans of the replayed transport.
struct Span {
  std::int64_t render;  // first render sample
  std::int64_t song;    // song sample there
  bool playing;
};

// Cuts the render at the transport's events, one span per stretch between them. The 1 << 30 cap
// keeps the count within 32 bits; a longer stretch just becomes several spans. drawPlot asks for
// at least one frame and reads the first span unchecked.
std::vector<Span> replay(const host::TransportScript& script, std::int64_t frames) {
  host::Transport t(script);
  std::vector<Span> spans;
  while (t.renderSample() < frames) {
    spans.push_back({t.renderSample(), t.songSample(), t.playing()});
    const std::int64_t left = frames - t.renderSample();
    const std::int32_t n =
        t.framesUntilEvent(static_cast<std::int32_t>(std::min<std::int64_t>(left, 1 << 30)));
    t.advance(n);
  }
  return spans;
}

struct Envelope {
  std::vector<float> lo, hi, rms;
};

// Folds all channels into one low, high and RMS per column. Low and high start at 0, so every
// column touches the centre line, and columns past the end of a shorter signal stay flat.
Envelope envelope(const AudioData& audio, std::int64_t frames, int columns) {
  Envelope e{std::vector<float>(static_cast<std::size_t>(columns), 0.0f),
             std::vector<float>(static_cast<std::size_t>(columns), 0.0f),
             std::vector<float>(static_cast<std::size_t>(columns), 0.0f)};
  for (int x = 0; x < columns; ++x) {
    // Each column covers at least one sample. With 1000 frames on 1510 columns, columns 0 and 1
    // both get a = 0 and b = 1 and show the same sample.
    const std::int64_t a = frames * x / columns, b = std::max(a + 1, frames * (x + 1) / columns);
    float lo = 0.0f, hi = 0.0f;
    double sum = 0.0;
    std::int64_t n = 0;
    for (const auto& ch : audio.channels) {
      for (std::int64_t i = a; i < b && i < static_cast<std::int64_t>(ch.size()); ++i) {
        const float v = ch[static_cast<std::size_t>(i)];
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += static_cast<double>(v) * v;
        ++n;
      }
    }
    e.lo[static_cast<std::size_t>(x)] = lo;
    e.hi[static_cast<std::size_t>(x)] = hi;
    e.rms[static_cast<std::size_t>(x)] =
        n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
  }
  return e;
}

// Draws the low-to-high range and then the RMS band over it. y grows downwards, hence the
// subtraction from mid; the 3 pixels taken off half keep a full-scale wave inside the lane. For a
// height of 245, half is 119.5 and a scaled value of 1 reaches 120 pixels up.
void drawWave(Canvas& c, const Envelope& e, int x0, int top, int height, float scale,
              std::uint32_t outer, std::uint32_t core) {
  const int mid = top + height / 2;
  const double half = height / 2.0 - 3.0;
  for (std::size_t x = 0; x < e.lo.size(); ++x) {
    const int px = x0 + static_cast<int>(x);
    const int y0 = mid - static_cast<int>(std::lround(std::min(1.0f, e.hi[x] * scale) * half));
    const int y1 = mid - static_cast<int>(std::lround(std::max(-1.0f, e.lo[x] * scale) * half));
    for (int y = y0; y <= y1; ++y) c.blend(px, y, outer, 230);
    const int r = static_cast<int>(std::lround(std::min(1.0f, e.rms[x] * scale) * half));
    for (int y = mid - r; y <= mid + r; ++y) c.blend(px, y, core, 200);
  }
}

}  // namespace

std::vector<std::uint32_t> drawPlot(const PlotSpec& spec) {
  Canvas c(spec.width, spec.height, kBackground);
  // The output's length sets the time scale of both lanes, so one column is the same moment in
  // each. The minimum of 1 keeps the divisions below defined for an empty or absent output.
  const std::int64_t frames = std::max<std::int64_t>(1, spec.output ? spec.output->frames() : 1);
  const double rate = spec.output ? spec.output->sampleRate : 44100.0;
  const int left = 70, right = spec.width - 20;
  // Must be above 0, as it divides below: the width has to exceed 90.
  const int plotW = right - left;
  // At the default height of 620 the lanes are 245 high and start at 74 and 331, which leaves 12
  // pixels between them and the bottom strip for the time axis.
  const int laneTop[2] = {74, 74 + (spec.height - 74 - 44) / 2 + 6};
  const int laneH = (spec.height - 74 - 44) / 2 - 6;

  c.text(left, 14, spec.title, kText);
  c.text(left, 34, spec.subtitle, kDimText);

  // Song position per column, from the replayed transport.
  const std::vector<Span> spans = replay(spec.transport, frames);
  // Never advanced: it only converts song samples to beats and gives the bar length.
  host::Transport map(spec.transport);
  std::vector<double> beatAt(static_cast<std::size_t>(plotW) + 1);
  std::vector<bool> playingAt(static_cast<std::size_t>(plotW) + 1);
  std::size_t s = 0;
  // Runs to plotW inclusive, so each column also has the beat at its right edge.
  for (int x = 0; x <= plotW; ++x) {
    const std::int64_t r = frames * x / plotW;
    while (s + 1 < spans.size() && spans[s + 1].render <= r) ++s;
    const Span& span = spans[s];
    // While playing, the song moves one sample per rendered sample; while stopped, it stands
    // still. In a span starting at render 44100 and song 0, render 66150 is song 22050.
    const std::int64_t song = span.playing ? span.song + (r - span.render) : span.song;
    beatAt[static_cast<std::size_t>(x)] = map.beatAt(song);
    playingAt[static_cast<std::size_t>(x)] = span.playing;
  }

  const double bar = map.barLengthBeats();
  const double step = spec.stepBeats > 0 ? spec.stepBeats : 1.0;
  for (int lane = 0; lane < 2; ++lane) {
    const int top = laneTop[lane];
    c.rect(left, top, right, top + laneH, kLane);
    for (int x = 0; x < plotW; ++x) {
      const double b0 = beatAt[static_cast<std::size_t>(x)],
                   b1 = beatAt[static_cast<std::size_t>(x) + 1];
      const int px = left + x;
      if (!playingAt[static_cast<std::size_t>(x)]) {
        c.vline(px, top, top + laneH, kStopped);
        continue;
      }
      // The 1e-9 lifts a quotient such as 2.9999999999 onto step 3. Odd steps get the lighter
      // shade: with steps of 0.25, beat 1.3 lies in step 5.
      const long long stepIndex = static_cast<long long>(std::floor(b0 / step + 1e-9));
      if (spec.stepBeats > 0 && (stepIndex & 1)) c.vline(px, top, top + laneH, kLaneAlt);
      // A line where a step, beat or bar begins inside this column.
      auto crosses = [&](double unit) {
        // From beat 3.998 to 4.003 the floor goes from 3 to 4, so a beat line falls here. Column 0
        // has no column before it and needs its own test for a start exactly on the line.
        return std::floor(b1 / unit + 1e-9) != std::floor(b0 / unit + 1e-9) ||
               (x == 0 && std::fabs(std::remainder(b0, unit)) < 1e-9);
      };
      // The largest unit wins, since a bar's start is often a beat's and a step's start too.
      if (crosses(bar)) {
        c.vline(px, top, top + laneH, kBarLine);
      } else if (crosses(1.0)) {
        c.vline(px, top, top + laneH, kBeatLine);
      } else if (spec.stepBeats > 0 && crosses(step)) {
        c.vline(px, top, top + laneH, kStepLine);
      }
    }
    c.rect(left, top + laneH / 2, right, top + laneH / 2 + 1, kStepLine);
  }
  // Bar numbers above the lanes (bar 1 starts at beat 0).
  int lastLabel = -1000;
  for (int x = 0; x < plotW; ++x) {
    if (!playingAt[static_cast<std::size_t>(x)]) continue;
    const double b0 = beatAt[static_cast<std::size_t>(x)],
                 b1 = beatAt[static_cast<std::size_t>(x) + 1];
    const bool starts = std::floor(b1 / bar + 1e-9) != std::floor(b0 / bar + 1e-9) ||
                        (x == 0 && std::fabs(std::remainder(b0, bar)) < 1e-9);
    // Labels keep more than 40 pixels apart and stay off the last 48, where they would run past
    // the lane.
    if (starts && x - lastLabel > 40 && x < plotW - 48) {
      // Counted from the right edge, because the left one may still lie in the bar before: with 4
      // beats a bar, b1 = 8.002 gives bar 3.
      const long long n = static_cast<long long>(std::floor(b1 / bar + 1e-9)) + 1;
      c.text(left + x + 3, laneTop[0] - 16, "bar " + std::to_string(n), kDimText);
      lastLabel = x;
    }
  }

  // Both lanes on one scale, so the gate's cut is seen as it is.
  float peak = 1e-6f;
  const AudioData* data[2] = {spec.input, spec.output};
  Envelope env[2];
  for (int i = 0; i < 2; ++i) {
    if (!data[i]) continue;
    env[i] = envelope(*data[i], frames, plotW);
    for (std::size_t x = 0; x < env[i].lo.size(); ++x)
      peak = std::max({peak, env[i].hi[x], -env[i].lo[x]});
  }
  // The floor of 1e-6 on peak prevents a division by zero for silence, whose label then reads -120
  // dB. A peak of 0.5 gives scale 2 and the label -6 dB.
  const float scale = 1.0f / peak;
  if (data[0]) drawWave(c, env[0], left, laneTop[0], laneH, scale, kInput, kInputCore);
  if (data[1]) drawWave(c, env[1], left, laneTop[1], laneH, scale, kOutput, kOutputCore);
  c.text(left + 6, laneTop[0] + 4, "input", kInputCore);
  c.text(left + 6, laneTop[1] + 4, "output", kOutputCore);
  // Level scale at the left: full scale of the picture in dBFS.
  char level[32];
  std::snprintf(level, sizeof level, "%+.0f dB", 20.0 * std::log10(static_cast<double>(peak)));
  for (int lane = 0; lane < 2; ++lane) {
    c.text(4, laneTop[lane] - 2, level, kDimText);
    c.text(4, laneTop[lane] + laneH / 2 - 7, "    0", kDimText);
  }

  // Time axis in seconds.
  const double seconds = static_cast<double>(frames) / rate;
  // A render of 30 s gets a tick every 5 s, one of exactly 8 s every 0.5 s.
  const double tick = seconds > 60 ? 10.0 : seconds > 20 ? 5.0 : seconds > 8 ? 1.0 : 0.5;
  const int axisY = laneTop[1] + laneH + 6;
  for (double t = 0; t <= seconds + 1e-9; t += tick) {
    const int x = left + static_cast<int>(std::lround(t / seconds * plotW));
    c.vline(x, axisY, axisY + 5, kDimText);
    char label[16];
    std::snprintf(label, sizeof label, tick < 1 ? "%.1f s" : "%.0f s", t);
    const int tw = static_cast<int>(std::string(label).size()) * kGlyphAdvance;
    // Centred under its tick, but moved left where it would pass the right edge.
    c.text(std::min(x - tw / 2, right - tw), axisY + 8, label, kDimText);
  }
  return c.px;
}

bool writePlot(const std::string& path, const PlotSpec& spec, std::string& error) {
  return writePng(path, spec.width, spec.height, drawPlot(spec), error);
}

}  // namespace render
