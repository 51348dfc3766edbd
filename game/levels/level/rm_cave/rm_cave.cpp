/*
 * Describes the cave and its treasury, chest and fireplace zoom-ins as tables of steps, which Init
 * installs in the room kit. Steps name the objects they show, hide or switch on, and their
 * callbacks reach the loaded room through Loaded. The armlet's flashback runs outside the tables:
 * ClkFlashback claims the event and closes the zoom-in, FlashbackEnd hides the pages, and
 * FlashbackReopen opens the treasury again and gives the diamond. The diamond's step then marks
 * the armlet's clicks and calls FlashbackDone, which releases the claim. The chest's games live in
 * CaveChest, which Init builds anew.
 */
#include "game/levels/level/rm_cave/rm_cave.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_cave";
constexpr const char* kArmlet = "anm_treasury_anm_use_rose";
constexpr const char* kDiamond = "spr_treasury_diamond";
constexpr const char* kPreZone = "gfx_treasury_clk_preflashback1_zone";
constexpr const char* kFlashZone = "gfx_treasury_clk_flashback1_zone";
constexpr const char* kTreasuryGate = "gzz_cave_treasury";
constexpr int kFlashbackPanels = 3;

// A compound item: it opens in its own view, never by a drag.
std::function<void()> Compound(std::string item, std::string from) {
  return [item, from] { ld().InventoryComplexItemAdd({item, from}); };
}

// Step callbacks look the room up when they run instead of capturing it, and they test the result
// for null before use.
RmCave* Loaded() { return kit::Unit<RmCave>(kRoom); }

