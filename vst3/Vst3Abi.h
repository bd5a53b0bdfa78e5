// Declarations of the VST 3 binary interface, as the plug-in and its test host use it.
// Written from the published facts of the interface (identifiers, vtable slots, layouts,
// calling rules, result codes). Interfaces are classes of pure virtual methods in slot
// order; each carries its 16-byte identifier as `iid`, which is not part of its layout.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// On 32-bit Windows this convention has the called method remove its own arguments from the stack,
// so an override declared without the macro would not match its base. 64-bit Windows compilers
// accept the word and ignore it.
#define VST3CALL __stdcall
#else
#define VST3CALL
#endif

namespace vst3 {

using int8 = char;
using uint8 = std::uint8_t;
using char8 = char;
using char16 = char16_t;  // UTF-16 on every platform, never wchar_t
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using tresult = int32;
using TBool = uint8;
using TSize = int64;
using TSamples = int64;
using TChar = char16;
using FIDString = const char8*;
using CString = const char8*;
using TUID = char[16];
using String128 = TChar[128];
using ParamID = uint32;
using ParamValue = double;
using SampleRate = double;
using TQuarterNotes = double;
using Sample32 = float;
using Sample64 = double;
using SpeakerArrangement = uint64;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using ProgramListID = int32;
using KnobMode = int32;
using CtrlNumber = int16;
using FileDescriptor = int;
using TimerInterval = uint64;

// --- identifiers ------------------------------------------------------------------------

// A 16-byte identifier made of four 32-bit words. Windows lays the first two words out as a
// COM GUID (Data1 little-endian, then the two halves of the second word little-endian);
// elsewhere every word is big-endian. The last two words are big-endian everywhere.
struct Uid {
  // Plain char, as in TUID, so the array can be passed where a TUID parameter is expected without
  // a cast. Whether char is signed depends on the platform, which is why word() goes through
  // unsigned char.
  char bytes[16];

  // Being constexpr, this lets each interface below hold its identifier as a compile-time
  // constant. The words are written in the same order on every platform and only the resulting
  // bytes differ, so the constants need no platform switch of their own.
  static constexpr Uid fromWords(uint32 l1, uint32 l2, uint32 l3, uint32 l4) {
    // The empty braces zero the array first. Before C++20 a constexpr function may not leave a
    // local uninitialized, even when every byte is assigned afterwards.
    Uid id{};
#if defined(_WIN32)
    // For the first word 0x22888DDB the bytes become DB 8D 88 22, lowest byte first.
    id.bytes[0] = static_cast<char>(l1 & 0xFF);
    id.bytes[1] = static_cast<char>((l1 >> 8) & 0xFF);
    id.bytes[2] = static_cast<char>((l1 >> 16) & 0xFF);
    id.bytes[3] = static_cast<char>((l1 >> 24) & 0xFF);
    // The second word is two 16-bit halves, the high half first and each with its low byte first:
    // 0x156E45AE becomes 6E 15 AE 45. Treating it as one little-endian 32-bit word would give AE
    // 45 6E 15, a different identifier.
    id.bytes[4] = static_cast<char>((l2 >> 16) & 0xFF);
    id.bytes[5] = static_cast<char>((l2 >> 24) & 0xFF);
    id.bytes[6] = static_cast<char>(l2 & 0xFF);
    id.bytes[7] = static_cast<char>((l2 >> 8) & 0xFF);
#else
    // The shift runs 24, 16, 8, 0, so the highest byte comes first: 0x22888DDB becomes 22 88 8D DB
    // in bytes 0 to 3, and the second word fills bytes 4 to 7 in the same way.
    for (int i = 0; i < 4; ++i) {
      id.bytes[i] = static_cast<char>((l1 >> (24 - 8 * i)) & 0xFF);
      id.bytes[4 + i] = static_cast<char>((l2 >> (24 - 8 * i)) & 0xFF);
    }
#endif
    // Outside the platform switch, since bytes 8 to 15 have the same order on Windows and
    // elsewhere.
    for (int i = 0; i < 4; ++i) {
      id.bytes[8 + i] = static_cast<char>((l3 >> (24 - 8 * i)) & 0xFF);
      id.bytes[12 + i] = static_cast<char>((l4 >> (24 - 8 * i)) & 0xFF);
    }
    return id;
  }

  // The four words back from the bytes (the inverse of fromWords on this platform).
  constexpr uint32 word(int n) const {
    // The step through unsigned char matters where char is signed: byte 0xDB would otherwise widen
    // to 0xFFFFFFDB, and its upper ones would overwrite the other bytes in the OR.
    auto b = [this](int i) { return static_cast<uint32>(static_cast<unsigned char>(bytes[i])); };
#if defined(_WIN32)
    // Shifts bind tighter than the OR, so each byte is moved before they are joined: DB 8D 88 22
    // gives 0x22888DDB again.
    if (n == 0) return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
    // Bytes 4 and 5 are the high half and 6 and 7 the low half: 6E 15 AE 45 gives 0x156E45AE.
    if (n == 1) return b(4) << 16 | b(5) << 24 | b(6) | b(7) << 8;
#endif
    // n must be 0 to 3, since nothing checks it and 4 would read past the 16 bytes. On Windows
    // words 0 and 1 have returned already, so only words 2 and 3, at bytes 8 and 12, reach this
    // line.
    const int at = 4 * n;
    return b(at) << 24 | b(at + 1) << 16 | b(at + 2) << 8 | b(at + 3);
  }

