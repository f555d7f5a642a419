/*
 * Offers the four startup choices as radio buttons and maps them to four separate booleans in the
 * settings record. The constructor turns the booleans into one checked button and apply() turns
 * the buttons back into booleans, so both must cover the same four fields.
 */
#include "StartupPage.h"

#include "preferences/Preferences.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrel::preferences::ui {

using singletons::ReadWriteFileSingleton;

StartupPage::StartupPage(QWidget *parent) : PreferencePage(QStringLiteral("Startup"), paddedApply, parent)
{
    setObjectName(id());
    const Preferences &p = ReadWriteFileSingleton::preferences();
    // The group is exclusive by default, so checking one button clears the others; apply() relies
    // on this to store at most one true before its fallback.
    auto *group = new QButtonGroup(this);
    const auto radio = [this, group](const QString &text) {
        auto *r = new QRadioButton(text, this);
        group->addButton(r);
        body()->addWidget(r);
        return r;
    };
    m_welcome = radio(QStringLiteral("Show Welcome screen at startup"));
    m_connection = radio(QStringLiteral("Show connection dialog at startup"));
    m_wizard = radio(QStringLiteral("Show new connection wizard at startup"));
    m_nothing = radio(QStringLiteral("Donot show any of the above at startup"));
    // A record that holds more than one switch (edited by hand) shows the first of them.
    if (p.showWelcomeScreen)
        m_welcome->setChecked(true);
    else if (p.showConnectionDialog)
        m_connection->setChecked(true);
    else if (p.showNewConnectionWizard)
        m_wizard->setChecked(true);
    else if (p.showNothing)
        m_nothing->setChecked(true);
    finish();
}

bool StartupPage::apply()
{
    // All four fields are overwritten, so a record with both showConnectionDialog and showNothing
    // on, displayed as the connection dialog, comes out with showConnectionDialog alone.
    Preferences &p = ReadWriteFileSingleton::preferences();
    p.showWelcomeScreen = m_welcome->isChecked();
    p.showConnectionDialog = m_connection->isChecked();
    p.showNewConnectionWizard = m_wizard->isChecked();
    p.showNothing = m_nothing->isChecked();
    // Nothing chosen (a record with all four off): the Welcome screen, so one stays true.
    if (!p.showWelcomeScreen && !p.showConnectionDialog && !p.showNewConnectionWizard && !p.showNothing)
        p.showWelcomeScreen = true;
    return true;
}

void StartupPage::restoreDefaults()
{
    // Changes the page only; the record follows at the next apply().
    m_welcome->setChecked(true);
}

} // namespace ombrel::preferences::ui
