/*
 * Runs a search scene in which two finds, aaa and jjj, are each freed by two drops made one after
 * the other. The kDrops table describes the drops, and the constructor turns each row into an
 * operation that ends in Dropped. A good drop deletes the piece, plays the row's animation and
 * hands the step to StepDone. The Look functions, listed by event name in StepLooks, set out the
 * scene as a step leaves it, and RestoreSteps runs the same functions for steps already done.
 */
#include "game/levels/level/ho_den/ho_den.h"

#include <functional>

#include "engine/api.h"
#include "game/levels/common/ho_frame.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/cursors.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;

void Del(std::initializer_list<const char*> objs) {
  for (const char* o : objs) kit::Del(o);
}
void Reveal(const char* obj) {
  if (eng::Exists(obj)) eng::O(obj).visible(true).input(true);
}
void Held(const char* obj, const char* seq) {
  if (eng::Exists(obj)) eng::O(obj).set_frame(seq, 999);
}

// Step 1 of aaa uses place_2 and step 2 uses place_1, so here the place numbers run against the
// step numbers, unlike in jjj. The amulet piece revealed here is the one that step 2 needs.
void LookAaa1() {
  Del({"obj_den_aaa_place_2", "anm_den_anm_static_bat", "spr_den_bat_beetle"});
  Reveal("spr_den_amulet_back2_tr");
}
void LookJjj1() {
  Del({"obj_den_jjj_place_1", "spr_den_amulet_back1_tr"});
  Reveal("spr_den_hammer");
  Held("anm_den_anm_idle_back2_tr", "use_back2_tr");
}
void LookAaa2() {
  Del({"spr_den_amulet_back2_tr", "obj_den_aaa_place_1"});
  Reveal("spr_den_aaa");
  Held("anm_den_anm_idle_back1_tr", "use_back1_tr");
}
void LookJjj2() {
  Del({"obj_den_jjj_place_2", "spr_den_hammer", "spr_den_hammer_sh"});
  Reveal("spr_den_jjj");
  Held("anm_den_anm_use_hammer", "use_hammer");
}

// One preparation: the piece dropped onto its place starts the step.
struct Drop {
  const char* op;
  const char* piece;
  const char* place;
  const char* sound;
  const char* anim;
  const char* seq;
  const char* key;
  int value;
  bool flat;  // the piece lies at z 0 once dropped
};

const Drop kDrops[] = {
    {"unmark_aaa_1", "spr_den_bat_beetle", "obj_den_aaa_place_2", "aud_use_bag", "anm_den_anm_idle_bat", "use_bat",
     "aaa", 1, false},
    {"unmark_aaa_2", "spr_den_amulet_back2_tr", "obj_den_aaa_place_1", "aud_use_spiral", "anm_den_anm_idle_back1_tr",
     "use_back1_tr", "aaa", 2, false},
    {"unmark_jjj_1", "spr_den_amulet_back1_tr", "obj_den_jjj_place_1", "aud_use_spiral", "anm_den_anm_idle_back2_tr",
     "use_back2_tr", "jjj", 1, true},
    {"unmark_jjj_2", "spr_den_hammer", "obj_den_jjj_place_2", "aud_use_hammer_den", "anm_den_anm_use_hammer",
     "use_hammer", "jjj", 2, true},
};

class Den : public ho::Frame {
 public:
  Den() : ho::Frame(*ho::SceneRow("den")) {
    // The handlers keep a reference to their row, which stays valid because kDrops has static
    // storage.
    for (const Drop& d : kDrops) Def(d.op, [this, &d](const Args&) -> Value { return Dropped(d), Value(); });
  }

 protected:
  std::vector<StepLook> StepLooks() override {
    return {{"den_unmark_aaa_1", LookAaa1},
            {"den_unmark_aaa_2", LookAaa2},
            {"den_unmark_jjj_1", LookJjj1},
            {"den_unmark_jjj_2", LookJjj2}};
  }

  // The den counts its chains itself: 0, 1 or 2 steps done.
  void RestoreSteps() override {
    const int aaa = UnmarkDone("aaa"), jjj = UnmarkDone("jjj");
    // A count of 2 runs both looks, since each clears up only its own step: LookAaa1 removes the
    // bat and place_2, then LookAaa2 removes the amulet piece and place_1 and frees spr_den_aaa.
    if (aaa > 0) LookAaa1();
    if (aaa == 2) LookAaa2();
    if (jjj > 0) LookJjj1();
    if (jjj == 2) LookJjj2();
  }

  // Each piece remembers where its drag began, to go back there when missed.
  void OnceSetUp() override {
    for (const Drop& d : kDrops) {
      const std::string piece = d.piece;
      if (eng::Exists(piece)) eng::O(piece).on(eng::Ev::DragStart, [this, piece] { home_.Take(piece); });
    }
  }

  ho::Steps Hint(const std::string& key) override {
    if (key == "aaa") return {{Obj("aaa")}, {"obj_den_aaa_place_1", "spr_den_amulet_back2_tr"},
                              {"obj_den_aaa_place_2", "spr_den_bat_beetle"}};
    if (key == "jjj") return {{Obj("jjj")}, {"obj_den_jjj_place_1", "spr_den_amulet_back1_tr"},
                              {"obj_den_jjj_place_2", "spr_den_hammer"}};
    return ho::Frame::Hint(key);
  }

 private:
  void Dropped(const Drop& d) {
    ld().ShCur(CURSOR_DEFAULT);
    if (d.flat && eng::Exists(d.piece)) eng::O(d.piece).z(0);
    // The existence tests come first because the drop test needs both objects. A piece whose place
    // is already gone counts as missed.
    if (!eng::Exists(d.piece) || !eng::Exists(d.place) || !eng::DropTest(eng::O(d.piece), eng::O(d.place))) {
      // Missed: the piece goes back where it lay, under its shadow, and
      // leaves free what it fell on.
      home_.Return(d.piece);
      if (std::string(d.op) == "unmark_jjj_2" && eng::Exists("spr_den_hammer_sh"))
        eng::O("spr_den_hammer_sh").visible(true);
      return;
    }
    // The piece goes before the animation starts, so a second drop of it ends in the missed branch
    // above.
    eng::O(d.piece).del();
    SharedLock lock = TakeShared();
    kit::Sfx(d.sound);
    // Has to match a name in StepLooks: unmark_aaa_1 becomes den_unmark_aaa_1, whose look is
    // LookAaa1.
    const std::string event = std::string("den_") + d.op;
    auto end = [this, &d, event, lock] { StepDone(d.key, d.value, event, lock); };
    // The bat's idle picture holds still until 0.46 and then moves to y -210 by 1.77. The end of
    // the step doesn't wait for it.
    if (std::string(d.op) == "unmark_aaa_1" && eng::Exists("anm_den_anm_static_bat"))
      eng::O("anm_den_anm_static_bat").animate("y", {{0, 0, {0}}, {0.46, 0, {0}}, {1.77, 0, {-210}}});
    ld().AnimPlay(d.anim, d.seq, end);
  }

  ho::DragHome home_;
};

}  // namespace

std::unique_ptr<eng::Module> MakeHoDen() { return std::make_unique<Den>(); }

}  // namespace game
