/*
 * Describes the throne room and its four zoom-ins as tables of steps, each made by its own builder
 * and installed in the kit by Init. Chains cross from table to table by step name: the cookie used
 * at the throne leads to the page boy's talk in the room, and that talk marks both. PreOpen sets
 * the ambience and lets MirrorScene bring the room in line with the finds of the regaleho scene.
 * What has happened is read back through Done and the saved progress rather than from fields set
 * here.
 */
#include "game/levels/level/rm_throneroom/rm_throneroom.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_throneroom";
constexpr const char* kThrone = "anm_throne_anm_static1";
constexpr const char* kPage = "anm_throneroom_pageboy";
// Opened by use_waterbucket at the fallen table, and shut again by the win_regaleho subscriber in
// Init.
constexpr const char* kHoGate = "gho_throneroom_regaleho";
constexpr const char* kSignet = "anm_throne_anm_use_signet";

Table Room() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    TalkFrame talk;
    talk.who = "pageboy";
    talk.phrases = 3;
    talk.voices = {"aud_dlg_throneroom_footboy1_voc", "aud_dlg_throneroom_footboy2_voc"};
    talk.gives = "get_crownpart";
    talk.remark = "bbt_after_page";
    // The crown part comes into view on phrase 3, while the talk is still going on. If the page
    // boy is absent the handler returns early and shows nothing; the step's opens then turn the
    // crown part on at the end of the talk.
    talk.phrase = [](int n) {
      if (!eng::Exists(kPage)) return;
      if (n == 2) eng::O(kPage).play("give");
      if (n == 3) {
        eng::O(kPage).play("give_end");
        Apply({On("spr_throneroom_crownpart"), Alpha("spr_throneroom_crownpart", 1)});
      }
    };
    Step s = TalkOn("dlg_throneroom_pageboy", "throneroom", std::move(talk),
                    {.looks = {Frame(kThrone, "static1", 0), Show("anm_throneroom_anm_static_page"),
                               Delete("anm_throneroom_anm_static_page_hid")},
                     .opens = {On("spr_throneroom_crownpart")}});
    // The step use_cookie leads into this talk and is marked along with it, so a talk broken off
    // halfway leaves the cookie unmarked too.
    s.also_done = {"use_cookie"};
    // The looks only rest the throne on frame 0 of static1; this sets the sequence going. The
    // first click on the throne pairs a frame and a play of static2 in the same way.
    s.follow = [] {
      if (eng::Exists(kThrone)) eng::O(kThrone).play("static1");
    };
    rm.steps.push_back(std::move(s));
  }
  rm.steps.push_back(PickUp("get_crownpart", "inv_crownpart", "throneroom"));
  return rm;
}

