/*
 * Runs the old castle as tables of steps: Init installs the tables for the room, the mirror, the
 * skeleton and the books into the kit, which then plays a step by its event name. Control leaves
 * the tables for the flute game and returns through kit_.Win, whose step plays the rescue video
 * and then calls the prince's talk. That talk, not the win, marks win_onnotes, so several
 * conditions in between read the flute as unfinished. Init must run before the other hooks matter,
 * as it drops the two games and the rescued flag of the load before.
 */
#include "game/levels/level/rm_oldcastle/rm_oldcastle.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/port.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/subroom/subroom.h"
#include "game/levels/common/held_lock.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_oldcastle";
constexpr const char* kPrincess = "vid_oldcastle_vid_princessa_stat_101";
constexpr const char* kSnakePrince = "vid_oldcastle_vid_princ_and_snake_stat_111";
constexpr const char* kTogether = "vid_oldcastle_vid_princ_and_princessa_72";
constexpr const char* kOverlay = "obj_oldcastle_mmg";
constexpr const char* kSnake = "spr_oldcastle_snake";
constexpr const char* kHoGate = "gho_oldcastle_mirrorho";
constexpr const char* kGlass = "anm_mirror_anm_use_glass";
constexpr const char* kGlassWay2 = "anm_mirror_anm_use_glass_way2";
constexpr const char* kGlueAnim = "anm_mirror_anm_use_glue";
constexpr const char* kDop = "obj_mirror_clk_chipset_zone_dop";
constexpr const char* kFirstClick = "clk_firstclickcastle";
constexpr const char* kTalk1 = "dlg_oldcastle_princess2";
constexpr const char* kTalk2 = "dlg_oldcastle_princwithprincess";

// Init declares when these loops stand, from the saved events; the rescue step swaps the same
// three by hand, because win_onnotes is still unmarked while its video plays.
const VideoSet kLoop1 = {kPrincess}, kLoop2 = {kSnakePrince}, kLoop3 = {kTogether};

// An object that is not in the scene is passed over, so a talk's phrase handler can go on to its
// next action.
void PlaySeq(const std::string& obj, const std::string& seq) {
  if (eng::Exists(obj)) eng::O(obj).play(seq);
}

// The alpha of the glue's picture after the chips go in: it stays, then
// fades as the mirror heals.
void GlueFadesOut() {
  // The first number of a key is its time and the last its alpha: 1 until second 1, then down to 0
  // at 1.4, so the fade itself takes 0.4 seconds.
  if (eng::Exists(kGlueAnim)) eng::O(kGlueAnim).animate(eng::ch::kAlpha, {{0, 0, {1}}, {1, 0, {1}}, {1.4, 0, {0}}});
}

void FadeIn(const std::string& obj) {
  if (eng::Exists(obj)) eng::O(obj).animate(eng::ch::kAlpha, {{0, 0, {0}}, {0.3, 0, {1}}});
}

// The old castle greyed and locked on the travel map.
void LockOnMap() { intf().map_impl.LockRoom("oldcastle"); }

// The gate to the hidden-object scene needs all three events. Both use_chip and clk_chipset list
// it, because with the glue on first the chips' own chain marks clk_chipset, and no click on the
// chips follows.
Looks MirrorGate() { return {When({"use_glue_mirror", "use_chip", "clk_chipset"}, On(kHoGate))}; }

