#include "game/levels/level/rm_balcony/rm_balcony.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_balcony";
constexpr const char* kKingRoot = "obj_balcony_king_vid_root";
constexpr const char* kOsvaldRoot = "obj_balcony_osvald_vid_root";
constexpr const char* kKingVoice = "vid_balcony_vid_king_2_voice";
constexpr const char* kOutroZone = "gfx_balcony_clk_outro3_zone";
constexpr const char* kShieldGate = "gmg_balcony_shieldmg";
constexpr const char* kShieldEnv = "aud_shield_env";

// The scenery loops, one video each: the list is the key the service keeps
// the loop under.
struct LoopRow {
  const char* video;
  const char* root;
  double min, max;     // the pause between two loops
  const char* after;   // runs once done ("" always)
  const char* until;   // stops once done ("" never)
};
const LoopRow kLoops[] = {
    {"vid_balcony_vid_eagle_1_static_71", "obj_balcony_eagle_vid_root", 3, 5, "", "use_flaregun"},
    {"vid_balcony_vid_osvald_1_static_64", kOsvaldRoot, 1, 2, "", "use_flaregun"},
    {"vid_balcony_vid_osvald_static_end_72", kOsvaldRoot, 0, 3, "use_flaregun", "use_mothermedalion"},
    {"vid_balcony_vid_shield_86", kOsvaldRoot, 0, 0, "use_mothermedalion", "clk_aftershieldmg"},
    {"vid_balcony_vid_king_static_1", kKingRoot, 0, 0, "dlg_cabinet_king2", "use_mothermedalion"},
    {"vid_balcony_vid_king_static_2", kKingRoot, 0, 0, "use_mothermedalion", "use_protectionamulet"},
    {"vid_balcony_vid_king_static_3", kKingRoot, 0, 0, "use_protectionamulet", "use_stoneforce"},
    {"vid_balcony_vid_king_static_4", kKingRoot, 0, 0, "use_stoneforce", "clk_aftershieldmg"},
    {"vid_balcony_vid_king_static_5", kKingRoot, 0, 0, "clk_aftershieldmg", ""},
};

VideoSet Loop(const char* video) { return {video}; }
void LoopPlay(const char* video) { Loop(video).Play(); }
void LoopDetach(const char* video) { Loop(video).Detach(); }

// A cut-scene in the video dialog, its skip offered at once.
Play CutScene(const std::string& video, const std::string& sound, double start_after = 0) {
  Play p = InDialog(video, sound);
  p.skip_delay = 0;
  p.start_after = start_after;
  return p;
}

// A use that plays its cut-scene without the full-screen lock.
Step CutSceneUse(const std::string& event, const std::string& item, Play video, Looks opens) {
  Step s = UseOn(event, item, "balcony", {.sound = kSilent, .opens = std::move(opens)});
  s.unlocked = true;
  s.then = {std::move(video)};
  return s;
}

// An event the room marks by itself: nothing leads a click to it but its
// record, which points at the outro's zone.
Step ByItself(const std::string& event) {
  Step s = ClickOn(event, "balcony", {.sound = kSilent});
  s.zone = "";
  s.use_place = kOutroZone;
  return s;
}

TalkFrame Talk(const std::string& who, int phrases, std::vector<std::string> voices, const std::string& remark) {
  TalkFrame t;
  t.who = who;
  t.phrases = phrases;
  t.character = kOsvaldRoot;
  t.voices = std::move(voices);
  t.remark = remark;
  return t;
}

