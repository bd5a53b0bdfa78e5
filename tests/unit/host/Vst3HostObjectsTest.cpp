// The VST 3 test host's own objects: what a plug-in sees of streams, parameter queues,
// attribute lists and time, and the ring that joins the host's threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

#include "host/SpscRing.h"
#include "host/Vst3HostObjects.h"
#include "host/Vst3Instance.h"
#include "host/Vst3Module.h"

namespace host {
namespace {

// Each case seeks, then reads one byte and compares it with the digit at that place. The text is
// the digits in order, so the character read names its own offset.
TEST(Vst3MemoryStream, ReadsBackWhatWasWrittenFromAnySeekBase) {
  Ref<MemoryStream> stream(new MemoryStream());
  char text[] = "0123456789";
  vst3::int32 written = 0;
  ASSERT_EQ(stream->write(text, 10, &written), vst3::kResultOk);
  EXPECT_EQ(written, 10);

  // The cases share one stream, so their order counts. Set 3 reads '3' and leaves the position at
  // 4; end - 2 is 8, reads '8' and leaves 9; current - 4 is then 5. Moving a row changes what the
  // last one must expect.
  struct Case {
    vst3::int64 pos;
    vst3::int32 mode;
    char expected;
  } cases[] = {
      {3, vst3::kIBSeekSet, '3'}, {-2, vst3::kIBSeekEnd, '8'}, {-4, vst3::kIBSeekCur, '5'}};
  for (const Case& c : cases) {
    vst3::int64 at = -1;
    ASSERT_EQ(stream->seek(c.pos, c.mode, &at), vst3::kResultOk);
    char got = 0;
    vst3::int32 read = 0;
    ASSERT_EQ(stream->read(&got, 1, &read), vst3::kResultOk);
    EXPECT_EQ(read, 1);
    EXPECT_EQ(got, c.expected) << "seek " << c.pos << " mode " << c.mode;
  }
  // The last read left the position at 6, so this seek would land at -94, before the start. Mode 7
  // is none of the three bases. Both calls also pass no place for the resulting position.
  EXPECT_NE(stream->seek(-100, vst3::kIBSeekCur, nullptr), vst3::kResultOk);
  EXPECT_NE(stream->seek(0, 7, nullptr), vst3::kResultOk);
}

// A fault is set at a byte position, not at a number of calls. All 32 bytes are there, so whatever
// goes wrong comes from the fault and not from the end of the data.
TEST(Vst3MemoryStream, FaultsFailOrShortenReadsFromTheirPosition) {
  std::vector<std::uint8_t> bytes(32, 7);
  char buffer[32];
  vst3::int32 read = -1;

  Ref<MemoryStream> failing(new MemoryStream(bytes));
  failing->setFault(MemoryStream::Fault::readFails, 10);
  // Bytes 0 to 7 lie before the fault at 10, so this read is whole. The next one would cover 8 to
  // 15 and cross it, so it fails and reports no bytes, not even the two before the fault.
  EXPECT_EQ(failing->read(buffer, 8, &read), vst3::kResultOk);
  EXPECT_EQ(read, 8);
  EXPECT_NE(failing->read(buffer, 8, &read), vst3::kResultOk);
  EXPECT_EQ(read, 0);

  Ref<MemoryStream> shortening(new MemoryStream(bytes));
  shortening->setFault(MemoryStream::Fault::readEndsEarly, 10);
  // Sixteen bytes are asked for and the ten before the fault arrive; the next read gives none.
  // Both answer kResultOk, so a reader notices the early end only by looking at the count.
  EXPECT_EQ(shortening->read(buffer, 16, &read), vst3::kResultOk);
  EXPECT_EQ(read, 10);
  EXPECT_EQ(shortening->read(buffer, 16, &read), vst3::kResultOk);
  EXPECT_EQ(read, 0);
}

// Points go in one at a time in the order listed, and after each one the answered index is used to
// read it back. The whole queue is compared with the expected list only at the end.
TEST(Vst3ParamValueQueue, AddPointKeepsOffsetOrderAndReplacesEqualOffsets) {
  struct Case {
    std::vector<std::pair<int, double>> added;
    std::vector<std::pair<int, double>> expected;
  } cases[] = {
      {{{5, 0.5}, {1, 0.1}, {9, 0.9}}, {{1, 0.1}, {5, 0.5}, {9, 0.9}}},
      {{{4, 0.2}, {4, 0.3}}, {{4, 0.3}}},
      {{{0, 1.0}, {7, 0.0}, {3, 0.5}, {7, 0.25}}, {{0, 1.0}, {3, 0.5}, {7, 0.25}}},
  };
  // In the third case 0, 7 and 3 settle as 0, 3, 7, and the second 7 overwrites the value 0.0 with
  // 0.25 at index 2. Four adds therefore leave three points.
  for (const Case& c : cases) {
    ParamValueQueue queue(4);
    queue.reset(12);
    for (const auto& p : c.added) {
      vst3::int32 index = -1;
      queue.addPoint(p.first, p.second, index);
      vst3::int32 offset = -1;
      double value = -1;
      ASSERT_EQ(queue.getPoint(index, offset, value), vst3::kResultOk);
      EXPECT_EQ(offset, p.first);  // the index answered is where the point went
    }
    // A point added twice instead of replaced shows up here as a wrong count, before the loop
    // reads by index.
    ASSERT_EQ(queue.getPointCount(), static_cast<vst3::int32>(c.expected.size()));
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      vst3::int32 offset = -1;
      double value = -1;
      queue.getPoint(static_cast<vst3::int32>(i), offset, value);
      EXPECT_EQ(offset, c.expected[i].first);
      EXPECT_EQ(value, c.expected[i].second);
    }
  }
}

// Queues take their index from the first use of their id: 3 gets 0, 8 gets 1 and 11 gets 2. Asking
// for 3 again finds the queue already there, which is why it ends with two points.
TEST(Vst3ParameterChanges, OneQueuePerIdAndNoneAfterClear) {
  ParameterChanges changes(2, 2);
  changes.queueOf(3).append(0, 0.1);
  changes.queueOf(8).append(1, 0.2);
  changes.queueOf(3).append(2, 0.3);
  changes.queueOf(11).append(0, 0.4);  // past the room made: grows
  ASSERT_EQ(changes.getParameterCount(), 3);
  EXPECT_EQ(changes.getParameterData(0)->getParameterId(), 3u);
  EXPECT_EQ(changes.getParameterData(0)->getPointCount(), 2);
  EXPECT_EQ(changes.getParameterData(2)->getParameterId(), 11u);
  // Three queues make 3 the first index past the end. That and a negative index answer null.
  EXPECT_EQ(changes.getParameterData(3), nullptr);
  EXPECT_EQ(changes.getParameterData(-1), nullptr);
  vst3::int32 index = -1;
  // Adding an id that already has a queue answers that queue and its index, 1, and makes no second
  // one.
  EXPECT_EQ(changes.addParameterData(8, index)->getParameterId(), 8u);
  EXPECT_EQ(index, 1);
  changes.clear();
  EXPECT_EQ(changes.getParameterCount(), 0);
  // The id was in use before clear, so an empty queue here shows that its old points do not come
  // back with it.
  EXPECT_EQ(changes.queueOf(8).getPointCount(), 0);
}

TEST(Vst3AttributeList, KeepsKindsApartAndTruncatesStrings) {
  Ref<HostAttributeList> list(new HostAttributeList());
  list->setInt("n", 42);
  list->setFloat("f", 0.5);
  list->setString("s", u"pattern");
  const std::uint8_t blob[3] = {1, 2, 3};
  list->setBinary("b", blob, 3);

  vst3::int64 n = 0;
  double f = 0;
  EXPECT_EQ(list->getInt("n", n), vst3::kResultOk);
  EXPECT_EQ(n, 42);
  // A value is answered only as the kind it was set with: 0.5 is not turned into an integer, nor
  // 42 into a float.
  EXPECT_NE(list->getInt("f", n), vst3::kResultOk);
  EXPECT_NE(list->getFloat("n", f), vst3::kResultOk);
  EXPECT_NE(list->getInt("missing", n), vst3::kResultOk);
  // The size is passed in bytes, and the array holds four characters. "pattern" is cut to three,
  // and the fourth place takes the ending zero, without which the u16string below would read past
  // the array.
  vst3::TChar text[4];
  EXPECT_EQ(list->getString("s", text, sizeof text), vst3::kResultOk);
  EXPECT_EQ(std::u16string(text), u"pat");
  const void* data = nullptr;
  vst3::uint32 size = 0;
  // The result and the size are asserted first, because the last check reads the third byte
  // through the answered pointer.
  ASSERT_EQ(list->getBinary("b", data, size), vst3::kResultOk);
  ASSERT_EQ(size, 3u);
  EXPECT_EQ(static_cast<const std::uint8_t*>(data)[2], 3);
}

// More names than the list keeps in itself, each set twice: every name keeps its own, last
// value, and a name set again with another kind has only the new one.
TEST(Vst3AttributeList, ManyNamesKeepTheirLastValuesAndKinds) {
  Ref<HostAttributeList> list(new HostAttributeList());
  const std::string names[] = {"id", "value", "row", "command", "a", "bb", "a long name here"};
  // The first round stores 0 to 6 and the second 100 to 106, so a value below 100 found later
  // would be one left over from the first round.
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < std::size(names); ++i)
      list->setInt(names[i].c_str(), static_cast<vst3::int64>(100 * round + i));
  list->setFloat("row", 0.25);
  for (std::size_t i = 0; i < std::size(names); ++i) {
    vst3::int64 n = -1;
    if (names[i] == "row") {
      double f = 0;
      EXPECT_NE(list->getInt("row", n), vst3::kResultOk);
      ASSERT_EQ(list->getFloat("row", f), vst3::kResultOk);
      EXPECT_EQ(f, 0.25);
      continue;
    }
    ASSERT_EQ(list->getInt(names[i].c_str(), n), vst3::kResultOk) << names[i];
    EXPECT_EQ(n, static_cast<vst3::int64>(100 + i)) << names[i];
  }
}

