// The pair-matching hidden-object panel: covers opened two per try, the
// contours of the opened objects, six check lights and the pairs still to
// match. The widget draws; the operations on `interface` keep the try.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/shared/interface/widget.h"

namespace game {

// One pair of a scene: its key, then the objects the hint points at.
struct HoPairTask {
  std::string key;
  std::vector<std::string> objects;
  static std::optional<HoPairTask> From(const eng::Json& j);
};

// The try in progress, made anew by each show.
struct PairSelection {
  std::array<std::string, 2> taskname;
  std::array<int, 2> taskname_num{0, 0};
  int taskname_pair = 0;
  std::optional<std::vector<HoPairTask>> ho_tasks;
  eng::Json json() const;
};

class IntPanelHoPair : public WidgetCore {
 public:
  IntPanelHoPair();

  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);
  void SendTask(const std::string& s, const std::string& key, int cover, int count);
  void ClearTask();
  void CompliteTask(const std::string& s, const std::string& key, bool association);
  void CompliteTask_end();
  void AnimLights(const std::string& s);
  void LoadLights(const std::string& s, bool association);

  static constexpr double MOVE_ANIM_TIME = 0.5;
  static constexpr double MOVE_ANIM_POS_Y_TOP = 691;
  static constexpr double MOVE_ANIM_POS_Y_BOT = 845;
  static constexpr int kPairs = 6;
  static constexpr double kHolderX = 170;

 protected:
  void Init(const eng::Value& z) override;

 private:
  void RemainingText(const std::string& s, bool association);
};

// The operations of the pair panel on `interface`.
void InstallPanelHoPair();
// Matched pairs of a scene: the keys in its record's `found`.
std::vector<std::string> MatchedPairs(const std::string& s);

}  // namespace game
