#pragma once

#include <QObject>
#include <QString>

namespace ombrel::shell {

// Tells the fields that show the maximum-results value (the main window's tool bar and the SQL
// pane of the tab in front) that it changed: OmbrelMainApp::updateMaximumText emits it, from
// whichever thread set the value. Receivers on the UI thread get it queued when it comes from
// a worker, so that every field shows the one limit in force.
class MaximumTextNotifier : public QObject
{
    Q_OBJECT
public:
    static MaximumTextNotifier *instance();
    void notifyChanged(const QString &text) { Q_EMIT changed(text); }

Q_SIGNALS:
    void changed(const QString &text);

private:
    MaximumTextNotifier() = default;
};

} // namespace ombrel::shell
