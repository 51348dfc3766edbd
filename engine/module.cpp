#include "engine/module.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/kept_text.h"
#include "engine/trace.h"

namespace eng {

namespace {
// How many operations a unit of each name had when it last went: a unit
// made again at the next level start takes room for them at once.
// Never destroyed: a unit may go after the static objects at exit.
TextMap<size_t>& LastOps() {
  static auto* sizes = new TextMap<size_t>;
  return *sizes;
}
}  // namespace

Module::Module(std::string name) : name_(std::move(name)) {
  auto it = LastOps().find(name_);
  if (it != LastOps().end()) ops_.Reserve(it->second);
}

Module::~Module() {
  size_t& last = LastOps()[name_];
  last = std::max(last, ops_.size());
}

bool Module::Has(std::string_view op) const { return ops_.Find(op) != nullptr; }

void Module::Def(std::string_view op, Fn fn) { ops_.Set(op, std::move(fn)); }

void Module::Undef(const std::string& op) { ops_.Erase(op); }

void Module::DefField(const std::string& field, std::function<Value()> get, std::function<void(const Value&)> set) {
  // The functions move in: a copy of each would be a heap block of its own.
  if (!set) {
    Def(field, [this, field, get = std::move(get)](const Args& a) -> Value {
      if (!a.empty()) Log(name_ + "." + field + " is read only");
      return get();
    });
    return;
  }
  Def(field, [get = std::move(get), set = std::move(set)](const Args& a) -> Value {
    if (!a.empty()) set(a[0]);
    return get();
  });
}

Fn Module::Op(const std::string& op) const {
  const Fn* fn = ops_.Find(op);
  return fn ? *fn : Fn();
}

Value Module::CallIf(std::string_view op, const Args& args) {
  const Fn* found = ops_.Find(op);
  if (!found) return {};
  Fn fn = *found;  // the operation may replace itself while it runs
  return fn(args);
}

Value Module::Call(std::string_view op, const Args& args) {
  if (!Has(op)) {
    Log("call of " + name_ + "." + std::string(op) + ": no operation " + std::string(op));
    return {};
  }
  return CallIf(op, args);
}

std::vector<std::string> Module::Ops() const {
  return ops_.Keys();
}

Modules::~Modules() {
  // Units may call each other while they go; drop them in a fixed order.
  closing_ = true;
  loaded_.clear();
  retired_.clear();
}

void Modules::Register(const std::string& path, ModuleFactory factory) {
  factories_[path] = std::move(factory);
}

bool Modules::Known(std::string_view path) const { return factories_.find(path) != factories_.end(); }

Module* Modules::Load(std::string_view path) {
  auto f = factories_.find(path);
  if (f == factories_.end()) {
    trace_.Write("module load failed: no module at path " + std::string(path));
    return nullptr;
  }
  std::unique_ptr<Module> unit = f->second();
  if (!unit) {
    trace_.Write("module load failed: factory gave nothing for " + std::string(path));
    return nullptr;
  }
  Module* raw = Put(std::move(unit));
  if (on_load_) on_load_(path, *raw);
  return raw;
}

Module* Modules::Put(std::unique_ptr<Module> unit) {
  Module* raw = unit.get();
  aliases_.erase(raw->name());
  auto it = loaded_.find(raw->name());
  if (it != loaded_.end()) {
    if (it->second) {
      if (on_destroy_) on_destroy_(it->second.get());
      retired_.push_back(std::move(it->second));
    }
    it->second = std::move(unit);
  } else {
    loaded_.emplace(raw->name(), std::move(unit));
  }
  Renew(raw->name(), raw);
  return raw;
}

void Modules::Alias(const std::string& name, const std::string& target) {
  if (name == target) {
    aliases_.erase(name);
  } else {
    Unload(name);
    aliases_[name] = target;
  }
  // The alias leads to its target's unit, or to none until one comes.
  Renew(name, Look(name));
}

Module* Modules::Get(std::string_view name) const {
  if (closing_) return Look(name);
  // Every name that a unit or an alias went by was kept when it came.
  const KeptText* kept = FindKept(name);
  return kept && kept->id < by_id_.size() ? by_id_[kept->id] : nullptr;
}

void Modules::Renew(const std::string& name, Module* unit) {
  auto set = [this](const std::string& n, Module* m) {
    const KeptText& kept = Keep(n);
    if (kept.id >= by_id_.size()) by_id_.resize(kept.id + 1, nullptr);
    by_id_[kept.id] = m;
  };
  set(name, unit);
  for (const auto& [alias, target] : aliases_)
    if (target == name) set(alias, unit);
}

Module* Modules::Look(std::string_view name) const {
  if (auto a = aliases_.find(name); a != aliases_.end()) {
    auto t = loaded_.find(a->second);
    return t == loaded_.end() ? nullptr : t->second.get();
  }
  auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second.get();
}

bool Modules::Has(std::string_view name, std::string_view op) const {
  Module* m = Get(name);
  return m && m->Has(op);
}

Value Modules::Call(std::string_view name, std::string_view op, const Args& args) {
  Module* m = Get(name);
  if (!m) {
    trace_.Write("call of " + std::string(name) + "." + std::string(op) + ": no module " + std::string(name));
    return {};
  }
  if (!m->Has(op)) {
    trace_.Write("call of " + std::string(name) + "." + std::string(op) + ": no operation " + std::string(op));
    return {};
  }
  return m->CallIf(op, args);
}

Value Modules::CallIf(std::string_view name, std::string_view op, const Args& args) {
  Module* m = Get(name);
  return m ? m->CallIf(op, args) : Value();
}

void Modules::Unload(std::string_view name) {
  auto it = loaded_.find(name);
  if (auto a = aliases_.find(name); a != aliases_.end()) {
    aliases_.erase(a);
    if (it == loaded_.end() || !it->second) Renew(std::string(name), nullptr);
  }
  if (it == loaded_.end() || !it->second) return;
  if (on_destroy_) on_destroy_(it->second.get());
  // The entry stays, empty, for the unit of that name the next level loads.
  retired_.push_back(std::move(it->second));
  Renew(it->first, nullptr);
}

void Modules::ReleaseRetired() {
  // Destroying a unit may retire others; keep going until none is left.
  while (!retired_.empty()) {
    std::vector<std::unique_ptr<Module>> batch;
    batch.swap(retired_);
    batch.clear();
    // The list keeps its room for the next level's units.
    if (retired_.empty()) retired_.swap(batch);
  }
}

std::vector<std::string> Modules::Names() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : loaded_)
    if (v) out.push_back(k);
  return out;
}

std::vector<Module*> Modules::UnitsNamed(std::string_view prefix) const {
  std::vector<Module*> out;
  for (auto it = loaded_.lower_bound(prefix); it != loaded_.end() && it->first.starts_with(prefix); ++it)
    if (it->second) out.push_back(it->second.get());
  return out;
}

}  // namespace eng