std::vector<Table> Tables() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    Step s = PickUp("get_bag", "inv_bag", "cave",
                    {.looks = {Delete("spr_cave_bag_sh"), Delete("obj_cave_bag_dop")}});
    s.inv = Compound("inv_bag", "spr_cave_bag");
    s.follow = [] { Tip("tutorial_deploy"); };
    rm.steps.push_back(std::move(s));
  }
  {
    // The key comes from the treasury's get_secretkey step. Using it switches on the gate to the
    // secrets scene, which Init's win_secrets subscriber hides again after that scene is won.
    Step s = UseOn("use_secretkey", "inv_secretkey", "cave",
                   {.anim = "anm_cave_anm_open_ho", .seq = "open_ho", .sound = "aud_use_secretkey_cave"});
    s.looks = {Held("anm_cave_anm_open_ho", "open_ho")};
    s.opens = {On("gho_cave_secrets")};
    s.follow = [] { Tip("tutorial_hosparkles"); };
    rm.steps.push_back(std::move(s));
  }

  Table treasury = ZoomInTable(kRoom, "zz_treasury", kTreasuryGate);
  {
    // The looks remove both the item's shadow in the zoom-in and its small copy in the room, so
    // that the two views agree. Other pick-ups below follow the same pattern.
    Step s = PickUp("get_princessamulet", "inv_princessamulet", "treasury",
                    {.looks = {Delete("spr_treasury_princessamulet_sh"), Delete("spr_cave_princessamulet")}});
    s.inv = Compound("inv_princessamulet", "spr_treasury_princessamulet");
    s.opens = {On("gfx_treasury_rose_zone")};
    s.follow = [] {
      Mirror("spr_treasury_princessamulet");
      Tip("tutorial_deploy");
    };
    treasury.steps.push_back(std::move(s));
  }
  {
    // The pendant uncovers the secret key: its use switches on the sprite that get_secretkey
    // takes.
    Step s = UseOn(
        "use_goldpendant", "inv_goldpendant", "treasury",
        {.anim = "anm_treasury_anm_use_pendant", .seq = "use_pendant", .sound = "aud_use_goldpendant_cave"});
    s.looks = {Held("anm_treasury_anm_use_pendant", "use_pendant"), Alpha("spr_cave_door_b", 0)};
    s.opens = {On("spr_treasury_secretkey")};
    treasury.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_secretkey", "inv_secretkey", "treasury",
                    {.looks = {Delete("spr_treasury_secretkey_sh"), Delete("spr_cave_secretkey")}});
    s.follow = [] { Mirror("spr_treasury_secretkey"); };
    treasury.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_rose", "inv_rose", "treasury",
                   {.anim = kArmlet, .seq = "use_rose", .sound = "aud_use_rose_cave"});
    // The armlet plays two sequences in a row, use_rose and then open_door, so the picture held
    // afterwards is that of open_door.
    s.then = {{kArmlet, "open_door", "", {}, {}, {}, 0}};
    s.looks = {Held(kArmlet, "open_door"), Alpha("spr_cave_safe_door_close", 0), Alpha("spr_cave_safe_door_open", 1)};
    s.opens = {On(kPreZone)};
    treasury.steps.push_back(std::move(s));
  }
  {
    // Switched off, not deleted: until the flashback has ended every opening
    // of the treasury starts from this click again. The flashback marks it.
    Step s = ClickOn("clk_preflashback1", "treasury",
                     {.anim = kArmlet, .seq = "clikc_armlet", .sound = "aud_clk_preflashback1_cave"});
    s.keeps_zone = true;
    // The mark comes from get_diamond, which lists this event in also_done. Until then
    // Done("clk_preflashback1") stays false, and the treasury's PreOpen relies on that.
    s.marked_later = true;
    // The zone goes off as the click begins, so a second click can't start the armlet's animation
    // again while it plays.
    s.begins = {Off(kPreZone)};
    s.opens = {On(kFlashZone)};
    treasury.steps.push_back(std::move(s));
  }
  {
    // There is no animation here, because ClkFlashback handles the click. The diamond switched on
    // by this step is what the flashback ends with.
    Step s;
    s.event = "clk_flashback1";
    s.form = Form::Click;
    s.zone = kFlashZone;
    s.opens = {On(kDiamond)};
    treasury.steps.push_back(std::move(s));
  }
  {
    // Taken like a click, once the flashback has reopened the treasury; it
    // marks the armlet's clicks with its own.
    Step s = PickUp("get_diamond", "inv_diamond", "treasury",
                    {.looks = {Held(kArmlet, "clikc_armlet1"), Alpha("spr_cave_armlet_small_b", 1),
                               Alpha("spr_cave_armlet_small", 0), Off(kPreZone)}});
    s.live = true;
    s.anim = kArmlet;
    s.seq = "clikc_armlet1";
    s.sound = kSilent;
    // Both clicks of the armlet are marked together with the diamond. If the game is left during
    // the flashback, neither is marked and the story starts again from the first click.
    s.also_done = {"clk_flashback1", "clk_preflashback1"};
    // The diamond has to be switched on before go takes it; the line of text comes after the
    // taking has started.
    s.prelude = [](std::function<void()> go) {
      Apply(On(kDiamond));
      go();
      ld().ShowBbt("cave_after_flashback1");
    };
    s.follow = [] {
      Mirror(kDiamond);
      // The claim from ClkFlashback has been held through the pages and the reopening, and it is
      // let go here, before the zoom-in closes.
      if (RmCave* r = Loaded()) r->FlashbackDone();
      // Closed whether complete or not.
      CloseZoom("zz_treasury");
    };
    treasury.steps.push_back(std::move(s));
  }

  Table chest = ZoomInTable(kRoom, "zz_chest", "gzz_cave_chest");
  // Cup and glass share this pair of needs and the same opened zone, so the code's zone waits for
  // both, whichever is taken last.
  const Requirements cup_and_glass(std::vector<std::string>{"get_glass", "get_cup1"});
  {
    Step s = PickUp("get_cup1", "inv_cup1", "chest",
                    {.looks = {Delete("spr_chest_cup1_sh"), Delete("spr_cave_cup1")}});
    s.needs = cup_and_glass;
    s.opens = {On("gfx_chest_code_zone")};
    chest.steps.push_back(std::move(s));
  }
  {
    // This use also takes the glass. The shawl goes on the glass, and the extra play in s.then
    // shows the glass and takes it.
    Step s = UseOn("use_shawl", "inv_shawl", "chest",
                   {.anim = "anm_chest_anm", .seq = "use_hanky", .sound = "aud_use_shawl_cave"});
    s.looks = {Frame("anm_chest_anm", "use_code", 0), Hide("spr_chest_glass_b")};
    // The glass is taken as the cloth comes off, before the use counts.
    Play glass;
    glass.before = [] {
      if (eng::Exists("spr_chest_glass")) eng::O("spr_chest_glass").alpha(1).enable(true);
      RoomKit::GetIn(kRoom, "get_glass");
    };
    s.then = {std::move(glass)};
    chest.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_glass", "inv_glass", "chest",
                    {.looks = {Alpha("spr_cave_glass_b", 0), Alpha("obj_chest_shawl", 0)}});
    s.needs = cup_and_glass;
    s.opens = {On("gfx_chest_code_zone")};
    chest.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_code", "inv_code", "chest",
                   {.anim = "anm_chest_anm", .seq = "use_code", .sound = "aud_use_code_cave"});
    s.looks = {Held("anm_chest_anm", "use_code"), Alpha("spr_cave_code", 1)};
    s.opens = {On("gfx_chest_win_chest_zone")};
    // The lock opens at once, as if its zone were clicked; its start takes
    // the input lock over.
    s.follow = [] {
      // The dial has to be loaded before the press, since the zone's click starts it. Without a
      // room or a chest the press is still sent.
      RmCave* r = Loaded();
      if (CaveChest* c = r ? r->chest() : nullptr) c->LoadDial();
      Press("gfx_chest_win_chest_zone");
    };
    chest.steps.push_back(std::move(s));
  }
  {
    // CaveChest::WinChest runs this win, from its claim to its finish, and this step holds what
    // remains afterwards: the open lid and the torch to take. The hint goes through the room's
    // operation, which knows whether the dial is open.
    Step s;
    s.event = "win_chest";
    s.form = Form::Win;
    s.zone = "gfx_chest_win_chest_zone";
    s.looks = {Held("anm_chest_anm", "open_cap"), Off("obj_chest_win_chest_zoom"), Delete("spr_cave_code"),
               Alpha("spr_cave_open_chest", 1)};
    s.opens = {On("spr_chest_unlittorch")};
    s.customhint = [] { eng::CallIf(kRoom, "win_chest_hint"); };
    chest.steps.push_back(std::move(s));
  }
  {
    Step s =
        PickUp("get_unlittorch", "inv_unlittorch", "chest", {.looks = {Delete("spr_chest_unlittorch_sh")}});
    s.opens = {On("obj_chest_ho_root")};
    s.follow = [] {
      RmCave* r = Loaded();
      CaveChest* c = r ? r->chest() : nullptr;
      if (!c) return;
      // LoadHo can fail to build the game, so the pointer is tested again before Begin.
      if (!c->ho()) c->LoadHo();
      if (c->ho()) c->ho()->Begin();
    };
    chest.steps.push_back(std::move(s));
  }
  {
    Step s;
    s.event = "win_chestminiho";
    s.form = Form::Win;
    // The hint and the use place point at the torch's root object, the same one that
    // get_unlittorch switches on.
    s.use_place = "obj_chest_ho_root";  // the small game has no zone of its own
    // The game's reward shows it as the win begins; once marked, the bar has it.
    s.begins = Unless({"win_chestminiho"}, {Show("spr_chest_goldhorse"), Input("spr_chest_goldhorse", true)});
    s.opens = {On("gfx_chest_carpenter_zone")};
    s.after_logic = [] { intf().InventoryItemAdd({"inv_goldhorse", "spr_chest_goldhorse"}); };
    s.hands = "inv_goldhorse";
    s.customhint = [] { eng::CallIf(kRoom, "win_chestminiho_hint"); };
    chest.steps.push_back(std::move(s));
  }

  Table fireplace = ZoomInTable(kRoom, "zz_fireplace", "gzz_cave_fireplace");
  {
    Step s = UseOn("use_spoke", "inv_spoke", "fireplace",
                   {.anim = "anm_fireplace_anm_use_pin", .seq = "use_pin", .sound = "aud_use_spoke_cave"});
    s.looks = {Held("anm_fireplace_anm_use_pin", "use_pin")};
    s.after_logic = [] {
      if (eng::Exists("spr_fireplace_ember")) eng::O("spr_fireplace_ember").input(true).active(true);
    };
    // For the animation the spoke and the fire are lifted to 35 and 35.1, and the follow lowers
    // them to 31.1 and 31.9. The fire stays just above the spoke both times.
    s.prelude = [](std::function<void()> go) {
      Apply({Z("anm_fireplace_anm_use_pin", 35), Z("anm_fireplace_anm_fire", 35.1)});
      go();
    };
    s.follow = [] {
      Apply({Z("anm_fireplace_anm_use_pin", 31.1), Z("anm_fireplace_anm_fire", 31.9)});
    };
    // The ember comes out by itself; a start between the two gives it then.
    s.chained = {"get_ember"};
    fireplace.steps.push_back(std::move(s));
  }
  {
    // Taking the ember removes the spoke's animation object, whose last picture the step before
    // holds in place.
    Step s = PickUp("get_ember", "inv_ember", "fireplace", {.looks = {Delete("anm_fireplace_anm_use_pin")}});
    s.follow = [] {
      if (eng::Exists("spr_fireplace_ember")) eng::O("spr_fireplace_ember").visible(true);
    };
    fireplace.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn(
        "use_angelfigurine", "inv_angelfigurine", "fireplace",
        {.anim = "anm_fireplace_anm_use_angel", .seq = "use_angel", .sound = "aud_use_angelfigurine_cave"});
    s.looks = {Held("anm_fireplace_anm_use_angel", "use_angel")};
    s.opens = {On("gfx_fireplace_clk_angelfigurinetouch_zone")};
    fireplace.steps.push_back(std::move(s));
  }
  {
    // The figurine's touch opens the hiding place. The prelude switches the note, the key and the
    // star on before go starts the animation, so they are already there when it opens.
    Step s;
    s.event = "clk_angelfigurinetouch";
    s.form = Form::Click;
    s.zone = "gfx_fireplace_clk_angelfigurinetouch_zone";
    s.anim = "anm_fireplace_anm_use_angel";
    s.seq = "click_angel";
    s.sound = "aud_clk_angelfigurinetouch_cave";
    s.prelude = [](std::function<void()> go) {
      Apply({On("spr_fireplace_note_small"), On("spr_fireplace_guardkey"), On("spr_fireplace_star1")});
      go();
    };
    s.looks = {Held("anm_fireplace_anm_use_angel", "click_angel"), Alpha("spr_cave_angel", 1),
               Alpha("spr_cave_cap_close", 0), Alpha("spr_cave_cap_open", 1), On("spr_fireplace_note_small"),
               On("gfx_fireplace_guardkey"), On("gfx_fireplace_star1")};
    s.opens = {On("spr_fireplace_guardkey"), On("spr_fireplace_star1")};
    fireplace.steps.push_back(std::move(s));
  }
  fireplace.steps.push_back(
      PickUp("get_guardkey", "inv_guardkey", "fireplace", {.looks = {Delete("spr_cave_guardkey")}}));
  fireplace.steps.push_back(PickUp("get_star1", "inv_star1", "fireplace",
                                   {.looks = {Delete("spr_fireplace_star1_sh"), Delete("spr_cave_star1")}}));
  return MoveTables(rm, treasury, chest, fireplace);
}

}  // namespace

