/*
 * Describes the entry room's story as tables of steps and runs by hand the parts that do not fit
 * them: the two-video intro, the companion's pick-up and the flashback. Init installs the tables
 * and creates the two tile puzzles, which are built later, when a zoom-in opens or a step calls
 * for them. On a first entry PreOpen starts the intro, whose end also gives the companion.
 * Sequences written by hand claim their event, hold it while they play and finish it through kit_,
 * and the flags and locks keep a skip and a natural end from both taking effect.
 */
#include "game/levels/level/rm_entrypoint/rm_entrypoint.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/levels/level/rm_entrypoint/entrypoint_tiles.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_entrypoint";
constexpr const char* kPreintro = "vid_entrypoint_vid_preintro";
constexpr const char* kIntro = "vid_entrypoint_vid_intro";
constexpr const char* kContinue = "obj_int_dialog_video_continue";
constexpr const char* kVideoInput = "obj_int_dialog_video_input";
constexpr const char* kRopeVideo = "vid_entrypoint_dog_take_a_rope";
constexpr const char* kHelperDrag = "obj_helper_cursor_drag";
constexpr int kFlashbackSlides = 5;

// The widgets the intro hides while it plays.
constexpr const char* kIntroWidgets[] = {"InterfaceWidget_Inventory", "InterfaceWidget_BtnHint",
                                         "InterfaceWidget_BtnGuide", "InterfaceWidget_BtnMenu",
                                         "InterfaceWidget_BtnMap"};

