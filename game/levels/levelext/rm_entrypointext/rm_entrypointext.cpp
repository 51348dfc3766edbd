/*
 * Runs a room's story: four tables of steps say what is picked up, used or clicked, and the
 * module's methods handle a talk with its video and the ends of two puzzles. Init installs the
 * tables and event handlers, PreOpen starts the intro or the room's sound and may show the search,
 * and Open finishes a search found already solved. SearchFinish and ChipsFinish hold their step
 * until its last animation is over. In the tables a step's opens list turns on what the player can
 * reach next, so an id changed in one place breaks that chain.
 */
#include "game/levels/levelext/rm_entrypointext/rm_entrypointext.h"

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

constexpr const char* kRoom = "rm_entrypointext";
constexpr const char* kIntro = "vid_entrypointext_vid_intro";
constexpr const char* kWindowVideo = "vid_entrypointext_vid_window";
constexpr const char* kTalk = "dlg_entrypointext_risalionext1";
constexpr const char* kFigure = "anm_entrypointext_risalionext1";
constexpr const char* kInvHub = "levelext_inv_hub";
constexpr const char* kChipsZone = "gfx_buffetext_win_buffetext_zone";
constexpr const char* kChipsZoom = "obj_buffetext_win_buffetext_zoom";
constexpr const char* kBasket = "anm_buffetext_anm_idle_breadbasket";
constexpr const char* kDoors = "anm_buffetext_anm_buffet_doors";
constexpr const char* kDoor1 = "anm_buffetext_anm_buffet_use_door1";
constexpr const char* kDoor2 = "anm_buffetext_anm_buffet_use_door2";
constexpr const char* kSofa = "anm_sofaext_anm_sofa";
constexpr const char* kSill = "anm_windowsillext_anm_windowsill";
constexpr const char* kWindow = "anm_entrypointext_open_window";
constexpr const char* kMain = "anm_entrypointext_anm_entrypoint";
constexpr const char* kStormGate = "gmg_entrypointext_stormext";

// Level loads so far: a callback of an earlier load (the room is made anew
// at each) ends without touching the story.
int& Loads() {
  // Init raises the number, and a delayed callback keeps the one it was made under. Made under 3
  // and fired after the next Init has set 4, it returns at once.
  static int loads = 0;
  return loads;
}

// A bird into its door; the second one opens both doors together.
Step Bird(const std::string& bird, int door, const std::string& other) {
  // The ruby bird comes with door 2 and the emerald bird with door 1. The door number picks the
  // animation, the sequence and the little bird shown in the room, so the three stay in step.
  const std::string anim = door == 1 ? kDoor1 : kDoor2;
  const std::string seq = "use_door" + std::to_string(door);
  Step s = UseOn("use_" + bird, "inv_" + bird, "buffetext",
                 {.anim = anim, .seq = seq, .sound = "aud_use_" + bird + "_entrypointext"});
  const Requirements both(std::vector<std::string>{"use_rubybirdext", "use_emeraldbirdext"});
  s.needs = both;
  // kDoors moves both doors in one animation, so it is hidden while a single door moves in its
  // own.
  s.begins = {Hide(kDoors), Show(kDoor1), Show(kDoor2)};
  s.after_beg = [] {
    Attach("obj_buffetext_pounderext_sh", kDoor1);
    Attach("obj_buffetext_pounderext", kDoor1);
  };
  Play open{kDoors, "open_door3", "aud_opn_cabinet", Requirements("use_" + other)};
  // The two single doors give way to kDoors on the first frame of open_door3 before that sequence
  // plays, so the shared animation takes over from its start.
  open.before = [] { Apply({Delete(kDoor1), Delete(kDoor2), Show(kDoors), Frame(kDoors, "open_door3", 0)}); };
  s.then = {std::move(open)};
  s.looks = {Held(anim, seq), Show(door == 1 ? "spr_entrypointext_littlebird1" : "spr_entrypointext_littlebird2")};
  // Clears the door animations and the little birds that looks shows, and puts the open buffet
  // with its contents into the room view.
  s.joint = {Delete(kDoor1),
             Delete(kDoor2),
             Delete(kDoors),
             Show("spr_entrypointext_zz_buffet_open"),
             Show("spr_entrypointext_lemon"),
             Show("spr_entrypointext_door_close"),
             Show("spr_entrypointext_crystaldropext"),
             Show("spr_entrypointext_sofalegext"),
             Show("spr_entrypointext_crystaldropext_lig"),
             Delete("spr_entrypointext_littlebird1"),
             Delete("spr_entrypointext_littlebird2")};
  s.opens = {On("spr_buffetext_crystaldropext"), On("spr_buffetext_sofalegext")};
  return s;
}

