/*
 * Watches the key presses that reach the window itself and turns plain Return, Enter and Escape
 * into clicks on the two buttons it was given.
 */
#include "WindowKeys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace ombrel::util::ui {

WindowKeys::WindowKeys(QWidget *window, QPushButton *defaultButton, QPushButton *cancelButton)
    : QObject(window), m_window(window), m_default(defaultButton), m_cancel(cancelButton)
{
    if (m_default)
        m_default->setDefault(true);
}

void WindowKeys::install(QWidget *window, QPushButton *defaultButton, QPushButton *cancelButton)
{
    window->installEventFilter(new WindowKeys(window, defaultButton, cancelButton));
}

bool WindowKeys::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the window only when the widget with the focus (and each widget between)
    // left it unaccepted.
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The Enter key of the number pad carries KeypadModifier, so that one is ignored; with Ctrl,
    // Shift or Alt held the key passes on.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return false;
    QPushButton *button = nullptr;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        button = m_default;
    else if (key->key() == Qt::Key_Escape)
        button = m_cancel;
    else
        return false;
    if (button && button->isVisible() && button->isEnabled())
        button->click();
    // A hidden or disabled button still uses up its key; only where no button was given, or it has
    // been deleted, does the key go on.
    return button != nullptr;
}

} // namespace ombrel::util::ui
