#pragma once

#include <QDialog>
#include <QEventLoop>
#include <QPointer>

namespace ombrel::browser::properties::ui {

// Shows a window made with new without blocking the others (not modal) and returns only when
// it has been closed, with its result code; the window is deleted then. Its parent may go
// away meanwhile (the program closing): the wait ends and nothing is deleted twice.
inline int openAndWait(QDialog *dialog, bool modal = false)
{
    QPointer<QDialog> guard(dialog);
    dialog->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    QEventLoop loop;
    QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->show();
    loop.exec();
    if (!guard)
        return QDialog::Rejected;
    const int result = guard->result();
    delete guard.data();
    return result;
}

} // namespace ombrel::browser::properties::ui
