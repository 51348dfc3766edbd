/*
 * Tracks twelve grouped finds and the shield parts they free, up to the last find behind the
 * shield. A find enters through OnFind, which sets its flag; GroupCheck then drops the plate of a
 * full group and gives input to its part. Dropping that part on the zone runs Ornament, which
 * writes the part's 0 into the state and leaves the lasting look to OrnamentEnd. Before and
 * RestoreLook rebuild the scene from the record through the same GroupEnd and OrnamentEnd, so a
 * change to either shows both in play and on return.
 */
#include "game/levels/level/ho_shine/ho_shine.h"

#include <array>
#include <iterator>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ho_frame.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

using eng::Json;

constexpr const char* kZone = "obj_shine_use_shield";
constexpr const char* kUse = "anm_shine_use";
constexpr const char* kIdle = "anm_shine_idle_click";
constexpr const char* kMmmLine = "txt_shine_panel_text_mmm";
// Both the number of groups and the number of parts. Groups cover the first 3 * 4 = 12 places of
// kOrder; "mmm" sits at index 12 and belongs to no group.
constexpr int kParts = 4;
// A task's number is its place here; group g holds the numbers 3g-2 to 3g
// and frees shield part g.
constexpr const char* kOrder[] = {"aaa", "bbb", "ccc", "eee", "ggg", "kkk", "hhh",
                                  "iii", "ddd", "jjj", "lll", "fff", "mmm"};

using Colour = ho::Rgb;

class Shine : public ho::Frame {
 public:
  Shine() : ho::Frame(*ho::SceneRow("shine")) {}

 protected:
  void SetUp() override {
    normal_ = ho::PanelColour("GetTaskColors");
    done_ = ho::PanelColour("GetTaskCompletedColors");
  }

  // In shield_n, 1 is a part still to be placed and 0 a placed one. The shield is open when all
  // four are 0.
  Json BeginState() override {
    Json s = Json::object();
    for (int n = 1; n <= kParts; ++n) {
      s["group_" + std::to_string(n)] = 0;
      s["shield_" + std::to_string(n)] = 1;
    }
    return s;
  }

  ho::Steps Hint(const std::string& key) override {
    if (key != "mmm") return ho::Frame::Hint(key);
    // The first step whose objects all take input: the final find once the
    // shield is open, before that the zone with the lowest free part.
    ho::Steps steps = {{Obj("mmm")}};
    for (int n = 1; n <= kParts; ++n) steps.push_back({kZone, Part(n)});
    return steps;
  }

  void Before(ho::Stage s) override {
    if (s != ho::Stage::List) return;
    done_flags_.fill(false);
    for (const std::string& key : row().keys)
      if (eng::Exists(Obj(key))) eng::O(Obj(key)).input(true);
    // This has to stand between the two loops: the one above may have given "mmm" input, and
    // OrnamentEnd below gives it back when every part is already placed.
    if (eng::Exists(Obj("mmm"))) eng::O(Obj("mmm")).input(false);
    for (int n = 1; n <= kParts; ++n) {
      BindPart(n);
      if (Shield(n) == 0) OrnamentEnd(n);
    }
  }

  void RestoreLook() override {
    if (Json* rec = Record())
      if (const Json* found = FindList(rec, {"found"}))
        for (const Json& f : *found) {
          const std::string obj = f.is_object() ? Text(&f, "object") : "";
          // An empty name is skipped for all three forms, as the suffixes alone would otherwise
          // make the names "_sh" and "_tr".
          for (const std::string& o : {obj, obj + "_sh", obj + "_tr"})
            if (!obj.empty()) DeleteIf(o);
          if (int i = Index(f.is_object() ? Text(&f, "task") : ""); i >= 0) done_flags_[size_t(i)] = true;
        }
    // The flags are filled by now, so finished groups lose their plates at once, without the
    // slide.
    GroupCheck(false);
    ColourAll();
  }

