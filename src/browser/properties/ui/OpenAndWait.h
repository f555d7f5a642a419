#pragma once

#include <QDialog>
#include <QEventLoop>
#include <QPointer>

namespace ombrel::browser::properties::ui {

// Shows a window without blocking the others (not modal) and returns only when it has been
// closed, with its result code: the way the property windows and the chooser are opened.
inline int openAndWait(QDialog &dialog)
{
    dialog.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    loop.exec();
    return dialog.result();
}

} // namespace ombrel::browser::properties::ui
