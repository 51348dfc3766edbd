/*
 * Defines the cabinet room as tables of steps, one for the room and one for each of its four
 * zoom-ins, and the module that installs and runs them. A step names its event, the looks it
 * leaves behind and what it opens next, so the story's order lies mostly in the links between
 * steps. Where a step needs more than the table can express, Init defines an action by hand under
 * the same event name: the portraits and their flashback, the letter, the helmet and the
 * collection's win. The module also owns the three small games, which the zoom-ins load as they
 * open. Shared progress is read through Done, and kit_ guards each running action.
 */
#include "game/levels/level/rm_cabinet/rm_cabinet.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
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

constexpr const char* kRoom = "rm_cabinet";
constexpr const char* kFettered = "vid_cabinet_vid_king_in_fetters_stat_71";
constexpr const char* kFreedLoop = "vid_cabinet_vid_king_stat_61";
constexpr const char* kFreed = "vid_cabinet_vid_king_freed_126";
constexpr const char* kKing = "anm_cabinet_king2";

constexpr const char* kCollectionGate = "gzz_cabinet_collection";
constexpr const char* kCollectionWin = "win_collection";
constexpr const char* kCollectionRoot = "obj_collection_win_collection_root";
constexpr const char* kCollectionPanel = "spr_collection_win_collection_taskpanel";
constexpr const char* kStone = "spr_collection_stoneforce";

// Used twice: the desk's zoom-in table is built on this gate, and FlashbackFinish presses it to
// open the desk again.
constexpr const char* kDeskGate = "gzz_cabinet_desk";
constexpr const char* kBox = "anm_desk_anm_box";
constexpr const char* kLetter = "spr_desk_osvaldletter";
constexpr const char* kLetterBig = "spr_desk_letter_big";
constexpr const char* kFlashback = "clk_flashback3";

constexpr const char* kFigurineZone = "gfx_artifacts_win_artifacts_zone";
constexpr const char* kFigurineZoom = "obj_artifacts_win_artifacts_zoom";
constexpr const char* kOpenedCase = "anm_artifacts_anm_mmg";
constexpr const char* kChipsZone = "gfx_secretaire_win_secretaire_zone";
constexpr const char* kChipsZoom = "obj_secretaire_win_secretaire_zoom";

// The two sets take turns over the king's loops: Init declares this one until use_chainskey and
// the freed one from then until clk_goonbalcony.
const VideoSet kFetters = {kFettered};
const VideoSet kFreedSet = {kFreedLoop};

// The one list of portrait events: Desk, Init and Portrait all read it. The names must match those
// Desk builds from its words, such as "use_" + "king" + "portrait".
const std::vector<std::string> kPortraits = {"use_osvaldportrait", "use_kingportrait", "use_queenportrait"};

// The cabinet's own use: the room copy shown and the action's last frame.
Step Use(std::string event, std::string item, const std::string& place, std::string anim, std::string seq,
         Looks looks, Looks opens = {}) {
  // Built before event is moved into UseOn below; after that move the string could no longer be
  // relied on.
  const std::string sound = "aud_" + event + "_cabinet";
  // Added last on purpose: Figure and two steps in Secretaire replace looks.back() to rest on
  // another frame than the action's last one.
  looks.push_back(Held(anim, seq));
  return UseOn(std::move(event), std::move(item), place,
               {.anim = std::move(anim),
                .seq = std::move(seq),
                .sound = sound,
                .looks = std::move(looks),
                .opens = std::move(opens)});
}

// Both key parts of this room, get_keypart3 and get_keypart1, go to the same inventory item, so
// only the event tells them apart.
Step KeyPart(const std::string& event, const std::string& place, Looks looks, Looks opens = {}) {
  Step s = PickUp(event, "inv_keypart", place, {.looks = std::move(looks), .opens = std::move(opens)});
  Collected(s, "ProcessGetKeypartAll");
  return s;
}

// The step that makes a game playable: its mini-zoom armed, the game built
// and its overlay opened at once.
void OpensGame(Step& s, const std::string& win, const std::string& zone) {
  // The win name also selects the loader: "win_artifacts" becomes "win_artifacts_load", which Init
  // defines. It is called before the zone is pressed, so the game is built by the time its overlay
  // opens.
  s.after_logic = [win] { ld().mmgZoomInit(win); };
  s.follow = [win, zone] {
    eng::CallIf(kRoom, win + "_load");
    Press(zone);
  };
}

// A game's win: its buttons go without a second win sound, its overlay
// closes, then the win's own animations.
void ClosesGame(Step& s, const std::string& game, std::function<void()> first) {
  // The step waits until go is called, so whatever first does is in place before the win's
  // animation starts.
  s.prelude = [game, first](std::function<void()> go) {
    WinButtons(game, true);
    first();
    go();
  };
}

// A compound item, opened in the bar and never dragged onto the scene.
void Compound(Step& s) {
  // Copied out of the step because callers move it into their table afterwards, and a captured
  // reference would dangle. Reward and from must therefore be set before Compound is called.
  const std::string reward = s.reward, from = s.from;
  s.inv = [reward, from] { NotDraggable(reward, from); };
}

