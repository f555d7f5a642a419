#pragma once

#include <QWidget>

class QStandardItemModel;
class QTableView;

namespace ombrel::samples::ui {

// A window with a one-column table of nine times (00:00:00 to 08:08:08) under "DateTime
// Column", each edited in place with the time picker.
class DateTimeCellEditorSnippet : public QWidget
{
    Q_OBJECT
public:
    explicit DateTimeCellEditorSnippet(QWidget *parent = nullptr);
    static QStringList createModel();
    QTableView *view() const { return m_view; }
    QStandardItemModel *model() const { return m_model; }

    static int main();

private:
    QTableView *m_view = nullptr;
    QStandardItemModel *m_model = nullptr;
};

} // namespace ombrel::samples::ui
