/*
 * Runs a scene whose twelve finds must be made strictly in order, followed by one closing object.
 * Progress is the number of flags set in a row from the first: Current counts them, RestoreLook
 * rebuilds the scene from that number, and OnFind moves it on by one. Each of the first eleven
 * finds opens the next object and hands the outline on to it; the twelfth plays the victory, which
 * opens the closing object.
 */
#include "game/levels/levelext/ho_onstoneext/ho_onstoneext.h"

#include <array>

#include "engine/api.h"
#include "game/levels/common/ho_frame.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

using eng::Json;

constexpr const char* kAnim = "anm_onstoneext_anm";
constexpr const char* kAnimZone = "obj_onstoneext_anm";
constexpr const char* kDialog = "spr_onstoneext_taskpanel_dialog";
constexpr const char* kText = "txt_onstoneext_task";

class Onstone : public ho::Frame {
 public:
  Onstone() : ho::Frame(*ho::SceneRow("onstoneext")) {}

 protected:
  void SetUp() override {
    const Json c = intf().taskpanel_impl.GetTaskColors().json();
    colour_ = {Num(&c, "color_r", 1), Num(&c, "color_g", 1), Num(&c, "color_b", 1)};
  }

  void OnceSetUp() override {
    if (eng::Exists(kText)) eng::O(kText).color(colour_[0], colour_[1], colour_[2]);
    // Objects start unseen and closed to clicks; RestoreLook then shows those already found and
    // opens the current one.
    for (const std::string& key : row().keys)
      if (eng::Exists(Obj(key))) eng::O(Obj(key)).alpha(0).input(false);
  }

  // Each find's flag as its report stands (none at a first visit): a state
  // started afresh goes on from the finds made.
  Json BeginState() override {
    Json flags = Json::object();
    // Gives every key of the row a flag first; the loop below then overwrites the twelve of the
    // chain with what was reported.
    for (const std::string& key : row().keys) flags[key] = false;
    for (int n = 0; n < 12; ++n) flags[ho::Key(n)] = Found(ho::Key(n));
    return {{"obj", flags}};
  }

  bool StateOk(const Json& s) override {
    const Json* obj = FindObject(&s, {"obj"});
    if (!obj) return false;
    // A flag left out counts as not found.
    for (const auto& item : obj->items())
      if (!item.value().is_boolean()) return false;
    // A flag that disagrees with its find's report offers a find made, or
    // passes over one never reported, for good.
    for (int n = 0; n < 12; ++n)
      if (Truthy(Find(*obj, {ho::Key(n)})) != Found(ho::Key(n))) return false;
    return true;
  }

  void RestoreLook() override {
    if (Json* rec = Record())
      if (const Json* found = Find(*rec, {"found"}); found && found->is_array())
        for (const Json& f : *found) {
          const std::string obj = f.is_object() ? Text(&f, "object") : "";
          if (eng::Exists(obj)) eng::O(obj).alpha(1);
        }
    const int n = Current();
    // With three finds made n is 3: outlines 0 to 2 are deleted, object 3 takes clicks and outline
    // 3 is shown. At 12 the end of the victory is shown instead.
    for (int i = 0; i < n; ++i) DeleteIf(Outline(i));
    const std::string key = ho::Key(n);
    if (eng::Exists(Obj(key))) eng::O(Obj(key)).input(true);
    if (n < 12) {
      if (eng::Exists(Outline(n))) eng::O(Outline(n)).alpha(1);
    } else {
      if (eng::Exists(kAnim)) eng::O(kAnim).set_frame("victory", 999);
      DeleteIf(kAnimZone);
      DeleteIf(kDialog);
    }
  }

