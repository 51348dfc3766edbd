/*
 * Runs a puzzle in which numbered flags are dragged from a tray onto numbered slots, and lights
 * come on as groups of slots are filled rightly. The free functions at the top judge, save and
 * load a State; the module class turns drags into changes of that State and redraws from it. A
 * drag goes through DragStart, Dropped and Drop, then on a short timer through DropEnd to
 * EndOfDrop, which either wins or saves and gives the input back. A drop on an occupied slot adds
 * a Bump, which replays the same path for the flag that was displaced. State is changed before
 * LightPass runs, because the lights follow from it and the win check reads the lights.
 */
#include "game/levels/level/mg_blazon/mg_blazon.h"

#include <algorithm>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/mg_frame.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"

namespace game::blazon {

// Row k, counted from 1, drives glow k and flash k: both light once every slot listed is right,
// and the number is the glow's alpha when lit. The first row thus needs slots 1, 17 and 5 and then
// glows at 0.3.
const std::array<LightRow, kLights> kLightRows = {{
    {{1, 17, 5}, 0.3},        {{2, 11, 16}, 0.6},   {{3, 10, 14, 13}, 0.6}, {{4, 5, 8, 9, 12}, 0.6},
    {{5, 4, 8, 1, 17}, 0.3},  {{6, 7, 15, 16}, 0.3}, {{7, 6}, 0.6},         {{8, 4, 5}, 0.6},
    {{9, 4, 12}, 0.45},       {{10, 14, 3}, 0.45},  {{11, 2, 16}, 0.3},     {{12, 4, 9, 13}, 0.45},
    {{13, 12}, 0.6},          {{14, 10, 3}, 0.45},  {{15, 6, 16}, 0.6},     {{16, 6, 15, 2, 11}, 0.45},
    {{17, 1, 5}, 0.3},        {{6, 7}, 0.3},        {{3, 13}, 0.6},         {{12, 13}, 0.6},
}};

// Each row lights its sprites once all its slots are right. Unlike the rows above, position means
// nothing here, since the sprites are named outright; slot 13 alone lights two of them.
const std::vector<ChainRow> kChainRows = {
    {{"spr_blazon_light3_7"}, {7}},
    {{"spr_blazon_light3_6"}, {6}},
    {{"spr_blazon_light5_3"}, {3}},
    {{"spr_blazon_light1_12"}, {12}},
    {{"spr_blazon_light2_2"}, {2, 16}},
    {{"spr_blazon_light1_11"}, {11, 16}},
    {{"spr_blazon_light1_16"}, {16, 6}},
    {{"spr_blazon_light2_15"}, {15, 6}},
    {{"spr_blazon_light1_14"}, {14, 3}},
    {{"spr_blazon_light2_10"}, {10, 3}},
    {{"spr_blazon_light1_5"}, {5, 8}},
    {{"spr_blazon_light1_4"}, {4, 12}},
    {{"spr_blazon_light2_4"}, {4, 8}},
    {{"spr_blazon_light2_9"}, {9, 12}},
    {{"spr_blazon_light4_13", "spr_blazon_light5_13"}, {13}},
    {{"spr_blazon_light2_1"}, {1, 5}},
    {{"spr_blazon_light1_17"}, {17, 5}},
};

namespace {
// The pairs whose two flags may stand in either order.
int PairOf(int slot) {
  // The table has to stay symmetric: 2 with 11, 10 with 14, 1 with 17. The 0 for other slots is
  // also the mark of an empty slot, so callers must rule out an empty slot before comparing.
  switch (slot) {
    case 2: return 11;
    case 11: return 2;
    case 10: return 14;
    case 14: return 10;
    case 1: return 17;
    case 17: return 1;
    default: return 0;
  }
}
}  // namespace

// Slot 2 is right with flag 2 or flag 11, while slot 3 takes flag 3 alone. The test for 0 keeps an
// empty slot 3 from matching the 0 that PairOf returns for it. Slots out of range count as wrong
// and are never used as an index.
bool Right(const State& s, int slot) {
  if (slot < 1 || slot > kFull) return false;
  const int flag = s.place[size_t(slot - 1)];
  return flag == slot || (flag != 0 && flag == PairOf(slot));
}

bool Lit(const State& s, const std::vector<int>& slots) {
  return std::all_of(slots.begin(), slots.end(), [&s](int slot) { return Right(s, slot); });
}
bool Lit(const State& s, const LightRow& row) { return Lit(s, row.slots); }

bool AllLit(const State& s) {
  return std::all_of(kLightRows.begin(), kLightRows.end(), [&s](const LightRow& r) { return Lit(s, r); });
}

// Centre of the a-th of c tray flags, with a counted from 1. Flags stand half a width apart, so
// they overlap, and the row is centred on 514. With c = 3 and w = 60 they stand at 484, 514 and
// 544; with c = 2 at 499 and 529, which is why the division is by 2.0 and not a whole number.
double TrayX(int a, int c, double w) { return 514 + (a - (c + 1) / 2.0) * w / 2; }

// Accepts a save whole or not at all: a missing list, a wrong length, a wrong type or a flag
// standing in two slots gives nullopt.
std::optional<State> Read(const eng::Json& j) {
  if (!j.is_object()) return std::nullopt;
  // The length is checked here so that the loop below can index all three lists without further
  // tests.
  auto list = [&j](const char* key) -> const eng::Json* {
    auto it = j.find(key);
    return it != j.end() && it->is_array() && it->size() == size_t(kFull) ? &*it : nullptr;
  };
  const eng::Json *place = list("place"), *pin = list("pin"), *up = list("up");
  if (!place || !pin || !up) return std::nullopt;
  State s;
  std::array<bool, kFull> seen{};
  for (size_t k = 0; k < size_t(kFull); ++k) {
    const eng::Json& f = (*place)[k];
    const std::optional<int> at = SavedWhole(f, 0, kFull);
    if (!at || !(*pin)[k].is_boolean() || !(*up)[k].is_boolean()) return std::nullopt;
    const int flag = *at;
    // Several slots may be empty, so 0 is left out of the duplicate test. A 5 at index 2 means
    // flag 5 stands in slot 3 and sets seen[4], which later becomes its pin.
    if (flag != 0) {
      if (seen[size_t(flag - 1)]) return std::nullopt;
      seen[size_t(flag - 1)] = true;
    }
    s.place[k] = flag;
    s.up[k] = (*up)[k].get<bool>();
  }
  // A save made between a drop and its bump has a flag in no slot marked as
  // placed; it would lie nowhere. What stands in the slots decides.
  s.pin = seen;
  if (auto run = j.find("run"); run != j.end()) {
    if (!run->is_boolean()) return std::nullopt;
    s.run = run->get<bool>();
  }
  return s;
}

eng::Json Write(const State& s) {
  eng::Json j = {{"place", s.place}, {"pin", s.pin}, {"up", s.up}};
  // The key is left out when run has no value, and Read accepts a save without it.
  if (s.run) j["run"] = *s.run;
  return j;
}

namespace {

using eng::Value;

std::string N(int i) { return std::to_string(i); }
std::string Holder(int k) { return "obj_mg_blazon_flag_" + N(k); }
std::string Picture(int k) { return "spr_mg_blazon_flag_" + N(k); }
std::string Shadow(int k) { return Picture(k) + "_sh"; }
std::string Highlight(int k) { return Picture(k) + "_ltup"; }
std::string Glow(int k) { return Picture(k) + "_light"; }
std::string SlotObj(int k) { return "obj_mg_blazon_slot" + N(k); }
std::string Flash(int k) { return "spr_mg_blazon_slot" + N(k) + "_flash"; }

constexpr const char* kTray = "obj_mg_blazon_slot_null";
constexpr const char* kBoard = "obj_blazon";
constexpr const char* kCap = "spr_mg_blazon_cap";
constexpr const char* kCache = "anm_blazon_anm";
constexpr const char* kObject = "object";
// Tray height, the basic step time, and the scales of a flag at rest in the tray and of one raised
// by the pointer.
constexpr double kTrayY = 650, kTime = 0.2, kDn = 0.9, kUp = 1;

using kit::SetAlpha;
void Z(const std::string& obj, double z) {
  if (eng::Exists(obj)) eng::O(obj).z(z);
}
// Moves from wherever the object stands now. A missing object still runs end at once, so callers
// that wait for the end are not left hanging; a reset relies on this for each flag.
void Slide(const std::string& obj, eng::Point2 to, double time, std::function<void()> end = {}) {
  if (!eng::Exists(obj)) {
    if (end) end();
    return;
  }
  eng::Obj o(obj);
  o.animate(eng::ch::kPos, {{0, 0, {o.x(), o.y()}}, {time, 0, {to.x, to.y}}}, end ? eng::Handler(std::move(end)) : eng::Handler());
}
void ScaleTo(const std::string& obj, double to, double time) {
  if (!eng::Exists(obj)) return;
  eng::Obj o(obj);
  o.animate(eng::ch::kScale, {{0, 0, {o.scale_x(), o.scale_y()}}, {time, 0, {to, to}}});
}
void FadeTo(const std::string& obj, eng::KeyList keys) {
  if (eng::Exists(obj)) eng::O(obj).animate(eng::ch::kAlpha, std::move(keys));
}
// The chain lights that the win fades and the won look hides.
std::vector<std::string> ChainSprites(int upto) {
  std::vector<std::string> out;
  for (int n = 1; n <= 4; ++n)
    for (int k = 1; k <= upto; ++k)
      if (std::string name = "spr_blazon_light" + N(n) + "_" + N(k); eng::Exists(name)) out.push_back(name);
  if (eng::Exists("spr_blazon_light5_3")) out.push_back("spr_blazon_light5_3");
  return out;
}

// A pick-up step that also deletes the extra sprites named, such as the item's shadow, when the
// step begins.
kit::Step Pickup(const std::string& item, std::vector<std::string> extras) {
  kit::Step s = kit::PickUp("get_" + item, "inv_" + item, "blazon");
  for (std::string& e : extras) s.begins.push_back(kit::Delete(std::move(e)));
  return s;
}

MgRow Row() {
  MgRow r;
  r.name = "blazon";
  r.parent = "rm_hall";
  r.ambience = "aud_home_env";
  r.followups = kit::Moved({Pickup("goldenwheel", {"spr_blazon_goldenwheel_sh"}),
                            Pickup("signet", {"spr_blazon_signet_tr", "spr_blazon_signet_sh"})});
  return r;
}

// Two numberings meet here, both stored less one: state.place is indexed by slot and holds flag
// numbers, while state.pin, state.up and origin_ are indexed by flag. A flag counts as in the tray
// when its pin is false, so place and pin have to change together; only during a drag or a pending
// bump is a flag pinned without a slot.
class MgBlazon : public MgFrame, public MmgGame<State> {
 public:
  MgBlazon() : MgFrame(Row(), *this), MmgGame<State>("mg_blazon", "win_blazon") {}

