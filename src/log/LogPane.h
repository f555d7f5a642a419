#pragma once

#include <QObject>
#include <QString>

namespace ombrel::log {

// A pane that shows the lines of an operation log (the Messages pane's text). The log calls
// it on the UI thread only; a pane that has been destroyed while still registered is skipped.
class LogPane : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Appends the text unchanged (no line end added) and shows its end.
    virtual void appendText(const QString &text) = 0;
};

} // namespace ombrel::log
