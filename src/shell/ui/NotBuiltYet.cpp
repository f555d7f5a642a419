/*
 * Names the command in a modal information box, which returns only after the user dismisses it.
 */
#include "NotBuiltYet.h"

#include <QMessageBox>

namespace ombrel::shell::ui {

void showNotInThisBuildYet(QWidget *parent, const QString &command)
{
    QMessageBox::information(parent, QStringLiteral("Not in this build yet"),
                             QStringLiteral("\"%1\" is not in this build yet.").arg(command));
}

} // namespace ombrel::shell::ui
