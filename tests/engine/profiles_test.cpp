// The profile store on disk: names, records, damage and atomic writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "engine/api.h"
#include "engine/input.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using eng::Json;
using eng::LoadResult;
using eng::ProfileAnswer;

// The bytes come back unchanged because of binary mode. A path that can't be opened gives an empty
// string and no error, so a comparison of two reads also holds when both files are absent.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next step reads it. An existing file is replaced whole; a missing folder is not created.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Every path under a folder, relative to it.
std::set<std::string> Tree(const fs::path& dir) {
  // Folders count as entries too, and the result is a finished copy, so a caller may delete files
  // while it walks the set.
  std::set<std::string> out;
  for (const auto& f : fs::recursive_directory_iterator(dir)) out.insert(fs::relative(f.path(), dir).string());
  return out;
}

// Each test gets its own temporary folder with one engine open on it. The members build on one
// another in the order declared: root, then dir, then the engine; destruction runs backwards, so
// the engine goes while its folder's owner still lives.
class ProfileStore : public ::testing::Test {
 protected:
  // Opens the store anew on the same folder, as the next run of the game would.
  void Reopen() {
    // Assigning alone would build the new engine while the old one still lives. The reset makes
    // sure that the old one is gone before the folder is read again.
    e.reset();
    e = std::make_unique<qvtest::TestEngine>(qvtest::Options(dir.string()));
  }
  // Asks the present engine each time; a reference kept from here is dead after Reopen.
  eng::Profiles& store() { return (*e)->profiles(); }
  // Adds, selects and saves a profile with one value in its record.
  void Saved(const std::string& name, int value) {
    // The name must be new to the store, or Add answers 0. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(store().Add(name), 1);
    ASSERT_TRUE(store().Select(name));
    // Save refuses a record that was neither loaded nor made for the selected profile, so
    // NewRecord has to come after Select and before Save.
    store().NewRecord() = {{"value", value}};
    ASSERT_TRUE(store().Save());
  }
  // Reads the file from disk past the store, so it shows what was really written. Absent or torn
  // text makes the parse throw and fails the test.
  Json RecordFile(const std::string& file) { return Json::parse(Read(dir / file)); }

  qvtest::TempDir root;
  // One level below the temporary root, so that anything written beside the store's folder shows
  // up in a listing of the root.
  fs::path dir = fs::path(root.path()) / "store";
  std::unique_ptr<qvtest::TestEngine> e = std::make_unique<qvtest::TestEngine>(qvtest::Options(dir.string()));
};

TEST_F(ProfileStore, AddRefusesEmptyOverlongDuplicateAndOverTheLimit) {
  struct Case {
    std::string name;
    int answer;
  };
  // The order of the rows matters: the second "Anna" is refused only because the first is already
  // in. Names are compared exactly, so another case or a leading space makes a new name; 256 bytes
  // pass and 257 do not.
  const Case cases[] = {
      {"Anna", 1},
      {"", 0},
      {"Anna", 0},
      {"anna", 1},
      {" Anna", 1},
      {std::string(256, 'n'), 1},
      {std::string(257, 'n'), 0},
      {"bad \xff\xfe utf-8", 0},
      {"Кот", 1},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(store().Add(c.name), c.answer);
    if (c.answer) expected.push_back(c.name);
  }
  EXPECT_EQ(store().List(), expected) << "in the order added, a new one last";

  ASSERT_EQ(store().max(), 8);
  // Five rows were accepted, so this adds p5, p6 and p7 to reach the limit of eight.
  for (int i = static_cast<int>(expected.size()); i < 8; ++i) EXPECT_EQ(store().Add("p" + std::to_string(i)), 1);
  EXPECT_EQ(store().Add("one too many"), 0);
  EXPECT_EQ(store().List().size(), 8u);
  // Nothing was saved explicitly: Add itself has to put the list on disk.
  Reopen();
  EXPECT_EQ(store().List().size(), 8u);
  EXPECT_EQ(store().List()[0], "Anna");
}

