/*
 * Builds the whole dialog in its constructor: a rule, a row with the label and the progress bar, a
 * link, and last the shared test dialog buttons. The bar is given no value here; callers reach it
 * and the label through the accessors.
 */
#include "TestTitleDialog.h"

#include "TestDialogSamples.h"
#include "samples/ui/PlaceholderCommand.h"
#include "util/ui/LinkLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ombrel::samples::ui {

TestTitleDialog::TestTitleDialog(QWidget *parent) : QDialog(parent)
{
    // With no margins and no spacing the rule below runs the full width of the dialog.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto *outer = new QWidget(this);
    auto *outerLayout = new QHBoxLayout(outer);
    outerLayout->setContentsMargins(2, 0, 2, 0);
    m_label = new QLabel(QStringLiteral("Searching for DC's "), outer);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_bar = new QProgressBar(outer);
    outerLayout->addWidget(m_label);
    outerLayout->addWidget(m_bar);
    layout->addWidget(outer);
    // The link is a child of the dialog, so the captured this outlives it.
    auto *link = util::ui::makeLinkLabel(QStringLiteral("New Link"), [this] { PlaceholderCommand::show(this, QStringLiteral("New Link")); },
                                         this);
    link->setObjectName(QStringLiteral("newLink"));
    layout->addWidget(link);
    addTestDialogButtons(this, layout);
    resize(500, 375);
}

} // namespace ombrel::samples::ui
