#include "Recordset.h"

#include "DirectoryObjects.h"
#include "Fields.h"

namespace ombrel::ado {

Recordset::Recordset() : Dispatch(objects::create(QStringLiteral("ADODB.Recordset"))) {}

Fields Recordset::getFields()
{
    Dispatch result(get(QStringLiteral("Fields")).value<std::shared_ptr<AutomationObject>>());
    return Fields(result);
}

bool Recordset::getEOF() const { return get(QStringLiteral("EOF")).toBool(); }
bool Recordset::getBOF() const { return get(QStringLiteral("BOF")).toBool(); }
int Recordset::getRecordCount() const { return get(QStringLiteral("RecordCount")).toInt(); }
void Recordset::MoveFirst() { call(QStringLiteral("MoveFirst")); }
void Recordset::MoveNext() { call(QStringLiteral("MoveNext")); }
void Recordset::MoveLast() { call(QStringLiteral("MoveLast")); }
void Recordset::MovePrevious() { call(QStringLiteral("MovePrevious")); }
void Recordset::Close() { call(QStringLiteral("Close")); }
QString Recordset::getSort() const { return get(QStringLiteral("Sort")).toString(); }
void Recordset::setSort(const QString &sort) { put(QStringLiteral("Sort"), sort); }

} // namespace ombrel::ado