// Builds one table for the room and one for each of three zoom-ins. The steps depend on one
// another across tables: the lasso opens the window, where the shield part and the second cup are
// found; the cups open the way to the jack, which opens the gate; the shield part leads to the
// knight's puzzle and the cave.
std::vector<Table> Tables() {
  const std::string room = kRoom;
  Table rm = RoomTable(room);
  {
    // The intro's end gives the companion.
    Step s = FirstEntry(room);
    s.chained = {"get_helper"};
    rm.steps.push_back(std::move(s));
  }
  {
    Step s;
    s.event = "get_helper";
    s.zone = "gfx_entrypoint_helper";
    s.from = "spr_entrypoint_helper";
    s.looks = {Delete("spr_entrypoint_helper")};
    // Replaces the usual inventory gain: the companion is added to the level and to the interface
    // rather than to the bar.
    s.inv = [] {
      eng::CallIf("level", "HelperAdd");
      intf().HelperGet();
    };
    rm.steps.push_back(std::move(s));
  }
  {
    // This first look opens the knight, the bas-relief, the companion's zone and the lasso's zone
    // together, so the room's main tasks start from it.
    Step s =
        ClickOn("clk_firstclick1", "entrypoint",
                {.opens = {On("gzz_entrypoint_knight"), On("gzz_entrypoint_basrelief"),
                           On("gfx_entrypoint_helper_entrypoint_zone"), On("gfx_entrypoint_lasso_zone")}});
    s.follow = [] { Tip("tutorial_helper"); };
    rm.steps.push_back(std::move(s));
  }
  {
    // The companion pulls the rope down: its video stands in for the rope,
    // and the lasso falls into the bar at once.
    Step s = UseOn("use_helper_entrypoint", kHelperDrag, "entrypoint",
                   {.sound = kSilent, .looks = {Delete("spr_entrypoint_rope")}});
    s.inv = [] {};  // the companion is no inventory item
    s.companion = true;
    Play rope = VideoAt(kRopeVideo, "aud_use_helper_entrypoint", kRoom);
    // Fades the still rope into the video over half a second. Without either object the fade is
    // left out.
    rope.before = [] {
      if (eng::Exists("spr_entrypoint_rope") && eng::Exists(kRopeVideo))
        ld().Anim.SwitchByAlpha("spr_entrypoint_rope", kRopeVideo, 0.5);
    };
    s.then = {std::move(rope)};
    // The lasso's pick-up is chained to this use, so the player does not have to click for it.
    s.chained = {"get_lasso"};
    s.follow = [] {
      // The video has taken the rope's place on screen, so it is removed only here, after the
      // step.
      Del(kRopeVideo);
      ld().ShowBbt("bbt_entrypoint_after_use_helper");
    };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s;
    s.event = "get_lasso";
    s.zone = "gfx_entrypoint_lasso";
    s.from = "spr_entrypoint_lasso";
    s.opens = {On("gfx_entrypoint_jack_zone")};
    s.inv = [] { intf().InventoryItemAdd({"inv_lasso", ""}); };
    s.hands = "inv_lasso";
    s.follow = [] { Tip("tutorial_use"); };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_lasso", "inv_lasso", "entrypoint",
                   {.anim = "anm_entrypoint_anim_entrypoint_ladder",
                    .seq = "use_rope",
                    .sound = "aud_use_lasso_entrypoint"});
    // The ladder's resting look is the first frame of a separate end sequence, not the last frame
    // of use_rope.
    s.looks = {Frame("anm_entrypoint_anim_entrypoint_ladder", "use_rope_end", 0)};
    s.opens = {On("gzz_entrypoint_window")};
    s.follow = [] { Tip("tutorial_zz"); };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_jack", "inv_jack", "entrypoint",
                   {.anim = "anm_entrypoint_anim_entrypoint_gate",
                    .seq = "gate_open",
                    .sound = "aud_use_jack_entrypoint"});
    // The animated gate gives way to a separate opened one, and the step leads straight into the
    // minotaur's dialogue, whose own step opens the exit to the square.
    s.looks = {Delete("anm_entrypoint_anim_entrypoint_gate"), Show("anm_entrypoint_anim_entrypoint_gate_opened")};
    s.opens = {On("gfx_entrypoint_dlg_entrypoint_minotaur1_zone")};
    s.into = "dlg_entrypoint_minotaur1";
    rm.steps.push_back(std::move(s));
  }
  {
    TalkFrame talk;
    talk.who = "minotaur1";
    talk.phrases = 3;
    talk.character = "anm_entrypoint_anim_entrypoint_minotaur";
    talk.voices = {"aud_entrypoint_minotaur1_1_voc", "aud_entrypoint_minotaur1_2_voc"};
    talk.remark = "bbt_entrypoint_after_dlg_minotaur1";
    rm.steps.push_back(TalkOn("dlg_entrypoint_minotaur1", "entrypoint", std::move(talk),
                              {.looks = {On("anm_entrypoint_anim_entrypoint_minotaur")},
                               .opens = {Exit("grm_entrypoint_square")}}));
  }

  Table window = ZoomInTable(room, "zz_window", "gzz_entrypoint_window");
  {
    Step s =
        PickUp("get_shieldpart", "inv_shieldpart", "window", {.looks = {Delete("spr_window_sh_shieldpart")}});
    s.follow = [] { Tip("tutorial_hint"); };
    window.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_glass", "inv_glass", "window",
                   {.anim = "anm_window_anm_glass", .seq = "fabric", .sound = "aud_use_glass_entrypoint"});
    // The cut fabric replaces the whole one and uncovers the cupboard; the rose and the second cup
    // can be taken only from then on.
    s.looks = {Held("anm_window_anm_glass", "fabric"), Show("spr_entrypoint_zz_window_cupboard"),
               Delete("spr_entrypoint_window_fabric"), Show("spr_entrypoint_window_fabric_cut")};
    s.opens = {On("spr_window_rose1"), On("spr_window_cup2")};
    window.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_rose1", "inv_rose", "window");
    Collected(s, "ProcessGetRoseAll");
    window.steps.push_back(std::move(s));
  }
  window.steps.push_back(PickUp("get_cup2", "inv_cup2", "window", {.looks = {Delete("spr_window_sh_cup2")}}));
  // Both runes share one step shape, and the names are built from the number: for "1" the step is
  // use_rune1 with inv_rune1 and the sequence rune_1.
  for (const char* n : {"1", "2"}) {
    const std::string num = n;
    Step s = UseOn("use_rune" + num, "inv_rune" + num, "window",
                   {.anim = "anm_window_anm_rune_" + num,
                    .seq = "rune_" + num,
                    .sound = "aud_use_rune" + num + "_entrypoint"});
    s.looks = {Show("spr_entrypoint_rune_" + num), Held("anm_window_anm_rune_" + num, "rune_" + num)};
    // Both uses are required before the puzzle's zone opens, so the runes can go in either order.
    s.needs = Requirements(std::vector<std::string>{"use_rune1", "use_rune2"});
    s.opens = {On("gfx_window_win_window_zone")};
    s.after_logic = [] {
      if (CommonImpl* impl = CommonImpl::Get()) impl->mmgZoomInit("win_window");
    };
    // Runs after either rune. RunesSet returns at once while the other one is missing, so only the
    // second rune opens the puzzle.
    s.follow = [] { eng::CallIf(kRoom, "RunesSet"); };
    window.steps.push_back(std::move(s));
  }
  {
    // The tile game raises this event through EntrypointTiles::WinWindow, which plays the box's
    // opening; the step holds the looks and the two finds that the opening uncovers.
    Step s;
    s.event = "win_window";
    s.form = Form::Win;
    s.zone = "gfx_window_win_window_zone";
    // The rune animations go when the win begins, while the cover and the rune sprites belong to
    // the final looks.
    s.begins = {Delete("anm_window_anm_rune_1"), Delete("anm_window_anm_rune_2")};
    s.looks = {Delete("spr_entrypoint_zz_window_cover"), Delete("spr_entrypoint_rune_1"),
               Delete("spr_entrypoint_rune_2"), Delete("spr_entrypoint_window_coverclose"),
               Held("anm_window_anm_box", "cover_open"), Show("spr_entrypoint_window_coveropen")};
    s.opens = {On("spr_window_bronzekey"), On("spr_window_coin")};
    window.steps.push_back(std::move(s));
  }
  {
    Step s =
        PickUp("get_bronzekey", "inv_bronzekey", "window", {.looks = {Delete("spr_window_sh_bronzekey")}});
    s.follow = [] { eng::E().platform().Service("rating_prompt"); };
    window.steps.push_back(std::move(s));
  }
  window.steps.push_back(PickUp("get_coin", "inv_coin", "window", {.looks = {Delete("spr_window_sh_coin")}}));

  Table basrelief = ZoomInTable(room, "zz_basrelief", "gzz_entrypoint_basrelief");
  for (const char* n : {"1", "2"}) {
    const std::string num = n, other = num == "1" ? "2" : "1";
    Step s = UseOn("use_cup" + num, "inv_cup" + num, "basrelief",
                   {.anim = "anm_basrelief_anm_" + num,
                    .seq = "goblet" + num,
                    .sound = "aud_use_cup" + num + "_entrypoint"});
    // The second cup opens the lattice before it counts.
    s.then = {{"anm_basrelief_anm", "open", "aud_cups_opn", Requirements("use_cup" + other)}};
    // With one cup in place only its own goblet look applies. With both, the cups' zone and the
    // lattice go, the open lattice frame is held and the jack can be taken. If cup 2 comes first,
    // cup 1's use finds use_cup2 done and plays the opening.
    const Requirements both(std::vector<std::string>{"use_cup1", "use_cup2"});
    s.looks = {Held("anm_basrelief_anm_" + num, "goblet" + num), Show("spr_entrypoint_goblet" + num),
               When(both, Delete("gfx_basrelief_cups_zone")), When(both, Delete("spr_entrypoint_lattice")),
               When(both, Held("anm_basrelief_anm", "open"))};
    s.needs = both;
    s.opens = {On("spr_basrelief_jack")};
    basrelief.steps.push_back(std::move(s));
  }
  basrelief.steps.push_back(
      PickUp("get_jack", "inv_jack", "basrelief",
             {.looks = {Delete("spr_basrelief_sh_jack"), Delete("spr_entrypoint_jack")}}));

  Table knight = ZoomInTable(room, "zz_knight", "gzz_entrypoint_knight");
  // Taking the pendant also turns on the shield part's zone, so the part cannot be set in place
  // before the pendant is gone.
  knight.steps.push_back(
      PickUp("get_goldpendant", "inv_goldpendant", "knight",
             {.looks = {Delete("spr_knight_pendant_sh"), Delete("spr_entrypoint_goldpendant"),
                        Tag("obj_knight_goldpendant", "pendant"), Tag("obj_knight_pendant_sh", "pendant_sh"),
                        Delete("obj_knight_goldpendant_dop"), On("gfx_knight_shieldpart_zone")}}));
  {
    Step s = UseOn(
        "use_shieldpart", "inv_shieldpart", "knight",
        {.anim = "anm_knight_anm_use", .seq = "use_shield_part", .sound = "aud_use_shieldpart_entrypoint"});
    s.looks = {Held("anm_knight_anm_use", "use_shield_part"), Alpha("obj_knight_win_knight_nozoom", 1),
               Frame("anm_knight_anm", "open1", 0), Frame("anm_entrypoint_anim_entrypoint_shield", "shield_state2", 0)};
    // The puzzle's view takes input only after the use has ended; during the fade it is visible
    // but does not yet answer clicks.
    s.after_end = [] {
      if (eng::Exists("obj_knight_win_knight_nozoom")) eng::O("obj_knight_win_knight_nozoom").input(true);
    };
    s.opens = {On("gfx_knight_win_knight_zone")};
    // The puzzle's view fades in before the use ends.
    s.then = {FadeTo("obj_knight_win_knight_nozoom", 0, 1, 0.5)};
    // The zoom-in is already open here, so its PreOpen will not run again to load the puzzle. The
    // load is called directly, and LoadKnight shows the game because use_shieldpart is now done.
    s.follow = [] {
      eng::CallIf(kRoom, "win_knight_load");
      Tip("tutorial_mg");
    };
    knight.steps.push_back(std::move(s));
  }
  {
    // EntrypointTiles::WinKnight plays the shield's opening for this event. The step leaves the
    // shield at the end frame and opens the exit to the cave.
    Step s;
    s.event = "win_knight";
    s.form = Form::Win;
    s.zone = "gfx_knight_win_knight_zone";
    s.begins = {Delete("anm_knight_anm_use")};
    s.looks = {Frame("anm_entrypoint_anim_entrypoint_shield", "open_shield_end", 0), Held("anm_knight_anm", "open")};
    s.opens = {Exit("grm_entrypoint_cave")};
    knight.steps.push_back(std::move(s));
  }
  return MoveTables(rm, window, basrelief, knight);
}

}  // namespace

