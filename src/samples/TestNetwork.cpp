/*
 * Walks the system's interface list once, grouping text addresses by interface name, then prints
 * each name with its index and addresses. The list can hold several entries for one interface, so
 * order keeps the names as first met, while the QMap, which sorts its keys, holds their addresses.
 */
#include "TestNetwork.h"

#include <QMap>
#include <QStringList>
#include <QTextStream>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace ombrel::samples {

int TestNetwork::main(QTextStream &out)
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0 || !list) {
        out << "No network interfaces were reported." << Qt::endl;
        return 1;
    }
    QStringList order;
    QMap<QString, QStringList> addresses;
    for (ifaddrs *a = list; a; a = a->ifa_next) {
        const QString name = QString::fromLocal8Bit(a->ifa_name);
        if (!addresses.contains(name)) {
            order.append(name);
            addresses.insert(name, {});
        }
        // An entry can lack an address. Its name is recorded by now, so an interface without any
        // address is still printed.
        if (!a->ifa_addr)
            continue;
        char text[INET6_ADDRSTRLEN] = {};
        if (a->ifa_addr->sa_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(a->ifa_addr)->sin_addr, text, sizeof text);
        else if (a->ifa_addr->sa_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 *>(a->ifa_addr)->sin6_addr, text, sizeof text);
        // Other address families leave the zeroed buffer empty and are skipped.
        if (text[0])
            addresses[name].append(QString::fromLatin1(text));
    }
    freeifaddrs(list);
    for (const QString &name : order) {
        out << "name:" << name << " (" << name << ") index: " << if_nametoindex(name.toLocal8Bit().constData()) << '\n';
        for (const QString &address : addresses.value(name))
            out << "  " << address << '\n';
    }
    out.flush();
    return 0;
}

} // namespace ombrel::samples