TEST_F(ProfileStore, HostileNamesNeverTouchAPathOutsideTheFolder) {
  // The explicit length keeps the zero byte and what follows it in the name; without it the string
  // would end at "nul".
  const std::string names[] = {
      "../../x", "a/b", "/etc/passwd", "..", ".", "p1.json", "profiles.json", "~", "C:\\x", "line\nbreak",
      std::string("nul\0byte", 8), "Пётр Иванович", std::string(256, '/')};
  // Thirteen names are to be added, more than the eight a store accepts at first.
  store().SetMax(20);
  const std::string passwd = Read("/etc/passwd");
  int value = 0;
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    Saved(n, ++value);
  }
  // The one extra entry is the store's own folder.
  EXPECT_EQ(Tree(root.path()).size(), Tree(dir).size() + 1) << "nothing beside the store's folder";
  for (const std::string& f : Tree(dir)) {
    SCOPED_TRACE(f);
    // File names come from the profile's number and not from its name. With thirteen profiles the
    // longest is "p13.json", eight characters.
    EXPECT_TRUE(f == "profiles.json" || (f[0] == 'p' && f.size() <= 8 && f.ends_with(".json")));
  }
  EXPECT_FALSE(fs::exists(dir / "../../x"));
  EXPECT_FALSE(fs::exists(dir / "a"));
  EXPECT_EQ(Read("/etc/passwd"), passwd);

  Reopen();
  store().SetMax(20);
  ASSERT_EQ(store().List(), std::vector<std::string>(std::begin(names), std::end(names)));
  value = 0;
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(store().Select(n));
    // Emptied first, so that the value checked below can only come from the load.
    store().Record() = Json::object();
    EXPECT_EQ(store().Load(), LoadResult::Ok);
    EXPECT_EQ(store().Record().value("value", 0), ++value) << "each name has its own record";
  }
}

TEST_F(ProfileStore, SavingIsAtomicAndAFailedWriteLeavesTheOldFile) {
  Saved("Anna", 1);
  Json file = RecordFile("p1.json");
  EXPECT_EQ(file["format"], 1);
  EXPECT_EQ(file["name"], "Anna");
  EXPECT_EQ(file["record"], (Json{{"value", 1}}));
  for (const auto& f : Tree(dir)) EXPECT_FALSE(f.ends_with(".tmp")) << f;

  // A directory where the temporary file would go makes every write fail.
  fs::create_directory(dir / "p1.json.tmp");
  // The record in memory now differs from the file, which tells a kept old file from a rewritten
  // one.
  store().Record() = {{"value", 2}};
  EXPECT_FALSE(store().Save());
  EXPECT_EQ(RecordFile("p1.json")["record"]["value"], 1);
  fs::remove(dir / "p1.json.tmp");
  // The failed save must leave the record in memory and its tie to Anna intact, since nothing is
  // loaded or made again before this one succeeds.
  EXPECT_TRUE(store().Save());
  EXPECT_EQ(RecordFile("p1.json")["record"]["value"], 2);

  // A failed write of the list adds nothing.
  const std::string list = Read(dir / "profiles.json");
  fs::create_directory(dir / "profiles.json.tmp");
  // A failed write gives the same answer as a refused name. The list in memory has to be rolled
  // back with it, or the second attempt below would be refused as a duplicate.
  EXPECT_EQ(store().Add("Bert"), 0);
  EXPECT_EQ(store().List(), std::vector<std::string>{"Anna"});
  EXPECT_EQ(Read(dir / "profiles.json"), list);
  fs::remove(dir / "profiles.json.tmp");
  EXPECT_EQ(store().Add("Bert"), 1);
  EXPECT_EQ(store().List(), (std::vector<std::string>{"Anna", "Bert"}));
}

TEST_F(ProfileStore, ARecordWithTextThatIsNotUtf8StillSaves) {
  Saved("Anna", 1);
  store().Record()["typed"] = "caf\xc3";  // cut off in the middle of a character
  ASSERT_TRUE(store().Save());
  // The lone lead byte is replaced by U+FFFD, whose UTF-8 form is ef bf bd; the text before it is
  // kept.
  EXPECT_EQ(RecordFile("p1.json")["record"]["typed"], "caf\xef\xbf\xbd");
}

