/*
 * Puts a grid with two empty labels and a tool bar above the shared test dialog buttons.
 */
#include "testdialog1.h"

#include "TestDialogSamples.h"
#include "samples/ui/PlaceholderCommand.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace ombrel::samples::ui {

testdialog1::testdialog1(QWidget *parent) : QDialog(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    // The empty labels occupy columns 0 and 1; the tool bar follows in column 2.
    grid->addWidget(new QLabel(area), 0, 0);
    grid->addWidget(new QLabel(area), 0, 1);
    auto *bar = new QToolBar(area);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    PlaceholderCommand::attach(bar->addAction(QStringLiteral("New Item")), this);
    grid->addWidget(bar, 0, 2);
    // The stretch of 1 gives this area the spare height.
    layout->addWidget(area, 1);
    addTestDialogButtons(this, layout);
    resize(450, 300);
}

} // namespace ombrel::samples::ui
