// Category 12: the CLAP plug-in (Gatewright.clap, the edition under test) as the worst CLAP
// hosts treat it: processing without start_processing, activation at rates no audio has,
// blocks above the activated maximum, missing buffers and channel counts that differ from
// the ports, event lists with unsorted and out-of-block times, ids that are no parameters,
// NaN and out-of-range values and events of other spaces, types and sizes, state streams that
// fail half way or read a byte at a time, calls out of order and destroy without
// deactivating, the editor's calls out of order, and the audio path counted by the real-time
// probe.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/ChunkFormat.h"
#include "host/ClapInstance.h"
#include "host/ClapModule.h"
#include "host/ExecutablePath.h"
#include "tests/hostile/Categories.h"
#include "tests/hostile/ClapPresetCases.h"
#include "tests/hostile/FormatCases.h"
#include "tests/hostile/Rig.h"

namespace hostile {
namespace {

constexpr auto kMaxFrames = static_cast<std::uint32_t>(kFormatMaxFrames);
// Events::add() silently drops whatever comes after the 64th event, so a case that needs more in
// one block must raise this.
constexpr std::size_t kMaxEvents = 64;

const host::ClapModule* clapFile(std::string& error) {
  // The static is initialised by the first call only: the module then stays loaded for the whole
  // process, a failed open is not tried again, and later calls leave `error` as it was.
  static std::unique_ptr<host::ClapModule> module =
      host::ClapModule::open(host::executableFolder() + "/Gatewright.clap", error);
  return module.get();
}

// Logs its own failure, so a caller that gets null only has to return.
std::unique_ptr<host::ClapInstance> makeInstance(CaseLog& log) {
  std::string error;
  const host::ClapModule* module = clapFile(error);
  if (!module) {
    log.fail("no CLAP file: " + error);
    return nullptr;
  }
  const clap_plugin_descriptor_t* d = module->choose("", editionChannels());
  auto instance = d ? host::ClapInstance::create(*module, *d, error) : nullptr;
  if (!instance) log.fail("no instance: " + error);
  return instance;
}

// An event list made in place (no allocation while it is read).
struct Events {
  clap_event_param_value_t events[kMaxEvents];
  std::uint32_t count = 0;
  // The list carries the address of this object as its context, so an Events must not be copied or
  // moved: the copy's list would still read the original's events.
  clap_input_events_t list{this, size, get};
  void add(std::uint32_t time, clap_id id, double value) {
    if (count == kMaxEvents) return;
    clap_event_param_value_t& e = events[count++];
    e = {};
    e.header = {sizeof e, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    e.param_id = id;
    // In CLAP, -1 is the wildcard for note, port, channel and key, so the change addresses the
    // parameter as a whole and not one voice.
    e.note_id = -1;
    e.port_index = e.channel = e.key = -1;
    e.value = value;
  }
  static uint32_t CLAP_ABI size(const clap_input_events_t* l) {
    return static_cast<Events*>(l->ctx)->count;
  }
  static const clap_event_header_t* CLAP_ABI get(const clap_input_events_t* l, uint32_t i) {
    auto* self = static_cast<Events*>(l->ctx);
    return i < self->count ? &self->events[i].header : nullptr;
  }
};

// Returning true tells the plug-in that its event was taken, so it never meets a full output queue
// here.
bool CLAP_ABI dropEvent(const clap_output_events_t*, const clap_event_header_t*) { return true; }

// A process call of `frames` with the ports' buffers, the outputs marked first.
struct Call {
  // The buffers and `process` below point at members of this same object, so a Call has to stay
  // where it was made. A case spoils a block by changing these members after construction.
  float* ins[2] = {formatInput[0], formatInput[1]};
  float* outs[2] = {formatOutput[0], formatOutput[1]};
  clap_audio_buffer_t in{ins, nullptr, 0, 0, 0};
  clap_audio_buffer_t out{outs, nullptr, 0, 0, 0};
  clap_event_transport_t transport{};
  Events events;
  clap_output_events_t sink{nullptr, dropEvent};
  clap_process_t process{};

