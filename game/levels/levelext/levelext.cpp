/*
 * Builds the bonus chapter's level module: the constructor publishes its named operations, and
 * Start fills the interface and the game tables, then loads the first room. The tips live in one
 * Tutorials member, which the handlers reach through a pointer. They run as two chains, the
 * question into tip 1 and tip 2 into tip 3, and the second chain waits for the skull game to reach
 * stage 2.
 */
#include "game/levels/levelext/levelext.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/story_places.h"
#include "game/levels/levelext/levelext_inv.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

std::vector<TutorialRecord> BonusTutorials() {
  std::vector<TutorialRecord> t(4);
  t[0].name = "tutorial_question";
  t[0].pos_x = 500;
  t[0].pos_y = 280;
  t[0].uncecked = true;
  t[0].lock = true;
  // Tip 3 is the odd one out: it sits at x 712 with its arrow at -250, 200, while tips 1 and 2 sit
  // at x 512 with the arrow at 0, 250.
  for (int i = 1; i <= 3; ++i) {
    t[i].name = "tutorial_newho3_" + std::to_string(i);
    t[i].pos_x = i == 3 ? 712 : 512;
    t[i].pos_y = 350;
    t[i].arrows = {i == 3 ? TipArrow{-250, 200, 1.57} : TipArrow{0, 250, 3.14}};
    t[i].special = true;
  }
  return t;
}

Levelext::Levelext() : eng::Module("levelext"), tips_(BonusTutorials()) {
  Def("Start", [this](const eng::Args& a) -> eng::Value { return Start(eng::Arg(a, 0)), eng::Value(); });
  Def("MapAdd", [](const eng::Args&) -> eng::Value {
    return intf().WidgetAdd({"InterfaceWidget_BtnMap", 11}), eng::Value();
  });
  Def("HelperAdd", [](const eng::Args&) -> eng::Value {
    intf().HelperAdd({14});
    intf().helper.LoadAnotherPrg({1});
    return {};
  });
  Tutorials* t = &tips_;
  using eng::Args;
  using eng::Value;
  Def("TutorialShow", [t](const Args& a) -> Value {
    std::vector<double> offsets;
    const eng::Json list = eng::Arg(a, 1).json();
    // An argument that is not an array leaves the offsets empty. An entry that is not a number
    // becomes 0 instead of being dropped, so the later ones keep their places: [5, "x", 7] gives
    // 5, 0, 7.
    if (list.is_array())
      for (const eng::Json& v : list) offsets.push_back(v.is_number() ? v.get<double>() : 0);
    return t->ShowStep(eng::Arg(a, 0).str(), offsets);
  });
  Def("TutorialHide", [t](const Args&) -> Value { return t->Close(), Value(); });
  Def("TutorialGameModeCheck", [t](const Args& a) -> Value { return t->GameModeCheck(eng::Arg(a, 0).str()); });
  Def("TutorialWidgetsInput",
      [](const Args& a) -> Value { return Tutorials::WidgetsInput(eng::Arg(a, 0).truthy()), Value(); });

  auto close = eng::Fn([t](const Args&) -> Value { return t->Close(), Value(); });
  // Close, a short lock, then the next tip.
  auto close_then = [t](const char* next) {
    std::string op = std::string(next) + ".first";
    return eng::Fn([t, op](const Args&) -> Value {
      t->Close();
      SharedLock lock = TakeShared();
      // The timer's own copy of the lock keeps it held through the delay. It is released before
      // the call, so the next tip opens with this lock gone.
      ld().StartTimer(0.3, [op, lock] {
        lock->Release();
        eng::CallIf("levelext", op);
      });
      return {};
    });
  };
  std::vector<TipOps> ops = {
      {"tutorial_question",
       [t](const Args&) -> Value {
         if (t->QuestionDue("opn_magicskullsext")) t->ShowStep("tutorial_question");
         return {};
       },
       close_then("tutorial_newho3_1"),
       [t](const Args&) -> Value { return t->QuestionNo(), Value(); }},
      {"tutorial_newho3_1",
       [t](const Args&) -> Value {
         if (kit::Done("tutorial_question")) t->ShowStep("tutorial_newho3_1");
         return {};
       },
       close, {}},
      {"tutorial_newho3_2",
       [t](const Args&) -> Value {
         const eng::Json* rec = ProgressRecord(prg().current.empty() ? "ext" : prg().current, "win_magicskullsext");
         // With no progress record the stage counts as 0 and the tip stays closed; a stored
         // task_index of exactly 2 is needed, besides tip 1 being done.
         const int stage = rec ? Int(Find(*rec, {"state"}), "task_index", -1000000, 1000000, 0) : 0;
         if (kit::Done("tutorial_newho3_1") && stage == 2) t->ShowStep("tutorial_newho3_2");
         return {};
       },
       close_then("tutorial_newho3_3"), {}},
      {"tutorial_newho3_3",
       [t](const Args&) -> Value {
         if (kit::Done("tutorial_newho3_2")) t->ShowStep("tutorial_newho3_3");
         return {};
       },
       close, {}},
  };
  DefineTutorialOps(*this, tips_, std::move(ops));
}

void Levelext::TutorInit() { tips_.Setup(); }

// The order matters: the game tables and the inventory module are in place before LevelLoad, and
// AfterStoryLoad comes last.
void Levelext::Start(const eng::Value& param) {
  AddStoryWidgets();

  BuildStoryGame(BonusPlaces(), BonusProgressNames(), BonusLevelTasks());

  // Its Init takes the name `level_inv` before the level load needs it.
  if (eng::Load(kLevelextInvPath)) eng::Call("levelext_inv", "Init");
  TutorInit();
  intf().ArrPuzzles();

  if (Common* c = Common::Get()) c->LevelLoad("levelext", "ext", "rm_entrypointext", param);
  AfterStoryLoad();
}

}  // namespace game