Table Room() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  // The first click only opens the talk, which marks it.
  rm.steps.push_back(ClickOn(kFirstClick, "oldcastle"));
  {
    TalkFrame talk;
    talk.who = "princess2";
    talk.phrases = 3;
    talk.character = kPrincess;
    talk.voices = {"aud_dlg_oldcastle_princess1_voc", "aud_dlg_oldcastle_princess1_voc"};
    talk.gives = "get_sharphairpin";
    talk.remark = "bbt_after_princess2";
    talk.trigger = "dlg_throneroom_princess2_func_end";
    // Phrase 2 starts the giving, phrase 3 ends it and shows the hairpin in the room; phrase 1
    // changes nothing.
    talk.phrase = [](int n) {
      if (n == 2) PlaySeq("anm_oldcastle_princess2", "give_sharp");
      if (n != 3) return;
      PlaySeq("anm_oldcastle_princess2", "give_end");
      Apply({On("spr_oldcastle_sharphairpin"), Alpha("spr_oldcastle_sharphairpin", 1)});
    };
    Step s = TalkOn(
        kTalk1, "oldcastle", std::move(talk),
        {.opens = {On("gzz_oldcastle_oldbooks"), On("gzz_oldcastle_skeleton"), On("gzz_oldcastle_mirror"),
                   On("spr_oldcastle_sharphairpin"), On("gfx_oldcastle_fluteandnotes_zone")}});
    s.also_done = {"get_sharphairpin", kFirstClick};
    rm.steps.push_back(std::move(s));
  }
  rm.steps.push_back(PickUp("get_sharphairpin", "inv_sharphairpin", "oldcastle"));
  {
    Step s = UseOn("use_fluteandnotes", "inv_fluteandnotes", "oldcastle",
                   {.sound = kSilent, .opens = {On("gfx_oldcastle_win_onnotes_zone"), On(kOverlay)}});
    // The map button stays locked from the giving of the flute until the prince's talk ends, whose
    // after_end unlocks it. The test keeps a finished story from locking it again.
    s.after_end = [] {
      if (!Done("win_onnotes")) intf().button_map_impl.Lock();
    };
    // The game comes up once the use is marked, whose call for music would
    // play over it; its fade-in hands the input back.
    s.unlock = [] {
      // This call builds the flute, so it has to come before flute() is read; until then the
      // pointer may be null.
      eng::CallIf(kRoom, "win_onnotes_load");
      auto* r = Unit<RmOldcastle>(kRoom);
      Flute* f = r ? r->flute() : nullptr;
      if (f) f->Show();
      // If the game did not come up, there is no fade-in to hand the input back, so it is freed
      // here. Without this the player would stay locked out.
      if (!f || !f->shown() || !eng::Exists(kOverlay)) FreeHanded();
    };
    rm.steps.push_back(std::move(s));
  }
  {
    // Marked by the prince's talk; its handlers run early, forced, at the
    // rescue video's end.
    // The flute's game comes up only with the flute given.
    Step s = WinOf("win_onnotes", "oldcastle",
                   {.needs = "use_fluteandnotes",
                    .looks = {Off(kOverlay), Appear(kSnake), Alpha(kSnake, 1)},
                    .opens = {Input("gfx_oldcastle_dlg_oldcastle_princwithprincess_zone", true)}});
    s.sound = kSilent;
    // Until the talk marks the event, FlutePending stays true. A player who leaves between the
    // video and the talk's end therefore meets the flute game again on the next entry.
    s.marked_later = true;
    s.after_end = [] {
      if (eng::Exists(kOverlay)) eng::O(kOverlay).detach();
    };
    // A skip can arrive at a low score, so the score is raised to the full count and the pointer
    // sent to 171, the bar's value for a full score. The rest of the chain is handed to Hide and
    // starts once the overlay has faded out; without a flute it starts at once.
    s.prelude = [](std::function<void()> go) {
      RmOldcastle* r = Unit<RmOldcastle>(kRoom);
      Flute* f = r ? r->flute() : nullptr;
      if (!f) return go();
      f->state.progress = f->win_count();
      f->Hide(std::move(go));
      f->MovePointer(flute::kBarMax);
    };
    Play rescue = InDialog("vid_oldcastle_vid_prince_is_saved_205", "aud_prince_is_saved_205");
    rescue.skip_delay = 0;
    rescue.before = [] {
      // PreOpen plays this sound at 1 while win_onnotes is not done; the rescue brings it to 0 by
      // hand, ahead of the mark.
      SoundEnv("aud_dragon_env", 0);
      // The loops swap a second into the video, skipped or not.
      After(1, [] {
        kLoop1.Hide();
        kLoop2.Hide();
        kLoop3.Show(0.5, 0.0);
        // Out of the story once faded, as a later load leaves them.
        After(0.5, [] {
          kLoop1.Detach();
          kLoop2.Detach();
        });
        Apply({Appear(kSnake), Alpha(kSnake, 1)});
      });
    };
    s.then = {std::move(rescue)};
    // Bare: held on past the step into the talk, which frees the lock as it starts.
    s.unlock = [] { Lock(1); };
    // The event is not marked at this point, so the step's own looks, openings and after_end are
    // applied by hand. Rescued() has to come before the talk is called a second later, since the
    // talk's may_start refuses until the flag is set.
    s.follow = [] {
      if (auto* r = Unit<RmOldcastle>(kRoom)) {
        if (const Step* st = r->kit().Find("win_onnotes")) {
          Apply(st->looks);
          Apply(st->opens);
          st->after_end();
        }
        r->Rescued();
      }
      After(1, [] { eng::CallIf(kRoom, kTalk2); });
    };
    rm.steps.push_back(std::move(s));
  }
  {
    TalkFrame talk;
    talk.who = "princwithprincess";
    talk.phrases = 4;
    talk.character = kTogether;
    talk.voices = {"aud_dlg_oldcastle_prince1_1_voc", "aud_dlg_oldcastle_prince1_2_voc",
                   "aud_dlg_oldcastle_prince1_3_voc"};
    talk.gives = "get_chip3";
    talk.remark = "bbt_after_princessandprinc";
    talk.trigger = "dlg_throneroom_princwithprincess_func_end";
    // The flag is a plain member of the room that Init clears, not part of the save. After a new
    // Init the talk waits until the rescue has been played through again.
    talk.may_start = [] {
      const RmOldcastle* r = Unit<RmOldcastle>(kRoom);
      return r && r->rescued();
    };
    talk.phrase = [](int n) {
      if (n == 3) PlaySeq("anm_oldcastle_princwithprincess", "give");
      if (n != 4) return;
      PlaySeq("anm_oldcastle_princwithprincess", "give_end");
      Apply({On("spr_oldcastle_chip3"), Alpha("spr_oldcastle_chip3", 1)});
    };
    Step s = TalkOn(kTalk2, "oldcastle", std::move(talk),
                    {.opens = {On("spr_oldcastle_chip3"), On("gfx_oldcastle_portalstone_zone")}});
    // win_onnotes is listed because its own step leaves the marking to this talk.
    s.also_done = {"get_chip3", "win_onnotes"};
    s.after_end = [] { intf().button_map_impl.UnLock(); };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_chip3", "inv_chip", "oldcastle");
    // get_chip1, get_chip2 and get_chip3 all give inv_chip and name the same process here, so a
    // change to one belongs in all three.
    Collected(s, "ProcessGetChipAll");
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_portalstone", "inv_portalstone", "oldcastle",
                   {.sound = kSilent, .opens = {Exit("grm_oldcastle_nearcastle")}});
    // The portal is the way out of this room for good: the castle is locked on the map before the
    // video and the travel that follow.
    s.after_logic = LockOnMap;
    s.travel = "grm_oldcastle_nearcastle";
    Play portal = InDialog("vid_oldcastle_vid_portal_133", "aud_use_portalstone");
    portal.skip_delay = 0;
    s.then = {std::move(portal)};
    // The HUD stays away until the square's first talk brings it back.
    s.follow = [] {
      if (CommonImpl* impl = CommonImpl::Get()) impl->SetWidgetsVisible(Value("DialogVideoHide"), Value(false), true);
    };
    rm.steps.push_back(std::move(s));
  }
  return rm;
}

