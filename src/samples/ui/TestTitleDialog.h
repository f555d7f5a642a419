#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace ombrel::samples::ui {

// A title-area dialog with a "searching" label, a progress bar and a link. 500 x 375.
class TestTitleDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TestTitleDialog(QWidget *parent = nullptr);
    QLabel *searchingDomainControllerLabel() const { return m_label; }
    QProgressBar *bottomProgressBar() const { return m_bar; }

private:
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
};

} // namespace ombrel::samples::ui