// The first click sends the page boy into hiding and opens three separate ways on: the broken
// crown, the cookie and the signet. The cookie ends in the talk that brings him back, while the
// signet leads through a second click to the figurine and the wings.
Table Throne() {
  Table t = ZoomInTable(kRoom, "zz_throne", "gzz_throneroom_throne");
  {
    Step s = ClickOn("clk_firstclickonthrone", "throne",
                     {.anim = kThrone,
                      .seq = "firstclickonthrone",
                      .sound = "aud_clk_firstclickonthrone",
                      .looks = {Appear("gfx_throne_brokencrown"), Alpha("gfx_throne_brokencrown", 1),
                                Frame(kThrone, "static2", 0), Hide("anm_throneroom_anm_static_page"),
                                Show("anm_throneroom_anm_static_page_hid")},
                      .opens = {On("spr_throne_brokencrown"), On("gfx_throne_cookie_zone"),
                                On("gfx_throne_signet_zone")}});
    s.follow = [] {
      if (eng::Exists(kThrone)) eng::O(kThrone).play("static2");
      ld().ShowBbt("bbt_after_pagehide");
    };
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_brokencrown", "inv_brokencrown", "throne",
                    {.looks = {Delete("spr_throne_brokencrown_sh"), Delete("spr_throneroom_brokencrown")}});
    // Like the broken bolt cutter in the square, this item cannot be dragged from the bar.
    s.inv = [] { NotDraggable("inv_brokencrown", "spr_throne_brokencrown"); };
    t.steps.push_back(std::move(s));
  }
  {
    // The page boy comes out only once the throne is shut: the talk marks
    // the cookie with its own end.
    Step s = UseOn("use_cookie", "inv_cookie", "throne",
                   {.anim = kThrone, .seq = "use_cookie", .sound = "aud_use_cookie"});
    s.then = {Pause(0.6, [] { CloseZoom("zz_throne"); })};
    // The talk belongs to the table made by Room(), not to this one, so both tables have to be
    // installed in the same kit for the name to be found.
    s.into = "dlg_throneroom_pageboy";
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(UseOn("use_signet", "inv_signet", "throne",
                          {.anim = kSignet,
                           .seq = "use_signet",
                           .sound = "aud_use_signet_hall",
                           .looks = {Held(kSignet, "use_signet")},
                           .opens = {On("gfx_throne_clk_signettouch_zone")}}));
  {
    // Plays on the object left by use_signet, whose zone-opening makes this click possible; the
    // signet's step has to come first.
    Step s = ClickOn("clk_signettouch", "throne",
                     {.anim = kSignet,
                      .seq = "open_cover",
                      .sound = "aud_clk_signettouch_hall",
                      .looks = {Held(kSignet, "open_cover"), Delete("spr_throneroom_cover"),
                                Alpha("spr_throneroom_cover_open", 1)},
                      .opens = {On("spr_throne_magfigurine1"), On("spr_throne_fairywings")}});
    // What a pick-up has taken stays gone after a load.
    const std::pair<const char*, const char*> shown[] = {{"spr_throne_magfigurine1", "get_magfigurine1"},
                                                         {"spr_throne_fairywings_sh", "get_fairywings"},
                                                         {"spr_throne_fairywings", "get_fairywings"}};
    // Each object is shown only while its own pick-up is not done. With get_fairywings done and
    // get_magfigurine1 not, the figurine is shown, and the wings and their shadow, which both hang
    // on get_fairywings, are left out.
    for (const auto& [o, taken] : shown) s.begins = s.begins + Unless({taken}, Looks{Show(o), Alpha(o, 1)});
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_magfigurine1", "inv_magfigurine", "throne",
                    {.looks = {Delete("spr_throneroom_magfigurine1")}});
    Collected(s, "ProcessGetMagfigurineAll");
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_fairywings", "inv_fairywings", "throne",
             {.looks = {Delete("spr_throne_fairywings_sh"), Delete("spr_throneroom_fairywings")}}));
  return t;
}

Table DoorZz() {
  Table t = ZoomInTable(kRoom, "zz_doorzz", "gzz_throneroom_doorzz");
  t.steps.push_back(PickUp("get_goldcurl", "inv_goldcurl", "doorzz",
                           {.looks = {Delete("spr_doorzz_goldcurl_sh"), Delete("spr_throneroom_goldcurl")},
                            .opens = {On("gfx_doorzz_scepter_zone")}}));
  {
    // The lock turns, the zoom-in shuts, and the door opens in the room.
    Step s = UseOn("use_scepter", "inv_scepter", "doorzz",
                   {.anim = "anm_doorzz_anm",
                    .seq = "idle_click1",
                    .sound = "aud_use_scepter_throneroom",
                    .looks = {Held("anm_throneroom_anm_door_anim", "door_anim")},
                    .opens = {Exit("grm_throneroom_hall")}});
    // The step's main animation is the lock in the zoom-in, but this one belongs to the room. It
    // has to come after the close, or the door would open behind the zoom-in. The looks hold the
    // same door sequence as the lasting result.
    Play door;
    door.obj = "anm_throneroom_anm_door_anim";
    door.seq = "door_anim";
    s.then = {CloseZoomIn(0.51), door};
    t.steps.push_back(std::move(s));
  }
  return t;
}

