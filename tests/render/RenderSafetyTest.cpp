// gatewright-render with a user's files and the usual mistakes, through the real binary:
// each case with its exit code, its message, and the files present afterwards.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Version.h"
#include "host/ExecutablePath.h"
#include "tests/render/support/ToolRun.h"
#include "tools/render/AudioFile.h"
#include "tools/render/Options.h"
#include "tools/render/WavCodec.h"

namespace fs = std::filesystem;

namespace {

using rendertest::bytesOf;
using rendertest::runTool;
using rendertest::ToolRun;

// Fixture for the cases below. SetUp fills the test folder with one input of each awkward kind and
// then records the names there; a test runs the tool and asks added() which names are new. Names
// are all that added() compares, so a file overwritten in place or deleted does not show, and a
// test that cares about one reads its bytes. A test that makes more files of its own has to bring
// before_ up to date or remove them before it asks.
class RenderSafety : public rendertest::ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    in_ = writeInput("in.wav", 1, 0.5);
    writeInput("in48.wav", 2, 0.3, render::Encoding::pcm16, 48000);
    // Both links lead to the data of in.wav, so a tool that compared only path strings would take
    // them for other files and overwrite its own input.
    fs::create_symlink(in_, path("link.wav"));
    fs::create_hard_link(in_, path("hard.wav"));
    fs::create_directories(path("sub"));
    std::ofstream(path("old.wav")) << "previous result";
    std::ofstream(path("text.wav")) << "this is not audio";
    std::ofstream(path("empty.wav"));
    // One channel without samples gives a file with a WAV header and 0 frames. That is another
    // refusal than empty.wav, which has 0 bytes and no header at all; the cases expect a different
    // message for each.
    render::AudioData none;
    none.channels.assign(1, {});
    std::string error;
    render::writeWav(path("zero.wav"), none, render::Encoding::pcm16, error);
    // A file cut short: its header declares 0.5 s, it holds 0.25 s.
    writeInput("short.wav", 1, 0.5, render::Encoding::pcm16);
    // 16-bit mono takes 2 bytes a frame, so 44 bytes of header and 11025 frames make 22094 bytes.
    // The header is left as it was and still declares 22050 frames; the case "a file shorter than
    // its header" expects both numbers in the message.
    fs::resize_file(path("short.wav"), 44 + 11025 * 2);
    // Has to come last: a file made after this snapshot counts as one the tool left behind.
    before_ = files();
  }

  // The files there are afterwards, beside those the fixture made.
  std::vector<std::string> added() const {
    // The result keeps the order of files(). An empty result also means that no temporary file
    // remained, since those would be new names too.
    std::vector<std::string> out;
    for (const std::string& f : files())
      if (std::find(before_.begin(), before_.end(), f) == before_.end()) out.push_back(f);
    return out;
  }

  // The path of in.wav as writeInput returns it, a mono file at 44.1 kHz.
  std::string in_;
  std::vector<std::string> before_;
};

// One run of the tool and what must be true afterwards. The arguments are a single string that is
// pasted into a shell command, so a path with a blank in it would fall apart into two arguments.
struct Case {
  const char* name;
  std::string args;
  int code;
  std::string message;             // part of what the tool says
  std::vector<std::string> added;  // files there afterwards that the fixture did not make
};

