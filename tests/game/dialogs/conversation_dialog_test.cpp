/*
 * Plays a conversation from Start to its end by clicking, and compares the calls that reach the
 * room with the expected list. The hall's handlers for phrase switches and for the end write to
 * one log, which makes their order visible as well as their number. Clicks are also sent while the
 * dialog opens, changes its phrase or closes, and these must add nothing to the log. A second test
 * follows the font size and the fade from phrase to phrase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/hubs.h"
#include "tests/game/dialogs/dialogs_env.h"

namespace {

using dlgtest::Click;
constexpr const char* kEnd = "dlg_fxhall_fxsage_func_end";
constexpr eng::Point2 kScreen{200, 200};

eng::EngineOptions Android() {
  eng::EngineOptions opt = qvtest::Options("");
  opt.platform.name = "android";
  return opt;
}

// The hall's sage: its phrase switches and its end write to the log.
std::vector<std::string> ToSage(qvtest::GameEnv& env, std::vector<std::string>& log) {
  env.hooks().rooms = {"rm_fxhall"};
  env.hooks().events = {"opn_fxhall", "dlg_fxhall_fxsage"};
  env.hooks().init["rm_fxhall"] = [&log] {
    eng::Module* hall = eng::Mod("rm_fxhall");
    // The log keeps only the second argument, the phrase number, as in "SwitchFrase 2".
    hall->Def("SwitchFrase", [&log](const eng::Args& a) -> eng::Value {
      log.push_back("SwitchFrase " + a[1].debug());
      return {};
    });
    hall->Def(kEnd, [&log](const eng::Args&) -> eng::Value {
      log.push_back("end");
      return {};
    });
  };
  env.StartLevel();
  env.Settle();
  eng::Create(eng::Kind::Sprite, "dlg_fxhall_fxsage").size(1024, 768);
  return {};
}

// Both texts are joined with a blank even when the second is missing, which is why a report with
// the name alone reads "fxsage " with a trailing blank.
std::vector<std::string> Reports(qvtest::GameEnv& env, int code) {
  std::vector<std::string> out;
  for (const auto& [name, args] : env->platform().log())
    if (name == "analytics" && args.value("code", 0) == code)
      out.push_back(args.value("text1", "") + " " + args.value("text2", ""));
  return out;
}

TEST(ConversationDialog, ContinuedOrSkippedAtEachPhraseItEndsOnceAndTakesNoClicksWhileItFades) {
  const int kPhrases = 3;
  // 0 stands for a conversation continued to its end; 1 to 3 name the phrase at which skip is
  // clicked.
  for (int skip_at : {0, 1, 2, 3}) {
    qvtest::GameEnv env(Android());
    std::vector<std::string> log;
    ToSage(env, log);
    // The count passed is one more than the phrases shown: with three phrases it is 4, and the
    // last continue switches to 4 right before the end.
    eng::Call("common_impl", "Start", {"fxsage", kPhrases + 1, {}, {}, true, kEnd, eng::Json::array()});
    EXPECT_EQ(eng::O("txt_int_dialog_character").text(), "str_fxhall_fxsage_1");
    env->Advance(0.4);
    Click(env, kScreen);
    EXPECT_EQ(log, std::vector<std::string>{"SwitchFrase 1"}) << "no continue while it opens";
    // 0.4 s and 0.25 s make 0.65 s, after which the dialog accepts a click.
    env->Advance(0.25);
    // With skip_at 2 the loop runs for phrase 2 only; with 1 it does not run at all, and skip is
    // clicked on the first phrase.
    const int last = skip_at ? skip_at : kPhrases;
    std::vector<std::string> want{"SwitchFrase 1"};
    for (int n = 2; n <= last; ++n) {
      Click(env, kScreen);
      want.push_back("SwitchFrase " + std::to_string(n));
      env->Advance(0.3);
      Click(env, kScreen);
      EXPECT_EQ(log, want) << "no continue while the phrase changes";
      // The change is over 0.85 s after the click that began it; the click at 0.3 s fell inside
      // it.
      env->Advance(0.55);
      EXPECT_EQ(eng::O("txt_int_dialog_character").text(), "str_fxhall_fxsage_" + std::to_string(n));
      EXPECT_DOUBLE_EQ(eng::O("grd_int_dialog_character").rect().w, 600);
      EXPECT_DOUBLE_EQ(eng::O("grd_int_dialog_character").rect().h, 300);
    }
    if (skip_at) {
      Click(env, "obj_int_dialog_character_skip");
    } else {
      Click(env, kScreen);
      want.push_back("SwitchFrase " + std::to_string(kPhrases + 1));
    }
    want.push_back("end");
    // The conversation is already ending, so neither another continue nor a skip may add a second
    // end.
    Click(env, kScreen);
    Click(env, "obj_int_dialog_character_skip");
    env.Settle();
    EXPECT_EQ(log, want) << "skip at " << skip_at;
    EXPECT_FALSE(eng::O("int_dialog_character").visible());
    EXPECT_FALSE(eng::O("dlg_fxhall_fxsage").parent().exists());
    EXPECT_EQ(Reports(env, 11), std::vector<std::string>{"fxsage "});
    EXPECT_EQ(Reports(env, 12), std::vector<std::string>{skip_at ? "fxsage yes" : "fxsage no"}) << skip_at;
  }
}

// The first phrase keeps the font size the text has and lays out no frame;
// from the second on every phrase starts again at 22. A phrase that reads
// like the shown one changes without a fade.
TEST(ConversationDialog, PhrasesShrinkToFitAndASamePhraseChangesUnseen) {
  qvtest::GameEnv env;
  std::vector<std::string> log;
  ToSage(env, log);
  eng::Obj phrase("txt_int_dialog_character"), group("obj_int_dialog_character");
  phrase.font_size(30);
  // Two keys with the same words: text() returns the key, so the switch can be seen although the
  // player sees no difference.
  eng::E().strings().Set("str_fxhall_fxsage_1", std::string(300, 'x'));
  eng::E().strings().Set("str_fxhall_fxsage_2", std::string(300, 'x'));
  eng::E().strings().Set("str_fxhall_fxsage_3", "short");
  eng::Call("common_impl", "Start", {"fxsage", 4, {}, {}, true, kEnd, eng::Json::array()});
  EXPECT_LE(phrase.h(), 100);
  EXPECT_LT(phrase.font_size(), 30);
  const double fitted = phrase.font_size();
  // Probes the next size up to prove that the fitting stopped at the first size that fits, then
  // puts the fitted size back for the rest of the test.
  phrase.font_size(fitted + 1);
  EXPECT_GT(phrase.h(), 100) << "one step at a time: a size larger would not fit";
  phrase.font_size(fitted);
  EXPECT_DOUBLE_EQ(eng::O("grd_int_dialog_character").rect().w, 0) << "no frame for the first phrase";
  env->Advance(0.65);

  Click(env, kScreen);
  env->Frame();
  env->Frame();
  EXPECT_DOUBLE_EQ(group.alpha(), 1) << "the same words: no fade";
  EXPECT_EQ(phrase.text(), "str_fxhall_fxsage_2");
  EXPECT_LE(phrase.h(), 100);
  EXPECT_LT(phrase.font_size(), 22);
  env->Advance(0.1);
  Click(env, kScreen);
  env->Advance(0.2);
  EXPECT_LT(group.alpha(), 1) << "other words fade out";
  env->Advance(0.7);
  EXPECT_EQ(phrase.text(), "str_fxhall_fxsage_3");
  // The short phrase returns to 22 instead of staying at the size the long one was shrunk to.
  EXPECT_DOUBLE_EQ(phrase.font_size(), 22);
  EXPECT_DOUBLE_EQ(group.alpha(), 1);
}

}  // namespace
