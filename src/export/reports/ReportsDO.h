#pragma once

#include "browser/OmbrelAttribute.h"
#include "export/reports/ReportCells.h"

#include <QList>
#include <QString>

// "export" is a keyword of the language: the package's namespace carries a trailing "_".
namespace ombrel::export_::reports {

// One result row of a report or export: the entry's DN, its cells (each keyed by its report
// column key, `reportingAttribute`: "AAACdn" for the DN cell, the attribute name for a first
// value, the name, "_$%$_" and a sortable key for further ones), its entry type (the icon of
// the "AAAAentry" column) and the 1-based row number shown under "AAAB#".
//
// A row is a value: a copy holds the same cells (shared until one of them is changed) and a
// change to the copy's cells never reaches the row it was made from. The cells are kept in a
// compact form (ReportCells) and read as a list of attribute objects.
class ReportsDO
{
public:
    ReportsDO(const QString &dn, const QList<browser::OmbrelAttribute> &ombrelAttributeArray, const QString &entryType,
              int number)
        : ombrelAttributeArray(ombrelAttributeArray), entryType(entryType), dn(dn), number(number)
    {
    }
    ReportsDO(const QString &dn, ReportCells cells, const QString &entryType, int number)
        : ombrelAttributeArray(std::move(cells)), entryType(entryType), dn(dn), number(number)
    {
    }

    QList<browser::OmbrelAttribute> getOmbrelAttributeArray() const { return ombrelAttributeArray.toList(); }
    const ReportCells &cells() const { return ombrelAttributeArray; }
    void setOmbrelAttributeArray(const QList<browser::OmbrelAttribute> &v) { ombrelAttributeArray = v; }
    QString getEntryType() const { return entryType; }
    void setEntryType(const QString &v) { entryType = v; }
    QString getDn() const { return dn; }
    void setDn(const QString &v) { dn = v; }
    int getNumber() const { return number; }
    void setNumber(int v) { number = v; }

    ReportsDO clone() const { return *this; }
    // Two rows are the same row when their DNs are equal (exact text); the cells, the type
    // and the number take no part. The report table finds and removes an entry's row by it.
    bool operator==(const ReportsDO &other) const { return dn == other.dn; }
    bool equals(const ReportsDO &other) const { return *this == other; }

    ReportCells ombrelAttributeArray;
    QString entryType;
    QString dn;
    int number = 0;
};

} // namespace ombrel::export_::reports

// Its fields (texts, lists, the shared kinds) move as bytes: a growing list of rows is moved
// without copying each row.
Q_DECLARE_TYPEINFO(ombrel::export_::reports::ReportsDO, Q_RELOCATABLE_TYPE);
