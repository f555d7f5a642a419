#include "ScheduleWizardPage.h"

#include "shell/ui/HelpLinks.h"
#include "util/ui/SWTResourceManager.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWizard>

namespace ombrel::schedulerjobs::ui {

ScheduleWizardPage::ScheduleWizardPage(const QString &pageName, const QString &title, const QString &description)
    : m_message(new QLabel), m_content(new QVBoxLayout)
{
    setObjectName(pageName);
    setTitle(title);
    setSubTitle(description);
    setPixmap(QWizard::LogoPixmap, util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                                         QStringLiteral("images/Scheduler_75x66.png")));
    m_message->setObjectName(QStringLiteral("pageMessage"));
    m_message->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addLayout(m_content, 1);
}

QString ScheduleWizardPage::message() const
{
    return m_message->text();
}

void ScheduleWizardPage::updateStatus(const QString &text)
{
    m_message->setText(text);
}

bool ScheduleWizardPage::isComplete() const
{
    return const_cast<ScheduleWizardPage *>(this)->canFlipToNextPage();
}

void ScheduleWizardPage::updateButtons()
{
    Q_EMIT completeChanged();
}

void ScheduleWizardPage::openHelp(QWidget *parent)
{
    shell::ui::HelpLinks::openHelpUrl(QStringLiteral("scheduleldapexporttoexcel.html"), parent);
}

} // namespace ombrel::schedulerjobs::ui