// The room's main line: the first talk opens the chains' zone, the key frees the king, and the
// second talk hands over two gifts.
Table Room() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    TalkFrame talk;
    talk.who = "king1";
    talk.phrases = 4;
    talk.character = kFettered;
    talk.voices = {"aud_dlg_cabinet_king1_1_voc", "aud_dlg_cabinet_king1_2_voc", "aud_dlg_cabinet_king1_3_voc"};
    talk.remark = "after_king1";
    Step s = TalkOn("dlg_cabinet_king1", "cabinet", std::move(talk),
                    {.opens = {On("gfx_cabinet_chainskey_zone")}});
    // Open starts this talk while opn_cabinet is not done; marking it here keeps the talk from
    // starting again at later entries.
    s.also_done = {"opn_cabinet"};
    s.follow = [] { SoundTheme("aud_minitrack2"); };
    rm.steps.push_back(std::move(s));
  }
  {
    // The fetters open in a video of its own, and the second talk follows.
    Step s = UseOn("use_chainskey", "inv_chainskey", "cabinet",
                   {.sound = kSilent, .opens = {On("gfx_cabinet_dlg_cabinet_king2_zone")}});
    // The use itself is silent because the video brings the sound. When it ends, into leads
    // straight to the second talk, with no click needed.
    s.then = {VideoAt(kFreed, "aud_use_chainskey", kRoom, kFetters)};
    s.into = "dlg_cabinet_king2";
    rm.steps.push_back(std::move(s));
  }
  {
    TalkFrame talk;
    talk.who = "king2";
    talk.phrases = 5;
    talk.character = kFreed;
    talk.voices = {"aud_dlg_cabinet_king2_1_voc", "aud_dlg_cabinet_king2_2_voc", "aud_dlg_cabinet_king2_2_voc",
                   "aud_dlg_cabinet_king2_2_voc"};
    talk.remark = "after_king2";
    talk.gifts = {{"get_magicchains", 3, "inv_magicchains"}, {"get_mothermedalion", 0, "inv_mothermedalion"}};
    // Keeps the king's animation in step with the spoken phrase: he gives at 2, finishes at 3 and
    // falls into the give_am loop, and changes pose at 4 and 5. He is looked up again when
    // give_end finishes, as he may be gone by then.
    talk.phrase = [](int n) {
      if (!eng::Exists(kKing)) return;
      eng::Obj king(kKing);
      if (n == 2) king.play("give");
      if (n == 3)
        ld().AnimPlay(kKing, "give_end", [] {
          if (eng::Exists(kKing)) eng::O(kKing).play("give_am");
        });
      if (n == 4) king.play("big_am");
      if (n == 5) king.set_frame("give_end", 999);
    };
    // The talk's video is deleted before the talk ends; the step's follow then starts the freed
    // king's loop in its place.
    talk.closing = [](std::function<void()> end) {
      Apply(Delete(kFreed));
      end();
    };
    Step s = TalkOn("dlg_cabinet_king2", "cabinet", std::move(talk),
                    {.opens = {On("spr_cabinet_magicchains"), On("spr_cabinet_mothermedalion")}});
    s.follow = [] { kFreedSet.Play(); };
    rm.steps.push_back(std::move(s));
  }
  // Handed over in the talk, each shows as it flies; once taken, it is gone.
  rm.steps.push_back(PickUp("get_magicchains", "inv_magicchains", "cabinet",
                            {.looks = {Unless({"get_magicchains"}, Show("spr_cabinet_magicchains"))}}));
  rm.steps.push_back(PickUp("get_mothermedalion", "inv_mothermedalion", "cabinet",
                            {.looks = {Unless({"get_mothermedalion"}, Show("spr_cabinet_mothermedalion"))}}));
  return rm;
}

// One of the two gems on the case's doors; the second opens both doors on
// the small game.
Step Gem(const std::string& event, const std::string& other, const std::string& door, const std::string& seq,
         const std::string& room_gem, std::function<void()> begin_game, std::function<void()> show_panel) {
  // Drops the four letters of "use_": "use_gembettle" gives "gembettle" and so the item
  // "inv_gembettle".
  const std::string word = event.substr(4);
  Step s = UseOn(event, "inv_" + word, "collection",
                 {.anim = door,
                  .seq = seq,
                  .sound = "aud_" + event + "_cabinet",
                  .looks = {Held(door, seq), Show(room_gem)},
                  .opens = {On("gfx_collection_win_collection_zone")}});
  s.needs = {other};
  // While the gems go in, each door is an animation of its own; the pair in one piece is hidden
  // until both gems are set.
  s.begins = {Hide("anm_collection_anm_doors"), Show("anm_collection_anm_door1"), Show("anm_collection_anm_door2")};
  // The state with both gems set. It must match what the doors' opening leaves on screen: the
  // single doors gone, the pair held at the end of open_door, and the collection's root taking
  // input.
  s.joint = {Delete("spr_cabinet_door_closed"),
             Show("spr_cabinet_door_open"),
             Delete("spr_cabinet_beetle"),
             Delete("spr_cabinet_dragonfly"),
             Delete("anm_collection_anm_door1"),
             Delete("anm_collection_anm_door2"),
             Show("anm_collection_anm_doors"),
             Held("anm_collection_anm_doors", "open_door"),
             Input(kCollectionRoot, true),
             Z(kCollectionRoot, 6)};
  // The second gem starts the game with an empty board, saved before the
  // doors open.
  s.prelude = [other, begin_game](std::function<void()> go) {
    if (Done(other)) begin_game();
    go();
  };
  // The requirement on the other gem keeps the doors shut after the first one; only the second gem
  // plays this.
  Play doors{"anm_collection_anm_doors", "open_door", "aud_opn_collection", Requirements(other), {}, {}, 0};
  // Exchanges the two single doors for the pair at frame 0, so the opening starts from closed
  // doors.
  doors.before = [] {
    Apply({Delete("anm_collection_anm_door1"), Delete("anm_collection_anm_door2"), Show("anm_collection_anm_doors"),
           Frame("anm_collection_anm_doors", "open_door", 0)});
  };
  s.then = {std::move(doors)};
  // Runs at the step's end, so the panel comes after the doors have opened, and only for the
  // second gem.
  s.follow = [other, show_panel] {
    if (Done(other)) show_panel();
  };
  return s;
}