// The flashback's click gets an operation of its own here, since it plays pages and needs the
// room's members.
RmCave::RmCave() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [] { SoundEnv("aud_cave_env"); }, [this] { Open(); }});
  Def("clk_flashback1", [this](const Args&) -> Value { return ClkFlashback(), Value(); });
}

RmCave::~RmCave() = default;

// Starts by dropping any flashback left from an earlier load. The chest is built before the steps
// are installed, as their callbacks reach it through the room, and Clear empties the kit so that
// Install begins afresh.
void RmCave::Init() {
  flashback_show_.reset();
  DefineZoomIns();
  ld().NoteInit("spr_fireplace_note_small", "spr_fireplace_note_big");
  NoteReaction portrait;
  portrait.text = "bbt_cave_note";
  ld().NoteInit("spr_cave_portrait_small", "spr_cave_portrait_big", portrait);
  chest_ = std::make_unique<CaveChest>(*this, kit_);
  kit_.Clear();
  kit_.Install(Tables);
  // The buttons look the dial up when pressed, because it is built later, on first need, and may
  // not exist at all once the chest is won.
  kit_.DefButtons({{"zz_chest", [this] { if (chest_ && chest_->dial()) chest_->dial()->Reset(); },
                    [this] { if (chest_ && chest_->dial()) chest_->dial()->Skip(); }}});
  // The secrets scene gives its own reward; the cave only loses the gate.
  cmn().AddSubscriber("win_secrets", [] {
    if (Done("win_secrets") && eng::Exists("gho_cave_secrets"))
      eng::O("gho_cave_secrets").visible(false).input(false);
  }, kRoom);
}

