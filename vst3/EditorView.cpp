/*
 * Wraps one editor in a plug-in view, tying the editor's life to the host's calls and to the
 * controller it shares. Construction prepares the editor without a window; attaching takes a run
 * loop from the frame if there is one, opens the window and starts a single source of ticks, and
 * removal undoes this. Ticks, window events and keys are passed on to the editor, while its size
 * requests travel back through the frame. The frame has to be set before attaching for its run
 * loop to be used.
 */
#include "vst3/EditorView.h"

#include <cmath>
#include <cstring>

#include "editor/EditorPreferences.h"
#include "editor/GateEditor.h"
#include "vst3/Controller.h"

namespace gw {
namespace vst3plugin {
namespace {

// About 33 ticks a second, for the run loop's relay and the fallback timer alike.
constexpr unsigned kIdleMilliseconds = 30;

#if defined(_WIN32)
constexpr const char* kOwnPlatformType = vst3::kPlatformTypeHWND;
#else
constexpr const char* kOwnPlatformType = vst3::kPlatformTypeX11EmbedWindowID;
#endif

}  // namespace

EditorView::EditorView(Controller& controller)
    : controller_(controller), editor_(std::make_unique<GateEditor>(controller.model(), true)) {
  // Held until the destructor's last step, because the editor works on the controller's model for
  // as long as it exists.
  controller_.addRef();
  // The VST 3 editions are new: every scale and look, from the user's default; a change of
  // size the editor makes itself (the user's choice in the about panel) goes to the frame.
  editor_->offerScalesAndLooks(controller_.editorPreferences());
  // Registered only after the preferences were read above: from here on this view is the newest
  // one, whose editor holds the choice.
  controller_.viewMade(this);
  editor_->setWindowWatch([this](int descriptor) { watchDescriptor(descriptor); });
  editor_->setResizeRequest([this](int width, int height) {
    // The frame is looked up at each request, since the host may set, replace or clear it after
    // construction.
    if (!frame_) return false;
    vst3::ViewRect size{0, 0, width, height};
    return frame_->resizeView(this, &size) == vst3::kResultTrue;
  });
}

// The order matters: the window closes first, then the controller is told while preferences() can
// still be read from the editor, and the controller's reference goes last.
EditorView::~EditorView() {
  removed();
  controller_.viewGone(this);
  setFrame(nullptr);
  editor_.reset();
  controller_.release();
}

const EditorPreferences& EditorView::preferences() const { return editor_->preferences(); }

bool EditorView::selectingOnOpen() const { return editor_ && editor_->selectingOnOpen(); }

void EditorView::setPreferences(const EditorPreferences& preferences) {
  editor_->setPreferences(preferences);
}

vst3::tresult EditorView::queryInterface(const vst3::TUID iid, void** obj) {
  return vst3::answerQuery<EditorView, vst3::IPlugView, vst3::IPlugViewContentScaleSupport>(
      this, iid, obj);
}

vst3::tresult EditorView::isPlatformTypeSupported(vst3::FIDString type) {
  return type && std::strcmp(type, kOwnPlatformType) == 0 ? vst3::kResultTrue : vst3::kResultFalse;
}

vst3::tresult EditorView::attached(void* parent, vst3::FIDString type) {
  if (isPlatformTypeSupported(type) != vst3::kResultTrue || !parent) return vst3::kResultFalse;
  // A second attach without a removal first closes the old window, so timers and run loop
  // references don't pile up.
  if (attached_) removed();
  // The run loop must be known before open(), because the opening window reports its descriptor to
  // watchDescriptor(), which ignores it without a loop.
  void* loop = nullptr;
  if (frame_ && frame_->queryInterface(vst3::IRunLoop::iid.bytes, &loop) == vst3::kResultOk)
    runLoop_ = static_cast<vst3::IRunLoop*>(loop);  // the query's reference, kept
  controller_.core().setParameterListener(editor_.get());
  controller_.setQuiet(true);
  editor_->open(parent);
  controller_.setQuiet(false);
  attached_ = true;
  if (runLoop_) relay_ = TimerRelay::start(runLoop_, *this, kIdleMilliseconds);
  // Reached without a run loop and also when the relay could not be started.
  if (!relay_)
    timer_.start(
        kIdleMilliseconds, [](void* view) { static_cast<EditorView*>(view)->onTick(); }, this);
  return vst3::kResultOk;
}

vst3::tresult EditorView::removed() {
  if (!attached_) return vst3::kResultFalse;
  // Cleared first, so that a tick or key arriving during the teardown no longer reaches the
  // editor.
  attached_ = false;
  if (relay_) relay_->stop();
  relay_ = nullptr;
  timer_.stop();
  editor_->close();  // and with the window, its event handler
  // Released only after close(), since the event relay stopped there was started on this loop.
  if (runLoop_) runLoop_->release();
  runLoop_ = nullptr;
  controller_.core().setParameterListener(nullptr);
  return vst3::kResultOk;
}

void EditorView::watchDescriptor(int descriptor) {
  // The old watch ends before a new one starts, so a rebuilt window leaves at most one; -1 only
  // ends it.
  if (events_) events_->stop();
  events_ = nullptr;
  if (descriptor >= 0 && runLoop_) events_ = EventRelay::start(runLoop_, *this, descriptor);
}

void EditorView::onDescriptorReady() { editor_->processWindowEvents(); }

namespace {

// A VST 3 key as the kit's: the keys the panel knows by code, the modifier bits by name.
platform::KeyEvent kitKeyOf(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers) {
  platform::KeyEvent event;
  // Only ASCII passes as a character: 0x61 is kept, 0xE9 becomes 0.
  event.character = key < 0x80 ? key : 0;
  switch (keyCode) {
    case 0: event.key = platform::kKeyNone; break;
    case vst3::KEY_LEFT: event.key = platform::kKeyLeft; break;
    case vst3::KEY_UP: event.key = platform::kKeyUp; break;
    case vst3::KEY_RIGHT: event.key = platform::kKeyRight; break;
    case vst3::KEY_DOWN: event.key = platform::kKeyDown; break;
    case vst3::KEY_PAGEUP: event.key = platform::kKeyPageUp; break;
    case vst3::KEY_PAGEDOWN: event.key = platform::kKeyPageDown; break;
    case vst3::KEY_HOME: event.key = platform::kKeyHome; break;
    case vst3::KEY_END: event.key = platform::kKeyEnd; break;
    case vst3::KEY_RETURN: event.key = platform::kKeyReturn; break;
    case vst3::KEY_ESCAPE: event.key = platform::kKeyEscape; break;
    case vst3::KEY_TAB: event.key = platform::kKeyTab; break;
    case vst3::KEY_BACK: event.key = platform::kKeyBackspace; break;
    case vst3::KEY_DELETE: event.key = platform::kKeyDelete; break;
    case vst3::KEY_SPACE: event.key = platform::kKeySpace; break;
    default: event.key = platform::kKeyOther; break;
  }
  if (modifiers & vst3::kShiftKey) event.modifiers |= platform::kShiftKey;
  if (modifiers & vst3::kAlternateKey) event.modifiers |= platform::kAltKey;
  // The two names cross over: kShiftKey with kCommandKey arrives as kShiftKey with kControlKey.
  if (modifiers & vst3::kCommandKey) event.modifiers |= platform::kControlKey;  // Ctrl on Windows
  if (modifiers & vst3::kControlKey) event.modifiers |= platform::kCommandKey;
  return event;
}

}  // namespace

vst3::tresult EditorView::keyEvent(bool down, vst3::char16 key, vst3::int16 keyCode,
                                   vst3::int16 modifiers) {
  if (!attached_) return vst3::kResultFalse;
  const platform::KeyEvent event = kitKeyOf(key, keyCode, modifiers);
  const int taken = down ? editor_->keyDown(event) : editor_->keyUp(event);
  return taken == 1 ? vst3::kResultTrue : vst3::kResultFalse;
}

vst3::tresult EditorView::onKeyDown(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers) {
  return keyEvent(true, key, keyCode, modifiers);
}

vst3::tresult EditorView::onKeyUp(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers) {
  return keyEvent(false, key, keyCode, modifiers);
}

vst3::tresult EditorView::getSize(vst3::ViewRect* size) {
  if (!size) return vst3::kInvalidArgument;
  if (editor_->width() <= 0 || editor_->height() <= 0) return vst3::kResultFalse;
  // Read at every call: the editor's size may change with its scale.
  *size = vst3::ViewRect{0, 0, editor_->width(), editor_->height()};
  return vst3::kResultOk;
}

vst3::tresult EditorView::onSize(vst3::ViewRect* newSize) {
  return newSize ? vst3::kResultOk : vst3::kInvalidArgument;
}

vst3::tresult EditorView::checkSizeConstraint(vst3::ViewRect* rect) {
  if (!rect) return vst3::kInvalidArgument;
  // Zeroed because getSize() leaves it untouched when the editor has no size yet. The corner stays
  // and the extent is replaced: at left 10, top 20, a 600 by 400 editor gives right 610, bottom
  // 420.
  vst3::ViewRect own{};
  getSize(&own);
  rect->right = rect->left + own.right;
  rect->bottom = rect->top + own.bottom;
  return vst3::kResultOk;
}

vst3::tresult EditorView::setFrame(vst3::IPlugFrame* frame) {
  // The new frame is referenced before the old one is released, so setting the same frame twice
  // can't drop its last reference.
  if (frame) frame->addRef();
  if (frame_) frame_->release();
  frame_ = frame;
  return vst3::kResultOk;
}

vst3::tresult EditorView::setContentScaleFactor(float factor) {
  // Written as a negation so that NaN, which fails every comparison, is refused along with zero
  // and negatives.
  if (!(factor > 0.0f) || !std::isfinite(factor)) return vst3::kResultFalse;
  // The window takes the scale at its next idle and then asks the frame for its new size.
  editor_->setHostScale(factor);
  return vst3::kResultTrue;
}

void EditorView::onTick() {
  if (attached_) editor_->idle();
  // Runs even when the view is not attached, so pending controller work doesn't depend on a
  // window.
  controller_.idle();
}

}  // namespace vst3plugin
}  // namespace gw
