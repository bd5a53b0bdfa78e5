// The effect as its editor sees it: everything the editor asks of the effect, and nothing
// else. The effect implements it; the editor holds only this, so the editor builds and is
// tested without the effect (and the effect without the editor).
//
// Threads: the editor calls all of these on its own thread. The effect's answers may change
// meanwhile on the audio thread (the playing step) and on host threads (parameters,
// program changes).
#pragma once

#include <cstdint>

namespace gw {

constexpr std::uint8_t kWholePattern = 255;  // the row code of fillRow for the whole pattern

class EditedEffect {
 public:
  // Parameters: read one, and change one as the user's edit (the host is told of it).
  virtual float getParameter(std::int32_t index) = 0;
  virtual void automateParameter(std::int32_t index, float value) = 0;
  // A drag of a parameter begins and ends; the host's idle while a control tracks the mouse.
  virtual void beginEdit(std::int32_t index) = 0;
  virtual void endEdit(std::int32_t index) = 0;
  virtual void hostIdle() = 0;

  // The pattern commands of the panel, on the current program's current pattern.
  virtual void selectPattern(int parameterIndex) = 0;       // a pattern button's parameter index
  virtual std::int32_t getCurrentPattern() const = 0;       // 0..9
  virtual void fillRow(std::uint8_t row, float value) = 0;  // row 0..2, or kWholePattern
  virtual void copyPattern() = 0;
  virtual void pastePattern() = 0;
  virtual void invertRow(std::uint8_t row) = 0;  // row 0..2
  // Copies the current stored pattern into the one that plays and raises the edit-view
  // flag; so do every pattern command above that changes the pattern.
  virtual void refreshEditView() = 0;
  // True once after each raise of the edit-view flag (and clears it): the step sliders then
  // take the current pattern's steps (getParameter) and its button lights.
  virtual bool takeEditViewChange() = 0;

  // The step being played (0..15), and the step the editor marked last.
  virtual std::int32_t getCurrentStep() const = 0;
  virtual std::int32_t shownStep() const = 0;
  virtual void setShownStep(std::int32_t step) = 0;

  // False after every program change: the editor's next idle repaints everything and sets
  // it true again.
  virtual bool editorUpToDate() const = 0;
  virtual void setEditorUpToDate(bool upToDate) = 0;

 protected:
  ~EditedEffect() = default;  // the editor never owns the effect
};

// Whoever shows the effect's parameters (the editor) learns of every change of the indices
// it shows (0..79), from any thread.
class ParameterListener {
 public:
  virtual void parameterChanged(std::int32_t index, float value) = 0;

 protected:
  ~ParameterListener() = default;
};

}  // namespace gw
