/*
 * Reads a connection string from the environment and runs the same query by two routes, a Command
 * on an open Connection and then a Recordset's own Open, with printRS writing both results. The
 * second route starts only when the first has thrown nothing; a standard exception from either
 * ends the run with status 1.
 */
#include "test.h"

#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Dispatch.h"
#include "ado/Field.h"
#include "ado/Fields.h"
#include "ado/Recordset.h"

#include <QTextStream>

namespace ombrel::samples::ado {

void test::getCommand(QTextStream &out, const QString &connectionString, const QString &sql)
{
    out << "Command+Connection -> Recordset" << Qt::endl;
    ombrel::ado::Connection connection;
    connection.setConnectionString(connectionString);
    connection.Open();
    ombrel::ado::Command command;
    command.setActiveConnection(connection);
    command.setCommandType(1);
    command.setCommandText(sql);
    ombrel::ado::Recordset records = command.Execute();
    // The rows are printed while the connection is still open, since printRS goes on reading from
    // the record set.
    printRS(out, records);
    connection.Close();
}

void test::getRS(QTextStream &out, const QString &connectionString, const QString &sql)
{
    out << "Recordset Open" << Qt::endl;
    ombrel::ado::Recordset records;
    records.call(QStringLiteral("Open"), {sql, connectionString});
    printRS(out, records);
}

void test::printRS(QTextStream &out, ombrel::ado::Recordset &records)
{
    ombrel::ado::Fields fields = records.getFields();
    const int count = fields.getCount();
    for (int i = 0; i < count; ++i)
        out << fields.getItem(i).getName() << ' ';
    out << '\n';
    records.MoveFirst();
    while (!records.getEOF()) {
        for (int i = 0; i < count; ++i) {
            // fields is fetched once, before the loop, but getItem is asked again for each record,
            // so the value is read after MoveNext has moved on.
            const QVariant value = fields.getItem(i).getValue();
            out << (value.isNull() ? QStringLiteral("null") : value.toString()) << ' ';
        }
        out << '\n';
        records.MoveNext();
    }
    out.flush();
}

int test::main(QTextStream &out, QTextStream &err)
{
    const QString connectionString = qEnvironmentVariable("OMBREL_SAMPLE_ADO_CONNECTION_STRING");
    if (connectionString.isEmpty()) {
        err << "No connection string is set (OMBREL_SAMPLE_ADO_CONNECTION_STRING): nothing to query." << Qt::endl;
        return 1;
    }
    try {
        getCommand(out, connectionString, query);
        getRS(out, connectionString, query);
    } catch (const std::exception &e) {
        err << e.what() << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace ombrel::samples::ado
