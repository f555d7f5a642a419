#pragma once

#include "log/LogPane.h"

#include <QPointer>

#include <QPlainTextEdit>

namespace ombrel::log::ui {

// Shows an operation log in a text widget: registered with a LogListener, it appends each
// line unchanged at the end of the widget's text and scrolls to it. It is a child of the
// widget, so it goes away with it.
class LogTextPane : public LogPane
{
    Q_OBJECT
public:
    explicit LogTextPane(QPlainTextEdit *text);

    void appendText(const QString &text) override;
    QPlainTextEdit *textWidget() const { return m_text; }

private:
    QPointer<QPlainTextEdit> m_text;
};

} // namespace ombrel::log::ui
