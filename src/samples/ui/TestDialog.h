#pragma once

#include <QDialog>

class QComboBox;
class QToolButton;

namespace ombrel::samples::ui {

// A domain-controller picker with a Connect tool button: Connect without a chosen controller
// says "Please Select a Domain Controller to connect" (the list only ever holds its heading).
// 584 x 467, OK and Cancel.
class TestDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TestDialog(QWidget *parent = nullptr);
    QComboBox *domainControllerCombo() const { return m_combo; }
    QToolButton *connectNowToolItem() const { return m_connect; }

private:
    QComboBox *m_combo = nullptr;
    QToolButton *m_connect = nullptr;
};

} // namespace ombrel::samples::ui
