#include "TestHex.h"

#include <QString>
#include <QTextStream>

namespace ombrel::samples {

int TestHex::main(QTextStream &out)
{
    const QString text = QStringLiteral("h00000004");
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 16);
    if (!ok) {
        out << "Error: \"" << text << "\" is not a base-16 number" << Qt::endl;
        return 1;
    }
    out << value << Qt::endl;
    return 0;
}

} // namespace ombrel::samples
