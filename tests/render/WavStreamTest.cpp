// The WAV codec a piece at a time: files that end elsewhere than their header says, headers
// put right when a stream ends short of or past what was expected, pieces of any size giving
// the same samples, and the temporary file of an unfinished output removed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/render/AudioFile.h"
#include "tools/render/OutputFiles.h"
#include "tools/render/WavCodec.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder for each test, and helpers that look at the raw bytes of a file without going
// through the codec under test. A header is thus checked against plain offsets and not against the
// codec's own idea of them.
class WavStream : public ::testing::Test {
 protected:
  void SetUp() override {
    // Test name and process id together keep tests that run at the same time out of each other's
    // folder.
    dir_ = fs::temp_directory_path() /
           ("gw-wavstream-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    // A process id can come round again, so a run that was killed may have left this folder
    // behind. AnUnfinishedOutputLeavesNothing lists the folder and would count such leftovers.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Channel 0 starts at -128/128 = -1.0, then -121/128; channel 1 starts at (131 % 256 - 128)/128
  // = 3/128. The values are whole steps of 1/128 from -128 to 127, so 8-bit samples can hold them
  // too and the tests compare with ==. A channel repeats only after 256 frames, which makes a lost
  // or shifted frame show.
  static render::AudioData ramp(int channels, std::int64_t frames) {
    render::AudioData a;
    a.channels.assign(static_cast<std::size_t>(channels),
                      std::vector<float>(static_cast<std::size_t>(frames)));
    for (int c = 0; c < channels; ++c)
      for (std::int64_t i = 0; i < frames; ++i)
        a.channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
            static_cast<float>((i * 7 + c * 131) % 256 - 128) / 128.0f;  // exact in 16 bits
    return a;
  }
  static std::vector<char> bytes(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    // A file that cannot be opened gives an empty vector, so callers check the size before they
    // index into it.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  static void put(const std::string& p, const std::vector<char>& b) {
    // The stream is a temporary: it is closed at the end of this statement, so the bytes are in
    // the file when put returns. Whatever the file held before is cut away.
    std::ofstream(p, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
  }
  static std::uint32_t le32(const std::vector<char>& b, std::size_t at) {
    // Each byte goes through unsigned char first. Where char is signed, a byte such as 0xFE would
    // otherwise widen to 0xFFFFFFFE and set all the bits above it. The caller makes sure that at +
    // 3 is inside b.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
  }

  fs::path dir_;
};

// 1000 stereo 16-bit frames (4000 bytes of data after a 44-byte header), changed as each
// case says; the reader gives the whole frames that are there.
TEST_F(WavStream, ReadsWhatTheFileHolds) {
  const render::AudioData full = ramp(2, 1000);
  std::string error;
  ASSERT_EQ(render::writeWav(path("full.wav"), full, render::Encoding::pcm16, error),
            render::AudioError::none);
  const std::vector<char> original = bytes(path("full.wav"));
  ASSERT_EQ(original.size(), 44u + 4000u);
  // Overwrites bytes 40 to 43, low byte first: 4000 = 0xFA0 becomes A0 0F 00 00. The RIFF size at
  // byte 4 stays as first written, so in the changed files it need not agree with the rest.
  auto setDataSize = [](std::vector<char>& b, std::uint32_t size) {
    for (int k = 0; k < 4; ++k)
      b[40 + static_cast<std::size_t>(k)] = static_cast<char>(size >> (8 * k));
  };
  // The expected count is the smaller of the declared and the present data, in whole frames of 4
  // bytes: 2001 bytes give 500 frames with one byte left over, and 2400 declared bytes give 600.
  struct Case {
    const char* name;
    std::size_t keepBytes;   // of the file
    std::uint32_t dataSize;  // written into the data chunk's header
    // The LIST chunk is built with its length of 12 because its size field holds zero bytes, at
    // the first of which a plain literal would end.
    std::string trailer;     // bytes after the data
    std::int64_t frames;     // expected
  } cases[] = {
      {"as written", original.size(), 4000, "", 1000},
      {"cut mid-frame", 44 + 2001, 4000, "", 500},
      {"sized by a streaming writer", original.size(), 0xFFFFFFFFu, "", 1000},
      {"a chunk after the data", original.size(), 4000, std::string("LIST\4\0\0\0INFO", 12), 1000},
      {"declared shorter than it is", original.size(), 2400, "", 600},
      {"no samples", 44, 0, "", 0},
  };
  for (const Case& k : cases) {
    std::vector<char> b(original.begin(),
                        original.begin() + static_cast<std::ptrdiff_t>(k.keepBytes));
    // The size is set after the cut, which works because each case keeps at least the 44 header
    // bytes.
    setDataSize(b, k.dataSize);
    b.insert(b.end(), k.trailer.begin(), k.trailer.end());
    put(path("case.wav"), b);
    std::unique_ptr<render::AudioSource> source;
    render::Encoding e;
    ASSERT_EQ(render::openWavSource(path("case.wav"), source, e, error), render::AudioError::none)
        << k.name;
    // Asked before the first read, so the count must already be limited to what the file holds.
    EXPECT_EQ(source->expectedFrames(), k.frames) << k.name;
    render::AudioData got;
    ASSERT_EQ(render::readAll(*source, got, error), render::AudioError::none) << k.name;
    ASSERT_EQ(got.frames(), k.frames) << k.name;
    // Shorter cases are compared with the start of the full signal. The frame count asserted above
    // keeps std::equal from running past the end of full.
    for (int c = 0; c < 2; ++c)
      EXPECT_TRUE(std::equal(got.channels[static_cast<std::size_t>(c)].begin(),
                             got.channels[static_cast<std::size_t>(c)].end(),
                             full.channels[static_cast<std::size_t>(c)].begin()))
          << k.name << ", channel " << c;
  }
}

TEST_F(WavStream, PiecesOfAnySizeGiveTheSameSamples) {
  const render::AudioData full = ramp(3, 5000);
  std::string error;
  ASSERT_EQ(render::writeWav(path("in.wav"), full, render::Encoding::pcm24, error),
            render::AudioError::none);
  // 7 does not divide 5000 (714 pieces and 2 frames over), 4999 leaves a single frame for the
  // second read, and 100000 asks for more than there is.
  for (std::int64_t piece : {1, 7, 4999, 5000, 100000}) {
    std::unique_ptr<render::AudioSource> source;
    render::Encoding e;
    ASSERT_EQ(render::openWavSource(path("in.wav"), source, e, error), render::AudioError::none);
    std::vector<std::vector<float>> got(3);
    std::vector<float> buffer(static_cast<std::size_t>(3 * piece));
    // One buffer holds the three channels one after another: with pieces of 7 they start at 0, 7
    // and 14.
    std::vector<float*> at = {buffer.data(), buffer.data() + piece, buffer.data() + 2 * piece};
    for (;;) {
      const std::int64_t n = source->read(at.data(), piece, error);
      ASSERT_GE(n, 0);
      // Zero frames is the end of the stream. Only the n frames delivered are appended below, so a
      // short read is as good as a full one.
      if (n == 0) break;
      for (int c = 0; c < 3; ++c)
        got[static_cast<std::size_t>(c)].insert(got[static_cast<std::size_t>(c)].end(),
                                                at[static_cast<std::size_t>(c)],
                                                at[static_cast<std::size_t>(c)] + n);
    }
    EXPECT_EQ(got, full.channels) << "pieces of " << piece;
  }
}

// The header is written first with the length the writer expects, and put right at the end
// when the stream was shorter or longer; 8-bit mono with an odd count needs a pad byte.
TEST_F(WavStream, TheHeaderTellsTheLengthWritten) {
  // In turn: the length as expected, fewer frames, more frames than announced, and none at all
  // although some were announced.
  struct Case {
    std::int64_t expected, written;
  } cases[] = {{7, 7}, {10, 7}, {0, 5}, {3, 0}};
  for (const Case& k : cases) {
    const render::AudioData audio = ramp(1, k.written);
    std::unique_ptr<render::AudioSink> sink;
    std::string error;
    ASSERT_EQ(render::openWavSink(path("out.wav"), render::Encoding::pcm8, 22050, 1, k.expected,
                                  sink, error),
              render::AudioError::none);
    // The sink takes an array of channel pointers; for mono, the address of this one pointer is
    // that array.
    const float* channel = audio.channels[0].data();
    ASSERT_EQ(sink->write(&channel, k.written, error), render::AudioError::none);
    // The bytes are looked at only after finish, which is where the header gets its final sizes.
    ASSERT_EQ(sink->finish(error), render::AudioError::none);
    const std::vector<char> b = bytes(path("out.wav"));
    const std::uint32_t data = static_cast<std::uint32_t>(k.written);
    // Seven samples make 44 + 7 + 1 = 52 bytes.
    EXPECT_EQ(b.size(), 44u + data + (data & 1))
        << k.expected << " expected, " << k.written << " written";
    // The RIFF size leaves out its own first 8 bytes but counts the pad byte: 36 + 7 + 1 = 44 for
    // seven samples.
    EXPECT_EQ(le32(b, 4), 36u + data + (data & 1))
        << k.expected << " expected, " << k.written << " written";
    // The data size does not count the pad byte, so the read below must give seven samples and not
    // eight.
    EXPECT_EQ(le32(b, 40), data) << k.expected << " expected, " << k.written << " written";
    render::AudioData back;
    render::Encoding e;
    ASSERT_EQ(render::readWav(path("out.wav"), back, e, error), render::AudioError::none);
    EXPECT_EQ(back.channels, audio.channels);
  }
}

// The format chunk as a WAV reader needs it: plain PCM for mono and stereo, the full chunk
// and a fact chunk for floats, the extensible form with the speakers for more channels or
// other speakers; the reader takes the speakers back.
TEST_F(WavStream, HeadersStateFormatAndSpeakers) {
  // mask and maskRead differ for the 24-bit stereo case: 0x3 is the usual left and right pair, the
  // header stays plain with no field for it, and the reader gives back 0.
  struct Case {
    const char* name;
    int channels;
    render::Encoding encoding;
    std::uint32_t mask;      // given to the writer
    std::uint16_t tag;       // the format tag written
    std::uint32_t fmtBytes;  // the format chunk's size
    bool fact;               // a fact chunk before the data
    std::uint32_t maskRead;  // what the reader gives back
  } cases[] = {
      {"16-bit stereo stays plain", 2, render::Encoding::pcm16, 0, 1, 16, false, 0},
      {"stereo speakers are a plain file's", 2, render::Encoding::pcm24, 0x3, 1, 16, false, 0},
      {"float stereo: full chunk and fact", 2, render::Encoding::float32, 0, 3, 18, true, 0},
      {"5.1 keeps its speakers", 6, render::Encoding::pcm24, 0x3F, 0xFFFE, 40, false, 0x3F},
      {"5.1 in floats", 6, render::Encoding::float32, 0x3F, 0xFFFE, 40, true, 0x3F},
      {"three channels, no speakers stated", 3, render::Encoding::pcm16, 0, 0xFFFE, 40, false, 0},
      {"stereo on the rear speakers", 2, render::Encoding::pcm16, 0x30, 0xFFFE, 40, false, 0x30},
  };
  for (const Case& k : cases) {
    const render::AudioData audio = ramp(k.channels, 101);
    std::string error;
    ASSERT_EQ(render::writeWav(path("h.wav"), audio, k.encoding, error, k.mask),
              render::AudioError::none)
        << k.name << error;
    const std::vector<char> b = bytes(path("h.wav"));
    const auto le16 = [&](std::size_t at) {
      return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                        static_cast<unsigned char>(b[at + 1]) << 8);
    };
    ASSERT_EQ(std::string(b.data() + 12, 4), "fmt ") << k.name;
    EXPECT_EQ(le32(b, 16), k.fmtBytes) << k.name;
    EXPECT_EQ(le16(20), k.tag) << k.name;
    // Sixteen fixed bytes and the 2-byte extra size itself make 18, so the field holds 0 for the
    // 18-byte chunk and 22 for the 40-byte one.
    if (k.fmtBytes > 16) {
      EXPECT_EQ(le16(36), k.fmtBytes - 18) << k.name << ": the extra size";
    }
    // The tag at byte 20 only says "extensible" here; the real sample format is in the first two
    // bytes of the sub-format at byte 44.
    if (k.fmtBytes == 40) {
      EXPECT_EQ(le32(b, 40), k.mask) << k.name;
      EXPECT_EQ(le16(44), k.encoding == render::Encoding::float32 ? 3 : 1) << k.name;
    }
    // The first chunk after the format chunk: byte 36, 38 or 60 for the three sizes.
    std::size_t at = 20 + k.fmtBytes;
    if (k.fact) {
      ASSERT_EQ(std::string(b.data() + at, 4), "fact") << k.name;
      EXPECT_EQ(le32(b, at + 8), 101u) << k.name << ": frames";
      // Name, size and frame count take 4 bytes each, so with a fact chunk the data chunk starts
      // at byte 50 or 72.
      at += 12;
    }
    ASSERT_EQ(std::string(b.data() + at, 4), "data") << k.name;
    EXPECT_EQ(le32(b, 4), b.size() - 8) << k.name << ": the RIFF size";
    std::unique_ptr<render::AudioSource> source;
    render::Encoding e;
    ASSERT_EQ(render::openWavSource(path("h.wav"), source, e, error), render::AudioError::none)
        << k.name;
    EXPECT_EQ(e, k.encoding) << k.name;
    EXPECT_EQ(source->channelMask(), k.maskRead) << k.name;
    render::AudioData back;
    ASSERT_EQ(render::readAll(*source, back, error), render::AudioError::none);
    EXPECT_EQ(back.channels, audio.channels) << k.name;
  }
}

// Only a finished output reaches its name; an unfinished one leaves nothing, and an older
// file of that name stays as it was.
TEST_F(WavStream, AnUnfinishedOutputLeavesNothing) {
  const render::AudioData audio = ramp(2, 300);
  const std::vector<const float*> channels = {audio.channels[0].data(), audio.channels[1].data()};
  for (const render::AudioFormat& format : {render::AudioFormat{"wav", render::Encoding::pcm24},
                                            render::AudioFormat{"flac", render::Encoding::pcm16}}) {
    // A container that is not available is passed over; the other one is still tested.
    if (!render::containerAvailable(format.container)) continue;
    for (bool finished : {false, true}) {
      // Put back in each round, since a finished round replaces it.
      put(path("out"), {'o', 'l', 'd'});
      std::string error;
      {
        // Declared before the sink and so destroyed after it: the sink is gone when files cleans
        // up. The inner block makes both destructors run before the folder is listed.
        render::OutputFiles files;
        const std::string temporary = files.reserve(path("out"), {}, error);
        ASSERT_FALSE(temporary.empty()) << error;
        std::unique_ptr<render::AudioSink> sink;
        ASSERT_EQ(render::openAudioSink(temporary, format, 44100, 2, 300, sink, error),
                  render::AudioError::none);
        ASSERT_EQ(sink->write(channels.data(), 300, error), render::AudioError::none);
        if (finished) {
          ASSERT_EQ(sink->finish(error), render::AudioError::none);
          ASSERT_TRUE(files.commit(error)) << error;
        }
      }
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
      // One name in both cases: the temporary file has either taken the place of "out" or been
      // removed.
      EXPECT_EQ(names, std::vector<std::string>{"out"})
          << format.container << (finished ? ", finished" : ", unfinished");
      // Three bytes are the old content; a WAV header alone is already 44.
      EXPECT_EQ(bytes(path("out")).size() == 3, !finished) << format.container;
    }
  }
}

}  // namespace
