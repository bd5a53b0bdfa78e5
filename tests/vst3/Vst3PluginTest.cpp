// What a VST 3 host sees of the bundle: the factory and its classes, the buses and their
// arrangements, the parameters and the program list, the component state, the bypass, and
// the answers to calls out of order or out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "core/Edition.h"
#include "tests/vst3/Vst3Rig.h"
#include "vst3/Vst3Text.h"

namespace vst3test {
namespace {

// Prints the identity table's four words directly, without going through the bytes of a Uid, so
// the expected text does not depend on the platform's byte order. The 32 digits and the ending
// zero fit the 40 characters.
std::string processorIdText(Edition edition) {
  const gw::Edition& e = edition == Edition::mono ? gw::kMonoEdition : gw::kStereoEdition;
  char text[40];
  std::snprintf(text, sizeof text, "%08X%08X%08X%08X", e.vst3ProcessorId.l1, e.vst3ProcessorId.l2,
                e.vst3ProcessorId.l3, e.vst3ProcessorId.l4);
  return text;
}

TEST(Vst3Factory, OffersAProcessorAndAControllerPerEdition) {
  // The module is shared by the tests that ask for it here; this test only reads what its factory
  // reports.
  const host::Vst3Module& m = module();
  EXPECT_STREQ(m.factoryInfo().vendor, "brightloom");
  EXPECT_NE(m.factoryInfo().flags & vst3::kUnicode, 0);
  ASSERT_EQ(m.classes().size(), 4u);
  const auto processors = m.processorClasses();
  ASSERT_EQ(processors.size(), 2u);
  EXPECT_EQ(processors[0].name, "Gatewright");
  EXPECT_EQ(processors[1].name, "Gatewright Stereo");
  for (const auto& c : processors) {
    EXPECT_EQ(c.subCategories, "Fx|Filter");
    EXPECT_EQ(c.vendor, "brightloom");
    EXPECT_EQ(c.version, "1.0.0");
    // The flag would tell hosts that the processor and the controller may run on different
    // machines. Neither edition may claim it.
    EXPECT_EQ(c.classFlags & vst3::kDistributable, 0u);
  }
  // The string form of each id is the identity table's, on every platform.
  EXPECT_EQ(vst3::uidText(processors[0].cid), processorIdText(Edition::mono));
  EXPECT_EQ(vst3::uidText(processors[1].cid), processorIdText(Edition::stereo));
  int controllers = 0;
  // Each comparison adds 0 or 1, so the sum is the number of controller classes among the four.
  for (const auto& c : m.classes()) controllers += c.category == "Component Controller Class";
  EXPECT_EQ(controllers, 2);
}

TEST(Vst3Factory, RefusesUnknownClassesAndInterfaces) {
  vst3::IPluginFactory* factory = module().factory();
  // The pointer starts out as something other than null, so the null found after the refusal must
  // have been written by the factory.
  void* object = reinterpret_cast<void*>(1);
  const vst3::Uid unknown = vst3::Uid::fromWords(1, 2, 3, 4);
  EXPECT_NE(factory->createInstance(unknown.bytes, vst3::IComponent::iid.bytes, &object),
            vst3::kResultOk);
  EXPECT_EQ(object, nullptr);
  const auto processors = module().processorClasses();
  // Set again, because the first refusal has cleared it.
  object = reinterpret_cast<void*>(1);
  // Here the class is known but a processor does not offer the view's interface, so the exact
  // answer kNoInterface is required and not just a failure.
  EXPECT_EQ(factory->createInstance(processors[0].cid.bytes, vst3::IPlugView::iid.bytes, &object),
            vst3::kNoInterface);
  EXPECT_EQ(object, nullptr);
  // With no place for the object the call must be refused before anything is written there.
  EXPECT_NE(factory->createInstance(processors[0].cid.bytes, vst3::IComponent::iid.bytes, nullptr),
            vst3::kResultOk);
}

// One instance goes through all the cases, and its output arrangement is read back after each.
// This catches a refusal that has already changed something.
TEST(Vst3Buses, EachEditionTakesOnlyItsOwnArrangement) {
  for (Edition edition : kEditions) {
    auto instance = makeVst3(edition);
    EXPECT_EQ(instance->inputs(), channelsOf(edition));
    EXPECT_EQ(instance->outputs(), channelsOf(edition));
    vst3::IAudioProcessor* p = instance->processor();
    const vst3::SpeakerArrangement own =
        edition == Edition::mono ? vst3::speaker::kMono : vst3::speaker::kStereo;
    const vst3::SpeakerArrangement other =
        edition == Edition::mono ? vst3::speaker::kStereo : vst3::speaker::kMono;
    // Only the first row, the edition's own arrangement on one input and one output bus, is taken.
    // The others vary the arrangement on either side or the number of buses, including none at
    // all.
    struct Case {
      vst3::SpeakerArrangement in, out;
      int ins, outs;
      bool taken;
    } cases[] = {{own, own, 1, 1, true},    {other, other, 1, 1, false},
                 {own, other, 1, 1, false}, {vst3::speaker::kEmpty, own, 1, 1, false},
                 {own, own, 2, 1, false},   {own, own, 0, 0, false},
                 {0x3F, 0x3F, 1, 1, false}};
    for (const Case& c : cases) {
      // Two entries on each side, so that the row claiming two input buses still points at that
      // many values.
      vst3::SpeakerArrangement ins[2] = {c.in, c.in};
      vst3::SpeakerArrangement outs[2] = {c.out, c.out};
      EXPECT_EQ(p->setBusArrangements(ins, c.ins, outs, c.outs) == vst3::kResultTrue, c.taken)
          << nameOf(edition) << " " << c.in << "/" << c.out;
      vst3::SpeakerArrangement now = 0;
      EXPECT_EQ(p->getBusArrangement(vst3::kOutput, 0, now), vst3::kResultOk);
      EXPECT_EQ(now, own);  // a refused arrangement leaves the edition's own
    }
    EXPECT_EQ(p->canProcessSampleSize(vst3::kSample32), vst3::kResultTrue);
    EXPECT_EQ(p->canProcessSampleSize(vst3::kSample64), vst3::kResultFalse);
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample64, 512, 44100.0};
    // The setup must agree with the answers just above: a host that asks for 64-bit samples anyway
    // is refused.
    EXPECT_NE(p->setupProcessing(setup), vst3::kResultOk);
    EXPECT_EQ(p->getLatencySamples(), 0u);
    EXPECT_GT(p->getTailSamples(), 0u);
    EXPECT_EQ(instance->component()->getBusCount(vst3::kEvent, vst3::kInput), 0);
  }
}

// The order in the list and the ids are both fixed here, because hosts store automation by id. 9 +
// 527 value parameters, the program and the bypass make 538.
TEST(Vst3Parameters, ValueParametersKeepTheirVst2IndicesThenProgramAndBypass) {
  auto instance = makeVst3(Edition::stereo);
  const auto& params = instance->parameters();
  ASSERT_EQ(params.size(), 538u);
  std::vector<vst3::ParamID> ids;
  for (const auto& p : params) ids.push_back(p.id);
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(ids[static_cast<std::size_t>(i)], static_cast<vst3::ParamID>(i));
  // Ids 9 to 31 are not offered, so from 32 on an id lies 23 places after its index: id 32 is at 9
  // and id 558 at 535.
  for (int i = 32; i < 559; ++i)
    EXPECT_EQ(ids[static_cast<std::size_t>(i - 23)], static_cast<vst3::ParamID>(i));
  for (std::size_t i = 0; i < 536; ++i) {
    EXPECT_EQ(params[i].flags, vst3::ParameterInfo::kCanAutomate) << "id " << params[i].id;
    EXPECT_EQ(params[i].stepCount, 0);
    EXPECT_GE(params[i].defaultNormalizedValue, 0.0);
    EXPECT_LE(params[i].defaultNormalizedValue, 1.0);
    EXPECT_FALSE(vst3::fromUtf16(params[i].title, 128).empty());
  }
  const vst3::ParameterInfo& program = params[536];
  EXPECT_EQ(program.id, instance->programParameter());
  EXPECT_EQ(program.flags, vst3::ParameterInfo::kIsProgramChange | vst3::ParameterInfo::kIsList);
  // Steps are one fewer than the values: 30 programs have 29 steps, and program p is the
  // normalized value p / 29.
  EXPECT_EQ(program.stepCount, 29);
  const vst3::ParameterInfo& bypass = params[537];
  EXPECT_EQ(bypass.id, instance->bypassParameter());
  EXPECT_EQ(bypass.flags, vst3::ParameterInfo::kIsBypass | vst3::ParameterInfo::kCanAutomate);
  EXPECT_EQ(bypass.stepCount, 1);
  // Both extra ids must stay above 558, the highest value parameter, so that they never collide
  // with one.
  EXPECT_GT(bypass.id, 558u);
  EXPECT_GT(program.id, 558u);
  EXPECT_EQ(vst3::fromUtf16(params[0].title, 128), "Attack");
  EXPECT_EQ(vst3::fromUtf16(params[9].shortTitle, 128), "Vol 1");
  // The index is 9 + 48 + 3 * 48 + 11 = 212, the twelfth entry of its block of 48; its id is 235.
  EXPECT_EQ(vst3::fromUtf16(params[3 * 48 + 9 + 48 + 11].shortTitle, 128), "P3V12");
}

// Each value is turned into text, the text back into a value, and that value into text again.
TEST(Vst3Parameters, TextsGoBothWays) {
  auto instance = makeVst3(Edition::mono);
  struct Case {
    vst3::ParamID id;
    double value;
    const char* text;
  } cases[] = {{0, 0.25, "25:75"}, {1, 0.5, "500 ms"},  {3, 1.0, "x 12"},
               {4, 0.5, "50%"},    {7, 3.0 / 9.0, "3"}, {8, 0.1, "band"},
               {8, 0.9, "LP1"},    {40, 0.75, "75%"},   {300, 0.0, "0%"}};
  vst3::IEditController* c = instance->controller();
  for (const Case& k : cases) {
    EXPECT_EQ(instance->parameterText(k.id, k.value), k.text) << "id " << k.id;
    const std::u16string wide = vst3::toUtf16(k.text);
    // The call takes a pointer to writable characters and no length, so the text is copied and
    // given an ending zero.
    std::vector<vst3::TChar> input(wide.begin(), wide.end());
    input.push_back(0);
    double back = -1;
    ASSERT_EQ(c->getParamValueByString(k.id, input.data(), back), vst3::kResultOk) << k.text;
    // The texts are compared and not the values, since one text covers many values: whatever
    // "band" is read back as, it need not be the 0.1 it came from.
    EXPECT_EQ(instance->parameterText(k.id, back), k.text) << "id " << k.id;
  }
  // Any value has a text; a text that names no value is refused.
  EXPECT_EQ(instance->parameterText(5, std::nan("")), "");
  EXPECT_EQ(instance->parameterText(5, 7.0), "100%");
  vst3::TChar junk[] = {'x', 'y', 0};
  double value = 0;
  // Parameter 8 reads names and "xy" is none of them. Id 12 lies in the unused range 9 to 31, so
  // it is refused as well.
  EXPECT_NE(c->getParamValueByString(8, junk, value), vst3::kResultOk);
  EXPECT_NE(c->getParamValueByString(12, junk, value), vst3::kResultOk);
}

// A VST 2 plug-in of the same edition serves as the reference: it is given the same programs,
// makes the same choices and must end with the same chunk and values.
TEST(Vst3Programs, ListHoldsTheThirtyProgramsAndAChoiceLoadsOne) {
  for (Edition edition : kEditions) {
    auto instance = makeVst3(edition);
    Vst2Player vst2(edition);
    const std::vector<std::uint8_t> state = instance->saveState();
    // The state is the VST 2 bank chunk followed by eight bytes of its own. Without those eight
    // the VST 2 plug-in takes it, and 1 means accepted.
    ASSERT_EQ(vst2.plugin().setChunk(std::vector<std::uint8_t>(state.begin(), state.end() - 8)), 1);
    const std::vector<std::string> names = instance->programNames();
    ASSERT_EQ(names.size(), 30u);
    for (int p = 0; p < 30; ++p) {
      vst2.plugin().setProgram(p);
      EXPECT_EQ(names[static_cast<std::size_t>(p)], vst2.plugin().programName()) << p;
    }
    EXPECT_EQ(names[1], "Trance Gate 8ths");
    instance->start(44100.0, 256);
    vst2.start(44100.0, 256);
    // The first and last programs are among the choices, so both ends of the normalized range, 0
    // and 1, are used.
    for (int p : {7, 0, 29, 13}) {
      ASSERT_TRUE(instance->selectProgram(p));
      vst2.plugin().setProgram(p);
      EXPECT_EQ(instance->parameter(static_cast<std::int32_t>(instance->programParameter())),
                p / 29.0);
      // The processor's programs and the controller's values are the VST 2 plug-in's.
      const std::vector<std::uint8_t> now = instance->saveState();
      EXPECT_EQ(std::vector<std::uint8_t>(now.begin(), now.end() - 8), vst2.plugin().chunk())
          << nameOf(edition) << " program " << p;
      // The VST 2 value is a float while the controller answers a double, so the latter is
      // narrowed before the exact comparison.
      for (int index : {0, 3, 7, 8, 40, 100})
        EXPECT_EQ(static_cast<float>(instance->parameter(index)), vst2.plugin().getParameter(index))
            << "program " << p << " index " << index;
    }
    // Valid programs are 0 to 29; the numbers just outside on either side are refused.
    EXPECT_FALSE(instance->selectProgram(30));
    EXPECT_FALSE(instance->selectProgram(-1));
  }
}

// Counts the restart requests since the instance was made whose flags include changed values. The
// log is not emptied, so callers compare the count before and after a step.
int restarts(host::Vst3Instance& instance) {
  int n = 0;
  for (const host::HandlerCall& call : instance.handler().calls())
    n += call.kind == host::HandlerCall::restartComponent &&
         (call.flags & vst3::kParamValuesChanged) != 0;
  return n;
}

// The host's UI thread for `milliseconds`: the run loop it offers, and on Windows (where the
// plug-in has a timer of its own) the thread's messages.
void serveUiThread(host::RunLoop& loop, int milliseconds) {
#if defined(_WIN32)
  const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
  // The signed difference stays right when the tick count wraps: with an end of 50 and a present
  // 0xFFFFFFF0 it is 66, so the loop goes on.
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    // PeekMessage does not wait, so an empty queue cannot hold the loop beyond its end. Timer
    // messages reach their handler through the dispatch.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(5);
  }
  (void)loop;
#else
  loop.serve(milliseconds);
#endif
}