Table Mirror() {
  Table t = ZoomInTable(kRoom, "zz_mirror", "gzz_oldcastle_mirror");
  {
    Step s = PickUp("get_woodblock", "inv_woodblock", "mirror",
                    {.looks = {Delete("spr_mirror_woodblock_sh"), Delete("spr_oldcastle_woodblock")}});
    s.inv = [] { NotDraggable("inv_woodblock", "spr_mirror_woodblock"); };
    t.steps.push_back(std::move(s));
  }
  {
    const char* spider = "anm_mirror_anm_static_spider";
    Step s = UseOn(
        "use_panicle", "inv_panicle", "mirror",
        {.anim = spider,
         .seq = "use_panicle",
         .sound = "aud_use_panicle_oldcastle",
         .looks = {Held(spider, "use_panicle"), Appear("gfx_mirror_chisel"), Alpha("gfx_mirror_chisel", 1),
                   Appear("gfx_mirror_tabletpiece"), Alpha("gfx_mirror_tabletpiece", 1),
                   Delete("spr_oldcastle_web"), Delete("spr_oldcastle_spiders")},
         .opens = {On("spr_mirror_chisel"), On("spr_mirror_tabletpiece")}});
    s.after_end = [spider] {
      if (eng::Exists(spider)) eng::O(spider).stop();
    };
    t.steps.push_back(std::move(s));
  }
  // The chisel and the tablet piece can be taken in either order, so both steps carry the same
  // openings and each names the other in needs.
  const Looks tools = {On("gfx_mirror_glue_mirror_zone"), On("gfx_mirror_chip_zone")};
  {
    Step s =
        PickUp("get_chisel", "inv_chisel", "mirror",
               {.needs = {"get_tabletpiece"}, .looks = {Delete("spr_oldcastle_chisel")}, .opens = tools});
    s.follow = [] { Apply(Show("spr_mirror_chisel_fly")); };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_tabletpiece", "inv_tabletpiece", "mirror",
             {.needs = {"get_chisel"},
              .looks = {Delete("spr_mirror_tabletpiece_sh"), Delete("spr_oldcastle_tabletpiece")},
              .opens = tools}));
  // Each of the two names the other as a need, so no fixed order between them would fit; they are
  // paired by event name once both are in the table.
  Either(t.steps, {"get_chisel", "get_tabletpiece"});
  {
    // The glue may come before or after the chips. If the chips already sit loose, it removes
    // their extra click zone and opens the zone for clk_chipset; if not, nothing more opens until
    // the chips go in.
    Step s = UseOn("use_glue_mirror", "inv_glue", "mirror",
                   {.anim = kGlueAnim,
                    .seq = "use_glue",
                    .sound = "aud_use_glue_mirror_oldcastle",
                    .looks = {Held(kGlueAnim, "use_glue"), When("use_chip", Delete(kDop)),
                              Alpha("spr_oldcastle_glue", 1)},
                    .opens = {When("use_chip", Unless("clk_chipset", On("gfx_mirror_clk_chipset_zone")))}});
    // The text's size has to be set before the picture fades in, or the change would be seen. It
    // applies to German alone, and only where the text object exists.
    s.prelude = [](std::function<void()> go) {
      if (Port::Get() && Port::Get()->ios_lang() == "de" && eng::Exists("txt_mirror_anm_use_glue_obj_4602"))
        eng::O("txt_mirror_anm_use_glue_obj_4602").font_size(14);
      FadeIn(kGlueAnim);
      go();
    };
    t.steps.push_back(std::move(s));
  }
  {
    // With the glue on the mirror the chips are set and fixed at once; else
    // they sit loose until the glue and a click follow.
    Step s = UseOn(
        "use_chip", "inv_chip", "mirror",
        {.sound = kSilent,
         .looks = When("clk_chipset", Looks{Delete(kDop), Appear("anm_oldcastle_anim_mirror"),
                                            Alpha("spr_oldcastle_glue", 0)}) +
                  Unless("clk_chipset", Looks{Appear(kDop), Input(kDop, true), Held(kGlass, "use_glass"),
                                              Alpha("spr_oldcastle_mirror_fragments", 1)}),
         .opens = MirrorGate()});
    // With the glue already on, the glass is given its own depth before it fades in. The glue's
    // fade starts together with it and holds for its first second, so the glue is still there as
    // the chips arrive.
    s.prelude = [](std::function<void()> go) {
      if (Done("use_glue_mirror") && eng::Exists(kGlass)) eng::O(kGlass).z(8.2);
      FadeIn(kGlass);
      GlueFadesOut();
      go();
    };
    // The first two plays test the same event in opposite senses, so exactly one of them runs.
    // With the glue on: use_glass1, then the marking of clk_chipset and the closing of the
    // zoom-in. Without it: use_glass alone, and clk_chipset is left for a click.
    Play fixed{.obj = kGlass, .seq = "use_glass1", .sound = "aud_use_chip", .when = {"use_glue_mirror"}};
    Play loose{.obj = kGlass, .seq = "use_glass", .sound = "aud_use_chip3", .unless = {"use_glue_mirror"}};
    // Stands in for the click on the chips. The event is marked before its end handler is called,
    // so that code run by the handler already finds it done.
    Play set = Pause(0, [] {
      cmn().SetEventDone("clk_chipset");
      cmn().CallEventHandler("clk_chipset_end");
      CloseZoom("zz_mirror");
    });
    set.when = {"use_glue_mirror"};
    s.then = {std::move(fixed), std::move(loose), std::move(set)};
    t.steps.push_back(std::move(s));
  }
  {
    Step s =
        ClickOn("clk_chipset", "mirror",
                {.sound = "aud_use_chip2",
                 .looks = {Delete("spr_oldcastle_broken_mirror"), Delete("spr_oldcastle_mirror_fragments"),
                           Appear("anm_oldcastle_anim_mirror"), Alpha("spr_oldcastle_glue", 0)},
                 .opens = MirrorGate()});
    // The healing picture is put on its first frame before it fades in, so that no other frame
    // shows during the fade.
    s.prelude = [](std::function<void()> go) {
      if (eng::Exists(kGlassWay2)) eng::O(kGlassWay2).set_frame("use_glass2", 0);
      go();
    };
    Play heal{.obj = kGlassWay2, .seq = "use_glass2"};
    // The old glass is hidden only now, when the healing picture has reached full alpha after 0.3
    // seconds; hiding it sooner would leave a gap in the mirror.
    heal.before = [] {
      Apply(Hide(kGlass));
      GlueFadesOut();
    };
    s.then = {FadeTo(kGlassWay2, 0, 1, 0.3), heal};
    // The mirror closes whatever is left in it.
    s.follow = [] {
      CloseZoom("zz_mirror");
    };
    t.steps.push_back(std::move(s));
  }
  return t;
}

}  // namespace

