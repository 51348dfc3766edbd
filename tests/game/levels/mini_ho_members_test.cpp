// The story rooms' small hidden-object games that their rooms reach by name:
// the tower's mosaic (picture lines, the winning find saved unmade, the
// owner's own win) and the old castle's skeleton (the jaw before the fifth
// find, the owner's step after each, the bone hand before the dialog), on a
// small scene of their own.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/mini_ho.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/game/services/services_env.h"
#include "tests/support/game_env.h"

namespace {

using eng::Json;
const char* const kKeys[] = {"aaa", "bbb", "ccc", "ddd", "eee", "fff"};

// Hands the press to the named object itself, with no pointer position involved. The ASSERT leaves
// only this helper, so a test goes on after a missing object and fails again further down.
void Fire(const std::string& obj) {
  ASSERT_TRUE(eng::Exists(obj)) << obj;
  eng::E().input().Fire(*eng::O(obj).get(), eng::Ev::Down);
}

// The zoom-in with its six finds and their panel, the lines pictures or texts.
void Scene(const std::string& game, bool picture_lines) {
  eng::Obj zz = eng::Create(eng::Kind::Sprite, "zz_" + game, eng::LevelRoot());
  zz.pos(512, 350).size(700, 480).input(true);
  eng::Obj panel = eng::Create(eng::Kind::Sprite, "spr_" + game + "_task_panel", eng::LevelRoot());
  for (int i = 0; i < 6; ++i) {
    const std::string k = kKeys[i];
    eng::Create(eng::Kind::Sprite, "spr_" + game + "_" + k, zz).pos(-250 + 100 * i, 0).size(50, 50).input(true);
    eng::Create(picture_lines ? eng::Kind::Sprite : eng::Kind::Text,
                (picture_lines ? "spr_" : "txt_") + game + "_task_" + std::to_string(i + 1), panel);
  }
  // Only "bbb" has this extra sprite; finding "bbb" in the mosaic must remove it.
  eng::Create(eng::Kind::Sprite, "spr_" + game + "_bbb_sh", zz);
}

class Members : public ::testing::Test {
 protected:
  void SetUp() override {
    // The event names go into the hooks first, so that the level starts with them in place.
    env.hooks().events = {"opn_fxhall", "win_mosaic", "win_skeleton"};
    env.StartLevel();
  }
  // Returns a copy, so indexing the result in a test never alters the save. A record without a
  // state gives a null Json; the contains check is needed because a const Json may not be indexed
  // by a missing key.
  Json Saved(const std::string& event) {
    const Json& rec = game::Ensure(env.save(), {"progress", game::CurrentProgress(), event});
    return rec.contains("state") ? rec["state"] : Json();
  }
  bool Locked() { return game::CommonImpl::Get()->LockStateNow(); }
  qvtest::GameEnv env;
};

TEST_F(Members, TheMosaicFadesItsLinesSavesItsSixthUnmadeAndLeavesTheWinToTheTower) {
  Scene("mosaic", true);
  svtest::Spy tower("rm_tower", {"win_mosaic"});
  game::MiniHo g(*game::MiniHoMember("mosaic"));
  g.Load();
  g.Restore();
  for (const char* k : {"eee", "aaa", "bbb", "ddd", "ccc"}) Fire(std::string("spr_mosaic_") + k);
  env.Settle();
  EXPECT_NEAR(eng::O("spr_mosaic_task_5").alpha(), 0.2, 1e-6) << "its own line";
  EXPECT_EQ(eng::O("spr_mosaic_task_6").alpha(), 1);
  EXPECT_FALSE(eng::Exists("spr_mosaic_bbb_sh"));
  EXPECT_EQ(Saved("win_mosaic")["find"].size(), 5u);
  Fire("spr_mosaic_fff");
  EXPECT_TRUE(Locked());
  // value() reads a missing key and a stored false alike, so either counts as unmade here.
  EXPECT_FALSE(Saved("win_mosaic")["find"].value("fff", false)) << "the sixth saved unmade";
  // Brackets the delay of the owner's win: no call 0.25 s after the sixth find, exactly one at
  // 0.35 s.
  env->Advance(0.25);
  EXPECT_EQ(tower.calls().size(), 0u);
  env->Advance(0.1);
  EXPECT_EQ(tower.calls(), std::vector<std::string>{"win_mosaic()"});
  Fire("spr_mosaic_fff");
  env.Settle();
  EXPECT_EQ(tower.calls().size(), 1u) << "no find while the win is pending";
}

TEST_F(Members, TheSkeletonOpensItsJawForTheFifthAndMovesTheBoneHandBeforeItsDialog) {
  Scene("skeleton", false);
  // "ccc" now exists twice, as the scene's spr_ sprite and as this obj_ one. The test presses this
  // one, and the record must still show "ccc" as found.
  eng::Create(eng::Kind::Sprite, "obj_skeleton_ccc", eng::O("zz_skeleton")).pos(0, 100).size(50, 50).input(true);
  eng::Create(eng::Kind::Sprite, "spr_skeleton_ddd_tr", eng::O("zz_skeleton"));
  eng::Create(eng::Kind::Anim, "anm_skeleton_anm_jaw", eng::O("zz_skeleton"));
  eng::Create(eng::Kind::Anim, "anm_skeleton_anm_bone_hand", eng::O("zz_skeleton"));
  eng::Create(eng::Kind::Sprite, "spr_oldcastle_mag_handle_start", eng::LevelRoot());
  // Starts hidden and transparent, so that its being visible at the end can only come from the
  // win.
  eng::Create(eng::Kind::Sprite, "spr_oldcastle_mag_handle_end", eng::LevelRoot()).visible(false).alpha(0);
  eng::Create(eng::Kind::Sprite, "spr_skeleton_win", eng::LevelRoot());
  svtest::Spy castle("rm_oldcastle", {"miniho_skeleton_trashset", "win_skeleton"});
  game::MiniHo g(*game::MiniHoMember("skeleton"));
  g.Load();
  g.Restore();
  Fire("spr_skeleton_eee");
  Fire("obj_skeleton_ccc");
  Fire("spr_skeleton_ddd");
  env.Settle();
  EXPECT_EQ(eng::O("spr_skeleton_eee").parent().name(), "zz_skeleton");
  EXPECT_NEAR(eng::O("spr_skeleton_eee").angle(), 0.256, 1e-6);
  EXPECT_EQ(eng::O("spr_skeleton_ddd_tr").alpha(), 0);
  // Three finds, three calls: the count is taken before the other finds are pressed.
  EXPECT_EQ(castle.count("miniho_skeleton_trashset()"), 3u) << "the room's step after each find";
  // The whole record is compared, so the three keys not yet found must be written out as false; a
  // missing key would fail.
  EXPECT_EQ(Saved("win_skeleton"), (Json{{"find", {{"aaa", false}, {"bbb", false}, {"ccc", true}, {"ddd", true},
                                                   {"eee", true}, {"fff", false}}}}));
  // With three finds made, "aaa" is the fourth, "bbb" the fifth and "fff" the sixth, which wins.
  // Nothing settles between the presses, so the later ones arrive while earlier finds may still be
  // playing.
  for (const char* k : {"aaa", "bbb", "fff"}) Fire(std::string("spr_skeleton_") + k);
  EXPECT_TRUE(Locked());
  env.Settle();
  EXPECT_FALSE(eng::Exists("spr_oldcastle_mag_handle_start"));
  EXPECT_TRUE(eng::O("spr_oldcastle_mag_handle_end").visible());
  EXPECT_TRUE(game::cmn().IsEventDone("win_skeleton"));
  EXPECT_FALSE(Locked());
  // Stricter than the mosaic's check: get<bool>() throws on null, so "fff" must be present and
  // stored as false.
  EXPECT_FALSE(Saved("win_skeleton")["find"]["fff"].get<bool>()) << "the sixth is never saved";
}

// A restored skeleton keeps its found objects where they lie, out of sight
// and dead; the chandelier parks its own at x 999.
TEST_F(Members, ARestoredSkeletonKeepsItsFindsInPlace) {
  // x is where "bbb" must end up: -150 is its place from the scene (-250 + 100 * 1), so the
  // skeleton leaves it unmoved.
  const struct {
    const char* game;
    double x;
  } cases[] = {{"skeleton", -150}, {"chandelier", 999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.game);
    Scene(c.game, false);
    const std::string bbb = std::string("spr_") + c.game + "_bbb";
    // Written before Load, so that the game finds "bbb" already made when it restores.
    game::Ensure(env.save(), {"progress", game::CurrentProgress(), std::string("win_") + c.game})["state"] =
        Json{{"find", {{"aaa", false}, {"bbb", true}, {"ccc", false}, {"ddd", false}, {"eee", false}, {"fff", false}}}};
    game::MiniHo g(*game::MiniHoMember(c.game));
    g.Load();
    g.Restore();
    EXPECT_DOUBLE_EQ(eng::O(bbb).x(), c.x);
    EXPECT_FALSE(eng::O(bbb).visible());
    EXPECT_FALSE(eng::O(bbb).input());
    // "aaa" was not found, so it must still take a press; only the finds go dead.
    EXPECT_TRUE(eng::O(std::string("spr_") + c.game + "_aaa").input());
    // Both rounds run in the same level, so the scene is taken down before the next one is built.
    eng::O("zz_" + std::string(c.game)).del();
    eng::O(std::string("spr_") + c.game + "_task_panel").del();
  }
}

}  // namespace
