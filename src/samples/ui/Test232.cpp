/*
 * Builds a dialog whose tab folder takes the spare height above the shared OK and Cancel row; both
 * tab pages are empty widgets.
 */
#include "Test232.h"

#include "TestDialogSamples.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace ombrel::samples::ui {

Test232::Test232(QWidget *parent) : QDialog(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(new QWidget(tabs), QStringLiteral("New Item"));
    tabs->addTab(new QWidget(tabs), QStringLiteral("New Item"));
    layout->addWidget(tabs, 1);
    addTestDialogButtons(this, layout);
    resize(450, 300);
}

} // namespace ombrel::samples::ui
