#pragma once

#include <QWidget>

#include <functional>

class QDateTimeEdit;
class QDialog;
class QPushButton;
class QTreeWidget;

namespace ombrel::samples::ui {

// A dialog with a date-time control: "Open Dialog" opens it; its "OK" writes "Calendar date
// selected (MM/DD/YYYY) = m/d/yyyy" and closes only the dialog.
class Snippet251 : public QWidget
{
    Q_OBJECT
public:
    explicit Snippet251(QWidget *parent = nullptr);
    QPushButton *openButton() const { return m_open; }
    // Builds and opens a new date dialog (not modal); returns it.
    QDialog *openDialog();
    void setOutput(std::function<void(const QString &line)> output) { m_output = std::move(output); }
    static int main();

private:
    QTreeWidget *m_tree = nullptr;
    QPushButton *m_open = nullptr;
    std::function<void(const QString &)> m_output;
};

} // namespace ombrel::samples::ui
