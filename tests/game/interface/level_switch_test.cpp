#include "engine/messages.h"
#include "engine/textcall.h"
#include "tests/game/interface/fixture.h"

namespace {

using qvtest::InterfaceTest;

constexpr const char* kFramework = "assets/tests/mod_fixture_framework";
constexpr const char* kPing = "Test_Ping";

std::map<std::string, int>& Heard() {
  static std::map<std::string, int> heard;
  return heard;
}

// A widget that listens to the ping for its lifetime; the pin-like one hangs
// under another widget instead of the interface root.
class ListeningWidget : public game::WidgetCore {
 public:
  ListeningWidget(std::string name, std::string parent) : WidgetCore(std::move(name)), parent_(std::move(parent)) {
    if (!eng::Exists(this->name())) eng::Create(eng::Kind::Node, this->name());
  }

 protected:
  void Init(const eng::Value& z) override {
    if (parent_.empty())
      AttachToInterface(z.num(0));
    else
      root().attach(eng::O(parent_));
    std::string n = name();
    Listen(kPing, [n](eng::Json&) { ++Heard()[n]; });
  }

 private:
  std::string parent_;
};

// The fixture level's framework: starts the interface, adds the level's
// widgets, and switches levels as the framework core does.
class FixtureFramework : public eng::Module {
 public:
  FixtureFramework() : eng::Module("fixture_framework") {
    Def("Start", this, &FixtureFramework::Start);
    Def("LevelSwitch", this, &FixtureFramework::LevelSwitch);
  }
  void Start(std::string level) {
    // The engine may speak before the new level's interface stands.
    eng::Send(kPing);
    eng::Load(game::kInterfaceModulePath);
    eng::Call("interface", "Init");
    eng::Call("interface", "WidgetAdd", {game::InterfaceWidget_BtnHint, 11});
    if (level == "one") {
      eng::Call("interface", "WidgetAdd", {game::InterfaceWidget_Pause, 1800});
      eng::Call("interface", "ButtonLockAdd");
    }
  }
  void LevelSwitch(std::string level) {
    for (const eng::Obj& child : eng::InterfaceRoot().children())
      if (eng::Has(child.name(), "Destroy")) eng::Call(child.name(), "Destroy");
    eng::E().SwitchLevel(kFramework, eng::TextCall{false, "fixture_framework", "Start", {level}});
  }
};

class LevelSwitchTest : public InterfaceTest {
 protected:
  LevelSwitchTest() {
    Heard().clear();
    auto& m = e().modules();
    m.Register(kFramework, [] { return std::make_unique<FixtureFramework>(); });
    m.Register("assets/shared/interface/int_button_hint",
               [] { return std::make_unique<ListeningWidget>("int_button_hint", ""); });
    m.Register("assets/shared/interface/int_button_lock",
               [] { return std::make_unique<ListeningWidget>("int_button_lock", "int_button_hint"); });
    e().Boot(kFramework, eng::TextCall{false, "fixture_framework", "Start", {"one"}});
  }
};

TEST_F(LevelSwitchTest, NoWidgetOfTheEndedLevelHearsAnything) {
  eng::Send(kPing);
  ASSERT_EQ(Heard()["int_button_hint"], 1);
  ASSERT_EQ(Heard()["int_button_lock"], 1);
  ASSERT_EQ(e().messages().Count(eng::msg::kPauseShow), 1u);

  eng::Call("fixture_framework", "LevelSwitch", {"two"});
  // Destroyed at once: the widgets under the root, not the one hanging elsewhere.
  eng::Send(kPing);
  EXPECT_EQ(Heard()["int_button_hint"], 1);
  EXPECT_EQ(Heard()["int_button_lock"], 2);
  EXPECT_EQ(e().messages().Count(eng::msg::kPauseShow), 0u);

  Heard().clear();
  e().Frame();
  ASSERT_FALSE(e().switch_pending());
  // The new level's start pinged before its interface stood; only its own
  // hint button heard the ping since.
  eng::Send(kPing);
  EXPECT_EQ(Heard()["int_button_hint"], 1);
  EXPECT_EQ(Heard()["int_button_lock"], 0);
  EXPECT_EQ(e().messages().Count(kPing), 1u);
  EXPECT_EQ(e().messages().Count(eng::msg::kPauseShow), 0u);
}

}  // namespace