RmEntrypoint::RmEntrypoint() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmEntrypoint::~RmEntrypoint() = default;

void RmEntrypoint::Init() {
  intro_ending_ = false;
  DefineZoomIns();
  DefineSequences();
  // A new object on each Init drops the games of the previous load, so the boards are built again
  // from their saved state.
  puzzles_ = std::make_unique<EntrypointTiles>(*this, kit_);
  // The old steps are cleared before the tables are installed; in the other order the new ones
  // would be lost.
  kit_.Clear();
  kit_.Install(Tables);
  // The companion's pick-up also has a live set, which the intro runs.
  CmnHub& c = cmn();
  // IntroEnd raises get_helper_beg and get_helper_end itself, without going through GetHelper.
  // These subscribers carry out the step's gain, beginning, end and logic at that point.
  c.AddSubscriber("get_helper_end", [this] { kit_.Inv("get_helper"); }, kInstant);
  c.AddSubscriber("get_helper_beg", [this] { kit_.Beg("get_helper"); }, kRoom);
  c.AddSubscriber("get_helper_end", [this] { kit_.End("get_helper"); }, kRoom);
  c.AddSubscriber("get_helper_end", [this] { kit_.Logic("get_helper"); }, kInstant);
  // The helper's drop counts as the companion's drag object.
  if (CommonImpl* impl = CommonImpl::Get())
    if (auto it = impl->hint.find("use_helper_entrypoint"); it != impl->hint.end()) it->second.inv_obj = kHelperDrag;
  // Only the two zoom-ins with tile puzzles get reset and skip. puzzles_ is looked up at the
  // press, so the buttons reach whichever object Init made last.
  std::vector<PlaceButtons> buttons;
  for (const char* zz : {"zz_window", "zz_knight"})
    buttons.push_back({zz, [this, zz] { if (puzzles_) puzzles_->Button(zz, "Reset"); },
                       [this, zz] { if (puzzles_) puzzles_->Button(zz, "Skip"); }});
  kit_.DefButtons(std::move(buttons));
}

