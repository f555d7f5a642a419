#pragma once

#include "samples/csvimport/CsvHeaderTask.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace ombrel::samples::csvimport {

// The 57 candidate columns of a user import file, in their order (the first six selected), and
// the viewers that show them.
class CsvGenerateHeaderList
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void addTask(const std::shared_ptr<CsvHeaderTask> &task) = 0;
        virtual void removeTask(const std::shared_ptr<CsvHeaderTask> &task) = 0;
        virtual void updateTask(const std::shared_ptr<CsvHeaderTask> &task) = 0;
    };

    // The option buttons of the generator and the rows each one sets (to `selected`).
    struct Option
    {
        QString button;
        QStringList attributes;
        bool selected;
    };
    static const QList<Option> &options();

    CsvGenerateHeaderList();

    const QList<std::shared_ptr<CsvHeaderTask>> &getTasks() const { return m_tasks; }
    // Tells the listeners; the list itself is left as it is.
    void addTask(const std::shared_ptr<CsvHeaderTask> &task);
    void removeTask(const std::shared_ptr<CsvHeaderTask> &task);
    void taskChanged(const std::shared_ptr<CsvHeaderTask> &task);
    void addChangeListener(Listener *listener);
    void removeChangeListener(Listener *listener);

    // The attribute names of the selected rows in list order, joined by "," (no blanks).
    QString headerText() const;
    // Applies an option button that became chosen; returns the rows it set.
    QList<std::shared_ptr<CsvHeaderTask>> choose(const QString &button);

private:
    void initData();

    QList<std::shared_ptr<CsvHeaderTask>> m_tasks;
    QList<Listener *> m_changeListeners;
};

} // namespace ombrel::samples::csvimport
