// The look of the text dialog, and its description pictures: a place can
// register pictures per text id, laid out in a column under the text.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/shared/interface/widget.h"

namespace game {

class IntDialogImpl : public WidgetImpl {
 public:
  IntDialogImpl();

  static constexpr double GRID_CORNER_W = 79, GRID_CORNER_H = 90;
  static constexpr double GRID_MID_W = 0, GRID_MID_H = 0;
  static constexpr double GRID_BORDER_W = 80, GRID_BORDER_H = 80;
  static constexpr double MIN_W = 220, MAX_W = 440, MIN_H = 150, MAX_H = 500;
  static constexpr double FADE_TIME = 0.3;

  void Show(const std::string& text, double x, double y, const eng::Value& options);
  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);
  void PicturesAdd(const std::string& text, const std::string& picture);
  void PicturesClear(const std::string& text);

 protected:
  void Init() override;

 private:
  // The padded text that makes room for the pictures of `text`.
  std::string LayOutPictures(const std::string& text);
  std::map<std::string, std::vector<std::string>> pictures_added_;
};

}  // namespace game