 protected:
  State Start() const override { return State{}; }
  std::optional<State> Read(const eng::Json& j) const override { return blazon::Read(j); }
  eng::Json Write(const State& s) const override { return blazon::Write(s); }

  void Load() override {
    // A won game keeps the look its room handler gives it.
    if (won()) return;
    bumping_ = 0;
    MmgGame<State>::Load();
    // BuildAll hides the flags and sets run to false, and that is what makes the TrayLayout call
    // after it show them again. Swapped, the flags would stay at alpha 0.
    BuildAll();
    TrayLayout();
    built_ = true;
    // TrayLayout passes over pinned flags, so those standing in slots get their position, full
    // size and depth here.
    for (int slot = 1; slot <= kFull; ++slot)
      if (const int k = state.place[size_t(slot - 1)]; k != 0 && eng::Exists(Holder(k)))
        eng::O(Holder(k)).pos(SlotAt(slot).x, SlotAt(slot).y).scale(1).z(5);
  }

  // From PreOpen to Open the lights come on without a sound.
  void Shown() override {
    quiet_ = true;
    if (built_ && !won()) LightPass();
  }
  void Opened() override { quiet_ = false; }

  void WonLook() override {
    Settled();
    SetAlpha(kBoard, 0);
    for (const std::string& c : ChainSprites(kFull)) SetAlpha(c, 0);
    for (int k = 1; k <= kFull; ++k) SetAlpha(Glow(k), 0);
    if (eng::Exists(kCache)) eng::O(kCache).alpha(1).set_frame("open", 999);
    if (eng::Exists(kCap)) eng::O(kCap).input(false).alpha(0);
    for (int k = 1; k <= kFull; ++k) {
      Lift(k);
      SetAlpha(Holder(k), 1);
    }
  }
  void WonLogic() override {
    for (const char* pick : {"spr_blazon_goldenwheel", "spr_blazon_signet"})
      if (eng::Exists(pick)) eng::O(pick).input(true);
  }

