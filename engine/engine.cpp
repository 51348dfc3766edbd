/*
 * Ties the services to one engine object, moves simulated time in fixed frames and runs game
 * handlers so that their failures are reported instead of thrown. Advance and Settle both go
 * through Frame, which ticks the runtime and then carries out the level switch that SwitchLevel
 * recorded. Handlers reach Run from the runtime's callback; Run resolves textual calls and Guard
 * turns exceptions into ScriptError. Boot starts a level, and DoSwitch calls it again once the old
 * level is dropped. Display settings are read from the opened profile store at construction and
 * written back on Close.
 */
#include "engine/engine.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/input.h"

namespace eng {

namespace {
// Points at the newest engine, whose `previous_` keeps the one before it; null while there is
// none.
Engine* g_current = nullptr;
}

Engine* Engine::current() { return g_current; }

Engine& E() {
  // Ends the process rather than hand out a null reference, so callers need no check. Log, by
  // contrast, works without an engine.
  if (!g_current) {
    std::fputs("fatal: no engine\n", stderr);
    std::abort();
  }
  return *g_current;
}

void Log(const std::string& line) {
  if (g_current)
    g_current->trace().Write(line);
  else
    std::fprintf(stderr, "trace: %s\n", line.c_str());
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      scene_(trace_),
      modules_(trace_),
      runtime_(scene_, trace_, [this](const Handler& h, const std::string& what) { Run(h, what); }),
      input_(std::make_unique<Input>(*this)),
      profiles_(trace_),
      step_(options_.step > 0 ? options_.step : 1.0 / 60.0) {
  // A step of zero or less has already been replaced by 1/60 here; Advance counts down by the step
  // and would never finish on zero.
  previous_ = g_current;
  // Set before the loads below, so that Log and E() reach this engine during the rest of its
  // construction.
  g_current = this;
  platform_.facts = options_.platform;
  display_.screen_w = options_.screen_w;
  display_.screen_h = options_.screen_h;
  display_.app_w = options_.screen_w;
  display_.app_h = options_.screen_h;
  assets_.SetRoots(options_.asset_roots);
  config_.Load(assets_, "assets/config.json", trace_);
  // Comes after the file is loaded, so that a launch value replaces the file's value of the same
  // key.
  for (const auto& [key, value] : options_.config_set) config_.Set(key, Json(value));
  sounds_.Load(assets_, "assets/sounds.json", trace_);
  runtime_.SetFlightTime(config_.Num("engine.flight_time", 0.6));
  profiles_.SetMax(ToInt(config_.Num("engine.max_profiles", 8), 1, kMaxProfiles, 8));
  profiles_.Open(options_.data_dir.empty() ? DefaultDataDir() : options_.data_dir);
  // Needs the profile store opened just above, since the settings are read from it.
  LoadSettings();
  messages_.SetRunner([this](const std::string& what, const std::function<void()>& f) { Guard(what, f); });
  modules_.SetOnLoad([this](std::string_view path, Module&) { LoadSceneFor(path); });
  // A module's subscriptions go with it, so that no message calls into a destroyed module.
  modules_.SetOnDestroy([this](const Module* m) { messages_.UnsubscribeOwner(m); });
  // The answer is written into the payload itself, which the handler receives by reference: 1
  // while a load replays the story, else 0.
  messages_.Subscribe(msg::kLevelLoading, [this](Json& p) { p["loading"] = level_loading_ ? 1 : 0; }, this);
  // Screenshots are only recorded; the stored picture is answered a frame later.
  messages_.Subscribe(msg::kDebugScreenshot, [this](Json&) { platform_.Service("debug_screenshot"); }, this);
  messages_.Subscribe(
      msg::kScreenshot,
      [this](Json&) {
        platform_.Service("screenshot");
        runtime_.NextFrame([this] { messages_.Send(msg::kScreenshotSaved); });
      },
      this);
}

Engine::~Engine() {
  // An engine that is not the current one leaves the pointer alone.
  if (g_current == this) g_current = previous_;
}

// --- time -------------------------------------------------------------------

std::string Engine::Shown(const Object& o) const {
  return o.literal ? o.text.str() : strings_.Format(o.text, o.params.get());
}

void Engine::Remeasure(Object& o) const { Scene::MeasureText(o, Shown(o)); }

void Engine::Frame() {
  in_frame_ = true;
  runtime_.Frame(step_ * runtime_.time_scale());
  in_frame_ = false;
  // Waits until the runtime's frame has returned, so that the level is not dropped while the
  // runtime is still working on it.
  if (pending_switch_) DoSwitch();
}

void Engine::Advance(double seconds) {
  // A negative or endless advance would poison the remainder for good.
  if (!std::isfinite(seconds) || seconds < 0) {
    trace_.Write("advance refused: " + std::to_string(seconds) + " s");
    return;
  }
  // Whole frames only; a remainder waits for the next advance.
  carry_ += seconds;
  // With a step of 1/60, Advance(0.04) runs two frames and keeps about 0.0067; a following
  // Advance(0.01) completes the third. The 1e-9 lets a sum that rounding left a hair short still
  // count as a whole frame.
  while (carry_ + 1e-9 >= step_ && !closed_) {
    // Subtracted before the frame runs, so that a handler calling Advance does not spend the same
    // time twice.
    carry_ -= step_;
    Frame();
  }
}

bool Engine::Busy() const { return runtime_.Busy() || pending_switch_.has_value(); }

double Engine::Settle(double max) {
  double spent = 0;
  // A pending switch counts as busy, so a frame is run to perform it. The result may pass `max` by
  // less than one step: with 1/60, Settle(0.04) runs three frames and gives 0.05.
  while (Busy() && spent + 1e-9 < max && !closed_) {
    Frame();
    spent += step_;
  }
  return spent;
}

// --- handlers ---------------------------------------------------------------

void Engine::Guard(const std::string& context, const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& ex) {
    ScriptError({{"context", context}, {"error", ex.what()}});
  } catch (...) {
    ScriptError({{"context", context}, {"error", "unknown failure"}});
  }
}

void Engine::Run(const Handler& h, const std::string& context) {
  // A function wins over a textual call when a handler has both; a handler with neither does
  // nothing.
  if (h.fn) {
    Guard(context, h.fn);
    return;
  }
  if (h.call.empty()) return;
  std::string error;
  auto call = ParseTextCall(h.call, &error);
  if (!call) {
    ScriptError({{"context", context}, {"handler", h.call}, {"error", "bad textual call: " + error}});
    return;
  }
  Module* m = modules_.Get(call->module);
  if (!m || !m->Has(call->op)) {
    ScriptError({{"context", context},
                 {"handler", h.call},
                 {"error", m ? "no operation " + call->op + " in " + call->module : "no module " + call->module}});
    return;
  }
  Guard(context, [&] { m->CallIf(call->op, call->args); });
}

void Engine::ScriptError(Json details) {
  // A handler's text or a failure's message may hold any bytes.
  trace_.Write("script error: " + details.dump(-1, ' ', false, Json::error_handler_t::replace));
  // A handler of the error message that fails must not report itself forever.
  if (error_depth_ > 0) return;
  // Errors raised while the message is being sent are still traced, but not sent again. Swallowing
  // exceptions below makes sure that the depth is counted back down.
  ++error_depth_;
  try {
    messages_.Send(msg::kScriptError, std::move(details));
  } catch (...) {
  }
  --error_depth_;
}

// --- levels -----------------------------------------------------------------

void Engine::Boot(const std::string& framework_path, const TextCall& start) {
  // Stays null when loading throws, and the start call is then skipped.
  Module* framework = nullptr;
  Guard("loading " + framework_path, [&] { framework = modules_.Load(framework_path); });
  if (!framework) return;
  Guard("start call " + FormatTextCall(start), [&] { modules_.Call(start.module, start.op, start.args); });
}

void Engine::SwitchLevel(const std::string& framework_path, const TextCall& start) {
  // Recorded only; a second request before the switch happens replaces the first.
  pending_switch_ = PendingSwitch{framework_path, start};
}

void Engine::DoSwitch() {
  PendingSwitch sw = std::move(*pending_switch_);
  // Cleared before anything else runs, because the drop handler or the start call may ask for
  // another switch, which must then survive until the next frame.
  pending_switch_.reset();
  trace_.Write("level switch: " + FormatTextCall(sw.start));
  // The drop handler of a stopped drag may still write to the record.
  input_->StopDrag();
  profiles_.CarryOver();
  runtime_.DropLevel();
  scene_.DropLevel();
  // Cursor shapes are numbered in load order within a level.
  display_.cursors.clear();
  modules_.ReleaseRetired();
  Boot(sw.path, sw.start);
}

void Engine::SetLevelPause(bool paused) {
  // The pause is nothing but the root's active flag, which level_paused reads back. Without a
  // level root the message still goes out, but the level does not count as paused.
  if (Object* root = scene_.Find(kLevelRoot)) root->active = !paused;
  messages_.Send(msg::kLevelPause, {{"pause", paused ? 1 : 0}});
}

bool Engine::level_paused() const {
  Object* root = scene_.Find(kLevelRoot);
  return root && !root->active;
}

// --- closing and settings -----------------------------------------------------

void Engine::Close() {
  if (closed_) return;
  // Sent before saving, so that what its handlers change in the record or the settings is still
  // stored.
  messages_.Send(msg::kAppClosing);
  if (profiles_.Current().answer == ProfileAnswer::Name) profiles_.Save();
  SaveSettings();
  platform_.Service("quit");
  closed_ = true;
}

void Engine::SetFullscreen(bool on) {
  bool ok = platform_.facts.can_fullscreen;
  if (ok) display_.fullscreen = on;
  // The flag tells that the change was allowed, not the mode now on: turning full screen off on a
  // capable platform also sends true.
  messages_.Send(msg::kFullScreenToggle, {{"fullscreen", ok}, {"widescreen", false}});
}

void Engine::SetWidescreen(bool on) {
  bool ok = platform_.facts.can_widescreen;
  if (ok) display_.widescreen = on;
  messages_.Send(msg::kFullScreenToggle, {{"fullscreen", false}, {"widescreen", ok}});
}

void Engine::LoadSettings() {
  const Json& s = profiles_.Settings();
  // Each setting held to the range the options offer.
  auto num = [&](const std::string& k, double lo, double hi, double def) {
    // A missing entry or one of another type gives the default: a volume stored as the text "0.5"
    // loads as 1. The test for presence must come first, as indexing a const Json by an absent key
    // is not allowed.
    return s.contains(k) && s[k].is_number() ? Clamp(s[k].get<double>(), lo, hi, def) : def;
  };
  auto flag = [&](const char* k, bool def) { return s.contains(k) && s[k].is_boolean() ? s[k].get<bool>() : def; };
  for (SoundChannel c : {SoundChannel::Effect, SoundChannel::Ambience, SoundChannel::Music, SoundChannel::Voice})
    display_.volume[static_cast<int>(c)] = num(std::string("volume_") + SoundChannelName(c), 0, 1, 1);
  display_.gamma = num("gamma", kGammaMin, kGammaMax, 1);
  display_.fullscreen = flag("fullscreen", false);
  display_.widescreen = flag("widescreen", false);
  display_.system_cursor = flag("system_cursor", false);
  display_.performance = ToInt(num("performance", 0, 1, 0), 0, 1, 0);
}

void Engine::SaveSettings() {
  // Edits the store's own tree, so entries not named here are kept. The keys must match those
  // LoadSettings reads.
  Json& s = profiles_.Settings();
  for (SoundChannel c : {SoundChannel::Effect, SoundChannel::Ambience, SoundChannel::Music, SoundChannel::Voice})
    s[std::string("volume_") + SoundChannelName(c)] = display_.volume[static_cast<int>(c)];
  s["gamma"] = display_.gamma;
  s["fullscreen"] = display_.fullscreen;
  s["widescreen"] = display_.widescreen;
  s["system_cursor"] = display_.system_cursor;
  s["performance"] = display_.performance;
  profiles_.SaveSettings();
}

}  // namespace eng
