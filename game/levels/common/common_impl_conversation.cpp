// Character conversations: one phrase after another in the dialog widget
// over the room, with the speaker's voice and lip-sync video, ended by the
// room's own end operation.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/services_common.h"
#include "game/shared/common/common.h"

namespace game {

namespace {

using eng::Arg;
using eng::Args;
using eng::Value;

// Runs one talk at a time on the Conversation state kept in CommonImpl. Start readies the room,
// the picture and the voice list, and each Show then adds one to the phrase count and plays that
// phrase's voice. At the limit Show calls DialogCharacterHide, which sets the ending flag and
// fades the picture out before EndFaded clears the state. While that flag is set, Show and a
// second hide are refused, and one Start can wait in start_after_end until StartAfterEnd runs it.
constexpr double kRootFade = 0.3;
constexpr double kVideoFadeIn = 0.275;
constexpr const char* kWidget = "int_dialog_character";
constexpr const char* kInput = "obj_int_dialog_character_input";
constexpr const char* kChoice = "grd_int_dialog_character_choise";
constexpr const char* kChoiceList = "pnt_int_dialog_character_choise_mid";

std::string RoomWord() { return ShortName(svc::Shown()); }
// The name depends on the room shown at the moment of the call: in the lake, "goblin1" gives
// "dlg_lake_goblin1". Code that needs a name after a fade must therefore build it beforehand.
std::string RootName(const std::string& object) { return "dlg_" + RoomWord() + "_" + object; }

// A talk's picture fades in and out over its room: an open zoom-in, which
// holds the room still, closes first, or the fade and the lock that its end
// lifts would wait for ever.
void OverTheRoom() {
  if (Common* c = Common::Get(); c && c->IsInSubRoom()) c->CloseSubRoom();
}

// "aud_lake_goblin1_1_voc" in the lake plays with "vid_lake_vid_lake_goblin1_1_voc".
std::string VideoOf(const std::string& voice) {
  return "vid_" + RoomWord() + "_" + (StartsWith(voice, "aud_") ? "vid_" + voice.substr(4) : voice);
}

// A phrase's video leaves the talk stopped: a voice cut short leaves none
// playing unseen.
void TakeAway(const std::string& video) {
  if (!eng::Exists(video)) return;
  eng::O(video).video_stop();
  eng::O(video).detach();
}

// Phrases count from 1 and the list from 0, so phrase 1 reads v[0]. Phrase 0 (the one before the
// first) and numbers past the list give an empty string, which means no voice.
std::string VoiceAt(const Conversation& c, int n) {
  const auto& v = c.DialogCharacterVoice;
  return n >= 1 && n <= static_cast<int>(v.size()) ? v[static_cast<size_t>(n - 1)] : std::string();
}

void Fade(const std::string& name, double from, double to, double time, eng::Handler end = {}) {
  eng::Obj(name).animate(eng::ch::kAlpha, {{0, 0, {from}}, {time, 0, {to}}}, std::move(end));
}

std::vector<std::string> VoiceList(const Value& v) {
  std::vector<std::string> out;
  if (!v.json().is_array()) return out;
  // Holes of the list keep their place: that phrase has no voice.
  for (const Json& e : v.json()) out.push_back(e.is_string() ? e.get<std::string>() : std::string());
  return out;
}

// Calls the shown room's own SwitchFrase with the object and the phrase number; the number is an
// empty Value when no phrase has been counted.
void SwitchDialogFrase(const Conversation& c) {
  eng::Call(svc::Shown(), "SwitchFrase", {c.object_current, c.dialog_count_txt ? Value(*c.dialog_count_txt) : Value()});
}

// The voice and lip-sync video of phrase n.
void PhraseVoice(const Conversation& c, int n) {
  const std::string object = c.object_current;
  const std::string root = RootName(object);
  const eng::Obj lips(root + "_lipsing_root");
  // Puts the lip node back under the talk's picture for the cases where no video is going to carry
  // the lips.
  auto lips_to_root = [&] {
    if (!lips.exists()) return;
    eng::Obj(lips).tag("");
    lips.attach(eng::Obj(root));
  };
  if (c.DialogCharacterVoice.empty()) {
    lips_to_root();
    return;
  }
  const std::string prev = VoiceAt(c, n - 1), cur = VoiceAt(c, n);
  // One recording spoken over two phrases goes on.
  if (!prev.empty() && prev == cur) return;
  if (!prev.empty() && eng::Exists(VideoOf(prev))) {
    svc::Sound("SoundVoice", {0});
    std::string video = VideoOf(prev);
    // On the last step the old video aims at alpha 1 and not 0: Show hides the talk right
    // afterwards, and the root's own fade of the same length takes the video along.
    bool last = c.max_number && n >= *c.max_number;
    Fade(video, eng::O(video).alpha(), last ? 1 : 0, kRootFade, [video] { TakeAway(video); });
  }
  // A silent phrase may leave only here, after the previous phrase's video has been sent on its
  // way out.
  if (cur.empty()) return;
  const std::string video = VideoOf(cur);
  // Without a video the voice starts at once; with one it waits for the next frame, so that both
  // start together.
  if (!eng::Exists(video)) {
    if (lips.exists()) {
      eng::Log("WARNING: Missing Lipsink >> dlg_" + RoomWord() + "_" + object + " >> " + video);
      lips_to_root();
    }
    svc::Sound("SoundVoice", {cur});
    return;
  }
  eng::O(video).attach(lips.exists() ? lips : eng::Obj(root));
  // The first video stands at full alpha at once, because the root above it is still fading in.
  // Later ones fade in over a picture already visible.
  if (n == 1)
    eng::O(video).alpha(1);
  else
    Fade(video, eng::O(video).alpha(), 1, kVideoFadeIn);
  // The names are captured by copy and the state is fetched again, since the talk may have ended
  // or moved on by then. Phrase number and object must both still match before anything plays.
  eng::NextFrame([video, cur, object, n] {
    // A skip within the frame leaves the voice unsaid.
    CommonImpl* impl = CommonImpl::Get();
    if (!impl) return;
    const Conversation& now = impl->conversation;
    if (!now.running() || now.dialog_count_txt != n || now.object_current != object) return;
    eng::Obj(video).video_play();
    svc::Sound("SoundVoice", {cur});
  });
}

void DialogCharacterHide(CommonImpl& impl);

// Arguments by place: 0 the object, 1 the phrase limit, 2 and 3 passed through to the widget, 4
// whether the room's SwitchFrase is called, 6 the name of the room's end operation. An end
// operation that is not a string counts as none.
void Show(CommonImpl& impl, const Args& a) {
  Conversation& c = impl.conversation;
  const std::string object = Arg(a, 0).str();
  // The phrase count lives on until EndFaded, so a click during the fade could otherwise still
  // advance the talk.
  if (c.ending) {
    eng::Log("common_impl.Show: the conversation " + c.object_current + " is ending");
    return;
  }
  if (!Arg(a, 1).is_number()) {
    eng::Log("common_impl.Show: no phrase limit for " + object);
    return;
  }
  c.object_current = object;
  c.max_number = Arg(a, 1).integer();
  c.func_after_frase = Arg(a, 4).truthy();
  c.end_trigger = Arg(a, 6).is_string() ? Arg(a, 6).str() : "";
  // A missing count is taken as 0. With a limit of 3, the calls give 1, 2 and 3: the first two
  // reach the widget, and the third only closes the talk. The limit is thus one more than the
  // phrases displayed.
  const int n = c.dialog_count_txt.value_or(0) + 1;
  c.dialog_count_txt = n;
  c.answer_text = "str_" + RoomWord() + "_" + object + "_" + std::to_string(n);
  c.continue_visible = true;
  PhraseVoice(c, n);
  if (n < *c.max_number) eng::CallIf(kWidget, "Show", {object, Arg(a, 2), Arg(a, 3)});
  // Also runs for the closing count, and has to come before the hide, which may clear the count at
  // once.
  if (c.func_after_frase) SwitchDialogFrase(c);
  if (n >= *c.max_number) DialogCharacterHide(impl);
}

void Start(CommonImpl& impl, const Args& a) {
  Conversation& c = impl.conversation;
  const std::string object = Arg(a, 0).str();
  // Nothing is touched before the start is taken: a refused one would leave
  // the HUD hidden and the sound ducked.
  if (!Arg(a, 1).is_number()) {
    eng::Log("common_impl.Start: no phrase limit for " + object);
    return;
  }
  // A start that comes during the fade is kept whole and run later with the same arguments. There
  // is one place to wait, and the first to take it keeps it.
  if (c.ending) {
    if (c.start_after_end) {
      eng::Log("common_impl.Start: " + object + " refused, a conversation already waits for the end of " +
               c.object_current);
      return;
    }
    c.start_after_end = a;
    return;
  }
  eng::CallIf("int_blackbartext", "Hide");
  eng::CallIf("interface", "DialogTaskHide", {"force"});
  SoundService::InterfaceSetVisible(false);
  impl.sound.VolumeFadingOn();
  c.DialogCharacterVoice = VoiceList(Arg(a, 6));
  c.continue_visible = false;
  OverTheRoom();
  const std::string root = RootName(object);
  if (eng::Exists(root)) {
    // The room stays locked until the fade's end gives the lock back. The callback asks for the
    // instance anew, as it may be gone by then.
    impl.LockRm(1);
    eng::O(root).attach(eng::Obj(svc::Shown()));
    Fade(root, 0, 1, kRootFade, [] {
      if (CommonImpl* i = CommonImpl::Get()) i->LockRm(0);
    });
  } else {
    // Without its picture the talk still runs, so that the story goes on.
    eng::Log("common_impl.Start: no dialog root " + root);
  }
  if (!c.dialog_character_loc.empty() && eng::Exists(c.dialog_character_loc))
    Fade(c.dialog_character_loc, 1, 0, kRootFade);
  if (eng::Exists(kInput)) eng::O(kInput).input(true).on(eng::Ev::Down, "int_dialog_character.ContinueClick(false)");
  // The running move on x is stopped first, or it would overwrite the new position. The offset
  // grows by half the width beyond 1024: at 1024 x is -359, at 1366 it is -359 - 171 = -530.
  if (eng::Exists(kChoice)) {
    eng::O(kChoice).stop_animation(eng::ch::kX);
    eng::O(kChoice).x(-359 - 0.5 * (eng::E().display().app_w - 1024));
  }
  eng::CallIf("interface", "DialogCharacterShow",
              {object, Arg(a, 1), Arg(a, 2), Arg(a, 3), Arg(a, 4), false, Arg(a, 5)});
}

// Final step of an end, run after the fade or directly when there is no picture. The ending flag
// falls last, because from then on new calls are accepted. A waiting start is left for
// StartAfterEnd.
void EndFaded(const std::vector<std::string>& videos) {
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) return;
  Conversation& c = impl->conversation;
  c.func_after_frase = false;
  c.max_number.reset();
  c.dialog_count_txt.reset();
  c.answer_text.reset();
  if (eng::Exists(kChoiceList))
    for (eng::Obj child : eng::O(kChoiceList).children()) child.alpha(0).input(false);
  for (const std::string& v : videos) TakeAway(v);
  c.DialogCharacterVoice.clear();
  c.ending = false;
}

// The conversation that waited for this end begins.
void StartAfterEnd(CommonImpl& impl) {
  Conversation& c = impl.conversation;
  if (c.ending || !c.start_after_end) return;
  // The arguments are taken out and the place emptied before Start runs, so the waiting talk
  // cannot begin twice.
  Args a = std::move(*c.start_after_end);
  c.start_after_end.reset();
  Start(impl, a);
}

void DialogCharacterHide(CommonImpl& impl) {
  Conversation& c = impl.conversation;
  if (c.ending) {
    eng::Log("common_impl.DialogCharacterHide: the conversation " + c.object_current + " is already ending");
    return;
  }
  // Read before anything is cleared: a hide with no phrase counted still tidies up but does not
  // call the room's end operation.
  const bool running = c.dialog_count_txt.has_value();
  // Set before the room's end operation is called: if that operation starts another talk, the
  // start waits, and if it hides again, the call is refused.
  c.ending = true;
  const std::string room = svc::Shown();
  const std::string root = RootName(c.object_current);
  // Video names are gathered now, since they depend on the shown room, which may differ when the
  // fade ends.
  std::vector<std::string> videos;
  for (const std::string& v : c.DialogCharacterVoice)
    if (!v.empty()) videos.push_back(VideoOf(v));

  svc::Sound("SoundVoice", {0});
  impl.sound.VolumeFadingOff();
  svc::Sound("SoundBackTheme", {true});
  // Only a conversation that runs has an end of its own, and it has one end.
  if (running && !c.end_trigger.empty() && eng::Has(room, c.end_trigger)) eng::Call(room, c.end_trigger);
  eng::CallIf("interface", "DialogCharacterHide");
  if (eng::Exists(kInput)) eng::O(kInput).input(false);

  if (eng::Exists(root)) {
    OverTheRoom();
    impl.LockRm(1);
    eng::O(root).baked(true);
    Fade(root, 1, 0, kRootFade, [root, videos] {
      eng::Obj(root).detach();
      CommonImpl* i = CommonImpl::Get();
      if (!i) return;
      // The lock is released before the waiting talk starts, because Start takes it again for its
      // own fade-in; the other order would unlock that one.
      i->LockRm(0);
      EndFaded(videos);
      StartAfterEnd(*i);
    });
  } else {
    EndFaded(videos);
  }
  // The figure that Start faded out returns, and its name is forgotten so that the next talk does
  // not fade it again unasked.
  if (!c.dialog_character_loc.empty()) {
    if (eng::Exists(c.dialog_character_loc)) Fade(c.dialog_character_loc, 0, 1, kRootFade);
    c.dialog_character_loc.clear();
  }
  SoundService::InterfaceSetVisible(true);
  // Acts only when the talk ended without a fade; otherwise the ending flag is still set and the
  // fade's callback does this. It follows the line that shows the interface, as Start hides it
  // again.
  StartAfterEnd(impl);
}

}  // namespace

