// The first floor's globe: six objects hidden in the opened globe, each
// found and dragged onto its own place. A right drop flies the object home
// under the lock; a wrong one flies it back to its open place without one.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "game/levels/common/mmg_game.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr std::array<const char*, 6> kGlobeKeys = {"aaa", "bbb", "ccc", "ddd", "eee", "fff"};

struct GlobeState {
  int count = 6;  // objects still to be placed
  std::map<std::string, std::string> status;  // key -> "hide", "open" or "win"
};

// Only a whole count 0-6 with one known status for each of the six keys.
std::optional<GlobeState> ReadGlobe(const eng::Json& j);
eng::Json WriteGlobe(const GlobeState& s);

class GlobeGame : public MmgGame<GlobeState> {
 public:
  explicit GlobeGame(kit::RoomKit& kit);

  // Built once per level load, from the saved state; later calls do nothing.
  void Build();
  bool built() const { return built_; }
  // The game runs between the compass and the win: the panel shows then.
  static bool Running();
  void PreOpen();
  void PreClose();
  void Close();
  void Hint() const;
  // The win from any state, once the game is built; nothing once won or
  // while it runs.
  void WinNow();
  bool flying_back(const std::string& key) const;
  // The count panel on the zoom-in's frame, faded in or out over `time`.
  void PanelShow(std::function<void()> done = {}, double time = 0.35);
  void PanelHide(std::function<void()> done = {}, double time = 0.35);

 private:
  GlobeState Start() const override;
  std::optional<GlobeState> Read(const eng::Json& j) const override { return ReadGlobe(j); }
  eng::Json Write(const GlobeState& s) const override { return WriteGlobe(s); }
  void OnReset() override {}
  void OnSkip() override {}
  void OnWin() override;

  void Bind();
  void ShowAll();
  void Press(const std::string& key, const std::string& sprite);
  void DragStart(const std::string& key);
  void Drop(const std::string& key);
  void Landed(const std::string& key);
  void FlyBack(const std::string& key, eng::Point2 from);
  void WinEnd();

  kit::RoomKit& kit_;
  bool built_ = false;
  bool bound_ = false;
  // Set by the first fly-back or by the zoom-in's Close.
  std::optional<std::map<std::string, bool>> is_anim_;
};

}  // namespace game