TEST(Vst3Programs, ValuesChangedInsideAreReportedFromTheNextIdleOnly) {
  // Made before the instance and held here, so its timers can still be counted after the instance
  // is gone.
  host::Ref<host::RunLoop> loop(new host::RunLoop());
  host::Vst3Options options;
#if !defined(_WIN32)
  options.runLoop = loop.get();  // Linux hosts offer one; Windows hosts do not
#endif
  auto instance = makeVst3(Edition::mono, options);
#if !defined(_WIN32)
  ASSERT_EQ(loop->timers(), 1u);  // the controller's idle, on the host's run loop
#endif
  vst3::IEditController* c = instance->controller();
  // The rows build on each other: the second repeats the first and changes nothing, so it must
  // cause no request. A plain value the host set itself needs none either.
  struct Case {
    const char* what;
    vst3::ParamID id;
    double value;
    bool restart;
  } cases[] = {
      {"a program chosen", instance->programParameter(), 5 / 29.0, true},
      {"the same program again", instance->programParameter(), 5 / 29.0, false},
      {"a pattern chosen (its live steps)", 7, 4 / 9.0, true},
      {"a plain value", 5, 0.25, false},
  };
  for (const Case& k : cases) {
    const int before = restarts(*instance);
    ASSERT_EQ(c->setParamNormalized(k.id, k.value), vst3::kResultOk) << k.what;
    // The request may not come from within the host's own call, so right after it the count must
    // still be the old one.
    EXPECT_EQ(restarts(*instance), before) << k.what << ": asked inside the parameter call";
    // Serving the UI thread lets the plug-in's idle run; only then is the request expected, and
    // exactly one.
    serveUiThread(*loop.get(), 150);
    EXPECT_EQ(restarts(*instance), before + (k.restart ? 1 : 0)) << k.what;
  }
  // The controller's values followed: the program's, and the pattern's steps.
  EXPECT_EQ(instance->parameter(7), static_cast<double>(4.0f / 9.0f));
  // The instance must be destroyed before the timers are counted. On Windows the loop was never
  // offered and holds none either way.
  instance.reset();
  EXPECT_EQ(loop->timers(), 0u);  // the controller's timer left with it
}