  // Whether the 16 bytes at `other` are this identifier.
  bool equals(const char* other) const {
    // A null pointer counts as no match. Any other pointer must have 16 readable bytes behind it,
    // as its length cannot be checked here.
    if (!other) return false;
    // The raw bytes are compared, so both sides must be in this platform's layout. A zero byte is
    // ordinary data here, which rules out a string comparison.
    for (int i = 0; i < 16; ++i)
      if (bytes[i] != other[i]) return false;
    return true;
  }
};

// --- result codes -----------------------------------------------------------------------

// Windows answers COM result codes, other platforms small numbers; success is 0 on both.
#if defined(_WIN32)
constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);
// The same value as kResultTrue, so a switch cannot have a case for both.
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = 0;
// Not an error, but not success either. On Windows it is positive, so a COM-style sign test would
// take it for success; a caller that needs a yes has to compare with kResultOk or kResultTrue.
constexpr tresult kResultFalse = 1;
// The unsigned literal is above the largest int32, so the cast turns it into a negative number
// with the same 32 bits, as COM failure codes are.
constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);
constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);
constexpr tresult kInternalError = static_cast<tresult>(0x80004005u);
constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFu);
constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000Eu);
#else
// The only negative code in this set. The other failures are 2 to 6, so a test for a value below
// zero would miss them; compare with kResultOk instead.
constexpr tresult kNoInterface = -1;
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = 0;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = 2;
constexpr tresult kNotImplemented = 3;
constexpr tresult kInternalError = 4;
constexpr tresult kNotInitialized = 5;
constexpr tresult kOutOfMemory = 6;
#endif

// --- structures -------------------------------------------------------------------------
// Every structure has its natural layout on x86-64 (Linux and Windows) and on 32-bit Windows;
// the checks after each give the sizes and offsets the interface defines.

enum FactoryFlags : int32 {
  // These are bits to be combined in PFactoryInfo::flags. The values jump from 2 to 8, so a new
  // flag must not be numbered by counting on.
  kNoFlags = 0,
  kClassesDiscardable = 1,
  kLicenseCheck = 2,
  kComponentNonDiscardable = 8,
  kUnicode = 16,
};

// The largest int32, put in a class record's cardinality to say that the number of instances has
// no limit.
constexpr int32 kManyInstances = 0x7FFFFFFF;

// Bits for the classFlags field of PClassInfo2 and PClassInfoW; the first class record,
// PClassInfo, has no such field.
enum ClassFlags : uint32 {
  kDistributable = 1,
  kSimpleModeSupported = 2,
};

// The texts are fixed arrays inside the record, so a text with its closing zero must fit: at most
// 63 characters of vendor, for example. The arrays fill 64 + 256 + 128 = 448 bytes, which puts
// flags at 448 without padding.
struct PFactoryInfo {
  char8 vendor[64];
  char8 url[256];
  char8 email[128];
  int32 flags;
};

// The layout is 16 + 4 + 32 + 64 = 116 bytes, with name at 16 + 4 + 32 = 52.
struct PClassInfo {
  TUID cid;
  int32 cardinality;
  char8 category[32];
  char8 name[64];
};

// Its first 116 bytes match PClassInfo field for field, and classFlags follows directly at 116.
// Keep the shared part in step when either record is touched.
struct PClassInfo2 {
  TUID cid;
  int32 cardinality;
  char8 category[32];
  char8 name[64];
  uint32 classFlags;
  char8 subCategories[128];
  char8 vendor[64];
  char8 version[64];
  char8 sdkVersion[64];
};

// Not a widened copy throughout: category and subCategories stay 8-bit while name, vendor and the
// two versions are 16-bit. The 64 units of name take 128 bytes, which moves classFlags from 116 to
// 52 + 128 = 180.
struct PClassInfoW {
  TUID cid;
  int32 cardinality;
  char8 category[32];
  char16 name[64];
  uint32 classFlags;
  char8 subCategories[128];
  char16 vendor[64];
  char16 version[64];
  char16 sdkVersion[64];
};

// Host and plug-in are built separately and share these records as raw memory, so a moved field
// would be misread without any error. The checks turn such a change into a failed build.
static_assert(sizeof(PFactoryInfo) == 452 && offsetof(PFactoryInfo, flags) == 448, "PFactoryInfo");
static_assert(sizeof(PClassInfo) == 116 && offsetof(PClassInfo, name) == 52, "PClassInfo");
static_assert(sizeof(PClassInfo2) == 440 && offsetof(PClassInfo2, classFlags) == 116 &&
                  offsetof(PClassInfo2, subCategories) == 120 &&
                  offsetof(PClassInfo2, vendor) == 248 && offsetof(PClassInfo2, version) == 312 &&
                  offsetof(PClassInfo2, sdkVersion) == 376,
              "PClassInfo2");
static_assert(sizeof(PClassInfoW) == 696 && offsetof(PClassInfoW, name) == 52 &&
                  offsetof(PClassInfoW, classFlags) == 180 &&
                  offsetof(PClassInfoW, subCategories) == 184 &&
                  offsetof(PClassInfoW, vendor) == 312 && offsetof(PClassInfoW, version) == 440 &&
                  offsetof(PClassInfoW, sdkVersion) == 568,
              "PClassInfoW");

