// The compound items on the fixture level: the chapter's real inventory
// module with its scene, the real bar and compound-item view, and the
// chapter's own story list.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/compound_items.h"
#include "game/levels/common/story_inv.h"
#include "game/levels/level/level.h"
#include "game/levels/levelext/levelext.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/int_inventory.h"
#include "game/shared/interface/widget_types.h"
#include "tests/support/game_env.h"

namespace invtest {

inline std::string ModulePath(const std::string& chapter) {
  return "assets/levels/" + chapter + "/mod_" + chapter + "_inv";
}

class InvEnv {
 public:
  explicit InvEnv(std::string chapter = "level") : chapter_(std::move(chapter)) {
    const std::string path = ModulePath(chapter_);
    env.hooks().before_load = [this, path] {
      eng::Call("interface", "WidgetAdd", {game::InterfaceWidget_Inventory, 9});
      // The story levels' order: the view at the bar's z, added after it.
      eng::Call("interface", "ComplexInvAdd", {9});
      eng::Load(path);
      eng::Call(chapter_ + "_inv", "Init");

      // The records of the other places that the items rely on.
      game::CommonImpl* impl = game::CommonImpl::Get();
      for (const auto& [event, item] : other_uses) impl->hint[event] = {"use", "", item, "gfx_elsewhere", "rm_fxhall", "", "", {}};
      // The chapter's own story list, the fixture's hall first: the replay
      // at a reload runs the views' handlers in the order the game does.
      std::vector<std::string> events = {"opn_fxhall"};
      const auto& story = chapter_ == "levelext" ? game::BonusProgressNames() : game::MainProgressNames();
      events.insert(events.end(), story.begin(), story.end());
      for (const auto& [event, item] : other_uses) events.push_back(event);
      std::vector<std::string> once;
      for (const std::string& e : events)
        if (std::find(once.begin(), once.end(), e) == once.end()) once.push_back(e);
      env.hooks().events = once;
    };
  }

  void Start() { env.StartLevel(); }
  // A save and a reload through the level switch.
  void Reload() {
    env->profiles().Save();
    game::Common::Get()->LevelSwitch("level", {});
    env.Settle();
  }

  void Give(const std::string& item) { eng::Call("interface", "InventoryItemAdd", {item}); }
  void GiveBase(const std::string& item) { eng::Call("common_impl", "InventoryComplexItemAdd", {item}); }
  void Open(const std::string& item) {
    Click("inv_" + item);
    env.Settle();
  }
  void Close() {
    eng::CallIf("common_impl", "HideComplexItem");
    env.Settle();
  }
  std::string Shown() { return eng::CallIf("interface", "GetCurrentComplexInv").str(); }
  void Click(const std::string& obj) {
    eng::Point2 at = eng::O(obj).world();
    env->input().MoveTo(at);
    env->input().Down(at);
    env->input().Up(at);
  }
  // Drags an item of the bar onto a target, as the player's mouse does.
  void Drop(const std::string& item, const std::string& target) {
    eng::Point2 from = eng::O(item).world();
    eng::Object* hit = env->input().Down(from);
    ASSERT_NE(hit, nullptr) << item;
    ASSERT_TRUE(env->input().DragStart(*hit)) << item << " hit " << hit->name;
    env->Advance(0.5);
    eng::Point2 to = eng::O(target).world();
    env->input().Move(to);
    env->input().Release(to);
    env.Settle();
  }
  bool Done(const std::string& event) { return game::cmn().IsEventDone(event); }
  std::vector<std::string> Bar() {
    std::vector<std::string> out;
    if (auto* bar = env->modules().Find<game::IntInventory>("int_inventory"))
      for (const auto& e : bar->objects()) out.push_back(e.name);
    return out;
  }

  std::vector<std::pair<std::string, std::string>> other_uses;
  qvtest::GameEnv env;

 private:
  std::string chapter_;
};

}  // namespace invtest