// Output = input, outputs of another kind, extensions and formats, all or nothing, inputs
// that lie.
TEST_F(RenderSafety, RefusesWhatWouldLoseOrMislabelAFile) {
  const auto P = [&](const std::string& n) { return path(n); };
  // The trailing blank lets an output path be appended directly: in + P("out.wav") is input, then
  // output.
  const std::string in = in_ + " ";
  // Which compressed formats exist depends on the libsndfile the tool was built with, so their
  // cases join the table only where the format is available.
  const bool mp3 = render::containerAvailable("mp3"), opus = render::containerAvailable("opus");
  // The cases run one after the other in the same folder. Each must leave it as it found it, or
  // the next one's added() would report the leftovers as its own.
  std::vector<Case> cases = {
      {"the same path", in + in_, 7, "is the input file", {}},
      {"a symbolic link to the input", in + P("link.wav"), 7, "is the input file", {}},
      {"a hard link to the input", in + P("hard.wav"), 7, "is the input file", {}},
      {"the input through another path", in + P("sub/../in.wav"), 7, "is the input file", {}},
      {"a folder in the output's place", in + P("sub"), 7, "Is a directory", {}},
      {"the bank it reads as the output",
       "--bank " + P("text.wav") + " " + in + P("text.wav"),
       7,
       "is the bank",
       {}},
      {"a device in the output's place", in + "/dev/null", 7, "device", {}},
      {"a missing output folder",
       in + P("nowhere/out.wav"),
       7,
       "the output folder " + P("nowhere") + " does not exist",
       {}},
      {"an extension of a format it cannot write",
       in + P("out.m4a"),
       3,
       "writable formats: wav, flac",
       {}},
      {"a name that says it is text", in + P("out.txt"), 3, ".txt is no audio format", {}},
      {"a picture's name for audio", in + P("out.png"), 3, ".png is no audio format", {}},
      {"a name ending in a bare dot", in + P("o."), 3, "ends in a bare '.'", {}},
      {"an editor picture over a WAV file", "--editor-png " + in_, 3, "must end in .png", {}},
      {"an editor picture under a .jpg name",
       "--editor-png " + P("e.jpg"),
       3,
       "must end in .png",
       {}},
      {"an editor picture onto the bank it reads",
       "--bank " + P("text.wav") + " --editor-png " + P("text.wav"),
       7,
       "is the bank",
       {}},
      {"a plot under a .jpg name",
       "--plot " + P("p.jpg") + " " + in + P("out.wav"),
       3,
       "--plot writes a PNG picture",
       {}},
      {"--format and the extension disagree",
       "--format flac " + in + P("out.wav"),
       1,
       "disagree",
       {}},
      {"a depth for a compressed format",
       "--bits 16 " + in + P("out.ogg"),
       3,
       "take no --bits",
       {}},
      {"Ogg is Vorbis, and says so", in + P("out.ogg"), 0, "ogg, Vorbis quality 0.4", {"out.ogg"}},
      {"a plot into a missing folder leaves no output",
       "--plot " + P("nowhere/p.png") + " " + in + P("out.wav"),
       7,
       "does not exist",
       {}},
      {"a plot onto the input leaves no output",
       "--plot " + in + in + P("out.wav"),
       7,
       "is the input file",
       {}},
      {"a failing plot leaves an older output as it was",
       "--plot " + P("sub") + " " + in + P("old.wav"),
       7,
       "Is a directory",
       {}},
      {"a file shorter than its header",
       P("short.wav") + " " + P("out.wav"),
       0,
       "the header declares 22050 frames, the file holds 11025",
       {"out.wav"}},
      {"an empty file", P("empty.wav") + " " + P("out.wav"), 3, "is empty (0 bytes)", {}},
      {"a file of no frames",
       P("zero.wav") + " " + P("out.wav"),
       3,
       "holds no audio (0 frames)",
       {}},
      {"a folder as the input", P("sub") + " " + P("out.wav"), 2, "is a folder", {}},
      {"a missing input",
       P("missing.wav") + " " + P("out.wav"),
       2,
       "missing.wav: No such file or directory",
       {}},
      {"a file that is no audio", P("text.wav") + " " + P("out.wav"), 3, "text.wav", {}},
  };
  if (mp3)
    cases.push_back(
        {"MP3 under an .mp3 name", in + P("out.mp3"), 0, "mp3, MPEG layer III", {"out.mp3"}});
  if (opus) {
    // in.wav has 44100 Hz, which Opus does not take, so the tool must refuse it instead of writing
    // another rate. The case after it uses in48.wav, whose 48000 Hz is on the list.
    cases.push_back({"Opus at 44.1 kHz",
                     in + P("out.opus"),
                     3,
                     "only 8, 12, 16, 24, 48 kHz, not 44100 Hz",
                     {}});
    cases.push_back(
        {"Opus at 48 kHz", P("in48.wav") + " " + P("out.opus"), 0, "opus, Opus", {"out.opus"}});
  }
  if (geteuid() != 0) {  // root reads and writes whatever the permissions say
    std::ofstream(path("locked.wav")) << "x";
    fs::permissions(path("locked.wav"), fs::perms::none);
    // locked.wav is made after the snapshot in SetUp. Without this entry added() would report it
    // in every case of the table.
    before_.push_back("locked.wav");
    std::sort(before_.begin(), before_.end());
    cases.push_back({"an input it may not read",
                     P("locked.wav") + " " + P("out.wav"),
                     2,
                     "Permission denied",
                     {}});
  }
  const auto inputNow = [&] {
    const std::vector<char> b = bytesOf(in_);
    return std::string(b.begin(), b.end());
  };
  // Taken before the first run, so damage done by one case also fails the cases after it. The
  // comparison reads in.wav itself and therefore notices a write that went through link.wav or
  // hard.wav.
  const std::string inputBytes = inputNow();
  for (const Case& c : cases) {
    const ToolRun r = runTool(c.args);
    EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos)
        << c.name << ": no '" << c.message << "' in\n"
        << r.out;
    // Compares the whole list, so a missing output, an extra one and a forgotten temporary file
    // all fail here.
    EXPECT_EQ(added(), c.added) << c.name;
    EXPECT_EQ(inputNow(), inputBytes) << c.name << ": the input changed";
    // old.wav belongs to the fixture's own files and added() cannot tell that it was replaced. Its
    // content shows whether the failing plot left the older output untouched.
    const std::vector<char> old = bytesOf(path("old.wav"));
    EXPECT_EQ(std::string(old.begin(), old.end()), "previous result") << c.name;
    // The loop runs over the one list that added() returned at its start, so removing files inside
    // it does not disturb it. The removal clears the folder for the next case.
    for (const std::string& f : added()) {
      // What was written is in the format its name says.
      std::unique_ptr<render::AudioSource> source;
      render::AudioFormat format;
      std::string error;
      ASSERT_EQ(render::openAudioSource(path(f), source, format, error), render::AudioError::none)
          << c.name << error;
      // The container is what the library recognised in the file's content, compared with the one
      // its extension promises.
      EXPECT_EQ(format.container, render::containerForPath(f)) << c.name;
      fs::remove(path(f));
    }
  }
}

