// Readable notes: a small picture in a place that grows into a big, readable
// one over a darkened backdrop, and back; and the simpler two-picture
// scaling that scenes bind inside a zoom-in.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class CommonImpl;

// What a note does once it has opened. Every part is optional.
struct NoteReaction {
  std::string text;            // a black-bar remark
  std::function<void()> func;  // called once open
  std::function<void()> func_preopen, func_open, func_preclose, func_close;
};

// A note's sound: nothing for the default one, "" for none.
using NoteSound = std::optional<std::string>;

// The nearest ancestor of the object that is a place: a zoom-in,
// room, mini-game, hidden-object scene or compound-item view; "" when none.
std::string ObjGetOwnerZzRmMgHo(const std::string& obj);

class Notes {
 public:
  static constexpr double kTime = 0.45;
  static constexpr const char* kBackdrop = "spr_note_init_black_back";

  explicit Notes(CommonImpl& impl) : impl_(impl) {}

  // A level start: every note registers again.
  void Reset();

  void Init(const std::string& closed, const std::string& opened, NoteReaction reaction = {},
            NoteSound sfx_open = {}, NoteSound sfx_close = {});
  void RelaseLock(const std::string& closed);
  void Removable(const std::string& closed, std::function<void()> func_end = {});
  // The click on either picture; the animation time for an opening or a closing.
  std::optional<double> MDown(const std::string& closed, const std::string& opened, bool reset);
  void MEnter(const std::string& kind, const std::string& closed);
  void MLeave(const std::string& closed);
  void Hide();
  void SetActiveInScr(const std::string& closed, bool on);
  void Scale(const std::string& event, const std::string& source_name);

  // The big picture's name while a note is open, "" otherwise.
  const std::string& opened() const { return opened_; }
  // Every registered note: its small picture and its big one.
  std::vector<std::pair<std::string, std::string>> Registered() const;
  // Where each opened note lives, by its small and big names joined by "___".
  const std::map<std::string, std::string>& letters() const { return letters_; }

 private:
  struct Note {
    std::string closed, opened;
    NoteReaction reaction;
    NoteSound sfx_open, sfx_close;
  };
  struct SceneDown {
    std::function<void()> closed, opened;
  };
  Note* Find(const std::string& closed);
  bool Replay() const;
  void RecordPlace(const Note& n);
  void Open(Note& n);
  void Close(Note& n);
  void ResetNote(const Note& n);
  void MakeBackdrop();

  CommonImpl& impl_;
  std::map<std::string, Note> notes_;           // by small picture
  std::map<std::string, SceneDown> scene_down_;  // by small name + big name
  std::map<std::string, std::string> letters_;
  std::map<std::string, std::function<void()>> removable_;
  std::map<std::string, bool> active_in_scr_;
  std::string opened_;
  bool letters_made_ = false;
};

}  // namespace game