Table FallenTable() {
  Table t = ZoomInTable(kRoom, "zz_fallentable", "gzz_throneroom_fallentable");
  {
    Step s = PickUp("get_icebucket", "inv_icebucket", "fallentable",
                    {.looks = {Delete("spr_fallentable_ice_bucket_sh"), Hide("spr_throneroom_ice_bucket")}});
    s.inv = [] { NotDraggable("inv_icebucket", "spr_fallentable_icebucket"); };
    t.steps.push_back(std::move(s));
  }
  {
    // Putting out the fire is what opens the gate to the regaleho scene, so that scene cannot be
    // entered from here before the water is used.
    Step s = UseOn("use_waterbucket", "inv_waterbucket", "fallentable",
                   {.anim = "anm_fallentable_anm_use_ice_bucket",
                    .seq = "use_ice_bucket",
                    .sound = "aud_use_waterbucket",
                    .looks = {Delete("anm_throneroom_anm_zz_fallentable_fire_static")},
                    .opens = {On(kHoGate)}});
    // The fire in the zoom-in dies down while the water pours.
    s.prelude = [](std::function<void()> go) {
      // Alpha stays at 1 until 0.6 and reaches 0 at 3, a fade of 2.4. Since go() is called
      // straight away, the fade and the pouring overlap.
      if (eng::Exists("anm_fallentable_anm_static"))
        eng::O("anm_fallentable_anm_static").animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.6, 0, {1}}, {3, 1, {0}}});
      go();
    };
    // Silences the fire for the current visit. On later visits PreOpen finds use_waterbucket done
    // and does not start the sound.
    s.follow = [] { SoundEnv("aud_fire_env", 0); };
    t.steps.push_back(std::move(s));
  }
  return t;
}

// One of the tower roof and the coat of arms: the second opens the model's
// gate and brings out the shell and the star stone.
Step ModelPair(const std::string& ev, const std::string& other) {
  // Drops the four characters of "use_": "use_towerroof" gives "towerroof", and from it
  // "inv_towerroof" and "spr_throneroom_towerroof". The animation and sound keep the full event
  // name. An event shorter than four characters would make substr throw.
  const std::string word = ev.substr(4);
  const std::string anim = "anm_castlemodel_anm_" + ev;
  Step s = UseOn(ev, "inv_" + word, "castlemodel",
                 {.anim = anim,
                  .seq = ev,
                  .sound = "aud_" + ev + "_throneroom",
                  .looks = {Held(anim, ev), Alpha("spr_throneroom_" + word, 1)},
                  .opens = {On("spr_castlemodel_shell"), On("spr_castlemodel_starstone")}});
  // Both steps carry the same joint looks and the same gate, because either may come second. If
  // the roof is placed first, use_coatofarms is not yet done and the gate stays shut; when the
  // coat of arms follows, it finds use_towerroof done and the gate opens. In the reverse order the
  // roof's step does this.
  s.needs = {other};
  s.joint = {On("gfx_castlemodel_shell"), On("gfx_castlemodel_starstone"),
             Held("anm_castlemodel_anm_use_gate_open", "use_gate_open"), Delete("spr_throneroom_gate"),
             Alpha("spr_throneroom_starstone", 1)};
  Play gate;
  gate.obj = "anm_castlemodel_anm_use_gate_open";
  gate.seq = "use_gate_open";
  gate.when = {other};
  s.then = {std::move(gate)};
  return s;
}

