/*
 * Describes the bonus chapter's compound inventory items as tables of steps, and runs the button
 * lock of the bag. Init rebuilds everything: it clears the kit, drops the lock and installs one
 * table per item. A step names its event, zone and animation and lists the looks to apply; steps
 * depend on one another through finished events, tested by Unless and When. The lock is made on
 * demand, and its win comes back to the table as the inventory operation win_bagext.
 */
#include "game/levels/levelext/levelext_inv_items.h"

#include <array>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/compound_view.h"
#include "game/levels/common/mmg_game.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"

namespace game {

namespace {

using namespace kit;

// The size of the order, of the saved flags and of each button loop. Buttons are numbered from 1
// in names and in kOrder, while the flags are indexed from 0, hence the `n - 1` throughout.
constexpr int kButtons = 4;
// The order that opens the lock.
constexpr std::array<int, kButtons> kOrder = {1, 4, 3, 2};

using Flags = std::array<int, kButtons>;

std::string Button(int n) { return "anm_bagext_anm_but_" + std::to_string(n); }

}  // namespace

// The bag's four buttons, pressed in the order 1, 4, 3, 2.
class BagextLock : public MmgGame<Flags> {
 public:
  explicit BagextLock(eng::Module& inv) : MmgGame("bagext", "win_bagext", "ext"), inv_(inv) {}

  // Every run starts the lock afresh, so that a view reopened halfway
  // through the order counts from its first press again. The lock saves
  // nothing, so a state found in its record is no progress of the player's.
  void Run() {
    // The handlers are attached on the first run only. They stay with the lock object, so later
    // runs just reset its state and redraw the buttons.
    if (!bound_) {
      bound_ = true;
      for (int n = 1; n <= kButtons; ++n)
        eng::O("obj_anm_bagext_but_" + std::to_string(n))
            .on(eng::Ev::Down, [this, n] { Press(n); })
            .on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_HAND); })
            .on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); });
    }
    // A lock in the middle of its win keeps its flags, so its buttons are drawn as pressed.
    // Otherwise Start() comes after Reload() on purpose: it overwrites any flags that the reload
    // may have taken from the record.
    if (!winning()) {
      Reload();
      state = Start();
    }
    // The press count has to go back to 0 together with the flags, since Check uses it as the
    // position in kOrder.
    pushes_ = 0;
    for (int n = 1; n <= kButtons; ++n)
      eng::O(Button(n)).set_frame((state[n - 1] ? "click_button" : "revers_button") + std::to_string(n), 999);
  }

  // The button the hint marks: the next one of the order, else the first.
  int Next() const { return pushes_ < kButtons ? kOrder[pushes_] : kOrder[0]; }

 protected:
  // The empty braces give four zeros, which means that every button is up.
  Flags Start() const override { return {}; }
  // Accepts a record whole or not at all: [1, 0, 0, 1] is read, while a list of three, or one
  // holding a 2, gives nullopt rather than a partly filled state.
  std::optional<Flags> Read(const eng::Json& j) const override {
    // Four flags of 0 or 1 under "button".
    if (!j.is_object() || !j.contains("button")) return std::nullopt;
    const eng::Json& b = j["button"];
    if (!b.is_array() || b.size() != kButtons) return std::nullopt;
    Flags f{};
    for (int i = 0; i < kButtons; ++i) {
      const std::optional<int> on = SavedWhole(b[i], 0, 1);
      if (!on) return std::nullopt;
      f[i] = *on;
    }
    return f;
  }
  // Only "button" is read back by Read. The other two entries are constants, the same for every
  // state.
  eng::Json Write(const Flags& f) const override {
    return {{"button", f}, {"mdown", kOrder}, {"etalon", Flags{1, 1, 1, 1}}};
  }
  // The lock has neither a reset nor a skip.
  void OnReset() override {}
  void OnSkip() override {}
  // The win is passed on by name to the inventory module, where the table's win_bagext step plays
  // the opening of the bag.
  void OnWin() override { eng::Call(inv_.name(), "win_bagext"); }

 private:
  // Handles one press. Input is locked until the animation ends, so a second press cannot change
  // the flags or the count before Check has judged this one. The count goes up first, which is why
  // Check looks at `pushes_ - 1`. The flag is toggled, so pressing a button that is down raises it
  // again.
  void Press(int n) {
    if (!playable()) return;
    LockInput();
    ++pushes_;
    const bool down = state[n - 1] == 0;
    state[n - 1] = down ? 1 : 0;
    Sfx(down ? "aud_clk_button1" : "aud_clk_button2");
    ld().AnimPlay(Button(n), (down ? "click_button" : "revers_button") + std::to_string(n), [this, n] {
      UnlockInput();
      Check(n);
    });
  }

  // Judges the press just made. After 1 and 4, a press of 2 is the third: kOrder[2] is 3, so each
  // button still down is raised and the count returns to 0. The wrong press does not count as the
  // first of a new try. The test against kButtons stands first because it keeps the index inside
  // kOrder. Four right presses in a row leave all flags at 1, as each number occurs once in the
  // order, and that is the win.
  void Check(int n) {
    if (pushes_ > kButtons || kOrder[pushes_ - 1] != n) {
      for (int b = 1; b <= kButtons; ++b)
        if (state[b - 1]) {
          state[b - 1] = 0;
          eng::O(Button(b)).play("revers_button" + std::to_string(b));
        }
      pushes_ = 0;
    }
    if (state == Flags{1, 1, 1, 1}) {
      // The buttons are switched off before Win(), so they take no more presses while the win
      // plays out.
      for (int b = 1; b <= kButtons; ++b) eng::O(Button(b)).enable(false);
      Win();
    }
  }

  // The inventory module, held by reference: it must outlive the lock, which uses its name on a
  // win.
  eng::Module& inv_;
  bool bound_ = false;
  // Presses made in the current try, counting the one being animated. Next() reads it as the index
  // of the coming button: after two right presses it is 2, and kOrder[2] marks button 3.
  int pushes_ = 0;
};

