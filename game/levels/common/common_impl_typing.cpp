// Typed text: a text object shows a string-table text as if typed, one byte
// more per step, and calls back when the whole text stands.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"

namespace game {

namespace {

constexpr double kTypingTime = 3;

std::string TimerOf(const std::string& obj) { return "tmr_" + obj; }

// The first n bytes, without a character cut in half.
std::string Prefix(const std::string& text, size_t n) {
  if (n >= text.size()) return text;
  size_t end = n;
  // Step back over continuation bytes to the start of the cut character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

void CommonImpl::PrintText(const std::string& obj, const std::string& text_id, std::optional<double> time,
                           std::function<void()> end) {
  print.erase(std::remove_if(print.begin(), print.end(), [&](const PrintEntry& e) { return e.object == obj; }),
              print.end());
  if (eng::Exists(TimerOf(obj))) eng::O(TimerOf(obj)).del();
  eng::Obj o(obj);
  if (!o.exists()) {
    eng::Log("PrintText: no text object " + obj);
    return;
  }
  print.push_back({obj, text_id, time.value_or(kTypingTime), std::move(end)});
  eng::Obj timer = eng::Create(eng::Kind::Timer, TimerOf(obj), o);
  timer.input(false);
  PrintStep(obj, 1);
}

void CommonImpl::PrintStep(const std::string& obj, size_t n) {
  auto it = std::find_if(print.begin(), print.end(), [&](const PrintEntry& e) { return e.object == obj; });
  if (it == print.end()) return;
  const std::string text = eng::Str(it->text_id);
  const size_t length = text.size();
  if (n > length) {
    ShowText(obj);
    return;
  }
  eng::Obj o(obj);
  o.literal(Prefix(text, n)).input(false);
  eng::Obj timer(TimerOf(obj));
  if (!timer.exists()) return;
  timer.timer_start(it->time / static_cast<double>(length), [obj, n] {
    if (CommonImpl* impl = CommonImpl::Get()) impl->PrintStep(obj, n + 1);
  });
}

void CommonImpl::ShowText(const std::string& obj) {
  auto it = std::find_if(print.begin(), print.end(), [&](const PrintEntry& e) { return e.object == obj; });
  if (it == print.end()) return;
  PrintEntry entry = std::move(*it);
  print.erase(it);
  if (eng::Exists(TimerOf(obj))) eng::O(TimerOf(obj)).del();
  if (entry.end) entry.end();
  // By its id again, so that the string table's own parameters apply.
  if (eng::Exists(obj)) eng::O(obj).text(entry.text_id);
}

void CommonImpl::DefineTypingOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("PrintText", [this](const Args& a) -> Value {
    Value end = Arg(a, 3);
    if (end.is_nil() && Arg(a, 2).is_fn()) end = Arg(a, 2);
    PrintText(Arg(a, 0).str(), Arg(a, 1).str(),
              Arg(a, 2).is_number() ? std::optional<double>(Arg(a, 2).num()) : std::nullopt,
              end.is_fn() ? std::function<void()>([end] { end(); }) : std::function<void()>());
    return {};
  });
  Def("ShowText", [this](const Args& a) -> Value {
    ShowText(Arg(a, 0).str());
    return {};
  });
  Def("MenuPlay", [](const Args&) -> Value {
    if (Common* c = Common::Get()) c->MenuPlay();
    return {};
  });
}

}  // namespace game
