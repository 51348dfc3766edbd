#include "game/levels/level/rm_tower/rm_tower.h"

#include <cmath>
#include <memory>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/mini_ho.h"
#include "game/levels/common/notes.h"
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

constexpr const char* kRoom = "rm_tower";
constexpr const char* kOutro = "vid_tower_vid_outro1";
constexpr const char* kRevival = "vid_tower_vid_princess_revival";
constexpr const char* kPortal = "vid_tower_vid_princess_portal";
constexpr const char* kSphere = "vid_statue_vid_statue_sphere_60";
constexpr const char* kBook = "anm_tower_anm_book";
constexpr const char* kMosaic = "anm_mosaic_anm";
constexpr const char* kStick = "anm_statue_anm_stick";
constexpr const char* kChest = "anm_bigchest_anm";
constexpr const char* kTalk = "dlg_tower_princess1";
constexpr const char* kGiving = "anm_tower_princess1";
constexpr const char* kFirstLook = "clk_firstclick5";

// Between the mosaic part's use and the game's win.
bool MosaicRunning() { return Done("use_mosaicpart") && !Done("win_mosaic"); }

Table Room() {
  Table rm = RoomTable(kRoom);
  {
    Step s = FirstEntry(kRoom);
    s.looks = {On("gfx_tower_clk_firstclick5_zone")};
    rm.steps.push_back(std::move(s));
  }
  // The action is the room's (FirstLook): marked at once, no lock.
  rm.steps.push_back(
      ClickOn(kFirstLook, "tower",
              {.sound = kSilent,
               .opens = {On("gfx_tower_bookofmagic_zone"), On("spr_tower_bagprincess"),
                         On("gzz_tower_bigchest"), On("gzz_tower_statue"), On("gzz_tower_mosaic")}}));
  {
    Step s = PickUp("get_bagprincess", "inv_bagprincess", "tower",
                    {.looks = {Delete("spr_tower_bagprincess_sh"), Delete("spr_tower_princessbag_tr")}});
    // A compound item: opened by a click in the bar, never dragged.
    s.inv = [] { NotDraggable("inv_bagprincess", "spr_tower_bagprincess"); };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_bookofmagic", "inv_bookofmagic", "tower",
                   {.anim = kBook,
                    .seq = "use_book",
                    .sound = "aud_use_bookofmagic_tower",
                    .opens = {On("gmg_tower_sorcery")}});
    s.after_end = [] {
      if (eng::Exists(kBook)) eng::O(kBook).play("static_book");
    };
    // The book glows for half a second, then the sorcery game opens.
    s.follow = [] {
      ld().StartTimer(0.5, [] {
        if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown("gmg_tower_sorcery");
      }, true);
    };
    rm.steps.push_back(std::move(s));
  }
  {
    TalkFrame talk;
    talk.who = "princess1";
    talk.phrases = 4;
    talk.voices = {"aud_tower_princess1_1_voc", "aud_tower_princess1_2_voc", "aud_tower_princess1_3_voc"};
    talk.gives = "get_protectionamulet";
    // The videos around the talk hold the input in the video dialog.
    talk.leaves_lock = true;
    talk.phrase = [](int n) {
      if (!eng::Exists(kGiving)) return;
      if (n == 3) eng::O(kGiving).play("give");
      if (n == 4) eng::O(kGiving).play("give_end");
    };
    // The portal opens behind the closed talk.
    talk.closing = [](std::function<void()> end) {
      Attach(kPortal, kRoom);
      DialogVideo(kPortal, kPortal, [] { SoundVid("aud_portal"); }, std::move(end));
    };
    Step s = TalkOn(kTalk, "tower", std::move(talk),
                    {.looks = {Delete("spr_tower_az_princess"), Delete("spr_tower_az_princess_sh")},
                     .opens = {Unless({"get_protectionamulet"}, On("spr_tower_protectionamulet"))}});
    // She rests as "give_end" left her, also after a skip or a load; a
    // running "give_end" plays out.
    s.after_end = [] {
      if (eng::Exists(kGiving) && !eng::O(kGiving).playing()) eng::O(kGiving).set_frame("give_end", 999);
    };
    // The story goes on in the old castle; the room stays black until its
    // next entry.
    s.follow = [] {
      intf().DialogVideoHide();
      if (eng::Exists(kRoom)) eng::O(kRoom).color(0, 0, 0);
      if (Common* c = Common::Get()) c->GotoRoom("rm_oldcastle");
    };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_protectionamulet", "inv_protectionamulet", "tower");
    s.poses = {Appear("spr_tower_protectionamulet")};
    s.marked_later = true;
    rm.steps.push_back(std::move(s));
  }
  return rm;
}

