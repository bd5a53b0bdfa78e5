/*
 * Builds one effect with its real editor, wires it to a host that takes notes, and drives both
 * from tests through an off-screen window. The effect's calls reach NoteTakingHost through the
 * record's user field, and tests read copies of its notes. The ways to open build on each other:
 * openWindow opens and paints, open adds an idle, openSettled one more. Clicks and pictures need
 * an open editor, as window() throws without one.
 */
#include "tests/editor/support/EditorRig.h"

#include <stdexcept>

namespace gwed {
namespace {

platform::SilentLoadEnvironment& silentEnvironment() {
  static platform::SilentLoadEnvironment environment;
  return environment;
}

}  // namespace

vst::intptr VSTCALLBACK NoteTakingHost::callback(vst::AEffect* effect, vst::int32 opcode,
                                                 vst::int32 index, vst::intptr value, void*,
                                                 float opt) {
  if (opcode == vst::audioMasterVersion) return 2400;
  // The rig sets user after the effect is built, so a call during construction can find no host
  // and gets 0 unnoted.
  if (effect == nullptr || effect->user == nullptr) return 0;
  auto* host = static_cast<NoteTakingHost*>(effect->user);
  switch (opcode) {
    case vst::audioMasterAutomate:
    case vst::audioMasterBeginEdit:
    case vst::audioMasterEndEdit:
    case vst::audioMasterIdle:
      // Only an automation carries a value; the others store 0, so notes compare equal whatever
      // opt held.
      host->note({opcode, index, opcode == vst::audioMasterAutomate ? opt : 0.0f});
      break;
    case vst::audioMasterSizeWindow:
      host->note({opcode, index, static_cast<float>(value)});
      return host->sizeWindowAnswer.load();
    default: break;
  }
  return 0;
}

void NoteTakingHost::note(const HostNote& n) {
  std::lock_guard<std::mutex> lock(mutex_);
  notes_.push_back(n);
}

std::vector<HostNote> NoteTakingHost::notes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return notes_;
}

std::vector<HostNote> NoteTakingHost::notesOf(int opcode) const {
  std::vector<HostNote> out;
  // notes() returns a copy and has released the lock by the time the loop runs.
  for (const HostNote& n : notes())
    if (n.opcode == opcode) out.push_back(n);
  return out;
}

void NoteTakingHost::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  notes_.clear();
}

EditorRig::EditorRig(const gw::Edition& edition)
    : effect_(std::make_unique<gw::GateEffect>(&NoteTakingHost::callback, silentEnvironment(),
                                               &gw::createGateEditor, edition)),
      window_(std::make_unique<platform::headless::HeadlessHost>()) {
  // The host finds its notes through the record's user field, as hosts commonly do.
  effect_->aeffect()->user = &host_;
  editor_ = gw::gateEditorOf(*effect_);
  if (editor_ == nullptr) throw std::logic_error("the effect was built without its editor");
}

// window_ is declared last and would go first, so the effect is destroyed here while its window
// still exists.
EditorRig::~EditorRig() { effect_.reset(); }

platform::headless::HeadlessWindow& EditorRig::window() {
  if (window_->window() == nullptr) throw std::logic_error("the editor is not open");
  return *window_->window();
}

void EditorRig::openWindow() {
  editor_->open(window_->parentHandle());
  window().expose();
}

void EditorRig::open() {
  openWindow();
  editor_->idle();
}

void EditorRig::openSettled() {
  open();
  editor_->idle();
}

void EditorRig::click(int x, int y, std::vector<platform::PointerState> passes) {
  window().press({x, y, platform::kLeftButton, 0}, std::move(passes));
}

Picture EditorRig::shownPicture() {
  platform::headless::HeadlessWindow& w = window();
  return {w.width(), w.height(), w.pixels()};
}

}  // namespace gwed
