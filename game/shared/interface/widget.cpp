#include "game/shared/interface/widget.h"

#include "engine/engine.h"
#include "engine/messages.h"
#include "game/shared/interface/interface.h"
#include "game/shared/interface/kept.h"

namespace game {

namespace {
constexpr const char* kImplSuffix = "_impl";
}

double WideScreenOffset() { return 0.5 * (eng::E().display().app_w - 1024); }

eng::Object* Standing(std::string_view name) {
  return eng::Engine::current() ? eng::E().scene().Find(name) : nullptr;
}

// --- WidgetCore ----------------------------------------------------------------

WidgetCore::WidgetCore(std::string name) : eng::Module(std::move(name)) {
  Def("Init", this, &WidgetCore::OpInit);
  Def("Destroy", this, &WidgetCore::OpDestroy);
  Def("EventAnimEnd", this, &WidgetCore::OpEventAnimEnd);
}

// Subscriptions are tied to the unit, so the engine drops them with it.
WidgetCore::~WidgetCore() = default;

const std::string& WidgetCore::kept_name() const { return KeptName(name()); }

void WidgetCore::Init(const eng::Value& z) { AttachToInterface(z.num(0)); }

void WidgetCore::DropSubscriptions() {
  // The widget owns every subscription it made: one pass drops them all.
  if (listens_ > 0) eng::E().messages().UnsubscribeOwner(this);
  first_listen_ = nullptr;
  more_listens_.clear();
  listens_ = 0;
}

void WidgetCore::Listen(const std::string& message, std::function<void(eng::Json&)> h) {
  // A widget of an ended level keeps its module until the next level loads
  // it anew; its object is gone by then, and so must be its say.
  // The subscription goes with the unit, so the unit outlives every delivery.
  const bool had_root = eng::Exists(name());
  const auto at = static_cast<uint32_t>(listens_++);
  if (at == 0) {
    first_listen_ = std::move(h);
  } else {
    // Widgets listen to a few messages each.
    if (more_listens_.empty()) more_listens_.reserve(3);
    more_listens_.push_back(std::move(h));
  }
  // The subscription holds the widget's handler by place, small enough to
  // need no heap block. A dropped subscription is never delivered again, so
  // a place refilled after a drop is never reached by an old one.
  eng::Subscribe(
      message,
      [this, at, had_root](eng::Json& p) {
        if (had_root && !eng::Exists(name())) return;
        if (at >= listens_) return;
        // A copy runs: the handler may listen anew and move the list.
        std::function<void(eng::Json&)> run = at == 0 ? first_listen_ : more_listens_[at - 1];
        run(p);
      },
      this);
}

void WidgetCore::AnchorOnTextureUpdate(const std::string& word) {
  const std::string* kept = &KeptName(word);
  Listen(KeptName(eng::msg::kTextureUpdate), [kept](eng::Json&) { eng::Call("interface", "WideScreenUpdate", {*kept}); });
}

void WidgetCore::HoldOnLevelPause() {
  Listen(KeptName(eng::msg::kLevelPause), [this](eng::Json& p) {
    // A message without a readable flag leaves the widget as it stands.
    if (!p.is_object() || !p.contains("pause") || !p["pause"].is_number()) return;
    if (root().exists()) root().active(p["pause"].get<double>() == 0);
  });
}

void WidgetCore::Record(const std::string& id, eng::Json params) {
  event_anim_end_[id] = params.is_null() ? eng::Json::object() : std::move(params);
}

void WidgetCore::Animate(const std::string& op, const std::string& id, eng::Args args, eng::Json params) {
  Record(id, std::move(params));
  args.emplace_back(id);
  eng::Call(impl(), op, args);
}

bool WidgetCore::LoadImplementation(const std::string& word, const std::string& module) {
  if (Interface* itf = Interface::Get()) {
    itf->LoadImplementation(word, module);
  } else {
    eng::Args args{word};
    if (!module.empty()) args.emplace_back(module);
    eng::Call("interface", "LoadImplementation", args);
  }
  return eng::Mod(KeptFor<std::string>(name(), [this] { return impl(); })) != nullptr;
}

void WidgetCore::AttachToInterface(double z) {
  eng::Obj o = root();
  if (!o.exists()) {
    eng::Log("widget " + name() + ": no object " + name() + " to attach");
    return;
  }
  // The root goes by a fixed name: one handle serves every widget.
  static const auto* interface_root = new eng::Obj(eng::InterfaceRoot());
  o.attach(*interface_root);
  o.z(z);
}

void WidgetCore::StandardShow() {
  root().active(true).visible(true);
  Animate("ShowAnim", "show");
}

void WidgetCore::StandardHide() {
  root().input(false);
  Animate("HideAnim", "hide");
}

void WidgetCore::OnAnimEnd(const std::string& id, const eng::Json&) {
  if (id == "show")
    root().input(true);
  else if (id == "hide")
    root().active(false).visible(false);
}

void WidgetCore::OpEventAnimEnd(std::string id) {
  // Only a change that was recorded can be completed.
  auto it = event_anim_end_.find(id);
  if (it == event_anim_end_.end()) return;
  eng::Json params = *it;
  OnAnimEnd(id, params);
}

// --- WidgetImpl ----------------------------------------------------------------

WidgetImpl::WidgetImpl(std::string name) : eng::Module(std::move(name)) { Def("Init", this, &WidgetImpl::OpInit); }

WidgetImpl::~WidgetImpl() = default;

namespace {
std::string_view CoreOf(const std::string& n) {
  size_t len = std::char_traits<char>::length(kImplSuffix);
  if (n.size() > len && n.compare(n.size() - len, len, kImplSuffix) == 0)
    return std::string_view(n).substr(0, n.size() - len);
  return n;
}
}  // namespace

std::string WidgetImpl::core() const { return std::string(CoreOf(name())); }
const std::string& WidgetImpl::kept_core() const { return KeptName(CoreOf(name())); }
const std::string& WidgetImpl::kept_name() const { return KeptName(name()); }

void WidgetImpl::Anchor(double direction, double position) {
  direction_ = direction;
  position_ = position;
  Const("DIRECTION", direction);
  Const("POSITION", position);
}

double WidgetImpl::AnchorOffset() const { return direction_ * WideScreenOffset(); }

void WidgetImpl::Report(const std::string& id) const { eng::Call(core(), "EventAnimEnd", {id}); }

void WidgetImpl::Const(std::string name, eng::Value v) {
  // Scalars are held as themselves, so that the operation fits in its
  // function without a heap block; the value read back is the same.
  const eng::Json& j = v.json();
  if (!v.is_fn()) {
    if (j.is_number_float()) {
      const double d = j.get<double>();
      return Def(std::move(name), eng::Fn([d](const eng::Args&) { return eng::Value(d); }));
    }
    if (j.is_number_integer() && !j.is_number_unsigned()) {
      const long long n = j.get<long long>();
      return Def(std::move(name), eng::Fn([n](const eng::Args&) { return eng::Value(n); }));
    }
    if (j.is_boolean()) {
      const bool b = j.get<bool>();
      return Def(std::move(name), eng::Fn([b](const eng::Args&) { return eng::Value(b); }));
    }
  }
  Def(std::move(name), eng::Fn([v = std::move(v)](const eng::Args&) { return v; }));
}

}  // namespace game