  void OnFind(const std::string& key) override {
    // Read before SetFlag, which moves Current on; the branches below need the index of this find.
    const int n = Current();
    if (key != ho::Key(n)) return;  // strictly in order
    SetFlag(key, true);
    const std::string obj = Obj(key);
    if (n < 11) {
      Show(Obj(ho::Key(n + 1)), true);
      FadeIn(obj);
      ReportTask(obj, key, true);
      if (eng::Exists(Outline(n + 1))) {
        eng::O(Outline(n + 1)).animate("alpha", {{0, 0, {0}}, {0.3, 0, {1}}});
        // Outline 1 opens one axis after the other, 0.3 seconds each; later ones grow evenly from
        // a quarter of their size over 0.6.
        if (n == 0)
          eng::O(Outline(1)).animate("scale", {{0, 0, {0, 0.25}}, {0.3, 0, {0, 1}}, {0.6, 0, {1, 1}}});
        else
          eng::O(Outline(n + 1)).animate("scale", {{0, 0, {0.25, 0.25}}, {0.6, 0, {1, 1}}});
      }
      if (eng::Exists(Outline(n))) {
        ld().FxBlickAnmObj(Outline(n), true);
        eng::O(Outline(n)).animate("alpha", {{0, 0, {1}}, {0.3, 0, {1}}, {0.6, 0, {0}}});
      }
    } else if (n == 11) {
      kit::Sfx("reserved/aud_hide");
      kit::Sfx("aud_opn_onstoneext");
      if (eng::Exists(obj)) eng::O(obj).z(1).input(false);
      ReportTask(obj, key, true);
      FadeIn(obj);
      DeleteIf(kAnimZone);
      // Held until the victory ends, when the closing object starts to take clicks.
      SharedLock lock = TakeShared();
      if (eng::Exists(kDialog)) eng::O(kDialog).animate("y", {{0, 0, {10}}, {0.666, 0, {150}}});
      ld().AnimPlay(kAnim, "victory", [this, lock] {
        Show(Obj("mmm"), true);
        lock->Release();
      });
    } else {
      SharedLock lock = TakeShared();
      if (eng::Exists(kText)) eng::O(kText).animate("alpha", {{0, 0, {1}}, {0.3, 0, {0.5}}});
      kit::Sfx("reserved/aud_hide");
      // Never left set: a record saved before the report still offers it.
      SetFlag(key, false);
      // The closing find is reported only when this animation ends, and the lock is held until
      // then.
      ld().AnimPlay(kAnim, "victory1", [this, obj, key, lock] {
        if (eng::Exists(obj)) eng::O(obj).z(1);
        ReportTask(obj, key, true);
        lock->Release();
      });
    }
  }

  void Completed() override { ld().ShowBbt("bbt_after_get_fireamulet"); }

 private:
  std::string Outline(int i) const { return "spr_onstoneext_" + ho::Key(i) + "tr"; }

  // The first key whose flag is not set.
  int Current() {
    Json* s = State();
    const Json* flags = s && s->is_object() ? Find(*s, {"obj"}) : nullptr;
    // Stops at the first gap: with flags 0, 1 and 3 set the result is 2. Without usable flags it
    // is 0, and it does not go beyond 12.
    int n = 0;
    while (n < 12 && flags && flags->is_object() && Truthy(Find(*flags, {ho::Key(n)}))) ++n;
    return n;
  }
  void SetFlag(const std::string& key, bool on) {
    Json* s = State();
    if (!s) return;
    // The type is tested first because indexing by name needs an object. Rebuilding through
    // BeginState keeps the finds already reported, and the new flag is then set on top.
    if (!s->is_object() || !(*s)["obj"].is_object()) *s = BeginState();
    (*s)["obj"][key] = on;
  }
  static void Show(const std::string& obj, bool input) {
    if (eng::Exists(obj)) eng::O(obj).input(input);
  }
  static void FadeIn(const std::string& obj) {
    if (!eng::Exists(obj)) return;
    // Input is turned off as well, so an object once found takes no second click.
    eng::O(obj).visible(true).active(true).input(false).animate("alpha", {{0, 0, {0}}, {0.5, 0, {1}}});
  }

  std::array<double, 3> colour_ = {1, 1, 1};
};

}  // namespace

std::unique_ptr<eng::Module> MakeHoOnstoneext() { return std::make_unique<Onstone>(); }

}  // namespace game
