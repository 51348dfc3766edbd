// The closing chapters' compound items: the woodblock, the ice bucket, the
// broken crown, the flash helmet, the broken key and the flare-gun base.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/compound_view.h"
#include "game/levels/level/level_inv_items.h"
#include "game/shared/common/hubs.h"

namespace game {

using namespace kit;

// The chisel opens two middle steps, the hairpin and the sandpaper, which can be done in either
// order. Each has a sequence for coming first and another for coming second, and both orders end
// in the same look with the flute ready to be taken.
void MainItems::Woodblock() {
  Install(+[] {
    const std::string anm = "anm_woodblock_anm_woodblock";
    const std::string hair_zone = "gfx_woodblock_sharphairpin_woodblock_zone",
                      sand_zone = "gfx_woodblock_sandpaper_zone";
    // One-event lists, so each middle step can ask whether the other is already done.
    const Requirements hair = {"use_sharphairpin_woodblock"}, sand = {"use_sandpaper"};
    const Requirements both = {"use_sharphairpin_woodblock", "use_sandpaper"};
    // The common end of both orders, kept in one place so that the hairpin and the sandpaper
    // cannot finish with different looks.
    const Looks done_both = {Show("inv_woodblock_st4"), Frame(anm, "skins", 999), Appear("gfx_woodblock_flute")};
    // The other middle step's zone keeps out of sight while one plays.
    auto hide_while = [](const std::string& zone) {
      // The zone is captured by value because the returned function is kept in the step and runs
      // after the builder is gone.
      return [zone](std::function<void()> go) {
        // Hidden before go() starts the step. Leaving out go() would leave the step unplayed with
        // the zone out of sight.
        SetAlpha(zone, 0);
        go();
      };
    };
    // The counterpart of hide_while. A step that uses one must use the other with the same zone,
    // or that zone stays at alpha 0.
    auto show_after = [](const std::string& zone) { return [zone] { SetAlpha(zone, 1); }; };
    // Hairpin first plays "barrette", shows st3 and rests on frame 0 of "skins", which is the
    // sequence the sandpaper plays when it comes second. Sandpaper first plays "skins2", shows st2
    // and rests on frame 0 of "barrette2", which the hairpin then plays. Each step hides the layer
    // the other may have left, so only st4 remains at the end.
    return View(
        {{.event = "use_chisel",
          .form = Form::Use,
          .item = "inv_chisel",
          .zone = "gfx_woodblock_chisel_zone",
          .anim = anm,
          .seq = "bit",
          .looks = {Held(anm, "bit"), Hide("inv_woodblock_back"), Show("inv_woodblock_st1")},
          .opens = {Unless(hair, On(hair_zone)), Unless(sand, On(sand_zone))}},
         {.event = "use_sharphairpin_woodblock",
          .form = Form::Use,
          .item = "inv_sharphairpin",
          .zone = hair_zone,
          .sound = kit::kSilent,
          .needs = both,
          .looks = Looks{Hide("inv_woodblock_st1"), Hide("inv_woodblock_st2")} +
                   Unless(sand, {Show("inv_woodblock_st3"), Frame(anm, "skins", 0)}) + When(sand, done_both),
          .opens = {On("spr_woodblock_flute")},
          .then = {{.obj = anm, .seq = "barrette2", .sound = "aud_use_sharphairpin_woodblock", .when = sand},
                   {.obj = anm, .seq = "barrette", .sound = "aud_use_sharphairpin_woodblock", .unless = sand}},
          .prelude = hide_while(sand_zone),
          .follow = show_after(sand_zone)},
         {.event = "use_sandpaper",
          .form = Form::Use,
          .item = "inv_sandpaper",
          .zone = sand_zone,
          .sound = kit::kSilent,
          .needs = both,
          .looks = Looks{Hide("inv_woodblock_st1"), Hide("inv_woodblock_st3")} +
                   Unless(hair, {Show("inv_woodblock_st2"), Frame(anm, "barrette2", 0)}) + When(hair, done_both),
          .opens = {On("spr_woodblock_flute")},
          .then = {{.obj = anm, .seq = "skins", .sound = "aud_use_sandpaper", .when = hair},
                   {.obj = anm, .seq = "skins2", .sound = "aud_use_sandpaper", .unless = hair}},
          .prelude = hide_while(hair_zone),
          .follow = show_after(hair_zone)},
         {.event = "get_fluteandnotes1",
          .form = Form::Get,
          .zone = "gfx_woodblock_flute",
          .needs = both,
          .begins = {Delete("spr_woodblock_flute")},
          .reward = "inv_fluteandnotes",
          .from = anm,
          .get_obj = "spr_woodblock_flute",
          // The woodblock leaves first, then the flute flies in.
          .inv =
              [anm] {
                CommonImpl* impl = CommonImpl::Get();
                // The woodblock is removed only if there is an instance and its check passes for
                // this event; the flute is added in either case.
                if (impl && impl->ZzCompleteCheck("get_fluteandnotes1"))
                  intf().InventoryItemRemove({"inv_woodblock"});
                // Copied into the callback below, which may run after this function has ended.
                const std::string module = kMainInventory;
                // The item is added with the woodblock's animation object and a callback. The
                // pick-up's closing work sits in that callback and is not done here.
                intf().InventoryItemAdd({"inv_fluteandnotes", anm, eng::Value([module] {
                                                                eng::CallIf(module, "ProcessGetFluteandnotesAll",
                                                                            {"get_fluteandnotes1"});
                                                              })});
              }}},
        "woodblock", "", {{"use_sharphairpin_woodblock", "use_sandpaper"}});
  });
}

// One companion description makes all the steps. The video carries the sound, the bucket's
// animation is what it fades from and is then deleted, and use_sherifwithbucket is the event that
// ends the wait.
void MainItems::IceBucket() {
  // The sheriff brings the bucket back.
  Install(+[] {
    return View(cview::CompanionUse(kMainInventory, {.view = "icebucket",
                                                     .character = "sherifwithbucket",
                                                     .video = "vid_icebucket_vid_sherif_with_bucket_70",
                                                     .fade_from = "anm_icebucket_anm",
                                                     .looks = {Delete("anm_icebucket_anm")},
                                                     .sound = cview::SoundWith::Video,
                                                     .back = "use_sherifwithbucket"}),
                "icebucket");
  });
}

// Built like the ice bucket, with its own view, character and video. What differs in kind is the
// return: it hangs on win_subwater, a win and not a use.
void MainItems::FlashHelmet() {
  // The helmet comes back with the maze's win.
  Install(+[] {
    return View(cview::CompanionUse(kMainInventory, {.view = "flashhelmet",
                                                     .character = "sherifwithflashhelmet",
                                                     .video = "vid_flashhelmet_vid_sherif_with_lamp_53",
                                                     .fade_from = "anm_flashhelmet_anm",
                                                     .looks = {Delete("anm_flashhelmet_anm")},
                                                     .sound = cview::SoundWith::Video,
                                                     .back = "win_subwater"}),
                "flashhelmet");
  });
}

// Three parts go in, in any order, and the crown can be taken after the last. While parts are
// missing each placed one is held on its own animation object; when all are in, those objects are
// deleted.
void MainItems::BrokenCrown() {
  Install(+[] {
    const Requirements three = {"use_goldcurl", "use_brilliant", "use_crownpart"};
    // Shared by the three steps, since any of them may be the last. Before that the test fails and
    // nothing is deleted.
    const Looks finished = When(three, {Delete("anm_brokencrown_anm"), Delete("anm_brokencrown_anm_1"),
                                        Delete("anm_brokencrown_anm_2"), Delete("anm_brokencrown_anm_3")});
    struct Part {
      // item builds the event, inventory and zone names; anim and seq are what plays when the part
      // goes in.
      std::string item, anim, seq, layer;
    };
    // The numbers in anim and layer go together, but they do not follow the rows: the brilliant is
    // 3 and the crownpart is 2.
    static const Part parts[] = {{"goldcurl", "anm_brokencrown_anm_1", "use_brokenpart1", "inv_brokencrown_st1"},
                                 {"brilliant", "anm_brokencrown_anm_3", "use_gemstone", "inv_brokencrown_st3"},
                                 {"crownpart", "anm_brokencrown_anm_2", "use_brokenpart", "inv_brokencrown_st2"}};
    std::vector<Step> steps;
    // The needs list holds this step's own event too, so it cannot be a condition for placing the
    // part. In the looks, Held is skipped once all three are in, because the same list then
    // deletes the object it would hold.
    for (const Part& p : parts)
      steps.push_back({.event = "use_" + p.item,
                       .form = Form::Use,
                       .item = "inv_" + p.item,
                       .zone = "gfx_brokencrown_" + p.item + "_zone",
                       .anim = p.anim,
                       .seq = p.seq,
                       .needs = three,
                       .looks = Looks{Unless(three, Held(p.anim, p.seq))} + finished + Looks{Show(p.layer)},
                       .opens = {Unless({"get_kingcrown"}, On("spr_brokencrown_kingcrown"))}});
    // The pick-up takes the same three events, so the crown stays out of reach while any part is
    // missing.
    steps.push_back(kit::PickUp("get_kingcrown", "inv_kingcrown", "brokencrown", {.needs = three}));
    return View(std::move(steps), "brokencrown", "", {{"use_goldcurl", "use_brilliant", "use_crownpart"}});
  });
}

// The key part goes in as one use that also counts as the three part clicks, and each of the three
// has a click step of its own as well.
void MainItems::BrokenKey() {
  Install(+[] {
    // Used twice: as the needs of the click steps and, through sets.events, as the list the key
    // part marks done.
    const Requirements sets = {"clk_keypartset1", "clk_keypartset2", "clk_keypartset3"};
    // Shared by the use and the clicks. The get_triplekey test keeps a taken key from being shown
    // again.
    const Look key_on = Unless({"get_triplekey"}, On("spr_brokenkey_triplekey"));
    std::vector<Step> steps =
        Moved({{.event = "use_keypart",
                .form = Form::Use,
                .item = "inv_keypart",
                .zone = "gfx_brokenkey_keypart_zone",
                .anim = "anm_brokenkey_anm_brokenkey",
                .seq = "all",
                .looks = {Delete("anm_brokenkey_anm_brokenkey"), Hide("inv_brokenkey_back"), Show("inv_brokenkey_st1")},
                .opens = {key_on},
                // The assembled key part sets all three at once.
                .also_done = sets.events}});
    // n has to be a std::string: with a plain character pointer, "clk_keypartset" + n would not
    // compile. For "2" the event is clk_keypartset2 and the sound aud_clk_keypartset2_brokenkey.
    for (const std::string n : {"1", "2", "3"})
      steps.push_back({.event = "clk_keypartset" + n,
                       .form = Form::Click,
                       .zone = "gfx_brokenkey_clk_keypartset" + n + "_zone",
                       .sound = "aud_clk_keypartset" + n + "_brokenkey",
                       .needs = sets,
                       .opens = {key_on}});
    steps.push_back(kit::PickUp("get_triplekey", "inv_triplekey", "brokenkey", {.needs = {"use_keypart"}}));
    return View(std::move(steps), "brokenkey");
  });
}

// Two chains run side by side. The gun takes the barrel and the trigger; the rocket takes the
// shell, powder and fuze, then a click and the lighter. Only when both have ended can the gun be
// fired and then taken.
void MainItems::FlareGun() {
  ld().NoteInit("spr_flaregunbase_instruction", "spr_flaregunbase_instruction_big");
  ld().NoteRelaseLock("spr_flaregunbase_instruction");
  Install(+[] {
    const std::string gun = "anm_flaregunbase_anm_gun", rocket = "anm_flaregunbase_anm_rocket";
    const std::string layer = "inv_flaregunbase_st_";
    // The last event of each chain. Both must be done before the firing zone comes alive.
    const Requirements join = {"use_trigger", "use_lighter_flaregunbase"};
    // The two chains meet once: the fire goes onto the gun and the rocket goes.
    auto joined = [gun, rocket, join] {
      // Runs at the end of both chains. The first to finish leaves here, and the second does the
      // work, whichever it is.
      if (!ld().CheckRequirements(join)) return;
      // Moved onto the gun before the rocket is deleted in the next line.
      if (eng::Exists("anm_flaregunbase_anm_fire")) eng::O("anm_flaregunbase_anm_fire").attach(eng::O(gun));
      Del(rocket);
      // Puts the gun on the first frame of the firing sequence, but not once it has been fired, as
      // that would undo the held last look.
      if (!kit::Done("clk_flaregun")) eng::O(gun).set_frame("click1", 0);
    };
    // Placed in the opens of both last steps, so the order of the chains does not matter. After
    // the shot the zone stays off.
    const Look fire_zone = Unless({"clk_flaregun"}, When(join, On("gfx_flaregunbase_clk_flaregun_zone")));
    // The rocket goes when the chains meet: a load replays the rest without it.
    auto at = [join](Look rocket_look) { return Unless(join, std::move(rocket_look)); };
    // Event and item are separate because the lighter's differ: "lighter_flaregunbase" and
    // "lighter" give use_lighter_flaregunbase, inv_lighter and the sequence use_lighter. For the
    // other parts the two are the same.
    auto use = [](std::string event, std::string item, std::string anim, Looks looks, Looks opens) {
      return Step{.event = "use_" + event,
                  .form = Form::Use,
                  .item = "inv_" + item,
                  .zone = "gfx_flaregunbase_" + event + "_zone",
                  .anim = std::move(anim),
                  .seq = "use_" + item,
                  .looks = std::move(looks),
                  .opens = std::move(opens)};
    };
    // Within a chain each step brings up the zone of the next, unless that one is already done.
    // The rocket's steps often rest on the first frame of what plays next: the shell leaves
    // "use_powder" at 0, the fuze "click" and the click "use_lighter".
    std::vector<Step> steps = Moved({
        use("gunbarrel", "gunbarrel", gun, {Frame(gun, "idle_trigger", 0), Show(layer + "2")},
            {Unless({"use_trigger"}, On("gfx_flaregunbase_trigger_zone"))}),
        use("trigger", "trigger", gun,
            {Held(gun, "use_trigger"), Hide("inv_flaregunbase_back"), Hide(layer + "2"), Show(layer + "3")},
            {fire_zone}),
        use("shell", "shell", rocket, {Show(layer + "4"), at(Frame(rocket, "use_powder", 0))},
            {Unless({"use_powder"}, On("gfx_flaregunbase_powder_zone"))}),
        use("powder", "powder", rocket, {Hide(layer + "4"), Show(layer + "5"), at(Frame(rocket, "idle", 0))},
            {Unless({"use_fuze"}, On("gfx_flaregunbase_fuze_zone"))}),
        use("fuze", "fuze", rocket, {Show(layer + "6"), at(Frame(rocket, "click", 0))},
            {Unless({"clk_fuse"}, On("gfx_flaregunbase_clk_fuse_zone"))}),
        {.event = "clk_fuse",
         .form = Form::Click,
         .zone = "gfx_flaregunbase_clk_fuse_zone",
         .anim = rocket,
         .seq = "click",
         .looks = {Hide(layer + "5"), Hide(layer + "6"), Show(layer + "7"), at(Frame(rocket, "use_lighter", 0))},
         .opens = {Unless({"use_lighter_flaregunbase"}, On("gfx_flaregunbase_lighter_flaregunbase_zone"))}},
        use("lighter_flaregunbase", "lighter", rocket, {at(Held(rocket, "use_lighter")), Show(layer + "8")},
            {fire_zone}),
        {.event = "clk_flaregun",
         .form = Form::Click,
         .zone = "gfx_flaregunbase_clk_flaregun_zone",
         .anim = gun,
         .seq = "click1",
         .looks = {Hide(layer + "7"), Hide(layer + "8"), Show(layer + "9"), Appear("gfx_flaregunbase_flaregun"),
                   Held(gun, "click1")},
         .opens = {Unless({"get_flaregun"}, Input("spr_flaregunbase_flaregun", true))}},
        {.event = "get_flaregun",
         .form = Form::Get,
         .zone = "gfx_flaregunbase_flaregun",
         .needs = {"clk_flaregun"},
         .begins = {Delete("spr_flaregunbase_flaregun")},
         .reward = "inv_flaregun",
         .from = gun,
         .get_obj = "spr_flaregunbase_flaregun"},
    });
    // The lighter's sequence and sound carry the step's own name.
    steps[6].seq = "use_lighter";
    // Set by position: 1 is the trigger and 6 the lighter, counting from 0. A step added or moved
    // above must be matched here, or the joining runs after the wrong one.
    steps[1].after_end = joined;
    steps[6].after_end = joined;
    return View(std::move(steps), "flaregunbase");
  });
}

}  // namespace game