// Steps are pushed in the order of play and not table by table, so the sofa gets more steps after
// the buffet's: the leg it needs is found there. The room view has its own picture of a thing that
// lies in a zoom, so a pickup in a zoom also deletes that picture through looks.
std::vector<Table> Tables() {
  const std::string room = kRoom;
  Table rm = RoomTable(room);
  {
    // The chapter's opening, which has no click of its own: its fade marks
    // the entry, and the room's own sound comes after it.
    Step s = FirstEntry(room);
    s.sound = "aud_intro_lvl4";
    s.intro = {.video = kIntro, .voice = "aud_intro_lvl4_voc", .fade = 0.4, .early = true, .skip_delay = 1,
               .hushed = true};
    s.opens = {On("gfx_entrypointext_dlg_entrypointext_risalionext1_zone")};
    s.follow = [] { SoundEnv("aud_entrypointext_env"); };
    rm.steps.push_back(std::move(s));
  }
  {
    TalkFrame talk;
    talk.who = "risalionext1";
    talk.phrases = 4;
    talk.character = "anm_entrypointext_static_man";
    talk.voices = {"aud_home_riselion2_1_voc", "aud_home_riselion2_2_voc", "aud_home_riselion2_3_voc"};
    // Phrase 3 starts the giving gesture; phrase 4 ends it and hands over the bird. A talk skipped
    // before phrase 4 misses this, and TalkClosing makes up for it.
    talk.phrase = [](int n) {
      if (n == 3 && eng::Exists(kFigure)) eng::O(kFigure).play("give");
      if (n != 4) return;
      if (eng::Exists(kFigure)) eng::O(kFigure).play("give_end");
      // The bird flies in now; the talk's end marks it.
      cmn().CallEventHandler("get_rubybirdext");
    };
    talk.closing = [](std::function<void()> end) {
      // Without its room the talk still ends.
      if (auto* r = Unit<RmEntrypointext>(kRoom))
        r->TalkClosing(std::move(end));
      else if (end)
        end();
    };
    Step s = TalkOn(kTalk, "entrypointext", talk,
                    {.looks = {Input("obj_entrypointext_win_bookshoext_root", true),
                               Input("obj_entrypointext_win_bookshoext_root_2", true),
                               Input("obj_entrypointext_rizalion_alone_zone", true)},
                     // The bird has flown by then, unless a load replays the talk alone.
                     .opens = {Unless(Requirements("get_rubybirdext"), On("spr_entrypointext_rubybirdext")),
                               On("gfx_entrypointext_win_bookshoext_zone")}});
    s.also_done = {"get_rubybirdext"};
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_rubybirdext", "inv_rubybirdext", "entrypointext");
    // The talk hands it over before marking it: once marked, it is gone.
    s.begins = {Unless(Requirements("get_rubybirdext"), Appear("spr_entrypointext_rubybirdext"))};
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = WinOf("win_bookshoext", "entrypointext",
                   {.looks = {Off("spr_entrypointext_win_bookshoext_taskpanel"),
                              Off("obj_entrypointext_win_bookshoext_root"),
                              Off("obj_entrypointext_win_bookshoext_root_2")},
                    .opens = {On("gzz_entrypointext_buffetext"), On("gzz_entrypointext_sofaext"),
                              Unless(Requirements("get_booksext"), On("spr_entrypointext_booksext"))}});
    s.customhint = [] {
      if (auto* r = Unit<RmEntrypointext>(kRoom); r && r->search()) r->search()->Hint();
    };
    // The books show in the dialog: they are marked with the win, and fly in as it closes.
    s.also_done = {"get_booksext"};
    rm.steps.push_back(std::move(s));
  }
  // Shown by the search's win alone: a damaged record of the win is told
  // done by the books.
  rm.steps.push_back(PickUp("get_booksext", "inv_booksext", "entrypointext", {.needs = "win_bookshoext"}));

  Table sofa = ZoomInTable(room, "zz_sofaext", "gzz_entrypointext_sofaext");
  // The books bring a second animation into the room view in place of the sofa pictures. It stays
  // until the sofa's leg is used, whose looks delete it and show kMain again.
  sofa.steps.push_back(
      UseOn("use_booksext", "inv_booksext", "sofaext",
            {.anim = kSofa,
             .seq = "use_book",
             .sound = "aud_use_booksext_entrypointext",
             .looks = {Delete("spr_entrypointext_sofa_tr"), Delete("spr_entrypointext_sofa"),
                       Delete("spr_entrypointext_sofa_sh"), Show("spr_entrypointext_book"),
                       Show("anm_entrypointext_anm_entrypoint_2"), Held(kSofa, "use_book")},
             .opens = {On("spr_sofaext_emeraldbirdext"), On("gfx_sofaext_sofalegext_zone")}}));
  {
    Step s = PickUp("get_emeraldbirdext", "inv_emeraldbirdext", "sofaext",
                    {.looks = {Delete("spr_entrypointext_emeraldbirdext")}});
    s.begins = {Delete("spr_sofaext_emeraldbirdext_sh")};
    sofa.steps.push_back(std::move(s));
  }

  Table buffet = ZoomInTable(room, "zz_buffetext", "gzz_entrypointext_buffetext");
  buffet.steps.push_back(
      PickUp("get_pounderext", "inv_pounderext", "buffetext",
             {.looks = {Delete("spr_buffetext_pounderext_sh"), Delete("spr_entrypointext_pounderext")},
              .opens = {On("gfx_buffetext_emeraldbirdext_zone")}}));
  buffet.steps.push_back(Bird("rubybirdext", 2, "emeraldbirdext"));
  buffet.steps.push_back(Bird("emeraldbirdext", 1, "rubybirdext"));
  buffet.steps.push_back(PickUp(
      "get_crystaldropext", "inv_crystaldropext", "buffetext",
      {.looks = {Delete("spr_buffetext_crystaldropext_lig"), Delete("spr_buffetext_crystaldropext_sh"),
                 Delete("spr_entrypointext_crystaldropext_lig"), Delete("spr_entrypointext_crystaldropext")},
       .opens = {On("gfx_buffetext_veggieamuletext_zone")}}));
  buffet.steps.push_back(
      PickUp("get_sofalegext", "inv_sofalegext", "buffetext",
             {.looks = {Delete("spr_buffetext_sofalegext_sh"), Delete("spr_entrypointext_sofalegext")}}));

  // looks already sets kSofa to the first frame of use_book1, the sequence the next click plays.
  // kMain has to be back as well, since clk_sofamovingext plays az_sofa on it.
  sofa.steps.push_back(UseOn(
      "use_sofalegext", "inv_sofalegext", "sofaext",
      {.anim = kSofa,
       .seq = "use_leg_sofa",
       .sound = "aud_use_sofalegext_entrypointext",
       .looks = {Frame(kSofa, "use_book1", 0), Show(kMain), Delete("anm_entrypointext_anm_entrypoint_2")},
       .opens = {On("gfx_sofaext_clk_booksremoveext_zone")}}));
  sofa.steps.push_back(ClickOn("clk_booksremoveext", "sofaext",
                               {.anim = kSofa,
                                .seq = "use_book1",
                                .sound = "aud_clk_booksremoveext_entrypointext",
                                .looks = {Held(kSofa, "use_book1"), Delete("spr_entrypointext_book")},
                                .opens = {On("gfx_entrypointext_clk_sofamovingext_zone")}}));
  rm.steps.push_back(ClickOn("clk_sofamovingext", "entrypointext",
                             {.anim = kMain,
                              .seq = "az_sofa",
                              .sound = "aud_clk_sofamovingext",
                              .looks = {Held(kMain, "az_sofa")},
                              .opens = {On("gzz_entrypointext_windowsillext")}}));

  Table sill = ZoomInTable(room, "zz_windowsillext", "gzz_entrypointext_windowsillext");
  sill.steps.push_back(PickUp(
      "get_veggieamuletext", "inv_veggieamuletext", "windowsillext",
      {.looks = {Delete("spr_windowsillext_veggieamuletext_sh"), Delete("spr_entrypointext_veggieamuletext")},
       .opens = {On("gfx_windowsillext_limonext_zone")}}));
  {
    // The cucumber's sound comes half a second into the basket's sequence.
    Step s = UseOn("use_veggieamuletext", "inv_veggieamuletext", "buffetext",
                   {.anim = kBasket,
                    .seq = "use_cucumber",
                    .sound = kSilent,
                    .looks = {Show("spr_entrypointext_veggieamuletext_trtr"), Held(kBasket, "use_cucumber")},
                    .opens = {On(kChipsZone)}});
    // go is called at once, so the step does not wait for the sound. kSilent stands in the step's
    // sound because this timer plays the real one.
    s.prelude = [](std::function<void()> go) {
      After(0.5, [] { Sfx("aud_mmg_clk13"); });
      go();
    };
    s.after_logic = [] {
      if (CommonImpl* impl = CommonImpl::Get()) impl->mmgZoomInit("win_buffetext");
    };
    // The puzzle opens at once.
    s.follow = [] {
      // The load comes before the press because the puzzle's setup needs this very step, so a
      // LoadChips made when the zoom opened may have left the board unbuilt. With a built board
      // LoadChips returns without doing anything.
      eng::CallIf(kRoom, "win_buffetext_load");
      Press(kChipsZone);
    };
    buffet.steps.push_back(std::move(s));
  }
  buffet.steps.push_back(
      WinOf("win_buffetext", "buffetext",
            {.looks = {Delete("spr_entrypointext_door_close"), Show("spr_entrypointext_door_open"),
                       Delete("spr_entrypointext_veggieamuletext_trtr"), Held(kBasket, "open_breadbasket")},
             .opens = {On("spr_buffetext_limonext")}}));
  buffet.steps.push_back(
      PickUp("get_limonext", "inv_limonext", "buffetext",
             {.looks = {Delete("spr_buffetext_limonext_tr"), Delete("spr_buffetext_limonext_sh"),
                        Delete("spr_entrypointext_lemon")}}));
  // The lemon leaves kSill on the first frame of click_latch, ready for the latch step that
  // follows.
  sill.steps.push_back(UseOn("use_limonext", "inv_limonext", "windowsillext",
                             {.anim = kSill,
                              .seq = "use_lemon",
                              .sound = "aud_use_limonext",
                              .looks = {Delete("spr_entrypointext_fat"), Frame(kSill, "click_latch", 0)},
                              .opens = {On("gfx_windowsillext_clk_windowsilext_zone")}}));
  {
    // The latch: the sill closes whatever is left, the window opens in the
    // room, and the player goes on into the storm.
    Step s = ClickOn("clk_windowsilext", "windowsillext",
                     {.anim = kSill,
                      .seq = "click_latch",
                      .sound = "aud_clk_windowsilext",
                      .looks = {Held(kSill, "click_latch"), Held(kWindow, "open_window")},
                      .opens = {On(kStormGate)}});
    s.middle = {Show(kWindow), Delete("spr_entrypointext_lock_closed"), Delete("spr_entrypointext_latch_tr_fat")};
    Play open{kWindow, "open_window"};
    open.before = [] { cmn().CallEventHandler("clk_windowsilext_med"); };
    // The zoom closes first, since the window opens in the room view. follow then presses the
    // storm gate for the player, which opens has turned on.
    s.then = {CloseZoomIn(), open};
    s.follow = [] {
      if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown(kStormGate);
    };
    sill.steps.push_back(std::move(s));
  }
  return MoveTables(rm, sofa, buffet, sill);
}

}  // namespace

