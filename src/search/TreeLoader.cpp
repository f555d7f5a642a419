/*
 * Lists the entries directly below a DN and shortens a DN to a label for display. The root level
 * comes from the namingContexts attribute, other levels from a one-level search. Both paths fill
 * the same sorted list and put a failure's message beside it.
 */
#include "TreeLoader.h"

#include "SearchRun.h"

#include "ldap/LDAPConnection.h"

#include <algorithm>
#include <cctype>

namespace ombrel::search {

TreeLoader::Children TreeLoader::readChildren(const std::shared_ptr<ldap::LDAPConnection> &session, const QString &dn,
                                              int sizeLimit)
{
    Children children;
    const bool root = dn.isEmpty() || dn.compare(QLatin1String("RootDSE"), Qt::CaseInsensitive) == 0;
    if (root) {
        try {
            // A missing session is thrown to the catch below, so it reaches the caller in
            // children.error like a failed read.
            if (!session)
                throw ldap::LDAPException(91);
            const ldap::LDAPEntry entry = session->read(QString(), {QStringLiteral("namingContexts")});
            if (const ldap::LDAPAttribute *contexts = entry.getAttribute(QStringLiteral("namingContexts")))
                children.dns = contexts->getStringValueArray();
        } catch (const ldap::LDAPException &e) {
            children.error = e.getMessage();
        }
    } else {
        SearchRun::Request request;
        request.base = dn;
        request.scope = 1;
        request.filter = QStringLiteral("(objectClass=*)");
        // "1.1" asks the server for no attributes, since only the DNs are used.
        request.attributes = {QStringLiteral("1.1")};
        request.sizeLimit = sizeLimit;
        const SearchRun::Outcome outcome = SearchRun::run(session, request);
        for (const ldap::LDAPEntry &entry : outcome.entries)
            children.dns << entry.getDN();
        children.sizeLimitExceeded = outcome.sizeLimitExceeded;
        // Entries that came with a failed outcome stay in dns, so names and an error can appear
        // together.
        children.error = outcome.error;
    }
    std::sort(children.dns.begin(), children.dns.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return children;
}

QString TreeLoader::displayName(const QString &dn)
{
    if (dn.isEmpty())
        return QStringLiteral("RootDSE");
    // The first RDN with its escapes undone: "\," and "\2C" both show as ",".
    QByteArray out;
    // Hex escapes stand for UTF-8 bytes, so the text is gathered as bytes and converted once at
    // the end: "\C3\A9" becomes one "é".
    const QByteArray bytes = dn.toUtf8();
    auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // The hex form has to be tested before the plain escape, or "\2C" would lose only its
        // backslash and show as "2C".
        if (c == '\\' && i + 2 < bytes.size() && hex(bytes[i + 1]) && hex(bytes[i + 2])) {
            out += char(QByteArray(bytes.mid(i + 1, 2)).toInt(nullptr, 16));
            i += 2;
            continue;
        }
        if (c == '\\' && i + 1 < bytes.size()) {
            out += bytes[++i];
            continue;
        }
        if (c == ',')
            break;
        out += c;
    }
    return QString::fromUtf8(out);
}

} // namespace ombrel::search