  // The empty state is saved before anything moves, so leaving halfway through the animation still
  // keeps the reset. Each flag slides to its place in a full tray, blinks, and then reports
  // through model_callback; the input stays locked until the callback given there runs.
  void OnReset() override {
    LockInput();
    state = State{};
    Save();
    const double w = FlagWidth();
    for (int k = 1; k <= kFull; ++k) {
      Slide(Holder(k), {TrayX(k, kFull, w), kTrayY}, 0.3, [this, k] {
        FadeTo(Holder(k), {{0, 0, {1}}, {0.25, 0, {0}}, {0.7, 0, {1}}});
        ld().StartTimer(0.7, [this] { model_callback("reset", kFull, [this] { UnlockInput(); }); });
      });
      if (eng::Exists(Holder(k))) eng::O(Holder(k)).scale(kDn).z(k);
      if (eng::Exists(SlotObj(k))) eng::O(SlotObj(k)).input(true);
    }
    LightPass();
  }

  // The state is not filled in; the flag only tells WinAnimation to carry the flags to their
  // slots.
  void OnSkip() override {
    skip_ = true;
    Win();
  }
  void OnWin() override {
    Settled();
    WinStep();
  }

  // Fades the board and its lights for one second, then opens the cache. The caller's end runs
  // only after the opening animation, so it must be reached for the win to go on.
  void WinAnimation(std::function<void()> end) override {
    FadeTo(kBoard, {{0, 0, {1}}, {5 * kTime, 0, {0}}});
    for (const std::string& c : ChainSprites(kLights)) FadeTo(c, {{0, 0, {1}}, {1, 0, {0}}});
    for (int k = 1; k <= kLights; ++k)
      if (eng::Exists(Glow(k)))
        FadeTo(Glow(k), {{0, 0, {eng::O(Glow(k)).alpha()}}, {0.3, 0, {0}}, {0.6, 0, {1}}, {1, 0, {0}}});
    for (int k = 1; k <= kFull; ++k) {
      ld().Anim.Set(Shadow(k), {{"alpha", 0}}, 0.5);
      // After a skip flag k goes to slot k. After a real win the flags stay where they are, since
      // paired flags may rightly stand in each other's slots.
      if (skip_) {
        const eng::Point2 at = SlotAt(k);
        ld().Anim.Set(Holder(k), {{"pos_x", at.x}, {"pos_y", at.y}, {"scale_x", 1}, {"scale_y", 1}}, 0.5);
      }
    }
    ld().StartTimer(1, [this, end] {
      SetAlpha(kCache, 1);
      if (eng::Exists(kCap)) {
        eng::O(kCap).input(false);
        FadeTo(kCap, {{0, 0, {eng::O(kCap).alpha()}}, {0.5, 0, {0}}});
      }
      if (eng::Exists(kBoard)) eng::O(kBoard).input(false);
      // The flags leave the board's layer before the opening plays, so that they are on the
      // cache's layer by then.
      for (int k = 1; k <= kFull; ++k) Lift(k);
      SoundSfx("aud_mg_blazon_cache");
      ld().AnimPlay(kCache, "open", [end] {
        if (eng::Exists(kCache)) eng::O(kCache).input(false);
        end();
      });
    });
  }