// The mosaic's game, when the room's unit is loaded and has built it.
MiniHo* LoadedMosaic() {
  RmTower* r = kit::Unit<RmTower>(kRoom);
  return r ? r->mosaic() : nullptr;
}

Table Mosaic() {
  Table t = ZoomInTable(kRoom, "zz_mosaic", "gzz_tower_mosaic");
  t.steps.push_back(
      PickUp("get_bluecrystal", "inv_bluecrystal", "mosaic",
             {.looks = {Delete("spr_tower_bluecrystal"), Delete("spr_mosaic_bluecrystal_sh")}}));
  {
    Step s = UseOn(
        "use_mosaicpart", "inv_mosaicpart", "mosaic",
        {.anim = kMosaic,
         .seq = "use_ho",
         .sound = "aud_use_mosaicpart_tower",
         .looks = {Input("obj_mosaic_ho_root", true), Frame(kMosaic, "use_win", 0), Show("spr_tower_mosaic")},
         .opens = {On("gfx_mosaic_win_mosaic_zone")}});
    // The game starts from an empty board, saved before the animation; the
    // finds keep the looks the zoom-in's opening gave them.
    s.prelude = [](std::function<void()> go) {
      if (MiniHo* game = LoadedMosaic(); game && game->playable()) {
        game->state = {};
        game->Save();
      }
      go();
    };
    // The input comes back once the task panel has faded in.
    s.follow = [] {
      MiniHo* game = LoadedMosaic();
      if (!game) return;
      SharedLock lock = TakeShared();
      game->PanelShow([lock] { lock->Release(); }, 0.5);
    };
    t.steps.push_back(std::move(s));
  }
  {
    // The action is the room's own: the game calls it 0.3 s after its last
    // find, and the game is won only once the reward's animation has ended.
    Step s = WinOf(
        "win_mosaic", "mosaic",
        {.looks = {Hide("spr_mosaic_task_panel"), Input("spr_mosaic_task_panel", false),
                   Hide("obj_mosaic_ho_root"), Input("obj_mosaic_ho_root", false), Held(kMosaic, "use_win"),
                   Show("spr_tower_stash"), Show("spr_tower_healingpotion"), Show("spr_tower_chestkey")},
         .opens = {On("spr_mosaic_bigchestkey"), On("spr_mosaic_healingpotion")}});
    s.anim = kMosaic;
    s.seq = "use_win";
    s.sound = "aud_win_mosaic_tower";
    s.customhint = [] { MiniHo::HintOf("mosaic"); };
    s.follow = [] {
      if (MiniHo* game = LoadedMosaic()) game->WinEnded();
    };
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_bigchestkey", "inv_bigchestkey", "mosaic",
                    {.looks = {Delete("spr_mosaic_bigchestkey_sh"), Delete("spr_tower_chestkey")}});
    // One click on the key takes the potion too.
    s.chained = {"get_healingpotion"};
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_healingpotion", "inv_healingpotion", "mosaic",
             {.looks = {Delete("spr_mosaic_healingpotion_sh"), Delete("spr_tower_healingpotion")}}));
  return t;
}