// The first instance is started and the second is not, so a state must also load before any
// processing.
TEST(Vst3State, RoundTripsThroughAnotherInstance) {
  for (Edition edition : kEditions) {
    auto first = makeVst3(edition);
    first->start(48000.0, 128);
    // The program comes first, because choosing it loads values of its own that would overwrite
    // the edits below.
    first->selectProgram(11);
    // 0.625 and 0.125 have exact binary forms, so they survive storage as floats and can be
    // compared exactly later.
    first->setParameter(3, 0.625);
    first->setParameter(200, 0.125);
    first->setParameter(static_cast<std::int32_t>(first->bypassParameter()), 1.0);
    const std::vector<std::uint8_t> saved = first->saveState();
    auto second = makeVst3(edition);
    ASSERT_TRUE(second->loadState(saved));
    // Saving again must give the same bytes, which covers all the programs and not just the values
    // read below.
    EXPECT_EQ(second->saveState(), saved);
    // The controller took its values from the state.
    EXPECT_EQ(second->parameter(3), 0.625);
    EXPECT_EQ(second->parameter(200), 0.125);
    EXPECT_EQ(second->parameter(static_cast<std::int32_t>(second->programParameter())), 11 / 29.0);
    EXPECT_EQ(second->parameter(static_cast<std::int32_t>(second->bypassParameter())), 1.0);
  }
}

