#pragma once

#include <QString>

class QTextStream;

namespace ombrel::ado {
class Recordset;
}

namespace ombrel::samples::ado {

// Runs one query through the automation wrappers twice (a connection with a command, then a
// record set opened directly) and prints both results as text tables. The connection string
// is a setting (OMBREL_SAMPLE_ADO_CONNECTION_STRING, empty by default); the directory layer
// serves directory queries only, so a database connection string is refused as not supported.
class test
{
public:
    static inline const QString query = QStringLiteral("select * from authors");

    static void getCommand(QTextStream &out, const QString &connectionString, const QString &sql);
    static void getRS(QTextStream &out, const QString &connectionString, const QString &sql);
    // The field names on one line, then one line per record, each item followed by a blank
    // ("null" for a field without a value).
    static void printRS(QTextStream &out, ombrel::ado::Recordset &records);
    // Ends with status 1 when the setting is empty or the data source fails (its message on
    // standard error).
    static int main(QTextStream &out, QTextStream &err);
};

} // namespace ombrel::samples::ado
