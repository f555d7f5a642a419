#include "CommandUnavailable.h"

#include "util/LogCategories.h"

#include <QMessageBox>

namespace ombrel::shell::ui {

void showCommandUnavailable(QWidget *parent, const QString &command)
{
    qCWarning(util::lcMessage, "command without a handler: %s", qPrintable(command));
    QMessageBox::critical(parent, QStringLiteral("Error Occured"),
                          QStringLiteral("\"%1\" could not be started: its window was not set up when the program "
                                         "started. Please report this fault.")
                              .arg(command));
}

} // namespace ombrel::shell::ui
