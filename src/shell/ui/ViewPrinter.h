#pragma once

#include <QDate>
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QPrinter;

namespace ombrel::preferences {
class Preferences;
}

namespace ombrel::shell::ui {

// Prints what a connection tab shows in its selected inner tab: the SQL editor's text on the
// SQL tab, the table of any other tab, with the header and footer boxes of the print
// settings (header and footer on the first page only unless the settings repeat them).
class ViewPrinter
{
public:
    struct Job
    {
        QString connectionName;
        QString tabName;
        QString sqlText;
        QPointer<QAbstractItemModel> table;
        QDate date = QDate::currentDate();
    };

    // Whether anything is printed for the tab: nothing for the Welcome tab.
    static bool printsSomething(const Job &job);
    // Page size, orientation and margins of the settings; the document's title is the
    // connection's name.
    static void configure(QPrinter &printer, const preferences::Preferences &settings, const Job &job);
    // Lays the document out on the printer (configured first) and prints it.
    static void print(QPrinter &printer, const preferences::Preferences &settings, const Job &job);
};

} // namespace ombrel::shell::ui