// A name without an extension takes --format and says so; "--" ends the options, so a file
// name may begin with a dash; the editor's picture says what it wrote.
TEST_F(RenderSafety, NamesWithoutExtensionsAndNamesLikeOptions) {
  // The lines with bare names such as in.wav and -x.wav need the test folder as the working
  // directory. A full path would not begin with a dash and would miss the point.
  const std::string inDir = "cd " + dir_.string() + " && ";
  struct Line {
    const char* name;
    std::string args;
    int code;
    std::string message;
    // An empty name means that the run must write nothing. An empty container with a name, as for
    // e.png, skips the audio check, because a picture cannot be opened as audio.
    std::string written, container;  // the file it writes and its format ("" for none)
  } lines[] = {
      {"--format names the format of a bare name", "--format flac " + in_ + " " + path("plain"), 0,
       "flac, 24-bit integers (the name has no extension: --format flac)", "plain", "flac"},
      {"a bare name keeps the input's format", in_ + " " + path("bare"), 0,
       "wav, 24-bit integers (the name has no extension: the input's format)", "bare", "wav"},
      {"after --, a name that begins with a dash is a file", "-- in.wav -x.wav", 0, "wrote -x.wav",
       "-x.wav", "wav"},
      {"without --, it is an unknown option", "in.wav -x.wav", 1, "unknown option -x.wav", "", ""},
      {"the editor's picture says what it wrote", "--editor-png " + path("e.png") + " --program 2",
       0, "wrote " + path("e.png") + ": the editor of program 2 '", "e.png", ""},
  };
  for (const Line& l : lines) {
    const ToolRun r = runTool(l.args, inDir);
    EXPECT_EQ(r.code, l.code) << l.name << "\n" << r.out;
    EXPECT_NE(r.out.find(l.message), std::string::npos)
        << l.name << ": no '" << l.message << "' in\n"
        << r.out;
    EXPECT_EQ(added(),
              l.written.empty() ? std::vector<std::string>{} : std::vector<std::string>{l.written})
        << l.name;
    if (!l.container.empty()) {
      std::unique_ptr<render::AudioSource> source;
      render::AudioFormat format;
      std::string error;
      EXPECT_EQ(render::openAudioSource(path(l.written), source, format, error),
                render::AudioError::none)
          << l.name << error;
      EXPECT_EQ(format.container, l.container) << l.name;
    }
    // The next line expects its own file alone in added(), so this one has to go first.
    if (!l.written.empty()) fs::remove(path(l.written));
  }
}