TEST(Vst3State, ValuesSetThroughTheControllerAreInAStateSavedBeforeProcessing) {
  auto instance = makeVst3(Edition::mono);
  // Not started: the host hands the controller a value and saves at once.
  instance->controller()->setParamNormalized(5, 0.375);
  instance->controller()->setParamNormalized(instance->programParameter(), 2 / 29.0);
  // Choosing the program replaced parameter 5, so it is set once more. The saved state must keep
  // the order of the calls: the program first, then the value changed on top of it.
  instance->controller()->setParamNormalized(5, 0.375);
  auto other = makeVst3(Edition::mono);
  ASSERT_TRUE(other->loadState(instance->saveState()));
  EXPECT_EQ(other->parameter(5), 0.375);
  EXPECT_EQ(other->parameter(static_cast<std::int32_t>(other->programParameter())), 2 / 29.0);
}

TEST(Vst3State, DamagedShortOrForeignStreamsAreRefusedAndChangeNothing) {
  auto instance = makeVst3(Edition::stereo);
  instance->selectProgram(6);
  instance->setParameter(1, 0.25);
  const std::vector<std::uint8_t> good = instance->saveState();
  // The damaged copies below rely on this layout: 69048 bytes of chunk, a four-byte tag and a
  // four-byte bypass word. The assertion stops the test if it moves.
  ASSERT_EQ(good.size(), 69048u + 8u);
  auto monoState = makeVst3(Edition::mono)->saveState();

  // Rows that give only bytes get no fault. The two fault rows use undamaged bytes, so there the
  // stream alone causes the failure.
  struct Damage {
    const char* name;
    std::vector<std::uint8_t> bytes;
    host::MemoryStream::Fault fault = host::MemoryStream::Fault::none;
    std::int64_t at = 0;
  };
  // Works on a copy, since the good state is also what the instance is compared with after every
  // refusal.
  auto changed = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> b = good;
    b[at] = value;
    return b;
  };
  std::vector<std::uint8_t> shortState(good.begin(), good.end() - 1);
  std::vector<std::uint8_t> longState = good;
  longState.push_back(0);
  std::vector<std::uint8_t> noTail(good.begin(), good.end() - 8);
  const Damage damages[] = {
      {"empty", {}},
      {"one byte short", shortState},
      {"one byte more", longState},
      {"the bank chunk alone", noTail},
      {"chunk magic", changed(0, 'X')},
      {"tail tag", changed(69048, 'X')},
      {"bypass word", changed(69048 + 4, 2)},
      {"the other edition's state", monoState},
      {"a read that fails", good, host::MemoryStream::Fault::readFails, 4096},
      {"a stream that ends early", good, host::MemoryStream::Fault::readEndsEarly, 20000},
  };
  for (const Damage& d : damages) {
    host::Ref<host::MemoryStream> stream(new host::MemoryStream(d.bytes));
    stream->setFault(d.fault, d.at);
    EXPECT_NE(instance->loadStateFrom(*stream.get()), vst3::kResultOk) << d.name;
    // The whole state is compared, so a chunk taken over before the damage in the tail was noticed
    // would be found out.
    EXPECT_EQ(instance->saveState(), good) << d.name;
    // The controller refuses the same bytes.
    host::Ref<host::MemoryStream> again(new host::MemoryStream(d.bytes));
    // The first read moved its own stream along, so the controller gets a new one from the start
    // with the same fault.
    again->setFault(d.fault, d.at);
    EXPECT_NE(instance->controller()->setComponentState(again.get()), vst3::kResultOk) << d.name;
    EXPECT_EQ(instance->parameter(1), 0.25) << d.name;
  }
}

