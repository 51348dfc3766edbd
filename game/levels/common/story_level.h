// What the two story levels (the main story and the bonus chapter) share of
// their start: the interface they add, the refresh after the level load, and
// the engine of their tutorial tips.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/value.h"

namespace eng {
class Module;
}

namespace game {

// A fresh `game` table of a story level (its tips follow at their set-up).
void BuildStoryGame(const std::vector<std::string>& places, const std::vector<std::string>& progress,
                    const eng::Json& tasks);
// A level's widget: a plain widget (`adder` empty) or one that an adder of
// `interface` brings with its own type and path. Without a z order the
// framework picks one (the running count, the window stack's 1444, an
// adder's default).
struct WidgetRow {
  const char* type;
  const char* adder;
  std::optional<int> z;
};
// Adds the widgets in order; an adder that is not there adds nothing.
void AddWidgets(std::span<const WidgetRow> rows);
// The story levels' widgets, in their order and with their z orders.
void AddStoryWidgets();
// The interface state that depends on the loaded save: compound-item markers,
// the key task, the guide button's input, the player's name in conversations,
// found collectibles taken from the scenes, the sparkle masks of the gates.
void AfterStoryLoad();

struct TipArrow {
  double pos_x = 0, pos_y = 0, ang = 0;
  bool operator==(const TipArrow&) const = default;
};

// One tip: its record; its progress event and its text ("str_" + name) share
// its name.
struct TutorialRecord {
  std::string name;
  double pos_x = 0, pos_y = 0;
  std::vector<TipArrow> arrows;
  bool lock = false;          // the bubble blocks the game until answered
  bool uncecked = false;      // offered without the common preconditions
  bool special = false;       // survives "skip"
  bool lock_widgets = false;  // the menu, map and guide buttons wait
  std::string gamemode_custom;      // a custom-mode switch that must be on
  std::optional<int> gamemodeoff;   // a game mode that turns the tip away
  eng::Json ToJson() const;
  bool operator==(const TutorialRecord&) const = default;
};

// The tips of one level module. The level offers tips through their `first`
// operations; the bubble's answers come back through `Tutorial_Click`.
class Tutorials {
 public:
  Tutorials(std::vector<TutorialRecord> records, std::string question = "tutorial_question");

  // Writes `tutorial_progress`, appends the tips' events to `progress_names`
  // and forgets the tip on screen.
  void Setup();

  const TutorialRecord* Find(const std::string& name) const;
  const std::vector<TutorialRecord>& records() const { return records_; }
  const std::string& current() const { return current_; }
  void set_current(const std::string& name) { current_ = name; }

  // The main story's common road of every offer: the game-mode rules, the
  // tip on screen released, the tip placed from its record (offsets: the
  // bubble's x, then each arrow's x) and shown. Whether it was shown.
  bool Offer(const std::string& name, const std::vector<double>& offsets = {});
  // The bonus chapter's show step: the tip becomes current before its mode
  // flags are tested, and offsets stay in its record.
  bool ShowStep(const std::string& name, const std::vector<double>& offsets = {});
  // The bonus chapter's game-mode check.
  bool GameModeCheck(const std::string& name);
  // The confirming answer: the current tip done and closed.
  void Close();
  // Undoes what showing the current tip set up, without marking it done.
  void Release();
  // "no": every tip done. "skip": the current tip and every tip that is not
  // special done; the bubble shows no skip button from then on.
  void Disable();
  void SpecialDisable();
  void MarkAllDone();
  // The question tip's `first`: in the advanced and hardcore modes every tip
  // off; else (custom without tips: every tip done first) whether the
  // question is due, once `opening` is done.
  bool QuestionDue(const std::string& opening);
  // The question's "no": the bubble hidden, every tip off.
  void QuestionNo();

  // The main story's notification tips hold the panel on screen while they
  // explain it.
  bool panel_note() const { return panel_note_; }
  void HoldPanel(const std::string& tip);
  void LetPanelGo();

  // Whether the tip's input-taking menu, map and guide buttons get it back.
  static void WidgetsInput(bool on);
  void MarkDone(const std::string& event) const;
  static int GameMode();
  static bool CustomSwitch(const std::string& name);
  // Half the screen's extra width.
  static double Margin();
  // The x of an item's slot in the inventory bar, 0 when it is not there.
  static double SlotX(const std::string& item);

 private:
  // The record's mode flags turn the tip away in this mode: it is done.
  bool TurnedAway(const TutorialRecord& r, int mode) const;
  void Place(const TutorialRecord& r, const std::vector<double>& offsets, bool keep);
  void Show(const TutorialRecord& r, double x, double y, const eng::Json& arrows) const;

  std::vector<TutorialRecord> records_;
  std::string question_;
  std::string current_;
  bool panel_note_ = false;
};

// Defines `tutorial_current`, `<tip>.first`, `<tip>.click`, `<tip>.click_no`
// (where given), `TutorialDisable` and `TutorialSpecialDisable` on a level
// module.
struct TipOps {
  std::string name;
  eng::Fn first, click, click_no;
};
void DefineTutorialOps(eng::Module& level, Tutorials& tips, std::vector<TipOps> ops);

}  // namespace game