void RmEntrypoint::DefineZoomIns() {
  if (!Subroom::Get()) return;
  SubroomTable* knight = ZoomIn("zz_knight");
  // The puzzle is loaded before the view opens, so its tiles are already in place when it appears.
  // Opening the view again is harmless, as Build does nothing when the game exists.
  knight->Def("PreOpen", [this](const Args&) -> Value { return eng::CallIf(kRoom, "win_knight_load"), Value(); });
  knight->Def("Open", [](const Args&) -> Value { return Tip("tutorial_mg"), Value(); });
  ZoomIn("zz_basrelief");
  SubroomTable* window = ZoomIn("zz_window");
  window->Def("PreOpen", [this](const Args&) -> Value { return eng::CallIf(kRoom, "win_window_load"), Value(); });
  window->Def("Open", [](const Args&) -> Value { return Tip("tutorial_get"), Value(); });
}

void RmEntrypoint::DefineSequences() {
  Def("get_helper", [this](const Args&) -> Value { return GetHelper(), Value(); });
  Def("clk_firstclick1", [this](const Args&) -> Value { return ClkFirstclick1(), Value(); });
  Def("RunesSet", [this](const Args&) -> Value { return RunesSet(), Value(); });
  Def("SwitchFrase", [this](const Args& a) -> Value {
    return kit_.Phrase(eng::Arg(a, 0).str(), int(eng::Arg(a, 1).num(0))), Value();
  });
}