Table Room() {
  Table rm = RoomTable(kRoom);
  {
    Step s = FirstEntry(kRoom);
    s.opens = {On("gfx_balcony_flaregun_zone"), On("gzz_balcony_tub"), On("gzz_balcony_aquarium")};
    rm.steps.push_back(std::move(s));
  }
  {
    Play eagle = CutScene("vid_balcony_vid_eagle_attack", "aud_eagle_attack", 0.5);
    eagle.voice = "aud_eagle_attack_voc";
    Step s = CutSceneUse("use_flaregun", "inv_flaregun", eagle, {On("gfx_balcony_dlg_balcony_osvald1_zone")});
    s.looks = {Delete("anm_balcony_anim_balcony")};
    s.into = "dlg_balcony_osvald1";
    s.follow = [] {
      LoopDetach(kLoops[0].video);
      LoopDetach(kLoops[1].video);
      LoopPlay(kLoops[2].video);
    };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = TalkOn("dlg_balcony_osvald1", "balcony",
                    Talk("osvald1", 2, {"aud_dlg_oswald1_voc", "aud_dlg_oswald1_voc"}, "after_osvald1"),
                    {.opens = {On("gfx_balcony_osvaldletter_zone")}});
    s.follow = [] { SoundTheme("aud_minitrack2", false); };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_osvaldletter", "inv_osvaldletter", "balcony",
                   {.sound = kSilent, .opens = {On("gfx_balcony_dlg_balcony_osvald2_zone")}});
    s.into = "dlg_balcony_osvald2";
    rm.steps.push_back(std::move(s));
  }
  {
    TalkFrame t = Talk("osvald2", 4,
                       {"aud_dlg_oswald2_1_voc", "aud_dlg_oswald2_2_voc", "aud_dlg_oswald2_2_voc", "aud_dlg_oswald2_2_voc"},
                       "after_osvald2");
    t.gives = "get_chainskey";
    t.phrase = [](int n) {
      if (!eng::Exists("anm_balcony_osvald2")) return;
      if (n == 3) eng::O("anm_balcony_osvald2").play("give");
      if (n == 4) eng::O("anm_balcony_osvald2").play("give_end");
    };
    // The key lies there only until it is handed over.
    Step s = TalkOn("dlg_balcony_osvald2", "balcony", t,
                    {.opens = {Unless({"get_chainskey"}, On("spr_balcony_chainskey"))}});
    // Osvald ends with his hand held out, however the talk ended and after
    // a load; a hand-over still moving plays to that end itself.
    s.after_end = [] {
      if (!eng::Exists("anm_balcony_osvald2")) return;
      eng::Obj osvald("anm_balcony_osvald2");
      if (!(osvald.playing() && osvald.seq() == "give_end")) Apply(Held("anm_balcony_osvald2", "give_end"));
    };
    rm.steps.push_back(std::move(s));
  }
  rm.steps.push_back(PickUp("get_chainskey", "inv_chainskey", "balcony",
                            {.opens = {On("gfx_balcony_mothermedalion_zone")}}));
  rm.steps.push_back(ByItself("clk_goonbalcony"));
  {
    Step s = CutSceneUse("use_mothermedalion", "inv_mothermedalion",
                         CutScene("vid_balcony_vid_deceit", "aud_use_mothermedalion"), {On("gzz_balcony_rodzz")});
    s.follow = [] {
      ld().ShowBbt("after_vid_lie");
      LoopDetach(kLoops[2].video);
      LoopPlay(kLoops[3].video);
      LoopDetach(kLoops[4].video);
      LoopPlay(kLoops[5].video);
      SoundEnv(kShieldEnv, 1);
      SoundTheme("aud_danger1_mus", false);
    };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_gemdragonfly", "inv_gemdragonfly", "balcony");
    // It shows as it is taken, never at a load, where it is gone.
    s.poses = {Appear("spr_balcony_gemdragonfly")};
    s.follow = [] { eng::E().platform().Service("rating_prompt"); };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = ByItself("clk_aftershieldmg");
    s.unlocked = true;
    s.then = {CutScene("vid_balcony_vid_victory", "aud_aftershieldmg")};
    s.looks = {Show("spr_balcony_osvald")};
    s.opens = {On("gfx_balcony_magicchains_zone")};
    s.follow = [] {
      SoundEnv(kShieldEnv, 0);
      LoopDetach(kLoops[7].video);
      LoopDetach(kLoops[3].video);
      LoopPlay(kLoops[8].video);
    };
    rm.steps.push_back(std::move(s));
  }
  {
    // The outro ends the story: the credits record the won game by the
    // outro's event, so it is marked first.
    Play outro = CutScene("vid_balcony_vid_outro", "aud_clk_outro3");
    outro.voice = "aud_outro_lvl3_voc";
    Step s = CutSceneUse("use_magicchains", "inv_magicchains", outro, {On(kOutroZone)});
    s.also_done = {"clk_outro3"};
    s.follow = [] {
      ld().SetWidgetsVisible(Value("DialogVideoShow"), Value(0), true);
      if (eng::Exists(kRoom)) eng::O(kRoom).enable(false);
      if (Common* c = Common::Get()) c->MenuCredits("game");
    };
    rm.steps.push_back(std::move(s));
  }
  rm.steps.push_back(ClickOn("clk_outro3", "balcony", {.sound = "aud_clk_outro3"}));
  return rm;
}

