#include <gtest/gtest.h>

#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "tests/game/services2/services2_env.h"

namespace {

using game::CommonImpl;

// The set-up places the click areas at these points and the cases click on the same ones, so a
// change here moves both together.
constexpr eng::Point2 kContinue{512, 700}, kSkip{900, 700};
const char* const kEnd = "dlg_fxhall_fxsage_func_end";

struct Talk {
  sv2::Log log = sv2::NewLog();
  sv2::StandIn* widget = nullptr;
};

// The hall with the sage: its SwitchFrase and end operation write to the
// log beside the conversation widget's calls.
Talk ToHallWithSage(qvtest::GameEnv& env) {
  Talk t;
  // Events and room hooks must be set before StartLevel, because the level start is what uses
  // them.
  env.hooks().events = {"opn_fxhall", "dlg_fxhall_fxsage"};
  // The lambdas outlive this function, so they capture a copy of the handle; a reference to the
  // local Talk could be left dangling after the return.
  sv2::Log log = t.log;
  env.hooks().init["rm_fxhall"] = [log] {
    eng::Module* hall = eng::Mod("rm_fxhall");
    hall->Def("SwitchFrase", [log](const eng::Args& a) -> eng::Value {
      log->push_back("SwitchFrase(" + a[0].debug() + ", " + a[1].debug() + ")");
      CommonImpl::Get()->conversation.continue_visible = true;
      return {};
    });
    hall->Def(kEnd, [log](const eng::Args&) -> eng::Value {
      log->push_back("end");
      game::cmn().SetEventDone("dlg_fxhall_fxsage");
      return {};
    });
  };
  env.StartLevel();
  // These cases hear the conversation through a recording stand-in of the
  // widget; the level's own widget goes first.
  eng::O("int_dialog_character").del();
  t.widget = &sv2::AddStandIn("int_dialog_character", {"Show", "Hide", "ContinueClick", "SkipClick"}, t.log);
  // Reads the conversation at the moment Show is called, so the log proves that the text and the
  // continue flag were set before the widget was told to show them. A text that is not set appears
  // as "-".
  t.widget->answers["Show"] = [log](const eng::Args&) -> eng::Value {
    const auto& c = CommonImpl::Get()->conversation;
    log->push_back("text " + c.answer_text.value_or("-") + (c.continue_visible ? " continue" : " choice"));
    return {};
  };
  t.widget->answers["ContinueClick"] = [](const eng::Args& a) { return eng::Call("common_impl", "ContinueClick", a); };
  t.widget->answers["SkipClick"] = [](const eng::Args&) { return eng::Call("common_impl", "SkipClick"); };
  eng::Obj w("int_dialog_character");
  // Unlike the skip area below, this one gets no handler here; the Continue clicks of the first
  // case arrive only because the conversation connects it.
  eng::Create(eng::Kind::Sprite, "obj_int_dialog_character_input", w).pos(kContinue.x, kContinue.y).size(400, 60);
  eng::Create(eng::Kind::Sprite, "obj_int_dialog_character_skip", w)
      .pos(kSkip.x, kSkip.y)
      .size(100, 60)
      .input(true)
      .on(eng::Ev::Down, "int_dialog_character.SkipClick()");
  // Made without a parent: the start of the talk hangs the picture into the room, and its end
  // takes it out again.
  eng::Create(eng::Kind::Sprite, "dlg_fxhall_fxsage").size(1024, 768);
  return t;
}

// The limit passed is one more than the number of phrases, since it is the number at which the
// talk ends: with 3 phrases the last Continue leads to number 4, which runs SwitchFrase and then
// the end operation but shows no text. Entry n - 1 of the voices belongs to phrase n.
void StartSage(int phrases, eng::Json voices = eng::Json::array()) {
  eng::Call("common_impl", "Start", {"fxsage", phrases + 1, eng::Value(), eng::Value(), true, kEnd, voices});
}

TEST(Conversation, PlayedThroughOrSkippedAtAnyPhraseEndsOnce) {
  const int kPhrases = 3;
  // 0 plays every phrase through; k skips on phrase k.
  for (int skip_at : {0, 1, 2, 3}) {
    qvtest::GameEnv env;
    Talk t = ToHallWithSage(env);
    StartSage(kPhrases);
    // The room lock holds the clicks while the picture fades in.
    EXPECT_TRUE(eng::O("obj_int_lock_room").input()) << skip_at;
    env->Advance(1.0);
    EXPECT_FALSE(eng::O("obj_int_lock_room").input()) << skip_at;
    EXPECT_EQ(eng::O("dlg_fxhall_fxsage").parent().name(), "rm_fxhall") << skip_at;
    EXPECT_TRUE(eng::O("obj_int_dialog_character_input").input()) << skip_at;
    // Every Continue reaches the conversation through the widget's own ContinueClick.
    const std::string kShow = "int_dialog_character.Show(fxsage, nil, nil)";
    const std::string kContinueClick = "int_dialog_character.ContinueClick(false)";
    std::vector<std::string> want;
    const int last = skip_at ? skip_at : kPhrases;
    for (int n = 1; n <= last; ++n) {
      // Start itself shows the first phrase, so only the later ones need a click.
      if (n > 1) {
        env->input().Down(kContinue);
        want.push_back(kContinueClick);
      }
      want.push_back(kShow);
      want.push_back("text str_fxhall_fxsage_" + std::to_string(n) + " continue");
      want.push_back("SwitchFrase(fxsage, " + std::to_string(n) + ")");
    }
    // The two ways out differ by one step. Skipping on phrase 2 logs two shown phrases, then
    // SkipClick and the end, while playing to the end also runs SwitchFrase for number 4 first.
    // Both must run the end operation before Hide.
    if (skip_at) {
      env->input().Down(kSkip);
      want.push_back("int_dialog_character.SkipClick()");
    } else {
      env->input().Down(kContinue);
      want.push_back(kContinueClick);
      want.push_back("SwitchFrase(fxsage, " + std::to_string(kPhrases + 1) + ")");
    }
    want.push_back("end");
    want.push_back("int_dialog_character.Hide()");
    const std::vector<std::string> got = *t.log;
    EXPECT_EQ(got, want) << "skip at " << skip_at;

    // Further clicks while the root fades and after it change nothing.
    eng::Call("common_impl", "SkipClick");
    // Called directly because the click area has stopped taking input; a real click would only
    // test that flag and not the conversation's own refusal to end twice.
    eng::Call("common_impl", "ContinueClick", {false});
    EXPECT_FALSE(eng::O("obj_int_dialog_character_input").input());
    env.Settle();
    eng::Call("common_impl", "ContinueClick", {false});
    EXPECT_EQ(sv2::Count(t.log, "end"), 1u) << skip_at;
    EXPECT_TRUE(game::cmn().IsEventDone("dlg_fxhall_fxsage"));
    const auto& c = CommonImpl::Get()->conversation;
    // Both counters are emptied at the end but the name in object_current stays, so only the
    // counters tell whether a talk is running.
    EXPECT_FALSE(c.dialog_count_txt.has_value());
    EXPECT_FALSE(c.max_number.has_value());
    EXPECT_EQ(c.object_current, "fxsage");
    EXPECT_FALSE(eng::O("dlg_fxhall_fxsage").parent().exists());
  }
}

TEST(Conversation, VoicesAndLipSyncVideosFollowThePhrases) {
  qvtest::GameEnv env;
  Talk t = ToHallWithSage(env);
  eng::Obj frame = eng::Create(eng::Kind::Node, "obj_fxsage_frame", eng::O("dlg_fxhall_fxsage"));
  eng::Obj lips = eng::Create(eng::Kind::Node, "dlg_fxhall_fxsage_lipsing_root", frame);
  lips.tag("talk");
  // The video's name follows from the voice's: in aud_fxhall_sage_1_voc the aud_ becomes vid_, and
  // vid_fxhall_ goes in front. It starts at alpha 0 so that the check for 1 shows the talk made it
  // visible.
  eng::Obj video = eng::Create(eng::Kind::Video, "vid_fxhall_vid_fxhall_sage_1_voc");
  video.alpha(0);
  svtest::Spy voice("common_impl", {"SoundVoice", "SoundBackTheme"});
  // Phrases 1 and 2 share a recording, and the recording of phrase 3 has no video, which covers
  // the steps of going on unbroken and of changing to a voice alone.
  StartSage(3, {"aud_fxhall_sage_1_voc", "aud_fxhall_sage_1_voc", "aud_fxhall_sage_3_voc"});

  EXPECT_EQ(video.parent().name(), lips.name());
  EXPECT_EQ(video.alpha(), 1);
  EXPECT_TRUE(voice.calls().empty()) << "voice and video start one frame later";
  env->Frame();
  EXPECT_EQ(voice.calls(), std::vector<std::string>{"SoundVoice(aud_fxhall_sage_1_voc)"});
  EXPECT_TRUE(video.video_playing());

  // The same recording spoken on: nothing stops, nothing starts again.
  eng::Call("common_impl", "ContinueClick", {false});
  env->Frame();
  EXPECT_EQ(voice.calls().size(), 1u);
  EXPECT_TRUE(video.video_playing());

  // A voice without its video: the old one goes, the new voice speaks at once.
  eng::Call("common_impl", "ContinueClick", {false});
  // No frame runs before this check: with no video to keep in step with, the new voice does not
  // wait. SoundVoice(0) silences the old one first.
  EXPECT_EQ(voice.calls(), (std::vector<std::string>{"SoundVoice(aud_fxhall_sage_1_voc)", "SoundVoice(0)",
                                                     "SoundVoice(aud_fxhall_sage_3_voc)"}));
  EXPECT_TRUE(svtest::Traced(env, "WARNING: Missing Lipsink >> dlg_fxhall_fxsage >> vid_fxhall_vid_fxhall_sage_3_voc"));
  // With nothing to play, the lip-sync node loses its tag and moves from the frame back to the
  // picture itself.
  EXPECT_EQ(lips.tag(), "");
  EXPECT_EQ(lips.parent().name(), "dlg_fxhall_fxsage");
  env->Advance(0.35);
  EXPECT_FALSE(video.parent().exists()) << "faded out and taken away";

  voice.clear();
  eng::Call("common_impl", "SkipClick");
  // The second music request is the end operation's SetEventDone.
  EXPECT_EQ(voice.calls(), (std::vector<std::string>{"SoundVoice(0)", "SoundBackTheme(true)", "SoundBackTheme(true)"}));
}

TEST(Conversation, ASkipWithinTheFirstFrameLeavesTheVoiceUnsaid) {
  qvtest::GameEnv env;
  Talk t = ToHallWithSage(env);
  eng::Obj video = eng::Create(eng::Kind::Video, "vid_fxhall_vid_fxhall_sage_1_voc");
  svtest::Spy voice("common_impl", {"SoundVoice"});
  StartSage(2, {"aud_fxhall_sage_1_voc"});
  // No frame has run since the start, so the voice is still waiting for its turn. The skip must
  // cancel that wait, or the sage would begin to speak after the talk is over; Settle gives a
  // forgotten start the time to show itself.
  eng::Call("common_impl", "SkipClick");
  env.Settle();
  EXPECT_EQ(voice.calls(), std::vector<std::string>{"SoundVoice(0)"});
  EXPECT_FALSE(video.video_playing());
  EXPECT_FALSE(video.parent().exists());
}

TEST(Conversation, TheHudFadesAndTheSoundDucksOnlyWhileItRuns) {
  qvtest::GameEnv env;
  Talk t = ToHallWithSage(env);
  // A reference into the display, so each call of volumes() reads the present levels.
  auto& vol = env->display().volume;
  auto volumes = [&] {
    return std::vector<double>{vol[static_cast<int>(eng::SoundChannel::Music)],
                               vol[static_cast<int>(eng::SoundChannel::Voice)],
                               vol[static_cast<int>(eng::SoundChannel::Ambience)]};
  };
  // All three levels differ from the ducked ones (0.2, 0.7 and 0.6), so both the ducking and the
  // return are visible in each channel.
  vol[static_cast<int>(eng::SoundChannel::Music)] = 0.8;
  vol[static_cast<int>(eng::SoundChannel::Voice)] = 0.8;
  vol[static_cast<int>(eng::SoundChannel::Ambience)] = 0.9;
  // A hide with no conversation before it leaves the volumes alone.
  eng::Call("common_impl", "DialogCharacterHide");
  env.Settle();
  EXPECT_EQ(volumes(), (std::vector<double>{0.8, 0.8, 0.9}));

  eng::Obj hint = eng::Create(eng::Kind::Sprite, "int_button_hint", eng::InterfaceRoot()).input(true);
  StartSage(1);
  // The sound ducks within the start itself, whereas the HUD needs its fade, for which the 0.31
  // seconds below are enough.
  EXPECT_EQ(volumes(), (std::vector<double>{0.2, 0.7, 0.6}));
  env->Advance(0.31);
  EXPECT_EQ(hint.alpha(), 0);
  EXPECT_FALSE(hint.input());
  EXPECT_TRUE(eng::O("int_dialog_character").visible()) << "the conversation widget stays";
  // With a single phrase, this one Continue ends the talk.
  eng::Call("common_impl", "ContinueClick", {false});
  env.Settle();
  EXPECT_EQ(volumes(), (std::vector<double>{0.8, 0.8, 0.9}));
  EXPECT_EQ(hint.alpha(), 1);
  EXPECT_TRUE(hint.input());
}

// A talk that begins or ends while a zoom-in is open (the room held still
// under it) closes the zoom-in, so that its picture fades and the lock lifts.
TEST(Conversation, AZoomInOpenAtATalksStartOrEndClosesSoThatItsLockLifts) {
  qvtest::GameEnv env;
  // The returned Talk can be dropped, since the room's operations and the Show answer keep their
  // own copies of the log handle.
  ToHallWithSage(env);
  eng::O("dlg_fxhall_fxsage").attach(eng::O("rm_fxhall"));
  game::Common::Get()->GotoSubRoom("zz_fxbox");
  env.Settle();
  ASSERT_TRUE(game::Common::Get()->IsInSubRoom());
  StartSage(1);
  env->Advance(2);
  EXPECT_FALSE(game::Common::Get()->IsInSubRoom());
  EXPECT_FALSE(eng::O("obj_int_lock_room").input());
  EXPECT_EQ(eng::O("dlg_fxhall_fxsage").alpha(), 1);
  // And one opened while the talk runs closes at its end.
  game::Common::Get()->GotoSubRoom("zz_fxbox");
  env.Settle();
  ASSERT_TRUE(game::Common::Get()->IsInSubRoom());
  eng::Call("common_impl", "ContinueClick", {false});
  env->Advance(2);
  EXPECT_FALSE(game::Common::Get()->IsInSubRoom());
  EXPECT_FALSE(eng::O("obj_int_lock_room").input());
  EXPECT_EQ(eng::O("dlg_fxhall_fxsage").alpha(), 0);
}

// The story goes on through a conversation that the end of the previous one
// starts: it opens once that end has faded, and a start that is refused
// changes nothing.
TEST(Conversation, TheNextConversationStartsFromTheEndOfThePrevious) {
  qvtest::GameEnv env;
  Talk t = ToHallWithSage(env);
  const char* const kEnd2 = "dlg_fxhall_fxpupil_func_end";
  // The room's end operation is replaced only after the set-up, because the room hook defines its
  // own during the level start and would overwrite an earlier one.
  eng::Module* hall = eng::Mod("rm_fxhall");
  hall->Def(kEnd, [&t, kEnd2](const eng::Args&) -> eng::Value {
    t.log->push_back("end");
    // Starts the next talk from inside the end of the first, while that one is still closing, so
    // the new start has to wait for the fade.
    eng::Call("common_impl", "Start", {"fxpupil", 2, eng::Value(), eng::Value(), true, kEnd2, eng::Json::array()});
    return {};
  });
  hall->Def(kEnd2, [&t](const eng::Args&) -> eng::Value {
    t.log->push_back("end2");
    return {};
  });
  eng::Create(eng::Kind::Sprite, "dlg_fxhall_fxpupil").size(1024, 768);
  eng::Obj hint = eng::Create(eng::Kind::Sprite, "int_button_hint", eng::InterfaceRoot()).input(true);
  auto& vol = env->display().volume;
  const int music = static_cast<int>(eng::SoundChannel::Music);
  vol[music] = 0.8;
  vol[static_cast<int>(eng::SoundChannel::Voice)] = 0.8;

  // A start without a number for its phrases is refused before it touches anything.
  size_t lines = env->trace().Count("no phrase limit");
  eng::Call("common_impl", "Start", {"fxsage", "two", eng::Value(), eng::Value(), true, kEnd, eng::Json::array()});
  env.Settle();
  EXPECT_EQ(env->trace().Count("no phrase limit"), lines + 1);
  EXPECT_EQ(vol[music], 0.8);
  EXPECT_EQ(hint.alpha(), 1);
  EXPECT_TRUE(hint.input());
  EXPECT_FALSE(eng::O("dlg_fxhall_fxsage").parent().exists());
  EXPECT_FALSE(eng::O("obj_int_lock_room").input());

  StartSage(1);
  env.Settle();
  eng::Call("common_impl", "ContinueClick", {false});
  // This one Settle covers both the fade of the first talk and the delayed opening of the second.
  env.Settle();
  // A reference to the live state, so the check after the second talk reads its end and not a copy
  // taken here.
  const auto& c = CommonImpl::Get()->conversation;
  EXPECT_EQ(c.object_current, "fxpupil");
  EXPECT_EQ(c.dialog_count_txt, 1);
  EXPECT_EQ(eng::O("dlg_fxhall_fxpupil").parent().name(), "rm_fxhall");
  EXPECT_EQ(eng::O("dlg_fxhall_fxpupil").alpha(), 1);
  EXPECT_FALSE(eng::O("dlg_fxhall_fxsage").parent().exists());
  EXPECT_EQ(vol[music], 0.2) << "ducked for the second conversation";
  EXPECT_EQ(hint.alpha(), 0);
  EXPECT_TRUE(eng::O("obj_int_dialog_character_input").input());

  eng::Call("common_impl", "ContinueClick", {false});
  env.Settle();
  EXPECT_EQ(sv2::Count(t.log, "end"), 1u);
  EXPECT_EQ(sv2::Count(t.log, "end2"), 1u);
  EXPECT_FALSE(c.dialog_count_txt.has_value());
  // Getting 0.8 back, and not 0.2, shows that the second talk did not take the ducked level of the
  // first for the one to restore.
  EXPECT_EQ(vol[music], 0.8);
  EXPECT_EQ(hint.alpha(), 1);
}

TEST(Conversation, TheFigureReturnsUnlessTheRoomKeepsItAway) {
  for (bool keep_away : {false, true}) {
    qvtest::GameEnv env;
    Talk t = ToHallWithSage(env);
    eng::Obj figure = eng::Create(eng::Kind::Anim, "anm_fxhall_sage", eng::O("rm_fxhall"));
    eng::Call("common_impl", "dialog_character_loc", {"anm_fxhall_sage"});
    StartSage(1);
    // Comes after the start, which has already taken up the figure: it still fades out in both
    // passes, but with the name cleared nothing is brought back at the end.
    if (keep_away) eng::Call("common_impl", "dialog_character_loc", {""});
    env->Advance(0.31);
    EXPECT_EQ(figure.alpha(), 0) << keep_away;
    eng::Call("common_impl", "ContinueClick", {false});
    env.Settle();
    EXPECT_EQ(figure.alpha(), keep_away ? 0 : 1) << keep_away;
    // Without an argument the operation reads the value; false shows that the end of the talk
    // forgets the figure, so the next talk does not inherit it.
    EXPECT_EQ(eng::Call("common_impl", "dialog_character_loc"), eng::Value(false)) << keep_away;
  }
}

}  // namespace
