#include "AdScreen.h"

#include "NewEntry.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace ombrel::editors::newentry::ui {

AdScreen::AdScreen(NewEntry *newEntry, QLabel *topLabel_1, QPushButton *finishButton, QLabel *topLabel, bool backFlag)
    : m_newEntry(newEntry), m_topLabel_1(topLabel_1), m_finishButton(finishButton), m_topLabel(topLabel),
      m_backFlag(backFlag)
{
}

AdScreen::~AdScreen() = default;

void AdScreen::createComposite(QWidget *parent, QPushButton *finishButton)
{
    m_finishButton = finishButton;
    build(parent);
}

void AdScreen::updateStatus(const QString &message, bool error, bool red)
{
    if (m_topLabel_1) {
        m_topLabel_1->setText(message);
        m_topLabel_1->setStyleSheet(error && red ? QStringLiteral("color: red;") : QString());
    }
    if (!error && m_topLabel)
        m_topLabel->setStyleSheet(QString());
    if (m_finishButton)
        m_finishButton->setEnabled(!error);
}

QList<browser::OmbrelAttribute> &AdScreen::rows() const
{
    return m_newEntry->latestAttributeArray();
}

bool AdScreen::adam() const
{
    return m_newEntry->adam();
}

bool AdScreen::hasRow(const QString &name) const
{
    for (const browser::OmbrelAttribute &row : rows()) {
        if (row.attribute.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void AdScreen::appendRow(const QString &name)
{
    rows().append(browser::OmbrelAttribute(name, QString()));
}

void AdScreen::setRowValue(const QString &name, const QString &value)
{
    for (browser::OmbrelAttribute &row : rows()) {
        if (row.attribute.compare(name, Qt::CaseInsensitive) == 0)
            row.value = value;
    }
}

} // namespace ombrel::editors::newentry::ui
