#pragma once

#include "sql/table/AttributeDO.h"

#include <QList>
#include <QString>

namespace ombrel::export_ {

// Cuts a UTF-8 file of INSERT, UPDATE and DELETE statements into one row per statement for
// the SQL import: it finds where each statement begins and ends and what kind it is,
// without parsing it. Lines starting with "//" are comments; a statement ends at a line that
// ends with ";" outside quotes, an UPDATE or DELETE only once it holds a scope word outside
// quotes (wherever it stands, as the SQL pane reads it: "basescope;" at the end, or a word
// before its WHERE). A statement the file ends in before its end is a row of its own that
// the import refuses, naming it.
class SqlFileReader
{
public:
    // The rows in file order, numbered from 1 and ticked. A file that cannot be opened or
    // read, or that is not UTF-8 (UTF-16 included), gives no rows and *error names the file
    // and the reason.
    static QList<sql::table::AttributeDO> readLines(const QString &fileName, QString *error = nullptr);
};

} // namespace ombrel::export_
