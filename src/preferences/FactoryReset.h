#pragma once

#include <QString>
#include <QStringList>

namespace ombrel::preferences {

// "Factory Reset" of the Preferences window: nothing is deleted while the program runs.
// When the process ends, after the main window's last save of the settings, the settings
// file, its backup, the statement history, the scheduler log ("scheduler.txt") and the
// scheduler log's rolled-over copies ("<yyyyMMddhhmmss>scheduler.txt") are removed, so that
// the next start begins with new settings.
class FactoryReset
{
public:
    static void scheduleAtExit();
    // The rolled-over copies of the scheduler log in the folder.
    static QStringList rolledOverSchedulerLogs(const QString &folder);
};

} // namespace ombrel::preferences
