// gatewright-render as a user runs it: the real executable beside the built plug-in, its exit
// codes and messages, the files it writes (and does not leave behind), and the sound it
// renders through our plug-in and through plug-ins from Debian packages.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if __has_include(<sndfile.h>)
#include <sndfile.h>
#endif

#include "host/ExecutablePath.h"
#include "tests/render/support/ToolRun.h"
#include "tests/support/BankWriter.h"
#include "tools/render/AudioFile.h"
#include "tools/render/Options.h"
#include "tools/render/WavCodec.h"

namespace fs = std::filesystem;

namespace {

using rendertest::bytesOf;
using rendertest::rms;
using rendertest::runTool;
using rendertest::sameSamples;
using rendertest::ToolRun;
using RenderTool = rendertest::ToolTest;

// --- command line --------------------------------------------------------------------------

TEST(RenderOptions, ErrorsGiveTheirExitCodes) {
  // Each row goes straight to the parser, so no process starts and no plug-in is loaded. The rows
  // separate two kinds of bad value: one that can't be read is a usage error, one that reads well
  // but lies outside its limits is out of range. So "--block 64,x" gives kExitUsage and "--block
  // 0" gives kExitOutOfRange.
  struct Case {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{}, render::kExitUsage},
      {{"in.wav"}, render::kExitUsage},
      {{"--frobnicate", "a.wav", "b.wav"}, render::kExitUsage},
      {{"--bpm"}, render::kExitUsage},
      {{"--bpm", "fast", "a.wav", "b.wav"}, render::kExitUsage},
      {{"--bpm", "0", "a.wav", "b.wav"}, render::kExitOutOfRange},
      {{"--block", "0", "a.wav", "b.wav"}, render::kExitOutOfRange},
      {{"--block", "64,x", "a.wav", "b.wav"}, render::kExitUsage},
      {{"--param", "Attack=1.5", "a.wav", "b.wav"}, render::kExitOutOfRange},
      {{"--param", "Attack=-0.1", "a.wav", "b.wav"}, render::kExitOutOfRange},
      {{"--param", "Attack", "a.wav", "b.wav"}, render::kExitUsage},
      {{"--param", "-3=0.5", "a.wav", "b.wav"}, render::kExitUnknownParameter},
      {{"--pattern", "10", "a.wav", "b.wav"}, render::kExitOutOfRange},
      {{"--pattern", "-1", "a.wav", "b.wav"}, render::kExitOutOfRange},
      {{"--program", "0", "a.wav", "b.wav"}, render::kExitOutOfRange},
      {{"--loop", "8,4", "a.wav", "b.wav"}, render::kExitOutOfRange},
      {{"--loop", "8", "a.wav", "b.wav"}, render::kExitUsage},
      {{"--timesig", "4/5", "a.wav", "b.wav"}, render::kExitOutOfRange},
      {{"--host", "cubase", "a.wav", "b.wav"}, render::kExitUsage},
      {{"--format", "mp9", "a.wav", "b.wav"}, render::kExitUnsupported},
      {{"--bits", "12", "a.wav", "b.wav"}, render::kExitUnsupported},
      {{"--tail", "-1", "a.wav", "b.wav"}, render::kExitOutOfRange},
      {{"--demo"}, render::kExitUsage},
      {{"--list", "a.wav"}, render::kExitUsage},
  };
  // Options and error are made anew for each row, so a message left by one parse can't satisfy the
  // check of the next.
  for (const Case& c : cases) {
    render::Options o;
    std::string error;
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(render::parseOptions(c.args, o, error), c.code) << joined;
    // A row that expected kExitOk could come without a message. The rows above expect failures, so
    // here each must explain itself.
    if (c.code != render::kExitOk) {
      EXPECT_FALSE(error.empty()) << joined;
    }
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  }
}

