/*
 * Runs a base search for one DN and streams what it finds through an LDIF writer into a memory
 * buffer, whose bytes are returned as UTF-8 text.
 */
#include "LdifCopyProgress.h"

#include "export/LDIFWriter.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"

#include <QBuffer>

namespace ombrel::export_ {

QString LdifCopyProgress::entryAsLdif(ldap::LDAPConnection &session, const QString &dn)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    LDIFWriter writer(&buffer);
    try {
        auto results = session.search(dn, ldap::LDAPConnection::SCOPE_BASE, QStringLiteral("(objectclass=*)"), {},
                                      false);
        while (results->hasMore()) {
            try {
                writer.writeMessage(LDAPMessage::searchResult(results->next()));
            } catch (const ldap::LDAPException &e) {
                // A referral is skipped and the loop goes on with the next result; any other code
                // reaches the outer handler, which turns two codes into an empty text.
                if (e.getResultCode() != ldap::LDAPException::REFERRAL)
                    throw;
            }
        }
    } catch (const ldap::LDAPException &e) {
        const int code = e.getResultCode();
        if (code == ldap::LDAPException::NO_SUCH_OBJECT || code == ldap::LDAPException::INSUFFICIENT_ACCESS_RIGHTS)
            return QString();
        throw;
    }
    writer.finish();
    return QString::fromUtf8(buffer.data());
}

} // namespace ombrel::export_
