// The dispatcher's fixed answers, and every opcode with arguments a careless host might pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "tests/integration/support/GuardedBuffer.h"
#include "tests/integration/support/PluginFixture.h"
#include "tests/integration/support/ProgramModel.h"

namespace gwit {
namespace {

using DispatcherTest = PluginFixture;

// The loop in FixedAnswers passes a null pointer and opt 0.0f with each row, so a row holds just
// what varies: index, value and the exact return value. An opcode that needs a buffer or opt does
// not fit this table.
struct FixedAnswer {
  const char* name;
  vst::int32 opcode;
  vst::int32 index;
  vst::intptr value;
  vst::intptr answer;
};

// The rows run from top to bottom on one instance, so whatever an earlier row sets is still in
// force for the later ones. The four CanBeAutomated rows show that the index is not checked: 558
// is the last of the 559 parameters, while -1 and 100000 name none, yet each gets 1.
TEST_F(DispatcherTest, FixedAnswers) {
  const FixedAnswer table[] = {
      {"GetVstVersion", vst::effGetVstVersion, 0, 0, 2200},
      {"Identify", vst::effIdentify, 0, 0, vst::fourCharCode('N', 'v', 'E', 'f')},
      {"CanBeAutomated 0", vst::effCanBeAutomated, 0, 0, 1},
      {"CanBeAutomated 558", vst::effCanBeAutomated, 558, 0, 1},
      {"CanBeAutomated -1", vst::effCanBeAutomated, -1, 0, 1},
      {"CanBeAutomated 100000", vst::effCanBeAutomated, 100000, 0, 1},
      {"GetNumProgramCategories", vst::effGetNumProgramCategories, 0, 0, 1},
      {"ConnectInput", vst::effConnectInput, 0, 1, 1},
      {"ConnectOutput", vst::effConnectOutput, 1, 0, 1},
      {"KeysRequired", vst::effKeysRequired, 0, 0, 1},
      {"GetCurrentMidiProgram", vst::effGetCurrentMidiProgram, 0, 0, -1},
      {"GetPlugCategory", vst::effGetPlugCategory, 0, 0, 0},
      {"SetBlockSizeAndSampleRate", vst::effSetBlockSizeAndSampleRate, 0, 256, 1},
      {"SetSampleRate", vst::effSetSampleRate, 0, 0, 0},
      {"SetBlockSize", vst::effSetBlockSize, 0, 256, 0},
      {"MainsChanged off", vst::effMainsChanged, 0, 0, 0},
      {"MainsChanged on", vst::effMainsChanged, 0, 1, 0},
      {"Open", vst::effOpen, 0, 0, 0},
      {"GetProgram", vst::effGetProgram, 0, 0, 0},
      {"GetTailSize", vst::effGetTailSize, 0, 0, 0},
      {"GetVendorVersion", vst::effGetVendorVersion, 0, 0, 0},
      {"Idle", vst::effIdle, 0, 0, 0},
      {"SetBypass", vst::effSetBypass, 0, 1, 0},
      // The editor's requests while its window is closed (opening needs a window).
      {"EditClose", vst::effEditClose, 0, 0, 0},
      {"EditIdle", vst::effEditIdle, 0, 0, 0},
      {"EditKeyDown", vst::effEditKeyDown, 'a', vst::VKEY_LEFT, -1},
      {"EditKeyUp", vst::effEditKeyUp, 'a', vst::VKEY_LEFT, -1},
      {"SetEditKnobMode", vst::effSetEditKnobMode, 0, 2, 1},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a wrong answer, and the row's name
  // tells which one failed.
  for (const FixedAnswer& row : table)
    EXPECT_EQ(fx().dispatch(row.opcode, row.index, row.value, nullptr, 0.0f), row.answer)
        << row.name;
}

// The opcode takes the address of a pointer and stores there the address of a rectangle that stays
// the plug-in's, so the test frees nothing.
TEST_F(DispatcherTest, EditGetRectHandsOutTheEditorsRectangle) {
  vst::ERect* rect = nullptr;
  EXPECT_EQ(fx().dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
  // Since rect started as null, this shows that the dispatcher stored something. It has to stop
  // the test on failure because the next lines dereference rect.
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  // With top and left at 0, bottom and right are the editor's height and width: 198 high, 600
  // wide.
  EXPECT_EQ(rect->bottom, 198);
  EXPECT_EQ(rect->right, 600);
}

TEST_F(DispatcherTest, CanDoAnswersZeroForAnyText) {
  // The element type is spelled out because a bare braced list mixing string literals with nullptr
  // has no single type to deduce.
  for (const char* text : std::initializer_list<const char*>{
           "sendVstEvents", "receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo",
           "plugAsChannelInsert", "bypass", "", nullptr}) {
    SCOPED_TRACE(text ? text : "(null)");
    // Null gets a branch of its own because strcpy and EXPECT_STREQ below need real text.
    if (!text) {
      EXPECT_EQ(fx().dispatch(vst::effCanDo, 0, 0, nullptr), 0);
      continue;
    }
    // The dispatcher takes a non-const pointer, so each text goes into a writable array. The
    // longest ones have 19 characters, 20 bytes with the terminating zero, well within 64. The
    // comparison after the call shows that the question was only read.
    char copy[64] = {};
    std::strcpy(copy, text);
    EXPECT_EQ(fx().dispatch(vst::effCanDo, 0, 0, copy), 0);
    EXPECT_STREQ(copy, text);
  }
}

// Opcodes that answer 0 and must not write into the host's buffer.
TEST_F(DispatcherTest, TextRequestsTheEffectDoesNotAnswerLeaveTheBufferUntouched) {
  const struct {
    const char* name;
    vst::int32 opcode;
  } table[] = {
      {"GetEffectName", vst::effGetEffectName},
      {"GetProductString", vst::effGetProductString},
      {"GetErrorText", vst::effGetErrorText},
      {"GetProgramNameIndexed", vst::effGetProgramNameIndexed},
      {"GetInputProperties", vst::effGetInputProperties},
      {"GetOutputProperties", vst::effGetOutputProperties},
      {"GetParameterProperties", vst::effGetParameterProperties},
      {"GetMidiKeyName", vst::effGetMidiKeyName},
  };
  for (const auto& row : table) {
    // A new buffer for each row, so that the extent measured belongs to this opcode alone.
    GuardedBuffer buffer;
    EXPECT_EQ(fx().dispatch(row.opcode, 0, 0, buffer.data()), 0) << row.name;
    EXPECT_EQ(buffer.extentWritten(), 0u) << row.name << " wrote into the host's buffer";
  }
}

TEST_F(DispatcherTest, VendorStringIsBrightloom) {
  GuardedBuffer buffer;
  EXPECT_EQ(fx().dispatch(vst::effGetVendorString, 0, 0, buffer.data()), 1);
  EXPECT_EQ(buffer.text(), "brightloom");
  EXPECT_LE(buffer.extentWritten(), std::size_t{vst::kVstMaxVendorStrLen});
  // With nowhere to put the text the answer drops from 1 to 0.
  EXPECT_EQ(fx().dispatch(vst::effGetVendorString, 0, 0, nullptr), 0);
}

// Every value the host can read, across all programs, with the current program.
struct Observable {
  // The outer index is the program, the inner vector holds that program's parameter values. They
  // are compared exactly, without a tolerance.
  std::vector<std::vector<float>> programs;
  std::vector<std::string> names;
  vst::int32 current;
  bool operator==(const Observable& o) const {
    return programs == o.programs && names == o.names && current == o.current;
  }
};

// Reads the programs by walking through them, which can move the selection, so the current program
// is noted first and selected again at the end. programName takes no program number: names[p] is
// right only while readProgram leaves p selected.
Observable observe(host::Plugin& plugin) {
  const vst::int32 current = plugin.program();
  Observable o;
  for (int p = 0; p < kNumPrograms; ++p) {
    o.programs.push_back(readProgram(plugin, p));
    o.names.push_back(plugin.programName());
  }
  plugin.setProgram(current);
  o.current = current;
  return o;
}

TEST_F(DispatcherTest, MainsChangedChangesNothing) {
  // A new instance starts at program 0, so choosing program 4 makes a reset of the selection
  // visible in the comparison.
  fx().setProgram(4);
  fx().setParameter(2, 0.25f);
  fx().setParameter(7, 0.5f);
  const Observable before = observe(fx());
  // The log is emptied after the first observe and checked before the second, so that only calls
  // made during the four switches count.
  host.clearCalls();
  for (vst::intptr on : {0, 1, 0, 1}) fx().dispatch(vst::effMainsChanged, 0, on);
  EXPECT_TRUE(host.calls().empty());
  EXPECT_TRUE(observe(fx()) == before);
}

// The largest number of bytes each text request may write, terminating zero included.
std::size_t promisedTextSize(vst::int32 opcode) {
  // AnyOpcodeWithAnyArgumentsIsSafe uses this as the upper bound for each call. The default of 0
  // makes a single byte written by an unlisted opcode a failure; an opcode that starts to fill the
  // buffer needs a case here.
  switch (opcode) {
    case vst::effGetParamLabel:
    case vst::effGetParamDisplay:
    case vst::effGetParamName: return vst::kVstMaxParamStrLen;
    case vst::effGetProgramName: return vst::kVstMaxProgNameLen;
    case vst::effGetVendorString: return vst::kVstMaxVendorStrLen;
    case vst::effEditGetRect: return sizeof(vst::ERect*);  // the editor's rectangle
    case vst::effGetChunk: return sizeof(void*);           // the chunk's address
    default: return 0;                                     // nothing else writes text
  }
}

// The pointer is left out because each row is sent twice, once with null and once with a guarded
// buffer.
struct Arguments {
  vst::int32 index;
  vst::intptr value;
  float opt;
};

// Opcodes 0..300 and some far outside, except effClose and effEditOpen (whose pointer is
// the host's window), with null and with guarded pointers: no crash, no write past what the
// interface promises, and the instance still answers afterwards with its record intact.
TEST_F(DispatcherTest, AnyOpcodeWithAnyArgumentsIsSafe) {
  std::vector<vst::int32> opcodes;
  // effClose would end the instance that the remaining calls and the final checks still use.
  for (vst::int32 op = 0; op <= 300; ++op)
    if (op != vst::effClose && op != vst::effEditOpen) opcodes.push_back(op);
  for (vst::int32 op : {-1, -1000, 100000, std::numeric_limits<vst::int32>::min(),
                        std::numeric_limits<vst::int32>::max()})
    opcodes.push_back(op);
  // The third and fourth rows straddle the limits: 558 and 29 are the last parameter and program,
  // 559 and 30 the first beyond them. The last two pair the integer extremes with NaN and
  // infinity.
  const Arguments arguments[] = {
      {0, 0, 0.0f},
      {-1, -1, -1.0f},
      {558, 29, 1.0f},
      {559, 30, 44100.0f},
      {std::numeric_limits<vst::int32>::min(), std::numeric_limits<vst::intptr>::min(),
       std::numeric_limits<float>::quiet_NaN()},
      {std::numeric_limits<vst::int32>::max(), std::numeric_limits<vst::intptr>::max(),
       std::numeric_limits<float>::infinity()},
  };
  // A copy by value, to be compared with the live record after the loop; a reference would compare
  // the record with itself.
  const vst::AEffect before = *fx().effect();

  for (vst::int32 op : opcodes) {
    for (const Arguments& a : arguments) {
      fx().dispatch(op, a.index, a.value, nullptr, a.opt);
      GuardedBuffer buffer;
      fx().dispatch(op, a.index, a.value, buffer.data(), a.opt);
      EXPECT_LE(buffer.extentWritten(), promisedTextSize(op))
          << "opcode " << op << " index " << a.index << " wrote past the promised size";
    }
  }

  const vst::AEffect& after = *fx().effect();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "the AEffect record changed";
  // The loop may have left any program selected, so the instance is checked by a fresh selection
  // and its read-back, not by its previous state.
  EXPECT_EQ(fx().dispatch(vst::effGetVstVersion), 2200);
  fx().setProgram(3);
  EXPECT_EQ(fx().program(), 3);
  EXPECT_EQ(fx().parameterName(7), "Pattern");
}

}  // namespace
}  // namespace gwit
