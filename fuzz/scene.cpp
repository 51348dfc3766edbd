// A scene file as a level load reads it: loading the module finds the file
// beside the module path, checks it whole and builds it on a fresh engine.
// Then every object is described as the front end shows it and clicked, a
// few frames run, and the file is loaded again over its own objects. A file
// read straight from its text must be laid out as its tree is.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/sceneload.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = qvfuzz::Scratch("assets");
  static const std::string dir = qvfuzz::Scratch("data");
  // What is read straight is valid and laid out as its tree would be.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto straight = eng::ReadSceneText(text)) {
    auto doc = eng::ParseJson(text);
    std::string error;
    if (!doc || !eng::ValidateScene(*doc, error) ||
        eng::DescribeTemplate(*straight) != eng::DescribeTemplate(eng::LayOutScene(*doc)))
      __builtin_trap();
  }
  qvfuzz::WriteFile(root + "/fuzz/mod_fuzz.scene.json", data, size);
  eng::Engine e(qvfuzz::Options({root}, dir));
  e.modules().Register("fuzz/mod_fuzz", [] { return std::make_unique<eng::Module>("fuzz"); });
  for (int pass = 0; pass < 2; ++pass) {
    if (!e.modules().Load("fuzz/mod_fuzz")) return 0;
    std::vector<std::string> names;
    e.scene().ForEach([&](eng::Object& o) { names.push_back(o.name); });
    for (const auto& n : names) {
      (void)eng::DescribeObject(e, n).dump(-1, ' ', false, eng::Json::error_handler_t::replace);
      // Handlers may delete what comes next.
      if (eng::Object* o = e.scene().Find(n)) {
        eng::Point2 p = e.scene().WorldPos(*o);
        e.input().MoveTo(p);
        e.input().Down(p);
        e.input().Up(p);
        if (eng::Object* again = e.scene().Find(n); again && again->drag && e.input().DragStart(*again)) {
          e.input().DragMove({p.x + 10, p.y + 10});
          e.input().Drop({p.x + 10, p.y + 10});
        }
      }
    }
    e.Advance(0.1);
  }
  return 0;
}