enum MediaTypes : int32 { kAudio = 0, kEvent = 1 };
enum BusDirections : int32 { kInput = 0, kOutput = 1 };
enum BusTypes : int32 { kMain = 0, kAux = 1 };
// Bits for BusInfo::flags, unlike the bus types above, which are plain alternatives.
enum BusFlags : uint32 { kDefaultActive = 1, kIsControlVoltage = 2 };
enum IoModes : int32 { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };
// The value in ProcessData::symbolicSampleSize decides which pointer of the AudioBusBuffers union
// may be read.
enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };
enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
constexpr uint32 kNoTail = 0;
// A marker and not a length: adding it to a sample count wraps around in 32 bits, so test for it
// before doing any sum with a tail.
constexpr uint32 kInfiniteTail = 0xFFFFFFFFu;

namespace speaker {
// An arrangement is a set of speakers with one bit each, so its channel count is the number of set
// bits. A speaker at bit 32 or above would need a 64-bit one to shift, as 1u has only 32 bits.
constexpr SpeakerArrangement kL = 1u << 0;
constexpr SpeakerArrangement kR = 1u << 1;
constexpr SpeakerArrangement kM = 1u << 19;
constexpr SpeakerArrangement kEmpty = 0;
// Mono is its own speaker at bit 19 (0x80000), not the left one, so a bus holding only kL has one
// channel and still differs from kMono.
constexpr SpeakerArrangement kMono = kM;
// Bits 0 and 1 together, so the value is 3 and the channel count 2.
constexpr SpeakerArrangement kStereo = kL | kR;
}  // namespace speaker

// Three 4-byte fields put name at 12; its 128 units of 2 bytes end at 268, where busType and flags
// complete the 276 bytes.
struct BusInfo {
  MediaType mediaType;
  BusDirection direction;
  int32 channelCount;
  String128 name;
  BusType busType;
  uint32 flags;
};

struct RoutingInfo {
  MediaType mediaType;
  int32 busIndex;
  int32 channel;
};

// The three integers end at byte 12, and four bytes of padding follow so that the double starts at
// 16.
struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  SampleRate sampleRate;
};

// One record describes one bus. Four padding bytes after numChannels put silenceFlags, with one
// bit for each channel, at 8. The pointer starts at 16, and the 64-bit field keeps the size at 24
// even where a pointer has four bytes.
struct AudioBusBuffers {
  int32 numChannels;
  uint64 silenceFlags;
  // Both members share the same storage, and nothing in this record says which one is meant; the
  // block's symbolicSampleSize does.
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};

struct Chord {
  uint8 keyNote;
  uint8 rootNote;
  int16 chordMask;
};

struct FrameRate {
  uint32 framesPerSecond;
  uint32 flags;
};

// The host's musical and transport position for a block. A field with a matching Valid bit in
// state holds meaning only when that bit is set, so test the bit before reading it; sampleRate and
// projectTimeSamples have no such bit.
struct ProcessContext {
  enum StatesAndFlags : uint32 {
    // Playing, cycle and recording are states of the transport and not marks of validity:
    // kCycleActive says that looping is on, while kCycleValid says that the cycle's start and end
    // are filled in.
    kPlaying = 1u << 1,
    kCycleActive = 1u << 2,
    kRecording = 1u << 3,
    kSystemTimeValid = 1u << 8,
    kProjectTimeMusicValid = 1u << 9,
    kTempoValid = 1u << 10,
    kBarPositionValid = 1u << 11,
    kCycleValid = 1u << 12,
    kTimeSigValid = 1u << 13,
    kSmpteValid = 1u << 14,
    kClockValid = 1u << 15,
    kContTimeValid = 1u << 17,
    kChordValid = 1u << 18,
  };

  uint32 state;
  SampleRate sampleRate;
  TSamples projectTimeSamples;
  int64 systemTime;
  TSamples continousTimeSamples;
  // The musical positions count quarter notes whatever the time signature: one bar of 6/8 is 6 * 4
  // / 8 = 3.0 long.
  TQuarterNotes projectTimeMusic;
  TQuarterNotes barPositionMusic;
  TQuarterNotes cycleStartMusic;
  TQuarterNotes cycleEndMusic;
  double tempo;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  Chord chord;
  int32 smpteOffsetSubframes;
  FrameRate frameRate;
  int32 samplesToNextClock;
};

// Declared ahead because ProcessData needs only pointers to these classes, whose bodies come
// later.
class IParameterChanges;
class IEventList;

// The five integers take 20 bytes. With 8-byte pointers four bytes of padding follow, and seven
// pointers from 24 end at 80; with 4-byte pointers they start at 20 and end at 48.
struct ProcessData {
  int32 processMode;
  int32 symbolicSampleSize;
  // May be 0: a host can call process without audio just to deliver parameter changes.
  int32 numSamples;
  // This and numOutputs count buses, the lengths of the two arrays below; the channels of each bus
  // are counted in its AudioBusBuffers.
  int32 numInputs;
  int32 numOutputs;
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  // Optional, so it can be null and has to be tested before use.
  ProcessContext* processContext;
};

// The id and three texts of 256 bytes end at 772, and stepCount brings the offset to 776, a
// multiple of 8, so the double needs no padding.
struct ParameterInfo {
  enum ParameterFlags : int32 {
    kNoFlags = 0,
    kCanAutomate = 1 << 0,
    kIsReadOnly = 1 << 1,
    kIsWrapAround = 1 << 2,
    kIsList = 1 << 3,
    kIsHidden = 1 << 4,
    // The bits jump from 4 to 15 here, so the values cannot be derived from their place in the
    // list.
    kIsProgramChange = 1 << 15,
    kIsBypass = 1 << 16,
  };

  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  // The number of steps between values, not of values: 0 is continuous, 1 a switch, and n gives n
  // + 1 values. With 3 steps the normalized values are 0, 1/3, 2/3 and 1.
  int32 stepCount;
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  int32 flags;
};