RmOldcastle::RmOldcastle() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }, [this] { PreClose(); }});
}

RmOldcastle::~RmOldcastle() = default;

// Counts how many of the two events are done: 0 before the flute is given, 1 from then until the
// prince's talk marks the win, 2 afterwards. Only 1 means that the game should be up.
bool RmOldcastle::FlutePending() const {
  return ld().CheckRequirements({"use_fluteandnotes", "win_onnotes"}, true) == 1;
}

// Reached both from Open and from the win_onnotes_load action, so an existing flute is kept and
// its state with it. The callback may hold this because the room owns the flute.
void RmOldcastle::LoadFlute() {
  if (!flute_) flute_ = std::make_unique<Flute>([this] { kit_.Win("win_onnotes"); });
  flute_->Build();
}

void RmOldcastle::Init() {
  // The games and the flag belong to a single load; left over, they would carry old state into the
  // new one, as LoadFlute and LoadSkeleton keep a game that exists.
  flute_.reset();
  skeleton_.reset();
  rescued_ = false;
  for (const auto& [loop, root, runs] : {std::tuple{kLoop1, "obj_oldcastle_princessa", false},
                                         std::tuple{kLoop2, "obj_oldcastle_snakeprinc", false},
                                         std::tuple{kLoop3, "obj_oldcastle_princandprincessa", true}}) {
    // The flag chooses which member gets the event: the first two loops stand until win_onnotes,
    // the third after it.
    Scenery sc{.set = loop, .owner = kRoom, .root = root};
    (runs ? sc.after : sc.until) = {"win_onnotes"};
    Declare(sc);
  }
  DefineZoomIns();
  Def("SwitchFrase", [this](const Args& a) -> Value {
    return kit_.Phrase(eng::Arg(a, 0).str(), int(eng::Arg(a, 1).num(0))), Value();
  });
  DefineActions();
  NoteReaction note;
  note.text = "bbt_oldbooks_note";
  // Emptied before the installs, so that a second Init does not add the tables to those of the
  // first.
  kit_.Clear();
  kit_.Install(Room);
  kit_.Install(Mirror);
  kit_.Install(SkeletonTable);
  ld().NoteInit("spr_oldbooks_paper_m", "spr_oldbooks_paper_b", note);
  kit_.Install(OldBooksTable);
  cmn().AddSubscriber("win_mirrorho", [] {
    // The scene's reward takes its gate away; what still stands closes.
    if (Done("win_mirrorho") && eng::Exists(kHoGate)) Apply({Hide(kHoGate), Input(kHoGate, false)});
  }, kRoom);
  // The HUD's buttons reach the flute only while it is on the screen and
  // no win runs.
  kit_.DefButtons({{kRoom,
                    [this] {
                      if (flute_ && flute_->shown()) flute_->Reset();
                    },
                    [this] {
                      if (flute_ && flute_->shown()) flute_->Skip();
                    }}});
}

