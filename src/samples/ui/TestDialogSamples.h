#pragma once

#include <QString>

class QBoxLayout;
class QDialog;

namespace ombrel::samples::ui {

// The OK (default) and Cancel buttons every test dialog ends with, after a stretch.
void addTestDialogButtons(QDialog *dialog, QBoxLayout *layout);

// Opens one of the test dialogs by name ("TestDialog", "TestTitleDialog", "testdialog1",
// "Test232") and returns its result code.
int runTestDialogSample(const QString &name);

} // namespace ombrel::samples::ui
