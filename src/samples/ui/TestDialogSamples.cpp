/*
 * Supplies what the test dialogs have in common: their closing button row and a way to start one
 * by name. A started dialog runs modally and is destroyed on return.
 */
#include "TestDialogSamples.h"

#include "Test232.h"
#include "TestDialog.h"
#include "TestTitleDialog.h"
#include "testdialog1.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>

#include <memory>

namespace ombrel::samples::ui {

void addTestDialogButtons(QDialog *dialog, QBoxLayout *layout)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    // Makes Enter trigger OK.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addStretch(1);
    layout->addWidget(buttons);
}

int runTestDialogSample(const QString &name)
{
    std::unique_ptr<QDialog> dialog;
    // The comparison is case-sensitive, and a name that matches none of the three, a misspelled
    // one included, opens Test232.
    if (name == QLatin1String("TestDialog"))
        dialog = std::make_unique<TestDialog>();
    else if (name == QLatin1String("TestTitleDialog"))
        dialog = std::make_unique<TestTitleDialog>();
    else if (name == QLatin1String("testdialog1"))
        dialog = std::make_unique<testdialog1>();
    else
        dialog = std::make_unique<Test232>();
    return dialog->exec();
}

} // namespace ombrel::samples::ui