void RmCave::DefineZoomIns() {
  if (!Subroom::Get()) return;
  SubroomTable* treasury = ZoomIn("zz_treasury");
  treasury->Def("PreOpen", [](const Args&) -> Value {
    // True from the rose's use until the diamond is taken. An opening in that span sets the armlet
    // back to its first frame and leaves just the first click live, so an interrupted flashback
    // can be played again.
    if (Done("use_rose") && !Done("clk_preflashback1")) {
      if (eng::Exists(kArmlet)) eng::O(kArmlet).set_frame("clikc_armlet", 0);
      if (eng::Exists(kPreZone)) eng::O(kPreZone).enable(true);
      if (eng::Exists(kFlashZone)) eng::O(kFlashZone).enable(false);
    }
    return {};
  });
  SubroomTable* chest = ZoomIn("zz_chest");
  chest->Def("PreOpen", [this](const Args&) -> Value {
    if (!chest_) return {};
    // The small game is asked for at each opening and decides itself whether its panel shows. The
    // dial is needed just between the code's use and the win.
    chest_->LoadHo();
    if (Done("use_code") && !Done("win_chest")) chest_->LoadDial();
    return {};
  });
  // A win still playing is finished by CloseZoom, since its animations stop with the zoom-in.
  chest->Def("Close", [this](const Args&) -> Value {
    if (chest_) chest_->CloseZoom();
    return {};
  });
  ZoomIn("zz_fireplace");
}

