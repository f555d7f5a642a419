#pragma once

class QDialog;

namespace ombrel::messagebox::ui {

// Reads a modal dialog's answer the same way for every kind of dialog the program shows.
//
// The program's own dialogs (DialogBase and everything built on it) end with a return code,
// the id of the button pressed, where OK is 0 and Cancel 1; Qt's dialogs (file choosers,
// wizards, plain QDialogs) end with Qt's result, where Accepted is 1. Comparing exec() with
// one of them reads the other kind backwards, so every place that asks a dialog for its
// answer asks through these.
//
// Both show the dialog with exec(). A dialog deleted while it was open (its parent closed)
// answers Cancel.

// The return code: for the program's own dialogs the id of the button pressed (OK 0,
// Cancel 1, the dialog's own ids for its other buttons); for Qt's dialogs OK (0) when
// accepted and Cancel (1) otherwise.
int execForAnswer(QDialog &dialog);

// Whether the user confirmed the dialog: OK on the program's own dialogs, Accepted on Qt's.
bool execConfirmed(QDialog &dialog);

} // namespace ombrel::messagebox::ui
