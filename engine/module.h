// Game modules: units registered under their own names, whose public
// operations other modules, scene data and the engine call by name.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/op_table.h"
#include "engine/text_hash.h"
#include "engine/value.h"

namespace eng {

namespace detail {
template <class T>
struct From;
template <> struct From<Value> { static Value Get(const Value& v) { return v; } };
template <> struct From<std::string> { static std::string Get(const Value& v) { return v.str(); } };
template <> struct From<double> { static double Get(const Value& v) { return v.num(); } };
template <> struct From<int> { static int Get(const Value& v) { return v.integer(); } };
template <> struct From<bool> { static bool Get(const Value& v) { return v.truthy(); } };
template <> struct From<Json> { static Json Get(const Value& v) { return v.json(); } };

template <class T>
using Plain = std::remove_cv_t<std::remove_reference_t<T>>;
}  // namespace detail

class Module {
 public:
  explicit Module(std::string name);
  virtual ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  const std::string& name() const { return name_; }

  // Whether a public operation of that name exists.
  bool Has(std::string_view op) const;
  // Calls a public operation; a missing one writes a trace line and gives nil.
  Value Call(std::string_view op, const Args& args = {});
  // The same, silent when the operation is missing (optional operations).
  Value CallIf(std::string_view op, const Args& args = {});
  std::vector<std::string> Ops() const;

  // Public operations may also be added from outside (hubs, tests).
  void Def(std::string_view op, Fn fn);
  void Undef(const std::string& op);
  // A public field read and written by name: the operation named like the
  // field gives its value without arguments and sets it from one (a field
  // without a setter is read only).
  void DefField(const std::string& name, std::function<Value()> get, std::function<void(const Value&)> set = {});
  // The operation itself (empty when missing), to wrap or put back later.
  Fn Op(const std::string& op) const;

 protected:
  // Binds a member function of any object as a public operation.
  template <class C, class R, class... A>
  void Def(std::string_view op, C* self, R (C::*m)(A...));
  template <class C, class R, class... A>
  void Def(std::string_view op, C* self, R (C::*m)(A...) const);

 private:
  std::string name_;
  OpTable ops_;
};

namespace detail {
template <class C, class R, class... A, size_t... I>
Value Invoke(C* self, R (C::*m)(A...) const, const Args& args, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    (self->*m)(From<Plain<A>>::Get(Arg(args, I))...);
    return {};
  } else {
    return Value((self->*m)(From<Plain<A>>::Get(Arg(args, I))...));
  }
}

template <class C, class R, class... A, size_t... I>
Value Invoke(C* self, R (C::*m)(A...), const Args& args, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    (self->*m)(From<Plain<A>>::Get(Arg(args, I))...);
    return {};
  } else {
    return Value((self->*m)(From<Plain<A>>::Get(Arg(args, I))...));
  }
}
}  // namespace detail

namespace detail {
// A member function pointer and its object would not fit in a function's
// own storage, and every unit binds its members anew at each level start:
// each distinct pointer is kept once for the run (never freed, since a
// binding may outlive the static objects at exit) and bound by address.
template <class M>
const M* Kept(M m) {
  static auto* kept = new std::deque<M>;
  for (const M& k : *kept)
    if (k == m) return &k;
  return &kept->emplace_back(m);
}
}  // namespace detail

// A member function as an operation: arguments convert from the call's
// values (Value, std::string, double, int, bool, Json); missing ones arrive
// as nil, "", 0 or false.
template <class C, class R, class... A>
Fn Bind(C* self, R (C::*m)(A...)) {
  const auto* kept = detail::Kept(m);
  return Fn([self, kept](const Args& args) -> Value {
    return detail::Invoke(self, *kept, args, std::index_sequence_for<A...>{});
  });
}

template <class C, class R, class... A>
Fn Bind(C* self, R (C::*m)(A...) const) {
  const auto* kept = detail::Kept(m);
  return Fn([self, kept](const Args& args) -> Value {
    return detail::Invoke(self, *kept, args, std::index_sequence_for<A...>{});
  });
}

