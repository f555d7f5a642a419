#include "Field.h"

namespace ombrel::ado {

QVariant Field::getValue() const { return get(QStringLiteral("Value")); }
QString Field::getName() const { return get(QStringLiteral("Name")).toString(); }
int Field::getType() const { return get(QStringLiteral("Type")).toInt(); }
int Field::getActualSize() const { return get(QStringLiteral("ActualSize")).toInt(); }

} // namespace ombrel::ado
