/*
 * Checks the book puzzle twice over: first its rules as plain functions on a `State`, then the
 * running game through drags, resets, skips and the story dialog. A state holds a page number from
 * 1 to 3 and a board of two groups with two slots each, where 0 is an empty slot. Game tests enter
 * with a written state, act, and then compare the saved record with the scene. A solved page goes
 * through its story before the next page is saved, so the story's continue function is what moves
 * the game on.
 */
#include <gtest/gtest.h>

#include "engine/module.h"
#include "game/levels/level/mg_aboutbook/mg_aboutbook.h"
#include "tests/game/levels/mg_env.h"

namespace {

using namespace game::aboutbook;

// Takes any board as it is, without checking that the symbols fit the page.
State On(int lvl, Board board) { return State{lvl, board}; }

// `GroupOf` takes the page and the symbol and returns the group counted from 0, or -1 when the
// symbol belongs to neither group or the page does not exist, as with page 4. Symbol 1 shows why
// the page matters: it is in group 0 on page 1 and in group 1 on page 3.
TEST(BookPages, GroupsTakeTheirTwoSymbolsInEitherOrder) {
  EXPECT_EQ(GroupOf(1, 2), 0);
  EXPECT_EQ(GroupOf(1, 7), 1);
  EXPECT_EQ(GroupOf(1, 3), -1);
  EXPECT_EQ(GroupOf(3, 1), 1);
  EXPECT_EQ(GroupOf(4, 1), -1);
  EXPECT_TRUE(Solved(On(2, {{{3, 1}, {5, 4}}})));
  EXPECT_TRUE(Solved(On(3, Solution(3))));
  EXPECT_FALSE(Solved(On(2, {{{3, 1}, {5, 0}}})));
  EXPECT_FALSE(Solved(Begin(1)));
  // The pinned symbols are those the page begins with, 1 and 6 on page 1; page 2 begins empty and
  // pins none. A pin does not stop a symbol from being moved, as the drop cases show.
  EXPECT_TRUE(Pinned(Begin(1), 6));
  EXPECT_FALSE(Pinned(Begin(1), 2));
  EXPECT_FALSE(Pinned(Begin(2), 1));
  EXPECT_EQ(Begin(2).board, Board{});
}

// `Read` gives no value for anything it cannot take whole. A page must be a whole number from 1 to
// 3, the board exactly two by two, and each symbol in its own group and used once. A gap before a
// symbol, as in `[0,2]`, is fine.
TEST(BookPages, SavedStateIsAcceptedOnlyInItsShape) {
  EXPECT_EQ(Read(Write(Begin(1))), Begin(1));
  EXPECT_EQ(Read(eng::Json::parse(R"({"lvl":3,"state":[[0,2],[1,0]]})")), On(3, {{{0, 2}, {1, 0}}}));
  const char* bad[] = {
      "null", "[]", R"({"lvl":0,"state":[[0,0],[0,0]]})", R"({"lvl":4,"state":[[0,0],[0,0]]})",
      R"({"lvl":"1","state":[[0,0],[0,0]]})", R"({"state":[[0,0],[0,0]]})", R"({"lvl":1})",
      R"({"lvl":1,"state":[[0,0]]})", R"({"lvl":1,"state":[[0,0],[0,0,0]]})", R"({"lvl":1,"state":[[8,0],[0,0]]})",
      // a symbol outside its group, or twice
      R"({"lvl":1,"state":[[3,0],[0,0]]})", R"({"lvl":1,"state":[[6,0],[0,0]]})", R"({"lvl":2,"state":[[1,1],[0,0]]})",
      R"({"lvl":1,"state":[[1.5,0],[0,0]]})",
  };
  for (const char* j : bad) EXPECT_FALSE(Read(eng::Json::parse(j)).has_value()) << j;
}

// The story dialog as a recording stand-in: it keeps the continue function
// of the page it shows.
struct Stories {
  std::vector<int> shown;
  eng::Value next;
  int hidden = 0;
  // Replaces functions of a loaded module, so it has to follow `Enter`. The functions keep `this`,
  // so the object must not be moved afterwards.
  void Install() {
    eng::Module* impl = eng::Mod("common_impl");
    ASSERT_NE(impl, nullptr);
    impl->Def("FlashbackInit", [](const eng::Args&) -> eng::Value { return {}; });
    impl->Def("FlashbackShow", [this](const eng::Args& a) -> eng::Value {
      shown.push_back(eng::Arg(a, 0).integer());
      next = eng::Arg(a, 1);
      return {};
    });
    impl->Def("FlashbackHide", [this](const eng::Args&) -> eng::Value { return ++hidden, eng::Value(); });
  }
  // `next` is emptied before the call, because the call may show another page and store a new
  // function there; clearing it afterwards would lose that one.
  void Continue() {
    eng::Value f = next;
    next = {};
    f();
  }
};

// `Saved` hides the base's version and parses the record, so a malformed save shows up as an empty
// optional.
struct BookEnv : lvtest::MgEnv {
  BookEnv() : lvtest::MgEnv("aboutbook") {}
  std::optional<State> Saved() { return Read(MgEnv::Saved()); }
  std::string Sym(int s) { return "spr_aboutbook_symbol_" + std::to_string(s); }
  // Page, group and slot all count from 1 here, while board indexes count from 0; callers that
  // walk a board add 1.
  eng::Point2 SlotAt(int lvl, int g, int k) {
    return eng::O("obj_aboutbook_stage_" + std::to_string(lvl) + "_place_" + std::to_string(g) + "_" +
                  std::to_string(k))
        .world();
  }
  eng::Point2 At(int s) { return eng::O(Sym(s)).world(); }
  void Drag(int s, eng::Point2 to) { DragTo(Sym(s), to); }
};

using lvtest::Same;
// The symbols' places in the scene.
eng::Point2 Home(int s) { return {230.0 + (s - 1) * 94, 560}; }

TEST(BookGame, DropsFollowTheGroupsAndSendTheSlotsSymbolWhereTheDragBegan) {
  struct Case {
    const char* what;
    State from;
    int symbol;
    int g, k;  // the slot dropped on
    Board after;
  };
  // In the last case symbol 2 leaves group 1, slot 2, for the slot that holds 1. On page 3 it does
  // not belong to group 2, so it goes home; 1 is sent to the slot the drag began at, does not
  // belong to group 1 and goes home too, leaving the board empty.
  const Case cases[] = {
      {"a symbol of no group is refused", Begin(1), 3, 1, 2, {{{1, 0}, {6, 0}}}},
      {"a refused drop still sends the slot's symbol home", Begin(1), 3, 1, 1, {{{0, 0}, {6, 0}}}},
      {"a symbol of its group takes the slot", Begin(1), 7, 2, 2, {{{1, 0}, {6, 7}}}},
      {"two of one group swap", On(1, {{{1, 2}, {6, 0}}}), 1, 1, 2, {{{2, 1}, {6, 0}}}},
      {"refused, and the displaced symbol refused where the drag began", On(3, {{{0, 2}, {1, 0}}}), 2, 2, 1,
       {{{0, 0}, {0, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BookEnv env;
    env.Enter(Write(c.from));
    ASSERT_EQ(env.Shown(), "mg_aboutbook");
    env.Drag(c.symbol, env.SlotAt(c.from.lvl, c.g, c.k));
    ASSERT_TRUE(env.Saved().has_value());
    EXPECT_EQ(env.Saved()->board, c.after);
    EXPECT_EQ(env.Saved()->lvl, c.from.lvl);
    // Every symbol stands where the board says: on its slot, or at home.
    for (int s = 1; s <= kSymbols; ++s) {
      bool placed = false;
      for (int g = 0; g < 2; ++g)
        for (int k = 0; k < 2; ++k)
          if (c.after[size_t(g)][size_t(k)] == s) {
            placed = true;
            EXPECT_TRUE(Same(env.At(s), env.SlotAt(c.from.lvl, g + 1, k + 1))) << "symbol " << s;
            // Symbols shrink to 0.5 on a slot and stand at 0.9 at home, so a wrong scale shows a
            // move that was only half done.
            EXPECT_DOUBLE_EQ(eng::O(env.Sym(s)).scale_x(), 0.5) << "symbol " << s;
          }
      if (placed) continue;
      EXPECT_DOUBLE_EQ(eng::O(env.Sym(s)).scale_x(), 0.9) << "symbol " << s;
      EXPECT_TRUE(Same(env.At(s), Home(s))) << "symbol " << s;
    }
  }
}

TEST(BookGame, ResetsFlashOnlyTheUnpinnedAndPutTheBeginBoardBack) {
  {
    SCOPED_TRACE("page 1");
    BookEnv env;
    env.Enter(Write(On(1, {{{0, 1}, {6, 7}}})));
    eng::Call("mg_aboutbook", "Reset");
    // Looks into the middle of the flash; after `Settle` it would be over.
    env->Advance(0.1);
    EXPECT_GT(eng::O("spr_aboutbook_symbol_7_wrong").alpha(), 0);
    EXPECT_EQ(eng::O("spr_aboutbook_symbol_1_wrong").alpha(), 0);
    EXPECT_EQ(eng::O("spr_aboutbook_symbol_6_wrong").alpha(), 0);
    env.Settle();
    EXPECT_EQ(env.Saved(), Begin(1));
    // The pinned 1 had been moved to the second slot, so even without a flash the reset has to
    // carry it back to the first.
    EXPECT_TRUE(Same(env.At(1), env.SlotAt(1, 1, 1)));
  }
  {
    SCOPED_TRACE("after a load on page 2");
    BookEnv env;
    env.Enter(Write(On(2, {{{1, 3}, {4, 0}}})));
    eng::Call("mg_aboutbook", "Reset");
    env->Advance(0.1);
    // Nothing is pinned on page 2, so all three placed symbols flash.
    for (int s : {1, 3, 4}) EXPECT_GT(eng::O(env.Sym(s) + "_wrong").alpha(), 0) << s;
    env.Settle();
    EXPECT_EQ(env.Saved(), Begin(2));
    EXPECT_DOUBLE_EQ(eng::O(env.Sym(1)).scale_x(), 0.9);
  }
  {
    SCOPED_TRACE("an empty page 2");
    BookEnv env;
    env.Enter(Write(Begin(2)));
    eng::Call("mg_aboutbook", "Reset");
    env->Advance(0.15);
    // With nothing to take off the board, the symbols at home swell past their usual 0.9 for a
    // moment instead of flashing.
    EXPECT_GT(eng::O(env.Sym(6)).scale_x(), 0.9);
    for (int s = 1; s <= kSymbols; ++s) EXPECT_EQ(eng::O(env.Sym(s) + "_wrong").alpha(), 0) << s;
    env.Settle();
    EXPECT_EQ(env.Saved(), Begin(2));
    EXPECT_DOUBLE_EQ(eng::O(env.Sym(6)).scale_x(), 0.9);
  }
}

TEST(BookGame, ASolvedPageTellsItsStoryWhileTheWayBackWaits) {
  BookEnv env;
  env.Enter(Write(On(1, {{{1, 0}, {6, 7}}})));
  Stories stories;
  stories.Install();
  // Completes the first group as 1 and 2; the second already holds 6 and 7, so this drop solves
  // the page.
  env.Drag(2, env.SlotAt(1, 1, 2));
  ASSERT_EQ(stories.shown, std::vector<int>{1});
  // The solving drop is not written: the game left now resumes before it.
  EXPECT_EQ(env.Saved(), On(1, {{{1, 0}, {6, 7}}}));
  EXPECT_EQ(eng::O("spr_aboutbook_stage_1_win").alpha(), 1);
  EXPECT_FALSE(eng::O("grm_aboutbook_home").input());
  EXPECT_NE(env.Click("grm_aboutbook_home"), "grm_aboutbook_home");
  env.Settle();
  EXPECT_EQ(env.Shown(), "mg_aboutbook");
  // Board and HUD wait too.
  eng::Call("mg_aboutbook", "Skip");
  eng::Call("mg_aboutbook", "Reset");
  env.Settle();
  // Still one story: neither call got through while the dialog was open.
  EXPECT_EQ(stories.shown, std::vector<int>{1});
  stories.Continue();
  env.Settle();
  EXPECT_EQ(env.Saved(), Begin(2));
  EXPECT_TRUE(eng::O("grm_aboutbook_home").input());
  EXPECT_EQ(eng::O("spr_aboutbook_book_tr").res(), "assets/levels/level/mg_aboutbook/book_2_tr");
  EXPECT_EQ(env.Record()["done"], 0);
}

TEST(BookGame, TheStoryDialogTurnsThePage) {
  BookEnv env;
  env.Enter(Write(On(2, {{{1, 3}, {4, 0}}})));
  env.Drag(5, env.SlotAt(2, 2, 2));
  EXPECT_EQ(env.Saved(), On(2, {{{1, 3}, {4, 0}}}));
  EXPECT_FALSE(eng::O("grm_aboutbook_home").input());
  // The book speaks the page's story with its lip-sync video.
  EXPECT_FALSE(env->trace().Contains("FlashbackShow: no lip-sync video"));
  // Here the real dialog is used, so its own button has to reach the function that turns the page.
  eng::Call("int_dialog_story", "ContinueClick");
  env.Settle();
  EXPECT_EQ(env.Saved(), Begin(3));
  EXPECT_TRUE(eng::O("grm_aboutbook_home").input());
  EXPECT_EQ(eng::O("spr_aboutbook_stage_2_win").alpha(), 1);
}

TEST(BookGame, SkipOnPageTwoTellsBothRemainingStoriesThenGivesTheBook) {
  BookEnv env;
  env.Enter(Write(On(2, {{{3, 0}, {0, 0}}})));
  Stories stories;
  stories.Install();
  // Taken before the skip, to show at the end that skipping leaves the stored board alone even
  // though the game is done.
  const eng::Json saved = env.Record()["state"];
  eng::Call("mg_aboutbook", "Skip");
  env.Settle();
  ASSERT_EQ(stories.shown, std::vector<int>{2});
  stories.Continue();
  env.Settle();
  ASSERT_EQ(stories.shown, (std::vector<int>{2, 3}));
  // The second story alone does not finish the game; only continuing past the third marks it done,
  // gives the book and returns to the room.
  EXPECT_EQ(env.Record()["done"], 0);
  stories.Continue();
  env.Settle();
  EXPECT_EQ(env.Record()["done"], 1);
  EXPECT_EQ(env.Progress()["get_book"]["done"], 1);
  EXPECT_EQ(env.Shown(), "rm_home");
  EXPECT_EQ(env.Record()["state"], saved);
  EXPECT_FALSE(eng::Exists("gfx_aboutbook_book"));
}

TEST(BookGame, ABadPageStartsTheBookAfresh) {
  BookEnv env;
  // The message may already be in the trace, so the test looks for exactly one more.
  const size_t before = env->trace().Count("is damaged; the game starts afresh");
  env.Enter(eng::Json::parse(R"({"lvl":7,"state":[[0,0],[0,0]]})"));
  EXPECT_EQ(env->trace().Count("is damaged; the game starts afresh"), before + 1);
  EXPECT_TRUE(Same(env.At(1), env.SlotAt(1, 1, 1)));
  EXPECT_EQ(eng::O("spr_aboutbook_book_tr").res(), "assets/levels/level/mg_aboutbook/book_1_tr");
}

}  // namespace
