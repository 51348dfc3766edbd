// How `interface_impl` puts its facade operations on `interface`.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/interface/interface.h"
#include "game/shared/interface/kept.h"

namespace game::interface_ops {

// Installs an operation on `interface`.
inline void Put(const char* op, std::function<eng::Value(const eng::Args&)> f) {
  if (eng::Module* itf = eng::Mod("interface")) itf->Def(op, eng::Fn(std::move(f)));
}

// An adder of a custom widget; a missing z is 0.
// The names are constants of the program, so the adder holds them, kept
// for the run, by address.
inline void PutAdder(const char* op, const char* type, const char* path, const char* module) {
  struct Row {
    const char *type, *path, *module;
    bool operator==(const Row&) const = default;
  };
  Put(op, [row = &Kept(Row{type, path, module})](const eng::Args& a) -> eng::Value {
    eng::Value z = eng::Arg(a, 0).is_nil() ? eng::Value(0) : eng::Arg(a, 0);
    if (Interface* itf = Interface::Get())
      itf->CustomWidgetAdd(row->type, row->path, row->module, z);
    else
      eng::Call("interface", "CustomWidgetAdd", {row->type, row->path, row->module, z});
    return {};
  });
}

}  // namespace game::interface_ops