// Blocks of a steady tone with the bypass switched on at block `on` and off at `off`.
struct BypassRun {
  // One channel, all blocks in a row. The same index in both vectors is the same moment, which
  // allows comparison sample by sample.
  std::vector<float> input;
  std::vector<float> output;
};

// Passing -1 for both blocks matches none, so the same function also gives the run without any
// bypass to compare with.
BypassRun runBypass(int on, int off, int blocks, std::int32_t frames) {
  auto instance = makeVst3(Edition::mono);
  instance->selectProgram(1);  // a gate that chops: the processed sound is far from the input
  instance->start(44100.0, frames);
  const std::int32_t bypass = static_cast<std::int32_t>(instance->bypassParameter());
  BypassRun run;
  run.input = makeInput(1, static_cast<std::int64_t>(blocks) * frames, 9)[0];
  run.output.assign(run.input.size(), 0.0f);
  // The host time is playing at a fixed tempo, and its position moves on by one block after each
  // call, so two runs meet the gate at the same places.
  vst::VstTimeInfo time{};
  time.sampleRate = 44100.0;
  time.tempo = 128.0;
  time.flags = vst::kVstTransportPlaying | vst::kVstTempoValid;
  for (int b = 0; b < blocks; ++b) {
    const float* in = run.input.data() + static_cast<std::ptrdiff_t>(b) * frames;
    float* out = run.output.data() + static_cast<std::ptrdiff_t>(b) * frames;
    // The point has offset 0, so a change takes effect from the first sample of its block. It is
    // filled in for every block but passed on only in the two that switch.
    host::ParameterPoint point{0, bypass, b == off ? 0.0 : 1.0};
    const bool change = b == on || b == off;
    instance->process(&in, &out, frames, &time, change ? &point : nullptr, change ? 1 : 0);
    time.samplePos += frames;
  }
  return run;
}