// A crystal in the statue's hand; the second wakes the sphere, and once the
// statue has nothing left the sphere game opens at once.
Step Crystal(const std::string& color, const std::string& other, const std::string& shown) {
  const std::string ev = "use_" + color + "crystal", anim = "anm_statue_anm_use_" + color + "crystal";
  const Requirements both({"use_bluecrystal", "use_redcrystal"}), other_in("use_" + other + "crystal");
  Step s = UseOn(ev, "inv_" + color + "crystal", "statue",
                 {.anim = anim,
                  .seq = ev,
                  .sound = "aud_use_" + color + "crystal_tower",
                  .looks = {Show(shown), Held(anim, ev), When(both, Show("anm_tower_anm_static_ballglass"))},
                  .opens = {When(both, On("gmg_tower_spherevisions"))}});
  Play ball{"anm_statue_anm_idle_ball", "use", "aud_xx_stone7", other_in, {}, {}, 0};
  Play fade = FadeTo(kSphere, 0, 1, 0.5);
  fade.when = other_in;
  fade.before = [] { Attach(kSphere, "zz_statue"); };
  Play video = VideoAt(kSphere, "aud_statue_sphere", "zz_statue");
  video.when = other_in;
  s.then = {std::move(ball), std::move(fade), std::move(video)};
  s.follow = [ev] {
    CommonImpl* impl = CommonImpl::Get();
    if (impl && impl->ZzCompleteCheck(ev)) impl->Gate_MDown("gmg_tower_spherevisions");
  };
  return s;
}

Table Statue() {
  Table t = ZoomInTable(kRoom, "zz_statue", "gzz_tower_statue");
  {
    // The statue lets go of the stick, then of the gold butterfly.
    Step s =
        ClickOn("clk_statue", "statue",
                {.anim = kStick,
                 .seq = "click1",
                 .sound = "aud_clk_statue_tower",
                 .looks = {Delete("spr_tower_spear"), Show("spr_tower_spear1"), Held(kStick, "click2")}});
    Play second{kStick, "click2", "", {}, {}, [] { cmn().CallEventHandler("get_stick"); }, 0};
    s.then = {std::move(second)};
    s.also_done = {"get_stick", "get_goldbutterfly"};
    s.follow = [] { cmn().CallEventHandler("get_goldbutterfly"); };
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_stick", "inv_stick", "statue", {.looks = {Delete("spr_tower_spear")}});
    s.poses = {Angle("spr_statue_stick", -0.0534)};
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_goldbutterfly", "inv_goldbutterfly", "statue",
                    {.looks = {Delete("spr_statue_goldbutterfly")}});
    s.begins = {Angle("spr_statue_goldbutterfly", 0.4292)};
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(Crystal("blue", "red", "spr_tower_bluecrystal_hand"));
  t.steps.push_back(Crystal("red", "blue", "spr_tower_redcrystal"));
  return t;
}

