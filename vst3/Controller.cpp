/*
 * Keeps a GateCore of its own that answers both the editor and the host's parameter and program
 * queries. Host changes enter through setParamNormalized and setComponentState and run under
 * applyingHostValue_, so that the core's callbacks are not reported back as user edits. Editor
 * changes go through ControllerModel into the same core, whose callbacks pass them to the host's
 * handler. Host-set values and pattern commands also go as messages to the connected peer.
 * Requests for the host to re-read values collect in restartPending_ and leave from idle.
 */
#include "vst3/Controller.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>

#include "editor/PreferencesSection.h"
#include "vst3/BundleBank.h"
#include "vst3/ComponentState.h"
#include "vst3/EditorView.h"
#include "vst3/Vst3Text.h"

namespace gw {
namespace vst3plugin {
namespace {

constexpr vst3::TimerInterval kIdleMilliseconds = 50;

// NaN fails both comparisons and comes out unchanged, so the callers test for it first.
double limited(double value) { return value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value); }

}  // namespace

// --- the editor's model --------------------------------------------------------------------

float ControllerModel::getParameter(std::int32_t index) {
  return controller_.core_.getParameter(index);
}
void ControllerModel::automateParameter(std::int32_t index, float value) {
  controller_.core_.automateParameter(index, value);
}
void ControllerModel::beginEdit(std::int32_t index) { controller_.core_.beginEdit(index); }
void ControllerModel::endEdit(std::int32_t index) { controller_.core_.endEdit(index); }
void ControllerModel::hostIdle() { controller_.core_.hostIdle(); }
void ControllerModel::selectPattern(int parameterIndex) {
  controller_.core_.selectPattern(parameterIndex);
}
std::int32_t ControllerModel::getCurrentPattern() const {
  return controller_.core_.getCurrentPattern();
}
void ControllerModel::fillRow(std::uint8_t row, float value) {
  controller_.core_.fillRow(row, value);
  // The command names the operation by row and value instead of sending each changed step.
  controller_.sendPatternCommand(PatternCommand::fill, row, value);
}
void ControllerModel::copyPattern() {
  controller_.core_.copyPattern();
  // A paste command carries no steps, so the peer can follow it only if it was told of the copy
  // too.
  controller_.sendPatternCommand(PatternCommand::copy, 0, 0.0f);
}
void ControllerModel::pastePattern() {
  controller_.core_.pastePattern();
  controller_.sendPatternCommand(PatternCommand::paste, 0, 0.0f);
}
void ControllerModel::invertRow(std::uint8_t row) {
  controller_.core_.invertRow(row);
  controller_.sendPatternCommand(PatternCommand::invert, row, 0.0f);
}
void ControllerModel::refreshEditView() { controller_.core_.refreshEditView(); }
bool ControllerModel::takeEditViewChange() { return controller_.core_.takeEditViewChange(); }
std::int32_t ControllerModel::getCurrentStep() const { return controller_.core_.getCurrentStep(); }
std::int32_t ControllerModel::shownStep() const { return controller_.core_.shownStep(); }
void ControllerModel::setShownStep(std::int32_t step) { controller_.core_.setShownStep(step); }
bool ControllerModel::editorUpToDate() const { return controller_.core_.editorUpToDate(); }
void ControllerModel::setEditorUpToDate(bool upToDate) {
  controller_.core_.setEditorUpToDate(upToDate);
}

// --- the controller ------------------------------------------------------------------------

Controller::Controller(const Edition& edition) : core_(*this, edition), model_(*this) {
  // Loading a bank and choosing a program may call back into parameterEdited; the flag makes that
  // return at once.
  applyingHostValue_ = true;
  core_.startFresh();
  core_.detectByteOrder();
  loadBundleBank(core_);
  // Chosen after the load, so that the instance starts on program 0 of whichever bank was taken.
  core_.setProgram(0);
  applyingHostValue_ = false;
}

// terminate clears each pointer it releases, so running it again after the host's own call
// releases nothing twice.
Controller::~Controller() { terminate(); }

vst3::tresult Controller::queryInterface(const vst3::TUID iid, void** obj) {
  // IEditController is named first, so a query for FUnknown is answered with that base's pointer,
  // the same one each time.
  return vst3::answerQuery<Controller, vst3::IEditController, vst3::IPluginBase,
                           vst3::IEditController2, vst3::IUnitInfo, vst3::IConnectionPoint>(
      this, iid, obj);
}

vst3::tresult Controller::initialize(vst3::FUnknown* context) {
  // A second call is refused for as long as a context is held; terminate drops it.
  if (hostContext_) return vst3::kResultFalse;
  hostContext_ = context;
  // A null context is accepted, but no idle timer is started for it.
  if (!hostContext_) return vst3::kResultOk;
  hostContext_->addRef();
  void* loop = nullptr;
  if (hostContext_->queryInterface(vst3::IRunLoop::iid.bytes, &loop) == vst3::kResultOk && loop) {
    auto* runLoop = static_cast<vst3::IRunLoop*>(loop);
    relay_ = TimerRelay::start(runLoop, *this, kIdleMilliseconds);
    // Gives back the reference that the query added.
    runLoop->release();
  }
  // Windows hosts offer no run loop: the UI thread's own timer serves the idle there.
  if (!relay_)
    idleTimer_.start(
        static_cast<std::uint32_t>(kIdleMilliseconds),
        [](void* controller) { static_cast<Controller*>(controller)->idle(); }, this);
  return vst3::kResultOk;
}

vst3::tresult Controller::terminate() {
  // The timers stop first, so that no later tick finds the handler or the context already
  // released.
  idleTimer_.stop();
  if (relay_) relay_->stop();
  relay_ = nullptr;
  if (handler_) handler_->release();
  handler_ = nullptr;
  if (hostContext_) hostContext_->release();
  hostContext_ = nullptr;
  // connect takes no reference on the peer, so there is none to release.
  peer_ = nullptr;
  return vst3::kResultOk;
}

vst3::tresult Controller::setComponentState(vst3::IBStream* state) {
  std::vector<std::uint8_t> bytes;
  bool bypassed = false;
  if (!readStream(state, bytes) || !readStateTail(bytes, bypassed)) return vst3::kResultFalse;
  applyingHostValue_ = true;
  const bool taken = core_.loadState(StateKind::bank, bytes.data(), kBankChunkSize);
  applyingHostValue_ = false;
  // The bypass is stored only after the core has accepted the chunk, so a refused state leaves
  // bypassed_ as it was.
  if (!taken) return vst3::kResultFalse;
  bypassed_ = bypassed;
  return vst3::kResultOk;
}

EditorPreferences Controller::editorPreferences() const {
  // While a view is registered, its settings count; preferences_ serves when there is none.
  return view_ ? view_->preferences() : preferences_;
}

void Controller::viewGone(EditorView* view) {
  // A view that is not the registered one must not clear its successor. For the registered one the
  // settings are saved before the pointer goes, so that getState still finds them.
  if (view != view_) return;
  preferences_ = view_->preferences();
  view_ = nullptr;
}

// The controller state is the editor's settings section. An empty one (an older build's)
// gives the user's default settings; a partial, damaged or longer one changes nothing.
vst3::tresult Controller::setState(vst3::IBStream* state) {
  std::vector<std::uint8_t> bytes;
  // One byte beyond the limit is let in, so that an overlong section shows as such instead of
  // being cut to a valid length.
  if (!readStream(state, bytes, preferencesSectionLimit() + 1)) return vst3::kResultFalse;
  const std::optional<EditorPreferences> preferences = readPreferencesSection(
      bytes.data(), bytes.size(), loadUserPreferences(defaultPreferences(false)));
  if (!preferences) return vst3::kResultFalse;
  preferences_ = *preferences;
  if (view_) view_->setPreferences(preferences_);
  return vst3::kResultOk;
}

vst3::tresult Controller::getState(vst3::IBStream* state) {
  const std::vector<std::uint8_t> section = writePreferencesSection(editorPreferences());
  return writeStream(state, section.data(), section.size()) ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::tresult Controller::getParameterInfo(vst3::int32 index, vst3::ParameterInfo& info) {
  // The host counts parameters by position, while describeParameter takes an ID, so the position
  // is translated first.
  const vst3::ParamID id = parameterIdAt(index);
  if (id == vst3::kNoParamId) return vst3::kInvalidArgument;
  return describeParameter(id, info) ? vst3::kResultOk : vst3::kInvalidArgument;
}

vst3::tresult Controller::getParamStringByValue(vst3::ParamID id, vst3::ParamValue value,
                                                vst3::String128 string) {
  if (!string) return vst3::kInvalidArgument;
  std::string text;
  if (id == kProgramParameterId) {
    char name[64] = {};
    core_.shownProgramName(programFromValue(value), name, sizeof name);
    text = name;
  } else if (id == kBypassParameterId) {
    text = value >= 0.5 ? "On" : "Off";
  } else if (isValueParameter(id)) {
    text = valueText(id, value);
  } else {
    // An unknown ID leaves an empty string, not whatever the host's buffer held before.
    string[0] = 0;
    return vst3::kInvalidArgument;
  }
  vst3::copyToString128(string, text);
  return vst3::kResultOk;
}

vst3::tresult Controller::getParamValueByString(vst3::ParamID id, vst3::TChar* string,
                                                vst3::ParamValue& value) {
  if (!string) return vst3::kInvalidArgument;
  const std::string text = vst3::fromUtf16(string, 128);
  if (id == kBypassParameterId) {
    if (text == "On" || text == "on" || text == "1")
      value = 1.0;
    else if (text == "Off" || text == "off" || text == "0")
      value = 0.0;
    else
      return vst3::kResultFalse;
    return vst3::kResultOk;
  }
  if (id == kProgramParameterId) {
    // Names are compared in the form getParamStringByValue shows. When several programs share a
    // name, the lowest number wins.
    for (int program = 0; program < kNumPrograms; ++program) {
      char name[64] = {};
      core_.shownProgramName(program, name, sizeof name);
      if (text == name) {
        value = programToValue(program);
        return vst3::kResultOk;
      }
    }
    return vst3::kResultFalse;
  }
  // Parsing goes to a local, so the host's value stays untouched when the text is refused.
  double parsed = 0.0;
  if (!valueFromText(id, text, parsed)) return vst3::kResultFalse;
  value = parsed;
  return vst3::kResultOk;
}

vst3::ParamValue Controller::normalizedParamToPlain(vst3::ParamID id, vst3::ParamValue value) {
  if (id == kProgramParameterId) return programFromValue(value);
  if (id == kBypassParameterId) return value >= 0.5 ? 1.0 : 0.0;
  return value;
}

vst3::ParamValue Controller::plainParamToNormalized(vst3::ParamID id, vst3::ParamValue plain) {
  // limited would let NaN through, so it is answered with 0 here.
  if (std::isnan(plain)) return 0.0;
  // A plain program value is a program number, held to 0..29 and then rounded: 12.6 gives program
  // 13, and 40 gives 29.
  if (id == kProgramParameterId)
    return programToValue(static_cast<int>(std::lround(std::min(29.0, std::max(0.0, plain)))));
  if (id == kBypassParameterId) return plain >= 0.5 ? 1.0 : 0.0;
  return limited(plain);
}

vst3::ParamValue Controller::getParamNormalized(vst3::ParamID id) {
  // Program and parameter values are read from the core at each call, so editor changes show
  // without a second copy; the bypass is held outside the core.
  if (id == kProgramParameterId) return programToValue(core_.currentProgram());
  if (id == kBypassParameterId) return bypassed_ ? 1.0 : 0.0;
  if (isValueParameter(id)) return core_.getParameter(static_cast<std::int32_t>(id));
  return 0.0;
}

vst3::tresult Controller::setParamNormalized(vst3::ParamID id, vst3::ParamValue value) {
  if (std::isnan(value)) return vst3::kInvalidArgument;
  value = limited(value);
  if (id == kProgramParameterId) {
    const int program = programFromValue(value);
    // Repeating the current program neither reloads it nor asks for a re-read. A new one can
    // change many values at once, so the host is told to read them again.
    if (program != core_.currentProgram()) {
      applyingHostValue_ = true;
      core_.setProgram(program);
      applyingHostValue_ = false;
      restartPending_.store(true);
    }
  } else if (id == kBypassParameterId) {
    bypassed_ = value >= 0.5;
  } else if (isValueParameter(id)) {
    const auto index = static_cast<std::int32_t>(id);
    applyingHostValue_ = true;
    core_.setParameter(index, static_cast<float>(value));
    // setParameter has to run first, because the button is worked out from the pattern the core
    // then reports: pattern 4 gives 22 + 4 = 26.
    if (index == kParamPattern) {
      // The processor takes the pattern at the end of its piece; the model at once, and the
      // live pattern's new values are the host's to re-read.
      core_.selectPattern(kFirstPatternButton + core_.getCurrentPattern());
      restartPending_.store(true);
    }
    applyingHostValue_ = false;
  } else {
    return vst3::kInvalidArgument;
  }
  // The peer gets the limited value, even when the program was already current. Unknown IDs have
  // returned before this point.
  sendValue(id, value);
  return vst3::kResultOk;
}

vst3::tresult Controller::setComponentHandler(vst3::IComponentHandler* handler) {
  if (handler == handler_) return vst3::kResultOk;
  // The new handler gains its reference before the old one loses its own. Null is allowed and just
  // drops the old handler.
  if (handler) handler->addRef();
  if (handler_) handler_->release();
  handler_ = handler;
  return vst3::kResultOk;
}

vst3::IPlugView* Controller::createView(vst3::FIDString name) {
  if (!name || std::strcmp(name, vst3::kEditorViewName) != 0) return nullptr;
  // A failed allocation gives the host a null view instead of an exception across the interface.
  return new (std::nothrow) EditorView(*this);
}

vst3::tresult Controller::setKnobMode(vst3::KnobMode mode) {
  if (mode < 0 || mode > 2) return vst3::kInvalidArgument;
  return vst3::kResultOk;
}

vst3::tresult Controller::getUnitInfo(vst3::int32 index, vst3::UnitInfo& info) {
  return describeUnit(index, info) ? vst3::kResultOk : vst3::kInvalidArgument;
}

vst3::tresult Controller::getProgramListInfo(vst3::int32 index, vst3::ProgramListInfo& info) {
  if (index != 0) return vst3::kInvalidArgument;
  info = vst3::ProgramListInfo{};
  info.id = kProgramListId;
  vst3::copyToString128(info.name, "Programs");
  info.programCount = kNumPrograms;
  return vst3::kResultOk;
}

vst3::tresult Controller::getProgramName(vst3::ProgramListID list, vst3::int32 program,
                                         vst3::String128 name) {
  if (list != kProgramListId || program < 0 || program >= kNumPrograms || !name)
    return vst3::kInvalidArgument;
  char text[64] = {};
  core_.shownProgramName(program, text, sizeof text);
  vst3::copyToString128(name, text);
  return vst3::kResultOk;
}

vst3::tresult Controller::connect(vst3::IConnectionPoint* other) {
  if (!other) return vst3::kInvalidArgument;
  // There is one peer at a time: another is refused until disconnect names the current one or
  // terminate clears it.
  if (peer_) return vst3::kResultFalse;
  peer_ = other;
  return vst3::kResultOk;
}

vst3::tresult Controller::disconnect(vst3::IConnectionPoint* other) {
  if (!other || other != peer_) return vst3::kInvalidArgument;
  peer_ = nullptr;
  return vst3::kResultOk;
}

vst3::tresult Controller::notify(vst3::IMessage* message) {
  return message ? vst3::kResultFalse : vst3::kInvalidArgument;  // the processor sends none
}

void Controller::idle() {
  // The handler is tested first, so a request made without one stays pending. exchange clears the
  // flag before the host is called: several changes become one restart, and a change made during
  // the call is kept for the next idle.
  if (handler_ && restartPending_.exchange(false))
    handler_->restartComponent(vst3::kParamValuesChanged);
}

vst3::ParamID Controller::hostIdOf(std::int32_t index) {
  // The pattern buttons, 22..31, all stand for the single host parameter Pattern.
  if (index >= kFirstPatternButton && index < kFirstEditViewStep) return kParamPattern;
  // Cast to an unsigned ID, a negative index would become a huge number, so it is refused first.
  if (index < 0) return vst3::kNoParamId;
  const auto id = static_cast<vst3::ParamID>(index);
  return isValueParameter(id) ? id : vst3::kNoParamId;
}

void Controller::reportEdit(vst3::ParamID id, double value) {
  if (!handler_) return;
  // During a drag editBegins has already opened the gesture, so only the value goes out. A lone
  // change gets a begin and an end of its own.
  const bool dragging = std::find(dragged_.begin(), dragged_.end(), id) != dragged_.end();
  if (!dragging) handler_->beginEdit(id);
  handler_->performEdit(id, value);
  if (!dragging) handler_->endEdit(id);
}

void Controller::parameterEdited(std::int32_t index, float value) {
  if (applyingHostValue_) return;
  const vst3::ParamID id = hostIdOf(index);
  if (id == vst3::kNoParamId) return;
  // A button value below 1 chooses nothing and is dropped. For a chosen button the host gets the
  // core's Pattern value, not the button's own 1.
  if (index >= kFirstPatternButton && index < kFirstEditViewStep) {
    // A window rebuilt at a new scale lights the current pattern again: no user's choice.
    if (value < 1.0f || (view_ && view_->selectingOnOpen())) return;
    // A pattern chosen on the panel is a change of Pattern; its live steps are re-read.
    reportEdit(id, core_.getParameter(kParamPattern));
    restartPending_.store(true);
    return;
  }
  reportEdit(id, value);
}

void Controller::editBegins(std::int32_t index) {
  const vst3::ParamID id = hostIdOf(index);
  if (id == vst3::kNoParamId || !handler_) return;
  // Several buttons share the Pattern ID, so a begin for an ID that is already being dragged is
  // dropped.
  if (std::find(dragged_.begin(), dragged_.end(), id) != dragged_.end()) return;
  dragged_.push_back(id);
  handler_->beginEdit(id);
}

void Controller::editEnds(std::int32_t index) {
  const vst3::ParamID id = hostIdOf(index);
  auto it = std::find(dragged_.begin(), dragged_.end(), id);
  // An end whose begin was not recorded, for example because no handler was set then, is not
  // passed on.
  if (it == dragged_.end()) return;
  dragged_.erase(it);
  if (handler_) handler_->endEdit(id);
}

void Controller::sendPatternCommand(PatternCommand command, int row, float value) {
  // Set before the peer is tested, because this core has changed whether or not a message can be
  // sent.
  restartPending_.store(true);  // the pattern's steps changed
  if (!peer_) return;
  vst3::IMessage* message = makeMessage(hostContext_, kPatternCommandMessage);
  if (!message) return;
  vst3::IAttributeList* attributes = message->getAttributes();
  attributes->setInt("command", static_cast<vst3::int64>(command));
  attributes->setInt("row", row);
  attributes->setFloat("value", value);
  peer_->notify(message);
  // The message is released once notify returns; a peer that needs it longer has to add its own
  // reference.
  message->release();
}

// Carries values set by the host; edits made on the panel go to the handler through reportEdit
// instead.
void Controller::sendValue(vst3::ParamID id, double value) {
  if (!peer_) return;
  vst3::IMessage* message = makeMessage(hostContext_, kValueMessage);
  if (!message) return;
  vst3::IAttributeList* attributes = message->getAttributes();
  attributes->setInt("id", id);
  attributes->setFloat("value", value);
  peer_->notify(message);
  message->release();
}

}  // namespace vst3plugin
}  // namespace gw
