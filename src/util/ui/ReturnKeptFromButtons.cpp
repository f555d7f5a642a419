/*
 * The constructor clears the default marks of the kept buttons once. After that the event filter
 * checks each Return or Enter press that reaches the dialog and lets QDialog handle it only when
 * the current default button is not a kept one.
 */
#include "ReturnKeptFromButtons.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace ombrel::util::ui {

ReturnKeptFromButtons::ReturnKeptFromButtons(QDialog *dialog, const QList<QPushButton *> &kept)
    : QObject(dialog), m_dialog(dialog)
{
    for (QPushButton *button : kept) {
        if (!button)
            continue;
        button->setAutoDefault(false);
        button->setDefault(false);
        m_kept.append(button);
    }
}

void ReturnKeptFromButtons::install(QDialog *dialog, const QList<QPushButton *> &kept)
{
    dialog->installEventFilter(new ReturnKeptFromButtons(dialog, kept));
}

bool ReturnKeptFromButtons::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_dialog || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The button QDialog would press: the visible default one.
    for (QPushButton *button : m_dialog->findChildren<QPushButton *>()) {
        // Asked afresh at each press, since a button can be made the default again after the
        // constructor; true swallows the key.
        if (button->isDefault() && button->isVisible())
            return m_kept.contains(button);
    }
    return true;
}

} // namespace ombrel::util::ui
