/*
 * Runs a search scene with two tools to drag and a paper to tear. StartDrag lifts a tool and notes
 * where it lay, and EndDrag puts it back. CrowbarDrop and AmuletDrop test the tool against its
 * zone, then either fall back on EndDrag or delete the tool, play the animation and pass the step
 * to StepDone. The amulet's zone must take input for its drop to count, and TornLook, run at the
 * end of Tear or on a restore, switches that on. The condition of the paper is kept in the state,
 * while finished steps are read back through IsUnmarkedTask.
 */
#include "game/levels/level/ho_guardroom/ho_guardroom.h"

#include "engine/api.h"
#include "game/levels/common/ho_frame.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

using eng::Args;
using eng::Json;
using eng::Value;

// One object carries the paper through its whole course: click_torn, then use_amulet, with
// use_amulet_end as the finished look.
constexpr const char* kPaper = "anm_guardroom_anim_guardroom_click_torn";
constexpr const char* kCrowbar = "spr_guardroom_crowbar";
constexpr const char* kAmulet = "spr_guardroom_amulet";
constexpr const char* kAmuletZone = "obj_guardroom_use_amulet";
constexpr const char* kCrowbarZone = "obj_guardroom_use_crowbar";

class Guardroom : public ho::Frame {
 public:
  Guardroom() : ho::Frame(*ho::SceneRow("guardroom")) {
    Def("click_lll_1", [this](const Args&) -> Value { return Tear(), Value(); });
    Def("event_startdrag", [this](const Args& a) -> Value { return StartDrag(eng::Arg(a, 0).str()), Value(); });
    Def("event_dragdrop", [this](const Args& a) -> Value { return EndDrag(eng::Arg(a, 0).str()), Value(); });
    Def("crowbar_drag_drop", [this](const Args&) -> Value { return CrowbarDrop(), Value(); });
    Def("amulet_drag_drop", [this](const Args&) -> Value { return AmuletDrop(), Value(); });
  }

 protected:
  void SetUp() override {
    NoteReaction plate;
    plate.text = "txt_guardroom_plate";
    ld().NoteInit("spr_guardroom_small_plate", "spr_guardroom_big_plate", plate);
  }

  std::vector<StepLook> StepLooks() override {
    return {{"guardroom_unmark_iii", [] { LookIii(); }}, {"guardroom_unmark_lll", [] { LookLll(); }}};
  }

  void RestoreSteps() override {
    if (cmn().IsUnmarkedTask({"guardroom", "iii"}).truthy()) LookIii();
    if (cmn().IsUnmarkedTask({"guardroom", "lll"}).truthy()) LookLll();
  }

  Json BeginState() override { return {{"lll", 2}}; }
  bool StateOk(const Json& s) override { return ho::FieldIn(s, "lll", 0, 2); }

  ho::Steps Hint(const std::string& key) override {
    if (key == "iii") return {{Obj("iii")}, {kCrowbar, kCrowbarZone}};
    if (key == "lll") return {{Obj("lll")}, {"obj_guardroom_click_torn"}, {kAmuletZone, kAmulet}};
    return ho::Frame::Hint(key);
  }

  void RestoreLook() override {
    if (Json* rec = Record())
      if (const Json* found = FindList(rec, {"found"}))
        for (const Json& f : *found) {
          const std::string obj = f.is_object() ? Text(&f, "object") : "";
          DeleteIf(obj);
          // A shadow of a found object would lie there alone.
          if (!obj.empty()) DeleteIf(obj + "_sh");
        }
    // Both 1 and 0 come here. Once lll is freed, TornLook does no more than remove the click zone.
    if (Paper() < 2) TornLook();
  }

 private:
  // `lll` of the state: 2 whole paper, 1 torn, 0 the amulet set in.
  int Paper() {
    Json* s = State();
    // A missing state reads as 2, the whole paper.
    return s ? Int(s, "lll", 0, 2, 2) : 2;
  }
  void SetPaper(int v) {
    if (Json* s = State()) {
      if (!s->is_object()) *s = Json::object();
      (*s)["lll"] = v;
    }
  }

  static void LookIii() {
    for (const char* o : {kCrowbarZone, kCrowbar, "spr_guardroom_crowbar_sh"})
      if (eng::Exists(o)) eng::O(o).del();
    if (eng::Exists("anm_guardroom_anim_guardroom_use_crowbar"))
      eng::O("anm_guardroom_anim_guardroom_use_crowbar").set_frame("use_crowbar", 999);
    if (eng::Exists("spr_guardroom_iii")) eng::O("spr_guardroom_iii").input(true);
  }