 private:
  // The first picture's width stands for all flags. Without that picture it is 0, and TrayX puts
  // every flag at 514.
  double FlagWidth() const { return eng::Exists(Picture(1)) ? eng::O(Picture(1)).w() : 0; }
  // Gives the slot's position in the coordinates of flag 1's parent, as the slot objects may have
  // another parent. This holds for the other flags as long as they share that parent.
  eng::Point2 SlotAt(int slot) const {
    if (!eng::Exists(SlotObj(slot)) || !eng::Exists(Holder(1))) return {};
    return eng::O(SlotObj(slot)).pos_in(eng::O(Holder(1)).parent());
  }
  int SlotOf(int k) const {
    for (int slot = 1; slot <= kFull; ++slot)
      if (state.place[size_t(slot - 1)] == k) return slot;
    return 0;
  }
  bool InTray(int k) const { return !state.pin[size_t(k - 1)]; }
  // A won board's flags are scenery: nothing drags them, and none lying
  // over a pick-up takes its click.
  void Settled() {
    for (int k = 1; k <= kFull; ++k)
      if (eng::Exists(Holder(k))) eng::O(Holder(k)).drag(false).input(false);
  }
  // The input comes back only once no bump is due.
  void Unlock() {
    // The slide of a drop ends after 0.1 but a bump starts at 0.3; without this test the player
    // could grab a flag in between.
    if (!bumping_) UnlockInput();
  }
  // Out from the board's layer onto the layer the cache opens on.
  void Lift(int k) {
    if (!eng::Exists(Holder(k)) || !eng::Exists(kObject)) return;
    const eng::Obj layer = eng::O(kObject).parent();
    if (layer.exists()) eng::O(Holder(k)).attach(layer);
  }

