// The textual-call parser, and a handler holding the text run as the engine
// runs one. Only the one call form may be accepted: names that are
// identifiers, and arguments that are nil, booleans, numbers, texts or lists
// of texts; its canonical text must read back as the same call. A refused text calls
// nothing; an accepted one calls exactly the operation it names.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fuzz/support.h"

namespace {

void Fail(const char* why, const std::string& text) {
  std::fprintf(stderr, "textual call: %s: %s\n", why, text.c_str());
  std::abort();
}

bool SameArgs(const eng::Args& a, const eng::Args& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].json() != b[i].json()) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = qvfuzz::Scratch("data");
  static eng::Engine* e = [] {
    auto* engine = new eng::Engine(qvfuzz::Options({}, dir));
    return engine;
  }();
  static std::vector<std::string> calls;
  static bool loaded = [] {
    e->modules().Register("fuzz/mod_m", [] {
      auto m = std::make_unique<eng::Module>("m");
      for (const char* op : {"Op", "Gate_MDown", "Show"})
        m->Def(op, [op](const eng::Args& a) -> eng::Value {
          calls.push_back(std::string(op) + "/" + std::to_string(a.size()));
          return {};
        });
      return m;
    });
    return e->modules().Load("fuzz/mod_m") != nullptr;
  }();
  (void)loaded;

  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto call = eng::ParseTextCall(text, &error);
  if (call) {
    if (!eng::IsIdentifier(call->module) || !eng::IsIdentifier(call->op)) Fail("a name is no identifier", text);
    for (const auto& a : call->args) {
      if (a.is_fn() || a.json().is_object()) Fail("an argument is no literal", text);
      if (a.json().is_array())
        for (const eng::Json& t : a.json())
          if (!t.is_string()) Fail("a list holds something other than texts", text);
    }
    const std::string canonical = eng::FormatTextCall(*call);
    auto again = eng::ParseTextCall(canonical);
    if (!again || again->module != call->module || again->op != call->op || again->star != call->star ||
        !SameArgs(again->args, call->args))
      Fail(("canonical text reads back otherwise: " + canonical).c_str(), text);
  } else if (error.empty()) {
    Fail("a refusal gives no reason", text);
  }

  calls.clear();
  e->Run(eng::Handler(text), "fuzz");
  const bool known = call && call->module == "m" && (call->op == "Op" || call->op == "Gate_MDown" || call->op == "Show");
  if (calls.size() != (known ? 1u : 0u)) Fail("the handler called something else", text);
  if (known && calls[0] != call->op + "/" + std::to_string(call->args.size())) Fail("the handler called another operation", text);
  e->trace().Clear();
  return 0;
}