// One of the statue's diadem and necklace; the second opens the statue.
Step Jewel(const std::string& event, const std::string& other, const std::string& anim, const std::string& seq,
           const std::string& room_copy) {
  // The item name comes from the event: "use_magicdiadem" uses "inv_magicdiadem". The key part is
  // the same for both jewels, since either may be the last.
  Step s = Use(event, "inv_" + event.substr(4), "artifacts", anim, seq, {Show(room_copy)},
               {On("spr_artifacts_keypart3")});
  s.needs = {other};
  const std::vector<std::string> places = {"anm_artifacts_anm_statue_use_necklace", "anm_artifacts_anm_statue_use_tiara",
                                           "anm_artifacts_anm_statue_use_earring"};
  // The end state with both jewels on: all three worn pieces vanish, in the room and in the
  // zoom-in, and the statue stays at the end of open_statue.
  s.joint = {Delete("spr_cabinet_necklace"), Delete("spr_cabinet_tiara"), Delete("spr_cabinet_earring"),
             Delete(places[0]),             Delete(places[1]),           Delete(places[2]),
             Delete("spr_cabinet_statue"),  Show("spr_cabinet_statue_move"), Held("anm_artifacts_anm_statue", "open_statue")};
  Play open{"anm_artifacts_anm_statue", "open_statue", "aud_opn_magic_cabinet", Requirements(other), {}, {}, 0};
  // The worn pieces are separate animations, so they are removed before the statue moves. The list
  // is captured by value, as this runs long after Jewel has returned.
  open.before = [places] {
    for (const std::string& p : places) Del(p);
  };
  s.then = {std::move(open)};
  return s;
}

// One of the casket's mermaid and triton; the second makes it clickable.
Step Figure(const std::string& event, const std::string& other, const std::string& seq) {
  const std::string word = event.substr(4);
  Step s = Use(event, "inv_" + word, "secretaire", "anm_secretaire_casket", seq, {Show("spr_cabinet_" + word + "_tr")},
               {On("gfx_secretaire_clk_marmaidtriton_zone")});
  // Replaces the held last frame that Use added. Both figures animate the same casket, so it rests
  // on a common frame, and each placed figure is shown by its own sprite from begins.
  s.looks.back() = Frame("anm_secretaire_casket", "idle_needamulets", 0);
  s.needs = {other};
  s.begins = {Show("spr_secretaire_casket_" + word + "_tr")};
  return s;
}

// The path through the case: the star stone frees the powder and the hasp, two gems in either
// order open the doors, and the game behind them yields the stone.
Table Collection() {
  Table coll = ZoomInTable(kRoom, "zz_collection", kCollectionGate);
  coll.steps.push_back(
      PickUp("get_mosaicflower", "inv_mosaicflower", "collection",
             {.looks = {Delete("spr_cabinet_mosaicflower"), Delete("spr_collection_mosaicflower_sh")}}));
  coll.steps.push_back(Use("use_starstone", "inv_starstone", "collection", "anm_collection_anm", "use_starrock",
                           {Show("spr_cabinet_powder"), Show("spr_cabinet_hasp"), Show("spr_cabinet_boxcollection_open")},
                           {On("spr_collection_powder"), On("spr_collection_hasp")}));
  coll.steps.push_back(PickUp("get_powder", "inv_powder", "collection",
                              {.looks = {Delete("spr_cabinet_powder"), Delete("spr_collection_powder_sh")}}));
  coll.steps.push_back(PickUp("get_hasp", "inv_hasp", "collection",
                              {.looks = {Delete("spr_cabinet_hasp"), Delete("spr_collection_hasp_sh")}}));
  // The tables come from free functions without an instance, so the room is looked up when the
  // step runs. CollectionLoad builds the game if needed; the empty state is then saved at once,
  // replacing earlier finds.
  auto begin_game = [] {
    RmCabinet* r = Unit<RmCabinet>(kRoom);
    if (!r) return;
    r->CollectionLoad();
    if (MiniHo* g = r->collection()) {
      g->state = {};
      g->Save();
    }
  };
  auto show_panel = [] {
    RmCabinet* r = Unit<RmCabinet>(kRoom);
    MiniHo* g = r ? r->collection() : nullptr;
    if (!g) return;
    // Input stays locked until the panel has appeared; the callback holds the lock and releases
    // it.
    SharedLock lock = TakeShared();
    g->PanelShow([lock] { lock->Release(); }, 0.5);
  };
  // The two calls mirror each other: each gem names the other as its partner and has its own door
  // and sequence. A change to one usually needs its counterpart in the other.
  coll.steps.push_back(Gem("use_gembettle", "use_gemdragonfly", "anm_collection_anm_door1", "use_beetle",
                           "spr_cabinet_beetle", begin_game, show_panel));
  coll.steps.push_back(Gem("use_gemdragonfly", "use_gembettle", "anm_collection_anm_door2", "use_beetle1",
                           "spr_cabinet_dragonfly", begin_game, show_panel));
  Either(coll.steps, {"use_gembettle", "use_gemdragonfly"});
  {
    Step s = WinOf(kCollectionWin, "collection",
                   {.looks = {Delete("spr_cabinet_stones"), Off(kCollectionPanel), Off(kCollectionRoot)},
                    .opens = {On(kStone)}});
    // The hint depends on which finds remain, so it is worked out from the board when asked for.
    s.customhint = [] {
      if (auto* r = Unit<RmCabinet>(kRoom)) r->CollectionHint();
    };
    // The stone shows in the dialog: it is marked with the win, and flies in as it closes.
    s.also_done = {"get_stoneforce"};
    coll.steps.push_back(std::move(s));
  }
  // Needs the win although the win marks this event too; CollectionReward runs its handler to fly
  // the stone in.
  coll.steps.push_back(PickUp("get_stoneforce", "inv_stoneforce", "collection", {.needs = kCollectionWin}));
  return coll;
}