BonusItems::BonusItems(eng::Module& inv_module) : inv(inv_module), kit(inv_module) {}

// Defined here rather than inline, because destroying the lock needs the full BagextLock type,
// which this source file defines.
BonusItems::~BonusItems() = default;

// Adds the bonus inventory's shared settings and the item's name to a list of steps. The
// captureless lambdas below call it without an object, so it has to stay static.
kit::Table BonusItems::View(std::vector<Step> steps, const std::string& item) {
  return kit::ViewTable(kBonusInventory, item, std::move(steps));
}

void BonusItems::InstallSteps(std::vector<Step> steps, const std::string& item) {
  kit.Install(View(std::move(steps), item));
}

// Publishes a handler that returns nothing as an operation of the inventory module, which must
// return a Value. The function is moved into the closure, so it lives as long as the registration
// does.
void BonusItems::Op(const std::string& name, std::function<void(const eng::Args&)> f) {
  inv.Def(name, [f = std::move(f)](const eng::Args& a) -> eng::Value {
    f(a);
    return {};
  });
}

// Can be run again: the old tables are cleared before the new ones go in. The lock is dropped too,
// so the next opening of the bag makes a new one, which attaches its own handlers because its
// bound_ starts as false.
void BonusItems::Init() {
  kit.Clear();
  lock.reset();
  Bag();
  Saw();
  Hose();
  Medallion();
  Compass();
  PotionList();
  Disc();
  Parchment();
}

