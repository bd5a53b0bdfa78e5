// Declarations of the VST 2 binary interface, as the plug-in and its hosts use it.
// Written from the published facts of the interface (layouts, numbers, calling rules).
#pragma once

#include <cstdint>

#if defined(_WIN32)
// On 32-bit Windows the caller clears the stack under this convention. Host and plug-in are built
// separately, so a function pointer with another convention would unbalance the stack at the call.
#define VSTCALLBACK __cdecl
#else
#define VSTCALLBACK
#endif

namespace vst {

using int32 = std::int32_t;
using intptr = std::intptr_t;

// Packs four characters into one number with the first in the highest byte, whatever the machine's
// byte order: 'V', 's', 't', 'P' are 0x56, 0x73, 0x74, 0x50 and give 0x56737450.
constexpr int32 fourCharCode(char a, char b, char c, char d) {
  // Going through unsigned char keeps a character of 0x80 or more from sign-extending over the
  // other bytes, and shifting as uint32 keeps the top byte out of a signed shift.
  return static_cast<int32>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
                            (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
                            (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
                            static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

constexpr int32 kEffectMagic = fourCharCode('V', 's', 't', 'P');

// Declared ahead because the function types below take AEffect pointers, while the record itself
// holds members of those types.
struct AEffect;

extern "C" {
using audioMasterCallback = intptr(VSTCALLBACK*)(AEffect* effect, int32 opcode, int32 index,
                                                 intptr value, void* ptr, float opt);
using AEffectDispatcherProc = intptr(VSTCALLBACK*)(AEffect* effect, int32 opcode, int32 index,
                                                   intptr value, void* ptr, float opt);
using AEffectProcessProc = void(VSTCALLBACK*)(AEffect* effect, float** inputs, float** outputs,
                                              int32 sampleFrames);
using AEffectSetParameterProc = void(VSTCALLBACK*)(AEffect* effect, int32 index, float value);
using AEffectGetParameterProc = float(VSTCALLBACK*)(AEffect* effect, int32 index);
using VstPluginMainProc = AEffect*(VSTCALLBACK*)(audioMasterCallback host);
}

// Host and plug-in read this record directly from memory, so the order, types and widths of the
// members are part of the interface. EffectBase keeps one as a member and hands out its address.
struct AEffect {
  int32 magic;
  AEffectDispatcherProc dispatcher;
  AEffectProcessProc process;
  AEffectSetParameterProc setParameter;
  AEffectGetParameterProc getParameter;
  int32 numPrograms;
  int32 numParams;
  int32 numInputs;
  int32 numOutputs;
  // A combination of AEffectFlags bits.
  int32 flags;
  // Pointer-sized, so on x86-64 four bytes of padding follow flags and this member starts at
  // offset 64; on 32-bit Windows it follows at once, at offset 40.
  intptr resvd1;
  intptr resvd2;
  int32 initialDelay;
  int32 realQualities;
  int32 offQualities;
  float ioRatio;
  void* object;
  void* user;
  int32 uniqueID;
  int32 version;
  AEffectProcessProc processReplacing;
  // Starts at offset 128 on x86-64 and ends at 188; alignment to 8 rounds the record up to 192. On
  // 32-bit Windows it runs from 84 to exactly 144.
  char future[60];
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(AEffect) == 144, "AEffect must be 144 bytes on 32-bit Windows");
#elif defined(__x86_64__) || defined(_WIN64)
static_assert(sizeof(AEffect) == 192, "AEffect must be 192 bytes on x86-64");
#endif

// Each value is a single bit, so flags can be set and cleared independently: effFlagsHasEditor
// with effFlagsCanReplacing is 17.
enum AEffectFlags : int32 {
  effFlagsHasEditor = 1,
  effFlagsHasClip = 2,
  effFlagsHasVu = 4,
  effFlagsCanMono = 8,
  effFlagsCanReplacing = 16,
  effFlagsProgramChunks = 32,
  effFlagsIsSynth = 256,
  effFlagsNoSoundInStop = 512,
};

// Only the first number is written out and each later one is the previous plus one, so an entry
// must stay in place even if no code here handles it. Removing one would renumber all that follow.
enum AEffectOpcodes : int32 {
  effOpen = 0,
  effClose,
  effSetProgram,
  effGetProgram,
  effSetProgramName,
  effGetProgramName,
  effGetParamLabel,
  effGetParamDisplay,
  effGetParamName,
  effGetVu,
  effSetSampleRate,
  effSetBlockSize,
  effMainsChanged,
  effEditGetRect,
  effEditOpen,
  effEditClose,
  effEditDraw,
  effEditMouse,
  effEditKey,
  effEditIdle,
  effEditTop,
  effEditSleep,
  effIdentify,
  effGetChunk,
  effSetChunk,
  effProcessEvents,
  effCanBeAutomated,
  effString2Parameter,
  effGetNumProgramCategories,
  effGetProgramNameIndexed,
  effCopyProgram,
  effConnectInput,
  effConnectOutput,
  effGetInputProperties,
  effGetOutputProperties,
  effGetPlugCategory,
  effGetCurrentPosition,
  effGetDestinationBuffer,
  effOfflineNotify,
  effOfflinePrepare,
  effOfflineRun,
  effProcessVarIo,
  effSetSpeakerArrangement,
  effSetBlockSizeAndSampleRate,
  effSetBypass,
  effGetEffectName,
  effGetErrorText,
  effGetVendorString,
  effGetProductString,
  effGetVendorVersion,
  effVendorSpecific,
  effCanDo,
  effGetTailSize,
  effIdle,
  effGetIcon,
  effSetViewPosition,
  effGetParameterProperties,
  effKeysRequired,
  effGetVstVersion,
  effEditKeyDown,
  effEditKeyUp,
  effSetEditKnobMode,
  effGetMidiProgramName,
  effGetCurrentMidiProgram,
  effGetMidiProgramCategory,
  effHasMidiProgramsChanged,
  effGetMidiKeyName,
  effBeginSetProgram,
  effEndSetProgram,
};
// Catches an entry added or dropped above, but not two entries swapped, which leaves the last
// number at 68.
static_assert(effEndSetProgram == 68, "opcode numbering");

// Numbers are explicit because the list has gaps, such as 5, 9 and 12.
enum AudioMasterOpcodes : int32 {
  audioMasterAutomate = 0,
  audioMasterVersion = 1,
  audioMasterCurrentId = 2,
  audioMasterIdle = 3,
  audioMasterPinConnected = 4,
  audioMasterWantMidi = 6,
  audioMasterGetTime = 7,
  audioMasterProcessEvents = 8,
  audioMasterTempoAt = 10,
  audioMasterGetNumAutomatableParameters = 11,
  audioMasterIOChanged = 13,
  audioMasterNeedIdle = 14,
  audioMasterSizeWindow = 15,
  audioMasterGetSampleRate = 16,
  audioMasterGetBlockSize = 17,
  audioMasterGetCurrentProcessLevel = 23,
  audioMasterGetVendorString = 32,
  audioMasterGetProductString = 33,
  audioMasterGetVendorVersion = 34,
  audioMasterCanDo = 37,
  audioMasterGetLanguage = 38,
  audioMasterGetDirectory = 41,
  audioMasterUpdateDisplay = 42,
  audioMasterBeginEdit = 43,
  audioMasterEndEdit = 44,
};

// Eight doubles come before six int32, which leaves no padding between members: 64 + 24 = 88
// bytes.
struct VstTimeInfo {
  double samplePos;
  double sampleRate;
  double nanoSeconds;
  double ppqPos;
  double tempo;
  double barStartPos;
  double cycleStartPos;
  double cycleEndPos;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  int32 smpteOffset;
  int32 smpteFrameRate;
  int32 samplesToNextClock;
  int32 flags;
};

// The low four bits describe the transport; the bits from 0x100 up tell which optional fields are
// filled in. Test kVstTempoValid before using tempo, for example.
enum VstTimeInfoFlags : int32 {
  kVstTransportChanged = 0x1,
  kVstTransportPlaying = 0x2,
  kVstTransportCycleActive = 0x4,
  kVstTransportRecording = 0x8,
  kVstNanosValid = 0x100,
  kVstPpqPosValid = 0x200,
  kVstTempoValid = 0x400,
  kVstBarsValid = 0x800,
  kVstCyclePosValid = 0x1000,
  kVstTimeSigValid = 0x2000,
  kVstSmpteValid = 0x4000,
  kVstClockValid = 0x8000,
};

// ERect: four int16, top, left, bottom, right.
struct ERect {
  // The vertical edge comes first, unlike the left, top order of a Windows RECT, so the two cannot
  // be copied member by member in order.
  std::int16_t top;
  std::int16_t left;
  std::int16_t bottom;
  std::int16_t right;
};

// Counts up from 1 to 16 at VKEY_PAGEDOWN, which leaves 0 free to mean no virtual key.
enum VstVirtualKey : int32 {
  VKEY_BACK = 1,
  VKEY_TAB,
  VKEY_CLEAR,
  VKEY_RETURN,
  VKEY_PAUSE,
  VKEY_ESCAPE,
  VKEY_SPACE,
  VKEY_NEXT,
  VKEY_END,
  VKEY_HOME,
  VKEY_LEFT,
  VKEY_UP,
  VKEY_RIGHT,
  VKEY_DOWN,
  VKEY_PAGEUP,
  VKEY_PAGEDOWN,
};

// Bits that add up when keys are held together: shift with control is 9.
enum VstModifierKey : int32 {
  MODIFIER_SHIFT = 1,
  MODIFIER_ALTERNATE = 2,
  MODIFIER_COMMAND = 4,
  MODIFIER_CONTROL = 8,
};

// Host text buffers: what the interface promises, terminating zero included.
constexpr int kVstMaxParamStrLen = 8 + 1;
// With the terminator counted, 23 characters of a name remain; copyHostText given this size cuts a
// longer one there.
constexpr int kVstMaxProgNameLen = 24;
constexpr int kVstMaxVendorStrLen = 64;
constexpr int kVstMaxProductStrLen = 64;
constexpr int kVstMaxEffectNameLen = 32;

constexpr int32 kPlugCategUnknown = 0;

}  // namespace vst
