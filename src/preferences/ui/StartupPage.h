#pragma once

#include "PreferencePage.h"

class QRadioButton;

namespace ombrel::preferences::ui {

// "Startup": what the main window shows when the program starts; one choice of four, so
// exactly one of the four settings is stored true.
class StartupPage : public PreferencePage
{
    Q_OBJECT
public:
    explicit StartupPage(QWidget *parent = nullptr);

    QString id() const override { return QStringLiteral("createStartupElement"); }
    bool apply() override;
    // Selects the Welcome screen.
    void restoreDefaults() override;

    QRadioButton *welcomeScreen() const { return m_welcome; }
    QRadioButton *connectionDialog() const { return m_connection; }
    QRadioButton *newConnectionWizard() const { return m_wizard; }
    QRadioButton *nothing() const { return m_nothing; }

private:
    QRadioButton *m_welcome = nullptr;
    QRadioButton *m_connection = nullptr;
    QRadioButton *m_wizard = nullptr;
    QRadioButton *m_nothing = nullptr;
};

} // namespace ombrel::preferences::ui