// In 4/4 a position "bar:beat" becomes (bar - 1) * 4 + (beat - 1) beats, because bars and beats
// count from 1 while the transport counts from 0. A number without a colon is accepted too, as in
// "--stop-at 12,1.5".
TEST(RenderOptions, PositionsAndTransport) {
  render::Options o;
  std::string error;
  ASSERT_EQ(
      render::parseOptions({"--bpm",      "96",      "--start",   "0:3",    "--loop",    "2:1,4:1",
                            "--tempo-at", "3:1=140", "--stop-at", "12,1.5", "--play-at", "2",
                            "--timesig",  "4/4",     "--block",   "1,64,7", "--host",    "tempo-at",
                            "--product",  "Buzz",    "in.flac",   "out.wav"},
                           o, error),
      render::kExitOk)
      << error;
  EXPECT_EQ(o.transport.bpm, 96.0);
  // (0 - 1) * 4 + (3 - 1) = -2: bar 0 is the bar before the song, so a start in it is negative.
  EXPECT_EQ(o.transport.startBeat, -2.0);  // bar 0, beat 3
  // "2:1" is (2 - 1) * 4 + 0 = 4, and the loop's end "4:1" is (4 - 1) * 4 + 0 = 12.
  EXPECT_EQ(o.transport.loopStartBeat, 4.0);
  EXPECT_EQ(o.transport.loopEndBeat, 12.0);
  // The size is asserted before the element is read, since indexing an empty vector is undefined;
  // the same goes for the stops below.
  ASSERT_EQ(o.transport.tempoChanges.size(), 1u);
  // "3:1=140" splits at the equals sign: the position gives (3 - 1) * 4 = 8 and the rest is the
  // new tempo.
  EXPECT_EQ(o.transport.tempoChanges[0].beat, 8.0);
  EXPECT_EQ(o.transport.tempoChanges[0].bpm, 140.0);
  ASSERT_EQ(o.transport.stops.size(), 1u);
  EXPECT_EQ(o.transport.stops[0].pauseSeconds, 1.5);
  // The sizes keep the order in which they were given; they are neither sorted nor merged.
  EXPECT_EQ(o.blocks, (std::vector<std::int32_t>{1, 64, 7}));
  EXPECT_EQ(o.timeMode, host::TimeMode::tempoAt);
  EXPECT_EQ(o.product, std::string("Buzz"));
  EXPECT_EQ(o.input, "in.flac");
  EXPECT_EQ(o.output, "out.wav");
}