// On a first entry the room's ambient sound is left to IntroEnd, so that it does not play under
// the videos.
void RmEntrypoint::PreOpen() {
  if (!Done("opn_entrypoint")) {
    IntroStart();
    return;
  }
  SoundEnv("aud_entrypoint_env");
}

void RmEntrypoint::Open() {
  for (const char* t : {"tutorial_question", "tutorial_helper", "tutorial_use", "tutorial_zz", "tutorial_hint",
                        "tutorial_task", "tutorial_navigation"})
    Tip(t);
}

// By hand, not IntroFrame: two videos with the letter's press between them; the fade marks the entry.
void RmEntrypoint::IntroStart() {
  // The intro runs as a chain: the first video, the letter with its continue button, the second
  // video, then IntroEnd. The flag is cleared here and tested at the start of the later stages,
  // because a skip can end the intro between any two of them.
  intro_ending_ = false;
  for (const char* w : kIntroWidgets) intf().WidgetSetVisible({w, false, false});
  if (eng::Exists(kPreintro)) eng::O(kPreintro).alpha(1);
  Attach(kPreintro, kRoom);
  Attach(kIntro, kRoom);
  // The second video is attached but invisible until IntroContinue needs it.
  if (eng::Exists(kIntro)) eng::O(kIntro).alpha(0);
  // The dialog gets IntroEnd as its callback, so a skip ends the intro in the same way as the
  // second video's own end.
  intf().DialogVideoShow({"", 1, Value([this] { IntroEnd(); }), 1});
  Later([this] {
    if (intro_ending_) return;
    SoundVid("aud_intro1");
    if (eng::Exists(kPreintro)) eng::O(kPreintro).video_play([this] { IntroLetter(); });
    ld().VideoSubtitleVocStart(
                {eng::Json::array({eng::Json::array({"srt_entrypoint_preintroletter", nullptr, 18})})});
  });
}

void RmEntrypoint::IntroLetter() {
  // Reached when the first video has finished. A skip may have ended the intro by then, and the
  // letter's music and button must not appear over the room.
  if (intro_ending_) return;
  SoundTheme("aud_letter_mus", false);
  SoundVoice("aud_intro_voc");
  if (eng::Exists(kContinue)) eng::O(kContinue).active(true).visible(true);
  // A press on the video area goes on to the second video. IntroContinue and IntroEnd both take
  // this handler off again.
  if (eng::Exists(kVideoInput)) eng::O(kVideoInput).on(eng::Ev::Down, [this] { IntroContinue(); });
}

void RmEntrypoint::IntroContinue() {
  if (intro_ending_) return;
  // The letter's subtitle may not have come yet: it must not come on the next video.
  ld().VideoSubtitleVocStop();
  intf().DialogVideoSubtitleHide();
  if (eng::Exists(kContinue)) eng::O(kContinue).active(false).visible(false);
  // Removing the handler keeps a second press from starting the next video twice.
  if (eng::Exists(kVideoInput)) eng::O(kVideoInput).off(eng::Ev::Down);
  // The second video becomes visible before the first is deleted in the delayed call, so the room
  // does not show through between them.
  if (eng::Exists(kIntro)) eng::O(kIntro).alpha(1);
  Later([this] {
    if (intro_ending_) return;
    if (eng::Exists(kPreintro)) eng::O(kPreintro).del();
    if (eng::Exists(kIntro)) eng::O(kIntro).video_play([this] { IntroEnd(); });
    SoundVoice(0);
    SoundVid("aud_intro2");
  });
}

