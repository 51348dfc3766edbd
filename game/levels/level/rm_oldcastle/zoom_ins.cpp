// The shelf of old books and the skeleton, the two zoom-ins beside the mirror.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/level/rm_oldcastle/rm_oldcastle.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_oldcastle";
constexpr const char* kBook = "anm_oldbooks_anm_use_magmedallion";
constexpr const char* kTablet = "anm_oldbooks_anm_idle_oldtablet1";
constexpr const char* kWin = "win_skeleton";
// Each key names a find in the mini game's state and, behind the prefix spr_oldcastle_mag_, its
// picture in the room. LoadSkeleton and TrashSet both walk this list, so the names must match in
// all those places.
const char* const kKeys[] = {"aaa", "bbb", "ccc", "ddd", "eee", "fff"};

// Exactly one of the touch and the win done.
bool SkeletonRunning() { return ld().CheckRequirements({"clk_skeletontouch", kWin}, true) == 1; }

// One of the stone tablet's two parts; the second opens the chest.
Step TabletPart(const std::string& event, const std::string& other, const std::string& item, const std::string& seq,
                const std::string& picture, const std::string& stone) {
  // With one part in, that part's own picture and stone show; with both in, these looks drop out
  // and the joint ones describe the opened chest instead.
  const Requirements both = {event, other};
  Step s = UseOn(event, item, "oldbooks",
                 {.anim = kTablet,
                  .seq = seq,
                  .sound = "aud_use_oldtablet_oldcastle",
                  .looks = Unless(both, {Show(picture), Alpha(stone, 1)}),
                  .opens = {On("spr_oldbooks_queenamulet"), Appear("spr_oldbooks_magicnotes")}});
  s.needs = {other};
  // The part's picture is shown as the step begins; the looks above leave it out once both parts
  // are in.
  s.begins = {Show(picture)};
  s.joint = {Held(kTablet, "use_oldtablet2"),      Delete("spr_oldbooks_oldtablet_1"),
             Delete("spr_oldbooks_oldtablet_2"),   Delete("spr_oldbooks_oldtablet_3"),
             Show("spr_oldbooks_magicnotes_sh"),   Show("spr_oldbooks_queenamulet_sh"),
             Delete("spr_oldcastle_close_chest"),  Show("spr_oldcastle_open_chest"),
             Alpha("spr_oldcastle_open_chest", 1), Delete("spr_oldcastle_stone1"),
             Delete("spr_oldcastle_stone2")};
  // Runs only for the second part. With use_oldtablet first, its picture oldtablet_1 and stone2
  // show and this play is passed over; use_tabletpiece then finds the other event done and the
  // tablet opens.
  Play open{.obj = kTablet, .seq = "use_oldtablet2", .sound = "aud_opn_oldtablet_oldcastle", .when = {other}};
  // The separate pieces go just before the opening sequence starts, so they do not lie over it.
  // The notes and the amulet come up at the same moment, to be seen as the tablet opens.
  open.before = [] {
    Apply({Delete("spr_oldbooks_oldtablet_1"), Delete("spr_oldbooks_oldtablet_2"), Delete("spr_oldbooks_oldtablet_3"),
           Show("spr_oldbooks_magicnotes_sh"), Show("spr_oldbooks_queenamulet_sh"), Appear("spr_oldbooks_magicnotes"),
           Appear("spr_oldbooks_queenamulet")});
  };
  s.then = {std::move(open)};
  return s;
}

}  // namespace