  // The flag must be set before GroupCheck, which reads nothing else to tell whether the group is
  // full. A key outside kOrder is ignored.
  void OnFind(const std::string& key) override {
    const int i = Index(key);
    if (i < 0) return;
    done_flags_[size_t(i)] = true;
    TaskComplete(key);
    GroupCheck(true);
  }

 private:
  static std::string Part(int n) { return "spr_shine_taskpanel_shield" + std::to_string(n) + "trtr"; }
  static std::string Plate(int g) { return "spr_shine_panel_text_" + std::to_string(g); }
  static std::string Line(const std::string& key) { return "txt_shine_panel_text_" + key; }
  static std::string Placed(int n) { return "spr_shine_shield" + std::to_string(n) + "tr"; }
  static std::string Seq(int n) { return "use" + std::to_string(n); }

  // Gives the zero-based place, or -1 for an unknown key. "ggg" gives 4, which lies in 3 to 5, the
  // places of group 2.
  static int Index(const std::string& key) {
    for (size_t i = 0; i < std::size(kOrder); ++i)
      if (key == kOrder[i]) return int(i);
    return -1;
  }

  // The state, made the begin state when it is not a table.
  Json* St() {
    Json* s = State();
    if (s && !s->is_object()) {
      eng::Log("ho_shine: a damaged state starts from the begin values");
      *s = BeginState();
    }
    return s;
  }
  void Set(const std::string& field, const Json& v) {
    if (Json* s = St()) (*s)[field] = v;
  }
  // With no state at hand a part counts as not placed, so a lost record never reads as an open
  // shield.
  int Shield(int n) {
    Json* s = St();
    return s ? Int(s, "shield_" + std::to_string(n), 0, 1, 1) : 1;
  }
  // The number of parts still to place: with parts 1 and 3 placed it is 0 + 1 + 0 + 1 = 2.
  int ShieldSum() {
    int sum = 0;
    for (int n = 1; n <= kParts; ++n) sum += Shield(n);
    return sum;
  }

  void TaskComplete(const std::string& key) {
    // The 0 is the mark of a found key that ColourAll looks for when the scene is restored.
    Set(key, 0);
    const std::string obj = Obj(key);
    if (eng::Exists(obj)) eng::O(obj).z(1);
    ReportTask(obj, key);
    DeleteIf(obj + "_sh");
    DeleteIf(obj + "_tr");
    Paint(key, done_);
  }

  // Goes over all groups after each find. The plate tells whether a full group has been dealt
  // with: GroupEnd deletes it, so groups finished earlier are passed over.
  void GroupCheck(bool slow) {
    for (int g = 1; g <= kParts; ++g) {
      const size_t first = size_t(3 * (g - 1));
      if (!done_flags_[first] || !done_flags_[first + 1] || !done_flags_[first + 2]) continue;
      if (!eng::Exists(Plate(g))) continue;
      if (!slow) {
        GroupEnd(g);
        continue;
      }
      SharedLock lock = TakeShared();
      const double y = eng::O(Plate(g)).y();
      // The part takes input only when the plate has moved 200 along y, half a second later; the
      // lock is held until then.
      eng::O(Plate(g)).animate("y", {{0, 0, {y}}, {0.5, 0, {y + 200}}}, [this, g, lock] {
        GroupEnd(g);
        lock->Release();
      });
    }
  }

  void GroupEnd(int g) {
    Set("shield_open", true);
    DeleteIf(Plate(g));
    // On a restore the part may be gone already, since OrnamentEnd deletes a placed one.
    if (eng::Exists(Part(g))) eng::O(Part(g)).input(true);
  }