// A level start loads the record carried over from the level before, over
// what the record in memory became: every carried value comes back to its
// type, and what the carried record lacks stays.
TEST_F(ProfileStore, ALoadAfterASwitchGivesBackEachCarriedValueToItsType) {
  Saved("Anna", 1);
  // Integers, a float, nesting and a flag in one record, none of them saved: the file still holds
  // only "value", which is missing from the expected result, so the load has to use the carried
  // record.
  store().NewRecord() = Json::parse(R"({"n": 1, "f": 0.0, "i": -2, "list": [1, {"a": "x"}], "gone": true})");
  // The carried record is a copy; the changes made through r below must not reach it.
  store().CarryOver();
  Json& r = store().Record();
  r["n"] = 1.0;
  r["f"] = -0.0;
  r["i"] = -2.0;
  r["list"][1]["a"] = "y";
  r.erase("gone");
  r["extra"] = 5;
  ASSERT_EQ(store().Load(), LoadResult::Ok);
  // Text is compared because Json's == takes 1 and 1.0 as equal, and 0.0 and -0.0 too. The dump
  // tells them apart.
  EXPECT_EQ(store().Record().dump(), R"({"extra":5,"f":0.0,"gone":true,"i":-2,"list":[1,{"a":"x"}],"n":1})");
  // The first load does not use up the carried record: a second one gives the same result.
  ASSERT_EQ(store().Load(), LoadResult::Ok);
  EXPECT_EQ(store().Record().dump(), R"({"extra":5,"f":0.0,"gone":true,"i":-2,"list":[1,{"a":"x"}],"n":1})");
}

TEST_F(ProfileStore, ADamagedRecordFailsToLoadAndIsKeptAsideBeforeASaveReplacesIt) {
  Saved("Anna", 1);
  Write(dir / "p1.json", "{\"format\": 1, \"rec");
  Reopen();
  // The list is intact and still names Anna; only the file of her record is torn.
  ASSERT_EQ(store().Current().answer, ProfileAnswer::Name);
  store().NewRecord() = {{"fresh", true}};
  EXPECT_EQ(store().Load(), LoadResult::Failed);
  EXPECT_EQ(store().Record(), (Json{{"fresh", true}})) << "a failed load changes nothing";
  store().CarryOver();
  EXPECT_EQ(store().Load(), LoadResult::Failed) << "a level switch does not make it readable";

  // NewRecord tied the record to Anna, so the save is allowed although no load succeeded. The torn
  // bytes must be moved aside before the new file takes their place.
  ASSERT_TRUE(store().Save());
  EXPECT_EQ(Read(dir / "p1.json.damaged-1"), "{\"format\": 1, \"rec");
  EXPECT_EQ(RecordFile("p1.json")["record"], (Json{{"fresh", true}}));
  EXPECT_EQ(store().Load(), LoadResult::Ok);

  // Valid JSON, but an array and not an object, which counts as damage just like torn text.
  Write(dir / "p1.json", "[]");
  ASSERT_TRUE(store().Select("Anna"));
  EXPECT_EQ(store().Load(), LoadResult::Failed);
  store().NewRecord();
  ASSERT_TRUE(store().Save());
  // The number goes up with each file kept aside, so an earlier one is not overwritten.
  EXPECT_EQ(Read(dir / "p1.json.damaged-2"), "[]");
  EXPECT_EQ(Read(dir / "p1.json.damaged-1"), "{\"format\": 1, \"rec");
}

