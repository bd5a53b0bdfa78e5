// The plug-in's editor: a 600 x 198 window of bitmap controls that follows the effect's
// parameters and turns the user's edits into automated parameter changes and pattern
// operations of the effect.
//
// Threads. open, close, idle, the keys, controlEdited and the tracking idle run on the
// host's editor thread, the thread that called open. setParameter comes from any thread:
// host automation threads, the editor thread itself (the effect passes the editor's own
// edits back), and the audio thread when a block ends with a pattern change; it may arrive
// while the editor thread is closing the window. So setParameter never touches a control
// from another thread: it only stores the value in a lock-free mailbox (PendingParameters:
// an atomic value and an atomic flag per index). On the editor thread, while the window is
// open, it then takes the value out at once and applies it (setValue, and a draw when the
// editor is up to date). idle takes every waiting value first, so a value written on another
// thread reaches its control, and is drawn, no later than the next idle. close runs on the
// editor thread, so nothing else can be touching the controls it destroys. open forgets the
// waiting values before it reads the effect's, so stale values never override what it shows.
// A changed pattern does not come through setParameter: the effect raises its edit-view flag
// (on whatever thread changed it), and the editor takes the flag after its own pattern
// commands and at idle, reading the 48 steps from the effect.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "controls/AboutSplash.h"
#include "controls/EditListener.h"
#include "controls/FilmstripKnob.h"
#include "controls/KitBitmap.h"
#include "controls/KitFrame.h"
#include "controls/MomentaryButton.h"
#include "controls/Scale.h"
#include "controls/StepSlider.h"
#include "controls/TextDrawing.h"
#include "controls/ToggleButton.h"
#include "controls/ValueDisplay.h"
#include "editor/EditorLayout.h"
#include "editor/EditorLooks.h"
#include "editor/EditorPreferences.h"
#include "editor/PendingParameters.h"
#include "editor/TrackingIdle.h"
#include "model/EditedEffect.h"
#include "platform/ChildWindow.h"

namespace gw {

// The controls of an open editor. They belong to the frame; these references are valid
// while it exists.
struct EditorControls {
  std::array<kit::FilmstripKnob*, layout::kKnobCount> knobs{};
  // displays[layout::displayOf(p)] shows sound parameter p.
  std::array<kit::ValueDisplay*, layout::kDisplayCount> displays{};
  kit::StepSlider* filterTypeSlider = nullptr;
  // Index = tag - kFirstEditViewStep = row x 16 + step.
  std::array<kit::StepSlider*, layout::kStepSliderCount> stepSliders{};
  std::array<kit::ToggleButton*, layout::kPatternButtonCount> patternButtons{};
  kit::MomentaryButton* copyButton = nullptr;
  kit::MomentaryButton* pasteButton = nullptr;
  kit::MomentaryButton* clearPatternButton = nullptr;
  std::array<kit::MomentaryButton*, layout::kGridRows> fillRowButtons{};
  std::array<kit::MomentaryButton*, layout::kGridRows> clearRowButtons{};
  std::array<kit::MomentaryButton*, layout::kGridRows> invertRowButtons{};
  kit::AboutSplash* aboutSplash = nullptr;
  // The twelve momentary buttons in the order they were created.
  std::array<kit::MomentaryButton*, layout::kMomentaryButtonCount> momentaryButtons{};
};

// The editor knows no plug-in format: a format's adapter opens it in the host's window,
// drives its idle, hands it the host's keys as kit keys and tells it of parameter changes
// (ParameterListener, or setParameter).
class GateEditor : public kit::EditListener, public ParameterListener {
 public:
  // With `showsValueTexts` the displays show the value texts of every edition but the mono
  // VST 2 plug-in: FACTOR follows the multiplier that plays instead of truncating.
  explicit GateEditor(EditedEffect& effect, bool showsValueTexts = false);
  // Closes the window if the host left it open.
  ~GateEditor() override;
  GateEditor(const GateEditor&) = delete;
  GateEditor& operator=(const GateEditor&) = delete;

