#pragma once

#include <QDialog>

namespace ombrel::samples::ui {

// A dialog with a tool bar holding "New Item". 450 x 300.
class testdialog1 : public QDialog
{
    Q_OBJECT
public:
    explicit testdialog1(QWidget *parent = nullptr);
};

} // namespace ombrel::samples::ui
