/*
 * Runs the secret game's collecting: it builds the objects of each room, makes those of the
 * current quest clickable and moves from quest to quest until the win. Every room goes through
 * MorphRmInit first; the first MorphRmPreOpen then restores clock and quest through LoadCurQuest.
 * A click runs GetPartQuest, CheckQuest and, when the quest is complete, StartNewQuest, which hand
 * one lock along. Progress lives in the "get_" events, while the "sgm" record holds clock, room,
 * quest name and win flags.
 */
#include "game/levels/levelsgm/rm_mastersgm/rm_mastersgm.h"

#include <algorithm>
#include <cmath>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/replay.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/sound.h"
#include "game/levels/levelsgm/levelsgm.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/widget_types.h"

namespace game {

namespace {
constexpr const char* kPanel = "int_panelsgm";
constexpr const char* kClock = "tmr_panelsgm_timer_state";
constexpr const char* kWin = "winsgm";
constexpr const char* kFolder = "assets/levels/levelsgm/";

Json& Secret() { return CommonRecord("sgm"); }
std::string RoomShort(const std::string& room) { return ShortName(room); }
// For rm_museumhallsgm the resource ends in rm_museumhallsgm/anim_morph_museumhallsgm and the
// reader object is anm_museumhallsgm_init.
std::string Resource(const std::string& room) { return kFolder + room + "/anim_morph_" + RoomShort(room); }
std::string Reader(const std::string& room) { return "anm_" + RoomShort(room) + "_init"; }
void Panel(const char* op, const eng::Args& args = {}) { eng::CallIf(kPanel, op, args); }
using kit::Done;
}  // namespace

// Each row holds the quest's name, its number of objects, the quest that follows and its place on
// the progress bar. The last row leads to kWin, which is no quest, so FindQuest returns null for
// it and StartNewQuest handles it first.
const std::vector<RmMastersgm::Quest>& RmMastersgm::Quests() {
  static const std::vector<Quest> kQuests = {
      {"portrait", 4, "statuette", 1}, {"statuette", 8, "croissant", 2}, {"croissant", 12, "lily", 3},
      {"lily", 16, "dove", 4},         {"dove", 20, "chimera", 5},       {"chimera", 1, kWin, 6},
  };
  return kQuests;
}

const RmMastersgm::Quest* RmMastersgm::FindQuest(const std::string& name) {
  for (const Quest& q : Quests())
    if (name == q.name) return &q;
  return nullptr;
}

// Object 3 of lily is "lily3sgm" and its event "get_lily3sgm". LoadCurQuest takes these names
// apart again, so both forms have to change together.
std::string RmMastersgm::Morph(const std::string& quest, int n) { return quest + std::to_string(n) + "sgm"; }
std::string RmMastersgm::Event(const std::string& quest, int n) { return "get_" + Morph(quest, n); }

// "morph_lily_3" gives lily and 3; "morph_lily_0" and "morph_Lily_3" give nothing. The limit of
// four digits keeps std::stoi within range, and the letters a to z keep digits out of the quest's
// name, where LoadCurQuest would cut it short.
std::optional<std::pair<std::string, int>> RmMastersgm::ParseFunction(const std::string& f) {
  const std::vector<std::string> parts = ld().StringDivide(f);
  if (parts.size() != 3 || parts[0] != "morph" || parts[1].empty() || parts[2].empty() || parts[2].size() > 4 ||
      !std::all_of(parts[2].begin(), parts[2].end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      !std::all_of(parts[1].begin(), parts[1].end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return std::nullopt;
  const int n = std::stoi(parts[2]);
  if (n < 1) return std::nullopt;
  return std::make_pair(parts[1], n);
}

RmMastersgm* RmMastersgm::Get() { return eng::E().modules().Find<RmMastersgm>(kMastersgm); }

RmMastersgm::RmMastersgm() : eng::Module(kMastersgm) {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  auto none = [](const Args&) -> Value { return {}; };
  for (const char* op : {"Init", "Load", "Open", "PreOpen", "PreClose", "Close", "FailedWithoutHint"}) Def(op, none);
  Def("MorphRmInit", [this](const Args& a) -> Value { return MorphRmInit(Arg(a, 0).str()), Value(); });
  Def("MorphRmPreOpen", [this](const Args& a) -> Value { return MorphRmPreOpen(Arg(a, 0).str()), Value(); });
  Def("LoadCurQuest", this, &RmMastersgm::LoadCurQuest);
  Def("GetPartQuest", [this](const Args& a) -> Value {
    return GetPartQuest(Arg(a, 0).str(), static_cast<int>(Arg(a, 1).num(0))), Value();
  });
  Def("CheckQuest", [this](const Args& a) -> Value { return CheckQuest(Arg(a, 0).str()), Value(); });
  Def("StartNewQuest", [this](const Args& a) -> Value { return StartNewQuest(Arg(a, 0).str()), Value(); });
  Def("GotoRoom", [this](const Args& a) -> Value { return GotoRoom(Arg(a, 0).str()), Value(); });
  Def("GetCurrentRoom", [this](const Args&) -> Value { return GetCurrentRoom(); });
  Def("Gate_MDown", [this](const Args& a) -> Value { return GateDown(Arg(a, 0).str()), Value(); });
  Def("Gate_MEnter", [this](const Args& a) -> Value { return GateEnter(Arg(a, 0).str(), Arg(a, 1)), Value(); });
  Def("Gate_MLeave", [this](const Args& a) -> Value { return GateLeave(Arg(a, 0).str(), Arg(a, 1)), Value(); });
}

// --- building the rooms ---------------------------------------------------------

std::vector<std::pair<std::string, int>> RmMastersgm::RoomMorphs(const std::string& room) const {
  std::vector<std::pair<std::string, int>> out;
  // MorphRmInit creates the reader before it calls this, so the path built from the room's name is
  // only a fallback.
  eng::Obj reader(Reader(room));
  for (const std::string& f : eng::AnimFunctions(reader.exists() ? reader.res() : Resource(room))) {
    if (auto m = ParseFunction(f))
      out.push_back(*m);
    else
      eng::Log("rm_mastersgm: " + room + " has a function " + f + " that names no object");
  }
  return out;
}

void RmMastersgm::MorphRmInit(const std::string& room) {
  if (!IsSecretRoom(room) || !eng::Exists(room)) {
    eng::Log("rm_mastersgm: no secret-game room " + room + " to build");
    return;
  }
  // Only rooms that pass the check above are counted. The collection events are entered when the
  // count equals the number of secret rooms, so each room has to be built exactly once.
  ++rooms_;
  eng::Obj root(room);
  if (!eng::Exists(Reader(room))) eng::Create(eng::Kind::Anim, Reader(room), root).res(Resource(room)).visible(false);
  CommonImpl* impl = CommonImpl::Get();
  for (const auto& [quest, n] : RoomMorphs(room)) {
    const std::string m = Morph(quest, n);
    // Object names are shared by all rooms. When two rooms hold the same object, the one built
    // first keeps it and the later one logs and skips it.
    if (eng::Exists("anm_" + m)) {
      eng::Log("rm_mastersgm: the object " + m + " stands in two rooms; " + room + " keeps none");
      continue;
    }
    const std::string function = "morph_" + quest + "_" + std::to_string(n);
    // The object is nested: the animation carries the node, and the node carries the sprite that
    // takes the click. All three start without input; MorphActivate turns it on for the current
    // quest.
    eng::Obj anm = eng::Create(eng::Kind::Anim, "anm_" + m, root);
    anm.res(Resource(room)).x(-171).input(false);
    anm.set_frame(function, 0);
    eng::Obj obj = eng::Create(eng::Kind::Node, "obj_" + m, anm);
    obj.tag("morf").input(false);
    eng::Obj spr = eng::Create(eng::Kind::Sprite, "spr_" + m, obj);
    spr.res(kFolder + room + "/" + quest + "_" + std::to_string(n)).input(false);
    // The handler is script text such as rm_mastersgm.GetPartQuest('lily', 3). The quest can stand
    // between quotes unescaped because ParseFunction lets only lower-case letters through.
    spr.on(eng::Ev::Down, eng::Handler("rm_mastersgm.GetPartQuest('" + quest + "', " + std::to_string(n) + ")"));
    // Besides serving the hint, this record tells MorphGrayUpdate which room holds the object.
    if (impl) impl->hint[Event(quest, n)] = HintRecord{"get", "obj_" + m, "", "", room, "", "", {}};
  }
  if (rooms_ != static_cast<int>(SecretRooms().size())) return;
  // Every collection event gets its record at the save's load, which follows.
  GameTable& g = G();
  std::vector<std::string> events;
  // The list follows the quests, from get_portrait1sgm to get_chimera1sgm. That order matters,
  // since LoadCurQuest takes the first event not done as the current quest.
  for (const Quest& q : Quests())
    for (int n = 1; n <= q.count; ++n) events.push_back(Event(q.name, n));
  // Entries already in the table are removed first, so the insertion below leaves no event in it
  // twice.
  std::erase_if(g.progress_names.Edit(), [&events](const std::string& e) {
    return std::find(events.begin(), events.end(), e) != events.end();
  });
  auto& names = g.progress_names.Edit();
  names.insert(names.begin(), events.begin(), events.end());
}

// --- entering a room ------------------------------------------------------------

void RmMastersgm::MorphRmPreOpen(const std::string& room) {
  Secret()["cur_room"] = room;
  // This block runs at the first entry into any of the rooms; later entries update only the room,
  // the click areas and the grey icon.
  if (!entered_) {
    entered_ = true;
    SoundTheme(eng::Value(0));
    // The game plays without music: no room switch or collection may bring
    // the story's rotation back.
    if (CommonImpl* impl = CommonImpl::Get()) impl->sound.SoundBackThemeEnabled = false;
    for (const char* w : {InterfaceWidget_Inventory, InterfaceWidget_BtnGuide, InterfaceWidget_BtnMenu}) {
      intf().WidgetSetVisible({w, false});
      intf().WidgetSetInput({w, false});
    }
    for (const char* w : {InterfaceWidget_BtnHint, InterfaceWidget_Panelsgm}) {
      intf().WidgetSetVisible({w, true});
      intf().WidgetSetInput({w, true});
    }
    LoadCurQuest();
    current_ = room;
    Panel("Enabled", {true});
  }
  if (!sized_.count(room)) {
    sized_.insert(room);
    for (const auto& [quest, n] : RoomMorphs(room)) {
      eng::Obj spr("spr_" + Morph(quest, n));
      if (!spr.exists()) continue;
      // The click area is centred on the sprite and follows its drawn size: a width of 50.4 at
      // scale -0.5 gives 26, or kMinArea if that is larger. The absolute value keeps a mirrored
      // sprite from giving a negative width.
      const double w = std::max(kMinArea, std::ceil(spr.w() * std::abs(spr.scale_x())));
      const double h = std::max(kMinArea, std::ceil(spr.h() * std::abs(spr.scale_y())));
      spr.rect(-w / 2, -h / 2, w, h);
    }
  }
  current_ = room;
  // LoadCurQuest may have set the icon while current_ did not yet name this room, so it is worked
  // out again here.
  MorphGrayUpdate(Text(&Secret(), "cur_quest"));
}

// Rebuilds the running game from the save: first the clock, then each object's state, then the
// current quest. A saved time that is no number, not finite or negative counts as 0, with a log
// line.
void RmMastersgm::LoadCurQuest() {
  const Json* saved = Find(Secret(), {"time"});
  double time = 0;
  if (saved && saved->is_number() && std::isfinite(saved->get<double>()) && saved->get<double>() >= 0)
    time = saved->get<double>();
  else if (saved)
    eng::Log("rm_mastersgm: the saved clock " + saved->dump() + " is no time; it starts at 0");
  // No run lasts past the clock's end: a later time is damage, held there.
  if (time > kClockStop) {
    eng::Log("rm_mastersgm: the saved clock time " + saved->dump() + " lies past the clock's end; it stands there instead");
    time = kClockStop;
  }
  // At the stop mark the clock is placed on its last value and the panel is told to set it; below
  // the mark the panel starts it from the saved time.
  if (time >= kClockStop) {
    if (eng::Exists(kClock)) eng::O(kClock).clock_start(kClockStop);
    Panel("SetTimer");
  } else {
    Panel("StartTimer", {time});
  }
  std::string current;
  for (const std::string& ev : G().progress_names) {
    // The tips' events stand in the same list, and their names lack "get_".
    if (ev.find("get_") == std::string::npos) continue;
    const std::string m = ev.substr(ev.find("get_") + 4);
    const bool done = Done(ev);
    eng::Obj anm("anm_" + m);
    if (anm.exists()) {
      // Uncollected objects of every quest stay in view but take no input and stand still;
      // ActivateQuest wakes those of the current quest afterwards.
      anm.visible(!done).input(false);
      anm.stop();
    }
    if (eng::Exists("obj_" + m)) eng::O("obj_" + m).input(false);
    if (!done && current.empty()) {
      // For get_statuette3sgm this leaves "statuette", the part before the first digit.
      const std::string rest = ShortName(ev);
      current = rest.substr(0, rest.find_first_of("0123456789"));
    }
  }
  const Quest* q = FindQuest(current);
  if (!q) {
    // Every object collected but the game not won: the player left during
    // the last object's fade, before the win was recorded. It completes now.
    if (current.empty() && Flag(&Secret(), "gamestart") && !Flag(&Secret(), "gamewin")) {
      eng::Log("rm_mastersgm: every object is collected; the secret game is won");
      SharedLock lock = TakeShared();
      Panel("SetPrgBar", {Quests().back().position});
      StartNewQuest(kWin, lock);
    }
    return;
  }
  // The room entries' grey icon follows the saved quest: a quest completed
  // in an earlier visit, whose next one never started, is left behind here.
  Secret()["cur_quest"] = q->name;
  // The call returns how many objects are still to be found, so the panel shows the difference:
  // with 5 of the 8 statuettes left it reads "3/8".
  const int active = ActivateQuest(q->name);
  Panel("SetCurQuest", {q->name, std::to_string(q->count - active) + "/" + std::to_string(q->count)});
  Panel("SetPrgBar", {q->position});
  MorphGrayUpdate(q->name);
}

int RmMastersgm::ActivateQuest(const std::string& quest) {
  const Quest* q = FindQuest(quest);
  int active = 0;
  for (int n = 1; q && n <= q->count; ++n)
    if (!Done(Event(quest, n))) {
      MorphActivate(quest, n);
      ++active;
    }
  return active;
}

void RmMastersgm::MorphActivate(const std::string& quest, int n) {
  const std::string m = Morph(quest, n);
  if (!eng::Exists("anm_" + m)) {
    eng::Log("rm_mastersgm: no object " + m + " in any room");
    return;
  }
  // The node takes input at once, although the animation and sprite wait for the delay below,
  // because MorphGrayUpdate reads the node's input right after activation.
  eng::O("obj_" + m).input(true);
  const std::string function = "morph_" + quest + "_" + std::to_string(n);
  auto wait = [m, function] {
    // The function may run later from a timer, when the object could be gone, so its existence is
    // checked again.
    if (!eng::Exists("anm_" + m)) return;
    const double delay = ld().IsLdCheater() ? 0 : eng::RandUniform(0, kMaxDelay);
    // An angle going from 0 to 0 changes nothing on screen; it only measures the delay, after
    // which the object starts to move and accepts clicks. The random wait keeps the objects from
    // all starting together.
    eng::O("anm_" + m).animate("angle", {{0, 0, {0}}, {delay, 0, {0}}}, [m, function] {
      eng::Obj anm("anm_" + m);
      anm.visible(true).input(true);
      anm.play(function, {}, true);
      eng::O("spr_" + m).visible(true).input(true);
    });
  };
  // Inside the level's load the console is still the last level's: its
  // mode is asked once the load, which builds the new one, is over.
  if (eng::E().level_loading())
    ld().StartTimer(0, wait);
  else
    wait();
}

// The icon is grey when the current room has no clickable object of the quest, and also when the
// quest is empty. The search matches the start of the event's name, which works because no quest's
// name begins with another's.
void RmMastersgm::MorphGrayUpdate(const std::string& quest) {
  CommonImpl* impl = CommonImpl::Get();
  bool here = false;
  if (impl && !quest.empty())
    for (const auto& [key, rec] : impl->hint)
      if (key.rfind("get_" + quest, 0) == 0 && rec.room == current_ && eng::Exists(rec.get_obj) &&
          eng::O(rec.get_obj).input()) {
        here = true;
        break;
      }
  Panel("SetCurQuestGray", {!here});
}

// --- collecting ---------------------------------------------------------------

int RmMastersgm::Found(const std::string& quest) const {
  const Quest* q = FindQuest(quest);
  int found = 0;
  for (int n = 1; q && n <= q->count; ++n) found += Done(Event(quest, n)) ? 1 : 0;
  return found;
}

void RmMastersgm::GetPartQuest(const std::string& quest, int n) {
  const Quest* q = FindQuest(quest);
  const std::string m = Morph(quest, n);
  // The check for a done event makes a second click on the same object end here, so nothing is
  // counted or played twice.
  if (!q || n < 1 || n > q->count || !eng::Exists("anm_" + m) || Done(Event(quest, n))) {
    eng::Log("rm_mastersgm: nothing to collect as " + quest + " " + std::to_string(n));
    return;
  }
  // Recorded before the count, so that Found includes this object: the third lily shows "3/16". It
  // also keeps the object if the player leaves during the fade.
  cmn().SetEventDone(Event(quest, n));
  Panel("SetCurQuest", {quest, std::to_string(Found(quest)) + "/" + std::to_string(q->count)});
  SoundSfx(eng::Value("aud_get_collectibles"));
  // The callback below carries this lock into CheckQuest, so it is held through the fade and, when
  // the game is won, until the progress bar's animation ends.
  SharedLock lock = TakeShared();
  eng::Obj anm("anm_" + m), obj("obj_" + m);
  anm.input(false);
  obj.input(false);
  const std::string fx = "fx_item_name_collect_" + anm.name();
  if (!eng::Exists(fx) && eng::Exists(current_)) {
    eng::Obj p = eng::Create(eng::Kind::Particles, fx, eng::O(current_));
    const eng::Point2 at = obj.world();
    p.res("assets/levels/common/particle_collect").pos(at.x, at.y).input(false).blend(2).z(50);
    p.visible(true).active(true);
    p.fx_start();
  }
  // The object stays opaque for 0.3 seconds, then fades until kFadeOut. The particles are deleted
  // one second after that.
  anm.animate("alpha", {{0, 0, {1}}, {0.3, 0, {1}}, {kFadeOut, 0, {0}}}, [this, m, fx, quest, lock] {
    ld().StartTimer(1, [fx] {
      if (eng::Exists(fx)) eng::O(fx).del();
    });
    // Alpha returns to 1 so that visibility alone decides whether the object shows.
    eng::O("anm_" + m).alpha(1).visible(false);
    CheckQuest(quest, lock);
  });
  // Runs at once, not after the fade: the node's input is already off, so collecting the room's
  // last object of the quest turns the icon grey immediately.
  MorphGrayUpdate(quest);
}

// The lock leaves this method one way or the other: StartNewQuest takes it over when the quest is
// complete, otherwise it is released here. A call from script brings none.
void RmMastersgm::CheckQuest(const std::string& quest, SharedLock lock) {
  const Quest* q = FindQuest(quest);
  if (q && Found(quest) == q->count)
    StartNewQuest(q->next, std::move(lock));
  else if (lock)
    lock->Release();
}

void RmMastersgm::StartNewQuest(const std::string& quest, SharedLock lock) {
  if (quest == kWin) {
    Json& sgm = Secret();
    // The final time comes from the panel's clock; if that gives no number, the time already in
    // the record is kept.
    sgm["time"] = eng::CallIf(kPanel, "GetTime").num(Num(&sgm, "time", 0));
    sgm["gamewin"] = true;
    sgm["gamestart"] = false;
    CommonRecord("scr")["ShowTime"] = true;
    Panel("SetCurQuest", {"", ""});
    // The win is in the record before this animation starts. The lock is released only when the
    // animation has ended, just before the panel is closed.
    Panel("AnimPrgBar", {eng::Value(eng::Fn([lock](const eng::Args&) -> eng::Value {
            if (lock) lock->Release();
            eng::CallIf(kPanel, "MouseDownClose");
            return {};
          }))});
    return;
  }
  const Quest* q = FindQuest(quest);
  if (!q) {
    eng::Log("rm_mastersgm: no quest " + quest);
    if (lock) lock->Release();
    return;
  }
  if (lock) lock->Release();
  Secret()["cur_quest"] = quest;
  // Objects already recorded as found are left out, so a quest with none found starts at "0/12"
  // for croissant, and one partly done shows its true count.
  const int active = ActivateQuest(quest);
  eng::CallIf("levelsgm", "tutorial_prgbar.first");
  Panel("AnimPrgBar");
  Panel("SetCurQuest", {quest, std::to_string(q->count - active) + "/" + std::to_string(q->count)});
  MorphGrayUpdate(quest);
}

// --- rooms and gates -----------------------------------------------------------

void RmMastersgm::GotoRoom(const std::string& room) {
  if (!IsSecretRoom(room)) {
    eng::Log("rm_mastersgm: no secret-game room " + room);
    return;
  }
  if (Common* c = Common::Get()) c->GotoRoom(room, true, true);
  // Written before the switch's autosave, at the end of its fade to black.
  Json& sgm = Secret();
  sgm["cur_room"] = room;
  sgm["currentroom"] = room;
  current_ = room;
}

// The saved room is used only while current_ is empty and only if it is a secret room; otherwise
// the first room is taken. The result is kept in current_ for later calls.
std::string RmMastersgm::GetCurrentRoom() {
  if (current_.empty()) {
    const std::string saved = Text(&Secret(), "currentroom");
    current_ = IsSecretRoom(saved) ? saved : SecretRooms()[0].name;
  }
  return current_;
}

namespace {
// "grm_" + holder + "_" + target: the target's short name.
std::string GateTarget(const std::string& gate) {
  const std::vector<std::string> parts = ld().StringDivide(gate);
  // "grm_entrypointsgm_museumhallsgm" gives "museumhallsgm". A name with fewer than three parts
  // gives an empty target, and GateDown then asks for "rm_", which GotoRoom refuses with a log
  // line.
  return parts.size() >= 3 ? parts[2] : "";
}

}  // namespace

void RmMastersgm::GateDown(const std::string& gate) { GotoRoom("rm_" + GateTarget(gate)); }

void RmMastersgm::GateEnter(const std::string& gate, const eng::Value& cursor) {
  std::string target = GateTarget(gate);
  // The popup's key lacks the suffix: museumhallsgm becomes museumhall. The size check comes first
  // because for a shorter name the subtraction would wrap and compare would throw.
  if (target.size() > 3 && target.compare(target.size() - 3, 3, "sgm") == 0) target.resize(target.size() - 3);
  ld().PopupShow({target});
  FocusGlow(gate + "_focus", true);
  ld().ShCur(cursor.is_nil() ? CURSOR_UP : cursor.integer(CURSOR_UP));
}

// Undoes GateEnter: popup, cursor and glow go back, with the default cursor unless the caller
// passes another.
void RmMastersgm::GateLeave(const std::string& gate, const eng::Value& cursor) {
  ld().PopupHide();
  ld().ShCur(cursor.is_nil() ? CURSOR_DEFAULT : cursor.integer(CURSOR_DEFAULT));
  FocusGlow(gate + "_focus", false);
}

}  // namespace game
