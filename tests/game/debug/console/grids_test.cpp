/*
 * Checks the console's two full-screen boards: the travel board, which shows a thumbnail for every
 * place, and the inventory board, which shows a cell for every item. The tests replace the list of
 * places or build an inventory hub, open a board with its key, and read positions, captions and
 * pictures from the objects created. Clicks then go from the board back into the game, to change
 * the room or to move the story. The last test opens no board and reads the scene files instead,
 * to compare the items in them with the string tables.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/levels/common/common_impl.h"
#include "game/shared/common/game_table.h"
#include "tests/game/debug/console_env.h"

namespace {

using cheatertest::ConsoleEnv;

// The columns follow from the number of places. With three columns the pitch is 336 across and 222
// down, so the fourth thumbnail starts the second row at 176, 162 + 222 = 384. With five columns
// it stays in the first row, at 106 + 3 * 202 = 712. A lone thumbnail stands in the middle, at
// 512.
TEST(ConsoleGrids, TheTravelBoardLaysOutEveryPlace) {
  struct Case {
    int places;
    double width;
    double scale, x1, y1, cap1, x4, y4;  // the first thumbnail, and the fourth's
    // On a wider display the whole board moves by half the extra width: (1366 - 1024) / 2 = 171.
    double root_x;
  };
  const Case cases[] = {
      {17, 1024, 0.6, 106, 112, 156, 712, 112, 0},   // N 5: gaps 10 across, 28 down
      {1, 1024, 1, 512, 162, 242, 0, 0, 0},          // N 3, one thumbnail
      {5, 1024, 1, 176, 162, 242, 176, 384, 0},      // N 3: rows of 3 and 2, gaps 16 and 42
      {5, 1366, 1, 176, 162, 242, 176, 384, 171},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.places);
    ConsoleEnv env;
    env.StartLevel();
    // Width and names are set before the key is pressed, because the layout is worked out from
    // them when the board opens.
    env.engine().display().app_w = c.width;
    std::vector<std::string> names;
    // Every third place is a mg_ one. Five places give rm 1, rm 2, mg 3, rm 4, rm 5, and with the
    // rooms sorted to the front the fourth thumbnail is rm_fx5.
    for (int i = 1; i <= c.places; ++i) names.push_back((i % 3 == 0 ? "mg_fx" : "rm_fx") + std::to_string(i));
    game::G().room_names = names;
    env.Key(77);
    env.Settle();
    // Rooms come first: the first thumbnail is the first room.
    eng::Obj first("cheater_fasttravel_room_rm_fx1");
    EXPECT_DOUBLE_EQ(first.scale_x(), c.scale);
    EXPECT_DOUBLE_EQ(first.x(), c.x1);
    EXPECT_DOUBLE_EQ(first.y(), c.y1);
    EXPECT_DOUBLE_EQ(eng::O("cheater_fasttravel_txt_rm_fx1").y(), c.cap1);
    EXPECT_EQ(eng::O("cheater_fasttravel_txt_rm_fx1").text(), "fx1");
    EXPECT_EQ(first.res(), "assets/levels/level/rm_fx1/miniback");
    if (c.places >= 4) {
      const std::string fourth = "cheater_fasttravel_room_rm_fx" + std::to_string(c.places >= 5 ? 5 : 4);
      EXPECT_DOUBLE_EQ(eng::O(fourth).x(), c.x4);
      EXPECT_DOUBLE_EQ(eng::O(fourth).y(), c.y4);
    }
    EXPECT_DOUBLE_EQ(eng::O("cheater_fasttravel_content").x(), c.root_x);
    // The board hangs on the display root and not on the level, so its place does not depend on
    // the level's own objects.
    EXPECT_EQ(eng::O("cheater_fasttravel_content").parent().name(), eng::DisplayRoot().name());
  }
}

TEST(ConsoleGrids, TheSlideTakesItsStaggerAndAThumbnailTravels) {
  ConsoleEnv env;
  env.StartLevel();
  // Seventeen places in all, with ho_fx15 the last of them; after 0.2 s it must still wait below
  // the screen.
  std::vector<std::string> names = {"rm_fxhall", "rm_fxyard"};
  for (int i = 1; i <= 15; ++i) names.push_back("ho_fx" + std::to_string(i));
  game::G().room_names = names;
  env.Key(77);
  env.engine().Advance(0.2);
  EXPECT_GT(eng::O("cheater_fasttravel_room_ho_fx15").y(), 700) << "the last starts 0.24 s after the first";
  // The time reached is 0.54 s, just short of the full 0.555 s, and the next step takes it to 0.57
  // s. The two checks hold the end of the fade between those moments.
  env.engine().Advance(0.34);
  EXPECT_LT(eng::O("cheater_fasttravel_back_current").alpha(), 0.6);
  env.engine().Advance(0.03);
  EXPECT_DOUBLE_EQ(eng::O("cheater_fasttravel_back_current").alpha(), 0.6) << "0.555 s in all";
  // Changed while the board is open: the next press closes it, and the one after builds it again
  // from the two rooms that really exist in the test level.
  game::G().room_names = {"rm_fxhall", "rm_fxyard"};
  env.Key(77);
  env.Settle();
  EXPECT_FALSE(eng::O("cheater_fasttravel_content").parent().exists()) << "a second press closes it";
  env.Key(77);
  env.Settle();
  EXPECT_EQ(env.Click("cheater_fasttravel_room_rm_fxyard"), "cheater_fasttravel_room_rm_fxyard");
  env.Settle();
  EXPECT_EQ(eng::CallIf("room", "GetCurrent").str(), "rm_fxyard");
  EXPECT_FALSE(eng::O("cheater_fasttravel_content").parent().exists());
}

TEST(ConsoleGrids, TheInventoryBoardCyclesPicturesAndJumpsPastAPickUp) {
  ConsoleEnv env;
  // Builds the hub as the room is initialised. The key has three pictures to cycle through, the
  // second item has a child whose prefix the board does not know and must report, and items 3 to
  // 14 fill the board up to cell 14.
  env.hooks().init["rm_fxhall"] = [] {
    game::CommonImpl::Get()->hint["get_fxkey"] = cheatertest::Hint("get", "rm_fxhall");
    game::CommonImpl::Get()->hint["use_fxkey"] = cheatertest::Hint("use", "rm_fxhall", "inv_fxkey");
    eng::Obj hub = eng::Create(eng::Kind::Node, "level_inv_hub", eng::LevelRoot());
    eng::Obj key = eng::Create(eng::Kind::Node, "inv_fxkey", hub);
    for (const char* part : {"spr_fxkey_a", "spr_fxkey_b", "spr_fxkey_c"})
      eng::Create(eng::Kind::Sprite, part, key).res("assets/levels/level/rm_fxhall/key");
    eng::Create(eng::Kind::Node, "inv_fxodd", hub);
    eng::Create(eng::Kind::Node, "xyz_fxodd", eng::O("inv_fxodd"));
    for (int i = 3; i <= 14; ++i) eng::Create(eng::Kind::Video, "inv_fxitem" + std::to_string(i), hub);
  };
  env.StartLevel();
  env.Key(73);
  EXPECT_EQ(eng::O("cheater_inventory_content").parent().name(), eng::DisplayRoot().name());
  EXPECT_TRUE(env.Traced("strange obj xyz_fxodd"));
  eng::Obj cell14("cheater_inventory_item_14");
  EXPECT_DOUBLE_EQ(cell14.x(), -118);
  EXPECT_DOUBLE_EQ(cell14.y(), 150);
  const eng::Obj cap14("cheater_inventory_item_14_text"), cap12("cheater_inventory_item_12_text");
  // The caption's x is its middle. A text 160 wide stands at 30 in the first columns, with its
  // left edge at -50, and at -30 in the last, with its right edge at 50.
  EXPECT_DOUBLE_EQ(cap14.x(), cap14.w() / 2 - 50) << "left-aligned in the first columns";
  EXPECT_DOUBLE_EQ(cap12.x(), 50 - cap12.w() / 2) << "right-aligned in the last";
  const std::string caption = eng::O("cheater_inventory_item_1_text").text();
  EXPECT_EQ(caption.substr(0, caption.find('\n')), "inv_fxkey 1");
  EXPECT_NE(caption.find("/rm_fxhall/key \n use at \nrm_fxhall\n-no zz-"), std::string::npos) << caption;

  // Pictures: all, the first, the second, the third, all again.
  const std::vector<std::string> seen = {"100", "010", "001", "111"};
  // The cell opens with all three pictures shown, so the first click leaves just the first, and
  // the fourth click is back at all. Each digit of got stands for one picture.
  for (const std::string& want : seen) {
    env.Click("cheater_inventory_item_1");
    std::string got;
    for (int j = 1; j <= 3; ++j) got += eng::O("cheater_inventory_item_1_" + std::to_string(j)).visible() ? '1' : '0';
    EXPECT_EQ(got, want);
  }

  // Events 6 and 7 are done and the first five are not. The jump must write both ways: it marks
  // events 1 to 3 done and clears the two later ones.
  env.SetFlags("0000011000");
  // Arms the jump, so the next click on a cell moves the story and not the pictures. One click
  // uses it up, which is why the switch is off again at the end.
  env.Key(0);
  env.Click("cheater_inventory_item_1");
  env.Settle();
  EXPECT_EQ(env.Flags(), "1110000000") << "the story stands just after the key's pick-up";
  EXPECT_FALSE(env.console()->InsertFastExecuter);
}

// The inventory board names each waiting item by its popup text: every item
// of the shipped chapters' hubs has one in the string tables.
TEST(ConsoleGrids, EveryItemTheInventoryBoardShowsHasItsName) {
  ConsoleEnv env;
  env.Start();
  const std::filesystem::path root = qvtest::Options("").asset_roots.back();
  std::vector<std::string> missing;
  size_t items = 0;
  for (const auto& [file, hub] : {std::pair{"assets/levels/level/mod_level_inv.scene.json", "level_inv_hub"},
                                  std::pair{"assets/levels/levelext/mod_levelext_inv.scene.json", "levelext_inv_hub"}}) {
    std::ifstream in(root / file);
    // With exceptions turned off, a missing or broken file gives a discarded value, and the ASSERT
    // below reports it by name.
    const eng::Json scene = eng::Json::parse(in, nullptr, false);
    ASSERT_TRUE(scene.is_object()) << file;
    // Searches depth first, since the hub may lie at any level of the scene. It is a std::function
    // so that it can call itself, and the pointer it returns points into scene, so it must not
    // outlive this pass of the loop.
    std::function<const eng::Json*(const eng::Json&)> find = [&](const eng::Json& objs) -> const eng::Json* {
      for (const eng::Json& o : objs) {
        if (o.value("name", "") == hub) return &o;
        if (o.contains("children"))
          if (const eng::Json* f = find(o["children"])) return f;
      }
      return nullptr;
    };
    const eng::Json* h = find(scene["objects"]);
    ASSERT_NE(h, nullptr) << hub;
    // The hub's direct children are the items; what lies deeper belongs to an item and needs no
    // name of its own.
    for (const eng::Json& item : h->value("children", eng::Json::array())) {
      ++items;
      const std::string id = "pop_" + item.value("name", "");
      if (!eng::HasStr(id)) missing.push_back(id);
    }
  }
  // Guards against an empty pass: with no items found, nothing could be missing and the check
  // below would prove nothing.
  EXPECT_GT(items, 300u);
  // The message is built on failure alone, so front() is not reached while the list is empty.
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first " << missing.front();
}

}  // namespace
