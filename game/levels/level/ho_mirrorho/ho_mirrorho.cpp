/*
 * Runs a search scene in four stages of four finds each, taken in the order of the row's keys.
 * OnFind records and reports the first three finds of a stage at once. The fourth goes into work_,
 * a copy of the state, which is written back only in StageChanged or at the end of WinAnim, so
 * find and stage change are saved together. StageChanged reports the find carried over from the
 * stage before, while the very last one is reported by PortalStone. A shared lock is handed along
 * each of these changes until it is complete.
 */
#include "game/levels/level/ho_mirrorho/ho_mirrorho.h"

#include <algorithm>
#include <array>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ho_frame.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/events.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

using eng::Args;
using eng::Json;
using eng::Value;

constexpr const char* kRoot = "ho_mirrorho";
constexpr const char* kHead = "obj_mirrorho_head";
constexpr const char* kStone = "spr_mirrorho_victory_portalstonen";
constexpr const char* kVictory = "anm_mirrorho_anm_victory";
constexpr const char* kVictory3 = "anm_mirrorho_anm_victory3";
constexpr const char* kLastText = "txt_mirrorho_last";
constexpr const char* kFace = "anm_mirrorho_anm_avatar";
constexpr const char* kTaskRoot = "obj_mirrorho_taskroot";

struct Light {
  double x, y;
};
// On a circle of radius 300 about the field's centre, a fifth of a turn apart.
constexpr std::array<Light, 5> kLights = {{{812, 384}, {604.705, 669.317}, {269.295, 560.336},
                                           {269.295, 207.664}, {604.705, 98.683}}};

std::string N(int s) { return std::to_string(s); }
std::string StageRoot(int s) { return "obj_mirrorho_" + N(s); }
std::string Lips(int s) { return "vid_mirrorho_vid_ho_mirror" + N(s) + "_voc"; }
std::string Mark(int k) { return "spr_mirrorho_plusdone_" + N(k); }
std::string Symbol(int k) { return "spr_mirrorho_symbol_type_" + N(k); }

// The end handler hangs on the animation: when the object is missing, it isn't called. A caller
// that has to go on regardless tests for the object first, as StageChange does with the stage
// root.
void Fade(const std::string& obj, double from, double to, double t, eng::Handler end = {}) {
  if (eng::Exists(obj)) eng::O(obj).animate("alpha", {{0, 0, {from}}, {t, 0, {to}}}, std::move(end));
}
void ShowRoot(int s) {
  if (!eng::Exists(StageRoot(s)) || !eng::Exists(kRoot)) return;
  eng::O(StageRoot(s)).attach(eng::O(kRoot));
  eng::O(StageRoot(s)).alpha(1).enable(true);
}
void AttachLips(int s) {
  if (eng::Exists(Lips(s)) && eng::Exists(kHead)) eng::O(Lips(s)).attach(eng::O(kHead));
}

class Mirror : public ho::Frame {
 public:
  Mirror() : ho::Frame(*ho::SceneRow("mirrorho")) {
    Def("portalstone", [this](const Args&) -> Value { return PortalStone(), Value(); });
    Def("CustomHint", [this](const Args&) -> Value { return HintShow(), Value(); });
  }

 protected:
  void OnceSetUp() override {
    const Json c = intf().taskpanel_impl.GetTaskColors().json();
    // A colour part missing from the reply falls back to 1.
    if (eng::Exists(kLastText)) eng::O(kLastText).color(Num(&c, "color_r", 1), Num(&c, "color_g", 1), Num(&c, "color_b", 1));
    for (size_t p = 0; p < kLights.size(); ++p) {
      // The names count from 1 and the array from 0: spr_mirrorho_light_1 is put at (812, 384),
      // which is 300 to the right of the centre (512, 384).
      const std::string light = "spr_mirrorho_light_" + N(int(p) + 1);
      if (eng::Exists(light)) eng::O(light).pos(kLights[p].x, kLights[p].y);
    }
    if (eng::Exists("obj_mirrorho_anm_avatar"))
      eng::O("obj_mirrorho_anm_avatar").on(eng::Ev::Down, [this] { ClickOnMirrorFace(); });
  }

  // The victory is saved with the last stage's fourth find, which the stone
  // hands in: a victory without it would leave the stone taking no click.
  // Dropped, the finds saved so far play on.
  void Before(ho::Stage s) override {
    // Null at any stage but the first visit, so the other calls return below without touching the
    // state.
    Json* st = s == ho::Stage::FirstVisit ? State() : nullptr;
    if (!st || !st->is_object() || !Truthy(Find(*st, {"finish"})) || Won(*st)) return;
    eng::Log("ho_mirrorho: the saved victory " + st->dump() + " follows no last find; the scene plays on");
    (*st)["finish"] = false;
  }

  // key_last holds the fourth find of the stage finished last, and "none" until there is one.
  Json BeginState() override {
    return {{"stage", 1}, {"stage_progress", 0}, {"obj_found", Json::object()}, {"finish", false}, {"key_last", "none"}};
  }