RmEntrypointext::RmEntrypointext() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmEntrypointext::~RmEntrypointext() = default;

void RmEntrypointext::Init() {
  // Raised first, so callbacks still waiting from the load before are out of date by the time the
  // puzzles they would touch are thrown away.
  ++Loads();
  talk_finishing_ = false;
  search_.reset();
  chips_.reset();
  DefineZoomIns();
  DefineActions();
  // Before any handler: the doors' pounder parts are the new nodes.
  for (const char* a : {kSofa, kBasket, kDoors}) ld().Anim.ReTag(a);
  kit_.Clear();
  kit_.Install(Tables);
  // One zoom with two callbacks, reset and then skip. Both do nothing while the chip puzzle is not
  // made or its mini-zoom is closed.
  kit_.DefButtons({{"zz_buffetext",
                    [this] {
                      if (chips_ && BuffetChips::ZoomOpen()) chips_->Choose(Choice::Reset);
                    },
                    [this] {
                      if (chips_ && BuffetChips::ZoomOpen()) chips_->Choose(Choice::Skip);
                    }}});
  cmn().AddSubscriber("win_stormext", [] {
    // Done is asked inside the callback, so a call before the storm is recorded as won changes
    // nothing. After the win the gate is hidden and takes no more presses.
    if (Done("win_stormext") && eng::Exists(kStormGate)) eng::O(kStormGate).visible(false).input(false);
    // The storm crossed: the way to the town gates opens.
    if (Done("win_stormext") && eng::Exists("grm_entrypointext_towngatesext"))
      eng::O("grm_entrypointext_towngatesext").enable(true);
  }, kRoom);
}

