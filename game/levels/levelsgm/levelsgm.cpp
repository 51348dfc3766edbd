/*
 * Sets up the level in which the secret game runs and leads its tips. Start rebuilds the shared
 * game table and then has Common load the level in the saved room or the entry room, so the
 * table's names are filled in before that call. A tip passes through First, which checks the
 * recorded events and shows it, and Click, which records it and asks for the next; those events
 * are the state that links the tips. The room modules pass their set-up and entry to the master,
 * adding the ambience and, in the entry room, the first tips.
 */
#include "game/levels/levelsgm/levelsgm.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/sound.h"
#include "game/levels/common/story_level.h"
#include "game/levels/levelsgm/rm_mastersgm/rm_mastersgm.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/widget.h"
#include "game/shared/interface/widget_types.h"

namespace game {

namespace {
const WidgetRow kSecretWidgets[] = {
    {InterfaceWidget_Pause, "", 1800},
    {InterfaceWidget_BtnHint, "", 11},
    {InterfaceWidget_BtnInfo, "", 9},
    {InterfaceWidget_BtnReset, "", 9},
    {InterfaceWidget_TaskPanel, "", 9},
    {InterfaceWidget_Effects, "", std::nullopt},
    {InterfaceWidget_DialogHo, "", 30},
    {InterfaceWidget_BtnLock, "ButtonLockAdd", std::nullopt},
    {InterfaceWidget_Lock, "LockAdd", std::nullopt},
    {InterfaceWidget_ItemPanel, "", 9},
    {InterfaceWidget_Popup, "", 12},
    {InterfaceWidget_BlackBarText, "", 1500},
    {InterfaceWidget_Dialog, "", 30},
    {InterfaceWidget_DialogVideo, "", 30},
    {InterfaceWidget_DialogStory, "", 30},
    {InterfaceWidget_DialogCharacter, "", 30},
    {InterfaceWidget_Window, "", std::nullopt},
    {InterfaceWidget_Tutorial, "", 30},
    {InterfaceWidget_PanelNotification, "PanelNotificationAdd", 10},
    {InterfaceWidget_Dialog_Hint, "DialogHintAdd", 20},
    {InterfaceWidget_PanelHoPair, "PanelhopairAdd", 9},
    {InterfaceWidget_Panelsgm, "PanelsgmAdd", 9},
    {InterfaceWidget_Button_Task, "ButtonTaskAdd", 20},
    {InterfaceWidget_Dialog_Task, "DialogTaskAdd", 1000},
};
constexpr const char* kOpening = "tutorial_opnsgm";
}  // namespace

// The order carries meaning: the first row is the fallback in Start and the room that opens the
// tips, and the master compares its count of built rooms with the size of this list.
const std::vector<SecretRoom>& SecretRooms() {
  static const std::vector<SecretRoom> kRooms = {
      {"rm_entrypointsgm", "aud_avenue_env"},
      {"rm_circussquaresgm", "aud_circussquare_env"},
      {"rm_housephilipsgm", "aud_housephilip_env"},
      {"rm_museumhallsgm", "aud_museumhall_env"},
  };
  return kRooms;
}

bool IsSecretRoom(const std::string& room) {
  for (const SecretRoom& r : SecretRooms())
    if (room == r.name) return true;
  return false;
}

// The opening, counter and timer tips form a chain: `next` leads forward, `after` checks backward.
// The other two stand in no tip's `next`, so a call from elsewhere has to start them;
// tutorial_prgbar gets its call from the master's StartNewQuest.
const std::vector<Levelsgm::Tip>& Levelsgm::Tips() {
  static const std::vector<Tip> kTips = {
      {kOpening, true, 500, 300, false, 0, 0, 0, 0, "", "tutorial_countersgm"},
      {"tutorial_countersgm", false, 500, 300, true, -275, -125, 0.785, -1, kOpening, "tutorial_timersgm"},
      {"tutorial_timersgm", false, 500, 325, true, 300, 250, 3.925, 1, "tutorial_countersgm", ""},
      {"tutorial_achsgm", false, 500, 390, true, 0, 220, 3.14, 0, "tutorial_timersgm", ""},
      {"tutorial_prgbar", false, 512, 420, true, -115, 180, 3.14, 0, kOpening, ""},
  };
  return kTips;
}

Levelsgm::Levelsgm() : eng::Module("levelsgm") {
  using eng::Args;
  using eng::Value;
  Def("Start", [this](const Args& a) -> Value { return Start(eng::Arg(a, 0)), Value(); });
  DefField("tutorial_current", [this] { return Value(current_); },
           [this](const Value& v) { current_ = v.is_nil() ? "" : v.str(); });
  for (const Tip& t : Tips()) {
    // The lambdas keep a pointer into the static table, whose rows stay in place after the loop
    // ends.
    const Tip* tip = &t;
    Def(std::string(t.name) + ".first", [this, tip](const Args&) -> Value { return First(*tip), Value(); });
    Def(std::string(t.name) + ".click", [this, tip](const Args&) -> Value { return Click(*tip), Value(); });
  }
  Def(std::string(kOpening) + ".click_no", [this](const Args&) -> Value {
    intf().TutorialHide();
    return TutorialDisable(), Value();
  });
  Def("TutorialDisable", [this](const Args&) -> Value { return TutorialDisable(), Value(); });
  // The level has no special tips: its skip button turns them all off.
  Def("TutorialSpecialDisable", [this](const Args&) -> Value { return TutorialDisable(), Value(); });
}

// Recording the events is what silences the tips, since First returns early for a tip whose event
// is done.
void Levelsgm::TutorialDisable() {
  current_.clear();
  for (const Tip& t : Tips()) cmn().SetEventDone(t.name);
}

// Modes 1 and 2 finish all the tips at the opening. Mode 3 with its tutorial setting off marks the
// events done as well, so the later check of the tip's own event ends the call before anything is
// shown.
void Levelsgm::First(const Tip& tip) {
  const int mode = GameModeOf(Save());
  const bool custom_off = mode == 3 && !Truthy(Find(Save(), {"gamemode_custom", "tutorial"}));
  if (tip.name == std::string(kOpening)) {
    if (mode == 1 || mode == 2) return TutorialDisable();
    if (custom_off)
      for (const Tip& t : Tips()) cmn().SetEventDone(t.name);
  } else {
    if (!kit::Done(tip.after)) return;
    if (custom_off) cmn().SetEventDone(tip.name);
    if (!kit::Done(kOpening)) return;
  }
  if (kit::Done(tip.name)) return;
  eng::Value arrows;
  if (tip.arrow) {
    // With a margin of 100, the counter tip's arrow moves from -275 to -375 and the timer tip's
    // from 300 to 400; a shift of 0 leaves the arrow where it is.
    const double offset = WideScreenOffset();
    eng::Json arrow = {{"pos_x", tip.ax + tip.shift * offset}, {"pos_y", tip.ay}, {"ang", tip.ang}};
    arrows = eng::Value(eng::Json::array({arrow}));
  }
  current_ = tip.name;
  intf().TutorialShow({"str_" + std::string(tip.name), tip.blocking, tip.x, tip.y, arrows});
}

void Levelsgm::Click(const Tip& tip) {
  current_.clear();
  intf().TutorialHide();
  // This has to come before the next tip is asked for, because that tip's First looks for this
  // event through `after`.
  cmn().SetEventDone(tip.name);
  if (!*tip.next) return;
  const std::string next = std::string(tip.next) + ".first";
  // The lock covers the 0.3 seconds between two tips and is released after the next First returns,
  // whether or not that one showed anything.
  SharedLock lock = TakeShared();
  kit::After(0.3, [next, lock] {
    eng::CallIf("levelsgm", next);
    lock->Release();
  });
}

void Levelsgm::Start(const eng::Value& param) {
  AddWidgets(kSecretWidgets);
  GameTable& g = G();
  // A fresh table drops the rooms and progress names it held before, so the names added below are
  // not mixed with older ones.
  g = GameTable();
  g.built = true;
  g.room_names = {kMastersgm};
  for (const SecretRoom& r : SecretRooms()) g.room_names.push_back(r.name);
  g.progress_names = {"opn_mastersgm"};
  g.has_relations = true;
  if (eng::Load(kLevelsgmInvPath)) eng::Call("levelsgm_inv", "Init");
  for (const Tip& t : Tips()) g.progress_names.Edit().push_back(t.name);
  g.tutorial_progress = eng::Json::array();
  for (const Tip& t : Tips()) g.tutorial_progress.push_back(t.name);
  current_.clear();
  // The hub passes the saved room: only a collection room is a place to start.
  std::string room = param.is_nil() ? "" : param.str();
  // A nil parameter becomes an empty name, which is no collection room either, so it also ends in
  // rm_entrypointsgm with a log line.
  if (!IsSecretRoom(room)) {
    eng::Log("levelsgm: no secret-game room " + room + ", starting in " + SecretRooms()[0].name);
    room = SecretRooms()[0].name;
  }
  if (Common* c = Common::Get()) c->LevelLoad("levelsgm", "sgm", room, {});
  intf().KeyUpdate();
  intf().WidgetSetInput({InterfaceWidget_BtnGuide, false});
  eng::CurrentProfile cur = eng::E().profiles().Current();
  if (eng::Exists("txt_int_dialog_character")) eng::O("txt_int_dialog_character").param(0, cur.name);
  intf().CheckPuzzles();
  intf().CheckMorphing();
}

LevelsgmInv::LevelsgmInv() : eng::Module("levelsgm_inv") {
  Def("Init", [](const eng::Args&) -> eng::Value { return {}; });
}

RmSecretGameRoom::RmSecretGameRoom(const SecretRoom& row) : eng::Module(row.name), row_(row) {
  const std::string room = row.name;
  const std::string ambience = row.ambience;
  const bool entry = room == SecretRooms()[0].name;
  kit::Lifecycle ops;
  ops.init = [room] { eng::Call(kMastersgm, "MorphRmInit", {room}); };
  ops.pre_open = [room, ambience, entry] {
    // The other rooms start their ambience before the master's step, the entry room after it.
    if (!entry) SoundEnv(eng::Value(ambience));
    eng::Call(kMastersgm, "MorphRmPreOpen", {room});
    if (entry) SoundEnv(eng::Value(ambience));
  };
  if (entry)
    ops.open = [] {
      // The calls run in chain order, and the events let at most one tip through. On a new game
      // the opening shows and the other two return, as the opening is not done; with the opening
      // done and the counter not, the counter shows and the timer waits.
      for (const char* tip : {"tutorial_opnsgm", "tutorial_countersgm", "tutorial_timersgm"})
        eng::CallIf("levelsgm", std::string(tip) + ".first");
    };
  kit::DefLifecycle(*this, std::move(ops));
}

void RegisterSecretGame(eng::Modules& m) {
  m.Register(kLevelsgmPath, [] { return std::make_unique<Levelsgm>(); });
  m.Register(kLevelsgmInvPath, [] { return std::make_unique<LevelsgmInv>(); });
  m.Register(kMastersgmPath, [] { return std::make_unique<RmMastersgm>(); });
  for (const SecretRoom& r : SecretRooms()) {
    // The factory runs later, so it captures its own copy of the row. For rm_entrypointsgm the
    // registered path ends in rm_entrypointsgm/mod_entrypointsgm.
    const SecretRoom row = r;
    m.Register("assets/levels/levelsgm/" + std::string(r.name) + "/mod_" + ShortName(r.name),
               [row] { return std::make_unique<RmSecretGameRoom>(row); });
  }
}

}  // namespace game