TEST_F(ProfileStore, ADamagedListAnswersDamagedUntilAChangeRebuildsIt) {
  Saved("Anna", 1);
  Saved("Bert", 2);
  const std::string anna = Read(dir / "p1.json");
  Write(dir / "profiles.json", "{\"profiles\": [");
  Reopen();
  EXPECT_EQ(store().Current().answer, ProfileAnswer::Damaged);
  EXPECT_EQ(store().Load(), LoadResult::Failed);
  store().Record() = {{"value", 0}};
  // Without a readable list the store can't tell which file the record belongs to, so it must not
  // guess one.
  EXPECT_FALSE(store().Save()) << "no profile is known to be current";
  EXPECT_EQ(Read(dir / "p1.json"), anna);
  EXPECT_EQ(Read(dir / "p2.json").find("\"value\": 0"), std::string::npos);
  EXPECT_EQ(store().Current().answer, ProfileAnswer::Damaged);

  EXPECT_EQ(store().Add("Cleo"), 1);
  // The names of Anna and Bert are recovered from their own record files, which is why each of
  // those holds a name beside the record.
  EXPECT_EQ(store().List(), (std::vector<std::string>{"Anna", "Bert", "Cleo"}));
  EXPECT_EQ(Read(dir / "profiles.json.damaged-1"), "{\"profiles\": [");
  EXPECT_NE(store().Current().answer, ProfileAnswer::Damaged);
  ASSERT_TRUE(store().Select("Bert"));
  EXPECT_EQ(store().Load(), LoadResult::Ok);
  EXPECT_EQ(store().Record()["value"], 2);
  // Shows that the rebuilt list and the selection reached the disk and were not just mended in
  // memory.
  Reopen();
  EXPECT_EQ(store().List(), (std::vector<std::string>{"Anna", "Bert", "Cleo"}));
  EXPECT_EQ(store().Current().name, "Bert");
}

// Whatever became of the list, a new profile never gets the file of a record
// on disk, readable, unreadable or kept aside.
TEST_F(ProfileStore, IdsOfRecordsOnDiskAreNeverHandedOutAgain) {
  // An absent `list` means that profiles.json is deleted; `rebuilt` tells whether the store must
  // put the list together from the record files.
  struct Case {
    const char* what;
    std::optional<std::string> list;
    bool rebuilt;
  } cases[] = {
      {"list missing", std::nullopt, true},
      {"list damaged", "{\"profiles\": [", true},
      {"list behind its files",
       R"({"format": 1, "profiles": [{"id": "p1", "name": "Anna"}, {"id": "p2", "name": "Bert"}],
           "current": "p1", "next": 2})",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    Reopen();
    Saved("Anna", 1);
    Saved("Bert", 2);
    // The number 3 is left only in a file kept aside and 4 only in an unreadable record. Both
    // count as used, so the next profile has to become p5, even in the last row, where the list's
    // own "next" says 2.
    Write(dir / "p3.json.damaged-1", "torn");
    Write(dir / "p4.json", "garbage");
    if (c.list)
      Write(dir / "profiles.json", *c.list);
    else
      fs::remove(dir / "profiles.json");
    std::map<std::string, std::string> before;
    for (const std::string& f : Tree(dir)) before[f] = Read(dir / f);
    // The list is left out of the comparison because adding a profile rewrites it.
    before.erase("profiles.json");

    Reopen();
    EXPECT_EQ(store().Current().answer, c.rebuilt ? ProfileAnswer::Damaged : ProfileAnswer::Name);
    ASSERT_EQ(store().Add("Cleo"), 1);
    EXPECT_EQ(store().List(), (std::vector<std::string>{"Anna", "Bert", "Cleo"}));
    if (c.rebuilt) {
      EXPECT_EQ(store().Current().answer, ProfileAnswer::None) << "no profile is chosen for the player";
    }
    ASSERT_TRUE(store().Select("Cleo"));
    // Had Cleo been given p4, the garbage there would make this Failed and not Empty.
    EXPECT_EQ(store().Load(), LoadResult::Empty) << "a new profile starts without a record";
    store().NewRecord() = {{"value", 3}};
    ASSERT_TRUE(store().Save());
    EXPECT_EQ(RecordFile("p5.json")["name"], "Cleo");
    for (const auto& [f, text] : before) EXPECT_EQ(Read(dir / f), text) << f;
    ASSERT_TRUE(store().Select("Anna"));
    ASSERT_EQ(store().Load(), LoadResult::Ok);
    EXPECT_EQ(store().Record()["value"], 1);
  }
}