void CommonImpl::DefineConversationOperations() {
  Def("Start", [this](const Args& a) -> Value {
    Start(*this, a);
    return {};
  });
  Def("Show", [this](const Args& a) -> Value {
    Show(*this, a);
    return {};
  });
  Def("ContinueClick", [this](const Args& a) -> Value {
    const Conversation& c = conversation;
    if (!c.running()) {
      eng::Log("common_impl.ContinueClick: no conversation runs");
      return {};
    }
    // Advances by calling Show with the stored values, so the limit, the SwitchFrase flag and the
    // end operation carry over from phrase to phrase.
    Show(*this, {c.object_current, *c.max_number, Value(), Value(), c.func_after_frase, Arg(a, 0),
                 c.end_trigger.empty() ? Value(false) : Value(c.end_trigger)});
    return {};
  });
  // Skipping takes the ordinary way out, so the room's end operation still runs for a talk that
  // has begun.
  Def("SkipClick", [this](const Args&) -> Value {
    DialogCharacterHide(*this);
    return {};
  });
  Def("DialogCharacterHide", [this](const Args&) -> Value {
    DialogCharacterHide(*this);
    return {};
  });
  Def("SwitchDialogFrase", [this](const Args&) -> Value {
    SwitchDialogFrase(conversation);
    return {};
  });

  auto opt = [](const auto& o) { return o ? Value(*o) : Value(); };
  DefField("object_current", [this] { return Value(conversation.object_current); });
  DefField("max_number", [this, opt] { return opt(conversation.max_number); });
  DefField("dialog_count_txt", [this, opt] { return opt(conversation.dialog_count_txt); });
  DefField("func_after_frase", [this] { return Value(conversation.func_after_frase); });
  DefField("end_trigger",
                [this] { return conversation.end_trigger.empty() ? Value(false) : Value(conversation.end_trigger); });
  DefField("answer_text", [this, opt] { return opt(conversation.answer_text); });
  DefField("DialogCharacterVoice", [this] { return Value(Json(conversation.DialogCharacterVoice)); });
  // An empty name is given to scripts as false, and a value that is not a string clears it, so
  // false can be read and written back unchanged.
  DefField("dialog_character_loc",
      [this] {
        return conversation.dialog_character_loc.empty() ? Value(false) : Value(conversation.dialog_character_loc);
      },
      [this](const Value& v) { conversation.dialog_character_loc = v.is_string() ? v.str() : ""; });
  DefField("continue_visible", [this] { return Value(conversation.continue_visible); },
      [this](const Value& v) { conversation.continue_visible = v.truthy(); });
}

}  // namespace game
