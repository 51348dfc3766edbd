// Where objects live: the look-up by name and serial through deletes in any
// order, a level's end taking every object back, and scene files laid out
// once but measured and refused at each build.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/sceneload.h"
#include "tests/support/test_engine.h"

namespace {

using eng::Json;
using eng::Obj;

std::string Name(int i) { return "spr_store_" + std::to_string(i); }

// Deletes leave holes in runs of the table that later look-ups must see past.
TEST(SceneStore, LookUpsHoldThroughDeletesInAnyOrder) {
  qvtest::TestEngine e;
  eng::Scene& s = e->scene();
  constexpr int kCount = 3000;
  std::vector<uint64_t> serials;
  for (int i = 0; i < kCount; ++i) serials.push_back(s.Create(eng::Kind::Sprite, Name(i), s.Find(eng::kLevelRoot))->serial);
  struct Pass {
    const char* what;
    int from, step;  // deletes every step-th object from `from` on
  };
  const Pass passes[] = {{"every third", 0, 3}, {"every seventh of the rest", 1, 7}, {"the back half's odd ones", kCount / 2 + 1, 2}};
  std::vector<bool> gone(kCount, false);
  for (const Pass& p : passes) {
    for (int i = p.from; i < kCount; i += p.step)
      if (!gone[i]) {
        s.Delete(s.Find(Name(i)));
        gone[i] = true;
      }
    for (int i = 0; i < kCount; ++i) {
      const eng::Object* by_name = s.Find(Name(i));
      ASSERT_EQ(by_name == nullptr, gone[i]) << p.what << ": " << Name(i);
      ASSERT_EQ(s.BySerial(serials[i]), by_name) << p.what << ": " << Name(i);
    }
  }
  // A name freed by a delete can be taken again, and the freed slots of
  // every slab serve the new objects; the level's drop then finds each slot
  // as it is, held or free (the sanitizer build sees a slot destroyed twice
  // or never).
  EXPECT_EQ(s.Create(eng::Kind::Node, Name(2)), nullptr) << "never deleted, still taken";
  for (int i = 0; i < kCount; ++i)
    if (gone[i]) {
      eng::Object* again = s.Create(eng::Kind::Node, Name(i), s.Find(eng::kLevelRoot));
      ASSERT_NE(again, nullptr) << Name(i);
      EXPECT_EQ(s.BySerial(again->serial), again);
    }
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(s.Find(Name(i))->kind, gone[i] ? eng::Kind::Node : eng::Kind::Sprite);
  s.DropLevel();
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(s.Find(Name(i)), nullptr);
}

// Child lists reuse the blocks of lists gone: parents of every size, grown
// one child at a time, thinned and rebuilt after a level's end, each hold
// exactly their own children in order.
TEST(SceneStore, ChildListsHoldTheirOwnThroughReuse) {
  qvtest::TestEngine e;
  eng::Scene& s = e->scene();
  const int sizes[] = {1, 2, 3, 5, 8, 17, 64, 65, 300, 5000};
  auto build = [&](int round) {
    for (int size : sizes) {
      const std::string parent = "node_list_" + std::to_string(size);
      eng::Object* p = s.Create(eng::Kind::Node, parent, s.Find(eng::kLevelRoot));
      ASSERT_NE(p, nullptr);
      for (int i = 0; i < size; ++i) s.Create(eng::Kind::Sprite, parent + "_" + std::to_string(i), p);
      // Every other child goes again: its list's block is handed back and
      // taken by a later list.
      for (int i = round % 2; i < size; i += 2) s.Delete(s.Find(parent + "_" + std::to_string(i)));
    }
    for (int size : sizes) {
      const std::string parent = "node_list_" + std::to_string(size);
      const eng::Object* p = s.Find(parent);
      std::vector<std::string> want, got;
      for (int i = 1 - round % 2; i < size; i += 2) want.push_back(parent + "_" + std::to_string(i));
      for (const eng::Object* k : p->children) got.push_back(k->name);
      ASSERT_EQ(got, want) << "round " << round << ", " << size << " children";
    }
  };
  for (int round = 0; round < 3; ++round) {
    build(round);
    s.DropLevel();
  }
}

TEST(SceneStore, ALevelsEndLeavesOnlyTheRootsWithTheirStartProperties) {
  qvtest::TestEngine e;
  eng::Scene& s = e->scene();
  const size_t roots = s.size();
  for (int level = 0; level < 3; ++level) {
    // Many top objects under one root, deep chains, loose ones and texts.
    for (int i = 0; i < 2000; ++i) s.Create(eng::Kind::Sprite, Name(i), s.Find(eng::kLevelRoot));
    eng::Object* chain = s.Find(eng::kInterfaceRoot);
    for (int i = 0; i < 500; ++i) chain = s.Create(eng::Kind::Node, "nod_chain_" + std::to_string(i), chain);
    s.Create(eng::Kind::Text, "txt_loose", nullptr);
    Obj(eng::kLevelRoot).x(40).visible(false);
    s.DropLevel();
    ASSERT_EQ(s.size(), roots) << "level " << level;
    EXPECT_FALSE(s.Exists(Name(0)));
    EXPECT_FALSE(s.Exists("nod_chain_499"));
    EXPECT_FALSE(s.Exists("txt_loose"));
    EXPECT_EQ(s.Find(eng::kLevelRoot)->children.size(), 0u);
    EXPECT_EQ(s.Find(eng::kInterfaceOuter)->children.size(), 1u) << "the interface root stays";
    EXPECT_EQ(Obj(eng::kLevelRoot).x(), 0);
    EXPECT_TRUE(Obj(eng::kLevelRoot).visible());
  }
}

// A level's drop lets go of what its handlers hold at once, while the rest
// of its objects goes as the next levels take their slots: a smaller level
// and a bigger one after it find every slot as a new object has it.
TEST(SceneStore, ALevelsDropLetsGoOfItsHandlersAtOnceAndItsSlotsServeTheNextLevels) {
  qvtest::TestEngine e;
  eng::Scene& s = e->scene();
  auto token = std::make_shared<int>(0);
  for (int i = 0; i < 3000; ++i) {
    eng::Object* o = s.Create(eng::Kind::Sprite, Name(i), s.Find(eng::kLevelRoot));
    o->text = "a text of the dropped level's own, " + std::to_string(i);
    o->extra.mut().font_size = 7;
    o->sequences["idle"].frames = 3;  // the leak checker sees an object never destroyed
    o->handlers.set(size_t(eng::Ev::Down), eng::Handler([token] {}));
  }
  // A clone shares its source's handlers: both go with the level.
  s.Clone(*s.Find(Name(0)), "spr_store_clone", s.Find(eng::kLevelRoot));
  ASSERT_EQ(token.use_count(), 3001);
  s.DropLevel();
  EXPECT_EQ(token.use_count(), 1) << "the handlers' captures go with the level, not with their slots' reuse";
  for (int count : {100, 5000}) {
    for (int i = 0; i < count; ++i) s.Create(eng::Kind::Sprite, Name(i), s.Find(eng::kLevelRoot));
    for (int i = 0; i < count; ++i) {
      const eng::Object* o = s.Find(Name(i));
      ASSERT_NE(o, nullptr) << count << " objects: " << Name(i);
      ASSERT_TRUE(o->text.empty()) << count << " objects: " << Name(i);
      ASSERT_FALSE(o->extra.held()) << count << " objects: " << Name(i);
      ASSERT_TRUE(o->sequences.empty()) << count << " objects: " << Name(i);
      ASSERT_FALSE(o->handlers[size_t(eng::Ev::Down)]) << count << " objects: " << Name(i);
    }
    EXPECT_FALSE(s.Exists("spr_store_clone"));
    s.DropLevel();
  }
}

// The layout is kept, but what depends on the running game is not: a text's
// size follows the string table as it stands at the build, and a bad binding
// is traced each time the file builds.
TEST(SceneStore, ALaidOutFileIsMeasuredAndTracedAtEachBuild) {
  qvtest::TestEngine e;
  const Json doc = Json::parse(R"json({"objects": [
      {"name": "hub_store", "parent": "$level", "children": [
        {"name": "txt_store", "kind": "text", "text": "store_label", "font_size": 20},
        {"name": "spr_store_bad", "kind": "sprite", "on": {"down": "no call"}}]}]})json");
  std::string error;
  ASSERT_TRUE(eng::ValidateScene(doc, error)) << error;
  const eng::SceneTemplate t = eng::LayOutScene(doc);
  e->strings().Set("store_label", "abcd");
  eng::BuildScene(*e, t, "store.scene.json");
  EXPECT_EQ(Obj("txt_store").w(), 40);
  e->strings().Set("store_label", "abcdefgh");
  eng::BuildScene(*e, t, "store.scene.json");
  EXPECT_EQ(Obj("txt_store").w(), 80);
  EXPECT_EQ(Obj("txt_store").parent().name(), "hub_store");
  EXPECT_EQ(e->trace().Count("object spr_store_bad: bad binding"), 2u);
  EXPECT_EQ(e->scene().Find("spr_store_bad")->source, e->scene().Find("hub_store")->source);
}

