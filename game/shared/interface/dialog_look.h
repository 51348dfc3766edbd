// What the dialog widgets share: fades that take their share of the full
// time, label hit areas sized from their texts, frame grids laid out from a
// game half's constants, and the phone reports of the narrated dialogs.
#pragma once

#include <functional>
#include <string>

#include "engine/api.h"
#include "game/shared/interface/interface.h"

namespace game {

// From the object's alpha to `to`; `time` is the whole way, so a fade that
// starts part way takes its share. The end action runs when it arrives.
void FadeShare(const std::string& name, double to, double time, std::function<void()> end = {}, int interp = 0);
// From `from` to `to` in `time`, whatever the alpha is now.
void FadeFixed(const std::string& name, double from, double to, double time, std::function<void()> end = {},
               int interp = 0);

// A label's hit area from its text: w = drawn width + 10, h = drawn height
// + 10, from x -w and y -h / 2, w + 10 wide and h high.
void FitLabelRect(const std::string& area, const std::string& text);

// Lays out the frame grid "grd_" + `grid` at the size the interface gives
// for `impl`'s constants and that drawn size; returns that size.
GridSize LayOutGrid(const std::string& impl, const std::string& grid, double w, double h);

// Lowers the text's font size by 1 while it is drawn higher than `max_h`.
void ShrinkToHeight(const std::string& text, double max_h);

// The skip flag the narrated dialogs share in `port`.
void SetSkipClicked(bool on);
// Phone reports of a narrated dialog: opened (11) and closed (12, "yes"
// when a skip was clicked since the last report, which clears the flag).
void ReportDialogOpened(const std::string& object);
void ReportDialogClosed(const std::string& object);

// An operation's function argument: runs it when it is one.
void RunIf(const eng::Value& f);

}  // namespace game
