/*
 * Turns the rows of a controller list into host names and prints one line for each value. main
 * takes the logged-on controller's host name and the rows from WinFunctions, and names joins the
 * two. A standard exception on the way goes to err and gives status 1.
 */
#include "TestWinFunctions.h"

#include "editors/add/util/CreateAttributeList.h"
#include "jacob/WinFunctions.h"

#include <QTextStream>

namespace ombrel::samples {

QStringList TestWinFunctions::names(const QList<QStringList> &rows, const QString &hostName)
{
    const qsizetype dot = hostName.indexOf(QLatin1Char('.'));
    // The dot stays in the suffix: "dc1.example.test" gives ".example.test", so
    // "CN=X,CN=DC2,CN=Servers" becomes "DC2.example.test".
    const QString suffix = dot < 0 ? QString() : hostName.mid(dot);
    QStringList list;
    for (const QStringList &row : rows) {
        for (const QString &value : row) {
            // This fallback stays for a null value or an RDN without a value and takes the suffix
            // too, so the list has one name per value.
            QString name = QStringLiteral("null");
            if (!value.isNull()) {
                const QString parent = editors::add::util::CreateAttributeList::subStringParentDn(value);
                const QString rdn = editors::add::util::CreateAttributeList::subStringFirstPart(parent);
                const auto v = editors::add::util::CreateAttributeList::getRDNValue(rdn);
                if (v && !v->isEmpty())
                    name = *v;
            }
            list.append(name + suffix);
        }
    }
    return list;
}

int TestWinFunctions::main(QTextStream &out, QTextStream &err)
{
    try {
        const QString host = ombrel::jacob::WinFunctions::getLoggedOnDomainController().value_or(QString());
        const QList<QStringList> rows = ombrel::jacob::WinFunctions::getLDAPDC(QString());
        for (const QString &name : names(rows, host))
            out << "Domain Controller: " << name << '\n';
        out.flush();
    } catch (const std::exception &e) {
        err << e.what() << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace ombrel::samples