// An MP3 file's length is the decoder's estimate unless the stream states it: a tag with a
// cover picture makes the estimate long, which is no sign of a file cut short.
TEST_F(RenderSafety, Mp3WarnsOnlyWhenItsDataEndsEarly) {
  if (!render::containerAvailable("mp3")) GTEST_SKIP() << "no MP3 in this build";
  // The demo's pad (VBR at the encoder's default), whose estimate the tag below makes long.
  ASSERT_EQ(runTool("--synth-pad " + path("pad.wav")).code, 0);
  ASSERT_EQ(runTool("--quiet " + path("pad.wav") + " " + path("m.mp3")).code, 0);
  const std::vector<char> mp3 = bytesOf(path("m.mp3"));
  // The first frame holds the length header: MPEG-1 layer III, its size from its bit rate.
  ASSERT_GT(mp3.size(), 4000u);
  // char may be signed, and then 0xFF would compare as -1 and the shifts below would give negative
  // indexes.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(mp3[i]); };
  // The mask drops the lowest bit of the second byte, which only says whether a checksum follows:
  // 0xFB and 0xFA both pass.
  ASSERT_TRUE(byte(0) == 0xFF && (byte(1) & 0xFE) == 0xFA) << "not MPEG-1 layer III";
  const int kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  const int rates[] = {44100, 48000, 32000};
  // These two checks keep the indexes inside the tables. The bit rate index has 4 bits but the
  // table ends at 14, and the rate index has 2 bits but the table ends at 2.
  ASSERT_LT(byte(2) >> 4, 15);
  ASSERT_LT((byte(2) >> 2) & 3, 3);
  // A layer III frame takes 144 * bit rate / sample rate bytes, rounded down, plus one when the
  // padding bit is set. With a third byte of 0x90 the indexes are 9 and 0, so 144 * 128000 / 44100
  // gives 417 bytes; with 0x92 the padding bit makes it 418. The largest result, 1441, is well
  // below the 4000 bytes checked above.
  const std::size_t first =
      144 * 1000 * kbps[byte(2) >> 4] / rates[(byte(2) >> 2) & 3] + ((byte(2) >> 1) & 1);
  const auto save = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(path(name), std::ios::binary) << bytes;
  };
  // Without its first frame the stream no longer states its length, and the decoder has to
  // estimate it. The cut must fall exactly on a frame's end so that the rest still begins with a
  // frame header.
  const std::string stream(mp3.begin() + static_cast<std::ptrdiff_t>(first), mp3.end());
  const std::string picture(60000, '\0');
  // Each byte carries 7 bits, highest first: 3 * 16384 + 84 * 128 + 96 = 60000.
  const char size[4] = {0, 3, 0x54, 0x60};  // 60000 in the tag's 7-bit bytes
  // The explicit lengths 6 and 4 are needed because both pieces contain zero bytes, at which a
  // plain C string would end.
  save("tagged.mp3", std::string("ID3\3\0\0", 6) + std::string(size, 4) + picture + stream);
  // The first half keeps the frame with the length header, so the stated length is that of the
  // whole file while the data ends early. This is the case that must warn, though the render still
  // succeeds.
  save("cut.mp3",
       std::string(mp3.begin(), mp3.begin() + static_cast<std::ptrdiff_t>(mp3.size() / 2)));
  const ToolRun tagged = runTool(path("tagged.mp3") + " " + path("t.wav"));
  EXPECT_EQ(tagged.code, 0) << tagged.out;
  EXPECT_EQ(tagged.out.find("shorter than"), std::string::npos) << tagged.out;
  const ToolRun cut = runTool(path("cut.mp3") + " " + path("c.wav"));
  EXPECT_EQ(cut.code, 0) << cut.out;
  EXPECT_NE(cut.out.find("cut.mp3 is shorter than its header says"), std::string::npos) << cut.out;
}