// The bag runs in stages: the code paper uncovers the buttons, the lock opens the bag, forceps,
// scarf and a ring part come out, and the pin frees a second ring part and the saw base. This
// table is built with `this` in hand, since several of its steps reach the lock or the kit.
void BonusItems::Bag() {
  const std::string code = "anm_bagext_anm_code", state = "spr_bagext_state_state";
  // Makes the lock on first use and restarts it on each call. It is shared by the use_codeext
  // step, for the moment the buttons appear, and by bagext_preopen, for a bag opened again before
  // the lock is solved.
  auto load = [this] {
    if (!lock) lock = std::make_unique<BagextLock>(inv);
    lock->Run();
  };
  Looks buttons_on, buttons_off;
  for (int n = 1; n <= kButtons; ++n) {
    // The guard keeps the buttons from coming back once the bag is open; the win step switches the
    // same four off.
    buttons_on.push_back(Unless({"win_bagext"}, On(Button(n))));
    buttons_off.push_back(Off(Button(n)));
  }
  // A pick-up of the bag: its layer fades as it leaves.
  auto pick = [this, state](const std::string& thing, const std::string& shadow, int layer) {
    Step s{.event = "get_" + thing,
           .form = Form::Get,
           .zone = "gfx_bagext_" + thing,
           .begins = {Alpha(state + std::to_string(layer), 0)},
           .looks = {},
           .reward = "inv_" + thing,
           .from = "spr_bagext_" + thing};
    if (!shadow.empty()) s.looks.push_back(Delete(shadow));
    // Tests for a name that begins with "ringext". Both ring parts then give the common
    // inv_ringext instead of inv_ringext1 or inv_ringext4, and report their own event when the
    // flight ends, so that the parts can be counted towards the whole ring.
    if (thing.rfind("ringext", 0) == 0) {
      s.reward = "inv_ringext";
      // Copied by value, because the closure runs long after this local step has been returned.
      const std::string module = inv.name(), event = s.event;
      s.flight_end = eng::Value([module, event] { eng::CallIf(module, "ProcessGetRingextAll", {event}); });
    }
    return s;
  };
  // Positions in this list matter, as two steps are completed by index below: counting from 0,
  // steps[3] is the scarf and steps[7] the saw base. A step inserted ahead of them shifts both,
  // and the additions would land on the wrong steps.
  std::vector<Step> steps = Moved({
      {.event = "use_codeext",
       .form = Form::Use,
       .item = "inv_codeext",
       .zone = "gfx_bagext_codeext_zone",
       .anim = code,
       .seq = "use_code",
       .sound = "aud_use_code_paper",
       .looks = {Held(code, "use_code"), Show(state + "1")},
       .opens = buttons_on + Looks{Unless({"win_bagext"}, On("gfx_bagext_win_bagext_zone"))},
       .prelude =
           [](std::function<void()> go) {
             // The buttons are made visible before go() carries the step on. A prelude has to call
             // go() itself, otherwise the step stops there.
             for (int n = 1; n <= kButtons; ++n) eng::O(Button(n)).visible(true);
             go();
           },
       .follow = load},
      {.event = "win_bagext",
       .form = Form::Win,
       .zone = "gfx_bagext_win_bagext_zone",
       .anim = code,
       .seq = "open_bag",
       .sound = "aud_opn_bagext",
       .begins = {Unless({"get_forcepsext"}, On("spr_bagext_forcepsext")),
                  Unless({"get_scarfext"}, On("spr_bagext_scarfext")),
                  Unless({"get_ringext1"}, On("spr_bagext_ringext1")),
                  Unless({"get_forcepsext"}, Appear("spr_bagext_forceps_sh")),
                  Unless({"get_scarfext"}, Appear("spr_bagext_scarf_sh")),
                  Unless({"get_ringext1"}, Appear("spr_bagext_ringpart1_sh"))},
       .looks = Looks{Held(code, "open_bag"), On(code), Unless({"use_pinext"}, On("gfx_bagext_pinext_zone"))} +
                buttons_off +
                Looks{Alpha("inv_bagext_back", 0), Alpha(state + "1", 0), Show(state + "2"),
                                  Show(state + "9"), Show(state + "8"), Show(state + "7")},
       .customhint =
           [this] {
             // The lock exists only after the code has been used or the bag preopened; until then
             // this hint does nothing.
             if (lock) ld().HintShowAnm({"obj_anm_bagext_but_" + std::to_string(lock->Next()), true});
           }},
      pick("forcepsext", "spr_bagext_forceps_sh", 7),
      pick("scarfext", "spr_bagext_scarf_sh", 8),
      pick("ringext1", "spr_bagext_ringpart1_sh", 9),
      {.event = "use_pinext",
       .form = Form::Use,
       .item = "inv_pinext",
       .zone = "gfx_bagext_pinext_zone",
       .anim = code,
       .seq = "use_pin",
       .looks = {Held(code, "use_pin"), Unless({"get_ringext4"}, On("spr_bagext_ringext4")),
                 Unless({"get_sawbaseext"}, On("spr_bagext_sawbaseext")),
                 Unless({"get_ringext4"}, Appear("spr_bagext_ringpart4_sh")), Show(state + "5"), Show(state + "3"),
                 Show(state + "4")},
       .prelude =
           [](std::function<void()> go) {
             // The ring part and the saw base, objects and sprites alike, are made visible before
             // the pin animation goes on.
             for (const char* o : {"obj_bagext_ringext4", "obj_bagext_sawbaseext", "spr_bagext_ringext4", "spr_bagext_sawbaseext"})
               eng::O(o).visible(true);
             go();
           }},
      pick("ringext4", "spr_bagext_ringpart4_sh", 4),
      pick("sawbaseext", "", 3),
  });
  // The ring part under the scarf comes with it.
  steps[3].follow = [this] { kit.Get("get_ringext1"); };
  // The saw base is a compound item itself: it lands with its drag off.
  steps[7].inv = [] {
    // The saw base enters the inventory first. The bag is then removed, but only if
    // ZzCompleteCheck passes for this pick-up, so a bag that fails the check stays.
    ld().InventoryComplexItemAdd({"inv_sawbaseext", "spr_bagext_sawbaseext"});
    CommonImpl* impl = CommonImpl::Get();
    if (impl && impl->ZzCompleteCheck("get_sawbaseext")) intf().InventoryItemRemove({"inv_bagext"});
  };
  Install(std::move(steps), "bagext");
  // Needed just between the two events: before use_codeext there are no buttons to press, and
  // after win_bagext the lock is finished with.
  Op("bagext_preopen", [load](const eng::Args&) {
    if (kit::Done("use_codeext") && !kit::Done("win_bagext")) load();
  });
  // Looks the step up at the time of the call; a step that is not found, or one with no hint, is
  // passed over quietly.
  Op("bagext_hint", [this](const eng::Args&) {
    if (const Step* s = kit.Find("win_bagext"); s && s->customhint) s->customhint();
  });
}