  explicit Call(std::uint32_t frames) {
    in.channel_count = out.channel_count = static_cast<uint32_t>(editionChannels());
    transport.header = {sizeof transport, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
    transport.flags =
        CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE | CLAP_TRANSPORT_IS_PLAYING;
    transport.tempo = 120.0;
    // In CLAP, -1 means that the host has no steady sample counter to offer.
    process.steady_time = -1;
    process.frames_count = frames;
    process.transport = &transport;
    process.audio_inputs = &in;
    process.audio_outputs = &out;
    process.audio_inputs_count = process.audio_outputs_count = 1;
    process.in_events = &events.list;
    process.out_events = &sink;
  }
};

void processWithoutStart(Random& random, CaseLog& log) {
  auto instance = makeInstance(log);
  if (!instance) return;
  const clap_plugin_t* p = instance->plugin();
  if (!p->activate(p, 44100.0, 1, 512)) return log.fail("activation at 44100 Hz refused");
  fillFormatInput(random, 512);
  // The marks must be set before process(): formatOutputWritten() and formatOutputUntouched()
  // judge the block by what became of them.
  markFormatOutput();
  Call call(512);
  log.tried();
  if (p->process(p, &call.process) == CLAP_PROCESS_ERROR || !formatOutputWritten(512))
    log.fail("a block without start_processing was not processed");
  // Out of order: stop without start, deactivate twice, destroy while processing.
  p->stop_processing(p);
  p->deactivate(p);
  if (!p->activate(p, 48000.0, 1, 512)) log.fail("a second activation was refused");
  if (!p->start_processing(p)) log.fail("start_processing refused");
  // The outputs are not marked again, so this block's audio goes unchecked; the call is there to
  // leave the instance active and processing when it is destroyed.
  p->process(p, &call.process);
  log.tried();
  // The instance goes with destroy only (ClapInstance knows nothing of these calls).
}

void activationRates(Random& random, CaseLog& log) {
  auto instance = makeInstance(log);
  if (!instance) return;
  const clap_plugin_t* p = instance->plugin();
  const double bad[] = {
      0.0, -1.0, std::nan(""), 1e7, 1e300, std::numeric_limits<double>::infinity(), -44100.0};
  for (double rate : bad) {
    if (p->activate(p, rate, 1, 512)) {
      log.fail("activation at " + std::to_string(rate) + " Hz taken");
      // Takes back an activation that should have been refused, so that the next rate again meets
      // an inactive instance.
      p->deactivate(p);
    }
    log.tried();
  }
  // One of these per seed, so covering the whole range takes several seeds.
  const double good[] = {8000.0, 22050.0, 44100.0, 96000.0, 192000.0, 768000.0};
  const double rate = random.pick(good);
  if (!p->activate(p, rate, 1, 256)) return log.fail("activation at a real rate refused");
  p->start_processing(p);
  fillFormatInput(random, 256);
  markFormatOutput();
  Call call(256);
  p->process(p, &call.process);
  if (!formatOutputWritten(256)) log.fail("a block at " + std::to_string(rate) + " Hz unwritten");
  p->stop_processing(p);
  p->deactivate(p);
  log.tried();
}

void blocksAboveTheMaximum(Random& random, CaseLog& log) {
  auto instance = makeInstance(log);
  if (!instance) return;
  // Activates for at most 64 frames; the rounds then send 65 or more, 65 being the smallest block
  // that breaks the promise. The upper end stays at kMaxFrames, the limit of the shared format
  // buffers.
  instance->start(44100.0, 64);
  const clap_plugin_t* p = instance->plugin();
  for (int round = 0; round < 4; ++round) {
    const auto frames = static_cast<std::uint32_t>(random.between(65, kMaxFrames));
    fillFormatInput(random, frames);
    markFormatOutput();
    Call call(frames);
    if (p->process(p, &call.process) == CLAP_PROCESS_ERROR || !formatOutputWritten(frames))
      log.fail("a block of " + std::to_string(frames) + " after a maximum of 64 not processed");
    log.tried();
  }
}

void missingBuffers(Random& random, CaseLog& log) {
  auto instance = makeInstance(log);
  if (!instance) return;
  instance->start(44100.0, 512);
  const clap_plugin_t* p = instance->plugin();
  // Kinds 0 to 6 take away audio buffers or channels, and the call must then succeed without
  // touching the output. Kind 7 takes away only the event list, so the audio must still be
  // written. A new kind has to go on the right side of the `kind < 7` test below.
  for (int kind = 0; kind < 8; ++kind) {
    fillFormatInput(random, 256);
    markFormatOutput();
    // Built anew for each kind, so what one kind removes is back in place for the next.
    Call call(256);
    float* none[2] = {nullptr, nullptr};
    switch (kind) {
      case 0: call.process.audio_inputs_count = 0; break;
      case 1: call.process.audio_inputs = nullptr; break;
      case 2: call.in.data32 = nullptr; break;
      // Differs from kind 2: the channel array exists here, but each pointer in it is null, so a
      // check of data32 alone would not catch it.
      case 3: call.in.data32 = none; break;
      case 4: call.process.audio_outputs_count = 0; break;
      case 5: call.out.data32 = nullptr; break;
      case 6: call.in.channel_count = call.out.channel_count = 0; break;
      case 7: call.process.in_events = nullptr; break;
    }
    const clap_process_status status = p->process(p, &call.process);
    log.tried();
    if (status == CLAP_PROCESS_ERROR)
      log.fail("missing buffers (kind " + std::to_string(kind) + ") refused");
    if (kind < 7 && !formatOutputUntouched(256))
      log.fail("a block without its buffers wrote into them (kind " + std::to_string(kind) + ")");
    if (kind == 7 && !formatOutputWritten(256)) log.fail("a block without an event list unwritten");
  }
  // More channels than the port: the port's are used.
  Call wide(128);
  // `ins` and `outs` hold two pointers whatever editionChannels() gives, so claiming two channels
  // never leads past the arrays.
  wide.in.channel_count = wide.out.channel_count = 2;
  markFormatOutput();
  if (p->process(p, &wide.process) == CLAP_PROCESS_ERROR || !formatOutputWritten(128))
    log.fail("a block with more channels than the port was not processed");
  expectSaneState(*instance, makeInstance(log).get(), StateCheck::sameAsLive, log,
                  "missing buffers");
}

void hostileEvents(Random& random, CaseLog& log) {
  auto instance = makeInstance(log);
  if (!instance) return;
  instance->start(44100.0, 512);
  const clap_plugin_t* p = instance->plugin();
  // The times cluster around 256 and 512 and end at the largest 32-bit value. They are drawn
  // independently of each other and of the block length, so in a block of 300 frames an event at
  // 511 may come before one at 1: out of the block as well as out of order.
  static const std::uint32_t kTimes[] = {0, 1, 255, 256, 511, 512, 513, 100000, 0xFFFFFFFF};
  for (int round = 0; round < 40; ++round) {
    const auto frames = static_cast<std::uint32_t>(random.between(0, 512));
    Call call(frames);
    const int n = static_cast<int>(random.between(0, 24));
    for (int e = 0; e < n; ++e) {
      call.events.add(random.pick(kTimes), random.pick(kHostileIds), random.pick(kHostileValues));
      // Finds the event just added. This relies on add() not dropping it, which holds because at
      // most 24 events go into 64 slots; with a full array it would change an older event instead.
      clap_event_header_t& h = call.events.events[call.events.count - 1].header;
      // The core space has id 0, so a draw from 1 up always makes the event foreign, although its
      // type may still say parameter value.
      if (random.chance(0.1)) h.space_id = static_cast<uint16_t>(random.between(1, 65535));
      if (random.chance(0.1)) h.type = static_cast<uint16_t>(random.between(0, 20));
      // The claimed size can be smaller than the 16 bytes of the header itself, while the memory
      // behind it remains a whole parameter event. The plug-in has to go by the size before it
      // reads the value.
      if (random.chance(0.1)) h.size = static_cast<uint32_t>(random.below(64));
    }
    if (random.chance(0.2)) call.process.transport = nullptr;
    fillFormatInput(random, frames);
    markFormatOutput();
    if (p->process(p, &call.process) == CLAP_PROCESS_ERROR)
      log.fail("a block with hostile events was refused");
    else if (!formatOutputWritten(frames))
      log.fail("a block with hostile events left output unwritten or not finite");
    log.tried();
  }
  expectSaneState(*instance, makeInstance(log).get(), StateCheck::sameAsLive, log,
                  "hostile events");
}

void brokenStateStreams(Random& random, CaseLog& log) {
  auto instance = makeInstance(log);
  if (!instance) return;
  // Moves the instance away from its initial state first, so that the saved state is not simply
  // that of a new instance.
  instance->selectProgram(static_cast<int>(random.below(30)));
  instance->setParameter(static_cast<std::int32_t>(random.between(32, 558)), random.unit());
  const std::vector<std::uint8_t> good = instance->saveState();
  for (int round = 0; round < 12; ++round) {
    // Lies between 0 and one less than the state's size, so the failure always comes before the
    // last byte has been delivered.
    const auto failAt =
        static_cast<std::int64_t>(random.below(static_cast<std::uint32_t>(good.size())));
    if (instance->loadStateThrough(good, 1 + random.below(4096), failAt))
      log.fail("a stream that fails at byte " + std::to_string(failAt) + " was taken");
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + failAt);
    // A cut right after the bank is an older build's stream, which loads.
    if (cut.size() != gw::kBankChunkSize && instance->loadState(cut))
      log.fail("a state cut at " + std::to_string(failAt) + " taken");
    // Compares whole saved states, so a load that restores some fields before it notices the
    // failure is caught as well.
    if (instance->saveState() != good) log.fail("a refused stream changed the state");
    // Here -1 stands for a stream that does not fail; only the small reads, of 1 to 16 bytes, are
    // left to cope with.
    if (!instance->loadStateThrough(good, 1 + random.below(16), -1))
      log.fail("the state in short reads was refused");
    log.tried();
  }
  const auto* state = instance->extension<clap_plugin_state_t>(CLAP_EXT_STATE);
  if (state->load(instance->plugin(), nullptr)) log.fail("a null stream was taken");
  if (state->save(instance->plugin(), nullptr)) log.fail("state went nowhere");
}

void destroyWithoutDeactivating(Random& random, CaseLog& log) {
  std::string error;
  const host::ClapModule* module = clapFile(error);
  if (!module) return log.fail("no CLAP file: " + error);
  const clap_plugin_descriptor_t* d = module->choose("", editionChannels());
  const clap_plugin_factory_t& f = module->factory();
  host::ClapInstance* host = nullptr;  // the plug-in's host record comes from an instance
  // Has to outlive the plug-ins made below, because they are created with its host record.
  auto keeper = makeInstance(log);
  if (!keeper) return;
  host = keeper.get();
  // Each round goes one step further before destroy: round 0 only initialises, round 1 also
  // activates, round 2 also starts processing and round 3 also processes a block.
  for (int round = 0; round < 4; ++round) {
    const clap_plugin_t* p = f.create_plugin(&f, host->hostRecord(), d->id);
    if (!p) return log.fail("create_plugin failed");
    if (!p->init(p)) log.fail("init refused");
    if (round > 0 && p->activate(p, 44100.0, 1, 512)) {
      if (round > 1) p->start_processing(p);
      fillFormatInput(random, 64);
      Call call(64);
      if (round > 2) p->process(p, &call.process);
    }
    p->destroy(p);  // no stop_processing, no deactivate
    log.tried();
  }
  if (f.create_plugin(&f, host->hostRecord(), "com.brightloom.nothing"))
    log.fail("a plug-in of an unknown id was made");
}

// The editor's calls out of order, and a host's loop calling for what the plug-in never
// registered: on_fd (any descriptor, any flags) and on_timer (any id) before create, with no
// window and after destroy; set_parent before create and with a window id that is none;
// destroy twice. Each is ignored or refused, and nothing is registered with the host.
void guiCallsOutOfOrder(Random& random, CaseLog& log) {
  auto instance = makeInstance(log);
  if (!instance) return;
  const clap_plugin_t* p = instance->plugin();
  const auto* gui = instance->extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
  const auto* timers = instance->extension<clap_plugin_timer_support_t>(CLAP_EXT_TIMER_SUPPORT);
  const auto* fds = instance->extension<clap_plugin_posix_fd_support_t>(CLAP_EXT_POSIX_FD_SUPPORT);
  if (!gui || !timers) return log.fail("no gui or no timer support");
#if defined(_WIN32)
  if (fds) return log.fail("posix-fd-support offered on Windows");
  clap_window_t noWindow{CLAP_WINDOW_API_WIN32, {}};
  noWindow.win32 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x7ffe0));
#else
  if (!fds) return log.fail("no posix-fd-support on Linux");
  clap_window_t noWindow{CLAP_WINDOW_API_X11, {}};
  noWindow.x11 = 0x7ffffff0;
#endif
  // Run again after each step of the editor's life. It sends eight calls of each kind with random
  // arguments, then looks at what the host has on record: a descriptor or timer there means that
  // the plug-in registered something without a window.
  const auto strayCalls = [&](const char* when) {
    for (int i = 0; i < 8; ++i) {
      // Null on Windows, where the check above has already made sure that the extension is not
      // offered.
      if (fds)
        fds->on_fd(p, static_cast<int>(random.between(-2, 64)),
                   static_cast<clap_posix_fd_flags_t>(random.below(8)));
      timers->on_timer(p, static_cast<clap_id>(random.next()));
      log.tried();
    }
    if (!instance->fileDescriptors().empty() || !instance->timers().empty())
      log.fail(std::string("something was registered ") + when);
  };
  strayCalls("before create");
  gui->destroy(p);  // never made
  if (gui->set_parent(p, &noWindow)) log.fail("a parent was taken before create");
  // False asks for an embedded editor rather than a floating one, which is why a parent window is
  // due next.
  if (!gui->create(p, noWindow.api, false)) return log.fail("create refused");
  strayCalls("after create");
  if (gui->set_parent(p, &noWindow)) log.fail("a window id that is no window was taken");
  strayCalls("without a window");
  gui->destroy(p);
  gui->destroy(p);
  strayCalls("after destroy");
}

// The real-time probe: the plug-in's process called directly with prepared calls; the work
// allocates nothing of its own.
host::ClapInstance* probed = nullptr;
// Set by realtime() before the counted work runs. Both point at function statics, so they stay
// valid after the set-up has returned.
Call* probeCall = nullptr;

void realtimeWork(std::uint64_t seed) {
  Random random(seed);
  static const std::uint32_t kBlocks[] = {0, 1, 7, 64, 511, 512, 4096, kMaxFrames};
  const clap_plugin_t* p = probed->plugin();
  Call& call = *probeCall;
  for (int round = 0; round < kRealtimeRounds; ++round) {
    const std::uint32_t frames = random.pick(kBlocks);
    call.process.frames_count = frames;
    // Resetting the count reuses the fixed array, so filling in the next block's events allocates
    // nothing.
    call.events.count = 0;
    for (const TimedChange& c : realtimeChanges(random, static_cast<std::int32_t>(frames)))
      call.events.add(static_cast<std::uint32_t>(c.offset), c.id, c.value);
    // CLAP gives seconds in fixed point, scaled by CLAP_SECTIME_FACTOR. Multiplying before
    // dividing matters, since 512 / 44100 alone is 0 in integers. Round 1 gives about 11.6 ms; the
    // position moves on by 512 samples per round whatever the block's length, so it does not match
    // the audio processed.
    call.transport.song_pos_seconds =
        static_cast<clap_sectime>(round) * 512 * CLAP_SECTIME_FACTOR / 44100;
    // Set in every round, so a null from one block does not carry over to the next.
    call.process.transport = random.chance(0.2) ? nullptr : &call.transport;
    fillFormatInput(random, frames);
    p->process(p, &call.process);
  }
}

void realtime(std::uint64_t seed, CaseLog& log) {
  static Call call(0);  // made before anything is counted
  probeCall = &call;
  probeFormatProcessing(
      [&log]() -> const void* {
        // Static, because realtimeWork() uses the instance through `probed` after this function
        // has returned. A later seed's instance replaces it.
        static std::unique_ptr<host::ClapInstance> keep;
        keep = makeInstance(log);
        if (!keep) return nullptr;
        // Activated for the largest entry of kBlocks, so no block in the counted work exceeds the
        // maximum.
        keep->start(44100.0, kMaxFrames);
        probed = keep.get();
        // The probe finds the plug-in's module by a code address inside it.
        return reinterpret_cast<const void*>(probed->plugin()->process);
      },
      [seed] { realtimeWork(seed); }, log);
}

void runClap(std::uint64_t seed, const RunMode&, CaseLog& log) {
  Random random(seed);
  // The last digit of the seed picks the case, so seed 12007 replays realtime(). A new case also
  // needs a larger divisor, which changes the case that existing seeds lead to.
  switch (seed % 10) {
    case 0: processWithoutStart(random, log); break;
    case 1: activationRates(random, log); break;
    case 2: blocksAboveTheMaximum(random, log); break;
    case 3: missingBuffers(random, log); break;
    case 4: hostileEvents(random, log); break;
    case 5: brokenStateStreams(random, log); break;
    case 6: destroyWithoutDeactivating(random, log); break;
    case 7: realtime(seed, log); break;
    case 8: clapPresetDiscoveryCalls(random, log); break;
    case 9: guiCallsOutOfOrder(random, log); break;
  }
}

}  // namespace

Category clapCategory() {
  Category c;
  c.number = 12;
  c.name = "CLAP";
  c.quickSeeds = [] { return seedRange(12000, 20); };
  c.soakSeed = [](std::uint64_t draw) { return draw; };
  c.run = runClap;
  return c;
}

}  // namespace hostile
