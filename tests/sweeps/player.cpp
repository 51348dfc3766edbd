#include "tests/sweeps/player.h"

#include "engine/api.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ho_frame.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "tests/support/pointer.h"

namespace sweep {

namespace {
constexpr const char* kSkip = "obj_int_button_skip_button";
constexpr const char* kHint = "obj_int_button_hint_button";

// Seconds before a recharge button is charged again, as its look shows them.
double Recharge(const char* button) { return eng::CallIf(button, "GetTimeRemain").num(0); }
}  // namespace

Player::Player(eng::Engine& e, std::function<void(const std::string&)> log) : e_(e), log_(std::move(log)) {
  // What the hint shows in a scene, as the player sees it sparkle (a scene
  // may show its objects one message each).
  heard_ = eng::Subscribe(game::Command_Effect_ShowHoHint, [this](eng::Json& p) {
    if (p.is_object() && p.contains("hint") && p["hint"].is_array())
      for (const eng::Json& t : p["hint"])
        if (t.is_object() && t.contains("obj_name") && t["obj_name"].is_string())
          hinted_.push_back(t["obj_name"].get<std::string>());
  });
}

Player::~Player() { eng::Unsubscribe(heard_); }

bool Player::Reaches(const std::string& name) const {
  eng::Point2 at;
  return qvtest::ReachedAt(e_, name, at);
}

bool Player::Press(const std::string& name) {
  eng::Point2 at;
  if (!qvtest::ReachedAt(e_, name, at)) return false;
  log_("player presses " + name);
  if (pressed) pressed("player press " + name);
  e_.input().MoveTo(at);
  e_.input().Down(at);
  e_.input().Up(at);
  return true;
}

bool Player::Drag(const std::string& from, const std::string& onto) {
  eng::Point2 a, b;
  const eng::Rect field = qvtest::FieldAt(e_.display().app_w);
  eng::Object* f = e_.scene().Find(from);
  eng::Object* t = e_.scene().Find(onto);
  if (!f || !t || !e_.scene().ReachPoint(*f, field, a)) return false;
  // The place may lie under the object itself: its middle is where it goes.
  if (!e_.scene().ReachPoint(*t, field, b)) b = e_.scene().WorldPos(*t);
  log_("player drags " + from + " onto " + onto);
  if (pressed) pressed("player drag " + from);
  e_.input().MoveTo(a);
  e_.input().Press(a);
  e_.input().Move({(a.x + b.x) / 2, (a.y + b.y) / 2});
  // The hand lets go a moment later, once what it carries has come along.
  drop_ = Drop{b, e_.runtime().now() + 0.5};
  return true;
}

void Player::Tick() {
  if (!drop_ || e_.runtime().now() < drop_->at) return;
  const eng::Point2 b = drop_->where;
  drop_.reset();
  e_.input().Move(b);
  e_.input().Release(b);
}

bool Player::Patient(const std::string& key, int most) { return ++asks_[key] <= most; }

void Player::Done(std::initializer_list<std::string> keys) {
  for (const std::string& k : keys) asks_.erase(k);
}

bool Player::Decline(const std::string& why) {
  declined_ = why;
  log_("player: " + why);
  return false;
}

bool Player::Act(const std::string& act, const std::string& what) {
  declined_.clear();
  if (act == "skip") return Skip(what);
  if (act == "win") return Win(what);
  if (act == "ho") return Scene(what);
  if (act == "show") return Show(what);
  if (act == "dialog" || act == "tutorial") return Button(what);
  if (act == "bonus") {
    wants_bonus = true;
    return true;
  }
  return Decline("no player's way to " + act + " " + what);
}

bool Player::Button(const std::string& name) {
  if (Press(name)) {
    Done({"button " + name});
    return true;
  }
  // A button fading in is pressed once it takes the press.
  if (Patient("button " + name, 10)) return true;
  return Decline(name + " cannot be pressed where it stands");
}

bool Player::Offered(const std::string& name) const {
  eng::Object* o = e_.scene().Find(name);
  return o && e_.scene().TakesInput(*o);
}

bool Player::Skip(const std::string& game) {
  // A game without the HUD's skip button: its board may open by its zone.
  if (!Offered(kSkip)) return Win(game);
  // The charge runs down as the game is played: a player waits for it.
  if (Recharge("int_button_skip") > 0) {
    if (Patient("recharge " + game, 400)) return true;
    return Decline("the skip button of " + game + " never charges");
  }
  if (Press(kSkip)) {
    Done({"skip " + game, "recharge " + game});
    return true;
  }
  if (Patient("skip " + game, 10)) return true;
  return Decline("the skip button cannot be pressed in " + game);
}

bool Player::Win(const std::string& event) {
  if (Offered(kSkip)) return Skip(event);
  game::CommonImpl* impl = game::CommonImpl::Get();
  if (!impl) return Decline("no level runs for " + event);
  // The game's zone opens its board, where the skip button stands.
  if (const game::HintRecord* r = impl->Hint(event); r && !r->use_place.empty() && Patient("open " + event, 3) &&
                                                      Press(r->use_place))
    return true;
  // Pieces in sight whose places are open go there.
  if (Place()) return true;
  // A game with no skip (a lock to open): the hint shows its next move.
  if (hinted_room_) {
    hinted_room_ = false;
    for (const auto& [pointed, on] : impl->hint_pointer.show_hint.items()) {
      if (pointed == "dialog") continue;
      // A place the hint points at takes the piece of its name, found where it lies.
      if (pointed.starts_with("obj_") && pointed.ends_with("_zone")) {
        const std::string stem = pointed.substr(4, pointed.size() - 9);
        for (const std::string& piece : {"spr_" + stem + "_hide", "spr_" + stem + "_open", "spr_" + stem})
          if (Reaches(piece) && Drag(piece, pointed)) return true;
      }
      if (Press(pointed)) return true;
    }
  }
  if (Recharge("int_button_hint") > 0) {
    if (Patient("hint " + event, 600)) return true;
    return Decline("the hint never charges for " + event);
  }
  if (Press(kHint)) {
    Done({"hint " + event, "hint button " + event});
    hinted_room_ = true;
    return true;
  }
  // A cover that passes (the tap blocker of a zoom-in opening) lies over
  // the button for a moment: a player waits for it to lift.
  if (Patient("hint button " + event, 40)) return true;
  return Decline("the HUD offers no skip button for " + event + ", and the hint shows no move");
}

bool Player::Scene(const std::string& scene) {
  // A hinted object that drags goes onto the place the hint shows with it.
  if (hinted_.size() == 2)
    for (int i : {0, 1}) {
      eng::Object* what = e_.scene().Find(hinted_[i]);
      if (what && what->drag && Reaches(hinted_[i]) && Drag(hinted_[i], hinted_[1 - i])) {
        hinted_.clear();
        return true;
      }
    }
  // The hint's objects in turn: a panel's item first, then the scene's.
  while (!hinted_.empty()) {
    const std::string next = hinted_.front();
    hinted_.erase(hinted_.begin());
    if (Press(next)) return true;
  }
  const game::ho::Row* row = scene.size() > 3 ? game::ho::SceneRow(scene.substr(3)) : nullptr;
  auto* frame = row ? dynamic_cast<game::ho::Frame*>(eng::Mod(row->module())) : nullptr;
  if (frame)
    for (const std::string& key : row->keys)
      if (!frame->Found(key) && Press(frame->Obj(key))) return true;
  // Finds out of sight on the item panel: its pages in turn.
  for (const char* arrow : {"obj_int_itempanel_btn_right", "obj_int_itempanel_btn_left"})
    if (Reaches(arrow) && Patient("page " + scene, 12) && Press(arrow)) return true;
  // The rest with the hint, once it is charged.
  if (Recharge("int_button_hint") > 0) {
    if (Patient("hint " + scene, 600)) return true;
    return Decline("the hint never charges in " + scene);
  }
  hinted_.clear();
  if (Press(kHint)) {
    Done({"hint " + scene, "hint button " + scene});
    return true;
  }
  if (Patient("hint button " + scene, 10)) return true;
  return Decline("nothing left to press in " + scene + " and the hint cannot be pressed");
}

bool Player::Place() {
  std::vector<std::pair<std::string, std::string>> moves;
  e_.scene().ForEach([&](eng::Object& o) {
    const std::string n = o.name.str();
    if (!n.starts_with("spr_") || !(n.ends_with("_hide") || n.ends_with("_open"))) return;
    const std::string zone = "obj_" + n.substr(4, n.size() - 9) + "_zone";
    if (eng::Object* z = e_.scene().Find(zone); z && e_.scene().TakesInput(*z)) moves.push_back({n, zone});
  });
  for (const auto& [piece, zone] : moves)
    if (Reaches(piece) && Drag(piece, zone)) return true;
  return false;
}

bool Player::Show(const std::string& item) {
  if (Reaches(item) || !eng::Exists(item)) {
    Done({"show " + item});
    return false;
  }
  const char* arrow = eng::O(item).world().x < 512 ? "obj_int_inventory_btn_left" : "obj_int_inventory_btn_right";
  return Patient("show " + item, 40) && Press(arrow);
}

}  // namespace sweep
