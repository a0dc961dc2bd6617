#pragma once
// The edge of every command of the windows: nothing a command throws may end
// the program and take the user's unsaved work with it.
#include <functional>

#include <QString>

class QWidget;

namespace valorin {

// Runs body, the whole of one command (a button, a menu entry, a page turn, a
// key of the cell editor). An exception that escapes it, of whatever type,
// ends the command there: a warning message through the seams, titled with
// the command's caption, names what went wrong and says that the program
// goes on. The record stays as the command left it when it stopped, and
// nothing is undone: every step before the failure (an editor's commit, a
// capture) had its ordinary effect. Never throws.
void RunCommand(QWidget* parent, const QString& caption, const std::function<void()>& body) noexcept;

} // namespace valorin