// Both of the rod's uses are in: the shield game's gate stays for a return.
const Requirements kRod = {"use_protectionamulet", "use_stoneforce"};

std::vector<Table> ZoomIns() {
  Table tub = ZoomInTable(kRoom, "zz_tub", "gzz_balcony_tub");
  tub.steps.push_back(PickUp("get_towerroof", "inv_towerroof", "tub",
                             {.looks = {Delete("spr_tub_towerroof_sh"), Delete("spr_balcony_towerroof")}}));
  tub.steps.push_back(UseOn("use_poison", "inv_poison", "tub",
                            {.anim = "anm_tub_anm",
                             .seq = "use_poison",
                             .sound = "aud_use_poison_balcony",
                             .looks = {Held("anm_tub_anm", "use_poison")},
                             .opens = {On("spr_tub_trigger")}}));
  tub.steps.push_back(PickUp("get_trigger", "inv_trigger", "tub",
                             {.looks = {Delete("spr_tub_trigger_sh"), Delete("spr_balcony_trigger")}}));

  Table aquarium = ZoomInTable(kRoom, "zz_aquarium", "gzz_balcony_aquarium");
  aquarium.steps.push_back(
      PickUp("get_lionring", "inv_lionring", "aquarium",
             {.looks = {Delete("spr_aquarium_lionring_sh"), Delete("spr_balcony_lionring")}}));
  {
    // The hasp opens the aquarium: both items fly in by themselves.
    Step s = UseOn("use_hasp", "inv_hasp", "aquarium",
                   {.anim = "anm_aquarium_anm_use",
                    .seq = "use_1",
                    .sound = "aud_use_hasp_balcony",
                    .looks = {Delete("anm_aquarium_anm_use")},
                    .opens = {On("spr_aquarium_gunbarrel"), On("spr_aquarium_knightfigurine")}});
    s.chained = {"get_gunbarrel", "get_knightfigurine"};
    aquarium.steps.push_back(std::move(s));
  }
  aquarium.steps.push_back(
      PickUp("get_gunbarrel", "inv_gunbarrel", "aquarium", {.looks = {Delete("spr_balcony_gunbarrel")}}));
  aquarium.steps.push_back(PickUp("get_knightfigurine", "inv_knightfigurine", "aquarium",
                                  {.looks = {Delete("spr_balcony_knight")}}));

  Table rod = ZoomInTable(kRoom, "zz_rodzz", "gzz_balcony_rodzz");
  {
    // The amulet shuts the zoom-in, complete or not; the king speaks, and
    // the gem comes once he has spoken.
    Step s = UseOn("use_protectionamulet", "inv_protectionamulet", "rodzz",
                   {.anim = "anm_rodzz_anim_hh_amulet",
                    .seq = "use_amulet",
                    .sound = "aud_use_protectionamulet_balcony",
                    .looks = {Held("anm_rodzz_anim_hh_amulet", "use_amulet")},
                    .opens = {When(kRod, On(kShieldGate))}});
    Play wait = Pause(1, [] {
      CloseZoom("zz_rodzz");
      LoopDetach(kLoops[5].video);
      Attach(kKingVoice, kKingRoot);
    });
    s.then = {wait, VideoAt(kKingVoice, "")};
    s.chained = {"get_gemdragonfly"};
    s.follow = [] {
      Del(kKingVoice);
      LoopPlay(kLoops[6].video);
    };
    rod.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_stoneforce", "inv_stoneforce", "rodzz",
                   {.anim = "anm_rodzz_anim_rodzz",
                    .seq = "use_stone",
                    .sound = "aud_use_stoneforce_balcony",
                    .looks = {Held("anm_rodzz_anim_rodzz", "use_stone")},
                    .opens = {When(kRod, On(kShieldGate))}});
    // With both in, the shield game opens as the zoom-in shuts.
    s.follow = [] {
      if (ld().CheckRequirements(kRod))
        if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown(kShieldGate);
      LoopDetach(kLoops[6].video);
      LoopPlay(kLoops[7].video);
    };
    rod.steps.push_back(std::move(s));
  }
  return MoveTables(tub, aquarium, rod);
}

}  // namespace

