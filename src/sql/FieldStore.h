#pragma once

#include <QString>

namespace ombrel::sql {

// One column of the rows of a search: its name, the most values one entry gave it (when
// values become separate columns) and the SQL type guessed from its first non-empty value
// (4 INTEGER, 8 DOUBLE, 12 VARCHAR, 91 DATE, 92 TIME, 93 TIMESTAMP; 0 not yet known).
class FieldStore
{
public:
    FieldStore() = default;
    FieldStore(const QString &name, int numVals) : name(name), numVals(numVals) {}

    QString getName() const { return name; }
    int getNumVals() const { return numVals; }
    void setNumVals(int n) { numVals = n; }
    // The type when determined, otherwise 12.
    int getType() const { return determined ? type : 12; }
    // The code in force now (0 until a value fixed it).
    int currentType() const { return type; }
    void determineType(const QString &value);

private:
    void mightNumeric(const QString &value);
    void mightDateTime(const QString &value, qsizetype dash, qsizetype colon);

    QString name;
    int numVals = 0;
    int type = 0;
    bool determined = false;
};

} // namespace ombrel::sql