// A strict chain: the blade opens the zone for the cog, and the cog brings up the finished saw to
// be taken. Each opening is guarded by the event that uses it up, so a zone or sprite does not
// return after its step is done.
void BonusItems::Saw() {
  // The plus turns the lambda into a plain function pointer, which works only while it captures
  // nothing. Anything the table needs must therefore be made inside it or be static; the other
  // views built this way follow the same rule.
  Install(+[] {
    const std::string anm = "anm_sawbaseext_anm";
    return View({{.event = "use_bladeext",
                  .form = Form::Use,
                  .item = "inv_bladeext",
                  .zone = "gfx_sawbaseext_bladeext_zone",
                  .anim = anm,
                  .seq = "use_blade",
                  .looks = {Held(anm, "use_blade"), Show("spr_sawbaseext_stat_2")},
                  .opens = {Unless({"use_cogext"}, On("gfx_sawbaseext_cogext_zone"))}},
                 {.event = "use_cogext",
                  .form = Form::Use,
                  .item = "inv_cogext",
                  .zone = "gfx_sawbaseext_cogext_zone",
                  .anim = anm,
                  .seq = "use_screw",
                  .looks = {Held(anm, "use_screw"), Unless({"get_sawext"}, Alpha("spr_sawbaseext_sawext", 1)),
                            Unless({"get_sawext"}, Input("spr_sawbaseext_sawext", true)), Delete("obj_sawbaseext"),
                            Show("spr_sawbaseext_stat_3")},
                  .opens = {Unless({"get_sawext"}, On("spr_sawbaseext_sawext"))}},
                 {.event = "get_sawext",
                  .form = Form::Get,
                  .zone = "gfx_sawbaseext_sawext",
                  .reward = "inv_sawext",
                  .from = "spr_sawbaseext_sawext"}},
                "sawbaseext");
  });
}

// Resin first, then gum, then the pipe is taken. The resin animation stays held on its last
// sequence, while the gum step fades that same object to 0 and lets the spr_hosebase_state_3
// picture replace it. The pipe is switched on among the gum step's looks, not under `opens`.
void BonusItems::Hose() {
  Install(+[] {
    const std::string anm = "anm_hosebaseext_anm_hosebase";
    return View({{.event = "use_resinext",
                  .form = Form::Use,
                  .item = "inv_resinext",
                  .zone = "gfx_hosebaseext_resinext_zone",
                  .anim = anm,
                  .seq = "spoonext",
                  .looks = {Held(anm, "spoonext"), Off("inv_hosebaseext_back"), Appear("spr_hosebase_state_2")},
                  .opens = {Unless({"use_gumext"}, On("gfx_hosebaseext_gumext_zone"))}},
                 {.event = "use_gumext",
                  .form = Form::Use,
                  .item = "inv_gumext",
                  .zone = "gfx_hosebaseext_gumext_zone",
                  .anim = anm,
                  .seq = "gumext",
                  .looks = {Alpha(anm, 0), Off("spr_hosebase_state_2"), Appear("spr_hosebase_state_3"),
                            Unless({"get_hosepipeext"}, On("spr_hosebaseext_hosepipeext"))}},
                 {.event = "get_hosepipeext",
                  .form = Form::Get,
                  .zone = "gfx_hosebaseext_hosepipeext",
                  .reward = "inv_hosepipeext",
                  .from = "spr_hosebaseext_hosepipeext"}},
                "hosebaseext");
  });
}

