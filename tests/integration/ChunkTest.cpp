// The chunk a host saves in its song: every program, their names and the current program
// come back in a new instance; the program chunk restores only the current program; damaged
// or foreign chunks are refused whole and change nothing; a song saved as parameter values
// only still restores; and a bank a host saved as a chunk ('FBCh') serves as default bank.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "host/BankFile.h"
#include "tests/integration/support/Platform.h"
#include "tests/integration/support/PluginFixture.h"
#include "tests/integration/support/ProgramModel.h"

namespace gwit {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kUniqueId = 0x424C6777;  // 'BLgw'
constexpr std::size_t kRecord = 56 + 4 * 559;
constexpr std::size_t kBankImage = 156 + 30 * kRecord;
constexpr std::size_t kBankChunk = kBankImage + 12 + 4 * 30;
constexpr std::size_t kProgramChunk = kRecord + 12 + 4;

// Stored pattern 9's last value, which has no parameter index: read through the edit view
// with pattern 9 made current for a moment.
float lastStoredValue(host::Plugin& plugin, int program) {
  plugin.setProgram(program);
  const float pattern = plugin.getParameter(7);
  plugin.setParameter(7, 1.0f);
  const float value = plugin.getParameter(79);
  plugin.setParameter(7, pattern);
  return value;
}

// Everything the host can see of an instance, gathered through parameters and names.
struct Observed {
  std::vector<std::vector<float>> values;
  std::vector<std::string> names;
  std::vector<float> lastValues;
  int current = 0;
};

Observed observe(host::Plugin& plugin) {
  Observed o;
  o.current = plugin.program();
  for (int p = 0; p < kNumPrograms; ++p) {
    o.values.push_back(readProgram(plugin, p));
    o.names.push_back(plugin.programName());
    o.lastValues.push_back(lastStoredValue(plugin, p));
  }
  plugin.setProgram(o.current);
  return o;
}

// Differences between two observations, as text; empty when they agree bit for bit.
std::string differences(const Observed& a, const Observed& b) {
  std::string out;
  if (a.current != b.current)
    out += " current program " + std::to_string(a.current) + " vs " + std::to_string(b.current);
  for (int p = 0; p < kNumPrograms; ++p) {
    const std::string d = gwit::differences(a.values[p], b.values[p]);
    if (!d.empty()) out += " program " + std::to_string(p) + ":" + d;
    if (a.names[p] != b.names[p]) out += " name " + a.names[p] + " vs " + b.names[p];
    if (std::memcmp(&a.lastValues[p], &b.lastValues[p], sizeof(float)) != 0)
      out += " last value of program " + std::to_string(p);
  }
  return out;
}

// The host's text as it is: the plug-in cuts it after 23 characters.
void rename(host::Plugin& plugin, const char* name) {
  std::string text(name);
  plugin.dispatch(vst::effSetProgramName, 0, 0, text.data());
}

// A musician's session: edits in two programs, one of them with pattern 9's last step, names,
// values no knob gives (the parameters store any float), and program 17 left current.
void editSession(host::Plugin& plugin) {
  plugin.setProgram(3);
  rename(plugin, "Bass Chop");
  plugin.setParameter(0, 0.25f);                  // Attack
  plugin.setParameter(3, 0.5f);                   // Factor
  plugin.setParameter(80 + 2 * 48 + 17, 0.125f);  // pattern 2, row 1, step 1
  plugin.setParameter(7, 5.0f / 9.0f);            // pattern 5 current
  plugin.setParameter(32 + 4, 0.0f);              // through the edit view: pattern 5 step 4
  plugin.setParameter(6, 1.75f);                  // Rez beyond the knob's range
  plugin.setProgram(17);
  rename(plugin, "Lead stutter with a very long name");  // cut after 23 characters
  plugin.setParameter(8, 0.3f);                          // Filter
  plugin.setParameter(7, 1.0f);  // pattern 9: its last step through the view
  plugin.setParameter(79, 0.375f);
  plugin.setParameter(7, 4.0f / 9.0f);  // then pattern 4 current
  plugin.setParameter(558, -0.5f);
  plugin.setParameter(100, std::numeric_limits<float>::quiet_NaN());
}

class ChunkTest : public PluginFixture {
 protected:
  // A second instance of the installation (one at a time: on Windows the registry names only
  // one folder), with every program at its defaults while the bank declares none.
  std::unique_ptr<host::Plugin> freshInstance() {
    CreatedInstance created = installation.instantiate(otherHost);
    EXPECT_TRUE(created.messages.empty());
    return std::move(created.plugin);
  }
  host::Host otherHost;
};

TEST_F(ChunkTest, ANewInstanceRestoredFromTheBankChunkHoldsEveryProgram) {
  editSession(fx());
  const Bytes chunk = fx().chunk();
  ASSERT_EQ(chunk.size(), kBankChunk);
  const Observed saved = observe(fx());
  ASSERT_EQ(saved.current, 17);
  ASSERT_EQ(saved.names[3], "Bass Chop");
  ASSERT_EQ(saved.names[17], "Lead stutter with a ver");
  ASSERT_EQ(saved.lastValues[17], 0.375f);
  ASSERT_TRUE(std::isnan(saved.values[17][100]));

  std::unique_ptr<host::Plugin> restored = freshInstance();
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->setChunk(chunk), 1);
  EXPECT_EQ(restored->program(), 17) << "the saved current program is not current";
  EXPECT_EQ(differences(observe(*restored), saved), "");
  EXPECT_EQ(restored->chunk(), chunk) << "the restored instance gives another chunk";
}

