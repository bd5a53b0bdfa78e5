#include "editor/GateEditor.h"

#include "model/Parameters.h"
#include "platform/EditorClock.h"
#include "platform/ThreadIdentity.h"

namespace gw {

using namespace layout;

namespace {
constexpr std::int32_t kNoStepShown = -1;  // differs from every step the engine plays
}

GateEditor::GateEditor(EditedEffect& effect, bool showsValueTexts)
    : effect_(effect),
      showsValueTexts_(showsValueTexts),
      trackingIdle_(platform::editorclock::tickCount()) {
  // The window is the background bitmap's size (0 x 0 when that resource is missing), read
  // from its header alone: the pixels are loaded while the window is open, so a closed
  // editor holds no picture.
  const kit::Rect background = kit::KitBitmap::resourceBounds(kBackgroundBitmap);
  height_ = background.height();
  width_ = background.width();
}

GateEditor::~GateEditor() { close(); }

// --- open and close ----------------------------------------------------------------------

bool GateEditor::open(void* parent) {
  if (isOpen()) close();
  editorThread_.store(platform::currentThreadToken(), std::memory_order_relaxed);
  // Everything waiting now is older than the values read below.
  pending_.clear();
  loadBitmaps();
  frame_ = std::make_unique<kit::KitFrame>(
      kit::Rect{0, 0, backgroundBitmap_->width(), backgroundBitmap_->height()}, parent, this);
  if (frame_->window() == nullptr) {
    close();  // no display, or the parent is not a window: no editor
    return false;
  }
  frame_->setBackgroundBitmap(backgroundBitmap_);
  setKnobDragMode(2);
  createControls();
  // Every column shows its own bar now; the first steady idle marks the one being played,
  // so every window, the first or a reopened one, shows the mark the same way.
  effect_.setShownStep(kNoStepShown);
  // Lights the current pattern's button and fills the step grid; the host hears one
  // automation, of that button.
  effect_.selectPattern(kFirstPatternButton + effect_.getCurrentPattern());
  applyEditView(drawsAtOnce());
  return true;
}

void* GateEditor::windowHandle() const {
  return frame_ && frame_->window() ? frame_->window()->nativeHandle() : nullptr;
}

void GateEditor::close() {
  if (!isOpen()) return;
  frame_.reset();  // destroys the controls and the window
  controls_ = EditorControls{};
  releaseBitmaps();
}

void GateEditor::loadBitmaps() {
  if (backgroundBitmap_ == nullptr) backgroundBitmap_ = new kit::KitBitmap(kBackgroundBitmap);
  for (int i = 0; i < kLoadedBitmapCount; ++i) {
    if (bitmaps_[i] == nullptr) bitmaps_[i] = new kit::KitBitmap(kBitmapLoadOrder[i]);
  }
}

void GateEditor::releaseBitmaps() {
  for (kit::KitBitmap*& bitmap : bitmaps_) {
    kit::releaseBitmap(bitmap);
    bitmap = nullptr;
  }
  kit::releaseBitmap(backgroundBitmap_);
  backgroundBitmap_ = nullptr;
}

kit::KitBitmap* GateEditor::loadedBitmap(int resourceId) const {
  for (int i = 0; i < kLoadedBitmapCount; ++i) {
    if (kBitmapLoadOrder[i] == resourceId) return bitmaps_[i];
  }
  return nullptr;
}

void GateEditor::createControls() {
  createKnobs();
  createFilterTypeSlider();
  createPatternButtons();
  createMomentaryButtons();
  createDisplays();
  createStepSliders();
  createAboutSplash();
}

void GateEditor::createKnobs() {
  for (int p = 0; p < kKnobCount; ++p) {
    auto* knob = new kit::FilmstripKnob(kKnobRects[p], this, p, kKnobFrames, kKnobFrameHeight,
                                        loadedBitmap(kKnobStripBitmap), {0, 0});
    knob->setValue(effect_.getParameter(p));
    knob->setTransparent(true);
    knob->setNeedsRedraw(false);
    knob->setMinimum(0.0f);
    knob->setMaximum(1.0f);
    frame_->addControl(knob);
    controls_.knobs[p] = knob;
  }
}

void GateEditor::createFilterTypeSlider() {
  const kit::Rect& r = kFilterTypeSliderRect;
  auto* slider =
      new kit::StepSlider(r, this, kParamFilter, kFilterTypeTravelTop, kFilterTypeTravelBottom,
                          loadedBitmap(kSliderCapBitmap), backgroundBitmap_, {r.left, r.top},
                          kit::kSliderMinimumAtBottom);
  slider->setHandleOffset({0, 0});
  slider->setNeedsRedraw(false);
  slider->setValue(effect_.getParameter(kParamFilter));
  frame_->addControl(slider);
  controls_.filterTypeSlider = slider;
}

void GateEditor::createPatternButtons() {
  for (int p = 0; p < kPatternButtonCount; ++p) {
    const int tag = kFirstPatternButton + p;
    auto* button =
        new kit::ToggleButton(kPatternButtonRects[p], this, tag, loadedBitmap(kDigitBitmaps[p]));
    button->setNeedsRedraw(false);
    button->setValue(effect_.getParameter(tag));
    frame_->addControl(button);
    controls_.patternButtons[p] = button;
  }
}

void GateEditor::createMomentaryButtons() {
  for (int i = 0; i < kMomentaryButtonCount; ++i) {
    const MomentaryButtonSpec& spec = kMomentaryButtons[i];
    auto* button = new kit::MomentaryButton(spec.rect, this, spec.tag, kButtonImageHeight,
                                            loadedBitmap(spec.bitmap), {0, 0});
    button->setNeedsRedraw(false);
    button->setValue(effect_.getParameter(spec.tag));
    frame_->addControl(button);
    controls_.momentaryButtons[i] = button;
    switch (spec.role) {
      case ButtonRole::copy: controls_.copyButton = button; break;
      case ButtonRole::paste: controls_.pasteButton = button; break;
      case ButtonRole::clearPattern: controls_.clearPatternButton = button; break;
      case ButtonRole::fillRow: controls_.fillRowButtons[spec.row] = button; break;
      case ButtonRole::clearRow: controls_.clearRowButtons[spec.row] = button; break;
      case ButtonRole::invertRow: controls_.invertRowButtons[spec.row] = button; break;
    }
  }
}

void GateEditor::createDisplays() {
  for (int i = 0; i < kDisplayCount; ++i) {
    const DisplaySpec& spec = kDisplays[i];
    auto* display = new kit::ValueDisplay(spec.rect, backgroundBitmap_, 0);
    display->setNeedsRedraw(false);
    display->setFontId(kDisplayFontId);
    display->setTextColour(kDisplayTextColour);
    display->setFillColour(kDisplayFillColour);
    display->setTextAlignment(kit::kAlignLeft);
    display->setBackgroundOffset(kDisplayBackgroundOffset);
    display->setBorderColour(kDisplayFillColour);
    display->setValue(effect_.getParameter(spec.parameter));
    const ParameterDescriptor& parameter = kParameters[spec.parameter];
    display->setFormatter(showsValueTexts_ ? parameter.valueText : parameter.displayText);
    frame_->addControl(display);
    controls_.displays[i] = display;
  }
}

void GateEditor::createStepSliders() {
  for (int i = 0; i < kStepSliderCount; ++i) {
    const kit::Rect r = stepSliderRect(i);
    auto* slider =
        new kit::StepSlider(r, this, kFirstEditViewStep + i, r.top, r.bottom,
                            loadedBitmap(stepBarBitmap(i % kGridColumns)), backgroundBitmap_,
                            {r.left, r.top}, kit::kSliderMinimumAtBottom);
    slider->setTransparent(false);
    slider->setNeedsRedraw(false);
    slider->setJumpToClick(true);
    slider->setHandleOffset({0, kStepBarOffsetY});
    slider->setValue(1.0f);
    frame_->addControl(slider);
    controls_.stepSliders[i] = slider;
  }
}

void GateEditor::createAboutSplash() {
  auto* splash = new kit::AboutSplash(kAboutClickRect, this, kAboutTag, loadedBitmap(kAboutBitmap),
                                      kAboutDisplayRect, {0, 0});
  frame_->addControl(splash);
  controls_.aboutSplash = splash;
}

// --- parameters --------------------------------------------------------------------------

bool GateEditor::onEditorThread() const {
  return platform::currentThreadToken() == editorThread_.load(std::memory_order_relaxed);
}

bool GateEditor::splashShown() const {
  return controls_.aboutSplash != nullptr && controls_.aboutSplash->value() != 0.0f;
}

// Nothing is drawn over an open about panel, nor before the repaint after a program change.
bool GateEditor::drawsAtOnce() const { return effect_.editorUpToDate() && !splashShown(); }

void GateEditor::setParameter(std::int32_t index, float value) {
  if (index < 0 || index >= PendingParameters::kCount) return;
  pending_.store(index, value);
  // Only the editor thread may touch the controls; everyone else leaves the value for idle.
  // Taking it back out (instead of using `value`) keeps the latest write of the index when
  // another thread stored one meanwhile.
  if (onEditorThread() && isOpen()) applyPending(index, drawsAtOnce());
}

void GateEditor::applyPending(int index, bool draw) {
  float value;
  if (pending_.take(index, value)) applyValue(index, value, draw);
}

void GateEditor::applyAllPending(bool draw) {
  for (int index = 0; index < PendingParameters::kCount; ++index) applyPending(index, draw);
}

void GateEditor::applyEditView(bool draw) {
  if (!effect_.takeEditViewChange()) return;
  for (int i = 0; i < kStepSliderCount; ++i)
    applyValue(kFirstEditViewStep + i, effect_.getParameter(kFirstEditViewStep + i), draw);
  applyValue(kFirstPatternButton + effect_.getCurrentPattern(), 1.0f, draw);
}

void GateEditor::applyValue(int index, float value, bool draw) {
  kit::KitControl* shown[2] = {nullptr, nullptr};
  if (index >= 0 && index < kKnobCount) {
    shown[0] = controls_.knobs[index];
    shown[1] = controls_.displays[displayOf(index)];
  } else if (index == kParamFilter) {
    shown[0] = controls_.filterTypeSlider;
    shown[1] = controls_.displays[displayOf(index)];
  } else if (index >= kFirstPatternButton && index < kFirstEditViewStep) {
    shown[0] = controls_.patternButtons[index - kFirstPatternButton];
  } else if (index >= kFirstEditViewStep && index < kFirstEditViewStep + kStepSliderCount) {
    shown[0] = controls_.stepSliders[index - kFirstEditViewStep];
  }
  for (kit::KitControl* control : shown) {
    if (control == nullptr) continue;
    control->setValue(value);
    if (draw) control->redrawNow();
  }
}

// --- idle --------------------------------------------------------------------------------

void GateEditor::idle() {
  if (!isOpen()) return;
  frame_->processWindowEvents();
  if (!isOpen()) return;
  if (splashShown()) {
    applyAllPending(false);
    applyEditView(false);
    effect_.setEditorUpToDate(false);
    return;
  }
  if (!effect_.editorUpToDate()) {
    applyAllPending(false);  // drawn by the repaint
    effect_.setEditorUpToDate(true);
    repaintAll();
    return;
  }
  applyAllPending(true);
  applyEditView(true);
  const std::int32_t playing = effect_.getCurrentStep();
  if (playing != effect_.shownStep()) {
    effect_.setShownStep(playing);
    showPlayingStep(playing);
  }
  // A pressed button's picture follows its value. Only a button whose value moved since it
  // was last drawn is drawn again: a steady idle shows nothing new and costs next to nothing.
  for (kit::MomentaryButton* button : controls_.momentaryButtons)
    if (button->needsRedraw()) button->redrawNow();
}

void GateEditor::repaintAll() {
  for (kit::FilmstripKnob* knob : controls_.knobs) knob->redrawNow();
  for (kit::ValueDisplay* display : controls_.displays) display->redrawNow();
  controls_.filterTypeSlider->redrawNow();
  for (kit::ToggleButton* button : controls_.patternButtons) button->redrawNow();
  // The 48 step sliders take the current stored pattern and its button lights, each drawn.
  effect_.refreshEditView();
  applyEditView(true);
}

void GateEditor::showPlayingStep(int step) {
  if (!isOpen() || step < 0 || step >= kGridColumns) return;
  const auto setColumn = [this](int column, int bitmapId) {
    for (int row = 0; row < kGridRows; ++row) {
      kit::StepSlider* slider = controls_.stepSliders[row * kGridColumns + column];
      slider->setHandleBitmap(loadedBitmap(bitmapId));
      slider->redrawNow();
    }
  };
  setColumn(step, kPlayingStepBarBitmap);
  // Only the two columns before the new one get their bar back: after a jump of three or
  // more, the column marked before stays marked until the play passes it.
  for (int back = 1; back <= 2; ++back) {
    const int column = (step - back + kGridColumns) % kGridColumns;
    setColumn(column, stepBarBitmap(column));
  }
}

void GateEditor::idleWhileTracking() {
  std::uint32_t now = platform::editorclock::tickCount();
  const auto sleep = [] {
    platform::editorclock::sleepMilliseconds(TrackingIdleSchedule::kSleepMilliseconds);
  };
  if (!trackingIdle_.passIdles(now, sleep)) return;
  idle();
  platform::editorclock::dispatchWaitingPaint();
  effect_.hostIdle();
}

// --- user edits --------------------------------------------------------------------------

void GateEditor::controlEdited(kit::DrawContext* context, kit::KitControl& control) {
  const int tag = control.tag();
  if (runPatternCommand(tag)) {
    applyEditView(drawsAtOnce());  // the changed pattern is shown at once
    return;
  }
  // Knobs, sliders, steps and the about panel (kAboutTag, which the effect does not store).
  effect_.automateParameter(tag, control.value());
  if (context != nullptr) control.drawIfNeeded(*context);
}

bool GateEditor::runPatternCommand(int tag) {
  switch (tag) {
    case kCopyTag: effect_.copyPattern(); return true;
    case kPasteTag: effect_.pastePattern(); return true;
    case kClearPatternTag: effect_.fillRow(kWholePattern, 0.0f); return true;
    default: break;
  }
  if (tag >= kFirstRowButtonTag && tag < rowButtonTag(kGridRows, RowCommand::fill)) {
    const int row = (tag - kFirstRowButtonTag) / kRowCommandCount;
    switch (static_cast<RowCommand>((tag - kFirstRowButtonTag) % kRowCommandCount)) {
      case RowCommand::fill: effect_.fillRow(static_cast<std::uint8_t>(row), 1.0f); return true;
      case RowCommand::clear: effect_.fillRow(static_cast<std::uint8_t>(row), 0.0f); return true;
      case RowCommand::invert: invertRowOnce(row); return true;
    }
  }
  if (tag >= kFirstPatternButton && tag < kFirstEditViewStep) {
    effect_.selectPattern(tag);
    return true;
  }
  return false;
}

// A momentary button reports its press and its release: the row is inverted on the first of
// the two only.
void GateEditor::invertRowOnce(int row) {
  if (!invertLatches_[row]) {
    effect_.invertRow(static_cast<std::uint8_t>(row));
    invertLatches_[row] = true;
  } else {
    invertLatches_[row] = false;
  }
}

void GateEditor::beginEdit(std::int32_t tag) { effect_.beginEdit(tag); }

void GateEditor::endEdit(std::int32_t tag) { effect_.endEdit(tag); }

// --- keys --------------------------------------------------------------------------------

int GateEditor::keyDown(const platform::KeyEvent& key) {
  if (!isOpen()) return -1;
  return frame_->keyDown(key) == 1 ? 1 : -1;
}

int GateEditor::keyUp(const platform::KeyEvent& key) {
  if (!isOpen()) return -1;
  return frame_->keyUp(key) == 1 ? 1 : -1;
}

void GateEditor::setKnobDragMode(int mode) { kit::setKnobDragMode(mode); }

}  // namespace gw