// The three parts can go in as the player likes, because none of them opens the zone of another.
// What waits for all three is the medallion itself.
void BonusItems::Medallion() {
  Install(+[] {
    const Requirements three = {"use_medalionwingsext", "use_sparklingstoneext", "use_crystaldropext"};
    // Every part carries this look and the next one, and both hold back until all three events are
    // done. With the wings and the stone in place nothing happens yet; the crystal drop then
    // completes the set, and the same would hold for any other last part.
    const Look zone = When(three, Appear("gfx_medalionbaseext_medalionext"));
    const Look medallion = Unless({"get_medalionext"}, When(three, Input("anm_medalionbaseext_hh", true)));
    auto part = [&](const std::string& item, const std::string& anim, const std::string& seq, Looks looks) {
      looks.push_back(zone);
      return Step{.event = "use_" + item,
                  .form = Form::Use,
                  .item = "inv_" + item,
                  .zone = "gfx_medalionbaseext_" + item + "_zone",
                  .anim = anim,
                  .seq = seq,
                  .looks = std::move(looks),
                  .opens = {medallion}};
    };
    // The crystal drop must stay third in this list, since its prelude is attached through
    // steps[2].
    std::vector<Step> steps = Moved({
        part("medalionwingsext", "anm_medalionbaseext_wing", "wing",
             {Held("anm_medalionbaseext_wing", "wing"), Alpha("anm_medalionbaseext_wing", 0),
              Appear("spr_medalionbaseext_wing"), Appear("spr_medalionbaseext_state_wing")}),
        part("sparklingstoneext", "anm_medalionbaseext_rock", "rock",
             {Held("anm_medalionbaseext_rock", "rock"), Alpha("anm_medalionbaseext_rock", 0),
              Appear("spr_medalionbaseext_rock"), Appear("spr_medalionbaseext_state_rock")}),
        part("crystaldropext", "anm_medalionbaseext_anger", "anger",
             {Appear("anm_medalionbaseext_anger"), Held("anm_medalionbaseext_anger", "anger"),
              Alpha("anm_medalionbaseext_anger", 0), Appear("spr_medalionbaseext_anger_full"),
              Alpha("spr_medalionbaseext_anger", 0), Appear("spr_medalionbaseext_state_anger")}),
        {.event = "get_medalionext",
         .form = Form::Get,
         .zone = "gfx_medalionbaseext_medalionext",
         .needs = three,
         .reward = "inv_medalionext",
         .from = "anm_medalionbaseext_hh",
         .customhint = cview::HintAt("gfx_medalionbaseext_medalionext")},
    });
    // The crystal drop's animation shows only as it plays.
    steps[2].prelude = [](std::function<void()> go) {
      eng::O("anm_medalionbaseext_anger").visible(true).active(true);
      go();
    };
    kit::Either(steps, {"use_medalionwingsext", "use_sparklingstoneext", "use_crystaldropext"});
    return View(std::move(steps), "medalionbaseext");
  });
  Op("medalionext_hint", [this](const eng::Args&) {
    if (const Step* s = kit.Find("get_medalionext"); s && s->customhint) s->customhint();
  });
}

