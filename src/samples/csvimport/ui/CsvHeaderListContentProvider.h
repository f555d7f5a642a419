#pragma once

#include "samples/csvimport/CsvGenerateHeaderList.h"

#include <QAbstractTableModel>

namespace ombrel::samples::csvimport::ui {

// The table of the header generator over the row list: "Select" (a check image; a click
// toggles the row), "Display Name", "LDAP Attribute Name" and "Value Example" (grey-red text).
// It listens to the list it shows.
class CsvHeaderListContentProvider : public QAbstractTableModel, public CsvGenerateHeaderList::Listener
{
    Q_OBJECT
public:
    explicit CsvHeaderListContentProvider(QObject *parent = nullptr);
    ~CsvHeaderListContentProvider() override;

    // Shows another list (or none), registering with it and leaving the old one.
    void inputChanged(CsvGenerateHeaderList *newInput);
    CsvGenerateHeaderList *input() const { return m_list; }
    std::shared_ptr<CsvHeaderTask> taskAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    void addTask(const std::shared_ptr<CsvHeaderTask> &task) override;
    void removeTask(const std::shared_ptr<CsvHeaderTask> &task) override;
    void updateTask(const std::shared_ptr<CsvHeaderTask> &task) override;

private:
    CsvGenerateHeaderList *m_list = nullptr;
    QList<std::shared_ptr<CsvHeaderTask>> m_rows;
};

} // namespace ombrel::samples::csvimport::ui