  static void LookLll() {
    for (const char* o : {kAmulet, "spr_guardroom_amulet_sh", kAmuletZone})
      if (eng::Exists(o)) eng::O(o).del();
    if (eng::Exists(kPaper)) eng::O(kPaper).set_frame("use_amulet_end", 999);
    if (eng::Exists("spr_guardroom_lll")) eng::O("spr_guardroom_lll").alpha(1).enable(true);
  }

  void TornLook() {
    DeleteIf("obj_guardroom_click_torn");
    // With the amulet already in, the paper has to keep the frame that LookLll gives it. Without
    // this return it would go back to looking merely torn.
    if (cmn().IsUnmarkedTask({"guardroom", "lll"}).truthy()) return;
    if (eng::Exists(kPaper)) eng::O(kPaper).set_frame("click_torn", 999);
    if (eng::Exists(kAmuletZone)) eng::O(kAmuletZone).input(true);
  }

  void Tear() {
    SharedLock lock = TakeShared();
    if (!lock->fresh()) return;
    kit::Sfx("aud_tear_paper");
    ld().AnimPlay(kPaper, "click_torn", [this, lock] {
      // Set only when the animation has ended. TornLook then removes the click zone and opens the
      // way for the amulet.
      SetPaper(1);
      TornLook();
      lock->Release();
    });
  }

  void StartDrag(const std::string& tool) {
    if (eng::Exists(tool + "_sh")) eng::O(tool + "_sh").alpha(0).visible(false);
    if (eng::Exists(tool)) {
      // Read before the tool is raised to 41, or EndDrag would put it back at that height. Both
      // tools share drag_z_, so one drag has to end before the next begins.
      drag_z_ = eng::O(tool).z();
      home_.Take(tool);
      eng::O(tool).z(41);
    }
    ld().ShCur(CURSOR_NULL);
  }

  // A missed tool goes back under its shadow, off whatever it fell on.
  void EndDrag(const std::string& tool) {
    if (eng::Exists(tool + "_sh")) eng::O(tool + "_sh").alpha(1).visible(true);
    if (eng::Exists(tool)) eng::O(tool).z(drag_z_);
    home_.Return(tool);
    ld().ShCur(CURSOR_DEFAULT);
  }

  void CrowbarDrop() {
    ld().ShCur(CURSOR_DEFAULT);
    if (!eng::Exists(kCrowbar) || !eng::Exists(kCrowbarZone) || !eng::DropTest(eng::O(kCrowbar), eng::O(kCrowbarZone))) {
      // A miss is handled like letting go anywhere else: shadow, height, place and cursor are all
      // put back.
      EndDrag(kCrowbar);
      return;
    }
    SharedLock lock = TakeShared();
    eng::O(kCrowbar).del();
    kit::Sfx("aud_use_nailpuller_guardroom");
    ld().AnimPlay("anm_guardroom_anim_guardroom_use_crowbar", "use_crowbar",
                  [this, lock] { StepDone("iii", 1, "guardroom_unmark_iii", lock); });
  }

  void AmuletDrop() {
    ld().ShCur(CURSOR_DEFAULT);
    // An amulet dropped on a zone that takes no input counts as missed, even when it lies right
    // over it.
    if (!eng::Exists(kAmulet) || !eng::Exists(kAmuletZone) || !eng::O(kAmuletZone).input() ||
        !eng::DropTest(eng::O(kAmulet), eng::O(kAmuletZone))) {
      EndDrag(kAmulet);
      return;
    }
    SharedLock lock = TakeShared();
    eng::O(kAmulet).del();
    kit::Sfx("aud_use_bird_guardroom");
    ld().AnimPlay(kPaper, "use_amulet", [this, lock] {
      // Until the animation ends the value stays 1, so a restore before that point shows the torn
      // paper with the amulet's zone switched on.
      SetPaper(0);
      StepDone("lll", 1, "guardroom_unmark_lll", lock);
    });
  }

  double drag_z_ = 0;
  ho::DragHome home_;  // where the dragged tool lay
};

}  // namespace

std::unique_ptr<eng::Module> MakeHoGuardroom() { return std::make_unique<Guardroom>(); }

}  // namespace game
