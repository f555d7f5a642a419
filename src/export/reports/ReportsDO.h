#pragma once

#include "browser/OmbrelAttribute.h"

#include <QList>
#include <QString>

// "export" is a keyword of the language: the package's namespace carries a trailing "_".
namespace ombrel::export_::reports {

// One result row of a report or export: the entry's attribute rows, its entry type, its DN
// and the row number shown.
class ReportsDO
{
public:
    ReportsDO() = default;
    ReportsDO(const QList<browser::OmbrelAttribute> &ombrelAttributeArray, const QString &entryType, const QString &dn,
              int number)
        : ombrelAttributeArray(ombrelAttributeArray), entryType(entryType), dn(dn), number(number)
    {
    }

    QList<browser::OmbrelAttribute> getOmbrelAttributeArray() const { return ombrelAttributeArray; }
    void setOmbrelAttributeArray(const QList<browser::OmbrelAttribute> &v) { ombrelAttributeArray = v; }
    QString getEntryType() const { return entryType; }
    void setEntryType(const QString &v) { entryType = v; }
    QString getDn() const { return dn; }
    void setDn(const QString &v) { dn = v; }
    int getNumber() const { return number; }
    void setNumber(int v) { number = v; }

    ReportsDO clone() const { return *this; }
    // Two rows are the same row when their DNs are equal.
    bool operator==(const ReportsDO &other) const { return dn == other.dn; }

    QList<browser::OmbrelAttribute> ombrelAttributeArray;
    QString entryType;
    QString dn;
    int number = 0;
};

} // namespace ombrel::export_::reports
