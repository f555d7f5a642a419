#include "AdScreen.h"

#include "NewEntry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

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

std::optional<QString> AdScreen::lastRowText(const QString &name) const
{
    std::optional<QString> text;
    for (const browser::OmbrelAttribute &row : rows()) {
        if (row.attribute.compare(name, Qt::CaseInsensitive) == 0)
            text = row.value.value_or(QString());
    }
    return text;
}

QWidget *AdScreen::contentArea(QWidget *parent, const QString &objectName)
{
    auto *area = new QWidget(parent);
    area->setObjectName(objectName);
    if (parent->layout())
        parent->layout()->addWidget(area);
    return area;
}

QVBoxLayout *AdScreen::fieldColumn(QWidget *area)
{
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(10, 5, 10, 5);
    column->setSpacing(7);
    return column;
}

QLineEdit *AdScreen::addColumnField(QVBoxLayout *column, const QString &label, const QString &objectName)
{
    QWidget *area = column->parentWidget();
    column->addWidget(new QLabel(label, area));
    auto *field = new QLineEdit(area);
    field->setObjectName(objectName);
    column->addWidget(field);
    return field;
}

void AdScreen::closeColumn(QVBoxLayout *column)
{
    column->addWidget(new QLabel(column->parentWidget()));
    column->addStretch(1);
}

QGridLayout *AdScreen::fieldGrid(QWidget *area)
{
    auto *outer = new QVBoxLayout(area);
    outer->setContentsMargins(10, 5, 10, 5);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(8, 10, 8, 10);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(9);
    outer->addLayout(grid);
    outer->addStretch(1);
    return grid;
}

void AdScreen::askForAttributes()
{
    if (m_topLabel_1)
        m_topLabel_1->setText(
            QStringLiteral("Please provide value for the attributes. Enter at least the required fields marked with *"));
}

void AdScreen::restoreText(QLineEdit *field, const std::optional<QString> &text)
{
    if (field && text)
        field->setText(*text);
}

} // namespace ombrel::editors::newentry::ui