// A render stopped by a signal, or by a full disk, leaves none of its files and says why.
class InterruptedRender : public RenderSafety {
 protected:
  // Starts a render that takes minutes (an hour of tail in blocks of 16) with a plot, and
  // waits until its temporary output is there.
  int startLongRender(const std::function<void()>& beforeExec = {}) {
    // An hour at 44.1 kHz is 158760000 frames, or almost ten million blocks of 16, so the render
    // cannot finish before the signal arrives.
    const int pid = rendertest::startTool({"--quiet", "--block", "16", "--tail", "3600", "--plot",
                                           path("p.png"), in_, path("long.wav")},
                                          path("log.txt"), beforeExec);
    // Polls for at least 5 s. rfind with position 0 tests for a prefix, since the temporary name
    // goes on after "part".
    for (int i = 0; i < 500; ++i) {
      for (const std::string& f : files())
        if (f.rfind("long.wav.part", 0) == 0) return pid;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A fatal assertion cannot be used in a function that returns a value. The pid is returned all
    // the same, so the caller still stops the process and collects its status.
    ADD_FAILURE() << "no temporary output appeared";
    return pid;
  }
};

TEST_F(InterruptedRender, ASignalRemovesTheTemporaryFilesAndExitsWithItsStatus) {
  struct Signal {
    // The expected status is 128 plus the signal's number, as shells report it: SIGINT is 2 and
    // gives 130, SIGTERM 15 gives 143, SIGHUP 1 gives 129.
    int number;
    int status;
  } signals[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const Signal& s : signals) {
    const int pid = startLongRender();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // well into the render
    ASSERT_EQ(kill(pid, s.number), 0);
    EXPECT_EQ(rendertest::waitTool(pid), s.status) << "signal " << s.number;
    const std::vector<char> log = bytesOf(path("log.txt"));
    // The whole log is compared, so any other line printed under --quiet fails too. The count is
    // of 1 file although a plot was asked for as well.
    EXPECT_EQ(std::string(log.begin(), log.end()),
              "gatewright-render: interrupted: 0 of 1 files written, the rest removed; nothing "
              "else changed\n")
        << "signal " << s.number;
    // The log is newer than the snapshot, so it has to go before added() is asked.
    fs::remove(path("log.txt"));
    EXPECT_EQ(added(), std::vector<std::string>{}) << "signal " << s.number;
  }
}

// A batch interrupted after some files: those stay, are named, and nothing else is left.
TEST_F(InterruptedRender, ABatchInterruptedKeepsAndNamesTheFinishedFiles) {
  writeInput("first.wav", 1, 0.2);
  writeInput("second.wav", 1, 0.2);
  writeInput("third.wav", 1, 0.2);
  before_ = files();
  // One file at a time, each with ten minutes of tail in blocks of 16: the third is still
  // rendering when the first two are done.
  const std::string out = path("out");
  const int pid = rendertest::startTool(
      {"--quiet", "--jobs", "1", "--block", "16", "--tail", "600", "--out-dir", out,
       path("first.wav"), path("second.wav"), path("third.wav")},
      path("log.txt"));
  bool third = false;
  // Waits at least 60 s for the third file's temporary output. With one job at a time, its
  // appearance means that the first two renders are over.
  for (int i = 0; i < 6000 && !third; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The output folder may not exist yet in the first rounds. With an error code the iterator is
    // then simply empty, where the other form would throw.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(out, ec))
      third = third || e.path().filename().string().rfind("third.wav.part", 0) == 0;
  }
  ASSERT_TRUE(third) << "the third file's render did not start";
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(rendertest::waitTool(pid), 143);
  const std::vector<char> bytes = bytesOf(path("log.txt"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "gatewright-render: interrupted: 2 of 3 files written, the rest removed; nothing else "
            "changed\n  written: " +
                out + "/first.wav\n  written: " + out + "/second.wav\n");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(out)) left.push_back(e.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted before the comparison.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"first.wav", "second.wav"}));
  fs::remove(path("log.txt"));
  fs::remove_all(out);
  EXPECT_EQ(added(), std::vector<std::string>{});
}