// The records in memory belong to the profile they were loaded or made
// for: another profile's, or one the load never read, is neither carried
// over to a selected profile nor saved over its file.
TEST_F(ProfileStore, ARecordIsSavedAndCarriedOnlyForTheProfileItWasLoadedOrMadeFor) {
  Saved("Anna", 1);
  store().Record()["value"] = 2;  // Anna's play, not yet saved
  ASSERT_EQ(store().Add("Bert"), 1);
  ASSERT_TRUE(store().Select("Bert"));
  EXPECT_EQ(store().Record(), Json::object()) << "a selection clears the working record";
  // There is nothing of Bert's to carry: his record was neither loaded nor made.
  store().CarryOver();
  EXPECT_EQ(store().Load(), LoadResult::Empty) << "Anna's play does not cross over to Bert";
  store().Record()["gamemode"] = 0;  // a level played without a record
  // A load that answered Empty does not tie the working record to Bert, so what was written into
  // it since has no owner and is not saved.
  EXPECT_FALSE(store().Save());
  EXPECT_FALSE(fs::exists(dir / "p2.json"));
  (*e)->Close();
  EXPECT_FALSE(fs::exists(dir / "p2.json")) << "nor at the application's close";

  store().NewRecord() = {{"value", 5}};
  store().CarryOver();
  // p2.json still does not exist here, so Ok can only come from the carried record.
  EXPECT_EQ(store().Load(), LoadResult::Ok) << "a record made for Bert crosses over";
  ASSERT_TRUE(store().Save());
  EXPECT_EQ(RecordFile("p2.json")["record"]["value"], 5);

  ASSERT_TRUE(store().Select("Anna"));
  store().Record()["value"] = 9;
  EXPECT_FALSE(store().Save()) << "selected but not loaded";
  ASSERT_EQ(store().Load(), LoadResult::Ok);
  // The file's 1 replaces both the 9 written before the load and the 2 that was never saved.
  EXPECT_EQ(store().Record(), (Json{{"value", 1}}));
  store().Record()["value"] = 7;
  ASSERT_TRUE(store().Save());
  EXPECT_EQ(RecordFile("p1.json")["record"]["value"], 7);
  EXPECT_EQ(RecordFile("p2.json")["record"]["value"], 5);
}

TEST_F(ProfileStore, HostileListContentIsDamageNotACrash) {
  // In turn: no object at the top, an id that is a path, an id too large for an integer, one id
  // used twice, and a name that is not text.
  const std::string lists[] = {
      "[]",
      "{\"profiles\": [{\"id\": \"../x\", \"name\": \"a\"}]}",
      "{\"profiles\": [{\"id\": \"p99999999999999999999999\", \"name\": \"a\"}]}",
      "{\"profiles\": [{\"id\": \"p1\", \"name\": \"a\"}, {\"id\": \"p1\", \"name\": \"b\"}]}",
      "{\"profiles\": [{\"id\": \"p1\", \"name\": 5}]}",
  };
  for (const std::string& list : lists) {
    SCOPED_TRACE(list);
    Write(dir / "profiles.json", list);
    // A well-formed record under a number that overflows. The rebuild must pass over it, so "huge"
    // may not appear in the list.
    Write(dir / "p99999999999999999999999.json", "{\"format\":1,\"name\":\"huge\",\"record\":{}}");
    Reopen();
    EXPECT_EQ(store().Current().answer, ProfileAnswer::Damaged);
    EXPECT_EQ(store().Add("Anna"), 1) << "the rebuild survives hostile file names too";
    EXPECT_EQ(store().List(), std::vector<std::string>{"Anna"});
    // Clears what this round left behind, so that the next rebuild does not find it.
    for (const auto& f : Tree(dir))
      if (f.find("damaged") != std::string::npos || f == "p1.json") fs::remove(dir / f);
  }
  // A wild next id is not taken up.
  Write(dir / "profiles.json", "{\"profiles\": [], \"next\": -5}");
  Reopen();
  EXPECT_EQ(store().Add("Bert"), 1);
  Reopen();
  EXPECT_EQ(store().List(), std::vector<std::string>{"Bert"});
}

