#include "vst3/EditorView.h"

#include <cstring>

#include "editor/GateEditor.h"
#include "vst3/Controller.h"

namespace gw {
namespace vst3plugin {
namespace {

constexpr unsigned kIdleMilliseconds = 30;

#if defined(_WIN32)
constexpr const char* kOwnPlatformType = vst3::kPlatformTypeHWND;
#else
constexpr const char* kOwnPlatformType = vst3::kPlatformTypeX11EmbedWindowID;
#endif

}  // namespace

EditorView::EditorView(Controller& controller)
    : controller_(controller), editor_(std::make_unique<GateEditor>(controller.model())) {
  controller_.addRef();
}

EditorView::~EditorView() {
  removed();
  setFrame(nullptr);
  editor_.reset();
  controller_.release();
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
  if (attached_) removed();
  controller_.core().setParameterListener(this);
  controller_.setQuiet(true);
  editor_->open(parent);
  controller_.setQuiet(false);
  attached_ = true;
  void* loop = nullptr;
  if (frame_ && frame_->queryInterface(vst3::IRunLoop::iid.bytes, &loop) == vst3::kResultOk &&
      loop) {
    auto* runLoop = static_cast<vst3::IRunLoop*>(loop);
    relay_ = TimerRelay::start(runLoop, *this, kIdleMilliseconds);
    runLoop->release();
  }
  if (!relay_)
    timer_.start(
        kIdleMilliseconds, [](void* view) { static_cast<EditorView*>(view)->onTick(); }, this);
  return vst3::kResultOk;
}

vst3::tresult EditorView::removed() {
  if (!attached_) return vst3::kResultFalse;
  attached_ = false;
  if (relay_) relay_->stop();
  relay_ = nullptr;
  timer_.stop();
  editor_->close();
  controller_.core().setParameterListener(nullptr);
  return vst3::kResultOk;
}

vst3::tresult EditorView::keyEvent(bool down, vst3::char16 key, vst3::int16 keyCode,
                                   vst3::int16 modifiers) {
  if (!attached_) return vst3::kResultFalse;
  // The editor takes the keys of the first virtual key codes (arrows and the like), which
  // both interfaces number alike, and the modifier bits, which they share too.
  const vst::int32 virtualKey =
      keyCode >= vst3::KEY_BACK && keyCode <= vst3::KEY_PAGEDOWN ? keyCode : 0;
  const vst::int32 character = key < 0x80 ? key : 0;
  const vst::intptr taken = down ? editor_->keyDown(character, virtualKey, modifiers)
                                 : editor_->keyUp(character, virtualKey, modifiers);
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
  vst::ERect* rect = nullptr;
  editor_->getRect(&rect);
  if (!rect) return vst3::kResultFalse;
  *size = vst3::ViewRect{0, 0, rect->right - rect->left, rect->bottom - rect->top};
  return vst3::kResultOk;
}

vst3::tresult EditorView::onSize(vst3::ViewRect* newSize) {
  return newSize ? vst3::kResultOk : vst3::kInvalidArgument;
}

vst3::tresult EditorView::checkSizeConstraint(vst3::ViewRect* rect) {
  if (!rect) return vst3::kInvalidArgument;
  vst3::ViewRect own{};
  getSize(&own);
  rect->right = rect->left + own.right;
  rect->bottom = rect->top + own.bottom;
  return vst3::kResultOk;
}

vst3::tresult EditorView::setFrame(vst3::IPlugFrame* frame) {
  if (frame) frame->addRef();
  if (frame_) frame_->release();
  frame_ = frame;
  return vst3::kResultOk;
}

vst3::tresult EditorView::setContentScaleFactor(float factor) {
  if (!(factor > 0.0f)) return vst3::kResultFalse;
  scale_ = factor;
  return vst3::kResultTrue;
}

void EditorView::onTick() {
  if (attached_) editor_->idle();
  controller_.idle();
}

void EditorView::parameterChanged(std::int32_t index, float value) {
  editor_->setParameter(index, value);
}

}  // namespace vst3plugin
}  // namespace gw
