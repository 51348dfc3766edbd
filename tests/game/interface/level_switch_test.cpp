// A level switch through the real framework: no widget of the ended level
// hears anything afterwards, also one that hangs under another widget.
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/messages.h"
#include "game/shared/common/common.h"
#include "game/shared/interface/widget.h"
#include "game/shared/interface/widget_types.h"
#include "tests/support/game_env.h"

namespace {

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

}  // namespace

TEST(LevelSwitchWidgets, NoWidgetOfTheEndedLevelHearsAnything) {
  Heard().clear();
  qvtest::GameEnv env;
  auto& m = env->modules();
  m.Register("assets/shared/interface/int_button_hint",
             [] { return std::make_unique<ListeningWidget>("int_button_hint", ""); });
  m.Register("assets/shared/interface/int_button_lock",
             [] { return std::make_unique<ListeningWidget>("int_button_lock", "int_button_hint"); });
  // The story level has the hint button, the pause overlay and the pin button.
  env.hooks().before_load = [] {
    eng::Call("interface", "WidgetAdd", {game::InterfaceWidget_BtnHint, 11});
    eng::Call("interface", "WidgetAdd", {game::InterfaceWidget_Pause, 1800});
    eng::Call("interface", "ButtonLockAdd");
  };
  env.StartLevel();
  eng::Send(kPing);
  ASSERT_EQ(Heard()["int_button_hint"], 1);
  ASSERT_EQ(Heard()["int_button_lock"], 1);
  ASSERT_EQ(env->messages().Count(eng::msg::kPauseShow), 1u);

  // The menu adds none of them.
  env.hooks().before_load = nullptr;
  game::Common::Get()->LevelSwitch("menu", eng::Value("game"));
  eng::Send(kPing);
  EXPECT_EQ(Heard()["int_button_hint"], 1) << "destroyed at the switch";
  EXPECT_EQ(env->messages().Count(eng::msg::kPauseShow), 0u);
  env.Settle();
  Heard().clear();
  eng::Send(kPing);
  EXPECT_EQ(Heard()["int_button_hint"], 0);
  EXPECT_EQ(Heard()["int_button_lock"], 0) << "nor the one that hung under it";
  EXPECT_EQ(env->messages().Count(kPing), 0u);
}