// A lasting template's objects share its texts and bindings until they set
// their own: what one object changes reaches neither the template nor the
// objects built from it later, and a clone keeps what it was copied from.
TEST(SceneStore, ObjectsShareALastingTemplatesTextsUntilTheySetTheirOwn) {
  qvtest::TestEngine e;
  const Json doc = Json::parse(R"json({"objects": [
      {"name": "spr_store_shared_with_a_long_name", "parent": "$level", "kind": "sprite",
       "res": "levels/level/rm_store/store_sprite_with_a_long_path", "on": {"down": "store.down()"}}]})json");
  eng::SceneTemplate t = eng::LayOutScene(doc);
  t.MakeLasting();
  const eng::Object& proto = t.entries[0].proto;
  const std::string name = "spr_store_shared_with_a_long_name";
  for (int level = 0; level < 2; ++level) {
    eng::BuildScene(*e, t, "store.scene.json");
    eng::Object* o = e->scene().Find(name);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name.data(), proto.name.data()) << "level " << level;
    EXPECT_EQ(o->res.data(), proto.res.data());
    EXPECT_EQ(o->handlers[size_t(eng::Ev::Down)].call, "store.down()");

    eng::Object* clone = e->scene().Clone(*o, "spr_store_clone", nullptr);
    o->res = "levels/level/rm_store/another_sprite_path_of_its_own";
    o->handlers.set(size_t(eng::Ev::Down), eng::Handler("store.other()"));
    EXPECT_EQ(proto.res, "levels/level/rm_store/store_sprite_with_a_long_path");
    EXPECT_EQ(clone->res.data(), proto.res.data());
    EXPECT_EQ(proto.handlers[size_t(eng::Ev::Down)].call, "store.down()");
    EXPECT_EQ(clone->handlers[size_t(eng::Ev::Down)].call, "store.down()");
    eng::Object copy = *o;
    o->res = "";
    EXPECT_EQ(copy.res, "levels/level/rm_store/another_sprite_path_of_its_own");
    e->scene().DropLevel();
  }
}

}  // namespace