constexpr ParamID kNoParamId = 0xFFFFFFFFu;
constexpr UnitID kRootUnitId = 0;
// Marks the absence of a parent, which is why it differs from kRootUnitId: 0 is a real unit that
// others can name as their parent.
constexpr UnitID kNoParentUnitId = -1;
constexpr ProgramListID kNoProgramListId = -1;
// Stands in the place of a program index in notifyProgramListChange to mean the whole list, so it
// must not be used to index programs.
constexpr int32 kAllProgramInvalid = -1;

struct UnitInfo {
  UnitID id;
  UnitID parentUnitId;
  String128 name;
  ProgramListID programListId;
};

struct ProgramListInfo {
  ProgramListID id;
  String128 name;
  int32 programCount;
};

// Holds edges and not a size: the width is right - left and the height bottom - top.
struct ViewRect {
  int32 left;
  int32 top;
  int32 right;
  int32 bottom;
};

// The event payloads (this plug-in takes no events; the list is declared for its layout).
struct NoteOnEvent {
  int16 channel;
  int16 pitch;
  float tuning;
  float velocity;
  int32 length;
  int32 noteId;
};
// The fields after velocity are ordered differently from NoteOnEvent, where tuning comes before
// velocity, so the two records cannot be read through one another.
struct NoteOffEvent {
  int16 channel;
  int16 pitch;
  float velocity;
  int32 noteId;
  float tuning;
};
// Holds only a pointer to the bytes, so copying the event does not copy its data.
struct DataEvent {
  uint32 size;
  uint32 type;
  const uint8* bytes;
};
struct PolyPressureEvent {
  int16 channel;
  int16 pitch;
  float pressure;
  int32 noteId;
};
#if defined(_WIN32) && !defined(_WIN64)
#pragma pack(push, 4)
#endif
// The 4-byte packing on 32-bit Windows lowers the alignment of this record's double. Without it
// the union in Event would need 8-byte alignment and move from offset 20 to 24.
struct NoteExpressionValueEvent {
  uint32 typeId;
  int32 noteId;
  double value;
};
struct NoteExpressionTextEvent {
  uint32 typeId;
  int32 noteId;
  uint32 textLen;
  const TChar* text;
};
#if defined(_WIN32) && !defined(_WIN64)
#pragma pack(pop)
#endif
struct ChordEvent {
  int16 root;
  int16 bassNote;
  int16 mask;
  uint16 textLen;
  const TChar* text;
};
// Three 2-byte fields end at 6, so two bytes of padding put the pointer at 8, the same offset as
// in ChordEvent with its four such fields.
struct ScaleEvent {
  int16 root;
  int16 mask;
  uint16 textLen;
  const TChar* text;
};
struct LegacyMIDICCOutEvent {
  uint8 controlNumber;
  int8 channel;
  int8 value;
  int8 value2;
};

// A tagged record: type tells which union member was written, and only that one may be read. The
// fields before the union end at 20. With 8-byte pointers it starts at 24 and its largest member
// takes 24, giving 48; on 32-bit Windows it starts at 20 and takes 20, giving 40.
struct Event {
  int32 busIndex;
  int32 sampleOffset;
  TQuarterNotes ppqPosition;
  uint16 flags;
  uint16 type;
  union {
    NoteOnEvent noteOn;
    NoteOffEvent noteOff;
    DataEvent data;
    PolyPressureEvent polyPressure;
    NoteExpressionValueEvent noteExpressionValue;
    NoteExpressionTextEvent noteExpressionText;
    ChordEvent chord;
    ScaleEvent scale;
    LegacyMIDICCOutEvent midiCCOut;
  };
};

static_assert(sizeof(BusInfo) == 276 && offsetof(BusInfo, name) == 12 &&
                  offsetof(BusInfo, busType) == 268 && offsetof(BusInfo, flags) == 272,
              "BusInfo");
static_assert(sizeof(RoutingInfo) == 12, "RoutingInfo");
// Depends on an 8-byte aligned double. A target that aligns it to 4, as 32-bit Linux does, would
// put sampleRate at 12 and stop the build here.
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16,
              "ProcessSetup");
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, silenceFlags) == 8 &&
                  offsetof(AudioBusBuffers, channelBuffers32) == 16,
              "AudioBusBuffers");
// The fields end at 108, and the size is rounded up to 112 because the doubles and 64-bit integers
// need a multiple of 8.
static_assert(sizeof(ProcessContext) == 112 && offsetof(ProcessContext, sampleRate) == 8 &&
                  offsetof(ProcessContext, projectTimeSamples) == 16 &&
                  offsetof(ProcessContext, projectTimeMusic) == 40 &&
                  offsetof(ProcessContext, barPositionMusic) == 48 &&
                  offsetof(ProcessContext, tempo) == 72 &&
                  offsetof(ProcessContext, timeSigNumerator) == 80 &&
                  offsetof(ProcessContext, chord) == 88 &&
                  offsetof(ProcessContext, frameRate) == 96 &&
                  offsetof(ProcessContext, samplesToNextClock) == 104,
              "ProcessContext");
