// The look of the caption: the fades, the speaker's portrait, and the voice
// with its lip-sync video inside the shown place.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntBlackBarTextImpl : public WidgetImpl {
 public:
  IntBlackBarTextImpl();

  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);
  // `place` is given by a closing zoom-in, in which the video goes with it.
  void HideLipSink(const std::string& place = "");

  // The lip-sync video of a voice in a place.
  static std::string LipSyncVideo(const std::string& place, const std::string& voice);

  static constexpr double SHOW_TIME = 0.3;
  static constexpr double HIDE_TIME = 0.3;
  static constexpr double TEXT_X = 0, TEXT_W = 1024;
  static constexpr double PORTRAIT_TEXT_X = -50, PORTRAIT_TEXT_W = 924;
  static constexpr double VOICE_GUARD_TIME = 1;

 protected:
  void Init() override;

 private:
  // The voice that the last show took up; a different one in the slot
  // belongs to the remark that waits for this hide.
  std::string taken_voice_;
};

}  // namespace game