// An object keeps its handlers and its grid apart from itself: a copy (a
// template's object made anew) holds its own, and clearing a handler of an
// object that has none leaves it without any.
TEST(SceneStore, AnObjectsCopyKeepsItsOwnHandlersAndGrid) {
  eng::Object a;
  a.handlers.set(size_t(eng::Ev::Down), eng::Handler("a.down()"));
  a.grid.mut()[3] = {1, 2};
  eng::Object b = a;
  b.handlers.set(size_t(eng::Ev::Down), eng::Handler("b.down()"));
  b.grid.mut()[3] = {5, 6};
  EXPECT_EQ(a.handlers[size_t(eng::Ev::Down)].call, "a.down()");
  EXPECT_EQ(b.handlers[size_t(eng::Ev::Down)].call, "b.down()");
  EXPECT_EQ(a.grid.get()[3][0], 1);
  EXPECT_EQ(b.grid.get()[3][0], 5);

  eng::Object none;
  none.handlers.set(size_t(eng::Ev::Up), eng::Handler());
  EXPECT_FALSE(none.handlers[size_t(eng::Ev::Up)]);
  EXPECT_FALSE(none.grid.held());
  EXPECT_EQ(none.grid.get()[0][1], 0);
  eng::Object moved = std::move(a);
  EXPECT_EQ(moved.handlers[size_t(eng::Ev::Down)].call, "a.down()");
}

