// Black-bar remarks: the hero's comments in the caption strip.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

// Remarks pass through ShowBbt, which brings the id to one form, drops it if the player has texts
// switched off, runs the debug hook and hands the text key to the interface's BBTShow. ShowBbtOpn
// and WrongApply only choose an id and then call ShowBbt, so the same rules hold for them. Texts
// can be off only in game mode 3, where the save's custom settings decide.
bool TextsShown() {
  const Json& rec = Save();
  if (Num(&rec, "gamemode", 0) != 3) return true;
  return Truthy(Find(rec, {"gamemode_custom", "text"}));
}

// The debug console's hooks on remarks, only while it is loaded.
void CheaterHook(const std::string& id) {
  if (!eng::Mod("cheater")) return;
  // The progress record of an item is looked up by its use: "need_key" becomes "use_key", while
  // other ids are looked up as they stand.
  std::string event = StartsWith(id, "need_") ? "use_" + id.substr(5) : id;
  bool has_record = ProgressRecord(prg().current, event) != nullptr;
  if (eng::CallIf("cheater", "InsertFastExecuter").truthy()) {
    eng::Log("cheater.InsertFastExecuterFunc " + event);
    if (has_record) {
      eng::CallIf("cheater", "InsertFastExecuterFunc", {event});
    } else {
      eng::Log("ERROR: cheater.InsertFastExecuterFunc prg not finded -> " + event);
      eng::CallIf("cheater", "InsertFastExecuter", {false});
    }
  } else if (eng::Has("cheater", "BbtPrg") && StartsWith(id, "need_") && has_record) {
    eng::Call("cheater", "BbtPrg", {event});
  }
}

}  // namespace

void CommonImpl::ShowBbt(const std::string& id_arg, const std::string& character, const std::string& voice,
                         const std::string& vid_changer, const eng::Value& func_end) {
  // "bbt_opn_lake" and "opn_lake" both end as the text key "bbt_opn_lake". An id that starts with
  // "str_" keeps its own key and gets no prefix.
  std::string id = StartsWith(id_arg, "bbt_") ? id_arg.substr(4) : id_arg;
  // Only a remark without a character is muted by the text setting; one with a character goes on
  // to be shown.
  if (character.empty() && !TextsShown()) return;
  CheaterHook(id);
  std::string text = StartsWith(id, "str_") ? id : "bbt_" + id;
  if (!character.empty()) {
    eng::CallIf("int_blackbartext_impl", "HideLipSink");
    bbt_character = character;
    bbt_voice = voice;
    bbt_voice_vid_changer = vid_changer;
    bbt_voice_func_end = func_end;
  }
  eng::CallIf("interface", "BBTShow", {text, Json::object()});
}

bool CommonImpl::ShowBbtOpn(const std::string& room) {
  std::vector<std::string> pieces = StringDivide(room);
  if (pieces.empty()) return false;
  const std::string& short_name = pieces.size() > 1 ? pieces[1] : pieces[0];
  const std::string id = "bbt_opn_" + short_name;
  // A lookup that gives back the key itself counts as a missing text, so the caller learns with
  // false that nothing was shown.
  if (eng::Str(id) == id) return false;
  ShowBbt("opn_" + short_name);
  return true;
}

void CommonImpl::WrongApply() {
  Json& table = Ensure(Save(), {"wrongapply"});
  if (!table.is_object()) table = Json::object();
  int last = Int(&table, "wrongapply", INT_MIN, INT_MAX, 0);
  int n = eng::RandInt(1, 4);
  // The draw repeats until it differs from the saved number, so the same remark never comes twice
  // running. With no valid number saved (0 by default) the first draw stands.
  if (last >= 1 && last <= 4)
    while (n == last) n = eng::RandInt(1, 4);
  table["wrongapply"] = n;
  ShowBbt("wrongapply_" + std::to_string(n));
}

void CommonImpl::DefineBbtOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("ShowBbt", [this](const Args& a) -> Value {
    ShowBbt(Arg(a, 0).str(), Arg(a, 1).is_string() ? Arg(a, 1).str() : "",
            Arg(a, 2).is_string() ? Arg(a, 2).str() : "", Arg(a, 3).is_string() ? Arg(a, 3).str() : "", Arg(a, 4));
    return {};
  });
  Def("ShowBbtOpn", [this](const Args& a) -> Value { return ShowBbtOpn(Arg(a, 0).str()); });
  Def("WrongApply", this, &CommonImpl::WrongApply);
}

}  // namespace game
