#include "KerberosCache.h"

#include <krb5.h>

#include <QDateTime>

namespace ombrel::jacob {

std::optional<QString> KerberosCache::defaultPrincipal()
{
    krb5_context context = nullptr;
    if (krb5_init_context(&context) != 0)
        return std::nullopt;
    std::optional<QString> result;
    krb5_ccache cache = nullptr;
    krb5_principal principal = nullptr;
    if (krb5_cc_default(context, &cache) == 0 && krb5_cc_get_principal(context, cache, &principal) == 0) {
        // Only a cache that still holds a valid ticket-granting ticket counts as logged on.
        bool valid = false;
        krb5_cc_cursor cursor = nullptr;
        if (krb5_cc_start_seq_get(context, cache, &cursor) == 0) {
            krb5_creds creds;
            const krb5_timestamp now = krb5_timestamp(QDateTime::currentSecsSinceEpoch());
            while (!valid && krb5_cc_next_cred(context, cache, &cursor, &creds) == 0) {
                const krb5_data *first = krb5_princ_component(context, creds.server, 0);
                const bool tgt = first && first->length == 6 && memcmp(first->data, "krbtgt", 6) == 0;
                valid = tgt && creds.times.endtime > now;
                krb5_free_cred_contents(context, &creds);
            }
            krb5_cc_end_seq_get(context, cache, &cursor);
        }
        char *name = nullptr;
        if (valid && krb5_unparse_name(context, principal, &name) == 0) {
            result = QString::fromUtf8(name);
            krb5_free_unparsed_name(context, name);
        }
    }
    if (principal)
        krb5_free_principal(context, principal);
    if (cache)
        krb5_cc_close(context, cache);
    krb5_free_context(context);
    return result;
}

QString KerberosCache::realmOf(const QString &principal)
{
    const qsizetype at = principal.lastIndexOf(QLatin1Char('@'));
    return at < 0 ? QString() : principal.mid(at + 1);
}

QString KerberosCache::userOf(const QString &principal)
{
    const qsizetype at = principal.lastIndexOf(QLatin1Char('@'));
    return at < 0 ? principal : principal.left(at);
}

} // namespace ombrel::jacob
