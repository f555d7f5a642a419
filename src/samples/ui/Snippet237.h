#pragma once

#include <QWidget>

namespace ombrel::samples::ui {

// Background modes of composites: three cyan groups ("SWT.INHERIT_NONE", "SWT.INHERIT_DEFAULT",
// "SWT.INHERIT_FORCE") holding the same six children in one row.
class Snippet237 : public QWidget
{
    Q_OBJECT
public:
    explicit Snippet237(QWidget *parent = nullptr);
    // A list, a label, a radio button, a check box, a push button and a text field.
    static void createChildren(QWidget *parent);
    static int main();
};

} // namespace ombrel::samples::ui