TEST_F(RenderTool, HelpListsOptionsExitCodesAndExamples) {
  const ToolRun r = runTool("--help");
  EXPECT_EQ(r.code, 0);
  // EXPECT rather than ASSERT, so one run names each text that the help lacks.
  for (const char* text :
       {"--bpm", "--start", "--block", "--program", "--bank", "--param", "--pattern", "--format",
        "--bits", "--tail", "--list", "--plot", "--demo", "Exit codes", "Examples"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

// Here the real executable runs, so these codes also cover what parsing alone can't find: missing
// files, a plug-in that won't load, a parameter name the plug-in doesn't have.
TEST_F(RenderTool, FailuresExitWithTheirCodeAndLeaveNoFile) {
  const std::string in = writeInput("in.wav", 1, 0.5);
  // The unnamed stream closes at the end of the statement, which puts the text on disk before the
  // tool is started.
  std::ofstream(path("text.wav")) << "this is not audio";
  std::ofstream(path("bank.fxb")) << "not a bank either";
  // The numbers sit just past the edge: with 559 parameters counted from 0, index 559 is the first
  // that doesn't exist, and with 30 programs counted from 1, so is program 31. Using text.wav as
  // the plug-in tests a file that is there but is no shared library.
  struct Case {
    std::string args;
    int code;
  } cases[] = {
      {path("missing.wav") + " " + path("out.wav"), render::kExitInputMissing},
      {path("text.wav") + " " + path("out.wav"), render::kExitUnsupported},
      {"--plugin " + path("nothing.so") + " " + in + " " + path("out.wav"),
       render::kExitPluginLoad},
      {"--plugin " + path("text.wav") + " " + in + " " + path("out.wav"), render::kExitPluginLoad},
      {"--param NoSuchKnob=0.5 " + in + " " + path("out.wav"), render::kExitUnknownParameter},
      {"--param 559=0.5 " + in + " " + path("out.wav"), render::kExitUnknownParameter},
      {"--param Attack=7 " + in + " " + path("out.wav"), render::kExitOutOfRange},
      {"--program 31 " + in + " " + path("out.wav"), render::kExitOutOfRange},
      {"--bank " + path("nobank.fxb") + " " + in + " " + path("out.wav"),
       render::kExitInputMissing},
      {"--bank " + path("bank.fxb") + " " + in + " " + path("out.wav"), render::kExitUnsupported},
      {"--format flac --bits float " + in + " " + path("out.flac"), render::kExitUnsupported},
      {in + " " + path("no/such/folder/out.wav"), render::kExitOutputUnwritable},
      {"--plot " + path("no/such/folder/out.png") + " " + in + " " + path("out.wav"),
       render::kExitOutputUnwritable},
  };
  for (const Case& c : cases) {
    // The tool's output goes into the failure message, because the exit code alone doesn't tell
    // which step gave up.
    const ToolRun r = runTool(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
    // One line from the tool (the plug-in may add its own load messages).
    EXPECT_NE(r.out.find("gatewright-render: "), std::string::npos) << r.out;
    const std::vector<std::string> left = files();
    // The three fixtures may remain. An out.wav is accepted only with kExitOutputUnwritable, for
    // the row whose picture can't be written although its sound file can.
    for (const std::string& f : left)
      EXPECT_TRUE(f == "in.wav" || f == "text.wav" || f == "bank.fxb" ||
                  (f == "out.wav" && c.code == render::kExitOutputUnwritable))
          << c.args << " left " << f;
    // Clears the ground for the next row, which would otherwise be blamed for this row's file.
    // Removing a file that isn't there is no error.
    fs::remove(path("out.wav"));
  }
}

// A failed render must not truncate or replace what an earlier one wrote.
TEST_F(RenderTool, AnOldOutputStaysWhenTheRenderFails) {
  const std::string in = writeInput("in.wav", 1, 0.2);
  std::ofstream(path("out.wav")) << "previous result";
  EXPECT_EQ(runTool("--param Nope=1 " + in + " " + path("out.wav")).code,
            render::kExitUnknownParameter);
  // 15 is the length of "previous result".
  EXPECT_EQ(std::string(bytesOf(path("out.wav")).data(), 15), "previous result");
  // The whole folder is compared, so a temporary file left beside the output fails the test as
  // well.
  EXPECT_EQ(files(), (std::vector<std::string>{"in.wav", "out.wav"}));
}

// --- rendering through our plug-in ---------------------------------------------------------

// By default a stereo file goes through the stereo edition (or, without it, two mono
// instances): either way each channel sounds as it does alone through the mono plug-in.
TEST_F(RenderTool, StereoInStereoOutEachChannelAsAlone) {
  // Two channels of two seconds. The tempo and program given below are repeated for the mono runs,
  // since the comparison at the end is exact.
  const std::string stereo = writeInput("stereo.wav", 2, 2.0);
  ASSERT_EQ(runTool("--quiet --bpm 128 --program 2 " + stereo + " " + path("out.wav")).code, 0);
  const render::AudioData in = read(stereo), out = read(path("out.wav"));
  ASSERT_EQ(out.channels.size(), 2u);
  ASSERT_EQ(out.frames(), in.frames());
  EXPECT_NE(out.channels[0], in.channels[0]);  // processed
  EXPECT_GT(rms(out.channels[1]), 0.01);       // the right channel is no silent second output
  // Each channel sounds as it does alone through one instance.
  for (int c = 0; c < 2; ++c) {
    render::AudioData mono;
    // The rate must go along with the samples: the length of a step in samples follows from it, so
    // another rate would shift the pattern.
    mono.sampleRate = in.sampleRate;
    mono.channels = {in.channels[static_cast<std::size_t>(c)]};
    std::string error;
    // Float keeps the samples exactly as they were read, so the mono run starts from the same
    // values as the stereo run did.
    ASSERT_EQ(render::writeWav(path("mono.wav"), mono, render::Encoding::float32, error),
              render::AudioError::none);
    // With a float input the output's resolution is set by hand: the samples are compared for
    // equality, and a finer or coarser output would differ by its rounding.
    ASSERT_EQ(runTool("--quiet --bpm 128 --program 2 --bits 24 " + path("mono.wav") + " " +
                      path("alone.wav"))
                  .code,
              0);
    EXPECT_EQ(read(path("alone.wav")).channels[0], out.channels[static_cast<std::size_t>(c)])
        << "channel " << c;
  }
}

// The plug-in is sample-accurate, but it puts its step clock back onto the host's position
// at the start of a block when the position moved, and the cycle it takes the position
// modulo need not be whole steps. So block sizes give the same bits when the transport is
// stopped (the clock runs freely) at any tempo, and while playing when a cycle is a whole
// number of steps (128 bpm at 44.1 kHz: a beat of 20672 = 16 x 1292 samples). Transport
// changes split blocks, so loops, tempo changes and stops reach every block size alike.
TEST_F(RenderTool, BlockSizesGiveTheSameOutput) {
  // Float files on both sides keep rounding to integers from hiding a small difference between
  // block sizes.
  const std::string in = writeInput("in.wav", 1, 3.0, render::Encoding::float32);
  // The change "5=128" names the tempo already playing, so it splits a block without spoiling the
  // whole-step cycle. Counted from beat 0 at 128 bpm, beat 3 comes at 1.41 s and beat 5, after the
  // 0.4 s pause, at 2.74 s, both inside the 3 s input.
  struct Case {
    const char* name;
    std::string song;
  } cases[] = {
      {"stopped, 97 bpm, shuffle", "--stopped --bpm 97 --param Shuffle=0.4 --program 3"},
      {"playing 128 bpm from a negative start through a loop",
       "--bpm 128 --start -3 --loop 2,6 --param Shuffle=0.3 --program 2"},
      {"playing with a stop and a tempo change",
       "--bpm 128 --stop-at 3,0.4 --tempo-at 5=128 --program 4"},
  };
  for (const Case& c : cases) {
    // The reference is the render with no --block option; the runs below differ from it only in
    // how the samples are cut up.
    ASSERT_EQ(runTool("--quiet --bits float " + c.song + " " + in + " " + path("512.wav")).code, 0)
        << c.name;
    const render::AudioData reference = read(path("512.wav"));
    // One sample at a time is the extreme case, the uneven list makes block edges fall at changing
    // places within a step, and 4096 is longer than a step of 1292 samples.
    for (const char* blocks : {"1", "7,300,64,1,1000", "4096"}) {
      ASSERT_EQ(runTool("--quiet --bits float --block " + std::string(blocks) + " " + c.song + " " +
                        in + " " + path("b.wav"))
                    .code,
                0);
      EXPECT_TRUE(sameSamples(read(path("b.wav")), reference)) << c.name << ", blocks " << blocks;
    }
    // Accumulating is held to the same reference, so it may not shift or change the sound either.
    ASSERT_EQ(
        runTool("--quiet --bits float --accumulate " + c.song + " " + in + " " + path("acc.wav"))
            .code,
        0);
    EXPECT_TRUE(sameSamples(read(path("acc.wav")), reference)) << c.name << ", accumulating";
  }
}

// The channels go through the stream a few chunks at a time; with fewer threads than channels
// a thread takes its channels in turn. Neither the threads nor blocks longer than the
// stream's chunks change a bit of the result.
TEST_F(RenderTool, ThreadsGiveTheSameOutput) {
  // Three channels don't divide evenly between two threads, so one of them has to take a second
  // channel.
  const std::string in = writeInput("in.wav", 3, 3.0, render::Encoding::float32);
  for (const char* blocks : {"512", "20000,3"}) {
    // The text ends with the input path and a space, so the output path must follow directly;
    // further options such as --threads go in front.
    const std::string song = std::string("--quiet --bits float --program 3 --tail 0.5 --block ") +
                             blocks + " " + in + " ";
    ASSERT_EQ(runTool(song + path("all.wav")).code, 0) << blocks;
    // Whole files are compared here rather than samples, so the header must agree too.
    const std::vector<char> reference = bytesOf(path("all.wav"));
    // 3 s of input and 0.5 s of tail at 44100 Hz: 3.5 * 44100 = 154350 frames.
    EXPECT_EQ(read(path("all.wav")).frames(), static_cast<std::int64_t>(3.5 * 44100)) << blocks;
    for (const char* threads : {"1", "2"}) {
      ASSERT_EQ(runTool("--threads " + std::string(threads) + " " + song + path("t.wav")).code, 0)
          << blocks;
      EXPECT_TRUE(bytesOf(path("t.wav")) == reference) << threads << " threads, blocks " << blocks;
    }
  }
}

TEST_F(RenderTool, BankIsRestoredThroughParameters) {
  // A bank whose program 4 has its own name and sound.
  testsupport::BankSpec bank;
  // 30 programs of 559 values, the counts the plug-in itself reports with --list. Names count from
  // 0 but --program counts from 1, so "Bank program 4" is program 5.
  for (int p = 0; p < 30; ++p) {
    testsupport::ProgramSpec spec;
    spec.name = "Bank program " + std::to_string(p);
    // The remainder runs from 0 to 16, so the values lie from 0 to 1 in steps of 1/16, which a
    // float holds exactly. Program p = 4, parameter i = 1 gives (7 + 52) % 17 = 8, that is 0.5.
    // The factor 13 makes neighbouring programs differ.
    for (int i = 0; i < 559; ++i)
      spec.values[static_cast<std::size_t>(i)] = static_cast<float>(((i * 7 + p * 13) % 17) / 16.0);
    spec.values[0] = 1.0f;
    spec.values[7] = 0.0f;  // pattern 1; and no pattern button at exactly 1.0
    // Must come after the fill, which would press a button by chance: for p = 4 and i = 24 it
    // gives (168 + 52) % 17 = 16, that is exactly 1.0.
    for (int b = 22; b < 32; ++b) spec.values[static_cast<std::size_t>(b)] = 0.0f;
    bank.programs.push_back(spec);
  }
  const std::vector<std::uint8_t> bytes = testsupport::writeBank(bank);
  // Binary mode keeps the bytes as they are, and the stream closes with the statement, before the
  // tool opens the bank.
  std::ofstream(path("b.fxb"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  // With --list no audio files are named; the names must come from the bank and not from the
  // plug-in's own programs.
  const ToolRun list = runTool("--bank " + path("b.fxb") + " --program 5 --list");
  ASSERT_EQ(list.code, 0) << list.out;
  EXPECT_NE(list.out.find("  5  Bank program 4"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find(" 30  Bank program 29"), std::string::npos);

  // The same sound as when the plug-in loads the bank itself, as its default bank (a copy of
  // the plug-in in a folder with the bank).
  fs::create_directories(dir_ / "installed");
  fs::copy_file(host::executableFolder() + "/gatewright.so", path("installed/gatewright.so"));
  fs::copy_file(path("b.fxb"), path("installed/BLM-Gatewright-default.fxb"));
  const std::string in = writeInput("in.wav", 1, 1.5, render::Encoding::float32);
  // Two routes to one sound: in this run the tool reads the bank and sets the parameters, in the
  // next the plug-in reads the same file itself. Program, input and format are alike, so a
  // difference can only come from the restoring.
  ASSERT_EQ(runTool("--quiet --bits float --bank " + path("b.fxb") + " --program 5 " + in + " " +
                    path("bank.wav"))
                .code,
            0);
  ASSERT_EQ(runTool("--quiet --bits float --plugin " + path("installed/gatewright.so") +
                    " --program 5 " + in + " " + path("own.wav"))
                .code,
            0);
  // The control: if both runs above had ignored the bank, they would still agree with each other,
  // but also with this one.
  ASSERT_EQ(runTool("--quiet --bits float --program 5 " + in + " " + path("factory.wav")).code, 0);
  EXPECT_TRUE(sameSamples(read(path("bank.wav")), read(path("own.wav"))));
  EXPECT_FALSE(sameSamples(read(path("bank.wav")),
                           read(path("factory.wav"))));  // the bank made a difference
}

TEST_F(RenderTool, ListShowsNamesProgramsAndParameterDisplays) {
  const ToolRun r = runTool("--list");
  ASSERT_EQ(r.code, 0) << r.out;
  // Some texts include the padding between label and value, so a change in the table's layout
  // fails here as well as a wrong value.
  for (const char* text :
       {"unique ID:  'BLgw'", "inputs:     2", "programs:   30", "parameters: 559", "Attack",
        "Release", "Smooth", "Factor", "Shuffle", "Cutoff", "Rez", "Pattern", "Filter", "   30  "})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

// Block size 1 is what shows the timing. A pattern that took effect only after the first block
// would come one sample late there but a whole block late in p2.wav, and the two would differ.
TEST_F(RenderTool, PatternOptionSelectsFromTheFirstSample) {
  const std::string in = writeInput("in.wav", 1, 1.0, render::Encoding::float32);
  ASSERT_EQ(
      runTool("--quiet --bits float --program 1 --pattern 0 " + in + " " + path("p1.wav")).code, 0);
  ASSERT_EQ(
      runTool("--quiet --bits float --program 1 --pattern 1 " + in + " " + path("p2.wav")).code, 0);
  ASSERT_EQ(runTool("--quiet --bits float --program 1 --pattern 1 --block 1 " + in + " " +
                    path("p2b.wav"))
                .code,
            0);
  EXPECT_FALSE(sameSamples(read(path("p1.wav")), read(path("p2.wav"))));
  EXPECT_TRUE(sameSamples(read(path("p2.wav")), read(path("p2b.wav"))));
}

TEST_F(RenderTool, HostModesReachThePlugin) {
  // Without time info the plug-in plays at its own tempo: not what 90 bpm gives.
  const std::string in = writeInput("in.wav", 1, 2.0, render::Encoding::float32);
  ASSERT_EQ(
      runTool("--quiet --bits float --program 2 --bpm 90 " + in + " " + path("full.wav")).code, 0);
  // In this mode, with the transport stopped, the result must equal that of the default mode: the
  // tempo alone has to be enough for the plug-in.
  ASSERT_EQ(runTool("--quiet --bits float --program 2 --bpm 90 --host tempo-at --stopped " + in +
                    " " + path("tempo.wav"))
                .code,
            0);
  ASSERT_EQ(runTool("--quiet --bits float --program 2 --bpm 90 --stopped " + in + " " +
                    path("stopped.wav"))
                .code,
            0);
  // Without time info the 90 bpm can't reach the plug-in. At 44.1 kHz a beat lasts 21000 samples
  // at its own 126 bpm but 29400 at 90 bpm, so the outputs must part.
  ASSERT_EQ(runTool("--quiet --bits float --program 2 --bpm 90 --host none " + in + " " +
                    path("none.wav"))
                .code,
            0);
  EXPECT_TRUE(
      sameSamples(read(path("tempo.wav")), read(path("stopped.wav"))));  // the tempo is heard
  EXPECT_FALSE(
      sameSamples(read(path("none.wav")), read(path("stopped.wav"))));  // 126 bpm of its own
}

TEST_F(RenderTool, DemoWritesSoundAndPicture) {
  const ToolRun r = runTool("--demo " + path("demo.wav") + " --plot " + path("demo.png"));
  ASSERT_EQ(r.code, 0) << r.out;
  // The message is required only where the stereo edition was built; without it the rest of the
  // test still holds.
  if (fs::exists(host::executableFolder() + "/gatewright-stereo.so")) {
    EXPECT_NE(r.out.find("through gatewright-stereo.so as a stereo pair"), std::string::npos)
        << r.out;
  }
  const render::AudioData demo = read(path("demo.wav"));
  EXPECT_EQ(demo.channels.size(), 2u);
  // One bar is rounded first and then taken four times: 4 * 60 / 128 * 44100 = 82687.5 becomes
  // 82688, and four of them make 330752 frames. Rounding the whole length instead would give
  // 330750.
  EXPECT_EQ(demo.frames(), 4 * static_cast<std::int64_t>(4 * 60.0 / 128.0 * 44100 + 0.5));
  EXPECT_GT(rms(demo.channels[0]), 0.01);
  const std::vector<char> png = bytesOf(path("demo.png"));
  ASSERT_GT(png.size(), 1000u);
  // A PNG begins with the byte 0x89 and then these three letters, hence the offset of 1. The size
  // check above makes the read valid.
  EXPECT_EQ(std::string(png.data() + 1, 3), "PNG");
  // The demo makes its own input, and nothing but the two requested files may stay behind.
  EXPECT_EQ(files(), (std::vector<std::string>{"demo.png", "demo.wav"}));
}

// The editor drawn off-screen: a 600 x 198 picture that differs between programs, and the
// usual exit codes for a program outside the bank or a missing bank.
TEST_F(RenderTool, EditorPictureOfAProgram) {
  // In a PNG the 8 bytes of signature and the 8 of the first chunk's length and type come before
  // its data, so the width starts at byte 16 and the height at byte 20.
  const auto pngSize = [](const std::vector<char>& png) {
    auto word = [&](int at) {
      // Big-endian, high byte first: 600 is 00 00 02 58, or 2 * 256 + 88. The casts matter where
      // char is signed: 198 is the byte C6, which would otherwise become -58 and fill the upper
      // bits with ones.
      return (static_cast<unsigned char>(png[at]) << 24) |
             (static_cast<unsigned char>(png[at + 1]) << 16) |
             (static_cast<unsigned char>(png[at + 2]) << 8) |
             static_cast<unsigned char>(png[at + 3]);
    };
    return std::make_pair(word(16), word(20));  // width and height of the IHDR chunk
  };
  ASSERT_EQ(runTool("--editor-png " + path("first.png")).code, 0);
  ASSERT_EQ(runTool("--editor-png " + path("acid.png") + " --program 22").code, 0);
  const std::vector<char> first = bytesOf(path("first.png"));
  // The height's last byte is at index 23, so at least 24 bytes are needed before pngSize may
  // look.
  ASSERT_GT(first.size(), 24u);
  EXPECT_EQ(std::string(first.data() + 1, 3), "PNG");
  EXPECT_EQ(pngSize(first), std::make_pair(600, 198));
  EXPECT_NE(first, bytesOf(path("acid.png")));

  EXPECT_EQ(runTool("--editor-png " + path("none.png") + " --program 31").code,
            render::kExitOutOfRange);
  EXPECT_EQ(runTool("--editor-png " + path("none.png") + " --bank " + path("missing.fxb")).code,
            render::kExitInputMissing);
  // Both failing runs named none.png, so its absence here shows that neither left a picture.
  EXPECT_EQ(files(), (std::vector<std::string>{"acid.png", "first.png"}));
}

// A chain in which each output is the next input, so each format is both written and read. The
// sound passes through the plug-in each time, which is why only channels and length are compared.
TEST_F(RenderTool, OtherFormatsThroughLibsndfile) {
  const std::string in = writeInput("in.wav", 2, 0.5);
  ASSERT_EQ(runTool("--quiet " + in + " " + path("out.flac")).code, 0);
  ASSERT_EQ(runTool("--quiet " + path("out.flac") + " " + path("again.aiff")).code, 0);
  // The name "back" has no extension to tell the format, so --format must.
  ASSERT_EQ(
      runTool("--quiet --format wav --bits 16 " + path("again.aiff") + " " + path("back")).code, 0);
  const render::AudioData back = read(path("back"));
  EXPECT_EQ(back.channels.size(), 2u);
  EXPECT_EQ(back.frames(), read(in).frames());
}

// A 5.1 file keeps its speakers, and float files carry a header other readers take without
// a word: libsndfile and sox read what was written.
TEST_F(RenderTool, WavOutputsKeepSpeakersAndCompleteHeaders) {
  render::AudioData surround = read(writeInput("plain51.wav", 6, 0.3));
  std::string error;
  // 0x3F has its six lowest bits set, one speaker for each of the six channels: front left and
  // right, centre, low frequency, back left and right.
  ASSERT_EQ(render::writeWav(path("in51.wav"), surround, render::Encoding::pcm24, error, 0x3F),
            render::AudioError::none);
  ASSERT_EQ(runTool("--quiet " + path("in51.wav") + " " + path("out51.wav")).code, 0);
  ASSERT_EQ(
      runTool("--quiet --bits float " + writeInput("in.wav", 2, 0.3) + " " + path("float.wav"))
          .code,
      0);
  std::unique_ptr<render::AudioSource> source;
  render::AudioFormat format;
  // The tool's own reader looks first; libsndfile below then confirms the same file independently,
  // so an error shared by our writer and reader can't pass.
  ASSERT_EQ(render::openAudioSource(path("out51.wav"), source, format, error),
            render::AudioError::none);
  EXPECT_EQ(source->channels(), 6);
  EXPECT_EQ(source->channelMask(), 0x3Fu);
#if __has_include(<sndfile.h>)
  {
    // For reading, sf_open wants the format field to be zero; it fills in the rest itself.
    SF_INFO info{};
    SNDFILE* f = sf_open(path("out51.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    // A plain WAV header has no place for a speaker mask; the extensible form does.
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAVEX);
    int map[6] = {};
    // The size is passed in bytes, and the call succeeds only if the file really carries a map for
    // its channels.
    ASSERT_EQ(sf_command(f, SFC_GET_CHANNEL_MAP_INFO, map, sizeof map), SF_TRUE);
    const int speakers[6] = {SF_CHANNEL_MAP_LEFT,      SF_CHANNEL_MAP_RIGHT,
                             SF_CHANNEL_MAP_CENTER,    SF_CHANNEL_MAP_LFE,
                             SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT};
    EXPECT_TRUE(std::equal(map, map + 6, speakers));
    sf_close(f);
    // Formats libsndfile writes with speakers keep them too, and give them back.
    for (const char* name : {"out51.caf", "out51.rf64"}) {
      ASSERT_EQ(runTool("--quiet " + path("in51.wav") + " " + path(name)).code, 0) << name;
      SNDFILE* other = sf_open(path(name).c_str(), SFM_READ, &info);
      ASSERT_NE(other, nullptr) << name << ": " << sf_strerror(nullptr);
      int otherMap[6] = {};
      ASSERT_EQ(sf_command(other, SFC_GET_CHANNEL_MAP_INFO, otherMap, sizeof otherMap), SF_TRUE)
          << name;
      EXPECT_TRUE(std::equal(otherMap, otherMap + 6, speakers)) << name;
      sf_close(other);
    }
    // The way back: the mask must survive being read from a CAF file, not only being written to
    // one.
    ASSERT_EQ(runTool("--quiet " + path("out51.caf") + " " + path("back51.wav")).code, 0);
    std::unique_ptr<render::AudioSource> back;
    ASSERT_EQ(render::openAudioSource(path("back51.wav"), back, format, error),
              render::AudioError::none);
    EXPECT_EQ(back->channelMask(), 0x3Fu);
    SNDFILE* g = sf_open(path("float.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(g, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_FLOAT);
    // Frames count one sample per channel together, so the stereo file has as many frames as it
    // has samples in one channel.
    EXPECT_EQ(info.frames, read(path("in.wav")).frames());
    sf_close(g);
  }
#endif
  // Skipping ends the test here, after the checks that need no sox have already run.
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sox installed";
  for (const char* name : {"out51.wav", "float.wav"}) {
    // The second argument is put in front of the tool's command line. The closing ":" is the
    // shell's no-op and swallows that command as its arguments, so only sox runs.
    const ToolRun info = runTool("", "sox --i " + path(name) + " 2>&1; : ");
    EXPECT_EQ(info.out.find("WARN"), std::string::npos) << name << ":\n" << info.out;
    // The first letter tells the files apart: out51.wav must show 6 channels, float.wav 2.
    EXPECT_NE(info.out.find(std::string("Channels       : ") + (name[0] == 'o' ? "6" : "2")),
              std::string::npos)
        << name << ":\n"
        << info.out;
  }
}

// Without --plugin the tool looks in its own folder (also when started through a link),
// then lib/vst/gatewright beside its bin folder, then ~/.vst/gatewright, and says which.
TEST_F(RenderTool, FindsItsPluginWhereTheInstallersPutIt) {
  const std::string built = host::executableFolder();
  const std::string in = writeInput("in.wav", 1, 0.2);
  // Copies the plug-in together with its default bank; overwriting lets a folder be filled again
  // without an error.
  const auto install = [&](const std::string& folder) {
    fs::create_directories(folder);
    for (const char* file : {"gatewright.so", "BLM-Gatewright-default.fxb"})
      fs::copy_file(built + "/" + file, folder + "/" + file, fs::copy_options::overwrite_existing);
  };
  // The executable is copied because the search starts from its own folder: the built one has the
  // plug-in beside it and would look no further.
  const auto tool = [&](const std::string& folder) {
    fs::create_directories(folder);
    fs::copy_file(built + "/gatewright-render", folder + "/gatewright-render",
                  fs::copy_options::overwrite_existing);
    return folder + "/gatewright-render";
  };
  // A home folder of the test's own, so that a plug-in installed in the user's real one can't be
  // found.
  const std::string home = path("home");
  fs::create_directories(home);
  // A render by the tool at `exe` with this HOME: what it says.
  const auto renders = [&](const std::string& exe) {
    // The command stands in front of the usual one, and "exit $?" ends the shell with this tool's
    // code before the usual one can run.
    return runTool(
        "", "HOME=" + home + " " + exe + " " + in + " " + path("o.wav") + " 2>&1; exit $?; ");
  };
  const std::string alone = tool(path("alone/bin"));
  // The system folder is the last place searched and the test can't empty it, so the "found
  // nowhere" case is checked only when nothing is installed there.
  const bool packaged = fs::exists("/usr/lib/vst/gatewright/gatewright.so");
  if (!packaged) {
    const ToolRun none = renders(alone);
    EXPECT_EQ(none.code, render::kExitPluginLoad) << none.out;
    // The message must name the four folders in the order in which they are searched.
    EXPECT_NE(none.out.find("no gatewright.so in " + path("alone/bin") + ", " + path("alone") +
                            "/lib/vst/gatewright, " + home +
                            "/.vst/gatewright or /usr/lib/vst/gatewright"),
              std::string::npos)
        << none.out;
  }
  // The folders are filled from the later place in the search to the earlier, and nothing is
  // removed. Each new copy therefore has to win over the ones already there, which proves the
  // order and not just the places.
  install(home + "/.vst/gatewright");
  EXPECT_NE(renders(alone).out.find("(found in " + home + "/.vst/gatewright)"), std::string::npos);
  install(path("alone/lib/vst/gatewright"));
  EXPECT_NE(renders(alone).out.find("(found in " + path("alone/lib/vst/gatewright") + ")"),
            std::string::npos);
  // install.sh's layout: the tool beside the plug-ins, a link to it in a bin folder.
  install(path("beside"));
  tool(path("beside"));
  fs::create_directories(path("local/bin"));
  // The link's folder holds no plug-in, and the home folder still does. Finding the one in
  // "beside" shows that the link is followed to the real executable before the search starts.
  fs::create_symlink(path("beside/gatewright-render"), path("local/bin/gatewright-render"));
  const ToolRun linked = renders(path("local/bin/gatewright-render"));
  EXPECT_EQ(linked.code, 0) << linked.out;
  EXPECT_NE(linked.out.find("(found in " + path("beside") + ")"), std::string::npos) << linked.out;
  // --plugin names its own.
  EXPECT_EQ(runTool("--plugin " + built + "/gatewright.so " + in + " " + path("o.wav"))
                .out.find("(found in"),
            std::string::npos);
}

// --- third-party plug-ins from Debian packages ----------------------------------------------

TEST_F(RenderTool, RendersThroughPackagedPlugins) {
  struct Plugin {
    const char* path;
    const char* package;
    const char* settings;
  } plugins[] = {
      {"/usr/lib/vst/lsp-plugins/gate-mono.so", "lsp-plugins-vst", ""},
      {"/usr/lib/vst/ZamComp-vst.so", "zam-plugins", ""},
      {"/usr/lib/vst/ZamDelay-vst.so", "zam-plugins", ""},
      {"/usr/lib/vst/MaBitcrush-vst.so", "dpf-plugins-vst", ""},
  };
  const std::string in = writeInput("in.wav", 2, 1.0, render::Encoding::float32);
  // Counts the plug-ins that passed every check; it decides at the end whether the test says
  // enough.
  int rendered = 0;
  for (const Plugin& p : plugins) {
    // A missing package is only noted, so the test runs with whatever is installed.
    if (!fs::exists(p.path)) {
      std::printf("skipped %s: package %s is not installed\n", p.path, p.package);
      continue;
    }
    // Leaks inside another vendor's plug-in are not ours to report (sanitizer builds).
    const std::string env = "ASAN_OPTIONS=detect_leaks=0 ";
    const ToolRun list = runTool(std::string("--list --plugin ") + p.path, env);
    ASSERT_EQ(list.code, 0) << list.out;
    EXPECT_NE(list.out.find("parameters:"), std::string::npos);
    const ToolRun r = runTool(std::string("--quiet --bits float --tail 0.5 --plugin ") + p.path +
                                  " " + in + " " + path("out.wav"),
                              env);
    ASSERT_EQ(r.code, 0) << p.path << "\n" << r.out;
    const render::AudioData out = read(path("out.wav"));
    ASSERT_EQ(out.channels.size(), 2u) << p.path;
    // The tail of 0.5 s at 44100 Hz adds 22050 frames to the input's length.
    EXPECT_EQ(out.frames(), read(in).frames() + 22050) << p.path;
    for (const auto& ch : out.channels) {
      // ASSERT stops at the first NaN or infinity; EXPECT could report one failure for each
      // sample.
      for (float x : ch) ASSERT_TRUE(std::isfinite(x)) << p.path;
      EXPECT_GT(rms(ch), 1e-4) << p.path << " gave silence";
    }
    ++rendered;
  }
  // With fewer than two the test counts as skipped instead of passed, so a machine without the
  // packages doesn't look like a success.
  if (rendered < 2)
    GTEST_SKIP() << "fewer than two packaged VST 2 plug-ins installed (" << rendered << ")";
}

}  // namespace
