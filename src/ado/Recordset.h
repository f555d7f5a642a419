#pragma once

#include "Dispatch.h"

namespace ombrel::ado {

class Fields;

// "ADODB.Recordset": the rows of an executed command.
class Recordset : public Dispatch
{
public:
    Recordset();  // a new "ADODB.Recordset"
    explicit Recordset(Dispatch &reference) : Dispatch(reference) {}

    Fields getFields();
    bool getEOF() const;
    bool getBOF() const;
    int getRecordCount() const;
    void MoveFirst();
    void MoveNext();
    void MoveLast();
    void MovePrevious();
    void Close();
    QString getSort() const;
    void setSort(const QString &sort);
};

} // namespace ombrel::ado