TEST_F(InterruptedRender, AFullDiskLeavesNothingAndSaysSo) {
  // A file size limit: the output cannot grow past 256 kB.
  const int pid =
      rendertest::startTool({"--quiet", "--tail", "10", in_, path("big.wav")}, path("log.txt"), [] {
        // The limit is set in the child, because in the test process it would also bind the files
        // the tests write. Ten seconds of 16-bit mono would already need 882000 bytes, far above
        // 262144. Beyond the limit a write fails with "File too large" only while SIGXFSZ is
        // ignored or caught; by default that signal ends the process before it can print anything.
        rlimit limit{256 * 1024, 256 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
      });
  EXPECT_EQ(rendertest::waitTool(pid), render::kExitOutputUnwritable);
  const std::vector<char> log = bytesOf(path("log.txt"));
  EXPECT_NE(std::string(log.begin(), log.end())
                .find("cannot write " + path("big.wav") + ": File too large"),
            std::string::npos)
      << std::string(log.begin(), log.end());
  fs::remove(path("log.txt"));
  EXPECT_EQ(added(), std::vector<std::string>{});

  // A small filesystem that fills up, where one can be mounted (as root).
  const std::string small = path("small");
  fs::create_directories(small);
  // Mounting needs privileges. Where it fails, the checks above have already run, and the rest is
  // skipped after the empty folder is removed.
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0) {
    fs::remove(small);
    GTEST_SKIP() << "no tmpfs can be mounted here: the size limit above stands for a full disk";
  }
  // Unmounts on every way out of the test body, also after a failed assertion, so that the mount
  // does not outlast the test.
  struct Unmount {
    std::string at;
    ~Unmount() { umount(at.c_str()); }
  } unmount{small};
  const ToolRun r = runTool("--quiet --tail 10 " + in_ + " " + small + "/big.wav");
  EXPECT_EQ(r.code, render::kExitOutputUnwritable) << r.out;
  EXPECT_NE(r.out.find("cannot write " + small + "/big.wav: No space left on device"),
            std::string::npos)
      << r.out;
  // Looks into the filesystem while it is still mounted; after the unmount the bare folder below
  // it would be seen instead.
  EXPECT_TRUE(fs::is_empty(small));
}

