#include "editor/GateEditor.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "editor/ArtworkSets.h"
#include "editor/ScaleChoice.h"
#include "model/Parameters.h"
#include "platform/EditorClock.h"
#include "platform/SystemScale.h"
#include "platform/ThreadIdentity.h"

namespace gw {

using namespace layout;

namespace {
constexpr std::int32_t kNoStepShown = -1;  // differs from every step the engine plays

// The about panel's choices, in layout units of the window: two rows in the panel's free
// space under the credits. A caption is a choice that chooses nothing.
struct SettingsChoiceSpec {
  kit::Rect rect;
  const char* label;
  int scalePercent;  // EditorPreferences::kAutoScale for Auto, -1 for no scale
  int look;          // 0 classic, 1 clear, -1 for no look
};
constexpr SettingsChoiceSpec kSettingsChoices[] = {
    {{211, 137, 237, 146}, "AUTO", EditorPreferences::kAutoScale, -1},
    {{239, 137, 265, 146}, "100%", 100, -1},
    {{267, 137, 293, 146}, "125%", 125, -1},
    {{295, 137, 321, 146}, "150%", 150, -1},
    {{323, 137, 349, 146}, "175%", 175, -1},
    {{351, 137, 377, 146}, "200%", 200, -1},
    {{211, 147, 253, 156}, "CLASSIC", -1, 0},
    {{255, 147, 285, 156}, "CLEAR", -1, 1},
    {{181, 137, 209, 146}, "SCALE", -1, -1},
    {{181, 147, 209, 156}, "LOOK", -1, -1},
};
constexpr kit::Rgb kChoiceInk{24, 30, 27};

bool isChosen(const SettingsChoiceSpec& c, const EditorPreferences& p) {
  if (c.look >= 0) return (c.look == 1) == (p.look == Look::clear);
  return c.scalePercent >= 0 && c.scalePercent == p.scalePercent;
}

}  // namespace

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

void GateEditor::offerScalesAndLooks(const EditorPreferences& preferences) {
  offersScales_ = true;
  preferences_ = preferences;
  look_ = preferences_.look;
}

int GateEditor::scalePercent() const {
  if (offersScales_ && !isOpen()) targetPercent_.store(wantedPercent(), std::memory_order_relaxed);
  return targetPercent_.load(std::memory_order_relaxed);
}

double GateEditor::systemFactor() const {
  if (!systemAsked_) {
    // Before a window exists the host asks for its size: the system's scale of the screen.
    systemFactor_ = platform::systemScaleFactor(parent_);
    systemAsked_ = true;
  }
  return systemFactor_;
}

int GateEditor::wantedPercent() const {
  if (!offersScales_) return kit::kOfferedScales.front();
  const bool userChose = preferences_.scalePercent != EditorPreferences::kAutoScale;
  const bool hostChose = usableFactor(hostFactor_) > 0.0;
  return chooseScale(
      {preferences_.scalePercent, hostFactor_, userChose || hostChose ? 0.0 : systemFactor()});
}

bool GateEditor::setHostScale(double factor) {
  if (!offersScales_) return false;
  const int before = scalePercent();
  hostFactor_ = usableFactor(factor);
  const int wanted = wantedPercent();
  if (wanted == before) return false;
  targetPercent_.store(wanted, std::memory_order_relaxed);
  rebuildPending_ = isOpen();
  return true;
}

void GateEditor::systemScaleChanged() {
  if (!offersScales_ || !isOpen()) return;
  systemAsked_ = false;
  const int wanted = wantedPercent();
  if (wanted == scale_.percent()) return;
  targetPercent_.store(wanted, std::memory_order_relaxed);
  rebuildPending_ = true;
}

void GateEditor::setPreferences(const EditorPreferences& preferences) {
  if (!offersScales_) return;
  preferences_ = preferences;
  targetPercent_.store(wantedPercent(), std::memory_order_relaxed);
  if (isOpen() && (scale_.percent() != scalePercent() || look_ != preferences_.look))
    rebuildPending_ = true;
  if (!isOpen()) look_ = preferences_.look;
}

bool GateEditor::open(void* parent) {
  if (isOpen()) close();
  editorThread_.store(platform::currentThreadToken(), std::memory_order_relaxed);
  parent_ = parent;
  takeScaleAndLoadBitmaps();
  frame_ = std::make_unique<kit::KitFrame>(
      kit::Rect{0, 0, backgroundBitmap_->width(), backgroundBitmap_->height()}, parent, this);
  if (frame_->window() == nullptr) {
    close();  // no display, or the parent is not a window: no editor
    return false;
  }
  fillFrame();
  if (windowWatch_) windowWatch_(frame_->window()->eventDescriptor());
  return true;
}

void GateEditor::takeScaleAndLoadBitmaps() {
  rebuildPending_ = false;
  if (offersScales_) {
    systemAsked_ = false;  // asked again, of this parent window, when it counts
    targetPercent_.store(wantedPercent(), std::memory_order_relaxed);
    look_ = preferences_.look;
  }
  scale_ = kit::Scale(scalePercent());
  // Everything waiting now is older than the values read below.
  pending_.clear();
  loadBitmaps();
  if (offersScales_ && backgroundBitmap_->width() == 0 &&
      (scale_.percent() != 100 || look_ != Look::classic)) {
    // A binary without this set: the 100 % Classic one, which every binary carries.
    releaseBitmaps();
    scale_ = kit::Scale(100);
    look_ = Look::classic;
    targetPercent_.store(100, std::memory_order_relaxed);
    loadBitmaps();
  }
}

void GateEditor::fillFrame() {
  frame_->setBackgroundBitmap(backgroundBitmap_);
  frame_->setScale(scale_);
  const LookColours colours = lookColours(look_);
  if (colours.showsFocus) frame_->setFocusColour(&colours.focus);
  setKnobDragMode(2);
  createControls();
  // Every column shows its own bar now; the first steady idle marks the one being played,
  // so every window, the first or a reopened one, shows the mark the same way.
  effect_.setShownStep(kNoStepShown);
  // Lights the current pattern's button and fills the step grid; the host hears one
  // automation, of that button.
  selectingOnOpen_.store(true, std::memory_order_relaxed);
  effect_.selectPattern(kFirstPatternButton + effect_.getCurrentPattern());
  selectingOnOpen_.store(false, std::memory_order_relaxed);
  applyEditView(drawsAtOnce());
}

void* GateEditor::windowHandle() const {
  return frame_ && frame_->window() ? frame_->window()->nativeHandle() : nullptr;
}

void GateEditor::close() {
  if (!isOpen()) return;
  if (windowWatch_ && frame_->window() != nullptr) windowWatch_(-1);
  frame_.reset();  // destroys the controls and the window
  controls_ = EditorControls{};
  releaseBitmaps();
}

void GateEditor::loadBitmaps() {
  // The 100 % Classic set under the bitmaps' own ids, every other set beside it.
  const auto idOf = [this](int id) { return artworkResourceId(id, look_, scale_); };
  if (backgroundBitmap_ == nullptr) backgroundBitmap_ = new kit::KitBitmap(idOf(kBackgroundBitmap));
  for (int i = 0; i < kLoadedBitmapCount; ++i) {
    if (bitmaps_[i] == nullptr) bitmaps_[i] = new kit::KitBitmap(idOf(kBitmapLoadOrder[i]));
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
  if (offersScales_) createSettingsChoices();
}

void GateEditor::createKnobs() {
  for (int p = 0; p < kKnobCount; ++p) {
    // The strip's frames are square: as high as the strip is wide at every scale.
    kit::KitBitmap* strip = loadedBitmap(kKnobStripBitmap);
    const int frameHeight = scale_.percent() == 100 ? kKnobFrameHeight : strip->width();
    auto* knob = new kit::FilmstripKnob(scale_.rect(kKnobRects[p]), this, p, kKnobFrames,
                                        frameHeight, strip, {0, 0});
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
  const kit::Rect r = scale_.rect(kFilterTypeSliderRect);
  auto* slider =
      new kit::StepSlider(r, this, kParamFilter, scale_.edge(kFilterTypeTravelTop),
                          scale_.edge(kFilterTypeTravelBottom), loadedBitmap(kSliderCapBitmap),
                          backgroundBitmap_, {r.left, r.top}, kit::kSliderMinimumAtBottom);
  slider->setHandleOffset({0, 0});
  slider->setNeedsRedraw(false);
  slider->setValue(effect_.getParameter(kParamFilter));
  frame_->addControl(slider);
  controls_.filterTypeSlider = slider;
}

void GateEditor::createPatternButtons() {
  for (int p = 0; p < kPatternButtonCount; ++p) {
    const int tag = kFirstPatternButton + p;
    auto* button = new kit::ToggleButton(scale_.rect(kPatternButtonRects[p]), this, tag,
                                         loadedBitmap(kDigitBitmaps[p]));
    button->setNeedsRedraw(false);
    button->setValue(effect_.getParameter(tag));
    frame_->addControl(button);
    controls_.patternButtons[p] = button;
  }
}

void GateEditor::createMomentaryButtons() {
  for (int i = 0; i < kMomentaryButtonCount; ++i) {
    const MomentaryButtonSpec& spec = kMomentaryButtons[i];
    // Released above pressed: each image half the bitmap's height at every scale.
    kit::KitBitmap* images = loadedBitmap(spec.bitmap);
    const int imageHeight = scale_.percent() == 100 ? kButtonImageHeight : images->height() / 2;
    auto* button = new kit::MomentaryButton(scale_.rect(spec.rect), this, spec.tag, imageHeight,
                                            images, {0, 0});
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
    const LookColours colours = lookColours(look_);
    auto* display = new kit::ValueDisplay(scale_.rect(spec.rect), backgroundBitmap_, 0);
    display->setNeedsRedraw(false);
    display->setFontId(kDisplayFontId);  // at the frame's scale, the size drawn for it
    display->setTextColour(colours.displayText);
    display->setFillColour(colours.displayFill);
    display->setTextAlignment(kit::kAlignLeft);
    display->setBackgroundOffset(scale_.point(kDisplayBackgroundOffset));
    display->setBorderColour(colours.displayFill);
    display->setValue(effect_.getParameter(spec.parameter));
    const ParameterDescriptor& parameter = kParameters[spec.parameter];
    display->setFormatter(showsValueTexts_ ? parameter.valueText : parameter.displayText);
    frame_->addControl(display);
    controls_.displays[i] = display;
  }
}

void GateEditor::createStepSliders() {
  for (int i = 0; i < kStepSliderCount; ++i) {
    const kit::Rect r = scale_.rect(stepSliderRect(i));
    kit::KitBitmap* bar = loadedBitmap(stepBarBitmap(i % kGridColumns));
    auto* slider =
        new kit::StepSlider(r, this, kFirstEditViewStep + i, r.top, r.bottom, bar,
                            backgroundBitmap_, {r.left, r.top}, kit::kSliderMinimumAtBottom);
    slider->setTransparent(false);
    slider->setNeedsRedraw(false);
    slider->setJumpToClick(true);
    // The bar's clear rows above its top line: (height - 3) / 2 at every scale, 38 at 100 %.
    const int lift = scale_.percent() == 100 ? kStepBarOffsetY : -(bar->height() - 3) / 2;
    slider->setHandleOffset({0, lift});
    slider->setValue(1.0f);
    frame_->addControl(slider);
    controls_.stepSliders[i] = slider;
  }
}

void GateEditor::createAboutSplash() {
  auto* splash =
      new kit::AboutSplash(scale_.rect(kAboutClickRect), this, kAboutTag,
                           loadedBitmap(kAboutBitmap), scale_.rect(kAboutDisplayRect), {0, 0});
  frame_->addControl(splash);
  controls_.aboutSplash = splash;
}

void GateEditor::createSettingsChoices() {
  std::vector<kit::SplashChoice> choices;
  for (const SettingsChoiceSpec& c : kSettingsChoices)
    choices.push_back({scale_.rect(c.rect), c.label, isChosen(c, preferences_)});
  controls_.aboutSplash->setChoices(std::move(choices), kit::kitFont(kDisplayFontId, scale_),
                                    kChoiceInk, std::max(1, scale_.length(1)));
}

void GateEditor::takeSettingsChoice(int choice) {
  if (choice < 0 || choice >= static_cast<int>(std::size(kSettingsChoices))) return;
  const SettingsChoiceSpec& c = kSettingsChoices[choice];
  EditorPreferences next = preferences_;
  if (c.scalePercent >= 0) next.scalePercent = c.scalePercent;
  if (c.look >= 0) next.look = c.look == 1 ? Look::clear : Look::classic;
  if (next == preferences_) return;
  preferences_ = next;
  // The user's default for every new instance; a file that cannot be written changes nothing
  // of this window.
  storeUserPreferences(preferences_);
  for (int i = 0; i < static_cast<int>(std::size(kSettingsChoices)); ++i)
    controls_.aboutSplash->setChosen(i, isChosen(kSettingsChoices[i], preferences_));
  controls_.aboutSplash->redrawNow();
  targetPercent_.store(wantedPercent(), std::memory_order_relaxed);
  if (scale_.percent() != scalePercent() || look_ != preferences_.look) {
    rebuildPending_ = true;
    reopenSplash_ = true;
  }
}

void GateEditor::rebuildWindow() {
  rebuildPending_ = false;
  const bool splash = reopenSplash_ && splashShown();
  reopenSplash_ = false;
  const int oldWidth = frame_->rect().width(), oldHeight = frame_->rect().height();
  // The same window takes the new size and pictures: the host keeps the handle it was given.
  controls_ = EditorControls{};
  releaseBitmaps();  // the old controls hold theirs until the frame drops them
  takeScaleAndLoadBitmaps();
  frame_->restart({0, 0, backgroundBitmap_->width(), backgroundBitmap_->height()});
  fillFrame();
  // Drawn whole at once, before the host's first paint at the new size reaches it.
  frame_->paint();
  if (splash && controls_.aboutSplash != nullptr) controls_.aboutSplash->openNow();
  if ((frame_->rect().width() != oldWidth || frame_->rect().height() != oldHeight) &&
      resizeRequest_)
    resizeRequest_(frame_->rect().width(), frame_->rect().height());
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
  // A new scale or look is carried out here, at the host's idle, never while a control is
  // pressed or tracked (its frame would go away under it).
  if (rebuildPending_ && !inTracking_ && idleDepth_ == 0) rebuildWindow();
  if (!isOpen()) return;
  ++idleDepth_;
  idleBody();
  --idleDepth_;
}

void GateEditor::processWindowEvents() {
  if (isOpen()) frame_->processWindowEvents();
}

void GateEditor::idleBody() {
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
  const bool outer = !inTracking_;
  inTracking_ = true;
  idle();
  platform::editorclock::dispatchWaitingPaint();
  effect_.hostIdle();
  if (outer) inTracking_ = false;
}

// --- user edits --------------------------------------------------------------------------

void GateEditor::controlEdited(kit::DrawContext* context, kit::KitControl& control) {
  const int tag = control.tag();
  if (runPatternCommand(tag)) {
    applyEditView(drawsAtOnce());  // the changed pattern is shown at once
    return;
  }
  if (tag == kAboutTag && controls_.aboutSplash != nullptr &&
      controls_.aboutSplash->takenChoice() >= 0) {
    takeSettingsChoice(controls_.aboutSplash->takenChoice());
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