Table Desk() {
  Table desk = ZoomInTable(kRoom, "zz_desk", kDeskGate);
  desk.steps.push_back(PickUp("get_faucet", "inv_faucet", "desk",
                              {.looks = {Delete("spr_desk_faucet_sh"), Delete("spr_cabinet_faucet")}}));
  // The flashback's zone opens only with all three portraits placed. Each of the three steps
  // carries the condition, since any of them may come last.
  const Requirements portraits(kPortraits);
  for (const char* word : {"osvald", "king", "queen"}) {
    // The room copies and animations are named by the portraits' own words.
    const std::string w = std::string(word) == "osvald" ? "oswald" : std::string(word) == "queen" ? "gueen" : word;
    // For the queen, w is "gueen", giving "anm_desk_anm_use_portraitgueen", while the event stays
    // "use_queenportrait". Event and item use word; scene names use w.
    const std::string anim = "anm_desk_anm_use_portrait" + w;
    Step s = Use(std::string("use_") + word + "portrait", std::string("inv_") + word + "portrait", "desk", anim,
                 "use_portrait" + w, {Show("spr_cabinet_portrait" + w)},
                 {When(portraits, On("gfx_desk_clk_flashback3_zone"))});
    desk.steps.push_back(std::move(s));
  }
  Either(desk.steps, kPortraits);
  {
    Step s = ClickOn(kFlashback, "desk",
                     {.anim = kBox,
                      .seq = "open_box",
                      .sound = "aud_opn_rune_box",
                      .looks = {Delete("obj_desk_idle_box"), Show("spr_cabinet_boxdesk_open"),
                                Show("spr_cabinet_osvaldletter"), Show("spr_cabinet_magicnecklace"),
                                Held(kBox, "open_box")},
                      .opens = {On(kLetter), On("spr_desk_magicnecklace")}});
    // The third portrait never finishes its own step, because Portrait hands over to this one. So
    // all three room copies are shown here and all three events marked.
    s.begins = {Show("spr_cabinet_portraitgueen"), Show("spr_cabinet_portraitking"), Show("spr_cabinet_portraitoswald")};
    s.also_done = {"use_osvaldportrait", "use_queenportrait", "use_kingportrait"};
    // The step is suspended during the flashback: Flashback keeps go and calls it at the very end,
    // and only then does the box open.
    s.prelude = [](std::function<void()> go) {
      // Without its room the step still goes on: no lock may stay.
      if (auto* r = Unit<RmCabinet>(kRoom))
        r->Flashback(std::move(go));
      else
        go();
    };
    s.follow = [] { ld().ShowBbt("after_flashback_cabinet"); };
    desk.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp(
        "get_osvaldletter", "inv_osvaldletter", "desk",
        {.looks = {Delete("spr_desk_osvaldletter_sh"), Delete(kLetter), Delete("spr_cabinet_osvaldletter")}});
    // The flight starts from the opened letter's own sprite, while the object taken is the small
    // letter on the desk.
    s.from = "spr_desk_letter_big_fly";
    s.get_obj = kLetter;
    // Points at the large letter only once it is fully faded in (alpha exactly 1), otherwise at
    // the small one that opens it.
    s.customhint = [] {
      const bool open = eng::Exists(kLetterBig) && eng::O(kLetterBig).alpha() == 1;
      ld().HintShowAnm({open ? kLetterBig : kLetter});
    };
    desk.steps.push_back(std::move(s));
  }
  desk.steps.push_back(
      PickUp("get_magicnecklace", "inv_magicnecklace", "desk",
             {.looks = {Delete("spr_desk_magicnecklace_sh"), Delete("spr_cabinet_magicnecklace")}}));
  // The feather changes the bird in both views: the room swaps the beak's triton for a free one,
  // and the zoom-in opens spr_desk_triton for the next step.
  desk.steps.push_back(Use("use_ravenfeather", "inv_ravenfeather", "desk", "anm_desk_anm_bird", "use_feather",
                           {Show("spr_cabinet_feather"), Delete("spr_cabinet_triton_beak"), Show("spr_cabinet_triton")},
                           {On("spr_desk_triton")}));
  {
    Step s = PickUp("get_triton", "inv_triton", "desk",
                    {.looks = {Delete("spr_cabinet_triton"), Delete("spr_desk_triton_sh")}});
    s.poses = {Angle("spr_desk_triton", -0.3934)};
    desk.steps.push_back(std::move(s));
  }
  return desk;
}