TEST_F(ChunkTest, TheProgramChunkRestoresOnlyTheCurrentProgram) {
  editSession(fx());
  fx().setProgram(3);
  const Bytes chunk = fx().chunk(true);
  ASSERT_EQ(chunk.size(), kProgramChunk);
  const Observed source = observe(fx());

  std::unique_ptr<host::Plugin> target = freshInstance();
  ASSERT_NE(target, nullptr);
  target->setProgram(8);
  rename(*target, "Kept");
  target->setParameter(200, 0.625f);
  target->setProgram(9);
  target->setParameter(1, 0.5f);
  target->setProgram(8);
  Observed expected = observe(*target);
  expected.values[8] = source.values[3];
  expected.names[8] = source.names[3];
  expected.lastValues[8] = source.lastValues[3];

  EXPECT_EQ(target->setChunk(chunk, true), 1);
  EXPECT_EQ(target->program(), 8) << "a program chunk changed the current program";
  EXPECT_EQ(differences(observe(*target), expected), "");
}

// The words of a big-endian chunk, read and written in place.
std::uint32_t wordAt(const Bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
         std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}
void putWord(Bytes& b, std::size_t at, std::uint32_t w) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
}
std::function<void(Bytes&)> setWord(std::size_t at, std::uint32_t w) {
  return [at, w](Bytes& b) { putWord(b, at, w); };
}
std::function<void(Bytes&)> cutTo(std::size_t size) {
  return [size](Bytes& b) { b.resize(size); };
}
std::function<void(Bytes&)> addWord(std::uint32_t w) {
  return [w](Bytes& b) { b.resize(b.size() + 4), putWord(b, b.size() - 4, w); };
}

