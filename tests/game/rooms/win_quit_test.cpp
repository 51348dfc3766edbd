// A game's win that the kit ends, left by a quit through the in-game menu at
// moments of its fades, dialog and flights, then the game started again from
// the menu: the win is marked once, its prize stands in the bar once when it
// is marked (and not before), and nothing holds the input.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::StoryRoom;

struct Row {
  const char* name;
  const char* level;
  const char* type;
  const char* room;
  const char* win;
  const char* prize;
  std::vector<std::string> opens;  // pressed in turn to reach the game
  // The finds pressed, the last one winning; none: the HUD's skip wins.
  std::vector<std::string> finds;
  const char* later;  // a room object a press reaches once nothing holds the input
  std::function<void(StoryRoom&)> prepare{};
  // The winning move where it is neither a find nor the skip, the clock left as it is.
  std::function<void(StoryRoom&)> move{};
};

// The globe's last key dragged from where it shows onto its place.
void DropLastKey(StoryRoom& r) {
  const eng::Point2 at = qvtest::MiddleOf(r.engine(), "spr_globeext_fff_open"),
                    to = qvtest::MiddleOf(r.engine(), "obj_globeext_fff_zone");
  ASSERT_TRUE(qvtest::Takes(r.engine(), "spr_globeext_fff_open"));
  eng::Input& in = r->input();
  in.MoveTo(at);
  in.Down(at);
  for (int k = 1; k <= 10; ++k) {
    in.Move({at.x + (to.x - at.x) * k / 10, at.y + (to.y - at.y) * k / 10});
    r->Frame();
  }
  in.Release(to);
}

std::vector<std::string> Finds(const std::string& prefix, const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (const std::string& k : keys) out.push_back(prefix + k);
  return out;
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"the collection", "level", "std", "rm_cabinet", "win_collection", "inv_stoneforce", {"gzz_cabinet_collection"},
       Finds("spr_collection_", {"aaa", "bbb", "ccc", "ddd", "eee", "fff"}), "grm_cabinet_hall"},
      {"the store's weights", "level", "std", "rm_gateway", "win_store", "inv_wrench",
       {"gzz_gateway_store", "gfx_store_win_store_zone"}, {}, "gzz_gateway_coach"},
      {"the wagon", "levelext", "ext", "rm_towngatesext", "win_wagonext", "inv_pickext", {"gzz_towngatesext_wagonext"},
       Finds("spr_wagonext_", {"hhh"}), "gzz_towngatesext_wagonext",
       [](StoryRoom& r) {
         eng::Json f = eng::Json::object();
         for (const char* k : {"aaa", "bbb", "ccc", "ddd", "eee", "fff", "ggg"}) f[k] = true;
         r.Progress()["win_wagonext"] = {{"done", 0}, {"start", 1}, {"state", {{"find", f}}}};
       }},
      {"the bookshelf", "levelext", "ext", "rm_entrypointext", "win_bookshoext", "inv_booksext", {},
       Finds("spr_entrypointext_",
             {"aaa", "bbb", "ccc", "ddd", "eee", "fff", "ggg", "hhh", "iii", "jjj", "kkk", "lll"}),
       "gzz_entrypointext_sofaext"},
      {"the racks' lock", "levelext", "ext", "rm_nearfountext", "win_racksext", "", {"gzz_nearfountext_racksext",
       "gfx_racksext_win_racksext_zone"}, {}, "gzz_nearfountext_racksext"},
      {"the globe", "levelext", "ext", "rm_firstfloorext", "win_globeext", "", {"gzz_firstfloorext_globeext"}, {},
       "gzz_firstfloorext_globeext",
       [](StoryRoom& r) {
         eng::Json st = eng::Json::object();
         for (const char* k : {"aaa", "bbb", "ccc", "ddd", "eee"}) st[k] = "win";
         st["fff"] = "open";
         r.Progress()["win_globeext"] = {{"done", 0}, {"start", 1}, {"state", {{"count", 1}, {"status", st}}}};
         for (const char* ev : {"get_tearsext", "use_potionamuletext", "get_waterstoneext", "get_featherext"})
           r.Progress()[ev] = {{"done", 0}, {"start", 0}};
       },
       DropLastKey},
  };
  return rows;
}