  void BindPart(int n) {
    const std::string part = Part(n);
    if (!eng::Exists(part)) return;
    eng::O(part)
        .drag(true)
        .on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_GET); })
        .on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); })
        .on(eng::Ev::DragStart, [this, part] {
          kit::Sfx("reserved/aud_take_inventory");
          ld().ShCur(CURSOR_NULL);
          if (eng::Exists(part)) {
            // Kept from the start of a drag to a missed drop, which puts the part back at this
            // depth. One field serves all four parts and holds the depth of the one picked up
            // last.
            drag_z_ = eng::O(part).z();
            eng::O(part).z(100);
          }
          if (eng::Exists(part + "_sh")) eng::O(part + "_sh").visible(false);
          kit::Sfx("reserved/aud_get");
        })
        .on(eng::Ev::Drop, [this, part, n] {
          ld().ShCur(CURSOR_DEFAULT);
          if (eng::Exists(part) && eng::Exists(kZone) && eng::DropTest(eng::O(part), eng::O(kZone))) {
            Ornament(n);
            return;
          }
          // Missed: the part stays where it was dropped.
          if (eng::Exists(part)) eng::O(part).z(drag_z_);
          if (eng::Exists(part + "_sh")) eng::O(part + "_sh").visible(true).alpha(1);
        });
  }

  // The dragged part goes at once and the animation takes its place. The state changes only when
  // the animation ends, so a part whose animation was cut short is still to be placed on return.
  void Ornament(int n) {
    SharedLock lock = TakeShared();
    DeleteIf(Part(n));
    kit::Sfx("aud_use_shield_part");
    ld().AnimPlay(kUse, Seq(n), [this, n, lock] {
      // Written before ShieldSum is asked, so the sum already counts this part: placing the last
      // one takes it from 1 to 0 and starts the opening. As the 0 is stored before the second
      // animation, a return during the opening finds all parts placed and gets the open shield
      // from OrnamentEnd.
      Set("shield_" + std::to_string(n), 0);
      if (ShieldSum() > 0) {
        OrnamentEnd(n);
        lock->Release();
        return;
      }
      Set("mmm", 1);
      Paint("mmm", normal_);
      if (eng::Exists(kMmmLine)) eng::O(kMmmLine).visible(true).alpha(0).animate("alpha", {{0, 0, {0}}, {0.5, 0, {1}}});
      if (eng::Exists(Placed(n))) eng::O(Placed(n)).visible(true);
      if (eng::Exists(kUse)) eng::O(kUse).set_frame(Seq(n), 0);
      kit::Sfx("aud_shield_move2");
      ld().AnimPlay(kIdle, "defaulttt", [this, n, lock] {
        OrnamentEnd(n);
        lock->Release();
      });
    });
  }

  // Sets the final look without any animation and checks each object first, so it can run
  // repeatedly: with all parts placed, Before calls it four times. Below the sum check stands what
  // only the open shield gets: the drop zone goes and "mmm" becomes visible and takes input.
  void OrnamentEnd(int n) {
    if (eng::Exists(Placed(n))) eng::O(Placed(n)).visible(true);
    if (eng::Exists(kUse)) eng::O(kUse).set_frame(Seq(n), 0);
    DeleteIf(Part(n));
    DeleteIf(Part(n) + "_sh");
    if (ShieldSum() > 0) return;
    if (eng::Exists(kIdle)) eng::O(kIdle).set_frame("defaulttt", 999);
    DeleteIf(kZone);
    Paint("mmm", normal_);
    if (eng::Exists(Obj("mmm"))) eng::O(Obj("mmm")).visible(true).alpha(1).active(true).input(true);
    if (eng::Exists(kMmmLine)) eng::O(kMmmLine).visible(true).alpha(1);
  }

  void Paint(const std::string& key, const Colour& c) {
    if (eng::Exists(Line(key))) eng::O(Line(key)).color(c[0], c[1], c[2]);
  }
  void ColourAll() {
    Json* s = St();
    for (const std::string& key : row().keys) {
      const bool found = Int(s, key, 0, 1, 1) == 0;
      Paint(key, found ? done_ : normal_);
    }
  }

  // Indexed like kOrder, so its size must follow the length of that list. It is not stored: Before
  // clears it and RestoreLook fills it from the found list.
  std::array<bool, 13> done_flags_{};
  double drag_z_ = 0;
  Colour normal_ = {1, 1, 1};
  Colour done_ = {1, 1, 1};
};

}  // namespace

std::unique_ptr<eng::Module> MakeHoShine() { return std::make_unique<Shine>(); }

}  // namespace game
