/*
 * Checks the console's review mode, in which clicks set numbered marks with typed notes on a
 * halted level and a key takes a screenshot and ends the review. The first test follows its
 * sessions through in order, and its later mark numbers depend on the earlier clicks; the second
 * covers resizing a mark while it is dragged.
 */
#include <gtest/gtest.h>

#include "tests/game/debug/console_env.h"

namespace {

using cheatertest::ConsoleEnv;

void ClickAt(ConsoleEnv& env, double x, double y) {
  env.engine().input().MoveTo({x, y});
  env.engine().input().Down({x, y});
  env.engine().input().Up({x, y});
}

void Enter(const std::string& field) { eng::E().input().Fire(*eng::O(field).get(), eng::Ev::TextEnter); }

TEST(ConsoleReview, MarksNotesBandsAndTheScreenshot) {
  ConsoleEnv env;
  env.StartLevel();
  // Half a command is left in the command field: were Enter to execute it while a note is open,
  // the error line checked below would be traced.
  eng::O("ted_cheater_execute").literal("rm_x.Foo(");
  env.Key(123);
  ASSERT_TRUE(eng::Exists("obj_cheater_review_field"));
  EXPECT_FALSE(eng::LevelRoot().active()) << "the level stands still";
  env.SetFlags("1000000000");
  env.Key(81);
  EXPECT_EQ(env.Flags(), "1000000000") << "only the review keys act";

  // The note's x lies 186 from the mark's: 600 - 186 = 414 here, and 512 + 186 = 698 for the mark
  // at the middle.
  ClickAt(env, 600, 300);
  EXPECT_DOUBLE_EQ(eng::O("spr_cheater_review_field_back_1").x(), 414) << "left of a mark right of the middle";
  ClickAt(env, 300, 300);
  EXPECT_FALSE(eng::Exists("spr_cheater_review_field_mark_2")) << "no second mark while a note is typed";
  env.engine().input().Type("door sticks");
  env.Settle(0.1);
  Enter("ted_cheater_execute");
  EXPECT_FALSE(env.Traced("ERROR console can't execute 'rm_x.Foo('")) << "the command field's Enter ends the note";
  EXPECT_EQ(eng::O("txt_cheater_review_field_text_1").text(), "door sticks");
  EXPECT_FALSE(eng::Exists("ted_cheater_review_field_text_1"));
  EXPECT_TRUE(eng::O("spr_cheater_review_field_mark_1").input());

  ClickAt(env, 512, 500);
  EXPECT_DOUBLE_EQ(eng::O("spr_cheater_review_field_back_2").x(), 698) << "a mark at the middle gets its note right";
  // Nothing was typed, so Enter removes mark, note and link together.
  Enter("ted_cheater_review_field_text_2");
  for (const char* o : {"spr_cheater_review_field_mark_2", "spr_cheater_review_field_back_2", "grd_cheater_review_field_link_2"})
    EXPECT_FALSE(eng::Exists(o)) << o;
  ClickAt(env, 100, 600);
  EXPECT_TRUE(eng::Exists("spr_cheater_review_field_mark_3")) << "numbers are never reused";
  Enter("ted_cheater_review_field_text_3");

  // The note dragged straight above its mark: the band runs from the mark's
  // top edge to the note's bottom edge.
  eng::Input& in = env.engine().input();
  // With the mark at (600, 300), 268 is its top edge, 32 above the centre. Points 0 and 2 are the
  // mark's end of the link, 18 apart, and point 1 is at the note's end.
  in.MoveTo({414, 300});
  ASSERT_TRUE(in.DragStart(*eng::O("spr_cheater_review_field_back_1").get()));
  in.Move({600, 100});
  in.Drop({600, 100});
  const double back_sy = eng::O("spr_cheater_review_field_back_1").scale_y();
  eng::Obj link("grd_cheater_review_field_link_1");
  EXPECT_NEAR(link.grid_point(0)[1], 268, 0.1);
  EXPECT_NEAR(link.grid_point(2)[1], 268, 0.1);
  EXPECT_NEAR(link.grid_point(1)[1], 100 + 32 * back_sy, 0.1);
  EXPECT_NEAR(link.grid_point(0)[0], 591, 0.1);
  EXPECT_NEAR(link.grid_point(2)[0], 609, 0.1);

  env.Key(19);
  EXPECT_EQ(env.engine().platform().Count("screenshot"), 1u);
  EXPECT_TRUE(eng::Exists("obj_cheater_review_field")) << "waits for the picture";
  // The picture is asked for at the key press, but the review is gone only after these two frames.
  env.engine().Frame();
  env.engine().Frame();
  EXPECT_FALSE(eng::Exists("obj_cheater_review_field"));
  EXPECT_TRUE(eng::LevelRoot().active());
  EXPECT_TRUE(eng::Exists("txt_cheater_review_field")) << "the caption serves the next review";

  env.Key(123);
  // Numbering goes on from the previous review, so the first mark of this one is 4.
  ClickAt(env, 200, 200);
  EXPECT_TRUE(eng::Exists("spr_cheater_review_field_mark_4"));
  env.Key(19);
  EXPECT_FALSE(eng::Exists("ted_cheater_review_field_text_4")) << "the open note is finished first";
  EXPECT_FALSE(eng::Exists("spr_cheater_review_field_mark_4")) << "an empty one is dropped";
}

TEST(ConsoleReview, ResizeKeysActOnTheDraggedMarkOnly) {
  ConsoleEnv env;
  env.StartLevel();
  env.Key(19);
  ClickAt(env, 300, 300);
  env.engine().input().Type("x");
  Enter("ted_cheater_review_field_text_1");
  env.Key(109);
  eng::Obj mark("spr_cheater_review_field_mark_1");
  EXPECT_DOUBLE_EQ(mark.scale_x(), 1);
  eng::Input& in = env.engine().input();
  in.MoveTo({300, 300});
  ASSERT_TRUE(in.DragStart(*mark.get()));
  // Twelve steps of 0.1 take the scale from 1 to -0.2; the tolerance absorbs the rounding of
  // repeated sums.
  for (int i = 0; i < 12; ++i) env.Key(189);
  EXPECT_NEAR(mark.scale_x(), -0.2, 1e-9) << "no lower bound";
  env.Key(107);
  EXPECT_NEAR(mark.scale_y(), -0.1, 1e-9);
  in.Drop({300, 300});
}

}  // namespace