Table Artifacts() {
  Table art = ZoomInTable(kRoom, "zz_artifacts", "gzz_cabinet_artifacts");
  {
    // The same event is the requirement in the figurine game's Setup, so the two names must stay
    // equal. The step enables the zone, and OpensGame presses it.
    Step s = Use("use_magfigurine", "inv_magfigurine", "artifacts", "anm_artifacts_anm_mages", "use_mage",
                 {Show("spr_cabinet_figures_of_tr")}, {On(kFigurineZone)});
    OpensGame(s, "win_artifacts", kFigurineZone);
    art.steps.push_back(std::move(s));
  }
  {
    // The opened case stays in view over the shelf, after a load too.
    const Looks opened = {Z(kOpenedCase, 100), Show(kOpenedCase)};
    // Passing opened in looks as well as to ClosesGame shows the case before its animation starts
    // and again whenever the looks are applied from a save.
    Step s = WinOf("win_artifacts", "artifacts",
                   {.looks = Looks{Delete("spr_cabinet_door_m"), Delete("spr_cabinet_figures_of_tr"),
                                   Show("spr_cabinet_door_m_open"),
                                   Held("anm_artifacts_anm_mages", "open_mmg"), Held(kOpenedCase, "open")} +
                             opened,
                    .opens = {On("spr_artifacts_brokenkey"), On("spr_artifacts_decoy")}});
    s.anim = kOpenedCase;
    s.seq = "open";
    s.sound = "aud_opn_magfigurine_cabinet";
    ClosesGame(s, "artifacts", [opened] { Apply(opened); });
    // Second stage of the win: the case opens first over the game, then the game's zoom closes and
    // the mages' animation runs in the shelf behind it.
    Play mages{"anm_artifacts_anm_mages", "open_mmg", "", {}, {}, {}, 0};
    mages.before = [] { CloseGameZoom(kFigurineZoom); };
    s.then = {std::move(mages)};
    art.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_brokenkey", "inv_brokenkey", "artifacts",
                    {.looks = {Delete("spr_artifacts_brokenkey_sh"), Delete("spr_cabinet_brokenkey")}});
    Compound(s);
    art.steps.push_back(std::move(s));
  }
  art.steps.push_back(PickUp("get_decoy", "inv_decoy", "artifacts",
                             {.looks = {Delete("spr_artifacts_decoy_sh"), Delete("spr_cabinet_decoy")}}));
  // As with the gems, each jewel names the other, and Either lets them come in any order; the last
  // one opens the statue on the third key part.
  art.steps.push_back(Jewel("use_magicdiadem", "use_magicnecklace", "anm_artifacts_anm_statue_use_tiara", "use_tiara",
                            "spr_cabinet_tiara"));
  art.steps.push_back(Jewel("use_magicnecklace", "use_magicdiadem", "anm_artifacts_anm_statue_use_necklace",
                            "use_necklace", "spr_cabinet_necklace"));
  Either(art.steps, {"use_magicdiadem", "use_magicnecklace"});
  art.steps.push_back(KeyPart("get_keypart3", "artifacts", {Delete("spr_artifacts_keypart3_sh")}));
  return art;
}

// Three chains share this zoom-in: the casket with its two figures, the lion door behind the ring,
// and the locked secretaire with the chips game. Each step opens the zone or item that its
// successor needs.
Table Secretaire() {
  Table sec = ZoomInTable(kRoom, "zz_secretaire", "gzz_cabinet_secretaire");
  sec.steps.push_back(Figure("use_mermaid", "use_triton", "use_mermaid"));
  sec.steps.push_back(Figure("use_triton", "use_mermaid", "use_triton"));
  Either(sec.steps, {"use_mermaid", "use_triton"});
  // Both contents appear in the room now, but only the key part can be taken; taking it opens the
  // flash helmet.
  sec.steps.push_back(ClickOn("clk_marmaidtriton", "secretaire",
                              {.anim = "anm_secretaire_casket",
                               .seq = "open_casket",
                               .sound = "aud_clk_marmaidtriton_cabinet",
                               .looks = {Delete("spr_cabinet_casket_close"), Show("spr_cabinet_casket_open"),
                                         Show("spr_cabinet_keypart1"), Show("spr_cabinet_flashhelmet"),
                                         Held("anm_secretaire_casket", "open_casket")},
                               .opens = {On("spr_secretaire_keypart1")}}));
  sec.steps.push_back(KeyPart("get_keypart1", "secretaire", {Delete("spr_cabinet_keypart1")}, {On("spr_secretaire_flashhelmet")}));
  {
    // Init has its own action for this event: it plays lamp_light before the pick-up, and the look
    // here holds that animation's last frame.
    Step s =
        PickUp("get_flashhelmet", "inv_flashhelmet", "secretaire",
               {.looks = {Delete("spr_cabinet_flashhelmet"), Held("anm_secretaire_casket", "lamp_light")}});
    Compound(s);
    s.after_end = [] {
      if (eng::Exists("spr_secretaire_flashhelmet")) eng::O("spr_secretaire_flashhelmet").scale(1.12, 1.12);
    };
    sec.steps.push_back(std::move(s));
  }
  // The lion door gives the coat of arms that the throne room's model
  // takes, and the model gives the secretaire's key.
  sec.steps.push_back(Use("use_lionring", "inv_lionring", "secretaire", "anm_secretaire_lion", "use_ring",
                          {Show("spr_cabinet_lion_key")}, {On("gfx_secretaire_clk_lionringset_zone")}));
  // Rests on the first frame of click_ring, the sequence the next click plays, so the animation
  // carries on without a jump.
  sec.steps.back().looks.back() = Frame("anm_secretaire_lion", "click_ring", 0);
  sec.steps.push_back(
      ClickOn("clk_lionringset", "secretaire",
              {.anim = "anm_secretaire_lion",
               .seq = "click_ring",
               .sound = "aud_clk_lionringset_cabinet",
               .looks = {Delete("spr_cabinet_lion"), Delete("spr_cabinet_lion_key"),
                         Show("spr_cabinet_open_liondoor"), Held("anm_secretaire_lion", "click_ring")},
               .opens = {On("spr_secretaire_flaregunbase"), On("spr_secretaire_coatofarms")}}));
  {
    Step s =
        PickUp("get_flaregunbase", "inv_flaregunbase", "secretaire",
               {.looks = {Delete("spr_cabinet_flaregunbase"), Delete("spr_secretaire_flaregunbase_sh")}});
    Compound(s);
    sec.steps.push_back(std::move(s));
  }
  sec.steps.push_back(
      PickUp("get_coatofarms", "inv_coatofarms", "secretaire",
             {.looks = {Delete("spr_cabinet_coatofarms"), Delete("spr_secretaire_coatofarms_sh")}}));
  Either(sec.steps, {"get_flaregunbase", "get_coatofarms"});
  sec.steps.push_back(Use("use_secretairekey", "inv_secretairekey", "secretaire", "anm_secretaire_box", "use_key",
                          {Show("spr_cabinet_key")}, {On("gfx_secretaire_clk_opensecretaire_zone")}));
  // The same arrangement as the lion's ring: the box waits on frame 0 of click_key until
  // clk_opensecretaire plays it.
  sec.steps.back().looks.back() = Frame("anm_secretaire_box", "click_key", 0);
  {
    Step s = ClickOn("clk_opensecretaire", "secretaire",
                     {.anim = "anm_secretaire_box",
                      .seq = "click_key",
                      .sound = "aud_clk_opensecretaire_cabinet",
                      .looks = {Delete("spr_cabinet_key"), Show("spr_cabinet_coversecretair_1"),
                                Held("anm_secretaire_box", "click_key")},
                      .opens = {On(kChipsZone)}});
    OpensGame(s, "win_secretaire", kChipsZone);
    sec.steps.push_back(std::move(s));
  }
  {
    // Goes on with the same box animation: click_key ended the previous step, and open_box is
    // played once the chips game is won. Here the game's zoom closes first, as the box lies behind
    // it.
    Step s = WinOf("win_secretaire", "secretaire",
                   {.looks = {Delete("spr_cabinet_coversecretair_1"), Show("spr_cabinet_boxsecretair_open"),
                              Show("spr_cabinet_poison"), Held("anm_secretaire_box", "open_box")},
                    .opens = {On("spr_secretaire_poison")}});
    s.anim = "anm_secretaire_box";
    s.seq = "open_box";
    s.sound = "aud_secretaire_opn";
    ClosesGame(s, "secretaire", [] { CloseGameZoom(kChipsZoom); });
    sec.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_poison", "inv_poison", "secretaire", {.looks = {Delete("spr_cabinet_poison")}});
    s.poses = {Angle("spr_secretaire_poison", 0.3016)};
    sec.steps.push_back(std::move(s));
  }
  return sec;
}

}  // namespace