// The record's fields hold the same values in every case and only its flags change, so a value
// passed on without its flag would be seen.
TEST(Vst3ProcessContext, CarriesOnlyWhatTheTimeRecordMarksValid) {
  vst::VstTimeInfo time{};
  time.samplePos = 44100.0;
  time.sampleRate = 48000.0;
  time.ppqPos = 2.5;
  time.tempo = 128.0;
  time.barStartPos = 0.0;
  time.timeSigNumerator = 3;
  time.timeSigDenominator = 4;
  using P = vst3::ProcessContext;
  struct Case {
    vst::int32 flags;
    vst3::uint32 state;
  } cases[] = {
      {0, 0},
      {vst::kVstTransportPlaying, P::kPlaying},
      {vst::kVstTempoValid | vst::kVstPpqPosValid, P::kTempoValid | P::kProjectTimeMusicValid},
      {vst::kVstTransportPlaying | vst::kVstBarsValid | vst::kVstTimeSigValid,
       P::kPlaying | P::kBarPositionValid | P::kTimeSigValid},
  };
  for (const Case& c : cases) {
    time.flags = c.flags;
    const P context = processContextOf(time);
    EXPECT_EQ(context.state, c.state) << "flags " << c.flags;
    // Sample position and sample rate are expected even with no flag set; tempo and time signature
    // must read 0 without theirs, though the record holds 128 and 3/4.
    EXPECT_EQ(context.projectTimeSamples, 44100);
    EXPECT_EQ(context.sampleRate, 48000.0);
    EXPECT_EQ(context.tempo, (c.flags & vst::kVstTempoValid) ? 128.0 : 0.0);
    EXPECT_EQ(context.timeSigNumerator, (c.flags & vst::kVstTimeSigValid) ? 3 : 0);
  }
}