  // The window's size: the background bitmap's (0 x 0 when that resource is missing) at the
  // scale the window has, or will have once a change of scale is carried out.
  int width() const { return kit::Scale(scalePercent()).edge(width_); }
  int height() const { return kit::Scale(scalePercent()).edge(height_); }

  // Scales and looks. The specified mono VST 2 plug-in never calls this: its window stays at
  // 100 % Classic. Every other edition does, once, before its first open: from then on the
  // editor opens at the scale chooseScale picks (the user's choice, else the host's, else the
  // system's), in the chosen look, and the about panel offers both choices. `preferences`
  // are the edition's defaults (usually the user's, loaded from the settings file).
  void offerScalesAndLooks(const EditorPreferences& preferences);
  bool offersScalesAndLooks() const { return offersScales_; }
  // The host's scale from its format's own call (CLAP set_scale, VST 3's content scale,
  // LV2's ui:scaleFactor, the VST 2 stereo edition's vendor message); 0, negative, NaN and
  // infinite factors count as none. Open or closed, at once or later: the window takes the
  // scale at its next idle. True when the window's size changes with it (the adapter then
  // reports the new size to the host); always false while scales are not offered.
  bool setHostScale(double factor);
  // Asks the host to give the window a new size (the format's resize request), after the
  // editor changed its scale itself; false when the host refused or never answers, which
  // leaves the window at its new size in whatever room the host gives.
  void setResizeRequest(std::function<bool(int width, int height)> request) {
    resizeRequest_ = std::move(request);
  }
  // Told of every window the editor opens and closes, for a host that watches the window's
  // event descriptor (platform::ChildWindow::eventDescriptor): with the new window's
  // descriptor once it is open, and with -1 just before a window closes (while its
  // descriptor is still open). A new scale or look keeps the window, and so its descriptor.
  // -1 for a window that has none.
  void setWindowWatch(std::function<void(int descriptor)> watch) {
    windowWatch_ = std::move(watch);
  }
  // The user's choice of scale and look, as a format keeps it in its state.
  const EditorPreferences& preferences() const { return preferences_; }
  void setPreferences(const EditorPreferences& preferences);
  // The scale and look of the open window (of the next one while closed). While closed the
  // system's scale is asked for once, and only when neither the user nor the host chose one
  // (on Linux that takes a connection to the X server, which plain instances never make).
  int scalePercent() const;
  Look look() const { return look_; }
  // Builds the window in `parent`, the host's window as platform::createChildWindow takes it
  // (an HWND, an X11 window id). An open while already open first closes the old window, so
  // a host that opens twice gets one window, in the latest parent. False, and closed, when
  // the window system gives no window (no display, or `parent` is not a window).
  bool open(void* parent);
  // Does nothing while closed.
  void close();
  // The host's idle, on the thread that opened the window. Does nothing while closed.
  void idle();
  // Handles the window's waiting events (clicks, paints) and nothing else of the idle: for
  // a host that calls when the window's event descriptor is readable. Does nothing while
  // closed; on the thread that opened the window.
  void processWindowEvents();
  // A key from the host: 1 when a control took it, else -1 (also while closed).
  int keyDown(const platform::KeyEvent& key);
  int keyUp(const platform::KeyEvent& key);
  // How knobs follow a drag (kit::setKnobDragMode).
  void setKnobDragMode(int mode);
  // A parameter of the effect changed; from any thread.
  void setParameter(std::int32_t index, float value);
  // ParameterListener: the same.
  void parameterChanged(std::int32_t index, float value) override { setParameter(index, value); }

  // kit::EditListener
  void controlEdited(kit::DrawContext* context, kit::KitControl& control) override;
  void idleWhileTracking() override;
  void beginEdit(std::int32_t tag) override;
  void endEdit(std::int32_t tag) override;
  // The window's system scale may have changed: asked again, and where it counts (Auto, no
  // host scale) the window takes the new one at its next idle.
  void systemScaleChanged() override;