  void BuildAll() {
    state.run = false;
    for (int k = 1; k <= kFull; ++k) {
      if (eng::Exists(Holder(k))) {
        eng::Obj o(Holder(k));
        o.on(eng::Ev::Down, [] { ld().ShCur(CURSOR_NULL); });
        o.on(eng::Ev::Up, [] { ld().ShCur(CURSOR_HAND); });
        o.on(eng::Ev::DragStart, [this, k] { DragStart(k); });
        o.on(eng::Ev::DragMove, [k] { Z(Holder(k), 23); });
        o.on(eng::Ev::Drop, [this, k] { Dropped(k); });
        o.on(eng::Ev::Enter, [this, k] { Hover(k); });
        o.on(eng::Ev::Leave, [this, k] { Unhover(k); });
        o.z(1).drag(true).alpha(0).input(true).rect(-33, -53, 66, 106);
      }
      if (eng::Exists(SlotObj(k))) eng::O(SlotObj(k)).rect(-15, -15, 30, 30).input(false);
    }
  }

  // Places the unpinned flags side by side without gaps, in order of number. With only flag 2 out
  // of the tray, flag 3 becomes the second in the row. Depth follows the flag number, so in the
  // overlap the higher number lies on top.
  void TrayLayout() {
    int c = 0;
    for (int k = 1; k <= kFull; ++k) c += InTray(k);
    // Runs once after each build or reset; later layouts leave the alpha alone because run is true
    // by then.
    if (!state.run.value_or(false))
      for (int k = 1; k <= kFull; ++k) SetAlpha(Holder(k), 1);
    const double w = FlagWidth();
    int a = 0;
    for (int k = 1; k <= kFull; ++k) {
      if (!InTray(k)) continue;
      ++a;
      if (eng::Exists(Holder(k))) eng::O(Holder(k)).pos(TrayX(a, c, w), kTrayY).scale(kDn).z(k);
      if (eng::Exists(SlotObj(k))) eng::O(SlotObj(k)).input(true);
      SetAlpha(Shadow(k), 1);
    }
    state.run = true;
    Unlock();
  }

  // Works out every light anew from the state, so it can be called after any change and needs no
  // record of what was lit before.
  void LightPass() {
    for (int k = 1; k <= kLights; ++k) {
      const LightRow& row = kLightRows[size_t(k - 1)];
      const bool on = Lit(state, row);
      if (eng::Exists(Glow(k))) ld().Anim.Light(Glow(k), on, on ? row.glow : 0.3, 0.6);
      if (eng::Exists(Flash(k))) ld().Anim.Light(Flash(k), on, 0.8, 0.6);
    }
    bool chain = false;
    for (const ChainRow& row : kChainRows) {
      const bool on = Lit(state, row.slots);
      chain = chain || on;
      for (const std::string& sprite : row.sprites)
        if (eng::Exists(sprite)) ld().Anim.Light(sprite, on, 1.0, 0.6);
    }
    // The sound is for any chain light that is on, not just a new one, so a move elsewhere on the
    // board can play it too.
    if (chain && !quiet_ && SoundSfxTick("aud_mmg_glow3", 0.3)) SoundSfx("aud_mmg_glow3");
  }

  // --- drags ------------------------------------------------------------------------------

  struct Origin {
    eng::Point2 at{};
    int slot = 0;  // the slot the flag came from, 0 for the tray
  };