RmCabinet::RmCabinet() : eng::Module(kRoom), kit_(*this) {
  // Init prepares games, actions and tables; PreOpen sets the sound and the king's loop; Open may
  // start the first talk.
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmCabinet::~RmCabinet() = default;

// Starts from nothing each time: the collection is dropped and built on demand by CollectionLoad,
// while the other two games are created here but build their scene only when their loader runs.
void RmCabinet::Init() {
  collection_.reset();
  figurines_ = std::make_unique<Figurines>();
  chips_ = std::make_unique<ChipsTrack>();
  pages_.reset();
  DefineZoomIns();
  // Once the letter's note has been read, a remark is shown and the letter's shadow on the desk
  // fades out.
  ld().NoteInit(kLetter, kLetterBig, NoteReaction{"", {}, {}, [] {
                                                    ld().ShowBbt("desk_note");
                                                    Fade("spr_desk_osvaldletter_sh", 1, 0, 0.3);
                                                  }, {}, {}});
  ld().NoteRelaseLock(kLetter);
  Declare({.set = kFetters, .owner = kRoom, .until = {"use_chainskey"}});
  Declare({.set = kFreedSet, .owner = kRoom, .after = {"use_chainskey"}, .until = {"clk_goonbalcony"}});
  Def("SwitchFrase", [this](const Args& a) -> Value {
    return kit_.Phrase(eng::Arg(a, 0).str(), int(eng::Arg(a, 1).num(0))), Value();
  });
  for (const char* anim : {"anm_collection_anm", "anm_desk_anm_box", "anm_desk_anm_bird", "anm_artifacts_anm_mages",
                           "anm_artifacts_anm_statue", "anm_secretaire_box", "anm_secretaire_casket",
                           "anm_secretaire_lion"})
    ld().Anim.ReTag(anim);

  // The hand-written actions, kept by the kit.
  Def(kCollectionWin, [this](const Args&) -> Value { return CollectionReward(), Value(); });
  // The game's row leaves its win to the cabinet.
  Def("win_collection_won", [this](const Args&) -> Value {
    // The win takes two actions. This one runs first, when the last item is found, and opens the
    // dialog; closing the dialog calls the win_collection action above, which gives the reward.
    if (collection_) CollectionWin(*collection_);
    return {};
  });
  for (const std::string& p : kPortraits)
    Def(p, [this, p](const Args& a) -> Value { return Portrait(p, eng::Arg(a, 0).str()), Value(); });
  Def("get_osvaldletter", [this](const Args&) -> Value { return TakeLetter(), Value(); });
  Def("get_flashhelmet", [this](const Args&) -> Value {
    // Claim turns away a second click while the first is running. Hold lasts through the lamp's
    // animation, and Release comes before Get so that the pick-up can begin under the same event.
    if (!kit_.Claim("get_flashhelmet")) return {};
    kit_.Hold("get_flashhelmet");
    Del("gfx_secretaire_flashhelmet");
    ld().AnimPlay("anm_secretaire_casket", "lamp_light", [this] {
      kit_.Release("get_flashhelmet");
      kit_.Get("get_flashhelmet");
    });
    return {};
  });
  // Reached by two ways: the zoom-in's PreOpen and the step that has just made the game playable.
  // The name must stay the win's name plus "_load".
  Def("win_artifacts_load", [this](const Args&) -> Value {
    if (figurines_) figurines_->Loader();
    return {};
  });
  Def("win_secretaire_load", [this](const Args&) -> Value {
    if (chips_) chips_->Loader();
    return {};
  });

  // The tables follow the definitions above because they contain steps with the same names, such
  // as get_osvaldletter and the portraits, whose hand-written actions are to stay.
  kit_.Clear();
  kit_.Install(Room);

  kit_.Install(Collection);
  kit_.Install(Desk);
  kit_.Install(Artifacts);
  kit_.Install(Secretaire);

  // For each zoom-in, the first function resets the game and the second skips it. The games exist
  // from Init on, so built() is checked as well: before their loader has run there is nothing to
  // act on.
  kit_.DefButtons({{"zz_artifacts",
                    [this] {
                      if (figurines_ && figurines_->built()) figurines_->Choose(Choice::Reset);
                    },
                    [this] {
                      if (figurines_ && figurines_->built()) figurines_->Choose(Choice::Skip);
                    }},
                   {"zz_secretaire",
                    [this] {
                      if (chips_ && chips_->built()) chips_->Choose(Choice::Reset);
                    },
                    [this] {
                      if (chips_ && chips_->built()) chips_->Choose(Choice::Skip);
                    }}});
}

void RmCabinet::DefineZoomIns() {
  // Without the subroom the zoom-ins get no handlers, and the rest of Init goes on.
  if (!Subroom::Get()) return;
  for (const std::string zz : {"zz_secretaire", "zz_artifacts", "zz_desk", "zz_collection"}) {
    SubroomTable* t = ZoomIn(zz);
    if (zz == "zz_secretaire") {
      t->Def("PreOpen", [](const Args&) -> Value { return eng::CallIf(kRoom, "win_secretaire_load"), Value(); });
      // Leaving the secretaire lets the chips game release what it holds.
      t->Def("Close", [this](const Args&) -> Value {
        if (chips_) chips_->Release();
        return {};
      });
    }
    if (zz == "zz_artifacts")
      t->Def("PreOpen", [](const Args&) -> Value { return eng::CallIf(kRoom, "win_artifacts_load"), Value(); });
    if (zz == "zz_collection") {
      t->Def("PreOpen", [this](const Args&) -> Value { return CollectionLoad(), Value(); });
      // The panel is hidden at once, without a fade; the next PreOpen decides through
      // CollectionLoad whether it returns.
      t->Def("Close", [this](const Args&) -> Value {
        if (collection_) collection_->PanelHideFast();
        return {};
      });
    }
  }
}

void RmCabinet::PreOpen() {
  SoundEnv("aud_cabinet_env");
  // Covers entry after the balcony event, when the freed king's loop is over.
  if (Done("clk_goonbalcony")) kFreedSet.Detach();
}

void RmCabinet::Open() {
  if (!Done("opn_cabinet")) kit_.Talk("dlg_cabinet_king1");
}

// Built once per level load from the saved finds; the panel shows at every
// opening while the doors stand open and the game is unwon.
void RmCabinet::CollectionLoad() {
  // A failed build leaves collection_ null, and the next opening tries again.
  if (!collection_) {
    collection_ = MiniHo::Build("collection");
    if (!collection_) return;
  }
  // A gem can count as done while its action still runs and the doors are moving. The Running
  // checks leave the panel to that action, which shows it after the doors have opened.
  if (Done("use_gembettle") && Done("use_gemdragonfly") && !Done(kCollectionWin) && collection_->playable() &&
      !kit_.Running("use_gembettle") && !kit_.Running("use_gemdragonfly"))
    collection_->PanelShow({});
}

// The sixth find: saved with five, so that an unwon record always leaves a
// find to make; both events are marked before the dialog.
void RmCabinet::CollectionWin(MiniHo& g) {
  // A repeated win report stops here, so the find is taken back and the dialog opened only once.
  if (!kit_.Claim(kCollectionWin)) return;
  kit_.Hold(kCollectionWin);
  // Example: with five finds saved, the sixth is latest; it is set to false again before saving,
  // so a game left during the dialog's delay comes back with that one to find.
  const std::string latest = g.latest();
  g.state.find[latest] = false;
  g.Save();
  After(0.4, [this] {
    CommonImpl* impl = CommonImpl::Get();
    CloseZoom({}, kCollectionGate);
    Del("gfx_collection_stoneforce");
    const bool dialog = intf().dialog_ho.Show.Has();
    // Set before the dialog is shown, so that even an immediate close reaches CollectionReward.
    if (impl) impl->DialogHo_Hide_Custom = [] { eng::CallIf(kRoom, kCollectionWin); };
    if (dialog) intf().dialog_ho.Show.Traced({kStone});
    kit_.MarkNow(kCollectionWin);
    // The dialog takes the input over; its close ends the win.
    kit_.FreeLock(kCollectionWin);
    if (!dialog) {
      // Without the dialog nothing would close it: the reward comes at once.
      eng::Log(std::string(kRoom) + ": no scene-won dialog; the stone comes at once");
      // The hook is cleared first, so a later dialog's close does not call this reward again.
      if (impl) impl->DialogHo_Hide_Custom = nullptr;
      eng::CallIf(kRoom, kCollectionWin);
    }
  });
}

// The dialog's close: the win's handlers, then the stone flies in from it.
void RmCabinet::CollectionReward() {
  // Lets the reward through once: the game must exist and still be in its winning phase, and
  // Ending must accept the event. A stray or second close does nothing.
  if (!collection_ || collection_->phase() != MmgPhase::Winning || !kit_.Ending(kCollectionWin)) return;
  kit_.Beg(kCollectionWin, true);
  kit_.Hold(kCollectionWin);
  ld().AnimPlay("", "", [this] {
    kit_.Finish(kCollectionWin);
    // Its event is marked with the win: only the flight is left.
    if (eng::Exists("inv_stoneforce") && eng::O("inv_stoneforce").parent().name() == "level_inv_hub")
      cmn().CallEventHandler("get_stoneforce");
    if (collection_) collection_->WinEnded();
  });
}

// The first task the board has not found, in panel order: the saved
// record as the game took it, refused or not.
void RmCabinet::CollectionHint() const {
  const MiniHoRow* row = MiniHoMember("collection");
  if (!row) return;
  std::unique_ptr<MiniHo> read;
  // Uses the live game if there is one. Otherwise a temporary one is read from the save, so asking
  // for a hint neither builds the board nor shows its panel; read is declared out here to keep it
  // alive while g points to it.
  const MiniHo* g = collection_.get();
  if (!g) {
    read = std::make_unique<MiniHo>(*row);
    read->Load();
    g = read.get();
  }
  for (const std::string& k : row->keys)
    if (!g->found(k)) {
      ld().HintShowAnm({"spr_collection_" + k});
      return;
    }
}

// A portrait in its place; the third of them leads into the flashback,
// which marks all three.
void RmCabinet::Portrait(const std::string& event, const std::string& item) {
  const kit::Step* s = kit_.Find(event);
  if (!s || !kit_.Claim(event)) return;
  // Copied because the callback below needs the animation's name after this function has returned.
  const std::string anim = s->anim, seq = s->seq;
  // The dragged item is hidden while the portrait's animation stands in for it. It is shown again
  // before Finish, but stays hidden when the flashback takes over.
  if (eng::Exists(item)) eng::O(item).visible(false);
  cmn().CallEventHandler(event + "_inv");
  cmn().CallEventHandler(event + "_beg");
  kit_.Hold(event);
  // Raised to 8 while moving and lowered to 7 when done, so the portrait being placed passes over
  // those already there.
  if (eng::Exists(anim)) eng::O(anim).z(8);
  Sfx("aud_" + event + "_cabinet");
  ld().AnimPlay(anim, seq, [this, event, item, anim] {
    if (eng::Exists(anim)) eng::O(anim).z(7);
    std::vector<std::string> others;
    for (const std::string& p : kPortraits)
      if (p != event) others.push_back(p);
    // For the king's portrait, others holds the osvald and queen events. If both are done this is
    // the third: it releases its own event without finishing it, and the flashback step marks it
    // with the rest.
    if (ld().CheckRequirements(Requirements(others))) {
      kit_.Release(event);
      eng::Call(kRoom, kFlashback);
      return;
    }
    if (eng::Exists(item)) eng::O(item).visible(true);
    kit_.Finish(event);
  });
}

void RmCabinet::Flashback(std::function<void()> go) {
  // The desk closes first, and the flashback begins half a second later.
  CloseZoom();
  After(0.5, [this, go] {
    auto finish = [this, go] { FlashbackFinish(go); };
    // The flashback's frame takes the input over.
    kit_.FreeLock(kFlashback);
    // Without the frame, finish is called directly, so go is still reached and the step completes.
    if (!ld().FlashbackInit.Has() || !ld().FlashbackShow.Has()) {
      eng::Log("rm_cabinet: no flashback frame; the flashback ends at once");
      finish();
      return;
    }
    // The same finish goes to the frame, for the skip, and to FlashbackSteps, for the last of the
    // four pages. The steps are kept in pages_ because they must live on after this callback.
    ld().FlashbackInit.Traced(
              {"obj_cabinet_vid_flashback1_root", Value(std::function<void()>(finish)), "vid_cabinet_vid_flashback_",
               "str_cabinet_vid_flashback_", "vid_cabinet_vid_rupert_flashback_", 0, "aud_flashback_rupert4_", Value()});
    pages_ = FlashbackSteps(4, finish);
  });
}

// The last page's continue and the skip both end here, once: the desk
// opens again from its gate and the rune box opens.
void RmCabinet::FlashbackFinish(std::function<void()> go) {
  // Only the first of the two ways out passes. Hold then takes back the input that Flashback gave
  // up with FreeLock.
  if (!kit_.Ending(kFlashback)) return;
  kit_.Hold(kFlashback);
  ld().FlashbackHide();
  // At 0.6 the desk's gate is pressed, and at 1.1 go lets the step play the box's opening, which
  // gives the desk half a second to come up.
  After(0.6, [] {
    if (CommonImpl* impl = CommonImpl::Get(); impl && eng::Exists(kDeskGate))
      impl->Gate_MDown(kDeskGate, eng::O(kDeskGate).world());
  });
  After(1.1, [this, go] {
    // The pages are dropped in a deferred call, so they are not destroyed inside this callback.
    Later([this] { pages_.reset(); });
    go();
  });
}

// The letter is taken while it lies open: the opened letter closes as the
// item flies from it. Closed, the pick-up waits.
void RmCabinet::TakeLetter() {
  // Alpha below 1 means the letter is still fading in or out, and the call is ignored as if it
  // were closed.
  if (Done("get_osvaldletter") || !eng::Exists(kLetterBig) || !eng::O(kLetterBig).visible() ||
      eng::O(kLetterBig).alpha() < 1)
    return;
  // Pressing the large letter closes it, then Get starts the pick-up, whose flight leaves from the
  // letter's flying sprite.
  Press(kLetterBig);
  kit_.Get("get_osvaldletter");
}

}  // namespace game
