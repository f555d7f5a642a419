#pragma once

#include <QString>

class QWidget;

namespace ombrel::shell::ui {

// The one message for a command that is in place but whose work is not part of this build
// yet: "<command>" is not in this build yet.
void showNotInThisBuildYet(QWidget *parent, const QString &command);

} // namespace ombrel::shell::ui
