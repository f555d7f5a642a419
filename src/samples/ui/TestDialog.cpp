/*
 * Lays out a picker row of fixed width above the shared OK and Cancel buttons. The combo box and
 * the tool button work together through the current text alone, which is compared with the
 * heading.
 */
#include "TestDialog.h"

#include "TestDialogSamples.h"

#include <QComboBox>
#include <QGridLayout>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrel::samples::ui {

namespace {

// Serves both as the list's entry and as the value that means nothing is chosen, so the two uses
// must stay the same string.
const QString kDomainControllersHeading = QStringLiteral("--Domain Controllers--");

} // namespace

TestDialog::TestDialog(QWidget *parent) : QDialog(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *row = new QWidget(this);
    row->setFixedWidth(200);
    auto *grid = new QGridLayout(row);
    grid->setHorizontalSpacing(3);
    grid->setContentsMargins(0, 0, 0, 0);
    m_combo = new QComboBox(row);
    m_combo->addItem(kDomainControllersHeading);
    m_combo->setCurrentIndex(0);
    auto *bar = new QToolBar(row);
    m_connect = new QToolButton(bar);
    m_connect->setText(QStringLiteral(" Connect "));
    bar->addWidget(m_connect);
    grid->addWidget(m_combo, 0, 0);
    grid->addWidget(bar, 0, 1);
    layout->addWidget(row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // A changed selection puts the button's caption back to its starting text.
    connect(m_combo, &QComboBox::currentTextChanged, this, [this] { m_connect->setText(QStringLiteral(" Connect ")); });
    connect(m_connect, &QToolButton::clicked, this, [this] {
        // With any other text a click does nothing.
        if (m_combo->currentText() == kDomainControllersHeading)
            QMessageBox::critical(this, QStringLiteral("Select a Domain Controller"),
                                  QStringLiteral("Please Select a Domain Controller to connect"));
    });
    addTestDialogButtons(this, layout);
    resize(584, 467);
}

} // namespace ombrel::samples::ui