// This shelf is tied to the other zoom-ins by its items. The medallion won at the skeleton opens
// the cupboard, the cupboard's panicle clears the mirror's spider, and the tablet piece found
// there comes back here to open the chest.
Table OldBooksTable() {
  Table t = ZoomInTable(kRoom, "zz_oldbooks", "gzz_oldcastle_oldbooks");
  {
    // Both tablet zones are turned on by this pickup, so the chip has to be taken before either
    // part can be set.
    Step s = PickUp("get_chip1", "inv_chip", "oldbooks",
                    {.looks = {Delete("spr_oldbooks_chip_sh"), Delete("spr_oldcastle_chip")},
                     .opens = {On("gfx_oldbooks_tabletpiece_zone"), On("gfx_oldbooks_oldtablet_zone")}});
    Collected(s, "ProcessGetChipAll");
    t.steps.push_back(std::move(s));
  }
  // Setting the medallion opens nothing but the zone for the click that follows; the cupboard
  // itself opens with clk_magmedallionset.
  t.steps.push_back(UseOn("use_magmedallion", "inv_magmedallion", "oldbooks",
                          {.anim = kBook,
                           .seq = "use_magmedallion",
                           .sound = "aud_use_magmedallion_oldcastle",
                           .looks = {Held(kBook, "use_magmedallion"), Show("spr_oldcastle_book_amulet"),
                                     Alpha("spr_oldcastle_book_amulet", 1)},
                           .opens = {On("gfx_oldbooks_clk_magmedallionset_zone")}}));
  {
    // The cupboard's finds show, still dead, while it opens.
    Step s = ClickOn("clk_magmedallionset", "oldbooks",
                     {.anim = kBook,
                      .seq = "click_magmedallion",
                      .sound = "aud_clk_magmedallionset_oldcastle",
                      .looks = {Held(kBook, "click_magmedallion"), Delete("spr_oldcastle_close_cupboard"),
                                Show("spr_oldcastle_open_cupboard"), Alpha("spr_oldcastle_open_cupboard", 1)},
                      .opens = {On("spr_oldbooks_sandpaper"), On("spr_oldbooks_panicle")}});
    // A find that has already been taken is left out, or its picture would come back as the
    // cupboard opens.
    s.begins = {Unless({"get_sandpaper"}, Appear("spr_oldbooks_sandpaper")),
                Unless({"get_panicle"}, Appear("spr_oldbooks_panicle"))};
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp("get_sandpaper", "inv_sandpaper", "oldbooks",
                           {.looks = {Hide("spr_oldbooks_sandpaper_sh"), Delete("spr_oldcastle_paper")}}));
  t.steps.push_back(PickUp("get_panicle", "inv_panicle", "oldbooks",
                           {.looks = {Hide("spr_oldbooks_panicle_sh"), Delete("spr_oldcastle_panicle")}}));
  t.steps.push_back(TabletPart("use_oldtablet", "use_tabletpiece", "inv_oldtablet", "use_oldtablet",
                               "spr_oldbooks_oldtablet_1", "spr_oldcastle_stone2"));
  // Mirrors the step above with the two events swapped. The sequence, picture and stone differ, as
  // each part has its own place in the tablet.
  t.steps.push_back(TabletPart("use_tabletpiece", "use_oldtablet", "inv_tabletpiece", "use_oldtablet1",
                               "spr_oldbooks_oldtablet_2", "spr_oldcastle_stone1"));
  // The two parts name each other in needs, so they are paired here to be free in their order.
  Either(t.steps, {"use_oldtablet", "use_tabletpiece"});
  // The notes under the amulet take input once it is gone.
  t.steps.push_back(
      PickUp("get_queenamulet", "inv_queenamulet", "oldbooks",
             {.looks = {Hide("spr_oldbooks_queenamulet_sh"), Delete("spr_oldcastle_amulet_queen"),
                        Appear("gfx_oldbooks_magicnotes"), Alpha("gfx_oldbooks_magicnotes", 1)},
              .opens = {Input("spr_oldbooks_magicnotes", true)}}));
  {
    Step s = PickUp("get_fluteandnotes2", "inv_fluteandnotes", "oldbooks",
                    {.looks = {Hide("spr_oldbooks_magicnotes_sh"), Delete("spr_oldcastle_note")}});
    // Zone and source are two different pictures of the notes. get_queenamulet prepares both: it
    // brings up the first and gives input to the second, so the notes cannot be taken while the
    // amulet lies there.
    s.zone = "gfx_oldbooks_magicnotes";
    s.from = "spr_oldbooks_magicnotes";
    Collected(s, "ProcessGetFluteandnotesAll");
    t.steps.push_back(std::move(s));
  }
  return t;
}

