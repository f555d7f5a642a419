#pragma once

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace ombrel::util::ui {

// Gives a window that is not a QDialog (a Qt::Window widget with its own button bar) the keys
// of a dialog: Enter and Return press `defaultButton`, Escape presses `cancelButton`, as a
// QDialog does with its default button and reject(). A key that a child takes first (Return
// in a multi-line text, Escape closing an open list) stays the child's. Either button may be
// nullptr; a hidden or disabled button is not pressed. The filter lives as long as the window.
class WindowKeys : public QObject
{
public:
    static void install(QWidget *window, QPushButton *defaultButton, QPushButton *cancelButton);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowKeys(QWidget *window, QPushButton *defaultButton, QPushButton *cancelButton);
    QWidget *m_window;
    QPointer<QPushButton> m_default;
    QPointer<QPushButton> m_cancel;
};

} // namespace ombrel::util::ui