  // Takes the flag out of the tray or its slot before it moves. The origin has to be recorded
  // first, because SlotOf reads the place entry that is cleared just after. Bump calls this as
  // well, to put a displaced flag through the same steps.
  void DragStart(int k) {
    if (!playable()) return;
    ld().ShCur(CURSOR_NULL);
    if (SoundSfxTick("aud_mmg_clk10", 0.3)) SoundSfx("aud_mmg_clk10");
    // Where the flag stood: a bump put there meets the slot it came from,
    // whatever point of the flag the player took.
    origin_[size_t(k - 1)] = {{eng::O(Holder(k)).x(), eng::O(Holder(k)).y()}, SlotOf(k)};
    // Pinned from here on, the flag is skipped by TrayLayout, which closes the gap and does not
    // pull it back from the pointer.
    state.pin[size_t(k - 1)] = true;
    if (const int s = origin_[size_t(k - 1)].slot) state.place[size_t(s - 1)] = 0;
    TrayLayout();
    LightPass();
  }

  void Dropped(int k) {
    if (!playable()) return;
    const eng::Obj o(Holder(k));
    Drop(k, {o.x(), o.y()});
  }

  // The first target the holder meets: slot 1, the tray, then slots 2 to 17.
  int Target(int k) const {
    auto meets = [k](const std::string& target) {
      return eng::Exists(target) && eng::DropTest(eng::O(Holder(k)), eng::O(target));
    };
    // The order decides when a flag touches two targets: over both slot 1 and the tray it goes
    // into slot 1, over both slot 2 and the tray it goes into the tray.
    if (meets(SlotObj(1))) return 1;
    if (meets(kTray)) return 0;
    for (int s = 2; s <= kFull; ++s)
      if (meets(SlotObj(s))) return s;
    return -1;
  }

  // Settles flag k at p in one of four ways: into a slot, into the tray, back to its old slot, or
  // back to the tray if it had none. It relies on DragStart having filled origin_ for this flag.
  // The timings matter: a slot slide ends at 0.1, DropEnd comes at 0.2 and a bump at 0.3.
  void Drop(int k, eng::Point2 p) {
    LockInput();
    BeginMove();
    if (SoundSfxTick("aud_mmg_clk11", 0.3)) SoundSfx("aud_mmg_clk11");
    const Origin from = origin_[size_t(k - 1)];
    if (eng::Exists(Holder(k))) eng::O(Holder(k)).pos(p.x, p.y);
    const int target = Target(k);
    auto& pin = state.pin[size_t(k - 1)];
    if (target > 0) {
      // DragStart has already emptied the flag's own slot, so dropping it back there finds 0 and
      // bumps nothing.
      const int j = state.place[size_t(target - 1)];
      if (eng::Exists(Holder(k))) eng::O(Holder(k)).scale(1).z(5);
      if (j != 0 && j != k) {
        Z(Picture(j), 30);
        // Until the bump has run, the move holds the input and the buttons.
        bumping_ = j;
        ld().StartTimer(0.3, [this, j, from] { Bump(j, from.at); });
      }
      // This overwrites the displaced flag's entry, so until its bump runs it is pinned but stands
      // in no slot.
      state.place[size_t(target - 1)] = k;
      pin = true;
      SetAlpha(Shadow(k), 0);
      Z(Picture(k), 5);
      Slide(Holder(k), SlotAt(target), 0.1, [this] { TrayLayout(); });
    } else if (target == 0) {
      pin = false;
      Slide(Holder(k), {p.x, kTrayY}, kTime, [this] { TrayLayout(); });
      Z(Picture(k), 5);
    } else if (from.slot != 0) {
      if (eng::Exists(Holder(k))) eng::O(Holder(k)).scale(1).z(5);
      pin = true;
      state.place[size_t(from.slot - 1)] = k;
      // The tray has not changed in this case, so unlocking is enough and no new layout is needed.
      Slide(Holder(k), SlotAt(from.slot), 0.1, [this] { Unlock(); });
    } else {
      pin = false;
      Slide(Holder(k), {p.x, kTrayY}, 0.1, [this] { TrayLayout(); });
      Z(Picture(k), 5);
    }
    LightPass();
    ld().ShCur(CURSOR_DEFAULT);
    ld().StartTimer(kTime, [this] { DropEnd(); });
  }