void RmOldcastle::DefineActions() {
  Def(kFirstClick, [this](const Args&) -> Value {
    // The event is marked by the talk and not by the click, so the click must also be ignored
    // while the talk is running, or a second one would start it again.
    if (Done(kFirstClick) || Done(kTalk1) || kit_.Running(kTalk1)) return {};
    cmn().CallEventHandler(std::string(kFirstClick) + "_beg");
    // Handed to the talk, which frees it as it starts.
    Lock(1);
    kit_.Talk(kTalk1);
    return {};
  });
  Def("win_onnotes_load", [this](const Args&) -> Value { return LoadFlute(), Value(); });
  // A winning hit or a skip; the console's call wins once too.
  Def("win_onnotes", [this](const Args&) -> Value {
    // The action goes through the flute, which calls kit_.Win in turn, so hits, skips and direct
    // calls share one way to the step. With no built flute the call does nothing.
    if (flute_ && flute_->built()) flute_->Win();
    return {};
  });
  Def("clk_chipset_idle", [](const Args&) -> Value {
    // The callback holds its own copy of the lock, which keeps it alive past this function until
    // the idle sequence ends and releases it.
    SharedLock lock = TakeShared();
    Sfx("aud_xx_chip");
    ld().AnimPlay(kGlass, "idle_glass", [lock] { lock->Release(); });
    return {};
  });
}

void RmOldcastle::PreOpen() {
  RoomKit::Untint(kRoom);
  SoundEnv("aud_oldcastle_env");
  TrashSet();
  if (!Done("win_onnotes")) SoundEnv("aud_dragon_env", 1);
  // After the hidden-object scene is won, the mended mirror's picture has no place in the room any
  // more.
  if (Done("win_mirrorho")) Del("anm_oldcastle_anim_mirror");
}

void RmOldcastle::Open() {
  kit_.Enter("opn_oldcastle", kRoom);
  // LoadFlute has to precede Show, because after a fresh load flute_ is still null even though the
  // save says the flute was given.
  if (!FlutePending()) return;
  LoadFlute();
  flute_->Show();
}

void RmOldcastle::PreClose() {
  // The events can call for the flute before it has been built, hence the second test.
  if (FlutePending() && flute_) flute_->Hide();
}

}  // namespace game
