#pragma once

#include <QString>
#include <QStringList>

namespace ombrel::shell::ui {
class OmbrelMainAppWindow;
}

namespace ombrel::sql::ui {

// The main window's commands on the SQL pane of the connection tab in front: " SQL ",
// "Run", "Font", "Open SQL", "Save SQL", "Save As...", "SQL History", "Undo Typing",
// "Redo Typing" and "Find/Replace". A pane command without a tab in front, or (except " SQL "
// and "SQL History") without its SQL pane, does nothing.
class SqlPaneCommands
{
public:
    // The object names of the actions these commands serve.
    static QStringList names();
    // Runs the command of that action; false for a name that is none of them.
    static bool run(shell::ui::OmbrelMainAppWindow &window, const QString &name);
};

} // namespace ombrel::sql::ui
