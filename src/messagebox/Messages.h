#pragma once

#include "messagebox/Port.h"

#include <QString>
#include <QStringList>

namespace ombrel::messagebox {

// Telling the user something, and simple questions with button texts.
//
// Threads: callable from any thread. notifyLater never waits; notify and ask wait for the
// user (on the UI thread, or from a worker by handing the dialog to the UI thread).
class Messages : public Port<Messages>
{
public:
    enum class Severity { Information, Warning, Error };

    Messages() = default;
    virtual ~Messages() = default;

    // Tells the user something; returns when the user has seen it (or at once without UI).
    // The default writes one line to the error output.
    virtual void notify(Severity severity, const QString &title, const QString &text);

    // Tells the user something without waiting for them (shown later on the UI thread), for
    // callers that must not stop, such as a log write that failed.
    virtual void notifyLater(Severity severity, const QString &title, const QString &text);

    // Asks a question with the given button texts. Returns the index of the chosen button,
    // or -1 when nobody can answer (no UI, dialog closed). The default never prompts.
    virtual int ask(const QString &title, const QString &text, const QStringList &buttons);

    // "Error", "Warning", "Information".
    static QString severityText(Severity severity);
};

} // namespace ombrel::messagebox