static_assert(sizeof(ParameterInfo) == 792 && offsetof(ParameterInfo, title) == 4 &&
                  offsetof(ParameterInfo, shortTitle) == 260 &&
                  offsetof(ParameterInfo, units) == 516 &&
                  offsetof(ParameterInfo, stepCount) == 772 &&
                  offsetof(ParameterInfo, defaultNormalizedValue) == 776 &&
                  offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788,
              "ParameterInfo");
static_assert(sizeof(UnitInfo) == 268 && offsetof(UnitInfo, programListId) == 264, "UnitInfo");
static_assert(sizeof(ProgramListInfo) == 264 && offsetof(ProgramListInfo, programCount) == 260,
              "ProgramListInfo");
static_assert(sizeof(ViewRect) == 16, "ViewRect");
#if defined(_WIN32) && !defined(_WIN64)
// Only this record and Event need separate numbers for 32-bit Windows; the records checked above
// have the same size on every supported target.
static_assert(sizeof(ProcessData) == 48 && offsetof(ProcessData, inputs) == 20 &&
                  offsetof(ProcessData, processContext) == 44,
              "ProcessData");
static_assert(sizeof(Event) == 40 && offsetof(Event, noteOn) == 20, "Event");
#else
static_assert(sizeof(ProcessData) == 80 && offsetof(ProcessData, inputs) == 24 &&
                  offsetof(ProcessData, outputs) == 32 &&
                  offsetof(ProcessData, inputParameterChanges) == 40 &&
                  offsetof(ProcessData, processContext) == 72,
              "ProcessData");
static_assert(sizeof(Event) == 48 && offsetof(Event, noteOn) == 24, "Event");
#endif

// Bits for restartComponent, which takes a plain int32, so several reasons can be joined with OR
// in one call.
enum RestartFlags : int32 {
  kReloadComponent = 1 << 0,
  kIoChanged = 1 << 1,
  kParamValuesChanged = 1 << 2,
  kLatencyChanged = 1 << 3,
  kParamTitlesChanged = 1 << 4,
  kMidiCCAssignmentChanged = 1 << 5,
  kNoteExpressionChanged = 1 << 6,
  kIoTitlesChanged = 1 << 7,
  kPrefetchableSupportChanged = 1 << 8,
  kRoutingInfoChanged = 1 << 9,
  kKeyswitchChanged = 1 << 10,
  kParamIDMappingChanged = 1 << 11,
};

// These are not the bits of ProcessContext::state and must not be mixed with them: tempo is bit 6
// here and bit 10 there, where this list has kNeedTransportState.
enum ContextRequirements : uint32 {
  kNeedSystemTime = 1 << 0,
  kNeedContinousTimeSamples = 1 << 1,
  kNeedProjectTimeMusic = 1 << 2,
  kNeedBarPositionMusic = 1 << 3,
  kNeedCycleMusic = 1 << 4,
  kNeedSamplesToNextClock = 1 << 5,
  kNeedTempo = 1 << 6,
  kNeedTimeSignature = 1 << 7,
  kNeedChord = 1 << 8,
  kNeedFrameRate = 1 << 9,
  kNeedTransportState = 1 << 10,
};

// The mode for IBStream::seek: from the start, from the current position or from the end.
enum SeekMode : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

enum KeyModifier : int16 {
  kShiftKey = 1 << 0,
  kAlternateKey = 1 << 1,
  kCommandKey = 1 << 2,
  kControlKey = 1 << 3,
};

// Virtual key codes (from 1); digits and letters are 128 + (ASCII - '0').
enum VirtualKeyCode : int16 {
  // The names that follow count up from here unless one sets its own value, so inserting or
  // removing a name would shift the codes after it.
  KEY_BACK = 1,
  KEY_TAB,
  KEY_CLEAR,
  KEY_RETURN,
  KEY_PAUSE,
  KEY_ESCAPE,
  KEY_SPACE,
  KEY_NEXT,
  KEY_END,
  KEY_HOME,
  KEY_LEFT,
  KEY_UP,
  KEY_RIGHT,
  KEY_DOWN,
  KEY_PAGEUP,
  KEY_PAGEDOWN,
  KEY_SELECT,
  KEY_PRINT,
  KEY_ENTER,
  KEY_SNAPSHOT,
  KEY_INSERT,
  KEY_DELETE,
  KEY_HELP,
  KEY_NUMPAD0,  // NUMPAD0..9: 24..33
  // Set explicitly because only the first numpad key is named above; counting on would give 25
  // instead of 34. The same holds for 52 after F1 and 77 after F13.
  KEY_MULTIPLY = 34,
  KEY_ADD,
  KEY_SEPARATOR,
  KEY_SUBTRACT,
  KEY_DECIMAL,
  KEY_DIVIDE,
  KEY_F1,  // F1..F12: 40..51
  KEY_NUMLOCK = 52,
  KEY_SCROLL,
  KEY_SHIFT,
  KEY_CONTROL,
  KEY_ALT,
  KEY_EQUALS,
  KEY_CONTEXTMENU,
  KEY_MEDIA_PLAY,
  KEY_MEDIA_STOP,
  KEY_MEDIA_PREV,
  KEY_MEDIA_NEXT,
  KEY_VOLUME_UP,
  KEY_VOLUME_DOWN,
  KEY_F13,  // F13..F24: 65..76
  KEY_SUPER = 77,
  // With the rule above, '0' (48) gives 128, '9' (57) gives 137 and 'A' (65) gives 128 + 65 - 48 =
  // 145.
  VKEY_FIRST_ASCII = 128,
};