Table Chest() {
  Table t = ZoomInTable(kRoom, "zz_bigchest", "gzz_tower_bigchest");
  t.steps.push_back(
      PickUp("get_minotaurfigurine", "inv_minotaurfigurine", "bigchest",
             {.looks = {Delete("spr_bigchest_minotaurfigurine_sh"),
                        Delete("gfx_bigchest_clk_bigchest_zone_2"), Delete("spr_tower_minotaurfigurine")},
              .opens = {On("gfx_bigchest_clk_bigchest_zone")}}));
  {
    Step s = ClickOn(
        "clk_bigchest", "bigchest",
        {.anim = kChest,
         .seq = "click_spider",
         .sound = "aud_clk_bigchest_tower",
         .looks = {Delete("obj_bigchest_spider"), Frame(kChest, "idle_key", 0), Delete("spr_tower_fabric")},
         .opens = {On("gfx_bigchest_bigchestkey_zone")}});
    s.then = {{kChest, "click_cloth", "", {}, {}, {}, 0}};
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(UseOn("use_bigchestkey", "inv_bigchestkey", "bigchest",
                          {.anim = kChest,
                           .seq = "use_key",
                           .sound = "aud_use_bigchestkey_tower",
                           .looks = {Frame(kChest, "use_key1", 0), Show("spr_tower_bigchestkey")},
                           .opens = {On("gfx_bigchest_clk_bigchestkey_zone")}}));
  t.steps.push_back(ClickOn(
      "clk_bigchestkey", "bigchest",
      {.anim = kChest,
       .seq = "use_key1",
       .sound = "aud_clk_bigchestkey_tower",
       .looks = {Input("spr_bigchest_card_min", true), Held(kChest, "use_key1"), Delete("spr_tower_web"),
                 Show("spr_tower_openchest"), Delete("spr_tower_bigchestkey")},
       .opens = {On("spr_bigchest_corkscrew"), On("gfx_bigchest_nailer_zone")}}));
  {
    Step s =
        PickUp("get_corkscrew", "inv_corkscrew", "bigchest",
               {.looks = {Delete("spr_bigchest_corkscrew_sh")}, .opens = {On("spr_bigchest_princamulet")}});
    s.poses = {Angle("spr_bigchest_corkscrew", 3.6371)};
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp("get_princamulet", "inv_princamulet", "bigchest",
                           {.looks = {Delete("spr_bigchest_princamulet_sh")}}));
  t.steps.push_back(UseOn("use_nailer", "inv_nailer", "bigchest",
                          {.anim = kChest,
                           .seq = "use_nailer",
                           .sound = "aud_use_nailer_tower",
                           .looks = {Held(kChest, "use_nailer")},
                           .opens = {On("spr_bigchest_goddesscrown"), On("spr_bigchest_skull2")}}));
  t.steps.push_back(PickUp("get_goddesscrown", "inv_goddesscrown", "bigchest",
                           {.looks = {Delete("spr_bigchest_goddesscrown_sh")}}));
  {
    Step s = PickUp("get_skull2", "inv_skull", "bigchest", {.looks = {Delete("spr_bigchest_skull_sh")}});
    Collected(s, "ProcessGetSkullAll");
    t.steps.push_back(std::move(s));
  }
  return t;
}

}  // namespace

RmTower::RmTower() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmTower::~RmTower() = default;

int RmTower::Stage() {
  int stage = static_cast<int>(Whole(ProgressState("std", "win_spherevisions"), "lvl", 1, 4).value_or(0));
  if (stage == 0 && Done("use_redcrystal") && Done("use_bluecrystal")) stage = 1;
  if (Done("win_spherevisions")) stage = 4;
  return stage;
}

void RmTower::Init() {
  mosaic_.reset();
  DefineZoomIns();
  NoteReaction read;
  read.text = "bigchest_note";
  ld().NoteInit("spr_bigchest_card_min", "spr_bigchest_card", read);
  Def("SwitchFrase", [this](const Args& a) -> Value {
    return kit_.Phrase(eng::Arg(a, 0).str(), int(eng::Arg(a, 1).num(0))), Value();
  });
  DefineActions();
  kit_.Clear();
  kit_.Install(Room);
  ld().Anim.ReTag(kMosaic);
  kit_.Install(Mosaic);
  ld().Anim.ReTag(kStick);
  kit_.Install(Statue);
  ld().Anim.ReTag(kChest);
  kit_.Install(Chest);
  React();
}

void RmTower::DefineZoomIns() {
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_bigchest", "zz_statue"});
  SubroomTable* mosaic = ZoomIn("zz_mosaic");
  mosaic->Def("PreOpen", [this](const Args&) -> Value { return LoadMosaic(), Value(); });
  mosaic->Def("Close", [this](const Args&) -> Value {
    if (mosaic_) mosaic_->PanelHideFast();
    return {};
  });
}

void RmTower::DefineActions() {
  Def(kFirstLook, [this](const Args&) -> Value { return FirstLook(), Value(); });
  Def(kTalk, [this](const Args&) -> Value { return Princess(), Value(); });
}