template <class C, class R, class... A>
void Module::Def(std::string_view op, C* self, R (C::*m)(A...)) {
  Def(op, Bind(self, m));
}

template <class C, class R, class... A>
void Module::Def(std::string_view op, C* self, R (C::*m)(A...) const) {
  Def(op, Bind(self, m));
}

using ModuleFactory = std::function<std::unique_ptr<Module>()>;

class Scene;
class Trace;

// Maps the module paths the system names to factories, and the names of
// loaded modules to their units. Outlives level switches.
class Modules {
 public:
  explicit Modules(Trace& trace) : trace_(trace) {}
  ~Modules();

  // Registration is explicit: each library has a function that registers all
  // of its modules, so nothing depends on static initialisation.
  void Register(const std::string& path, ModuleFactory factory);
  bool Known(std::string_view path) const;

  // Creates the unit of that path anew and registers it under its name,
  // replacing an earlier unit of the same name. Nothing for an unknown path.
  Module* Load(std::string_view path);
  // Registers a unit made at run time (a zoom-in's table, the game record),
  // replacing one of the same name.
  Module* Put(std::unique_ptr<Module> unit);
  // Called after a unit is created, to bring its scene objects (set by the engine).
  void SetOnLoad(std::function<void(std::string_view path, Module&)> f) { on_load_ = std::move(f); }

  // The unit registered under `name`: an alias leads to its target's unit.
  Module* Get(std::string_view name) const;
  // Gives the unit of `target` a second name. A later alias of that name, or
  // a unit loaded or put under it, replaces it; a unit that already went by
  // that name is replaced by the alias (it stays alive until its level has
  // ended). An alias of a name to itself drops the alias.
  void Alias(const std::string& name, const std::string& target);
  template <class T>
  T* Find(std::string_view name) const {
    return dynamic_cast<T*>(Get(name));
  }
  // The unit of that name, made with its default constructor the first
  // time (state that belongs to the engine a game runs on).
  template <class T>
  T& Obtain(std::string_view name) {
    T* t = Find<T>(name);
    return t ? *t : static_cast<T&>(*Put(std::make_unique<T>()));
  }
  bool Has(std::string_view name, std::string_view op) const;
  // Calls an operation of a module; a missing module or operation is traced.
  Value Call(std::string_view name, std::string_view op, const Args& args = {});
  // The same, silent when the module or the operation is missing.
  Value CallIf(std::string_view name, std::string_view op, const Args& args = {});

  // Drops a unit. Its message subscriptions go with it.
  void Unload(std::string_view name);
  // Replaced units stay alive until the level they served has ended, since
  // callbacks of that level may still point at them.
  void ReleaseRetired();
  std::vector<std::string> Names() const;
  // The loaded units whose names start with `prefix`, in name order: no
  // copy of the other names.
  std::vector<Module*> UnitsNamed(std::string_view prefix) const;

  // Hook for the message bus: called when a unit is replaced or dropped.
  void SetOnDestroy(std::function<void(const Module*)> f) { on_destroy_ = std::move(f); }

 private:
  Trace& trace_;
  std::map<std::string, ModuleFactory, std::less<>> factories_;
  std::map<std::string, std::unique_ptr<Module>, std::less<>> loaded_;
  std::vector<std::unique_ptr<Module>> retired_;
  std::map<std::string, std::string, std::less<>> aliases_;
  // The unit each name leads to (through its alias), by the kept name's
  // index: renewed by every load, put, alias and unload of that name.
  std::vector<Module*> by_id_;
  void Renew(const std::string& name, Module* unit);
  bool closing_ = false;  // units going at the end look each other up afresh
  Module* Look(std::string_view name) const;
  std::function<void(std::string_view, Module&)> on_load_;
  std::function<void(const Module*)> on_destroy_;
};

}  // namespace eng