// --- strings ----------------------------------------------------------------------------

constexpr const char* kVstAudioEffectClass = "Audio Module Class";
// The category text of a class record. At 26 characters and a closing zero it fits the 32-byte
// field. Compare such names by content, as a host's pointer is a different one.
constexpr const char* kVstComponentControllerClass = "Component Controller Class";
constexpr const char* kEditorViewName = "editor";
// The platform type also tells what the untyped parent in IPlugView::attached is: a window handle
// for this one, an X11 window id for the next.
constexpr const char* kPlatformTypeHWND = "HWND";
constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

// --- interfaces -------------------------------------------------------------------------

class FUnknown {
 public:
  // The identifier of COM's IUnknown, whose three methods also stand in the same slots.
  static constexpr Uid iid = Uid::fromWords(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
  // On success the pointer written to obj carries a reference that the caller must release.
  virtual tresult VST3CALL queryInterface(const TUID iid, void** obj) = 0;
  virtual uint32 VST3CALL addRef() = 0;
  // There is no virtual destructor in this base: it would take a vtable slot of its own and shift
  // the methods of the derived interfaces. Objects therefore end through release and not by
  // deleting an interface pointer.
  virtual uint32 VST3CALL release() = 0;
};

class IPluginBase : public FUnknown {
 public:
  // Hides the iid of FUnknown. An interface declared without its own would silently inherit its
  // base's identifier and answer to the wrong query.
  static constexpr Uid iid = Uid::fromWords(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
  virtual tresult VST3CALL initialize(FUnknown* context) = 0;
  virtual tresult VST3CALL terminate() = 0;
};

class IPluginFactory : public FUnknown {
 public:
  // Methods continue after the three slots of FUnknown, so getFactoryInfo is slot 3 and
  // createInstance slot 6. Their order is the binary contract: moving one makes a host call
  // another.
  static constexpr Uid iid = Uid::fromWords(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
  virtual tresult VST3CALL getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32 VST3CALL countClasses() = 0;
  virtual tresult VST3CALL getClassInfo(int32 index, PClassInfo* info) = 0;
  // Both arguments point at 16 identifier bytes.
  virtual tresult VST3CALL createInstance(FIDString cid, FIDString iid, void** obj) = 0;
};

// Extends the first factory by inheritance, so slots 0 to 6 stay as they were and getClassInfo2
// takes slot 7. A pointer to this interface thus also works as the older one.
class IPluginFactory2 : public IPluginFactory {
 public:
  static constexpr Uid iid = Uid::fromWords(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
  virtual tresult VST3CALL getClassInfo2(int32 index, PClassInfo2* info) = 0;
};

class IPluginFactory3 : public IPluginFactory2 {
 public:
  static constexpr Uid iid = Uid::fromWords(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
  virtual tresult VST3CALL getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
  virtual tresult VST3CALL setHostContext(FUnknown* context) = 0;
};

class IBStream : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
  // A stream may deliver fewer bytes than were asked for, so the count in numBytesRead matters as
  // well as the result code.
  virtual tresult VST3CALL read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
  // The buffer is not const although it is only a source, so writing constant data needs a cast.
  virtual tresult VST3CALL write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
  virtual tresult VST3CALL seek(int64 pos, int32 mode, int64* result) = 0;
  virtual tresult VST3CALL tell(int64* pos) = 0;
};

class ISizeableStream : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x04F9549E, 0xE02F4E6E, 0x87E86A87, 0x47F4E17F);
  virtual tresult VST3CALL getStreamSize(int64& size) = 0;
  virtual tresult VST3CALL setStreamSize(int64 size) = 0;
};

class IPluginCompatibility : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6);
  virtual tresult VST3CALL getCompatibilityJSON(IBStream* stream) = 0;
};

// Processor.

class IComponent : public IPluginBase {
 public:
  static constexpr Uid iid = Uid::fromWords(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
  // As a parameter TUID is just a char pointer: the callee must write 16 bytes, and sizeof there
  // gives the size of a pointer.
  virtual tresult VST3CALL getControllerClassId(TUID classId) = 0;
  virtual tresult VST3CALL setIoMode(IoMode mode) = 0;
  virtual int32 VST3CALL getBusCount(MediaType type, BusDirection dir) = 0;
  virtual tresult VST3CALL getBusInfo(MediaType type, BusDirection dir, int32 index,
                                      BusInfo& bus) = 0;
  virtual tresult VST3CALL getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
  virtual tresult VST3CALL activateBus(MediaType type, BusDirection dir, int32 index,
                                       TBool state) = 0;
  virtual tresult VST3CALL setActive(TBool state) = 0;
  virtual tresult VST3CALL setState(IBStream* state) = 0;
  virtual tresult VST3CALL getState(IBStream* state) = 0;
};

// Derives from FUnknown and not from IComponent, so a host reaches it through queryInterface. A
// class that implements both holds two FUnknown bases; one override serves both, but a cast to
// FUnknown has to name the path.
class IAudioProcessor : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
  // The counts are numbers of buses, and each array entry is the speaker set of one bus.
  virtual tresult VST3CALL setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                              SpeakerArrangement* outputs, int32 numOuts) = 0;
  virtual tresult VST3CALL getBusArrangement(BusDirection dir, int32 index,
                                             SpeakerArrangement& arr) = 0;
  virtual tresult VST3CALL canProcessSampleSize(int32 symbolicSampleSize) = 0;
  virtual uint32 VST3CALL getLatencySamples() = 0;
  // Belongs before activation: it gives the largest block and the sample rate, from which buffers
  // can be made ahead of process.
  virtual tresult VST3CALL setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult VST3CALL setProcessing(TBool state) = 0;
  virtual tresult VST3CALL process(ProcessData& data) = 0;
  virtual uint32 VST3CALL getTailSamples() = 0;
};

