#pragma once

#include <QDialog>

namespace ombrel::samples::ui {

// A dialog with a tab folder of two "New Item" tabs. 450 x 300.
class Test232 : public QDialog
{
    Q_OBJECT
public:
    explicit Test232(QWidget *parent = nullptr);
};

} // namespace ombrel::samples::ui
