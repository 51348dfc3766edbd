#include "game/levels/common/ld_hub.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"

namespace game {

namespace {
// Stand-ins for a moment without a running `common_impl`, kept per engine.
class HubStandIns : public eng::Module {
 public:
  // The name must match the one Stand looks up; otherwise Stand would make a new module at each
  // call.
  HubStandIns() : eng::Module("__ld_hubs") {}
  LdHub ld;
  IntHub intf;
};

// Made on first use and handed to the engine's module table, which is why it lives per engine and
// is no static object here.
HubStandIns& Stand() {
  auto* s = eng::E().modules().Find<HubStandIns>("__ld_hubs");
  if (!s) s = static_cast<HubStandIns*>(eng::E().modules().Put(std::make_unique<HubStandIns>()));
  return *s;
}
}  // namespace

LdHub& ld() {
  CommonImpl* impl = CommonImpl::Get();
  LdHub* hub = impl ? impl->ld_hub() : nullptr;
  return hub ? *hub : Stand().ld;
}

IntHub& intf() {
  CommonImpl* impl = CommonImpl::Get();
  IntHub* hub = impl ? impl->int_hub() : nullptr;
  return hub ? *hub : Stand().intf;
}

bool LdHub::ZzCompleteCheck(const std::string& progress) { return impl_ && impl_->ZzCompleteCheck(progress); }

bool LdHub::ZzCompleteCheck(const std::string& place, const std::string& typep, bool no) {
  return impl_ && impl_->ZzCompleteCheck(place, typep, no);
}

bool LdHub::CheckRequirements(const Requirements& requirements) {
  return impl_ && impl_->CheckRequirements(requirements);
}

// With return_count the answer is CountDone's number, otherwise 1 or 0 for the whole check. A 0
// can also mean that no instance is there.
int LdHub::CheckRequirements(const Requirements& requirements, bool return_count) {
  if (!impl_) return 0;
  if (return_count) return impl_->CountDone(requirements);
  return impl_->CheckRequirements(requirements) ? 1 : 0;
}

bool LdHub::CheckRequirementsLast(const Requirements& requirements) {
  return impl_ && impl_->CheckRequirementsLast(requirements);
}

void LdHub::ShCur(int cursor) {
  if (impl_) impl_->ShCur(cursor);
}

void LdHub::CopyObj(const std::string& fromname, const std::string& toname, const std::string& obj_type,
                    const std::string& attachto) {
  if (impl_) impl_->CopyObj(fromname, toname, obj_type, attachto);
}

// An empty name is refused here because the overload below passes "" to the instance for a timer
// without a name. A refused timer never runs its endtrig.
void LdHub::StartTimer(const std::string& timer_name, double time, std::function<void()> endtrig, bool locked) {
  if (!impl_) return;
  if (timer_name.empty()) {
    eng::Log("StartTimer: a named timer needs a name");
    return;
  }
  impl_->StartTimer(timer_name, time, std::move(endtrig), locked);
}

void LdHub::StartTimer(double time, std::function<void()> endtrig, bool locked) {
  if (impl_) impl_->StartTimer("", time, std::move(endtrig), locked);
}

// Without an instance this gives true, where ShowBbtOpn or ApplyCheck gives false, so a caller
// that goes on only after a true Lock is not stopped.
bool LdHub::Lock(int state) { return impl_ ? impl_->Lock(state) : true; }

void LdHub::LockRm(int state) {
  if (impl_) impl_->LockRm(state);
}

void LdHub::LockCustom(const std::string& name, int state) {
  if (impl_) impl_->LockCustom(name, state);
}

// The line is written by Common, not by the instance, so both must be there; impl_ serves only as
// the switch.
void LdHub::LogTrace(const eng::Args& values) {
  if (!impl_) return;
  if (Common* c = Common::Get()) c->LogTrace(values);
}

void LdHub::ShowBbt(const std::string& id, const std::string& character, const std::string& voice) {
  if (impl_) impl_->ShowBbt(id, character, voice);
}

bool LdHub::ShowBbtOpn(const std::string& room) { return impl_ && impl_->ShowBbtOpn(room); }

// This and NumberFromString call static functions, so they work without a running instance.
std::vector<std::string> LdHub::StringDivide(const std::string& text) { return CommonImpl::StringDivide(text); }

std::optional<long long> LdHub::NumberFromString(const std::string& text) {
  return CommonImpl::NumberFromString(text);
}

void LdHub::SetWidgetsVisible(const eng::Value& list, const eng::Value& visible, bool fast) {
  if (impl_) impl_->SetWidgetsVisible(list, visible, fast);
}

bool LdHub::ApplyCheck(const std::string& obj, const std::string& zone, bool inzz, const std::string& parent) {
  return impl_ && impl_->ApplyCheck(obj, zone, inzz, parent);
}

void LdHub::CloseSubRoom() {
  if (impl_) impl_->CloseSubRoom();
}

// A replacement, when set, takes the whole call, even without an instance, and must run `end`
// itself. With neither of the two, `end` is dropped uncalled, so a step waiting on it would not go
// on.
void LdHub::AnimPlay(const std::string& obj, const std::string& seq, std::function<void()> end) {
  if (anim_play_replacement) {
    anim_play_replacement(obj, seq, std::move(end));
    return;
  }
  if (impl_) impl_->AnimPlay(obj, seq, std::move(end));
}

void LdHub::FxAnmObj(const std::string& obj, bool with_no_delete, const eng::KeyList& anim_table) {
  if (impl_) impl_->FxAnmObj(obj, with_no_delete, anim_table);
}

// An empty string means that no instance was there to make the effect; check it before using the
// result as an object's name.
std::string LdHub::FxBlickAnmObj(const std::string& obj, bool with_sound, const std::string& resource,
                                 bool dont_clear_particle) {
  return impl_ ? impl_->FxBlickAnmObj(obj, with_sound, resource, dont_clear_particle) : "";
}

void LdHub::mmgZoomInit(const std::string& prg, const std::string& sfx_zoom_in, const std::string& sfx_zoom_out,
                        const std::string& prg_off_init) {
  if (impl_) impl_->mmgZoomInit(prg, sfx_zoom_in, sfx_zoom_out, prg_off_init);
}

bool LdHub::IsLastActionLeft(const Requirements& events) { return impl_ && impl_->IsLastActionLeft(events); }

// Takes the raw values as they come; the calls below first turn the video into its Key and the two
// progress lists into one set of Conditions.
void LdHub::VidStaticInit(const eng::Value& video, const eng::Value& owners, const eng::Value& sfx,
                          const eng::Value& delay, const eng::Value& prg_true, const eng::Value& prg_false,
                          const eng::Value& sfx_rnd, const std::string& root) {
  if (impl_) impl_->videos.Init(video, owners, sfx, delay, prg_true, prg_false, sfx_rnd, root);
}

// The key and conditions are built the same way as in Pause, Continue and ResetVideo, so the same
// arguments address the same video in all four.
void LdHub::VidStaticPlay(const eng::Value& video, const eng::Value& prg_true, const eng::Value& prg_false,
                          bool keep_current) {
  if (impl_)
    impl_->videos.Play(SceneryVideos::Key(video), SceneryVideos::Conditions(prg_true, prg_false), keep_current);
}

void LdHub::VidStaticPause(const eng::Value& video, const eng::Value& prg_true, const eng::Value& prg_false) {
  if (impl_) impl_->videos.Pause(SceneryVideos::Key(video), SceneryVideos::Conditions(prg_true, prg_false));
}

void LdHub::VidStaticContinue(const eng::Value& video, const eng::Value& prg_true, const eng::Value& prg_false) {
  if (impl_) impl_->videos.Continue(SceneryVideos::Key(video), SceneryVideos::Conditions(prg_true, prg_false));
}

void LdHub::VidStaticReset(const eng::Value& video, const eng::Value& prg_true, const eng::Value& prg_false) {
  if (impl_) impl_->videos.ResetVideo(SceneryVideos::Key(video), SceneryVideos::Conditions(prg_true, prg_false));
}

void LdHub::VidStaticDetach(const eng::Value& video) {
  if (impl_) impl_->videos.Detach(SceneryVideos::Key(video));
}

void LdHub::VidStaticAttach(const eng::Value& video) {
  if (impl_) impl_->videos.Attach(SceneryVideos::Key(video));
}

void LdHub::VidStaticHide(const eng::Value& video, double time) {
  if (impl_) impl_->videos.Hide(SceneryVideos::Key(video), time);
}

// An alpha left out is passed on as an empty optional, which stays distinct from an alpha of 0.
void LdHub::VidStaticShow(const eng::Value& video, double time, std::optional<double> alpha) {
  if (impl_) impl_->videos.Show(SceneryVideos::Key(video), time, alpha);
}

// The callbacks are moved on, so the notes own them afterwards; without an instance they are
// dropped with the call.
void LdHub::NoteInit(const std::string& closed, const std::string& opened, NoteReaction bbt_reaction,
                     NoteSound sfx_open, NoteSound sfx_close) {
  if (impl_) impl_->notes.Init(closed, opened, std::move(bbt_reaction), std::move(sfx_open), std::move(sfx_close));
}

void LdHub::NoteRelaseLock(const std::string& closed) {
  if (impl_) impl_->notes.RelaseLock(closed);
}

void LdHub::NoteRemovable(const std::string& closed, std::function<void()> func_end) {
  if (impl_) impl_->notes.Removable(closed, std::move(func_end));
}

void LdHub::PlayGetSound() {
  if (impl_) impl_->sound.GetSound();
}

// Does not depend on impl_. A missing cheater module gives false before any call is made, and an
// empty answer from it counts as false too.
bool LdHub::IsLdCheater() const { return eng::Mod("cheater") && eng::CallIf("cheater", "IsLdCheater").truthy(); }

void LdHub::MicroClick(const std::string& type, std::optional<double> z, std::optional<double> delay,
                       std::optional<int> max, std::optional<double> life) {
  if (impl_) impl_->MicroClick(type, z, delay, max, life);
}

void LdHub::SetGHOMask() {
  if (impl_) impl_->SetGHOMask();
}

void LdHub::SetMinibackPostfixForRoom(const std::string& room, const std::string& postfix, const std::string& type) {
  if (impl_) impl_->SetMinibackPostfixForRoom(room, postfix, type);
}

// An empty string comes back without an instance, so a caller can append the result as it is.
std::string LdHub::GetMinibackPostfixForRoom(const std::string& room, const std::string& type) const {
  return impl_ ? impl_->GetMinibackPostfixForRoom(room, type) : "";
}

void IntHub::MapImpl::LockRoom(const std::string& key) const {
  // A local copy of the table: changing it alone has no effect on the map until it is handed back
  // below.
  eng::Json rooms = map_rooms().json();
  // No map running: nothing to lock.
  if (!rooms.is_object()) return;
  auto row = rooms.find(key);
  // The row must be an array with at least two elements, since its second one is written. A row of
  // one is traced and left alone.
  if (row == rooms.end() || !row->is_array() || row->size() < 2) {
    eng::Log("map_rooms: no row " + key + " to lock");
    return;
  }
  (*row)[1] = 1;
  // Hands back the whole table with one element changed: a row whose second element was 0 now has
  // 1 there, and the other rows go back as they were read.
  map_rooms({rooms});
}

// An op that is not live gives an empty Value and calls nothing, so a result must be tested before
// it is read, as LockRoom does with is_object.
eng::Value HubOp::operator()(const eng::Args& args) const {
  return live_ ? eng::CallIf(module_, op_, args) : eng::Value();
}

// Same switch as the plain call, but through eng::Call in place of eng::CallIf.
eng::Value HubOp::Traced(const eng::Args& args) const {
  return live_ ? eng::Call(module_, op_, args) : eng::Value();
}

// False for an op that is not live, even when the module itself offers it.
bool HubOp::Has() const { return live_ && eng::Has(module_, op_); }

}  // namespace game