// Arrow, glass and south part go in without a set order, and the last of them opens the click
// zone. The click swaps the separate parts for one compass animation, which can then be picked up.
void BonusItems::Compass() {
  Install(+[] {
    const Requirements three = {"use_compasarrowext", "use_glassext", "use_southext"};
    // Two conditions at once: all three parts are in, and the click has not happened. Without the
    // second, the zone could come back over a compass that is already assembled.
    const Look click_on = Unless({"clk_gat_compassext"}, When(three, On("gfx_compassbaseext_clk_gat_compassext_zone")));
    auto part = [&](const std::string& item, const std::string& anim, const std::string& seq, int layer,
                    const std::string& mounted) {
      // The click deletes the three part animations and fades their state pictures, so these looks
      // apply only until then; otherwise they would work on objects that are gone. The mounted
      // object is the exception and is switched on without a guard.
      Looks looks = {Unless({"clk_gat_compassext"}, Held(anim, seq)),
                     Unless({"clk_gat_compassext"}, Appear("spr_compasext_state_" + std::to_string(layer))),
                     On(mounted), Unless({"clk_gat_compassext"}, Z(anim, 6))};
      if (item == "southext") looks.push_back(Unless({"clk_gat_compassext"}, Input(anim, true)));
      return Step{.event = "use_" + item,
                  .form = Form::Use,
                  .item = "inv_" + item,
                  .zone = "gfx_compassbaseext_" + item + "_zone",
                  .anim = anim,
                  .seq = seq,
                  .looks = std::move(looks),
                  .opens = {click_on},
                  // The part animates in front of the base.
                  .prelude = [anim](std::function<void()> go) {
                    // The part is raised to z 10 for its animation, and its Z look sets it to 6
                    // afterwards. The name is captured by value because the prelude runs after
                    // `part` has returned.
                    eng::O(anim).z(10);
                    go();
                  }};
    };
    const std::string compass = "anm_compassbaseext_anm_compass";
    // The fourth argument picks the state picture: the glass has 3 and so shows
    // spr_compasext_state_3. The click step below fades exactly the pictures 2, 3 and 4 and shows
    // 5, so a changed number here needs the same change there.
    return View({part("compasarrowext", "anm_compassbaseext_anm_arrow", "arrow", 2, "obj_compassbaseext_arrow"),
                 part("glassext", "anm_compassbaseext_anm_glass", "glass", 3, "obj_compassbaseext_glass"),
                 part("southext", "anm_compassbaseext_anm_s", "s", 4, "obj_compassbaseext_s"),
                 {.event = "clk_gat_compassext",
                  .form = Form::Click,
                  .zone = "gfx_compassbaseext_clk_gat_compassext_zone",
                  .anim = compass,
                  .seq = "compass_start",
                  .begins = {Delete("anm_compassbaseext_anm_arrow"), Delete("anm_compassbaseext_anm_glass"),
                             Delete("anm_compassbaseext_anm_s")},
                  .looks = {Held(compass, "compass_start"), Appear("spr_compasext_state_5"),
                            Alpha("spr_compasext_state_2", 0), Alpha("spr_compasext_state_3", 0),
                            Alpha("spr_compasext_state_4", 0), Alpha("inv_compassbaseext_back", 0)},
                  .opens = {On(compass), Unless({"get_compasext"}, Input("obj_compassbaseext_hint", true))}},
                 {.event = "get_compasext",
                  .form = Form::Get,
                  .zone = "gfx_compassbaseext_compasext",
                  .opens = {Delete("obj_compassbaseext_hint")},
                  .reward = "inv_compasext",
                  .from = compass,
                  .get_obj = "obj_compassbaseext_hint"}},
                "compassbaseext");
  });
}

