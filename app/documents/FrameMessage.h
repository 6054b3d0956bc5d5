#pragma once

// Message boxes of the frame, from the program's string table.
namespace frame {

// Icon kinds of the framework's box.
constexpr int kExclamation = 1;
constexpr int kInformation = 2;
constexpr int kQuestion = 3;
constexpr int kStop = 4;

// Shows text and title (string ids) with the buttons (framework bits) and
// answers the button chosen; with beep set, beeps first.
int message(int textId, int titleId, int buttons, int icon, bool beep = false);

// "Not implemented yet", for the commands whose documents are still to come.
void notImplemented();

}  // namespace frame