// What the mini-games played from here leave in the room.
void RmTower::React() {
  CmnHub& c = cmn();
  c.AddSubscriber("win_sorcery", [] {
    if (Done("win_sorcery")) Apply(On("gfx_tower_dlg_tower_princess1_zone"));
  });
  c.AddSubscriber("win_sorcery", [] {
    if (!Done("win_sorcery")) return;
    if (eng::Exists("gmg_tower_sorcery")) eng::O("gmg_tower_sorcery").visible(false).input(false);
    Del(kBook);
  }, kRoom);
  c.AddSubscriber("win_spherevisions", [] {
    if (!Done("win_spherevisions")) return;
    Del("anm_tower_anm_static_ballglass");
    Apply({Show("spr_tower_ballglass"), Show("spr_tower_glass_tr"), Show("spr_tower_paper_tr")});
  }, kRoom);
  auto taken = [] {
    if (Done("get_mosaicpart2") && Done("get_treasuremap") && eng::Exists("gmg_tower_spherevisions"))
      eng::O("gmg_tower_spherevisions").visible(false).input(false);
    if (Done("get_treasuremap")) Apply(Hide("spr_tower_glass_tr"));
    if (Done("get_mosaicpart2")) Apply(Hide("spr_tower_paper_tr"));
  };
  c.AddSubscriber("get_mosaicpart2", taken, kRoom);
  c.AddSubscriber("get_treasuremap", taken, kRoom);
}

// Built at the zoom-in's first opening in a level load, before the game
// starts too, from the saved finds; its panel shows while it runs.
void RmTower::LoadMosaic() {
  if (!mosaic_) {
    mosaic_ = MiniHo::Build("mosaic");
    if (!mosaic_) return;
  }
  if (MosaicRunning()) mosaic_->PanelShow({});
}

void RmTower::PreOpen() {
  RoomKit::Untint(kRoom);
  SoundEnv("aud_tower_env");
  if (!Done("opn_tower")) Attach(kOutro, kRoom);
  const int stage = Stage();
  for (int n = 1; n <= 4; ++n) {
    const std::string lvl = "spr_tower_lvl_" + std::to_string(n);
    if (eng::Exists(lvl)) eng::O(lvl).visible(n == stage);
  }
}

void RmTower::Open() {
  if (!Done("opn_tower")) {
    Outro();
    return;
  }
  if (Done("win_sorcery") && !Done(kTalk)) Princess();
}

// Chapter 1 ends on the first entry: its last video behind the dialog.
void RmTower::Outro() {
  CutSceneWidgets(false);
  DialogVideo(kOutro, "", [] {
    SoundVid("aud_outro_tower");
    SoundVoice("aud_outro_tower_voc");
  }, [this] { OutroEnd(); });
}

// Once per video: the dialog's video ends once, by its end or its skip.
void RmTower::OutroEnd() {
  if (Done("opn_tower")) return;
  intf().DialogVideoHide();
  SharedLock lock = TakeShared();
  if (eng::Exists(kOutro)) eng::O(kOutro).video_pause();
  CutSceneWidgets(true);
  Fade(kOutro, 1, 0, 0.5, [this, lock] {
    lock->Release();
    Del(kOutro);
    kit_.Enter("opn_tower", kRoom, false);
  });
}

// The first look round: marked at once, then the companion speaks.
void RmTower::FirstLook() {
  if (!kit_.GiveNow(kFirstLook)) return;
  ld().ShowBbt("tower_rupert1", "rupert", "aud_tower_rupert_voc");
}

// The princess wakes in a video, then talks; the kit runs the talk and its
// end, which opens the portal.
void RmTower::Princess() {
  // The talk's claim spans the video, which hands it to the talk.
  if (!Done("win_sorcery") || !kit_.Claim(kTalk)) return;
  cmn().CallEventHandler(std::string(kTalk) + "_beg");
  DialogVideo(kRevival, kRevival, [] { SoundVid("aud_book_magic"); }, [this] {
    kit_.Release(kTalk);
    Apply({Delete("spr_tower_az_princess"), Delete("spr_tower_az_princess_sh")});
    intf().DialogVideoHide();
    kit_.Talk(kTalk);
  });
}

}  // namespace game
