#pragma once

#include "PreferencePage.h"

class QCheckBox;

namespace ombrel::preferences::ui {

// "Logging": whether the operation log of each connection is also written to its log file.
// The logs read the setting for every line, so a change applies to the next line.
class LoggingPage : public PreferencePage
{
    Q_OBJECT
public:
    explicit LoggingPage(QWidget *parent = nullptr);

    QString id() const override { return QStringLiteral("createLogTab"); }
    bool apply() override;
    // Ticks "Log to file" (stored only with Apply or OK).
    void restoreDefaults() override;

    QCheckBox *logToFile() const { return m_box; }

private:
    QCheckBox *m_box = nullptr;
};

} // namespace ombrel::preferences::ui
