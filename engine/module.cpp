#include "engine/module.h"

#include "engine/engine.h"
#include "engine/trace.h"

namespace eng {

Module::~Module() = default;

bool Module::Has(std::string_view op) const { return ops_.Find(op) != nullptr; }

void Module::Def(const std::string& op, Fn fn) { ops_.Set(op, std::move(fn)); }

void Module::Undef(const std::string& op) { ops_.Erase(op); }

void Module::DefField(const std::string& field, std::function<Value()> get, std::function<void(const Value&)> set) {
  Def(field, [this, field, get, set](const Args& a) -> Value {
    if (!a.empty()) {
      if (set)
        set(a[0]);
      else
        Log(name_ + "." + field + " is read only");
    }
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
    if (on_destroy_) on_destroy_(it->second.get());
    retired_.push_back(std::move(it->second));
    it->second = std::move(unit);
  } else {
    loaded_.emplace(raw->name(), std::move(unit));
  }
  return raw;
}

void Modules::Alias(const std::string& name, const std::string& target) {
  if (name == target) {
    aliases_.erase(name);
    return;
  }
  Unload(name);
  aliases_[name] = target;
}

Module* Modules::Get(std::string_view name) const {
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
  if (auto a = aliases_.find(name); a != aliases_.end()) aliases_.erase(a);
  auto it = loaded_.find(name);
  if (it == loaded_.end()) return;
  if (on_destroy_) on_destroy_(it->second.get());
  retired_.push_back(std::move(it->second));
  loaded_.erase(it);
}

void Modules::ReleaseRetired() {
  // Destroying a unit may retire others; keep going until none is left.
  while (!retired_.empty()) {
    auto batch = std::move(retired_);
    retired_.clear();
    batch.clear();
  }
}

std::vector<std::string> Modules::Names() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : loaded_) out.push_back(k);
  return out;
}

}  // namespace eng
