#pragma once

#include "sql/table/AttributeDO.h"

#include <QList>
#include <QString>

namespace ombrel::util {

// Cuts a UTF-8 file of INSERT, UPDATE and DELETE statements into one row per statement for
// the SQL import: it finds where each statement begins and ends and what kind it is,
// without parsing it. Lines starting with "//" are comments; an UPDATE or DELETE ends only
// at a scope keyword ("basescope;", "onelevelscope;", "subtreescope;"), an INSERT also at ";".
class SqlFileReader
{
public:
    // The rows in file order, numbered from 1 and ticked. A file that cannot be opened or
    // read, or that is not UTF-8 (UTF-16 included), gives no rows and *error names the file
    // and the reason.
    static QList<sql::table::AttributeDO> readLines(const QString &fileName, QString *error = nullptr);
};

} // namespace ombrel::util
