/*
 * Starts the level and ties its tutorial tips to story events. MainTutorials gives tips_ the
 * placement and flags of each tip, and DefineTips adds the handlers that offer and close it; the
 * two are joined by the tip's name alone. Start builds the story and readies the inventory and the
 * tips before it loads the first room, because the room can ask for them as it opens.
 */
#include "game/levels/level/level.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/story_places.h"
#include "game/levels/level/level_inv.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/levels/common/held_lock.h"

namespace game {

// Each name here must recur in the list of DefineTips, which holds the handlers for the same
// eighteen tips. A new tip needs an entry in both.
std::vector<TutorialRecord> MainTutorials() {
  using A = std::vector<TipArrow>;
  auto tip = [](const char* name, double x, double y, A arrows) {
    TutorialRecord r;
    r.name = name;
    r.pos_x = x;
    r.pos_y = y;
    r.arrows = std::move(arrows);
    return r;
  };
  std::vector<TutorialRecord> t = {
      tip("tutorial_question", 500, 280, {}),
      tip("tutorial_helper", 407, 410, {{-260, 190, 2.36}}),
      tip("tutorial_use", 500, 430, {{-250, 230, 3.14}, {-260, -220, 0.69}}),
      tip("tutorial_zz", 531, 187, {{-319, -30, 1.06}}),
      tip("tutorial_get", 410, 190, {{0, 250, -3.17}}),
      tip("tutorial_hint", 580, 440, {{300, 140, 3.92}}),
      tip("tutorial_task", 550, 381, {{-150, 200, -3.4}}),
      tip("tutorial_mg", 520, 410, {{330, 40, 4.71}, {310, 160, 3.92}}),
      tip("tutorial_navigation", 318, 270, {{-172, 190, 8.14}}),
      tip("tutorial_map1", 390, 400, {{-210, 210, 2.36}}),
      tip("tutorial_map2", 600, 200, {{-200, 328, 2.36}}),
      tip("tutorial_deploy", 500, 430, {{-250, 230, 3.14}}),
      tip("tutorial_hosparkles", 550, 139, {{332, 80, 5.14}}),
      tip("tutorial_newho1", 512, 350, {{0, 250, 3.14}}),
      tip("tutorial_newho2", 512, 350, {{0, 250, 3.14}}),
      tip("tutorial_coll", 512, 300, {{-300, -50, 0.785}}),
      tip("tutorial_ach", 512, 300, {{-300, -50, 0.785}}),
      tip("tutorial_morph", 512, 300, {{-300, -50, 0.785}}),
  };
  // Returns a reference, so the settings below land in the table itself and not in a copy. An
  // unknown name yields the first record, so a misspelt one would quietly change
  // "tutorial_question".
  auto at = [&t](const char* name) -> TutorialRecord& {
    for (TutorialRecord& r : t)
      if (r.name == name) return r;
    return t.front();
  };
  at("tutorial_question").uncecked = true;
  at("tutorial_question").lock = true;
  at("tutorial_hint").lock_widgets = true;
  at("tutorial_hint").gamemode_custom = "hint";
  at("tutorial_mg").gamemode_custom = "skip";
  at("tutorial_mg").gamemodeoff = 2;
  at("tutorial_deploy").gamemode_custom = "plus_inv";
  at("tutorial_hosparkles").gamemode_custom = "sparkle_area";
  at("tutorial_hosparkles").gamemodeoff = 2;
  for (const char* special : {"tutorial_helper", "tutorial_deploy", "tutorial_newho1", "tutorial_newho2",
                              "tutorial_coll", "tutorial_ach", "tutorial_morph"})
    at(special).special = true;
  return t;
}

// The constructor only registers handlers; nothing is offered or loaded until Start is called.
Level::Level() : eng::Module("level"), tips_(MainTutorials()) {
  Def("Start", [this](const eng::Args& a) -> eng::Value { return Start(eng::Arg(a, 0)), eng::Value(); });
  Def("HelperAdd", this, &Level::HelperAdd);
  DefineTips();
}

void Level::Start(const eng::Value& param) {
  AddStoryWidgets();

  BuildStoryGame(MainPlaces(), MainProgressNames(), MainLevelTasks());

  // Init is called only when the inventory module has loaded; otherwise the level starts without
  // that call.
  if (eng::Load(kLevelInvPath)) eng::Call("level_inv", "Init");
  // Entering the first room already offers tips.
  tips_.Setup();

  // `param` goes through to the room load unchanged. Without a Common no room is loaded here, yet
  // AfterStoryLoad still runs.
  if (Common* c = Common::Get()) c->LevelLoad("level", "std", "rm_entrypoint", param);
  AfterStoryLoad();
}

void Level::HelperAdd() { intf().HelperAdd({14}); }

// Serves the three notification tips, which stay silent until "tutorial_question" is done. The
// panel is held only when the offer was accepted, so a refused tip leaves no panel waiting for a
// click.
void Level::NotificationFirst(const std::string& tip) {
  if (!kit::Done("tutorial_question")) return;
  if (tips_.Offer(tip)) tips_.HoldPanel(tip);
}

// The counterpart of NotificationFirst: it lets go of the panel held there and then closes the
// tip.
void Level::NotificationClick() {
  tips_.LetPanelGo();
  tips_.Close();
}

void Level::DefineTips() {
  using eng::Args;
  using eng::Value;
  // The handlers keep this pointer, or `this`, after the method returns, so they must not be
  // called once the Level is gone.
  Tutorials* t = &tips_;
  // Makes a handler that offers `tip` once `event` is done: with "get_lasso" it does nothing until
  // then, while an empty event, as for "tutorial_get", offers at every call. The offsets are a
  // function so that slot positions are read at the moment of the offer, not when the handlers are
  // defined.
  auto when = [t](const char* event, const char* tip, std::function<std::vector<double>()> offsets = {}) {
    std::string ev = event, name = tip;
    return eng::Fn([t, ev, name, offsets](const Args&) -> Value {
      if (ev.empty() || kit::Done(ev)) t->Offer(name, offsets ? offsets() : std::vector<double>{});
      return {};
    });
  };
  auto close = eng::Fn([t](const Args&) -> Value { return t->Close(), Value(); });
  auto left = [] { return std::vector<double>{-Tutorials::Margin()}; };
  auto right = [] { return std::vector<double>{Tutorials::Margin()}; };
  auto notification = [this](const char* tip) {
    std::string name = tip;
    return eng::Fn([this, name](const Args&) -> Value { return NotificationFirst(name), Value(); });
  };
  auto notification_click = eng::Fn([this](const Args&) -> Value { return NotificationClick(), Value(); });

  // Each entry holds the tip's name, the handler that offers it, the one that closes it, and one
  // more that only "tutorial_question" fills, for the answer no.
  std::vector<TipOps> ops = {
      {"tutorial_question",
       [t](const Args&) -> Value {
         if (t->QuestionDue("opn_entrypoint")) t->Offer("tutorial_question");
         return {};
       },
       close,
       [t](const Args&) -> Value { return t->QuestionNo(), Value(); }},
      {"tutorial_helper", when("clk_firstclick1", "tutorial_helper", left), close, {}},
      {"tutorial_use",
       when("get_lasso", "tutorial_use", [] { return std::vector<double>{0, Tutorials::SlotX("inv_lasso")}; }), close,
       {}},
      {"tutorial_zz", when("use_lasso", "tutorial_zz"), close, {}},
      {"tutorial_get", when("", "tutorial_get"), close, {}},
      {"tutorial_hint", when("get_shieldpart", "tutorial_hint", right),
       [t](const Args&) -> Value {
         t->Close();
         SharedLock lock = TakeShared();
         // Closing the hint tip leads on to the task tip. The lock covers the 0.3 second pause and
         // is released before the call, so the next tip is not offered under it.
         ld().StartTimer(0.3, [lock] {
           lock->Release();
           eng::CallIf("level", "tutorial_task.first");
         });
         return {};
       },
       {}},
      {"tutorial_task",
       [t](const Args&) -> Value {
         // The inventory is locked only if the tip was really offered; the close handler below
         // lifts the lock, so the two must stay paired.
         if (kit::Done("tutorial_hint") && t->Offer("tutorial_task"))
           intf().inventory_impl.TempLock({true});
         return {};
       },
       [t](const Args&) -> Value {
         intf().inventory_impl.TempLock({false});
         return t->Close(), Value();
       },
       {}},
      {"tutorial_mg", when("use_shieldpart", "tutorial_mg", right), close, {}},
      {"tutorial_navigation", when("win_knight", "tutorial_navigation"), close, {}},
      {"tutorial_map1", when("", "tutorial_map1", left), close, {}},
      {"tutorial_map2", when("tutorial_question", "tutorial_map2"),
       [t](const Args&) -> Value {
         t->Close();
         // Closing the second map tip also settles the first, which then counts as done whether or
         // not it was shown.
         t->MarkDone("tutorial_map1");
         return {};
       },
       {}},
      {"tutorial_deploy",
       [t](const Args&) -> Value {
         // The arrow points at the bag once it is found, else at the amulet.
         const char* item = kit::Done("get_bag")              ? "inv_bag"
                            : kit::Done("get_princessamulet") ? "inv_princessamulet"
                                                              : nullptr;
         // With both items found the bag wins, as it is tested first. With neither, `item` is null
         // and nothing is offered, so a later call can try again.
         if (item) t->Offer("tutorial_deploy", {0, Tutorials::SlotX(item)});
         return {};
       },
       close, {}},
      {"tutorial_hosparkles", when("use_secretkey", "tutorial_hosparkles"), close, {}},
      {"tutorial_newho1", when("opn_secrets", "tutorial_newho1"), close, {}},
      {"tutorial_newho2", when("opn_den", "tutorial_newho2"), close, {}},
      {"tutorial_coll", notification("tutorial_coll"), notification_click, {}},
      {"tutorial_ach", notification("tutorial_ach"), notification_click, {}},
      {"tutorial_morph", notification("tutorial_morph"), notification_click, {}},
  };
  // The entries take effect only here, where they are registered on this module together with
  // tips_; the list is moved and must not be used afterwards.
  DefineTutorialOps(*this, tips_, std::move(ops));
}

}  // namespace game