  // The flag that stood in the slot goes where the other one came from.
  void Bump(int j, eng::Point2 at) {
    // Load sets bumping_ to 0, so a timer left from before it does nothing here.
    if (bumping_ != j) return;
    // Cleared before the second Drop, whose own DropEnd would otherwise take the bump as still due
    // and never finish the move.
    bumping_ = 0;
    if (!playable() || !eng::Exists(Holder(j))) {
      EndOfDrop();
      return;
    }
    eng::O(Holder(j)).pos(at.x, at.y);
    DragStart(j);
    Drop(j, at);
  }

  // A drop that bumps a flag ends with the bump's own drop.
  void DropEnd() {
    if (!bumping_) EndOfDrop();
  }

  void EndOfDrop() {
    // The move is closed even when the game is no longer playable; only the win check, the save
    // and the unlocking depend on that.
    EndMove();
    if (!playable()) return;
    if (WinCheck()) {
      Win();
      return;
    }
    Save();
    UnlockInput();
  }

  // The flashes as they stand now: a light still fading out counts.
  bool WinCheck() const {
    for (int k = 1; k <= kLights; ++k)
      if (!eng::Exists(Flash(k)) || eng::O(Flash(k)).alpha() <= 0) return false;
    return true;
  }

  // --- hover ------------------------------------------------------------------------------

  void LiftUp(int k, double z) {
    ScaleTo(Holder(k), kUp, 0.25);
    Z(Holder(k), z);
    state.up[size_t(k - 1)] = true;
  }

  void Hover(int k) {
    // Tray depths are put back in order first, so that flags raised by an earlier hover do not
    // stay above the ones raised now.
    ld().ShCur(CURSOR_HAND);
    for (int i = 1; i <= kFull; ++i)
      if (InTray(i)) Z(Holder(i), i);
    if (!playable() || !InTray(k)) return;
    LiftUp(k, 23);
    if (SoundSfxTick("aud_mmg_glow2", 0.3)) SoundSfx("aud_mmg_glow2");
    if (eng::Exists(Glow(k))) ld().Anim.Light(Glow(k), true, 0.45, 0.4);
    SetAlpha(Highlight(k), 1);
    SetAlpha(Shadow(k), 0);
    // The nearest tray flag on each side, and the next one beyond it.
    for (int dir : {1, -1}) {
      int found = 0;
      for (int i = k + dir; i >= 1 && i <= kFull && found < 2; i += dir) {
        if (!InTray(i)) continue;
        // With flag 8 hovered and 9 placed, 10 rises to depth 22 and 11 to 21. If 11 is already
        // up, the search goes on to the next tray flag after it.
        if (found == 1 && state.up[size_t(i - 1)]) continue;
        LiftUp(i, found == 0 ? 22 : 21);
        ++found;
      }
    }
  }

  // Lowers every raised tray flag, not just k, since Hover raises neighbours too. The glow,
  // highlight and shadow put back are those of k, the flag the pointer left.
  void Unhover(int k) {
    ld().ShCur(CURSOR_DEFAULT);
    for (int i = 1; i <= kFull; ++i) {
      if (!InTray(i) || !state.up[size_t(i - 1)]) continue;
      ScaleTo(Holder(i), kDn, 0.01);
      Z(Holder(i), i);
      state.up[size_t(i - 1)] = false;
      if (eng::Exists(Glow(k))) ld().Anim.Light(Glow(k), false, 0.4, 0.4);
      SetAlpha(Highlight(k), 0);
      SetAlpha(Shadow(k), 1);
    }
    for (int i = 1; i <= kFull; ++i) Z(Holder(i), i);
  }

  // Indexed by flag number less one; written by DragStart and read by the Drop that follows.
  std::array<Origin, kFull> origin_{};
  int bumping_ = 0;  // the flag whose bump is due, 0 for none
  // built_ keeps Shown from lighting a board that Load did not set up, quiet_ mutes the chain
  // sound until the game has opened, and skip_ tells the win animation to move the flags.
  bool built_ = false, quiet_ = false, skip_ = false;
};

}  // namespace

}  // namespace game::blazon

namespace game {
std::unique_ptr<eng::Module> MakeMgBlazon() { return std::make_unique<blazon::MgBlazon>(); }
}  // namespace game