// An object's text is one word: its own block, a lasting one shared, or
// none. Setting a text from itself, a copy outliving its source, and a
// lasting text moved to a new owner all keep the texts whole.
TEST(SceneStore, ObjectTextsKeepTheirTextThroughCopiesMovesAndSelfSets) {
  using Text = decltype(eng::Object::name);
  const std::string long_text = "a text longer than any string keeps in itself";
  Text own(long_text);
  Text copy = own;
  EXPECT_NE(copy.data(), own.data()) << "a copy of an own text is the copy's own";
  own = "changed";
  EXPECT_EQ(copy, long_text);

  own = own;
  own = std::string_view(own);
  own = own.str();
  own += std::string_view(own);
  EXPECT_EQ(own, "changedchanged");

  Text lasting(long_text);
  lasting.MakeLasting();
  Text shared = lasting;
  EXPECT_EQ(shared.data(), lasting.data());
  Text shared_copy = shared;
  EXPECT_EQ(shared_copy.data(), lasting.data()) << "a copy of a shared text shares it too";
  Text owner = std::move(lasting);
  EXPECT_EQ(shared, long_text) << "the lasting text moved with its owner";
  EXPECT_EQ(owner.data(), shared.data());
  shared = "its own now";
  EXPECT_EQ(owner, long_text);

  Text empty, from_null(static_cast<const char*>(nullptr));
  EXPECT_TRUE(empty.empty());
  EXPECT_TRUE(from_null.empty());
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_STREQ(empty.c_str(), "");
  empty.MakeLasting();
  Text of_empty = empty;
  EXPECT_TRUE(of_empty.empty());
  EXPECT_EQ(Text(""), Text());
}

// A part few objects set: unset, it reads as the defaults; set, it is the
// object's own; made lasting, copies share it until one sets its own.
TEST(SceneStore, RarePartsAreSharedUntilACopySetsItsOwn) {
  eng::Object proto;
  EXPECT_FALSE(proto.extra.held());
  EXPECT_EQ(proto.extra->font_size, 20);
  EXPECT_EQ(proto.extra->video_fps, 25);
  proto.extra.mut().font_size = 31;
  const eng::Object copy = proto;
  EXPECT_NE(&copy.extra.get(), &proto.extra.get()) << "a copy of an own part is the copy's own";
  EXPECT_EQ(copy.extra->font_size, 31);

  proto.extra.MakeLasting();
  const eng::Object a = proto;
  eng::Object b = a;
  EXPECT_EQ(&a.extra.get(), &proto.extra.get());
  EXPECT_EQ(&b.extra.get(), &proto.extra.get()) << "a copy of a shared part shares it too";
  b.extra.mut().max_w = 200;
  EXPECT_NE(&b.extra.get(), &proto.extra.get());
  EXPECT_EQ(b.extra->font_size, 31) << "its own part starts as the shared one was";
  EXPECT_EQ(proto.extra->max_w, 0);
  EXPECT_EQ(a.extra->max_w, 0);
  const eng::Object moved = std::move(b);
  EXPECT_EQ(moved.extra->max_w, 200);
}

// The kept blocks of each size are apart from each other, aligned for what
// fits in them, and handed out again once given back.
TEST(SceneStore, KeptBlocksAreApartAlignedAndTakenAgain) {
  using eng::detail::Blocks;
  for (size_t size : {size_t{8}, size_t{24}, sizeof(std::string), size_t{100}, size_t{512}, size_t{600}, size_t{5000}}) {
    constexpr int kCount = 300;
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < kCount; ++i) {
      auto* b = static_cast<unsigned char*>(Blocks::Take(size));
      EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % std::min<size_t>(size, alignof(std::max_align_t)), 0u) << size;
      std::fill(b, b + size, static_cast<unsigned char>(i));
      blocks.push_back(b);
    }
    for (int i = 0; i < kCount; ++i)
      ASSERT_EQ(std::count(blocks[i], blocks[i] + size, static_cast<unsigned char>(i)), static_cast<long>(size))
          << "block " << i << " of " << size << " bytes was written by another";
    for (unsigned char* b : blocks) Blocks::Give(b, size);
    std::vector<unsigned char*> again;
    for (int i = 0; i < kCount; ++i) again.push_back(static_cast<unsigned char*>(Blocks::Take(size)));
    std::sort(blocks.begin(), blocks.end());
    std::vector<unsigned char*> sorted = again;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, blocks) << "the blocks of " << size << " bytes given back are the ones taken next";
    for (unsigned char* b : again) Blocks::Give(b, size);
  }
}