void RmEntrypoint::IntroEnd() {
  // The skip button and the video's end may both come: one ending only.
  if (intro_ending_) return;
  intro_ending_ = true;
  intf().DialogVideoSubtitleHide();
  SoundVid(0);
  // The lock is shared with the fade's callback and released there, which keeps the player from
  // acting while the last picture fades.
  SharedLock lock = TakeShared();
  intf().DialogVideoHide();
  for (const char* w : kIntroWidgets) intf().WidgetSetVisible({w, true, true});
  if (eng::Exists(kContinue)) eng::O(kContinue).active(false).visible(false);
  if (eng::Exists(kVideoInput)) eng::O(kVideoInput).off(eng::Ev::Down);
  std::string video = kIntro;
  // Whether the first video still exists tells which one is on screen. If the skip came before the
  // second took over, the first is faded out and the second, never shown, is deleted; otherwise
  // the second is faded.
  if (eng::Exists(kPreintro)) {
    video = kPreintro;
    if (eng::Exists(kIntro)) eng::O(kIntro).del();
  }
  if (eng::Exists(video)) eng::O(video).alpha(1);
  Attach(video, kRoom);
  cmn().CallEventHandler("get_helper_beg");
  cmn().CallEventHandler("get_helper_end");
  // Paused so that a still picture fades away over the next 0.4 seconds.
  if (eng::Exists(video)) eng::O(video).video_pause();
  kit::Fade(video, 1, 0, 0.4, [video, lock] {
    if (eng::Exists(video)) eng::O(video).del();
    lock->Release();
    // Both events are marked done before the opn_entrypoint handlers run, so code they call
    // already sees the intro and the companion's pick-up as finished.
    cmn().SetEventDone("opn_entrypoint");
    cmn().SetEventDone("get_helper");
    cmn().CallEventHandler("opn_entrypoint");
    if (CommonImpl* impl = CommonImpl::Get()) impl->ShowBbtOpn(kRoom);
    SoundEnv("aud_entrypoint_env");
    Tip("tutorial_question");
  });
}

// The companion's pick-up flies to the map button, not the bar.
void RmEntrypoint::GetHelper() {
  if (!kit_.Claim("get_helper")) return;
  cmn().CallEventHandler("get_helper_beg");
  kit_.Hold("get_helper");
  // Both ways out use this ending. If the sprite or the fly animation is missing, it is run by
  // Later instead, so the event held above is still finished.
  auto end = [this] {
    kit_.Finish("get_helper");
    intf().HelperReturn();
  };
  if (eng::Exists("spr_entrypoint_helper") && intf().inventory.StdItemFlyAnimation.Has())
    intf().inventory.StdItemFlyAnimation.Traced(
              {"spr_entrypoint_helper", "obj_int_button_map_point_for_cube", Value(end), 0});
  else
    Later(end);
}

// A flashback click: the pages stand in for the animation.
void RmEntrypoint::ClkFirstclick1() {
  if (!kit_.Claim("clk_firstclick1")) return;
  cmn().CallEventHandler("clk_firstclick1_beg");
  kit_.Hold("clk_firstclick1");
  Later([this] {
    if (!ld().FlashbackInit.Has() || !ld().FlashbackShow.Has()) {
      // Without the flashback's frame the story goes on as after its last slide.
      eng::Log("rm_entrypoint: no flashback frame; the first look ends at once");
      FlashbackEnd();
      return;
    }
    ld().FlashbackInit.Traced(
              {"obj_entrypoint_vid_flashback1_root", Value([this] { FlashbackEnd(); }),
               "vid_entrypoint_vid_flashback_", "str_entrypoint_vid_flashback_",
               "vid_entrypoint_vid_rupert_flashback_", 0, "aud_flashback_rupert1_", Value()});
    // The lock is given back while the slides are shown, as the player has to click through them.
    // FlashbackEnd takes hold again for the closing.
    kit_.FreeLock("clk_firstclick1");
    flashback_show_ = FlashbackSteps(kFlashbackSlides, [this] { FlashbackEnd(); });
  });
}

void RmEntrypoint::FlashbackEnd() {
  // The last slide's continue and the dialog's skip: the first ends it.
  if (!kit_.Ending("clk_firstclick1")) return;
  kit_.Hold("clk_firstclick1");
  ld().FlashbackHide();
  // Waits 0.6 seconds after the hide is asked for, then finishes the step. flashback_show_ is
  // dropped here and not earlier, because its own callback may be what called FlashbackEnd.
  if (CommonImpl* impl = CommonImpl::Get())
    impl->StartTimer("", 0.6, [this] {
      flashback_show_.reset();
      kit_.Finish("clk_firstclick1");
    }, false);
}

void RmEntrypoint::RunesSet() {
  if (!Done("use_rune1") || !Done("use_rune2")) return;
  // The puzzle has to be built before the press opens its overlay, or the view would come up
  // without its tiles prepared.
  eng::CallIf(kRoom, "win_window_load");
  // The zone's own mouse-down opens the puzzle's overlay, as a click would.
  Press("gfx_window_win_window_zone");
}

}  // namespace game