// The controller state: 'GwPf', the text's length (little-endian), the editor's settings.
std::vector<std::uint8_t> settingsSection(const std::string& text, std::uint32_t tag = 0x47775066) {
  std::vector<std::uint8_t> bytes;
  const std::uint32_t words[] = {tag, static_cast<std::uint32_t>(text.size())};
  // Words go out lowest byte first, whatever the machine's own order: a length of 10 becomes 0A 00
  // 00 00.
  for (std::uint32_t w : words)
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// The editor's width before it opens: its scale from the chosen settings.
int viewWidth(vst3::IPlugView* view) {
  vst3::ViewRect size{};
  // No real width is -1, so a failed call cannot match an expected one.
  if (view->getSize(&size) != vst3::kResultOk) return -1;
  return size.right - size.left;
}

// The expected widths follow the scale: 200 gives 1200 and 150 gives 900, from 600 at 100.
TEST(Vst3ControllerState, KeepsTheEditorSettingsForAViewOpenOrMadeLater) {
  for (Edition edition : kEditions) {
    auto first = makeVst3(edition);
    const std::vector<std::uint8_t> chosen = settingsSection("scale=200\nlook=classic\n");
    ASSERT_TRUE(first->loadControllerState(chosen));
    EXPECT_EQ(first->saveControllerState(), chosen);
    // The caller owns a reference to the created view and must release it, which happens below
    // before the last save.
    vst3::IPlugView* later = first->controller()->createView("editor");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(viewWidth(later), 1200) << "a view made later takes the restored scale";
    ASSERT_TRUE(first->loadControllerState(settingsSection("scale=150\nlook=classic\n")));
    EXPECT_EQ(viewWidth(later), 900) << "a living view follows a restored state";
    later->release();
    // Saved after the view is gone, so the settings must be held by the controller and not by the
    // view.
    const std::vector<std::uint8_t> saved = first->saveControllerState();
    EXPECT_EQ(saved, settingsSection("scale=150\nlook=classic\n"))
        << "the view's choice outlives the view";

    auto second = makeVst3(edition);
    ASSERT_TRUE(second->loadControllerState(saved));
    EXPECT_EQ(second->saveControllerState(), saved);
  }
}

TEST(Vst3ControllerState, AnOlderEmptyStateGivesTheDefaults) {
  auto fresh = makeVst3(Edition::stereo);
  const std::vector<std::uint8_t> defaults = fresh->saveControllerState();
  ASSERT_FALSE(defaults.empty()) << "a new build writes the settings";
  auto instance = makeVst3(Edition::stereo);
  // Settings other than the defaults are loaded first; otherwise an empty state that was simply
  // ignored would look the same.
  ASSERT_TRUE(instance->loadControllerState(settingsSection("scale=175\nlook=classic\n")));
  EXPECT_TRUE(instance->loadControllerState({})) << "an older build's empty controller state";
  EXPECT_EQ(instance->saveControllerState(), defaults);
}

TEST(Vst3ControllerState, APartialOrDamagedSectionIsRefusedAndChangesNothing) {
  // Eight bytes of header and ten of text, 18 in all; the cuts below are measured against that.
  const std::vector<std::uint8_t> good = settingsSection("scale=125\n");
  auto cut = [&](std::size_t keep) {
    return std::vector<std::uint8_t>(good.begin(),
                                     good.begin() + static_cast<std::ptrdiff_t>(keep));
  };
  std::vector<std::uint8_t> longer = good;
  longer.push_back('\n');
  std::vector<std::uint8_t> hugeLength = good;
  // Byte 7 is the highest of the length, so the ten becomes 0x7F00000A, far more than the bytes
  // that follow.
  hugeLength[7] = 0x7f;
  // The wrong tag differs in its last digit only. The binary text is built with its length, 11,
  // since a plain literal would end at the zero inside it.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } damages[] = {
      {"one_byte", cut(1)},
      {"tag_only", cut(4)},
      {"header_without_text", cut(8)},
      {"text_one_byte_short", cut(good.size() - 1)},
      {"one_byte_longer", longer},
      {"length_past_the_limit", hugeLength},
      {"wrong_tag", settingsSection("scale=125\n", 0x47775067)},
      {"scale_not_offered", settingsSection("scale=130\n")},
      {"unknown_key", settingsSection("size=big\n")},
      {"binary_text", settingsSection(std::string("look=\0clear", 11))},
      {"a_component_state", makeVst3(Edition::mono)->saveState()},
  };
  for (const auto& d : damages) {
    auto instance = makeVst3(Edition::stereo);
    // Each damage meets a new instance holding settings that are not the defaults, so neither a
    // fall back to the defaults nor a half-applied section goes unnoticed.
    ASSERT_TRUE(instance->loadControllerState(settingsSection("scale=175\nlook=classic\n")));
    const std::vector<std::uint8_t> before = instance->saveControllerState();
    EXPECT_FALSE(instance->loadControllerState(d.bytes)) << d.name;
    EXPECT_EQ(instance->saveControllerState(), before) << d.name;
  }
}

