/*
 * Appends the foot of a progress window to its layout and hands back the Cancel button
 * unconnected, so the caller decides what a click does.
 */
#include "ProgressButtonRow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::progressmonitor::ui {

QPushButton *ProgressButtonRow::add(QVBoxLayout *layout, QWidget *window, std::initializer_list<QPushButton *> leading)
{
    auto *line = new QFrame(window);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto *row = new QHBoxLayout;
    for (QPushButton *button : leading)
        row->addWidget(button);
    // The stretch takes the spare width, so Cancel stays at the right even without leading
    // buttons.
    row->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("   Cancel   "), window);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    row->addWidget(cancel);
    layout->addLayout(row);
    return cancel;
}

} // namespace ombrel::progressmonitor::ui