TEST(Vst3SpscRing, RefusesWhenFullAndKeepsOrderAcrossThreads) {
  SpscRing<int> small(2);
  EXPECT_TRUE(small.push(1));
  EXPECT_TRUE(small.push(2));
  // A full ring turns the new value away and keeps the old ones: the pop below still answers 1.
  EXPECT_FALSE(small.push(3));
  int value = 0;
  EXPECT_TRUE(small.pop(value));
  EXPECT_EQ(value, 1);

  SpscRing<int> ring(64);
  constexpr int kCount = 100000;
  std::thread producer([&] {
    // The counter moves on only when the push was taken, so a value refused by the full ring is
    // tried again and none is skipped.
    for (int i = 0; i < kCount;)
      if (ring.push(i)) ++i;
  });
  int expected = 0;
  // With 64 places for 100000 values the ring is reused many times over. A lost, doubled or
  // swapped value breaks the count at once.
  while (expected < kCount) {
    if (ring.pop(value)) {
      ASSERT_EQ(value, expected);
      ++expected;
    }
  }
  producer.join();
}

TEST(Vst3Module, BundleFolderLeadsToThisPlatformsBinary) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("gw-bundle-" + std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id())));
  // The generic form uses forward slashes on Windows too, which lets the expected paths be built
  // by appending text.
  const std::string bundle = (folder / "Some.vst3").generic_string();
  // Only the bundle folder itself is made. The binary need not exist, since its path is worked out
  // from the folder's name.
  std::filesystem::create_directories(bundle);
#if defined(_WIN64)
  const std::string expected = bundle + "/Contents/x86_64-win/Some.vst3";
#elif defined(_WIN32)
  const std::string expected = bundle + "/Contents/x86-win/Some.vst3";
#else
  const std::string expected = bundle + "/Contents/x86_64-linux/Some.so";
#endif
  EXPECT_EQ(Vst3Module::binaryOf(bundle), expected);
  // A slash at the end must not hide the name "Some", from which the binary's name is made.
  EXPECT_EQ(Vst3Module::binaryOf(bundle + "/"), expected);
  EXPECT_EQ(Vst3Module::binaryOf(bundle + "/Contents/x86_64-linux/Some.so"),
            bundle + "/Contents/x86_64-linux/Some.so");  // no folder: the binary itself
  std::filesystem::remove_all(folder);
}

TEST(Vst3Module, RefusesFilesThatAreNoModule) {
  std::string error;
  // A failed open answers null and leaves its reason in the string.
  EXPECT_EQ(Vst3Module::open("no-such-file.vst3", error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace host
