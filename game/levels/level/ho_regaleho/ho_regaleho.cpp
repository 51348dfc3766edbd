#include "game/levels/level/ho_regaleho/ho_regaleho.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ho_frame.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/events.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

using eng::Args;
using eng::Json;
using eng::Value;

constexpr int kTasks = 12;
// The order of play: after the text task at place i the object task at
// place i - 6, after the object task at place j the text task at j + 5.
constexpr std::array<std::string_view, kTasks> kChain = {"lll", "fff", "kkk", "eee", "jjj", "ddd",
                                                         "iii", "ccc", "hhh", "bbb", "ggg", "aaa"};

constexpr const char* kText = "txt_regaleho_task";
constexpr const char* kPanel = "obj_regaleho_taskpanel";
constexpr const char* kTop = "int_top";
constexpr const char* kHide = "reserved/aud_hide";
constexpr const char* kSparkle = "fx_private_collectblick";
constexpr const char* kSparkleTimer = "tmr_private_collectblick";
constexpr const char* kSparkleRes = "assets/interface/resources/effects_ho_fly2";
constexpr const char* kGggPart = "spr_regaleho_ggg_tr";
constexpr double kTextIn = 0.4, kPieceIn = 0.5;

// Places 1 to 6 are object tasks (a piece dragged onto its zone), 7 to 12
// text tasks (an object clicked); 0 for no task.
int Place(std::string_view key) {
  for (int i = 0; i < kTasks; ++i)
    if (ho::Key(i) == key) return i + 1;
  return 0;
}
bool IsText(const std::string& key) { return Place(key) > 6; }
std::string Piece(const std::string& key) { return "spr_regaleho_tr_" + key; }
std::string Zone(const std::string& key) { return "obj_regaleho_usezone_" + key; }
std::string UseAnim(const std::string& key) { return "anm_regaleho_anm_use_" + key; }
std::string Lamp(const std::string& key) { return "spr_regaleho_light_lamp_" + key; }
std::string TaskText(const std::string& key) { return "tsk_regaleho_" + key; }

struct HintObj {
  std::string obj;
  bool itempanel;  // the sparkle hangs on the object itself
};

bool Done(const Json& st, const std::string& key) { return Truthy(Find(st, {"found", key})); }

// The chain's first task not done: the one in play, also while the
// appearance of it still runs; "" once all are done.
std::string Turn(const Json& st) {
  for (std::string_view k : kChain)
    if (!Done(st, std::string(k))) return std::string(k);
  return "";
}

std::vector<std::string> Active(const Json& st) { return Texts(&st, "activeTask"); }

class Regale : public ho::Frame {
 public:
  Regale() : ho::Frame(*ho::SceneRow("regaleho")) {
    Def("clk_hint", [this](const Args&) -> Value { return HintShow(), Value(); });
  }

 protected:
  void OnceSetUp() override {
    if (eng::Exists(kText)) eng::O(kText).color(1, 1, 1).visible(false);
    for (const std::string& key : row().keys) {
      if (IsText(key)) {
        if (eng::Exists(Obj(key))) eng::O(Obj(key)).input(false);
        // The second zone takes clicks from the first entry on; the text
        // task itself decides whether it is in play.
        const std::string zone = "obj_regaleho_" + key;
        if (eng::Exists(zone)) eng::O(zone).on(eng::Ev::Down, [this, key] { StartText(key); });
        continue;
      }
      const std::string piece = Piece(key);
      if (!eng::Exists(piece)) continue;
      eng::O(piece)
          .visible(false)
          .drag(true)
          .rect(-50, -50, 100, 100)
          .on(eng::Ev::DragStart, [this, key] { StartDrag(key); })
          .on(eng::Ev::Drop, [this, key] { DropPiece(key); });
    }
    for (const std::string& key : row().keys)
      if (eng::Exists(Lamp(key))) eng::O(Lamp(key)).visible(false);
  }

  Json BeginState() override {
    return {{"obj_count", 0}, {"activeTask", Json::array({"lll"})}, {"found", Json::object()}};
  }

  bool StateOk(const Json& s) override {
    if (!ho::FieldIn(s, "obj_count", 0, kTasks)) return false;
    const Json* active = FindList(&s, {"activeTask"});
    const std::vector<std::string> keys = Active(s);
    if (!active || keys.empty() || keys.size() != active->size()) return false;
    for (const std::string& k : keys)
      if (!Place(k)) return false;
    const Json* found = FindObject(&s, {"found"});
    if (!found) return false;
    for (const auto& [k, v] : found->items())
      if (!Place(k) || !v.is_boolean()) return false;
    return true;
  }

