#include "LoggingPage.h"

#include "preferences/Preferences.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace ombrel::preferences::ui {

using singletons::ReadWriteFileSingleton;

LoggingPage::LoggingPage(QWidget *parent) : PreferencePage(QStringLiteral("Logging"), paddedApply, parent)
{
    setObjectName(id());
    m_box = new QCheckBox(QStringLiteral("Log to file"), this);
    m_box->setChecked(ReadWriteFileSingleton::preferences().logToFile);
    body()->addWidget(m_box);
    finish();
}

bool LoggingPage::apply()
{
    ReadWriteFileSingleton::preferences().logToFile = m_box->isChecked();
    return true;
}

void LoggingPage::restoreDefaults()
{
    m_box->setChecked(true);
}

} // namespace ombrel::preferences::ui