class IProcessContextRequirements : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
  virtual uint32 VST3CALL getProcessContextRequirements() = 0;
};

class IMessage;

class IConnectionPoint : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
  virtual tresult VST3CALL connect(IConnectionPoint* other) = 0;
  virtual tresult VST3CALL disconnect(IConnectionPoint* other) = 0;
  virtual tresult VST3CALL notify(IMessage* message) = 0;
};

// Controller.

class IComponentHandler;
class IPlugView;

// Has setState and getState with the same signatures as IComponent. A class deriving from both
// would have a single override for the two, unable to tell which state is meant.
class IEditController : public IPluginBase {
 public:
  static constexpr Uid iid = Uid::fromWords(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
  // Receives the processor's state, so that the controller can show its values; the setState below
  // is for the controller's own data.
  virtual tresult VST3CALL setComponentState(IBStream* state) = 0;
  virtual tresult VST3CALL setState(IBStream* state) = 0;
  virtual tresult VST3CALL getState(IBStream* state) = 0;
  virtual int32 VST3CALL getParameterCount() = 0;
  virtual tresult VST3CALL getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
  // String128 as a parameter is only a pointer, so the callee must keep to 128 units, closing zero
  // included, by itself.
  virtual tresult VST3CALL getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                 String128 string) = 0;
  virtual tresult VST3CALL getParamValueByString(ParamID id, TChar* string,
                                                 ParamValue& valueNormalized) = 0;
  // Normalized values run from 0 to 1, and this and the next method should be inverses, or a value
  // would drift when it is converted back and forth.
  virtual ParamValue VST3CALL normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue VST3CALL plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue VST3CALL getParamNormalized(ParamID id) = 0;
  virtual tresult VST3CALL setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult VST3CALL setComponentHandler(IComponentHandler* handler) = 0;
  // The returned view carries one reference that passes to the caller.
  virtual IPlugView* VST3CALL createView(FIDString name) = 0;
};

class IEditController2 : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
  virtual tresult VST3CALL setKnobMode(KnobMode mode) = 0;
  virtual tresult VST3CALL openHelp(TBool onlyCheck) = 0;
  virtual tresult VST3CALL openAboutBox(TBool onlyCheck) = 0;
};

class IMidiMapping : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
  virtual tresult VST3CALL getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                       CtrlNumber midiControllerNumber,
                                                       ParamID& id) = 0;
};

class IUnitInfo : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
  virtual int32 VST3CALL getUnitCount() = 0;
  virtual tresult VST3CALL getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
  virtual int32 VST3CALL getProgramListCount() = 0;
  virtual tresult VST3CALL getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
  virtual tresult VST3CALL getProgramName(ProgramListID listId, int32 programIndex,
                                          String128 name) = 0;
  virtual tresult VST3CALL getProgramInfo(ProgramListID listId, int32 programIndex,
                                          CString attributeId, String128 attributeValue) = 0;
  virtual tresult VST3CALL hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
  virtual tresult VST3CALL getProgramPitchName(ProgramListID listId, int32 programIndex,
                                               int16 midiPitch, String128 name) = 0;
  virtual UnitID VST3CALL getSelectedUnit() = 0;
  virtual tresult VST3CALL selectUnit(UnitID unitId) = 0;
  virtual tresult VST3CALL getUnitByBus(MediaType type, BusDirection dir, int32 busIndex,
                                        int32 channel, UnitID& unitId) = 0;
  virtual tresult VST3CALL setUnitProgramData(int32 listOrUnitId, int32 programIndex,
                                              IBStream* data) = 0;
};

// Host objects.

class IComponentHandler : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
  // An edit is a bracket: beginEdit, any number of performEdit calls, then endEdit for the same
  // id, which lets a host record one gesture as a unit.
  virtual tresult VST3CALL beginEdit(ParamID id) = 0;
  virtual tresult VST3CALL performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult VST3CALL endEdit(ParamID id) = 0;
  virtual tresult VST3CALL restartComponent(int32 flags) = 0;
};

class IComponentHandler2 : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);
  virtual tresult VST3CALL setDirty(TBool state) = 0;
  virtual tresult VST3CALL requestOpenEditor(FIDString name) = 0;
  virtual tresult VST3CALL startGroupEdit() = 0;
  virtual tresult VST3CALL finishGroupEdit() = 0;
};

class IUnitHandler : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x4B5147F8, 0x4654486B, 0x8DAB30BA, 0x163A3C56);
  virtual tresult VST3CALL notifyUnitSelection(UnitID unitId) = 0;
  virtual tresult VST3CALL notifyProgramListChange(ProgramListID listId, int32 programIndex) = 0;
};

class IHostApplication : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
  virtual tresult VST3CALL getName(String128 name) = 0;
  // Takes its identifiers as TUID, unlike the factory's createInstance with FIDString; both mean a
  // pointer to 16 raw bytes and not a text.
  virtual tresult VST3CALL createInstance(TUID cid, TUID iid, void** obj) = 0;
};