struct Damage {
  const char* name;
  bool program;  // to the program chunk, else to the bank chunk
  std::function<void(Bytes&)> apply;
  bool refused = true;               // the fields that are not read change nothing
  bool givenAsTheOtherKind = false;  // a bank chunk handed over as a program or the reverse
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

constexpr std::size_t kRecord17 = 156 + 17 * kRecord;
constexpr std::size_t kTrailer = kBankImage;
constexpr std::size_t kProgramTrailer = kRecord;

const Damage kDamages[] = {
    // Cut inside or after each field.
    {"empty", false, cutTo(0)},
    {"inside the chunk magic", false, cutTo(3)},
    {"after the byte size", false, cutTo(8)},
    {"after the format magic", false, cutTo(12)},
    {"after the program count", false, cutTo(28)},
    {"after the bank header", false, cutTo(156)},
    {"inside the first record's header", false, cutTo(156 + 30)},
    {"inside the first record's values", false, cutTo(156 + 56 + 1000)},
    {"after the first record", false, cutTo(156 + kRecord)},
    {"inside record 18", false, cutTo(kRecord17 + kRecord + 7)},
    {"after the last record: no trailer", false, cutTo(kTrailer)},
    {"after the tag", false, cutTo(kTrailer + 4)},
    {"after the trailer version", false, cutTo(kTrailer + 8)},
    {"after the current program", false, cutTo(kTrailer + 12)},
    {"one byte short of the last value", false, cutTo(kBankChunk - 1)},
    {"a word too many", false, addWord(0)},
    {"program: inside the header", true, cutTo(20)},
    {"program: inside the values", true, cutTo(56 + 4 * 300 + 2)},
    {"program: no trailer", true, cutTo(kRecord)},
    {"program: no last value", true, cutTo(kProgramTrailer + 12)},
    {"program: a word too many", true, addWord(0)},
    // Each header field wrong.
    {"chunk magic", false, setWord(0, 0x43636E4C)},
    {"byte size", false, setWord(4, 0)},
    {"format magic 'FBCh'", false, setWord(8, 0x46424368)},
    {"format version 2", false, setWord(12, 2)},
    {"format version 0", false, setWord(12, 0)},
    {"another plug-in's ID", false, setWord(16, 0x41424344)},
    {"29 programs", false, setWord(24, 29)},
    {"31 programs", false, setWord(24, 31)},
    {"record 0 chunk magic", false, setWord(156, 0)},
    {"record 17 byte size", false, setWord(kRecord17 + 4, kRecord)},
    {"record 29 format magic 'FxBk'", false, setWord(156 + 29 * kRecord + 8, 0x4678426B)},
    {"record 17 format version", false, setWord(kRecord17 + 12, 2)},
    {"record 17 another plug-in's ID", false, setWord(kRecord17 + 16, 0x41424344)},
    {"record 17 with 558 values", false, setWord(kRecord17 + 24, 558)},
    {"record 17 with 560 values", false, setWord(kRecord17 + 24, 560)},
    {"trailer tag", false, setWord(kTrailer, 0x47775375)},
    {"trailer version 2", false, setWord(kTrailer + 4, 2)},
    {"trailer version 0", false, setWord(kTrailer + 4, 0)},
    {"current program 30", false, setWord(kTrailer + 8, 30)},
    {"current program -1", false, setWord(kTrailer + 8, 0xFFFFFFFF)},
    {"program: chunk magic", true, setWord(0, 0)},
    {"program: format magic 'FPCh'", true, setWord(8, 0x46504368)},
    {"program: another plug-in's ID", true, setWord(16, 0x41424344)},
    {"program: 560 values", true, setWord(24, 560)},
    {"program: trailer tag", true, setWord(kProgramTrailer, 0)},
    {"program: trailer version 2", true, setWord(kProgramTrailer + 4, 2)},
    {"program: current program 30", true, setWord(kProgramTrailer + 8, 30)},
    // A bank handed over as a program and the other way round.
    {"the bank chunk given as a program", false, [](Bytes&) {}, true, true},
    {"a program chunk given as the bank", true, [](Bytes&) {}, true, true},
    // Fields that are not read: a later release of the plug-in writes its own version.
    {"effect version 2", false, setWord(20, 2), false},
    {"record 17 effect version 2", false, setWord(kRecord17 + 20, 2), false},
    {"reserved bytes", false, setWord(100, 0x12345678), false},
};

class DamagedChunkTest : public ChunkTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedChunkTest, RefusedWholeAndNothingChanges) {
  // The target holds a session of its own; the damaged chunk comes from another.
  editSession(fx());
  fx().setProgram(5);
  rename(fx(), "Source");
  Bytes chunk = fx().chunk(GetParam().program);
  ASSERT_FALSE(chunk.empty());
  GetParam().apply(chunk);

