// The frame around an open zoom-in: a close button and four close fields
// around the picture. It grows and shrinks with the zoom-in, playing the very
// key lists the zoom-in switcher hands it.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntFrameSubroom : public WidgetCore {
 public:
  IntFrameSubroom();

  // Sizes the frame for a zoom-in picture of w x h drawn pixels.
  void Construct(double w, double h, const eng::Value& extended);
  void Show(const eng::Json& alpha, const eng::Json& pos, const eng::Json& scale);
  void Hide(const eng::Json& alpha, const eng::Json& pos, const eng::Json& scale);
  void ButtonCloseClick();
  void BlockClose(bool on) { block_ = on; }
  bool blocked() const { return block_; }

 protected:
  void Init(const eng::Value& z) override;

 private:
  void Play(const eng::Json& alpha, const eng::Json& pos, const eng::Json& scale, const std::string& id);
  bool block_ = false;
};

// Key lists as they travel through calls: [[t, interp, v...], ...]. A key
// that is not an array of numbers is left out.
eng::KeyList KeysFromJson(const eng::Json& keys);

}  // namespace game