// Six ingredients go onto the list with no order among them. Whichever comes last also plays the
// recipe animation, after which the finished recipe can be taken.
void BonusItems::PotionList() {
  Install(+[] {
    // The three names are kept apart because none follows from another. The row of maneext plays
    // default1 on anm_potionlistext_anm_maneext and shows inv_potionlistext_state_mane.
    struct Ingredient {
      std::string item, seq, layer;
    };
    // Constants, made once per run: the fade below reads them without a copy.
    static const Ingredient list[] = {
        {"tearsext", "tears_fragon", "tears_dragon"},  {"tuftext", "web", "web"},
        {"flowerext", "magic_flower", "magic_flower"}, {"maneext", "default1", "mane"},
        {"pollenext", "magical_dust", "magical_dust"}, {"heatherext", "flower", "flower"}};
    const std::string recipe = "anm_potionlistext_anm_recept";
    Requirements all;
    for (const Ingredient& i : list) all.events.push_back("use_" + i.item);
    // Needs no capture for `list`, which is static. An animation that does not exist is skipped,
    // so the fade works with whichever ingredient pictures are there.
    auto fade_all = [] {
      for (const Ingredient& i : list) {
        const std::string anim = "anm_potionlistext_anm_" + i.item;
        if (eng::Exists(anim)) eng::O(anim).alpha(0);
      }
    };
    // The recipe shows and takes the click on its pick-up zone, and none before.
    Looks recipe_on = {Unless({"get_ingredientsext"}, Appear(recipe)), Held(recipe, "all_end"),
                       Unless({"get_ingredientsext"}, Input(recipe, true))};
    // The ingredient pictures are faded here as well as in fade_all: there just before the recipe
    // plays, here as part of the lasting looks that go with the finished recipe.
    for (const Ingredient& i : list) recipe_on.push_back(Alpha("anm_potionlistext_anm_" + i.item, 0));
    std::vector<Step> steps;
    for (const Ingredient& i : list) {
      const std::string anim = "anm_potionlistext_anm_" + i.item;
      // The five events besides this step's own. They decide whether this is the last ingredient:
      // with five in place, the sixth finds all of its `others` done and starts the recipe, while
      // the fifth still misses one.
      Requirements others;
      for (const std::string& e : all.events)
        if (e != "use_" + i.item) others.events.push_back(e);
      // Unlike the medallion's looks, those in recipe_on do not test for all the parts themselves;
      // the condition is given by `needs`, so the two belong together.
      steps.push_back({.event = "use_" + i.item,
                       .form = Form::Use,
                       .item = "inv_" + i.item,
                       .zone = "gfx_potionlistext_" + i.item + "_zone",
                       .anim = anim,
                       .seq = i.seq,
                       .needs = all,
                       .looks = {Held(anim, i.seq), Show("inv_potionlistext_state_" + i.layer)},
                       .opens = recipe_on,
                       // The last ingredient brings the recipe together.
                       .then = {{.obj = recipe, .seq = "all_end", .when = std::move(others), .before = fade_all}}});
    }
    steps.push_back({.event = "get_ingredientsext",
                     .form = Form::Get,
                     .zone = "gfx_potionlistext_ingredientsext",
                     .needs = all,
                     .reward = "inv_ingredientsext",
                     .from = recipe,
                     .customhint = cview::HintAt("gfx_potionlistext_ingredientsext")});
    return View(std::move(steps), "potionlistext");
  });
  Op("ingredientsext_hint", [this](const eng::Args&) {
    if (const Step* s = kit.Find("get_ingredientsext"); s && s->customhint) s->customhint();
  });
}

// Four stones, free in their order, form the disc. The fourth deletes the stone animations and
// plays the base animation, which from then on stands for the whole disc.
void BonusItems::Disc() {
  Install(+[] {
    struct Stone {
      std::string item, anim, seq, layer;
    };
    // The layer number does not follow the order of the rows: waterstoneext is third here but
    // shows inv_discbaseext_st_1, and airstoneext, the first, shows inv_discbaseext_st_4.
    static const Stone stones[] = {{"airstoneext", "anm_discbaseext_stone_air", "stone_air", "4"},
                                   {"firestoneext", "anm_discbaseext_stone_fire", "stone_fire", "2"},
                                   {"waterstoneext", "anm_discbaseext_stone_water", "stone_water", "1"},
                                   {"groundstoneext", "anm_discbaseext_stone_earth", "stone_earth", "3"}};
    const std::string base = "anm_discbaseext_anm_discbase";
    Requirements all;
    for (const Stone& s : stones) all.events.push_back("use_" + s.item);
    const std::vector<std::string> stone_anims = {"anm_discbaseext_stone_earth", "anm_discbaseext_stone_water",
                                                  "anm_discbaseext_stone_fire", "anm_discbaseext_stone_air"};
    // The disc end step, the last part of each stone's end handler.
    Looks all_end;
    for (const std::string& a : stone_anims) all_end.push_back(Delete(a));
    all_end.push_back(Unless({"get_magicdiscext"}, Appear("gfx_discbaseext_magicdiscext")));
    all_end.push_back(Held(base, "startamulet"));
    // Wraps the complete list in the four-stone condition, so the deletions, the pick-up zone and
    // the held base take effect together or not at all.
    all_end = When(all, std::move(all_end));
    std::vector<Step> steps;
    for (const Stone& s : stones) {
      // The three other stones. When they are all in, this one is the fourth and its `then` part
      // plays startamulet.
      Requirements others;
      for (const std::string& e : all.events)
        if (e != "use_" + s.item) others.events.push_back(e);
      // A stone holds its own animation only while the set is incomplete. After the fourth,
      // all_end deletes those animations, so holding one would clash with its removal.
      steps.push_back(
          {.event = "use_" + s.item,
           .form = Form::Use,
           .item = "inv_" + s.item,
           .zone = "gfx_discbaseext_" + s.item + "_zone",
           .anim = s.anim,
           .seq = s.seq,
           .needs = all,
           .looks = Looks{Show("inv_discbaseext_st_" + s.layer), Unless(all, Held(s.anim, s.seq))} + all_end,
           .opens = {Unless({"get_magicdiscext"}, On("spr_discbaseext_magicdiscext"))},
           // The fourth stone: the stones vanish while the disc forms.
           .then = {{.obj = base,
                     .seq = "startamulet",
                     .sound = "aud_all_magical_disk",
                     .when = others,
                     .before = [stone_anims] {
                       // The names are captured by copy, as this handler outlives the function
                       // that builds the table. The existence test skips a stone animation that
                       // has already been deleted.
                       for (const std::string& a : stone_anims)
                         if (eng::Exists(a)) eng::O(a).del();
                     }}}});
    }
    steps.push_back({.event = "get_magicdiscext",
                     .form = Form::Get,
                     .zone = "gfx_discbaseext_magicdiscext",
                     .needs = all,
                     .begins = {Delete("spr_discbaseext_magicdiscext")},
                     .reward = "inv_magicdiscext",
                     .from = base,
                     .get_obj = "spr_discbaseext_magicdiscext"});
    kit::Either(steps, {"use_airstoneext", "use_firestoneext", "use_waterstoneext", "use_groundstoneext"});
    return View(std::move(steps), "discbaseext");
  });
}