// Seconds after the winning press: inside the pause, the marks, the fades
// and flights, and once the scene-won dialog stands.
struct Moment {
  double wait;           // after the winning press
  double after_close = -1;  // after the scene-won dialog's close, where one shows
};
const Moment kMoments[] = {{0.05}, {0.35}, {0.6}, {1.0}, {3.0}, {3.0, 0.1}, {3.0, 0.6}};

// A scene-won dialog closed as a player closes it, once it takes the press.
bool CloseWonDialog(StoryRoom& r) {
  for (double t = 0; t < 3; t += r->step()) {
    if (qvtest::Takes(r.engine(), rmtest::kWonClose)) {
      qvtest::PressOn(r.engine(), rmtest::kWonClose, 0);
      return true;
    }
    r->Frame();
  }
  return false;
}

TEST(WinQuit, AQuitThroughTheMenuAtAnyMomentOfAWinLeavesItMarkedOnceAndTheInputFree) {
  std::map<std::string, int> by_menu;
  for (const Row& row : Rows())
    for (const Moment& moment : kMoments) {
      SCOPED_TRACE(std::string(row.name) + " quit " + std::to_string(moment.wait) + " s into the win, " +
                   std::to_string(moment.after_close) + " s after the dialog's close");
      StoryRoom r(row.level, row.type);
      if (row.prepare) r.before_load = [&r, &row] { row.prepare(r); };
      r.Enter(row.room, row.win);
      for (const std::string& o : row.opens) r.Press(o);
      for (size_t i = 0; i + 1 < row.finds.size(); ++i) r.Press(row.finds[i]);
      svtest::Spy marks("common_impl", {"SetEventDone"});
      const std::string mark = std::string("SetEventDone(") + row.win + ")";
      if (row.move)
        row.move(r);
      else if (row.finds.empty())
        r.PressSkip();
      else
        r.Tap(row.finds.back());
      r->Advance(moment.wait);
      if (moment.after_close >= 0) {
        if (!CloseWonDialog(r)) continue;
        r->Advance(moment.after_close);
      }

      // The in-game menu and its way back to the main menu where a press
      // reaches its button; under the win's hold, the application's close.
      if (qvtest::Takes(r.engine(), "obj_int_button_menu")) {
        ++by_menu[row.name];
        ASSERT_EQ(qvtest::PressOn(r.engine(), "obj_int_button_menu", 0), "obj_int_button_menu");
        for (double t = 0; t < 2 && !qvtest::Takes(r.engine(), "dialog_options_button_left"); t += r->step())
          r->Frame();
        ASSERT_EQ(qvtest::PressOn(r.engine(), "dialog_options_button_left"), "dialog_options_button_left");
      }
      const bool marked = marks.count(mark) == 1;
      EXPECT_LE(marks.count(mark), 1u);

      ASSERT_EQ(r.QuitAndRestart(), "");
      r.Settle();
      // A scene-won dialog shown again is closed as a player closes it.
      if (CloseWonDialog(r)) r.Settle();
      if (marked) {
        EXPECT_TRUE(r.Done(row.win)) << "a win marked before the quit stays won";
      }
      if (*row.prize) {
        EXPECT_EQ(r.Count(row.prize), r.Done(row.win) ? 1 : 0) << "the prize once, with the win";
      }
      EXPECT_FALSE(r.Locked());
      if (r.Zoom() != "") r.CloseZoom();
      EXPECT_TRUE(qvtest::Takes(r.engine(), row.later)) << "a press reaches " << row.later;
    }
  for (const Row& row : Rows()) EXPECT_GT(by_menu[row.name], 0) << row.name << ": never left by the in-game menu";
}

}  // namespace