TEST_F(ProfileStore, TheWorkingRecordCrossesALevelSwitchButADamagedOneStaysUnreadable) {
  int starts = 0;
  (*e)->modules().Register("enginetest/mod_frame", [&] {
    // The module only counts its starts. It holds `starts` by reference, so the counter has to
    // outlive the modules made here.
    auto m = std::make_unique<eng::Module>("frame");
    m->Def("Start", [&](const eng::Args&) {
      ++starts;
      return eng::Value();
    });
    return m;
  });
  Saved("Anna", 1);
  store().Record()["value"] = 2;  // written without a save
  // A drag in progress ends like a release before the record crosses over.
  eng::Obj key = eng::Create(eng::Kind::Sprite, "inv_key", eng::InterfaceRoot());
  // The handler writes into the working record during the switch. Were the record carried over
  // before the drag ended, "dropped" would be missing from the load below.
  key.drag(true).on(eng::Ev::Drop, [&] { store().Record()["dropped"] = true; });
  ASSERT_TRUE((*e)->input().DragStart(*key.get()));
  (*e)->SwitchLevel("enginetest/mod_frame", {false, "frame", "Start", {}});
  (*e)->Frame();
  // One frame after the request is enough for the switch to be done and the new level's Start to
  // have run once.
  ASSERT_EQ(starts, 1);
  EXPECT_FALSE(eng::Exists("inv_key"));
  // Emptied so that both values must come from the carried record; the file still has 1.
  store().Record() = Json::object();
  ASSERT_EQ(store().Load(), LoadResult::Ok);
  EXPECT_EQ(store().Record(), (Json{{"value", 2}, {"dropped", true}}));
  EXPECT_EQ(RecordFile("p1.json")["record"]["value"], 1) << "a switch writes nothing to disk";

  Write(dir / "p1.json", "garbage");
  ASSERT_TRUE(store().Select("Anna"));
  // Written after a selection without a load, so it is not Anna's record and must not be carried.
  // The load then has to face the garbage in the file.
  store().Record()["value"] = 3;
  (*e)->SwitchLevel("enginetest/mod_frame", {false, "frame", "Start", {}});
  (*e)->Frame();
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(store().Load(), LoadResult::Failed);
}

TEST_F(ProfileStore, SettingsLiveApartFromTheRecords) {
  Saved("Anna", 1);
  (*e)->display().volume[static_cast<int>(eng::SoundChannel::Music)] = 0.25;
  (*e)->display().fullscreen = true;
  (*e)->Close();
  // Close writes the settings; no explicit save was made. The music channel's volume is stored
  // under "volume_soundtrack".
  Json settings = Json::parse(Read(dir / "settings.json"));
  EXPECT_EQ(settings["volume_soundtrack"], 0.25);
  EXPECT_EQ(settings["fullscreen"], true);
  EXPECT_EQ(RecordFile("p1.json")["record"], (Json{{"value", 1}}));

  Reopen();
  EXPECT_EQ((*e)->display().volume[static_cast<int>(eng::SoundChannel::Music)], 0.25);
  EXPECT_TRUE((*e)->display().fullscreen);

  // The engine that Reopen drops still has fullscreen set. Its end must not write that over this
  // text, or the check for the default below would fail.
  Write(dir / "settings.json", "{oops");
  Reopen();
  EXPECT_FALSE((*e)->display().fullscreen);
  // As with records, the unreadable file is moved aside before a new one is written.
  ASSERT_TRUE(store().SaveSettings());
  EXPECT_EQ(Read(dir / "settings.json.damaged-1"), "{oops");
}

}  // namespace
