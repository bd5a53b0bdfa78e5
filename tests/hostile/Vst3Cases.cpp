// Category 11: the VST 3 plug-in (Gatewright.vst3, the edition under test) as the worst VST 3
// hosts treat it: processing before setup and activation, blocks above the set maximum,
// missing buffers, parameter queues with unsorted and out-of-block offsets, ids that are no
// parameters and values that are NaN or out of range, 64-bit requests, foreign bus
// arrangements, state streams that fail or end early, views attached to the wrong platform
// or with no parent, and the audio path counted by the real-time probe.
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "host/ExecutablePath.h"
#include "host/Vst3Instance.h"
#include "host/Vst3Module.h"
#include "tests/hostile/Categories.h"
#include "tests/hostile/FormatCases.h"
#include "tests/hostile/Rig.h"

namespace hostile {
namespace {

// The shared frame limit as the 32-bit type that frame counts have throughout this file.
constexpr auto kMaxFrames = static_cast<std::int32_t>(kFormatMaxFrames);

// The module is opened once, by the first call, and stays in the static pointer until the program
// ends, so all instances here come from one loaded module. A failed open is kept too: later calls
// return null without another attempt, and only the first call can fill in the error text.
const host::Vst3Module* bundle(std::string& error) {
  static std::unique_ptr<host::Vst3Module> module =
      host::Vst3Module::open(host::executableFolder() + "/Gatewright.vst3", error);
  return module.get();
}

// Logs its own failure and returns null, so a caller just returns when it gets nothing. The caller
// owns the instance, which is stopped from outliving nothing but the module, itself kept by
// bundle().
std::unique_ptr<host::Vst3Instance> makeInstance(CaseLog& log, bool controllerFollows = true) {
  std::string error;
  const host::Vst3Module* module = bundle(error);
  if (!module) {
    log.fail("no bundle: " + error);
    return nullptr;
  }
  host::Vst3Options options;
  options.controllerFollowsBlocks = controllerFollows;
  auto instance = host::Vst3Instance::create(
      *module,
      editionUnderTest() == gwit::PluginEdition::kStereo ? "Gatewright Stereo" : "Gatewright", 0,
      options, error);
  if (!instance) log.fail("no instance: " + error);
  return instance;
}

// A process call of `frames` with the buses as given; the outputs are first filled with a
// marker so that what the plug-in wrote shows.
struct Call {
  vst3::ProcessData data{};
  vst3::AudioBusBuffers in{};
  vst3::AudioBusBuffers out{};
  float* ins[2] = {formatInput[0], formatInput[1]};
  float* outs[2] = {formatOutput[0], formatOutput[1]};
  vst3::ProcessContext context{};

