/*
 * Checks which remarks reach the interface's BBTShow, recorded there by a spy. A case starts a
 * fixture level, installs its spies, makes calls through the level hub or CommonImpl and compares
 * the recorded calls in order. Custom mode is switched by writing straight into the save record
 * between calls, so the tested code has to read that record as it runs. The wrong-use cases read
 * the drawn number back from the same record, which also carries it over a restart.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/save.h"
#include "tests/game/services/services_env.h"

namespace {

using game::CommonImpl;
using game::ld;
using svtest::Spy;

TEST(BlackBar, RemarkIdsAndTheCustomModeTextSwitch) {
  qvtest::GameEnv env;
  env.StartLevel();
  Spy bar("interface", {"BBTShow"});
  Spy lips("int_blackbartext_impl", {"HideLipSink"});
  // The bare name and the prefixed one end in the same id, while a name starting with "str_" goes
  // through unchanged.
  ld().ShowBbt("need_meat");
  ld().ShowBbt("bbt_need_meat");
  ld().ShowBbt("str_condorflyawayext_1");
  EXPECT_EQ(bar.calls(), (std::vector<std::string>{"BBTShow(bbt_need_meat, {})", "BBTShow(bbt_need_meat, {})",
                                                   "BBTShow(str_condorflyawayext_1, {})"}));
  EXPECT_TRUE(lips.calls().empty());

  // Custom mode without texts: only spoken remarks show.
  env.save()["gamemode"] = 3;
  env.save()["gamemode_custom"] = {{"text", false}};
  bar.clear();
  ld().ShowBbt("need_meat");
  EXPECT_TRUE(bar.calls().empty());
  ld().ShowBbt("tower_rupert1", "rupert", "aud_tower_rupert_voc");
  EXPECT_EQ(bar.calls(), std::vector<std::string>{"BBTShow(bbt_tower_rupert1, {})"});
  EXPECT_EQ(lips.calls(), std::vector<std::string>{"HideLipSink()"}) << "a running spoken remark ends first";
  EXPECT_EQ(CommonImpl::Get()->bbt_character, "rupert");
  EXPECT_EQ(CommonImpl::Get()->bbt_voice, "aud_tower_rupert_voc");
  env.save()["gamemode_custom"]["text"] = true;
  ld().ShowBbt("need_meat");
  // The list was not cleared after the spoken remark, so that one and this one make 2.
  EXPECT_EQ(bar.calls().size(), 2u);
}

TEST(BlackBar, ArrivalRemarkOnlyWhenTheRoomHasOne) {
  qvtest::GameEnv env;
  env.StartLevel();
  env->strings().Set("bbt_opn_fxhall", "A cold hall.");
  Spy bar("interface", {"BBTShow"});
  // The last piece of the place name picks the text: "rm_fxhall" gives "bbt_opn_fxhall", which was
  // set above. No text was set for the yard, so that call answers false and shows nothing.
  EXPECT_TRUE(ld().ShowBbtOpn("rm_fxhall"));
  EXPECT_FALSE(ld().ShowBbtOpn("rm_fxyard"));
  EXPECT_TRUE(ld().ShowBbtOpn("fxhall")) << "a name of one piece is its own short name";
  EXPECT_FALSE(ld().ShowBbtOpn(""));
  EXPECT_EQ(bar.calls(), (std::vector<std::string>{"BBTShow(bbt_opn_fxhall, {})", "BBTShow(bbt_opn_fxhall, {})"}));
}

int LastWrongApply() { return static_cast<int>(game::Num(game::Find(game::Save(), {"wrongapply"}), "wrongapply")); }

TEST(BlackBar, WrongUseRemarksNeverRepeatEvenAcrossARestart) {
  qvtest::TempDir dir;
  std::vector<int> shown;
  std::set<std::string> texts;
  for (int run = 0; run < 8; ++run) {
    // Each run is a new game over the same directory, so the last number can reach the next run
    // only through the saved profile.
    qvtest::GameEnv env(qvtest::Options(dir.path()));
    env->random().Seed(100 + run);
    env.StartLevel();
    // The first run has no earlier number, and back() on an empty vector is undefined.
    if (run > 0) {
      EXPECT_EQ(LastWrongApply(), shown.back()) << "kept in the saved record";
    }
    Spy bar("interface", {"BBTShow"});
    for (int i = 0; i < 4; ++i) {
      CommonImpl::Get()->WrongApply();
      shown.push_back(LastWrongApply());
    }
    for (const auto& c : bar.calls()) texts.insert(c);
    env->profiles().Save();
  }
  // With four draws a run, the pairs at 4, 8 and so on up to 28 span a restart.
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]) << "at " << i;
  EXPECT_EQ(texts, (std::set<std::string>{"BBTShow(bbt_wrongapply_1, {})", "BBTShow(bbt_wrongapply_2, {})",
                                          "BBTShow(bbt_wrongapply_3, {})", "BBTShow(bbt_wrongapply_4, {})"}));
}

TEST(BlackBar, WrongUseInCustomModeWithoutTextsStillDrawsANumber) {
  qvtest::GameEnv env;
  env.StartLevel();
  env.save()["gamemode"] = 3;
  env.save()["gamemode_custom"] = {{"text", false}};
  // A stored value that is no number must not stop the draw; the result still has to be 1 to 4.
  env.save()["wrongapply"] = "damaged";
  Spy bar("interface", {"BBTShow"});
  CommonImpl::Get()->WrongApply();
  int first = LastWrongApply();
  EXPECT_TRUE(first >= 1 && first <= 4);
  CommonImpl::Get()->WrongApply();
  EXPECT_NE(LastWrongApply(), first);
  EXPECT_TRUE(bar.calls().empty());
}

}  // namespace
