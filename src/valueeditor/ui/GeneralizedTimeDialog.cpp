#include "valueeditor/ui/GeneralizedTimeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::valueeditor::ui {

GeneralizedTimeDialog::GeneralizedTimeDialog(QWidget *parent) : DialogBase(parent)
{
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(dialogArea());
    auto *row = new QHBoxLayout();
    auto *now = new QPushButton(QStringLiteral("  Now  "), dialogArea());
    now->setAutoDefault(false);
    row->addWidget(now);
    row->addWidget(new QCheckBox(QStringLiteral("UTC"), dialogArea()));
    row->addStretch(1);
    layout->addLayout(row);

    auto *group = new QGroupBox(dialogArea());
    group->setMinimumSize(482, 76);
    auto *grid = new QGridLayout(group);
    grid->setContentsMargins(10, 10, 10, 10);
    auto add = [group, grid](const QString &caption, QWidget *field, int index) {
        grid->addWidget(new QLabel(caption, group), index / 4, (index % 4) * 2);
        grid->addWidget(field, index / 4, (index % 4) * 2 + 1);
    };
    m_dayCombo = new QComboBox(group);
    m_monthCombo = new QComboBox(group);
    m_yearTextField = new QLineEdit(group);
    m_hourCombo = new QComboBox(group);
    m_minuteCombo = new QComboBox(group);
    m_secondCombo = new QComboBox(group);
    m_milliSecondCombo = new QComboBox(group);
    add(QStringLiteral("Day:  "), m_dayCombo, 0);
    add(QStringLiteral("   Month:   "), m_monthCombo, 1);
    add(QStringLiteral("   Year:"), m_yearTextField, 2);
    add(QStringLiteral("Hour:"), m_hourCombo, 3);
    add(QStringLiteral("   Minute:"), m_minuteCombo, 4);
    add(QStringLiteral("   Second:  "), m_secondCombo, 5);
    add(QStringLiteral("   Millisecond:  "), m_milliSecondCombo, 6);
    layout->addWidget(group);

    // OK is the default button: Return in a field gives the value back, as Return in a cell does.
    createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    resize(500, 217);
}

} // namespace ombrel::valueeditor::ui