RmBalcony::RmBalcony() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmBalcony::~RmBalcony() = default;

void RmBalcony::Init() {
  DefineZoomIns();
  DeclareLoops();
  Def("SwitchFrase", [this](const Args& a) -> Value {
    return kit_.Phrase(eng::Arg(a, 0).str(), int(eng::Arg(a, 1).num(0))), Value();
  });
  Def("clk_goonbalcony", [this](const Args&) -> Value { return kit_.GiveNow("clk_goonbalcony"), Value(); });
  kit_.Clear();
  kit_.Install(Room);
  ld().Anim.ReTag("anm_tub_anm");
  kit_.Install(ZoomIns);
  cmn().AddSubscriber("win_shieldmg", [] {
    if (Done("win_shieldmg")) Apply({Hide(kShieldGate), Input(kShieldGate, false)});
  }, kRoom);
}

void RmBalcony::DefineZoomIns() {
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_rodzz", "zz_aquarium", "zz_tub"});
  // The zoom-in's close starts the room's loops again, the king's second
  // among them while the amulet's action has him speak.
  if (SubroomTable* t = ZoomIn("zz_rodzz"))
    t->Def("Close", [this](const Args&) -> Value {
      if (kit_.Running("use_protectionamulet")) LoopDetach(kLoops[5].video);
      return {};
    });
  // Until the poison is in, the tub's water moves at every opening.
  if (SubroomTable* t = ZoomIn("zz_tub"))
    t->Def("PreOpen", [](const Args&) -> Value {
      if (!Done("use_poison") && eng::Exists("anm_tub_anm")) {
        eng::Obj tub("anm_tub_anm");
        tub.play(tub.seq(), {}, true);
      }
      return {};
    });
}

void RmBalcony::DeclareLoops() {
  auto list = [](const char* ev) { return *ev ? std::vector<std::string>{ev} : std::vector<std::string>{}; };
  for (const LoopRow& l : kLoops)
    Declare({.set = Loop(l.video), .owner = kRoom, .root = l.root, .gap_min = l.min, .gap_max = l.max,
             .after = list(l.after), .until = list(l.until)});
}

void RmBalcony::PreOpen() {
  SetAlpha("anm_balcony_anim_balcony", 1);
  SoundEnv("aud_balcony_env");
  // The king stands there as the room fades in; his loop starts at Open.
  if (Done("dlg_cabinet_king2") && !Done("clk_goonbalcony")) Attach(kLoops[4].video, kKingRoot);
  if (Done("use_mothermedalion") && !Done("clk_aftershieldmg")) SoundEnv(kShieldEnv, 1);
}

void RmBalcony::Open() {
  if (!Done("opn_balcony")) FirstEntry();
  // Neither waits for the first entry's cut-scene.
  if (Done("win_shieldmg") && !Done("clk_aftershieldmg")) eng::CallIf(kRoom, "clk_aftershieldmg");
  if (Done("dlg_cabinet_king2") && !Done("clk_goonbalcony")) eng::CallIf(kRoom, "clk_goonbalcony");
}

void RmBalcony::FirstEntry() {
  PlayVideo(CutScene("vid_balcony_vid_looking_out", "aud_looking_out", 0.5), [this] {
    if (Done("opn_balcony")) return;
    kit_.Enter("opn_balcony", kRoom);
    SoundTheme("aud_tention2_mus", false);
  });
}

}  // namespace game