void RmEntrypointext::DefineZoomIns() {
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_windowsillext", "zz_buffetext", "zz_sofaext"});
  ZoomIn("zz_buffetext")->Def("PreOpen", [this](const Args&) -> Value {
    // Asked at each opening of the buffet zoom; LoadChips itself turns back when the board is
    // built or the puzzle won. The doors are tested one by one, as the bird steps delete them
    // along the way.
    LoadChips();
    for (const char* o : {kDoor1, kDoor2, kDoors})
      if (eng::Exists(o)) eng::O(o).alpha(1);
    return {};
  });
}

void RmEntrypointext::DefineActions() {
  Def("SwitchFrase", [this](const Args& a) -> Value {
    return kit_.Phrase(eng::Arg(a, 0).str(), int(eng::Arg(a, 1).num(0))), Value();
  });
  // The talk starts the search afresh.
  Def(kTalk, [this](const Args&) -> Value {
    // A press while the talk runs or after it is done does nothing. Without this, the lines below
    // would empty a search the player has already begun.
    if (Done(kTalk) || kit_.Running(kTalk)) return {};
    LoadSearch();
    if (search_) search_->Empty();
    kit_.Talk(kTalk);
    return {};
  });
  Def("win_bookshoext", [this](const Args&) -> Value { return SearchFinish(), Value(); });
  Def("win_buffetext_load", [this](const Args&) -> Value { return LoadChips(), Value(); });
  Def("win_buffetext", [this](const Args&) -> Value { return ChipsFinish(), Value(); });
}

