// The secret game's master `rm_mastersgm`: the collectable objects of the
// four rooms (built from each room's animation resource), the chain of six
// quests, the clock, the progress bar and the win, and the moves between the
// rooms, which the framework does not record.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/module.h"
#include "game/levels/common/held_lock.h"

namespace game {

inline constexpr const char* kMastersgm = "rm_mastersgm";
inline constexpr const char* kMastersgmPath = "assets/levels/levelsgm/rm_mastersgm/mod_mastersgm";

class RmMastersgm : public eng::Module {
 public:
  struct Quest {
    const char* name;
    int count;
    const char* next;  // "winsgm" after the last
    int position;      // 1 to 6
  };
  static const std::vector<Quest>& Quests();
  static const Quest* FindQuest(const std::string& name);
  // "get_" + quest + number + "sgm", and the object names' common part.
  static std::string Event(const std::string& quest, int n);
  static std::string Morph(const std::string& quest, int n);
  // The quest and number a resource's function names ("morph_lily_3").
  static std::optional<std::pair<std::string, int>> ParseFunction(const std::string& function);
  static constexpr double kMaxDelay = 6, kFadeOut = 0.6, kMinArea = 100, kClockStop = 3599;

  RmMastersgm();
  static RmMastersgm* Get();

  void MorphRmInit(const std::string& room);
  void MorphRmPreOpen(const std::string& room);
  void LoadCurQuest();
  void GetPartQuest(const std::string& quest, int n);
  // `lock`: the collection's own, which the quest's start frees.
  void CheckQuest(const std::string& quest, SharedLock lock = {});
  void StartNewQuest(const std::string& quest, SharedLock lock = {});
  void GotoRoom(const std::string& room);
  std::string GetCurrentRoom();
  void GateDown(const std::string& gate);
  void GateEnter(const std::string& gate, const eng::Value& cursor);
  void GateLeave(const std::string& gate, const eng::Value& cursor);
  void MorphActivate(const std::string& quest, int n);
  void MorphGrayUpdate(const std::string& quest);

 private:
  // The collected count and the activated count of a quest.
  int Found(const std::string& quest) const;
  int ActivateQuest(const std::string& quest);
  std::vector<std::pair<std::string, int>> RoomMorphs(const std::string& room) const;

  int rooms_ = 0;
  bool entered_ = false;
  std::set<std::string> sized_;
  std::string current_;
};

}  // namespace game
