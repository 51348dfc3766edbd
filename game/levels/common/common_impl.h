// The gameplay services `common_impl`: the rules every place relies on, and
// the game-specific halves of the framework's operations.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/module.h"

namespace game {

inline constexpr const char* kCommonImplPath = "assets/levels/common/mod_common_impl";

// One story action: what the player has to do and where.
struct HintRecord {
  std::string type;  // "get", "use", "click", "win"
  std::string get_obj;
  std::string inv_obj;
  std::string use_place;
  std::string room;
  std::string zz;
  std::string zz_gate;
  std::function<void()> customhint;
};

class CommonImpl : public eng::Module {
 public:
  CommonImpl();
  ~CommonImpl() override;
  static CommonImpl* Get();

  void Init();

  // Hint records by progress event.
  std::map<std::string, HintRecord> hint;
  const HintRecord* Hint(const std::string& event) const;

  // --- the save record's game-specific parts ---
  void ProfileInit();
  void ProgressReset(const std::string& type, const eng::Value& kept);
  void UpdateGameMode(int mode);
  void SaveInterfaceTimers();

  // --- rooms and zoom-ins ---
  void GotoRoom(const std::string& room, bool need_fade, bool dontsave);
  // Hooks around the lifecycle calls of places: kinds "PreOpenBefore" ...
  // "CloseAfter"; per place, in registration order.
  void ZRMeventAdd(const std::string& kind, const std::string& place, std::function<void()> f);
  void ZRMeventRun(const std::string& kind, const std::string& place);
  void GotoSubRoom(const std::string& zz, const eng::Value& pos_beg, const eng::Value& pos_end);
  void CloseSubRoom();

  // --- cursors ---
  void LoadStandardCursors();
  void ShCur(int cursor);

 private:
  void DefineOperations();
  std::map<std::string, std::map<std::string, std::vector<std::function<void()>>>> zrm_events_;
};

bool IsHookKind(const std::string& kind);

}  // namespace game
