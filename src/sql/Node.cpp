#include "Node.h"

namespace ombrel::sql {

void Node::traverse(QString &out) const
{
    switch (type) {
    case TYPE_OR: out += QStringLiteral("(|"); break;
    case TYPE_AND: out += QStringLiteral("(&"); break;
    case TYPE_NOT: out += QStringLiteral("(!"); break;
    case TYPE_ELEMENT:
        out += QLatin1Char('(') + (val ? *val : QStringLiteral("null")) + QLatin1Char(')');
        break;
    default: break;
    }
    if (l)
        l->traverse(out);
    if (r)
        r->traverse(out);
    if (type != TYPE_ELEMENT)
        out += QLatin1Char(')');
}

} // namespace ombrel::sql