class IPlugInterfaceSupport : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x4FB58B9E, 0x9EAA4E0F, 0xAB361C1C, 0xCCB56FEA);
  virtual tresult VST3CALL isPlugInterfaceSupported(const TUID iid) = 0;
};

class IAttributeList : public FUnknown {
 public:
  using AttrID = const char*;
  static constexpr Uid iid = Uid::fromWords(0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4);
  virtual tresult VST3CALL setInt(AttrID id, int64 value) = 0;
  virtual tresult VST3CALL getInt(AttrID id, int64& value) = 0;
  virtual tresult VST3CALL setFloat(AttrID id, double value) = 0;
  virtual tresult VST3CALL getFloat(AttrID id, double& value) = 0;
  virtual tresult VST3CALL setString(AttrID id, const TChar* string) = 0;
  // The size is in bytes, not in characters: a String128 buffer is 256.
  virtual tresult VST3CALL getString(AttrID id, TChar* string, uint32 sizeInBytes) = 0;
  virtual tresult VST3CALL setBinary(AttrID id, const void* data, uint32 sizeInBytes) = 0;
  // Unlike getString this fills no buffer of the caller's but hands back a pointer to the data and
  // its size, so copy what must outlast the message.
  virtual tresult VST3CALL getBinary(AttrID id, const void*& data, uint32& sizeInBytes) = 0;
};

class IMessage : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613);
  virtual FIDString VST3CALL getMessageID() = 0;
  virtual void VST3CALL setMessageID(FIDString id) = 0;
  virtual IAttributeList* VST3CALL getAttributes() = 0;
};

class IStreamAttributes : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0xD6CE2FFC, 0xEFAF4B8C, 0x9E74F1BB, 0x12DA44B4);
  virtual tresult VST3CALL getFileName(String128 name) = 0;
  virtual IAttributeList* VST3CALL getAttributes() = 0;
};

// Holds the points of one parameter within one block; sampleOffset counts from the start of that
// block.
class IParamValueQueue : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
  virtual ParamID VST3CALL getParameterId() = 0;
  virtual int32 VST3CALL getPointCount() = 0;
  virtual tresult VST3CALL getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
  virtual tresult VST3CALL addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;
};

class IParameterChanges : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
  virtual int32 VST3CALL getParameterCount() = 0;
  // The index counts the queues of this block and is not a parameter id; ask the queue for its
  // getParameterId.
  virtual IParamValueQueue* VST3CALL getParameterData(int32 index) = 0;
  virtual IParamValueQueue* VST3CALL addParameterData(const ParamID& id, int32& index) = 0;
};

class IEventList : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
  virtual int32 VST3CALL getEventCount() = 0;
  virtual tresult VST3CALL getEvent(int32 index, Event& e) = 0;
  virtual tresult VST3CALL addEvent(Event& e) = 0;
};

// Editor.

class IPlugFrame;

class IPlugView : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
  virtual tresult VST3CALL isPlatformTypeSupported(FIDString type) = 0;
  virtual tresult VST3CALL attached(void* parent, FIDString type) = 0;
  virtual tresult VST3CALL removed() = 0;
  virtual tresult VST3CALL onWheel(float distance) = 0;
  virtual tresult VST3CALL onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult VST3CALL onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult VST3CALL getSize(ViewRect* size) = 0;
  virtual tresult VST3CALL onSize(ViewRect* newSize) = 0;
  virtual tresult VST3CALL onFocus(TBool state) = 0;
  virtual tresult VST3CALL setFrame(IPlugFrame* frame) = 0;
  virtual tresult VST3CALL canResize() = 0;
  // The rectangle is both input and output: the view may change it to the nearest size that it
  // accepts.
  virtual tresult VST3CALL checkSizeConstraint(ViewRect* rect) = 0;
};

class IPlugFrame : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
  virtual tresult VST3CALL resizeView(IPlugView* view, ViewRect* newSize) = 0;
};

class IPlugViewContentScaleSupport : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
  virtual tresult VST3CALL setContentScaleFactor(float factor) = 0;
};

// The host's run loop on Linux: file descriptors and timers served on the UI thread.
class IEventHandler : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
  virtual void VST3CALL onFDIsSet(FileDescriptor fd) = 0;
};

// TimerRelay implements this. The method returns nothing, so a handler cannot end its timer by a
// result; it has to be unregistered.
class ITimerHandler : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
  virtual void VST3CALL onTimer() = 0;
};

class IRunLoop : public FUnknown {
 public:
  static constexpr Uid iid = Uid::fromWords(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
  virtual tresult VST3CALL registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
  virtual tresult VST3CALL unregisterEventHandler(IEventHandler* handler) = 0;
  // TimerRelay::start takes a result other than kResultOk as a refusal and releases its relay.
  virtual tresult VST3CALL registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
  // The handler pointer is the key, so it must be the same one that was registered.
  // TimerRelay::stop clears its owner before this call, so a tick arriving during it does nothing.
  virtual tresult VST3CALL unregisterTimer(ITimerHandler* handler) = 0;
};

// The entry point every module exports; the factory it returns carries one reference for
// the caller.
extern "C" {
using GetFactoryProc = IPluginFactory*(VST3CALL*)();
using ModuleEntryProc = bool (*)(void* libraryHandle);  // Linux: called first
using ModuleExitProc = bool (*)();                      // Linux: called last
using InitDllProc = bool (*)();                         // Windows, optional
using ExitDllProc = bool (*)();                         // Windows, optional
}

}  // namespace vst3