  bool StateOk(const Json& s) override {
    const Json* last = Find(s, {"key_last"});
    return ho::FieldIn(s, "stage", 1, 4) && ho::FieldIn(s, "stage_progress", 0, 4) && FindObject(&s, {"obj_found"}) &&
           Boolean(&s, "finish").has_value() && last && last->is_string();
  }

  void RestoreLook() override {
    Json& st = Saved();
    for (const std::string& key : row().keys)
      if (Truthy(Find(st["obj_found"], {key}))) DeleteIf(Obj(key));
    // A finished scene shows the stone and the victory pictures and skips the usual stage set-up,
    // so Speak isn't called.
    if (Truthy(Find(st, {"finish"}))) {
      if (eng::Exists(kStone)) eng::O(kStone).enable(true);
      if (eng::Exists(kVictory3)) eng::O(kVictory3).play("victory3");
      if (eng::Exists(kVictory)) eng::O(kVictory).play("victory2");
      if (eng::Exists(kLastText)) eng::O(kLastText).alpha(1);
      for (const char* o : {kTaskRoot, kFace})
        if (eng::Exists(o)) eng::O(o).visible(false);
      ShowRoot(Stage());
      return;
    }
    AttachLips(Stage());
    // Passing false keeps the saved progress: with 2 saved, marks 1 and 2 are shown.
    StageShowEnd(false);
  }

  void OnFind(const std::string& key) override {
    const int s = Stage();
    const std::vector<std::string>& keys = row().keys;
    const auto at = std::find(keys.begin(), keys.end(), key) - keys.begin();
    Json& st = Saved();
    // The position of a key gives its stage: index 6 belongs to 6 / 4 + 1 = 2. Finds of another
    // stage, repeated finds and finds after the victory change nothing.
    if (at / 4 + 1 != s || Truthy(Find(st["obj_found"], {key})) || Truthy(Find(st, {"finish"}))) return;
    const int p = Int(&st, "stage_progress", 0, 4, 0);
    const std::string obj = Obj(key);
    if (p < 3) {
      st["obj_found"][key] = true;
      st["stage_progress"] = p + 1;
      Fade(Mark(p + 1), 0, 1, 0.3);
      if (eng::Exists(obj)) eng::O(obj).z(1);
      ReportTask(obj, key);
      return;
    }
    SharedLock lock = TakeShared();
    ld().FxAnmObj(obj, true);
    ld().StartTimer(0.6, [this, key, obj, s, lock] {
      // Copied only when the timer runs out. The saved state still lacks this find, so if the
      // scene is left before the change is complete, the find has to be made again.
      work_ = Saved();
      if (eng::Exists(obj)) eng::O(obj).enable(false);
      work_["key_last"] = key;
      work_["obj_found"][key] = true;
      work_["stage_progress"] = 4;
      Fade(Mark(4), 0, 1, 0.3, [this, key, s, lock] {
        if (s == 4)
          WinAnim(lock);
        else
          StageChange(key, lock);
      });
    });
  }

  void Leaving() override { SoundVoice(0); }

 private:
  // The saved state; PreOpen has checked its shape.
  Json& Saved() {
    static Json none;
    Json* st = State();
    // With no state, each call gives back a fresh start value, so writes to it don't last. A state
    // of the wrong shape is put back to the start in place.
    if (!st) return none = BeginState();
    if (!StateOk(*st)) *st = BeginState();
    return *st;
  }
  int Stage() { return Int(&Saved(), "stage", 1, 4, 1); }
  bool Won(const Json& st) {
    const std::vector<std::string>& keys = row().keys;
    const std::string last = Text(&st, "key_last");
    const auto at = std::find(keys.begin(), keys.end(), last);
    // The last find must belong to the fourth group: by integer division, indexes 12 to 15 give 3.
    return Whole(&st, "stage", 1, 4) == 4 && Whole(&st, "stage_progress", 0, 4) == 4 && at != keys.end() &&
           (at - keys.begin()) / 4 == 3 && Truthy(Find(st, {"obj_found", last}));
  }

  void StageShowEnd(bool reset) {
    Json& st = Saved();
    const int s = Stage();
    if (reset) st["stage_progress"] = 0;
    ShowRoot(s);
    for (int i = 0; i < 4; ++i) {
      // Stage 2 takes the keys at 4 to 7. The row must list at least 16 keys for stage 4 to stay
      // within it.
      const std::string obj = Obj(row().keys[size_t((s - 1) * 4 + i)]);
      if (eng::Exists(obj)) eng::O(obj).input(true);
    }
    const int p = Int(&st, "stage_progress", 0, 4, 0);
    for (int k = 1; k <= 4; ++k) {
      if (eng::Exists(Symbol(k))) eng::O(Symbol(k)).alpha(k == s ? 1 : 0);
      if (eng::Exists(Mark(k))) eng::O(Mark(k)).alpha(k <= p ? 1 : 0);
    }
    Speak();
  }

