/*
 * Shows a one-column table of time strings whose cells are edited through a custom delegate. The
 * constructor fills the model from createModel() and then joins model, delegate and view; main()
 * shows the window and runs the event loop.
 */
#include "DateTimeCellEditorSnippet.h"

#include "TimeCellEditor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>

namespace ombrel::samples::ui {

DateTimeCellEditorSnippet::DateTimeCellEditorSnippet(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    m_view = new QTableView(this);
    m_model = new QStandardItemModel(0, 1, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("DateTime Column")});
    for (const QString &value : createModel())
        m_model->appendRow(new QStandardItem(value));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new TimeCellEditor(m_view));
    // Set after the model, because the view has no column to size before that.
    m_view->setColumnWidth(0, 100);
    m_view->setShowGrid(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                            | QAbstractItemView::EditKeyPressed);
    layout->addWidget(m_view);
}

QStringList DateTimeCellEditorSnippet::createModel()
{
    QStringList rows;
    // One arg() fills all three places, so i = 3 gives "03:03:03"; the fixed 0 needs i below 10.
    for (int i = 0; i < 9; ++i)
        rows.append(QStringLiteral("0%1:0%1:0%1").arg(i));
    return rows;
}

int DateTimeCellEditorSnippet::main()
{
    DateTimeCellEditorSnippet window;
    window.show();
    return QApplication::exec();
}

} // namespace ombrel::samples::ui
