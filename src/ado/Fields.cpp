#include "Fields.h"

#include "Field.h"

namespace ombrel::ado {

int Fields::getCount() const { return get(QStringLiteral("Count")).toInt(); }

Field Fields::getItem(int index)
{
    Dispatch result(call(QStringLiteral("Item"), {index}).value<std::shared_ptr<AutomationObject>>());
    return Field(result);
}

void Fields::Refresh() { call(QStringLiteral("Refresh")); }

} // namespace ombrel::ado