void RmCave::Open() {
  kit_.Enter("opn_cave", kRoom);
  // The tips are asked for at each opening of the room, besides those that single steps ask for in
  // their follow.
  for (const char* t : {"tutorial_map1", "tutorial_deploy", "tutorial_hosparkles"}) Tip(t);
}

// A flashback click: its pages stand in for the animation, and the diamond
// marks it.
void RmCave::ClkFlashback() {
  if (!kit_.Claim("clk_flashback1")) return;
  cmn().CallEventHandler("clk_flashback1_beg");
  kit_.Hold("clk_flashback1");
  // Both flashback hooks must be present. The answer is kept in a variable and passed to the
  // timer, so that setup and start half a second later follow the same path.
  const bool frame = ld().FlashbackInit.Has() && ld().FlashbackShow.Has();
  if (frame)
    ld().FlashbackInit.Traced(
              {"obj_treasury_vid_flashback1_root", Value([this] { FlashbackEnd(); }), "vid_treasury_vid_flashback_",
               "str_treasury_vid_flashback_", "vid_cave_vid_flashback_rupert2_", 0, "aud_flashback_rupert2_",
               Value()});
  CloseZoom();
  After(0.5, [this, frame] {
    // The lock goes before the pages start, because they need clicks, while the claim stays until
    // FlashbackDone. FlashbackEnd depends on it to tell the first ending from a second.
    kit_.FreeLock("clk_flashback1");
    if (!frame) {
      // Without the flashback's frame the story goes on as after its last panel.
      eng::Log("rm_cave: no flashback frame; the armlet's story ends at once");
      FlashbackEnd();
      return;
    }
    SoundTheme("aud_flashback_mus", true);
    SoundSfx(0);
    // The member keeps the page sequence alive while it runs. The SoundSfx(0) call above serves
    // the first panel, so the callback repeats it just from n = 2 on.
    flashback_show_ = FlashbackSteps(
        kFlashbackPanels, [this] { FlashbackEnd(); }, [](int n) {
          if (n > 1) SoundSfx(0);
        });
  });
}

void RmCave::FlashbackEnd() {
  // The last page's continue and the dialog's skip: the first ends it.
  if (!kit_.Ending("clk_flashback1")) return;
  // The input is held once more, so nothing can be clicked while the pages go and the treasury
  // comes back.
  kit_.Hold("clk_flashback1");
  ld().FlashbackHide();
  After(0.5, [this] { FlashbackReopen(); });
}

void RmCave::FlashbackReopen() {
  // Dropped here and not in FlashbackEnd, which may have been called from the sequence itself and
  // would then destroy the callback it is running in.
  flashback_show_.reset();
  if (CommonImpl* ci = CommonImpl::Get()) {
    std::optional<eng::Point2> at;
    if (eng::Exists(kTreasuryGate)) at = eng::O(kTreasuryGate).world();
    // The treasury opens as if its gate had been pressed; without the gate object the position
    // stays empty.
    ci->Gate_MDown(kTreasuryGate, at);
  }
  // Set after the gate's call, because the treasury's PreOpen puts the armlet on clikc_armlet
  // while the first click is unmarked. clikc_armlet1 is the sequence that get_diamond then plays.
  if (eng::Exists(kArmlet)) eng::O(kArmlet).set_frame("clikc_armlet1", 0);
  if (eng::Exists(kDiamond)) eng::O(kDiamond).visible(true).active(true);
  // The wait gives the zoom-in time to open before the diamond is taken by itself, without a click
  // from the player.
  After(1.3, [this] { kit_.Get("get_diamond"); });
}

// Called from get_diamond's follow, so the claim ends when the diamond's step has run and not with
// the last page.
void RmCave::FlashbackDone() {
  kit_.Release("clk_flashback1");
}

}  // namespace game
