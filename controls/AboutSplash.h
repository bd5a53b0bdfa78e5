// A click area that opens a picture over the window: a left click opens it as the frame's
// modal control over its display rectangle, where the next click closes it again.
//
// The splash may also hold choices: small labelled boxes drawn over the picture in the kit's
// type, the chosen ones outlined. A press on a choice leaves the splash open and tells the
// listener, who reads takenChoice() (the index, -1 after any other press) and marks what is
// chosen now with setChosen.
#pragma once

#include <string>
#include <vector>

#include "controls/KitControl.h"
#include "controls/KitFonts.h"

namespace kit {

struct SplashChoice {
  Rect rect;  // window pixels, inside the display rectangle
  std::string label;
  bool chosen = false;
};

class AboutSplash : public KitControl {
 public:
  AboutSplash(const Rect& clickRect, EditListener* listener, std::int32_t tag, KitBitmap* bitmap,
              const Rect& displayRect, Point bitmapOffset);

  void draw(DrawContext& context) override;
  void mousePressed(DrawContext& context, const platform::PointerState& press) override;

  // The choices, their type and colour; the outline of a chosen one is `line` pixels wide.
  void setChoices(std::vector<SplashChoice> choices, const FontAtlas& font, Rgb ink, int line);
  void setChosen(int index, bool chosen);
  const std::vector<SplashChoice>& choices() const { return choices_; }
  int takenChoice() const { return takenChoice_; }
  bool isOpen() const { return value() != 0.0f && rect() == displayRect_; }
  // Opens the splash as a press does, without telling the listener (the editor reopening its
  // window at a new scale shows the panel the user was choosing in). Nothing while open, or
  // without a frame, or with another modal control.
  void openNow();

 private:
  Rect clickRect_;
  Rect displayRect_;
  Point bitmapOffset_;
  std::vector<SplashChoice> choices_;
  const FontAtlas* font_ = nullptr;
  Rgb ink_;
  int line_ = 1;
  int takenChoice_ = -1;
};

}  // namespace kit