// A second run over the same input without bypass gives the processed sound. The output must equal
// it, then the input, then it again, with only the two fades left out of the exact comparisons.
TEST(Vst3Bypass, CrossfadesToTheExactInputAndBack) {
  const std::int32_t frames = 256;
  const BypassRun run = runBypass(10, 30, 40, frames);
  const BypassRun plain = runBypass(-1, -1, 40, frames);
  // Sample 2560 for switching on and 7680 for switching off, out of 10240.
  const std::size_t on = 10 * frames, off = 30 * frames;
  // 5 ms are 220.5 samples, rounded up so that the last partial step still belongs to the fade.
  const std::size_t fade = 221;  // 5 ms at 44.1 kHz
  // Before: the processed sound; settled: the input, bit for bit; after: processed again.
  for (std::size_t i = 0; i < on; ++i) ASSERT_EQ(run.output[i], plain.output[i]) << i;
  for (std::size_t i = on + fade; i < off; ++i) ASSERT_EQ(run.output[i], run.input[i]) << i;
  // Equality with the plain run also means the gate kept its place while bypassed; one that had
  // paused would come back shifted.
  for (std::size_t i = off + fade; i < run.output.size(); ++i)
    ASSERT_EQ(run.output[i], plain.output[i]) << i;
  // No jump in the fades larger than the signals' own steps allow.
  float largest = 0.0f;
  // Starts with the step from the last processed sample into the fade and runs one past the end,
  // so both joins are included.
  for (std::size_t i = on; i < on + fade + 1; ++i)
    largest = std::max(largest, std::fabs(run.output[i] - run.output[i - 1]));
  // The yardstick is the largest step found anywhere in the processed sound or the input, with 5%
  // allowed on top.
  float ownLargest = 0.0f;
  for (std::size_t i = 1; i < run.output.size(); ++i)
    ownLargest = std::max(ownLargest, std::max(std::fabs(plain.output[i] - plain.output[i - 1]),
                                               std::fabs(run.input[i] - run.input[i - 1])));
  EXPECT_LE(largest, ownLargest * 1.05f);
  // At least one sample must equal neither signal. A hard switch would satisfy the exact
  // comparisons above but not this.
  bool fades = false;
  for (std::size_t i = on; i < on + fade; ++i)
    fades = fades || (run.output[i] != run.input[i] && run.output[i] != plain.output[i]);
  EXPECT_TRUE(fades);
}

}  // namespace
}  // namespace vst3test