Table CastleModel() {
  Table t = ZoomInTable(kRoom, "zz_castlemodel", "gzz_throneroom_castlemodel");
  t.steps.push_back(ModelPair("use_towerroof", "use_coatofarms"));
  t.steps.push_back(ModelPair("use_coatofarms", "use_towerroof"));
  // Works on the steps already in the table, so it has to follow both pushes, and the names must
  // equal the events given to ModelPair.
  Either(t.steps, {"use_towerroof", "use_coatofarms"});
  t.steps.push_back(PickUp("get_shell", "inv_shell", "castlemodel",
                           {.looks = {Delete("spr_castlemodel_shell_sh"), Delete("spr_throneroom_shell")}}));
  t.steps.push_back(
      PickUp("get_starstone", "inv_starstone", "castlemodel",
             {.looks = {Delete("spr_castlemodel_starstone_sh"), Delete("spr_throneroom_starstone")}}));
  // The figurine releases the fuze and the secretaire key together, and their room sprites are
  // made visible here, to be deleted by the two pick-ups below.
  const std::string knight = "anm_castlemodel_anm_use_knightfigurine";
  t.steps.push_back(
      UseOn("use_knightfigurine", "inv_knightfigurine", "castlemodel",
            {.anim = knight,
             .seq = "use_knightfigurine",
             .sound = "aud_use_knightfigurine_throneroom",
             .looks = {Held(knight, "use_knightfigurine"), Alpha("spr_throneroom_knightfigurine", 1),
                       Alpha("spr_throneroom_stand", 1), Alpha("spr_throneroom_fuze", 1),
                       Alpha("spr_throneroom_secretairekey", 1)},
             .opens = {On("spr_castlemodel_fuze"), On("spr_castlemodel_secretairekey")}}));
  // The two pick-ups differ only in this word: "fuze" gives get_fuze, inv_fuze and
  // spr_castlemodel_fuze_sh. Another find added here needs objects named to the same pattern.
  for (const char* word : {"fuze", "secretairekey"}) {
    const std::string w = word;
    t.steps.push_back(PickUp("get_" + w, "inv_" + w, "castlemodel",
                             {.looks = {Hide("spr_castlemodel_" + w + "_sh"), Tag("obj_castlemodel_" + w, w),
                                        Delete("spr_throneroom_" + w)}}));
  }
  return t;
}

// The scene's finds as the room shows them: what was put in place appears,
// what was taken away goes.
void MirrorScene() {
  static const char* const kPut[] = {"aaa", "bbb", "ccc", "ddd", "eee", "fff"};
  static const char* const kTaken[] = {"ggg", "hhh", "iii", "jjj", "kkk", "lll"};
  const bool won = Done("win_regaleho");
  // If the scene has been neither won nor opened, it has no finds to mirror and the room keeps its
  // initial look.
  if (!won && !Done("opn_regaleho")) return;
  const eng::Json* found = FindObject(ProgressState("std", "win_regaleho"), {"found"});
  // A win counts as having found all twelve keys, whatever the saved list holds. Before that, each
  // key is looked up by itself, so a scene left halfway shows just the finds made so far.
  auto is_found = [&](const char* key) { return won || Flag(found, key); };
  for (const char* key : kPut)
    if (is_found(key)) SetAlpha(std::string("spr_throneroom_") + key, 1);
  // What was taken is both made transparent and hidden. These are fixed end values, not changes
  // relative to the present state, so repeating them on each PreOpen does no harm.
  for (const char* key : kTaken)
    if (is_found(key)) Apply({Alpha(std::string("spr_throneroom_") + key, 0), Hide(std::string("spr_throneroom_") + key)});
}

}  // namespace

RmThroneroom::RmThroneroom() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { kit_.Enter("opn_throneroom", kRoom); }});
}

RmThroneroom::~RmThroneroom() = default;

void RmThroneroom::Init() {
  DefineZoomIns();
  Def("SwitchFrase", [this](const Args& a) -> Value {
    return kit_.Phrase(eng::Arg(a, 0).str(), int(eng::Arg(a, 1).num(0))), Value();
  });
  // The kit is emptied before the five builders are installed, so a repeated Init starts afresh.
  kit_.Clear();
  kit_.Install(Room);
  kit_.Install(Throne);
  kit_.Install(DoorZz);
  kit_.Install(FallenTable);
  kit_.Install(CastleModel);
  cmn().AddSubscriber("win_regaleho", [] {
    // The scene's reward takes its gate away; what still stands closes.
    if (Done("win_regaleho") && eng::Exists(kHoGate)) Apply({Hide(kHoGate), Input(kHoGate, false)});
  }, kRoom);
}

void RmThroneroom::DefineZoomIns() {
  // The zoom-ins need no handlers of their own here; without a subroom they are simply not
  // defined.
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_castlemodel", "zz_fallentable", "zz_doorzz", "zz_throne"});
}

void RmThroneroom::PreOpen() {
  SoundEnv("aud_throneroom_env");
  // The fire is heard only until the water has been used on it, which matches the sound being
  // stopped in that step's follow.
  if (!Done("use_waterbucket")) SoundEnv("aud_fire_env", 1);
  // Done before the room opens, so that the scene's finds are already in place when it is seen.
  MirrorScene();
}

}  // namespace game