// Two threads meet here: the touch starts the mini game, whose win gives the medallion and opens
// the hairpin's zone, and the princess's hairpin then uncovers a chip and the glue for the mirror.
Table SkeletonTable() {
  Table t = ZoomInTable(kRoom, "zz_skeleton", "gzz_oldcastle_skeleton");
  {
    Step s = ClickOn("clk_skeletontouch", "skeleton",
                     {.anim = "anm_skeleton_anm_click",
                      .seq = "click",
                      .sound = "aud_clk_skeletontouch_oldcastle",
                      .looks = {Held("anm_skeleton_anm_click", "click"), Delete("spr_oldcastle_magcloth")},
                      .opens = {On("gfx_skeleton_win_skeleton_zone")}});
    // The game starts under the lock, which its panel's fade lifts.
    s.unlock = [] {
      // LoadSkeleton builds nothing until clk_skeletontouch is done, so this has to run after the
      // step is marked. If no game results, there is no panel to fade in and the input is freed
      // directly; otherwise the lock would stay.
      RmOldcastle* r = Unit<RmOldcastle>(kRoom);
      if (r) r->LoadSkeleton();
      if (MiniHo* game = r ? r->skeleton() : nullptr)
        game->PanelShow([] { FreeHanded(); });
      else
        FreeHanded();
    };
    t.steps.push_back(std::move(s));
  }
  {
    // The action is the room's own: the game's dialog calls it as it closes.
    Step s =
        WinOf(kWin, "skeleton",
              {.looks = {Held("anm_skeleton_anm_bone_hand", "bone_hand"), Z("anm_skeleton_anm_bone_hand", -2),
                         Z("anm_skeleton_anm_sharphairpin", -0.8), Delete("spr_oldcastle_mag_handle_start"),
                         Show("spr_oldcastle_mag_handle_end"), Alpha("spr_oldcastle_mag_handle_end", 1)},
               .opens = {On("gfx_skeleton_sharphairpin_skeleton_zone")}});
    s.after_logic = [] { intf().InventoryItemAdd({"inv_magmedallion", "spr_skeleton_win"}); };
    s.hands = "inv_magmedallion";
    // The hint for this step is asked of the mini game, as what is left to find is known there and
    // not in the table.
    s.customhint = [] { MiniHo::HintOf("skeleton"); };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      UseOn("use_sharphairpin_skeleton", "inv_sharphairpin", "skeleton",
            {.anim = "anm_skeleton_anm_sharphairpin",
             .seq = "sharphairpin",
             .sound = "aud_use_sharphairpin_skeleton_oldcastle",
             .looks = {Held("anm_skeleton_anm_sharphairpin", "sharphairpin"),
                       Delete("spr_oldcastle_magclosecover"), Alpha("spr_oldcastle_magopencover", 1)},
             .opens = {On("spr_skeleton_chip2"), On("spr_skeleton_glue")}}));
  {
    Step s =
        PickUp("get_chip2", "inv_chip", "skeleton", {.looks = {Hide("spr_skeleton_sharphairpin_chip2_sh")}});
    Collected(s, "ProcessGetChipAll");
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_glue", "inv_glue", "skeleton",
             {.looks = {Hide("spr_skeleton_sharphairpin_glue_sh"), Hide("obj_skeleton_glue")}}));
  return t;
}

void RmOldcastle::LoadSkeleton() {
  // Called from the touch, from the zoom-in's opening and by name, so a game that exists is kept
  // with its finds. Before the touch there is nothing to build.
  if (skeleton_ || !Done("clk_skeletontouch")) return;
  // The sixth find is never saved: a won game shows all six found.
  skeleton_ = MiniHo::Build("skeleton", [](MiniHo& g) {
    if (Done(kWin))
      for (const char* k : kKeys) g.state.find[k] = true;
  });
}

// Takes the finds from the best source at hand: a win counts all six as found, then comes the
// running game, then the save.
void RmOldcastle::TrashSet() {
  const bool won = Done(kWin);
  // The save is read only when there is neither a win nor a running game, as a running game knows
  // more than the save. With only bbb saved as found, spr_oldcastle_mag_bbb alone is deleted.
  const eng::Json* saved = !won && !skeleton_ ? FindObject(ProgressState(CurrentProgress(), kWin), {"find"}) : nullptr;
  for (const char* k : kKeys) {
    bool found = won;
    if (!found && skeleton_) found = skeleton_->found(k);
    if (!found) found = Flag(saved, k);
    if (found) Del(std::string("spr_oldcastle_mag_") + k);
  }
}

void RmOldcastle::DefineZoomIns() {
  // Without the subroom module nothing below is defined, the actions for the win, the chip and the
  // glue included.
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_oldbooks", "zz_mirror"});
  SubroomTable* skeleton = ZoomIn("zz_skeleton");
  skeleton->Def("PreOpen", [this](const Args&) -> Value {
    LoadSkeleton();
    // The panel belongs to the time between the touch and the win. Before the touch and after the
    // win the zoom-in opens without it, even if the game object exists.
    if (SkeletonRunning() && skeleton_) skeleton_->PanelShow({});
    return {};
  });
  skeleton->Def("PreClose", [this](const Args&) -> Value {
    if (SkeletonRunning() && skeleton_) skeleton_->PanelHide({});
    return {};
  });
  Def("miniho_skeleton_trashset", [this](const Args&) -> Value { return TrashSet(), Value(); });
  Def("win_skeleton_load", [this](const Args&) -> Value { return LoadSkeleton(), Value(); });
  Def(kWin, [this](const Args&) -> Value {
    if (!skeleton_) return {};
    // The reward comes first and the zoom-in is closed after it, if the win was the last thing
    // left to do there.
    skeleton_->Reward();
    kit_.CloseIfComplete(kWin);
    return {};
  });
  Def("get_chip2", [this](const Args&) -> Value { return kit_.GetTurned("get_chip2", "spr_skeleton_chip2"), Value(); });
  Def("get_glue", [this](const Args&) -> Value { return kit_.GetTurned("get_glue", "spr_skeleton_glue"), Value(); });
}

}  // namespace game