  std::unique_ptr<host::Plugin> target = freshInstance();
  ASSERT_NE(target, nullptr);
  target->setProgram(12);
  rename(*target, "Target");
  target->setParameter(300, 0.75f);
  const Observed before = observe(*target);
  const Bytes chunkBefore = target->chunk();

  const vst::intptr answer =
      target->setChunk(chunk, GetParam().program != GetParam().givenAsTheOtherKind);
  if (GetParam().refused) {
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(differences(observe(*target), before), "");
    EXPECT_EQ(target->chunk(), chunkBefore);
  } else {
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(observe(*target).names[GetParam().program ? 12 : 5], "Source");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedChunkTest, ::testing::ValuesIn(kDamages));

TEST_F(ChunkTest, NoBytesOrNoPointerIsRefused) {
  const Bytes before = fx().chunk();
  std::uint8_t byte = 0;
  EXPECT_EQ(fx().dispatch(vst::effSetChunk, 0, 0, &byte), 0);
  EXPECT_EQ(fx().dispatch(vst::effSetChunk, 0, -1, &byte), 0);
  EXPECT_EQ(fx().dispatch(vst::effSetChunk, 0, static_cast<vst::intptr>(kBankChunk), nullptr), 0);
  EXPECT_EQ(fx().dispatch(vst::effGetChunk, 0, 0, nullptr), 0);
  if (sizeof(vst::intptr) > 4) {
    // A 64-bit host's size whose low 32 bits alone would be the chunk's size.
    Bytes chunk = before;
    const auto wide =
        static_cast<vst::intptr>((std::int64_t{1} << 32) + static_cast<std::int64_t>(chunk.size()));
    EXPECT_EQ(fx().dispatch(vst::effSetChunk, 0, wide, chunk.data()), 0);
  }
  EXPECT_EQ(fx().chunk(), before);
}

TEST_F(ChunkTest, EveryValueNaNRestoresNaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::uint32_t nanBits;
  std::memcpy(&nanBits, &nan, sizeof nanBits);
  Bytes chunk = fx().chunk();
  for (int p = 0; p < 30; ++p)
    for (int j = 0; j < 559; ++j) putWord(chunk, 156 + p * kRecord + 56 + 4 * j, nanBits);
  for (int p = 0; p < 30; ++p) putWord(chunk, kTrailer + 12 + 4 * p, nanBits);

  std::unique_ptr<host::Plugin> target = freshInstance();
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(target->setChunk(chunk), 1);
  const Observed o = observe(*target);
  for (int p = 0; p < 30; ++p) {
    for (int j = 0; j < 559; ++j) {
      // Pattern picks pattern 0 for NaN; 9..31 store nothing.
      if (j == 7 || (j >= 9 && j < 32))
        EXPECT_EQ(o.values[p][j], 0.0f) << "program " << p << " index " << j;
      else
        EXPECT_TRUE(std::isnan(o.values[p][j])) << "program " << p << " index " << j;
    }
    EXPECT_TRUE(std::isnan(o.lastValues[p])) << "program " << p;
  }
  // The chunk taken again says the same, apart from the values that store nothing.
  const Bytes again = target->chunk();
  for (int p = 0; p < 30; ++p) {
    for (int j = 0; j < 559; ++j) {
      if (j != 7 && !(j >= 9 && j < 32)) {
        ASSERT_EQ(wordAt(again, 156 + p * kRecord + 56 + 4 * j), nanBits) << p << " " << j;
      }
    }
  }
}

// A host that saves only the current program's parameter values (as for a plug-in without
// chunks) writes them back into program 0 of a new instance: they restore as before.
TEST_F(ChunkTest, ASessionOfParameterValuesOnlyStillRestores) {
  editSession(fx());
  fx().setProgram(3);
  std::vector<float> saved(559);
  for (int i = 0; i < 559; ++i) saved[i] = fx().getParameter(i);

  std::unique_ptr<host::Plugin> restored = freshInstance();
  ASSERT_NE(restored, nullptr);
  for (int i = 0; i < 559; ++i) restored->setParameter(i, saved[i]);
  EXPECT_EQ(gwit::differences(readProgram(*restored, 0), saved), "");
}

// A bank a host saved of this plug-in or of its stereo edition ('FBCh' holding the bank
// chunk) serves as the default bank; every other 'FBCh' file is corrupted, as before.
struct ChunkBankCase {
  const char* name;
  std::function<Bytes(const Bytes& chunk)> file;
  bool loads;
};

void PrintTo(const ChunkBankCase& c, std::ostream* out) { *out << c.name; }

Bytes savedByHost(const Bytes& chunk) {
  return host::encodeChunkFile(chunk, true, kUniqueId, 1, 30, 17);
}

const ChunkBankCase kChunkBanks[] = {
    {"the bank chunk", savedByHost, true},
    {"the bank chunk, surplus bytes after it",
     [](const Bytes& c) {
       Bytes f = savedByHost(c);
       f.resize(f.size() + 10, 0xAB);
       return f;
     },
     true},
    {"the bank chunk cut by one byte",
     [](const Bytes& c) { return savedByHost(Bytes(c.begin(), c.end() - 1)); }, false},
    {"a chunk size beyond the file",
     [](const Bytes& c) {
       Bytes f = savedByHost(c);
       putWord(f, 156, static_cast<std::uint32_t>(c.size() + 1));
       return f;
     },
     false},
    {"the stereo edition's saved bank",
     [](const Bytes& c) {
       Bytes stereo = c;
       const std::uint32_t kStereoId = 0x424C6773;  // 'BLgs'
       putWord(stereo, 16, kStereoId);
       for (int p = 0; p < 30; ++p) putWord(stereo, 156 + p * kRecord + 16, kStereoId);
       return host::encodeChunkFile(stereo, true, static_cast<std::int32_t>(kStereoId), 1, 30, 17);
     },
     true},
    {"the chunk of another plug-in",
     [](const Bytes& c) {
       Bytes f = savedByHost(c);
       putWord(f, 160 + 16, 0x41424344);
       return f;
     },
     false},
    {"another plug-in's opaque chunk", [](const Bytes&) { return savedByHost(Bytes(5000, 0x11)); },
     false},
    {"the header alone",
     [](const Bytes& c) {
       Bytes f = savedByHost(c);
       f.resize(156);
       return f;
     },
     false},
};

class ChunkBankTest : public ChunkTest, public ::testing::WithParamInterface<ChunkBankCase> {};

TEST_P(ChunkBankTest, LoadsOnlyThisPluginsChunk) {
  editSession(fx());
  const Bytes chunk = fx().chunk();
  Observed saved = observe(fx());
  saved.current = 0;  // construction ends with program 0, whatever the bank says
  const Observed defaults = observe(*freshInstance());

  installation.writeBank(GetParam().file(chunk));
  CreatedInstance created = installation.instantiate(otherHost);
  ASSERT_NE(created.plugin, nullptr);
  host::Plugin& loaded = *created.plugin;
  EXPECT_EQ(loaded.program(), 0);
  std::string invisible;
  const bool messagesVisible = platform::loadMessagesVisible(invisible);
  if (GetParam().loads) {
    EXPECT_EQ(differences(observe(loaded), saved), "");
    if (messagesVisible) {
      EXPECT_TRUE(created.messages.empty());
    }
  } else {
    EXPECT_EQ(differences(observe(loaded), defaults), "");
    if (messagesVisible) {
      EXPECT_EQ(created.messages, std::vector<LoadMessage>{loadError(kCorruptedMessage)});
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ChunkBankTest, ::testing::ValuesIn(kChunkBanks));

}  // namespace
}  // namespace gwit