  void RestoreLook() override {
    Json* st = St();
    if (!st) return;
    // A task done while the next one was still appearing gives way to it.
    const std::vector<std::string> active = Active(*st);
    const std::string turn = Turn(*st);
    if (!active.empty() && Done(*st, active.front()) && !turn.empty()) (*st)["activeTask"] = Json::array({turn});
    NewTask(Active(*st));
    for (const std::string& key : row().keys)
      if (Done(*st, key)) {
        EndLook(key);
        ShowLamp(key);
      }
  }

  void OnFind(const std::string& key) override { StartText(key); }

 private:
  // The saved state, never made where the record has none (a replay's
  // record loses it at the win).
  Json* St() {
    Json* rec = Record();
    if (!rec) return nullptr;
    auto it = rec->find("state");
    return it != rec->end() && it->is_object() ? &*it : nullptr;
  }

  bool InPlay(const std::string& key) {
    Json* st = St();
    if (st && Place(key) && Turn(*st) == key) return true;
    eng::Log("ho_regaleho: " + key + " is not the task in play");
    return false;
  }

  // `active_newtask`: the list becomes the task in play at once.
  void NewTask(const std::vector<std::string>& keys) {
    if (Json* st = St()) (*st)["activeTask"] = keys;
    for (const std::string& key : keys) {
      if (IsText(key)) {
        if (eng::Exists(Obj(key))) eng::O(Obj(key)).input(true);
        if (eng::Exists(kText)) eng::O(kText).text(TaskText(key)).visible(true).active(true).alpha(1);
        continue;
      }
      if (eng::Exists(Piece(key))) eng::O(Piece(key)).enable(true).alpha(1);
      if (eng::Exists(kText)) eng::O(kText).visible(false);
    }
  }

  // `active_newtask_slow`: the same at the end of the task's appearance,
  // unless it was done meanwhile.
  void NewTaskSlow(const std::string& key) {
    auto in_play = [this, key] {
      Json* st = St();
      if (st && !Done(*st, key)) NewTask({key});
    };
    Sparkle();
    if (IsText(key)) {
      if (eng::Exists(kText)) eng::O(kText).text(TaskText(key)).visible(true).active(true);
      kit::Fade(kText, 0, 1, kTextIn, in_play);
      SoundSfx(kHide);
      return;
    }
    kit::Fade(kText, 1, 0, kTextIn, [] {
      if (eng::Exists(kText)) eng::O(kText).visible(false).alpha(1);
    });
    const std::string piece = Piece(key);
    if (eng::Exists(piece)) eng::O(piece).enable(true).animate("scale", {{0, 0, {0.5}}, {kPieceIn, 2, {1}}});
    kit::Fade(piece, 0, 1, kPieceIn, in_play);
  }

  void Sparkle() {
    DeleteIf(kSparkle);
    if (!eng::Exists(kPanel)) {
      eng::Log("ho_regaleho: no " + std::string(kPanel) + " for the sparkle");
      return;
    }
    eng::Obj fx = eng::Create(eng::Kind::Particles, kSparkle, eng::O(kPanel));
    if (!fx.exists()) return;
    fx.res(kSparkleRes).active(true).visible(true).input(false).z(66).blend(2);
    fx.fx_start();
    DeleteIf(kSparkleTimer);
    ld().StartTimer(kSparkleTimer, 1, [this] { DeleteIf(kSparkle); });
  }

  // `func_start_texttask`: a click on a text task's object or second zone.
  void StartText(const std::string& key) {
    if (!IsText(key) || !InPlay(key)) return;
    SharedLock lock = TakeShared();
    if (!lock->fresh()) return;
    const std::string obj = Obj(key);
    if (SoundSfxTick(kHide, 0.2)) SoundSfx(kHide);
    if (!eng::Exists(obj)) {
      Finish(key, lock);
      return;
    }
    ld().FxBlickAnmObj(obj);
    eng::Obj o(obj);
    o.animate("scale", {{0, 0, {1}}, {0.48, 0, {1}}, {0.6, 0, {0.5}}});
    o.animate("alpha", {{0, 0, {1}}, {0.48, 0, {1}}, {0.6, 0, {0}}}, [this, key, lock] { Finish(key, lock); });
    Fly(obj);
    if (key == "ggg") kit::Fade(kGggPart, 1, 0, 0.2);
    DeleteIf(obj + "_sh");
  }

  // The object flies into the task's text on the top overlay.
  void Fly(const std::string& obj) {
    if (!eng::Exists(kTop) || !eng::Exists(kText)) {
      eng::Log("ho_regaleho: " + obj + " cannot fly without " + kTop + " and " + kText);
      return;
    }
    eng::Obj o(obj), top(kTop);
    const eng::Point2 from = o.pos_in(top), to = eng::O(kText).pos_in(top);
    o.attach(top);
    o.pos(from.x, from.y).animate("pos", {{0, 0, {from.x, from.y}}, {0.6, 1, {to.x, to.y}}});
  }