// Ink and feather go in either way round, and the second of them opens the signing zone. The click
// plays the scroll animation and uncovers the order, which is then picked up.
void BonusItems::Parchment() {
  Install(+[] {
    const Requirements both = {"use_inkext", "use_featherext"};
    const std::string ink = "anm_parchmentext_anm_parchment_ink", pen = "anm_parchmentext_anm_parchment_pen",
                      scroll = "anm_parchmentext_anm_parchment_scroll";
    // Both insertions carry this same look. After the ink alone it does nothing, because
    // use_featherext is still missing; after the feather it opens the zone, unless the parchment
    // has been signed already.
    const Look sign_on = Unless({"clk_signorderext"}, When(both, On("gfx_parchmentext_clk_signorderext_zone")));
    // The held ink and pen animations are guarded by the signing click because that click deletes
    // both. The state pictures 1 and 2 have no such guard; the click's own looks hide them, along
    // with the background, and show picture 3.
    return View({{.event = "use_inkext",
                  .form = Form::Use,
                  .item = "inv_inkext",
                  .zone = "gfx_parchmentext_inkext_zone",
                  .anim = ink,
                  .seq = "ink",
                  .looks = {Unless({"clk_signorderext"}, Held(ink, "ink")), Show("inv_parchmentext_st_1")},
                  .opens = {sign_on}},
                 {.event = "use_featherext",
                  .form = Form::Use,
                  .item = "inv_featherext",
                  .zone = "gfx_parchmentext_featherext_zone",
                  .anim = pen,
                  .seq = "pen",
                  .looks = {Show("inv_parchmentext_st_2"), Unless({"clk_signorderext"}, Held(pen, "pen"))},
                  .opens = {sign_on}},
                 {.event = "clk_signorderext",
                  .form = Form::Click,
                  .zone = "gfx_parchmentext_clk_signorderext_zone",
                  .anim = scroll,
                  .seq = "magic_scroll",
                  .begins = {Delete(pen), Delete(ink)},
                  .looks = {Hide("inv_parchmentext_back"), Hide("inv_parchmentext_st_1"), Hide("inv_parchmentext_st_2"),
                            Show("inv_parchmentext_st_3"),
                            Unless({"get_golemorderext"}, Appear("gfx_parchmentext_golemorderext")),
                            Held(scroll, "magic_scroll")},
                  .opens = {Unless({"get_golemorderext"}, Input("spr_parchmentext_golemorderext", true)),
                            Unless({"get_golemorderext"}, Appear("spr_parchmentext_golemorderext"))}},
                 {.event = "get_golemorderext",
                  .form = Form::Get,
                  .zone = "gfx_parchmentext_golemorderext",
                  .begins = {Delete("spr_parchmentext_golemorderext")},
                  .reward = "inv_golemorderext",
                  .from = scroll,
                  .get_obj = "spr_parchmentext_golemorderext"}},
                "parchmentext");
  });
}

}  // namespace game