  void Speak() {
    const int s = Stage();
    ld().ShowBbt("bbt_mirrorho_" + N(s));
    SoundVoice(0);
    if (!eng::Exists(Lips(s))) return;
    // The speech starts a frame later, as the video has just been attached.
    eng::O(Lips(s)).animate("angle", {{0, 0, {0}}}, [this, s] {
      speaking_ = true;
      if (eng::Exists(Lips(s))) eng::O(Lips(s)).video_play([this] { speaking_ = false; });
      SoundVoice("aud_ho_mirror" + N(s) + "_voc");
    });
  }

  void ClickOnMirrorFace() {
    ld().ShowBbt("bbt_mirrorho_" + N(Stage()));
    if (speaking_) return;
    // Set here already, since Speak sets it only once its delayed handler runs; a second click in
    // between would start the speech again.
    speaking_ = true;
    Speak();
  }

  void StageChange(const std::string& carried, SharedLock lock) {
    SoundVoice(0);
    const int s = Int(&work_, "stage", 1, 4, 1) + 1;
    work_["stage"] = s;
    AttachLips(s);
    // The new lips are fully shown at 0.25, just when the old ones begin to fade, so one of the
    // two is in full view throughout.
    if (eng::Exists(Lips(s))) eng::O(Lips(s)).animate("alpha", {{0, 0, {0}}, {0.25, 0, {1}}, {0.5, 0, {1}}});
    if (eng::Exists(Lips(s - 1)))
      eng::O(Lips(s - 1)).animate("alpha", {{0, 0, {1}}, {0.25, 0, {1}}, {0.5, 0, {0}}}, [s] {
        if (eng::Exists(Lips(s - 1))) eng::O(Lips(s - 1)).detach();
      });
    Fade(Symbol(s - 1), 1, 0, 0.5);
    Fade(Symbol(s), 0, 1, 0.5);
    for (int k = 1; k <= 4; ++k) Fade(Mark(k), 1, 0, 0.5);
    // Without a root to fade in, the change is completed at once; otherwise the new stage would
    // never be saved nor the find reported.
    if (!eng::Exists(StageRoot(s)) || !eng::Exists(kRoot)) {
      StageChanged(carried, s, lock);
      return;
    }
    eng::O(StageRoot(s)).attach(eng::O(kRoot));
    eng::O(StageRoot(s)).visible(true).active(true);
    Fade(StageRoot(s), 0, 1, 0.5, [this, carried, s, lock] { StageChanged(carried, s, lock); });
  }

  void StageChanged(const std::string& carried, int s, SharedLock lock) {
    // work_ names the new stage but still has the old progress of 4, which StageShowEnd(true) sets
    // to 0 straight afterwards.
    if (Json* st = State()) *st = work_;
    StageShowEnd(true);
    if (eng::Exists(Obj(carried))) eng::O(Obj(carried)).z(1);
    ReportTask(Obj(carried), carried);
    if (eng::Exists(StageRoot(s - 1))) eng::O(StageRoot(s - 1)).detach();
    lock->Release();
  }

  void WinAnim(SharedLock lock) {
    ld().AnimPlay(kVictory, "victory1", [this, lock] {
      // The last find and the finish flag are saved together, as Won accepts a victory only with
      // its last find.
      if (Json* st = State()) {
        *st = work_;
        (*st)["finish"] = true;
      }
      if (eng::Exists(kStone)) eng::O(kStone).enable(true);
      if (eng::Exists(kVictory)) eng::O(kVictory).play("victory2");
      lock->Release();
    });
    kit::Sfx("aud_mirrorho_crystal");
    if (eng::Exists(kVictory3)) {
      eng::O(kVictory3).play("victory3");
      Fade(kVictory3, 0, 1, 0.5);
    }
    Fade(kLastText, 0, 1, 0.5);
    Fade(kFace, 1, 0, 0.5);
    Fade(kTaskRoot, 1, 0, 0.5);
    SoundVoice(0);
  }

  void PortalStone() {
    Json& st = Saved();
    const std::string key = Text(&st, "key_last");
    // The stone does its work only after the victory, and key_last tells it which find to hand in.
    if (!Truthy(Find(st, {"finish"})) || key == "none" || key.empty()) return;
    if (eng::Exists(Obj(key))) eng::O(Obj(key)).z(1);
    ReportTask(Obj(key), key, true);
    ld().FxAnmObj(kStone);
    Fade(kVictory3, 1, 0, 0.5);
    Fade(kVictory, 1, 0, 0.5);
    if (eng::Exists(kStone) && eng::Exists(kRoot)) {
      kit::TurnAsIn(kStone, kRoot);
      eng::O(kStone).scale(0.88);
    }
  }

  void HintShow() {
    if (!eng::Exists(kStone)) return;
    // The hint points at the stone by its world position; while the stone is missing nothing is
    // sent.
    const eng::Point2 p = eng::O(kStone).world();
    eng::Send(Command_Effect_ShowHoHint,
              {{"hint", Json::array({{{"obj_name", kStone}, {"pos_x", p.x}, {"pos_y", p.y}}})}});
  }

  // The state as it will be after a stage's fourth find, filled in OnFind and used until it is
  // written back.
  Json work_;
  bool speaking_ = false;
};

}  // namespace

std::unique_ptr<eng::Module> MakeHoMirrorho() { return std::make_unique<Mirror>(); }

}  // namespace game