TEST_F(InterruptedRender, AnInputUnreadableInMidFileLeavesNothing) {
  if (!render::containerAvailable("flac")) GTEST_SKIP() << "no FLAC in this build";
  // A FLAC file whose second half is garbage: its frames fail to decode there.
  ASSERT_EQ(runTool("--quiet " + writeInput("long.wav", 2, 3.0) + " " + path("good.flac")).code, 0);
  std::vector<char> bytes = bytesOf(path("good.flac"));
  // The start of the file stays intact, so it opens and renders for a while before decoding fails.
  // The second bound stops at the file's end when fewer than 20000 bytes follow the middle.
  for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 20000 && i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(i * 7);
  std::ofstream(path("bad.flac"), std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  before_ = files();
  const ToolRun r =
      runTool("--plot " + path("p.png") + " " + path("bad.flac") + " " + path("out.wav"));
  // A read that fails in mid-file ends with the same exit code as a missing input; the message
  // tells the two apart.
  EXPECT_EQ(r.code, render::kExitInputMissing) << r.out;
  EXPECT_NE(r.out.find("cannot read " + path("bad.flac") + ": "), std::string::npos) << r.out;
  EXPECT_EQ(added(), std::vector<std::string>{});
}

// The factory bank, numbers as a person reads them, and the summary's words.
TEST_F(RenderSafety, SaysWhatPlaysAndCountsAsHostsDo) {
  fs::create_directories(path("nobank"));
  // The tool looks for the factory bank beside the plug-in it loads, so a copy in a folder of its
  // own has none.
  fs::copy_file(host::executableFolder() + "/gatewright.so", path("nobank/gatewright.so"));
  const std::string plugin = "--plugin " + path("nobank/gatewright.so") + " ";
  // Beside a copy of the plug-in, a text in the bank's place, and the factory bank cut off
  // in its eighth program.
  for (const char* folder : {"badbank", "cutbank"}) {
    fs::create_directories(path(folder));
    fs::copy_file(host::executableFolder() + "/gatewright.so", path(folder) + "/gatewright.so");
  }
  std::ofstream(path("badbank/BLM-Gatewright-default.fxb"))
      << "this text file is no bank of programs at all";
  const std::vector<char> factory =
      bytesOf(host::executableFolder() + "/BLM-Gatewright-default.fxb");
  // Makes sure that the eighth program is whole in the factory bank (156 + 8 * 2292 = 18492 bytes)
  // and the write below stays inside the buffer. That write takes 156 + 7 * 2292 + 1000 = 17200
  // bytes: seven full programs and 1000 bytes of the eighth.
  ASSERT_GT(factory.size(), 156u + 8 * 2292u);
  std::ofstream(path("cutbank/BLM-Gatewright-default.fxb"), std::ios::binary)
      .write(factory.data(), 156 + 7 * 2292 + 1000);
  const std::string damaged = "--plugin " + path("badbank/gatewright.so") + " ";
  const std::string truncated = "--plugin " + path("cutbank/gatewright.so") + " ";
  // With a missing or refused bank, a plain render goes on with empty programs and exit 0, and
  // only the summary tells. Asking for a program with --program turns the same state into an
  // error.
  struct Line {
    const char* name;
    std::string args;
    int code;
    std::string message;
  } lines[] = {
      {"no bank: the summary says so", plugin + in_ + " " + path("o.wav"), 0,
       "no factory bank beside " + path("nobank") + ": programs are empty Init programs"},
      {"no bank: a program asked for is refused",
       plugin + "--program 3 " + in_ + " " + path("o.wav"), render::kExitInputMissing,
       "no factory bank beside " + path("nobank")},
      {"a damaged bank: the summary says it was refused and why",
       damaged + in_ + " " + path("o.wav"), 0,
       "the factory bank " + path("badbank/BLM-Gatewright-default.fxb") +
           " was refused (it does not begin with 'CcnK': it is no bank file): programs are "
           "empty Init programs"},
      {"a damaged bank: a program asked for is refused",
       damaged + "--program 3 " + in_ + " " + path("o.wav"), render::kExitInputMissing,
       "--program 3: the factory bank " + path("badbank/BLM-Gatewright-default.fxb") +
           " was refused"},
      {"a bank cut short: the program it breaks off in", truncated + in_ + " " + path("o.wav"), 0,
       "was refused (program 8 of it is damaged"},
      {"programs from 1", "--program 1 --list", 0, "programs:   30 (current 1)\n    1  "},
      {"the last program is 30", "--program 30 --list", 0, "(current 30)"},
      {"program 0 is none", "--program 0 --list", render::kExitOutOfRange,
       "--program counts from 1 (programs 1..30, as hosts show them), not 0"},
      {"the summary counts programs from 1", "--program 3 " + in_ + " " + path("o.wav"), 0,
       "program 3 '"},
      {"patterns from 0", "--pattern 10 " + in_ + " " + path("o.wav"), render::kExitOutOfRange,
       "out of range 0..9"},
      {"the version", "--version", 0, std::string("gatewright-render ") + gw::kVersionText},
      {"the changes", "--help", 0,
       "--program counts from 1 (1..30, as hosts show programs); it counted from 0."},
  };
  for (const Line& l : lines) {
    const ToolRun r = runTool(l.args);
    EXPECT_EQ(r.code, l.code) << l.name << "\n" << r.out;
    EXPECT_NE(r.out.find(l.message), std::string::npos)
        << l.name << ": no '" << l.message << "' in\n"
        << r.out;
    // Several lines write no o.wav; removing a file that is not there is no error.
    fs::remove(path("o.wav"));
  }
}

// The progress bar on a terminal reaches 100 % and ends its line before the summary.
TEST_F(RenderSafety, ProgressEndsAtAHundredPercent) {
  if (std::system("command -v script >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no script(1) for a terminal";
  // Long enough (about a second) for the bar to show.
  const std::string command = host::executableFolder() + "/gatewright-render --block 1 --tail 60 " +
                              in_ + " " + path("o.wav");
  // script(1) gives the tool a terminal, without which no bar would show. The prefix ends in ": ",
  // so the command that runTool appends becomes the arguments of the shell's no-op. The exit code
  // is then that of the no-op, which is why it is not checked.
  const ToolRun r = runTool("", "script -qec '" + command + "' /dev/null; : ");
  const std::size_t full = r.out.find("100%");
  ASSERT_NE(full, std::string::npos) << r.out;
  const std::size_t wrote = r.out.find("wrote ");
  ASSERT_NE(wrote, std::string::npos) << r.out;
  EXPECT_LT(full, wrote);
  // Between the first "100%" and the first "wrote " there must be a line break, or the summary
  // would continue the bar's line.
  EXPECT_NE(r.out.substr(full, wrote - full).find('\n'), std::string::npos)
      << "the bar's line ends first";
}

// Interrupted on a terminal, the report starts on a line of its own after the progress bar.
TEST_F(RenderSafety, AnInterruptionOnATerminalStartsAFreshLine) {
  if (std::system("command -v script >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no script(1) for a terminal";
  // Long enough for the bar to show (even on a busy machine), then Ctrl+C's signal.
  const std::string command = "timeout -s INT 3 " + host::executableFolder() +
                              "/gatewright-render --block 1 --tail 600 " + in_ + " " +
                              path("o.wav");
  const ToolRun r = runTool("", "script -qec '" + command + "' /dev/null; : ");
  const std::size_t report = r.out.find("gatewright-render: interrupted: 0 of 1 files written");
  ASSERT_NE(report, std::string::npos) << r.out;
  // Proves that a bar was on the screen before the report, without which the next check would say
  // little. It also guarantees that the report does not start at position 0, so report - 1 is a
  // valid index.
  ASSERT_NE(r.out.rfind("rendering [", report), std::string::npos) << "no bar shown:\n" << r.out;
  EXPECT_EQ(r.out[report - 1], '\n') << r.out;
  EXPECT_EQ(added(), std::vector<std::string>{}) << "neither the output nor its temporary file";
}

// --editor-png draws the parameters and the pattern asked for.
TEST_F(RenderSafety, EditorPictureHonoursParametersAndPattern) {
  // All three pictures show program 22, so a difference from plain.png has to come from the one
  // option added to the run.
  ASSERT_EQ(runTool("--editor-png " + path("plain.png") + " --program 22").code, 0);
  ASSERT_EQ(runTool("--editor-png " + path("pattern.png") + " --program 22 --pattern 3").code, 0);
  ASSERT_EQ(
      runTool("--editor-png " + path("cutoff.png") + " --program 22 --param Cutoff=0.05").code, 0);
  EXPECT_NE(bytesOf(path("plain.png")), bytesOf(path("pattern.png")));
  EXPECT_NE(bytesOf(path("plain.png")), bytesOf(path("cutoff.png")));
  EXPECT_EQ(runTool("--editor-png " + path("x.png") + " --param Nope=0.5").code,
            render::kExitUnknownParameter);
}

}  // namespace
