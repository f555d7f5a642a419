#pragma once

#include <QString>

class QWidget;

namespace ombrel::shell::ui {

// A command whose window the program did not connect: every command of the program installs
// its handler at start-up, so this is a fault of the program's set-up, never a state the user
// can reach. It is logged ("ombrel.message") and told as an error naming the command, never
// passed over in silence.
void showCommandUnavailable(QWidget *parent, const QString &command);


} // namespace ombrel::shell::ui