  // Marks column `step` (0..15) as the one being played and gives the two columns before it
  // their own bar back. Other steps are ignored.
  void showPlayingStep(int step);

  bool isOpen() const { return frame_ != nullptr; }
  // True while open lights the current pattern's button through the effect's selectPattern
  // (EditedEffect): a format whose host hears a pattern chosen in the editor as a gesture
  // tells apart the window's own selection, which no user chose. Any thread.
  bool selectingOnOpen() const { return selectingOnOpen_.load(std::memory_order_relaxed); }
  // The editor's own window inside the parent (platform::ChildWindow::nativeHandle), or null
  // while closed.
  void* windowHandle() const;
  kit::KitFrame* frame() const { return frame_.get(); }
  const EditorControls& controls() const { return controls_; }
  // The bitmaps open loaded: null while closed (a closed editor holds no picture).
  kit::KitBitmap* backgroundBitmap() const { return backgroundBitmap_; }
  // Null also for an id the editor does not load.
  kit::KitBitmap* loadedBitmap(int resourceId) const;

 private:
  void loadBitmaps();
  void releaseBitmaps();
  void createControls();
  void createKnobs();
  void createFilterTypeSlider();
  void createPatternButtons();
  void createMomentaryButtons();
  void createDisplays();
  void createStepSliders();
  void createAboutSplash();
  void createSettingsChoices();
  // The choice pressed on the about panel: a scale or a look, stored as the user's default.
  void takeSettingsChoice(int choice);
  // The scale the window is to have now, of the scales offered.
  int wantedPercent() const;
  double systemFactor() const;
  // The scale and look the window is to have now, and the bitmaps drawn for them.
  void takeScaleAndLoadBitmaps();
  // The background and the controls of a frame at the scale taken, showing the effect.
  void fillFrame();
  // Builds the window's contents anew at the wanted scale and look, in the same window at
  // its new size (in idle, never inside a press).
  void rebuildWindow();
  void idleBody();

  bool onEditorThread() const;
  bool splashShown() const;
  bool drawsAtOnce() const;
  // Hands the waiting value of `index` to its controls; draws them when `draw` is set.
  void applyPending(int index, bool draw);
  void applyAllPending(bool draw);
  void applyValue(int index, float value, bool draw);
  // When the effect raised its edit-view flag: the step sliders take the current pattern and
  // its button lights.
  void applyEditView(bool draw);
  // Runs the pattern command of a button tag; false for a tag that has none.
  bool runPatternCommand(int tag);
  void repaintAll();
  void invertRowOnce(int row);

  EditedEffect& effect_;
  const bool showsValueTexts_;
  int width_ = 0;  // at 100 %
  int height_ = 0;
  bool offersScales_ = false;
  EditorPreferences preferences_ = defaultPreferences(true);
  double hostFactor_ = 0.0;
  // The system's factor, asked for when first needed and again at every open.
  mutable double systemFactor_ = 0.0;
  mutable bool systemAsked_ = false;
  mutable std::atomic<int> targetPercent_{100};
  kit::Scale scale_;  // of the bitmaps and controls of the open window
  Look look_ = Look::classic;
  void* parent_ = nullptr;
  bool rebuildPending_ = false;
  bool reopenSplash_ = false;
  bool inTracking_ = false;
  int idleDepth_ = 0;
  std::function<bool(int, int)> resizeRequest_;
  std::function<void(int)> windowWatch_;
  kit::KitBitmap* backgroundBitmap_ = nullptr;
  std::array<kit::KitBitmap*, layout::kLoadedBitmapCount> bitmaps_{};
  std::unique_ptr<kit::KitFrame> frame_;
  EditorControls controls_;
  std::array<bool, layout::kGridRows> invertLatches_{};
  TrackingIdleSchedule trackingIdle_;

  std::atomic<bool> selectingOnOpen_{false};
  PendingParameters pending_;
  // The thread that opened the window last (platform::currentThreadToken); set before the
  // window exists; 0 before the first open.
  std::atomic<std::uintptr_t> editorThread_{0};
};

}  // namespace gw