void RmEntrypointext::LoadSearch() {
  // One search serves the whole load: later calls return here, and the reset in Init makes room
  // for a new one.
  if (search_) return;
  search_ = std::make_unique<BookshelfSearch>();
  search_->Load();
  search_->Restore();
}

void RmEntrypointext::LoadChips() {
  // The object may exist without a built board, and then Loader runs again on the same object.
  // After the win no puzzle is made, so users of chips_ must expect null.
  if (chips_ && chips_->built()) return;
  if (Done("win_buffetext")) return;
  if (!chips_) chips_ = std::make_unique<BuffetChips>();
  chips_->Loader();
}

void RmEntrypointext::PreOpen() {
  if (!Done("opn_entrypointext")) {
    kit_.IntroReady("opn_entrypointext");
    ld().SetWidgetsVisible(Value("DialogVideoShow"), Value(0), true);
    kit_.Intro("opn_entrypointext");
  } else {
    SoundEnv("aud_entrypointext_env");
  }
  LoadSearch();
  // The search is shown here only between the talk and its own win, as when a saved game is taken
  // up again there. Before that, TalkFinish is what shows it.
  if (CommonImpl* impl = CommonImpl::Get();
      search_ && impl && impl->CheckRequirements(Requirements(kTalk)) && !Done("win_bookshoext"))
    search_->Show({});
}

void RmEntrypointext::Open() {
  // Every book found and the win lost to a quit: nothing is left to press.
  if (search_ && search_->TakeSolvedAtLoad()) search_->Win();
  if (!eng::Exists(kInvHub)) return;
  // A check that changes nothing: it looks two levels below the hub and logs a part that takes
  // input.
  for (const eng::Obj& item : eng::O(kInvHub).children())
    for (const eng::Obj& part : item.children())
      if (part.input()) eng::Log("Error in inv object " + part.name() + " why input is on?");
}

