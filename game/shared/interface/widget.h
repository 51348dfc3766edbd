// The two halves of an interface widget. The generic half (`WidgetCore`)
// keeps state and rules; the game half (`WidgetImpl`) binds the scene
// objects and plays the look. A change runs as a handshake: the generic half
// records it under an event id, asks its game half to animate, and completes
// it when the game half calls `EventAnimEnd` back with that id.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api.h"
#include "engine/module.h"

namespace game {

class WidgetCore : public eng::Module {
 public:
  explicit WidgetCore(std::string name);
  ~WidgetCore() override;

  // Drops every message subscription the widget made. `Destroy` does this;
  // the interface also does it for the widgets of an ended level.
  void DropSubscriptions();
  size_t subscriptions() const { return listens_; }
  // Parameters of every change recorded so far, by event id (null, which
  // reads as empty, until the first change).
  const eng::Json& event_anim_end() const { return event_anim_end_; }

  eng::Obj root() const { return eng::O(name()); }
  std::string impl() const { return name() + "_impl"; }
  // The name kept for the run, for handlers to hold by address.
  const std::string& kept_name() const;

 protected:
  // `z` is nil when the level gave none (the interface then passes its own).
  virtual void Init(const eng::Value& z);
  virtual void Destroy() { DropSubscriptions(); }
  // Completes the change recorded under `id`. The default completes the
  // standard show and hide and ignores every other id.
  virtual void OnAnimEnd(const std::string& id, const eng::Json& params);

  // Subscribes for the widget's lifetime: the subscription goes with
  // `Destroy`, with the module, and is never delivered once the widget's
  // object is gone (an ended level).
  void Listen(const std::string& message, std::function<void(eng::Json&)> h);
  // Re-anchors the game half whenever the engine updates the interface textures.
  void AnchorOnTextureUpdate(const std::string& word);
  // Holds the widget's timers, fades and videos while the level is paused:
  // its object is inactive for as long.
  void HoldOnLevelPause();

  // Step 1 of the handshake: record, then ask the game half with the id last.
  void Record(const std::string& id, eng::Json params = eng::Json::object());
  void Animate(const std::string& op, const std::string& id, eng::Args args = {},
               eng::Json params = eng::Json::object());

  bool LoadImplementation(const std::string& word, const std::string& module = "");
  // Puts the widget's object under the interface root at z.
  void AttachToInterface(double z);
  // The usual show and hide: no input while sliding or fading.
  void StandardShow();
  void StandardHide();

 private:
  void OpInit(eng::Value z) { Init(z); }
  void OpDestroy() { Destroy(); }
  void OpEventAnimEnd(std::string id);

  // The handlers of the subscriptions made, by the place each holds: most
  // widgets listen once, which takes no list.
  size_t listens_ = 0;
  std::function<void(eng::Json&)> first_listen_;
  std::vector<std::function<void(eng::Json&)>> more_listens_;
  eng::Json event_anim_end_;
};

class WidgetImpl : public eng::Module {
 public:
  // `name` is always the generic half's name with "_impl".
  explicit WidgetImpl(std::string name);
  ~WidgetImpl() override;

  std::string core() const;
  // The names kept for the run, for handlers to hold by address.
  const std::string& kept_core() const;
  const std::string& kept_name() const;
  eng::Obj root() const { return eng::O(name()); }
  double direction() const { return direction_; }
  double position() const { return position_; }

 protected:
  virtual void Init() {}
  // Anchors the object to the left (-1) or right (1) screen edge, from x
  // `position` on a 1024-wide screen.
  void Anchor(double direction, double position = 0);
  // What anchoring adds to x; animations along x add it to every key.
  double AnchorOffset() const;
  // Step 2 of the handshake: the look for `id` has ended.
  void Report(const std::string& id) const;
  // A public constant, read by name (the frame grid's sizes).
  void Const(std::string name, eng::Value v);

 private:
  void OpInit() { Init(); }
  double direction_ = 0;
  double position_ = 0;
};

// Half the width that the application has beyond the 1024-pixel field.
double WideScreenOffset();

// The object of that name as it stands, without a handle: for start-ups that
// bind many objects. Null when it is missing or no engine runs.
eng::Object* Standing(std::string_view name);
// Sets one of an object's handlers, as `eng::Obj::on` does.
inline void BindOn(eng::Object& o, eng::Ev ev, eng::Handler h) {
  o.handlers.set(static_cast<size_t>(ev), std::move(h));
}

}  // namespace game