  // `obj_startdrag`.
  void StartDrag(const std::string& key) {
    eng::Obj piece(Piece(key));
    if (!piece.exists()) return;
    drag_z_ = piece.z();
    home_.Take(piece.name());
    piece.z(66);
    ld().ShCur(CURSOR_NULL);
    if (eng::Exists(piece.name() + "_sh")) eng::O(piece.name() + "_sh").visible(false);
    SoundSfx("reserved/aud_take_inventory");
  }

  // `obj_dragdrop`.
  void DropPiece(const std::string& key) {
    ld().ShCur(CURSOR_DEFAULT);
    eng::Obj piece(Piece(key));
    if (!piece.exists()) return;
    if (eng::Exists(Zone(key)) && eng::DropTest(piece, eng::O(Zone(key))) && InPlay(key)) {
      UsePiece(key);
      return;
    }
    // The engine leaves a dropped object where it fell: the piece goes back
    // to where its drag began, under its shadow.
    piece.z(drag_z_);
    home_.Return(piece.name());
    if (eng::Exists(piece.name() + "_sh")) eng::O(piece.name() + "_sh").visible(true);
  }

  void UsePiece(const std::string& key) {
    SharedLock lock = TakeShared();
    eng::O(Piece(key)).enable(false);
    SoundSfx("aud_mmg_glow3");
    ld().AnimPlay(UseAnim(key), "use_" + key, [this, key, lock] { Finish(key, lock); });
  }

  // The completion of a task, after its object's fade or its piece's use.
  void Finish(const std::string& key, SharedLock lock) {
    const std::string obj = Obj(key);
    if (IsText(key)) {
      if (eng::Exists(obj)) eng::O(obj).enable(false);
    } else {
      ShowLamp(key);
      if (eng::Exists(Piece(key))) eng::O(Piece(key)).enable(false);
    }
    if (eng::Exists(obj)) eng::O(obj).z(1);
    ReportTask(obj, key);
    Json* st = St();
    if (!st) {
      lock->Release();
      return;
    }
    (*st)["found"][key] = true;
    const int count = std::min(kTasks, Int(st, "obj_count", 0, kTasks, 0) + 1);
    (*st)["obj_count"] = count;
    ShowLamp(key);
    if (count < kTasks)
      if (const std::string next = Turn(*st); !next.empty()) NewTaskSlow(next);
    EndLook(key);
    lock->Release();
  }

  // `func_end_texttask` and `func_end_objtask`.
  void EndLook(const std::string& key) {
    if (IsText(key)) {
      if (eng::Exists(Obj(key))) eng::O(Obj(key)).enable(false);
      DeleteIf(Obj(key) + "_sh");
      // The part that faded with the click stays gone after a reload too.
      if (key == "ggg" && eng::Exists(kGggPart)) eng::O(kGggPart).alpha(0);
      return;
    }
    if (eng::Exists(UseAnim(key))) eng::O(UseAnim(key)).set_frame("use_" + key, 999);
    if (eng::Exists(Piece(key))) eng::O(Piece(key)).enable(false);
  }

  void ShowLamp(const std::string& key) {
    if (eng::Exists(Lamp(key))) eng::O(Lamp(key)).visible(true).alpha(1);
  }

  static std::vector<HintObj> HintObjs(const std::string& key) {
    if (IsText(key)) return {{"spr_regaleho_" + key, false}};
    return {{Zone(key), false}, {Piece(key), true}};
  }

  // `clk_hint`: the saved task in play, each hint object at its own place.
  void HintShow() {
    Json* st = St();
    const std::vector<std::string> active = st ? Active(*st) : std::vector<std::string>{};
    if (active.empty()) return;
    const std::string& key = active[active.size() > 1 ? size_t(eng::RandInt(0, int(active.size()) - 1)) : 0];
    for (const HintObj& h : HintObjs(key)) {
      if (!eng::Exists(h.obj)) continue;
      const eng::Obj o(h.obj);
      eng::Send(Command_Effect_ShowHoHint,
                {{"hint", Json::array({{{"obj_name", h.obj}, {"pos_x", o.x()}, {"pos_y", o.y()}, {"itempanel", h.itempanel}}})}});
    }
  }

  double drag_z_ = 0;
  ho::DragHome home_;
};

}  // namespace

std::unique_ptr<eng::Module> MakeHoRegaleho() { return std::make_unique<Regale>(); }

}  // namespace game