  // The pointers set here lead back into this same object, so a Call must stay in place until
  // process returns; a copy would still point at the original's buses and context. The constructor
  // leaves the sample buffers alone: callers fill the input and mark the output themselves before
  // they process.
  explicit Call(std::int32_t frames) {
    in.numChannels = out.numChannels = editionChannels();
    in.channelBuffers32 = ins;
    out.channelBuffers32 = outs;
    data.symbolicSampleSize = vst3::kSample32;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    // Only the transport state and the tempo are flagged as valid; the project position stays 0
    // unless the caller sets it.
    context.state = vst3::ProcessContext::kPlaying | vst3::ProcessContext::kTempoValid;
    context.tempo = 120.0;
    context.sampleRate = 44100.0;
    data.processContext = &context;
  }
};

void processBeforeSetup(Random& random, CaseLog& log) {
  auto instance = makeInstance(log);
  if (!instance) return;
  fillFormatInput(random, 512);
  markFormatOutput();
  Call call(512);
  const vst3::tresult result = instance->processor()->process(call.data);
  log.tried();
  // Refusing the block is a valid answer, so only an ok that left the marker in the output counts
  // as a failure.
  if (result == vst3::kResultOk && !formatOutputWritten(512))
    log.fail("a block before setup and activation answered ok but left its output unwritten");
}

void blocksAboveTheMaximum(Random& random, CaseLog& log) {
  auto instance = makeInstance(log);
  if (!instance) return;
  instance->start(44100.0, 64);
  // The same instance runs all three blocks, so the last one also checks that processing resumes
  // after bypass is switched off again.
  for (bool bypassed : {false, true, false}) {
    instance->setParameter(static_cast<std::int32_t>(instance->bypassParameter()), bypassed);
    // 65 is the smallest count above the maximum of 64 given to start.
    const std::int32_t frames = static_cast<std::int32_t>(random.between(65, kMaxFrames));
    fillFormatInput(random, frames);
    markFormatOutput();
    Call call(frames);
    if (instance->processor()->process(call.data) != vst3::kResultOk ||
        !formatOutputWritten(frames))
      log.fail("a block of " + std::to_string(frames) + " after a maximum of 64 was not processed");
    // The first channel is compared bit for bit from its first sample, so a fade into bypass would
    // fail here as well.
    if (bypassed && std::memcmp(formatOutput[0], formatInput[0], sizeof(float) * frames) != 0)
      log.fail("a bypassed block above the maximum is not the input");
    log.tried();
  }
}

void missingBuffers(Random& random, CaseLog& log) {
  auto instance = makeInstance(log);
  if (!instance) return;
  instance->start(44100.0, 512);
  for (int kind = 0; kind < 6; ++kind) {
    fillFormatInput(random, 256);
    markFormatOutput();
    Call call(256);
    float* none[2] = {nullptr, nullptr};
    // Kinds 0 to 3 take the input away and kinds 4 and 5 the output. Count and pointer are broken
    // separately: kind 1 still announces one input bus behind a null pointer, while kind 4
    // announces no outputs though the pointer is set.
    switch (kind) {
      case 0: call.data.numInputs = 0; break;
      case 1: call.data.inputs = nullptr; break;
      case 2: call.in.channelBuffers32 = nullptr; break;
      case 3: call.in.channelBuffers32 = none; break;
      case 4: call.data.numOutputs = 0; break;
      case 5:
        call.data.outputs = nullptr;
        call.data.inputs = nullptr;
        break;
    }
    const vst3::tresult result = instance->processor()->process(call.data);
    log.tried();
    if (result != vst3::kResultOk)
      log.fail("missing buffers (kind " + std::to_string(kind) + ") refused");
    // Kinds 4 and 5 hand over no output bus, so there is no output to judge for them.
    if (kind < 4 && formatOutput[0][0] != 0.0f)
      log.fail("an output without its input is not silent (kind " + std::to_string(kind) + ")");
  }
  // The second instance is a temporary that lives until the end of this statement, so its pointer
  // stays valid for the whole call.
  expectSaneState(*instance, makeInstance(log).get(), StateCheck::inRange, log, "missing buffers");
}

void hostileQueues(Random& random, CaseLog& log) {
  auto instance = makeInstance(log);
  if (!instance) return;
  instance->start(44100.0, 512);
  // The values sit on both sides of 256 and of the 512-frame maximum, with negative offsets and
  // the two integer extremes. Blocks are often shorter than 512, so even a small offset can fall
  // outside: in a block of 100 frames, 255 is already past the end.
  static const std::int32_t kOffsets[] = {0,
                                          1,
                                          255,
                                          256,
                                          511,
                                          512,
                                          513,
                                          -1,
                                          -100000,
                                          std::numeric_limits<std::int32_t>::max(),
                                          std::numeric_limits<std::int32_t>::min()};
  host::ParameterChanges changes(64, 64);
  for (int round = 0; round < 40; ++round) {
    changes.clear();
    const int queues = static_cast<int>(random.between(0, 8));
    for (int q = 0; q < queues; ++q) {
      host::ParamValueQueue& queue = changes.queueOf(random.pick(kHostileIds));
      const int points = static_cast<int>(random.between(0, 6));
      // Points are appended in the order drawn, so offsets may run backwards or repeat. With no
      // points drawn, the queue is still requested for its id.
      for (int p = 0; p < points; ++p)
        queue.append(random.pick(kOffsets), random.pick(kHostileValues));
    }
    const std::int32_t frames = static_cast<std::int32_t>(random.between(0, 512));
    fillFormatInput(random, frames);
    markFormatOutput();
    Call call(frames);
    call.data.inputParameterChanges = &changes;
    if (instance->processor()->process(call.data) != vst3::kResultOk)
      log.fail("a block with hostile queues was refused");
    else if (!formatOutputWritten(frames))
      log.fail("a block with hostile queues left output unwritten or not finite");
    log.tried();
  }
  expectSaneState(*instance, makeInstance(log).get(), StateCheck::inRange, log, "hostile queues");
}

void sampleSizesAndArrangements(Random& random, CaseLog& log) {
  auto instance = makeInstance(log);
  if (!instance) return;
  vst3::IAudioProcessor* p = instance->processor();
  if (p->canProcessSampleSize(vst3::kSample64) == vst3::kResultTrue)
    log.fail("64-bit samples claimed");
  // The 64-bit setup is tried before start, so that the valid setup comes last and the blocks
  // below run on it.
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample64, 512, 44100.0};
  if (p->setupProcessing(setup) == vst3::kResultOk) log.fail("a 64-bit setup was taken");
  instance->start(44100.0, 512);
  markFormatOutput();
  Call call(128);
  call.data.symbolicSampleSize = vst3::kSample64;
  if (p->process(call.data) == vst3::kResultOk) log.fail("a 64-bit block answered ok");
  if (!formatOutputUntouched(128)) log.fail("a refused 64-bit block wrote into the buffers");
  const vst3::SpeakerArrangement own =
      editionChannels() == 2 ? vst3::speaker::kStereo : vst3::speaker::kMono;
  for (int round = 0; round < 20; ++round) {
    vst3::SpeakerArrangement ins[3] = {random.next(), random.next(), random.next()};
    vst3::SpeakerArrangement outs[3] = {random.next(), random.next(), random.next()};
    // The output side stays random, so these rounds offer an arrangement that matches on the input
    // only.
    if (random.chance(0.3)) ins[0] = own;
    // Counts may be negative or zero, but none exceeds the three entries the arrays hold.
    const int numIns = static_cast<int>(random.between(-1, 3));
    const int numOuts = static_cast<int>(random.between(-1, 3));
    const bool taken = p->setBusArrangements(ins, numIns, outs, numOuts) == vst3::kResultTrue;
    const bool ownOnly = numIns == 1 && numOuts == 1 && ins[0] == own && outs[0] == own;
    if (taken != ownOnly) log.fail("an arrangement was answered wrongly");
    // Starting from 0 means that a query which leaves the variable unwritten also fails the
    // comparison below.
    vst3::SpeakerArrangement now = 0;
    p->getBusArrangement(vst3::kInput, 0, now);
    if (now != own) log.fail("the arrangement changed from the edition's own");
    log.tried();
  }
}

void brokenStateStreams(Random& random, CaseLog& log) {
  auto instance = makeInstance(log);
  if (!instance) return;
  instance->selectProgram(static_cast<int>(random.below(30)));
  // This is the reference for every round: each stream starts from these bytes, and each refusal
  // must leave the instance saving exactly them.
  const std::vector<std::uint8_t> good = instance->saveState();
  for (int round = 0; round < 12; ++round) {
    host::Ref<host::MemoryStream> stream(new host::MemoryStream(good));
    // The fault position is below the size, so at least the last byte is out of reach: for 100
    // bytes it lies between 0 and 99.
    stream->setFault(
        random.chance(0.5) ? host::MemoryStream::Fault::readFails
                           : host::MemoryStream::Fault::readEndsEarly,
        static_cast<std::int64_t>(random.below(static_cast<std::uint32_t>(good.size()))));
    if (instance->loadStateFrom(*stream.get()) == vst3::kResultOk)
      log.fail("a stream that fails or ends early was taken");
    // Loading has to be all or nothing, since values taken from the part before the fault would
    // show up here.
    if (instance->saveState() != good) log.fail("a refused stream changed the state");
    log.tried();
  }
  if (instance->component()->setState(nullptr) == vst3::kResultOk)
    log.fail("a null stream was taken");
  if (instance->component()->getState(nullptr) == vst3::kResultOk) log.fail("state went nowhere");
}

void viewsWithoutAPlace(Random&, CaseLog& log) {
  auto instance = makeInstance(log);
  if (!instance) return;
  // The view arrives with a reference that this function owns and gives back with release at the
  // end; no path in between returns early.
  vst3::IPlugView* view = instance->controller()->createView("editor");
  if (!view) return log.fail("no view");
  // Its address serves as a parent that is not null, so in the loop below only the platform type
  // can be the reason for refusal.
  int dummy = 0;
  // The last two are the real Windows and X11 names with one character added, which a comparison
  // of the prefix alone would accept.
  for (const char* type : {"NSView", "UIView", "", "HWND_", "X11EmbedWindowIDX"})
    if (view->attached(&dummy, type) == vst3::kResultOk)
      log.fail(std::string("attached to platform type '") + type + "'");
  if (view->attached(nullptr, nullptr) == vst3::kResultOk) log.fail("attached to no type");
#if defined(_WIN32)
  const char* own = vst3::kPlatformTypeHWND;
#else
  const char* own = vst3::kPlatformTypeX11EmbedWindowID;
#endif
  if (view->attached(nullptr, own) == vst3::kResultOk) log.fail("attached to no parent");
  // Every attach above must have been refused, so there is nothing to remove.
  if (view->removed() == vst3::kResultOk) log.fail("removed while never attached");
  // The results of these two calls are not checked; the view only has to survive a null frame and
  // a key while unattached.
  view->setFrame(nullptr);
  view->onKeyDown('a', 0, 0);
  vst3::ViewRect size{};
  if (view->getSize(&size) != vst3::kResultOk || view->getSize(nullptr) == vst3::kResultOk)
    log.fail("the view's size is answered wrongly");
  view->release();
  log.tried(8);
}

// The real-time probe: the plug-in's process called directly with prepared lists; the work
// allocates nothing of its own.
host::Vst3Instance* probed = nullptr;
host::ParameterChanges probeChanges(32, 32);  // made before anything is counted

// Needs probed to be set and started first, which the setup step in realtime() does. The lists are
// cleared and reused from round to round instead of being built anew.
void realtimeWork(std::uint64_t seed) {
  Random random(seed);
  host::ParameterChanges& changes = probeChanges;
  static const std::int32_t kBlocks[] = {0, 1, 7, 64, 511, 512, 4096, kMaxFrames};
  const vst3::ParamID bypass = probed->bypassParameter();
  const vst3::ParamID program = probed->programParameter();
  for (int round = 0; round < kRealtimeRounds; ++round) {
    changes.clear();
    const std::int32_t frames = random.pick(kBlocks);
    for (const TimedChange& c : realtimeChanges(random, frames))
      changes.queueOf(c.id).append(c.offset, c.value);
    if (random.chance(0.1)) changes.queueOf(bypass).append(0, random.chance(0.5) ? 1.0 : 0.0);
    // Maps a program index onto the normalised range 0 to 1: index 0 gives 0.0 and index 29 gives
    // 1.0.
    if (random.chance(0.05)) changes.queueOf(program).append(0, random.below(30) / 29.0);
    fillFormatInput(random, frames);
    Call call(frames);
    call.data.inputParameterChanges = &changes;
    // The position moves 512 per round whatever the block length, so it often disagrees with the
    // samples played: after a block of 4096 it is only 512 further on.
    call.context.projectTimeSamples = static_cast<vst3::TSamples>(round) * 512;
    if (random.chance(0.2)) call.data.processContext = nullptr;
    probed->processor()->process(call.data);
  }
}

void realtime(std::uint64_t seed, CaseLog& log) {
  // The first callback prepares the instance and returns the code address, or null when there is
  // no instance; the second is the work to be measured.
  probeFormatProcessing(
      [&log]() -> const void* {
        // The instance must outlive this callback because the work reaches it through the bare
        // pointer probed. Each further run replaces it, so probed has to be set again every time.
        static std::unique_ptr<host::Vst3Instance> keep;
        keep = makeInstance(log, false);
        if (!keep) return nullptr;
        // The maximum equals the largest entry of kBlocks, so no block of the work exceeds it.
        keep->start(44100.0, kMaxFrames);
        probed = keep.get();
        // The probe finds the plug-in's module by a code address inside it: the processor's
        // first interface function.
        return (*reinterpret_cast<void***>(probed->processor()))[0];
      },
      [seed] { realtimeWork(seed); }, log);
}

void runVst3(std::uint64_t seed, const RunMode&, CaseLog& log) {
  Random random(seed);
  // The remainder picks the case and the whole seed drives its random choices, so one number
  // replays both. A case added here needs a larger divisor too.
  switch (seed % 8) {
    case 0: processBeforeSetup(random, log); break;
    case 1: blocksAboveTheMaximum(random, log); break;
    case 2: missingBuffers(random, log); break;
    case 3: hostileQueues(random, log); break;
    case 4: sampleSizesAndArrangements(random, log); break;
    case 5: brokenStateStreams(random, log); break;
    case 6: viewsWithoutAPlace(random, log); break;
    // Takes the seed itself, because realtimeWork builds its own generator from it.
    case 7: realtime(seed, log); break;
  }
}

}  // namespace

Category vst3Category() {
  Category c;
  c.number = 11;
  c.name = "VST 3";
  // 11000 is divisible by 8, so these 16 consecutive seeds run each of the eight cases twice.
  c.quickSeeds = [] { return seedRange(11000, 16); };
  // No mapping is needed, as every seed leads to one of the cases.
  c.soakSeed = [](std::uint64_t draw) { return draw; };
  c.run = runVst3;
  return c;
}

}  // namespace hostile