// Phrase 4 calls the same handler, so the item's parent is asked first: still under kInvHub, the
// bird has not been given. After that the window's video is shown, and both its end and its skip
// lead to TalkFinish.
void RmEntrypointext::TalkClosing(std::function<void()> end) {
  // Skipped before its last phrase: the bird has not flown in yet.
  if (eng::Exists("inv_rubybirdext") && eng::O("inv_rubybirdext").parent().name() == kInvHub)
    cmn().CallEventHandler("get_rubybirdext");
  // TalkFinish leaves the flag true, so it must be cleared for each closing, or the end of this
  // video would be ignored.
  talk_finishing_ = false;
  ld().StartTimer(1, [this, end] {
    intf().DialogVideoShow({kWindowVideo, 1, Value([this, end] { TalkFinish(end); }), 0});
    // The video is started in a later call, and a skip can come in between. The flag then tells
    // that TalkFinish has run, and starting the video or its sounds now would bring them back
    // after the end.
    Later([this, end] {
      if (talk_finishing_) return;
      if (eng::Exists(kWindowVideo)) eng::O(kWindowVideo).video_play([this, end] { TalkFinish(end); });
      SoundVid("aud_window");
      SoundVoice("aud_window_voc");
    });
  }, true);
}

void RmEntrypointext::TalkFinish(std::function<void()> end) {
  // The closing video's end and its skip: the talk's own Ending went to its end trigger.
  if (talk_finishing_) return;
  // Set before end is called, so a second caller, even one that end itself sets off, turns back
  // above. The video is stopped and hidden before the talk goes on.
  talk_finishing_ = true;
  if (eng::Exists(kWindowVideo)) eng::O(kWindowVideo).video_stop();
  intf().DialogVideoHide();
  end();
  // The lock covers the half second and the search's appearing: it is released when Show is done,
  // or right away if there is no search.
  SharedLock lock = TakeShared();
  After(0.5, [this, load = Loads(), lock] {
    if (load != Loads()) return;
    ld().ShowBbt("bbt_after_vidwindowext");
    if (search_)
      search_->Show([lock] { lock->Release(); }, 0.5);
    else
      lock->Release();
  });
}

void RmEntrypointext::SearchFinish() {
  if (!kit_.Ending("win_bookshoext")) return;
  kit_.Beg("win_bookshoext", true);
  // The step is begun and then held; the Finish that ends it comes from the camera's callback
  // below, after the half second and the lean-in.
  kit_.Hold("win_bookshoext");
  cmn().CallEventHandler("get_booksext");
  After(0.5, [this, load = Loads()] {
    if (load != Loads()) return;
    ld().ShowBbt("bbt_after_winbookshoext");
    // The camera leans in on the sofa and the buffet, holds, and comes back.
    LeanIn(kRoom, {.dx = -350, .dy = -150, .scale = 1.3, .hold = 1.5}, [this, load] {
      // Compared a second time, because the camera's move and its hold leave room for a new load
      // after the first check.
      if (load == Loads()) kit_.Finish("win_bookshoext");
    });
  });
}

void RmEntrypointext::ChipsFinish() {
  if (!kit_.Claim("win_buffetext")) return;
  if (eng::Exists("spr_buffetext_limonext")) eng::O("spr_buffetext_limonext").visible(true);
  kit_.Beg("win_buffetext", true);
  WinButtons("buffetext", true);
  // A win from outside the puzzle (its skip, a debug call) may find the
  // mini-zoom closed: a press would open it over the lemon for good.
  if (BuffetChips::ZoomOpen()) Press(kChipsZoom);
  kit_.Hold("win_buffetext");
  // The basket is put on the sequence's first frame now, so it stands ready through the half
  // second before the same sequence plays. Finish comes with the end of that animation, and the
  // step's looks then hold the basket in open_breadbasket.
  Apply(Frame(kBasket, "open_breadbasket", 0));
  After(0.5, [this, load = Loads()] {
    if (load != Loads()) return;
    Sfx("aud_opn_buffet");
    ld().AnimPlay(kBasket, "open_breadbasket", [this] { kit_.Finish("win_buffetext"); });
  });
}

}  // namespace game
