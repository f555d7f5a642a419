/*
 * Turns one prepared entry into an ordered series of directory requests. plan splits the entry
 * into what the add carries, what one later modify carries and which groups follow; create checks
 * the password route before anything is sent, then runs add, password step and group joins in that
 * order. A failed password step takes the new entry back, while a failed group join leaves it in
 * place. Directories of kind Other skip all this and get the entry unchanged.
 */
#include "EntryCreationRoutes.h"

#include "EntryOperationTarget.h"
#include "GroupMembershipRequests.h"

#include "browser/properties/AccountDisabledFlags.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/Messages.h"
#include "util/OmbrelException.h"

namespace ombrel::progressmonitor {

using ldap::LDAPAttribute;
using ldap::LDAPEntry;
using ldap::LDAPException;
using ldap::LDAPModification;

namespace {

bool named(const LDAPAttribute &a, const char *name)
{
    return a.getBaseName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Takes the attribute out of the list; absent when it is not there.
std::optional<LDAPAttribute> takeOut(QList<LDAPAttribute> &attributes, const char *name)
{
    // Only the first match is removed. The search returns at once after takeAt, so the shifted
    // indexes do no harm.
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        if (named(attributes.at(i), name))
            return attributes.takeAt(i);
    }
    return std::nullopt;
}

void refuse(const QString &heading, const QString &text)
{
    messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error, heading, text);
}

QString differentDomains(const QString &connectionDomain, const QString &computerDomain)
{
    return QStringLiteral("To create an entry your computer domain must be same \nas the connection domain\n"
                          "Connection Domain: ")
           + connectionDomain + QStringLiteral(" \n") + QStringLiteral("Computer Domain:") + computerDomain
           + QStringLiteral("\n\n") + QStringLiteral("To create an entry please run this utility from the computer \n ")
           + QStringLiteral("connected to the same domain or create entry using SSL Connection");
}

} // namespace

QPair<QString, QString> EntryCreationRoutes::adamAccountFlags(qlonglong uac)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); };
    browser::properties::AccountDisabledFlags flags;
    // Bit 0x2 sets the first result and 0x10000 the second: 66050 (0x10202) gives TRUE and TRUE,
    // 512 gives FALSE and FALSE.
    flags.setAccountFlags(qint32(uac));
    return {flag(flags.ACCOUNTDISABLE_FLAG), flag(flags.DONT_EXPIRE_PASSWORD_FLAG)};
}

EntryCreationRoutes::Plan EntryCreationRoutes::plan(const LDAPEntry &entry, Kind kind)
{
    Plan p;
    // A working copy: attributes are taken out of it below and what is left becomes the add, while
    // the caller's entry stays as it was.
    QList<LDAPAttribute> attributes = entry.getAttributeSet();
    if (kind == Kind::Other) {
        p.add = entry;
        return p;
    }
    for (const LDAPAttribute &a : std::as_const(attributes)) {
        if (named(a, "objectclass"))
            p.user = a.getStringValueArray().contains(QStringLiteral("user"), Qt::CaseInsensitive);
    }
    // Group values leave the add for every entry here, user or not, because membership is written
    // through the group afterwards.
    if (const auto memberOf = takeOut(attributes, "memberOf"))
        p.groups = memberOf->getStringValueArray();
    if (p.user && kind == Kind::Adam)
        takeOut(attributes, "sAMAccountName");
    std::optional<LDAPAttribute> pwd;
    if (p.user) {
        for (const LDAPAttribute &a : std::as_const(attributes)) {
            // A value counts as a password only when its first value has bytes. It is read as
            // plain text here; the quoted UTF-16LE form is made below.
            if (named(a, "unicodePwd") && a.size() > 0 && !a.getByteValueArray().first().isEmpty())
                pwd = a;
        }
    }
    if (p.user && !pwd)
        takeOut(attributes, "unicodePwd");  // an empty password is no value to send
    if (pwd) {
        takeOut(attributes, "unicodePwd");
        p.password = pwd->getStringValue();
        // The password has to stay the first item of afterAdd: create drops the first item when
        // the platform layer sets the password instead. It also puts the password ahead of the
        // account flags, since Active Directory may refuse to enable an account that has no valid
        // password yet.
        p.afterAdd.append(LDAPModification(
            LDAPModification::REPLACE,
            LDAPAttribute(QStringLiteral("unicodePwd"),
                          QList<QByteArray>{DirectoryServices::unicodePwdValue(*p.password)})));
        // Taken out only when a password follows. A user without one keeps the supplied flags in
        // the add itself.
        const auto uac = takeOut(attributes, "userAccountControl");
        const auto pwdLastSet = takeOut(attributes, "pwdLastSet");
        if (kind == Kind::ActiveDirectory) {
            // Sent as 8389154, the decimal sum of the four flags. The caller's own value, if
            // given, replaces it in the modify after the password.
            attributes.append(LDAPAttribute(QStringLiteral("userAccountControl"), QString::number(newUserAccountControl)));
            if (uac)
                p.afterAdd.append(LDAPModification(LDAPModification::REPLACE, *uac));
        } else if (uac) {
            // AD LDS gets two separate attributes instead of the bit field. Text that is not a
            // number converts to 0 and so gives FALSE for both.
            const auto [disabled, dontExpire] = adamAccountFlags(uac->getStringValue().trimmed().toLongLong());
            p.afterAdd.append(LDAPModification(LDAPModification::REPLACE,
                                               LDAPAttribute(QStringLiteral("msDS-UserAccountDisabled"), disabled)));
            p.afterAdd.append(LDAPModification(LDAPModification::REPLACE,
                                               LDAPAttribute(QStringLiteral("msDS-UserDontExpirePassword"), dontExpire)));
        }
        if (pwdLastSet)
            p.afterAdd.append(LDAPModification(LDAPModification::REPLACE, *pwdLastSet));
    }
    p.add = LDAPEntry(entry.getDN(), attributes);
    return p;
}

QString EntryCreationRoutes::getDomainStringFromHostName(const QString &hostName)
{
    // dc1.corp.local gives corp.local, and a bare dc1 is returned whole.
    const qsizetype dot = hostName.indexOf(QLatin1Char('.'));
    return dot < 0 ? hostName : hostName.mid(dot + 1);
}

EntryCreationRoutes::Outcome EntryCreationRoutes::create(const EntryOperationTarget &target,
                                                         const DirectoryServices &services, const LDAPEntry &entry)
{
    if (!target.session)
        throw LDAPException(LDAPException::CONNECT_ERROR);
    ldap::LDAPConnection &conn = *target.session;
    // Active Directory wins when both flags of the target are set.
    const Kind kind = target.activeDirectory ? Kind::ActiveDirectory : target.adam ? Kind::Adam : Kind::Other;
    if (kind == Kind::Other) {
        conn.add(entry);
        return Outcome::Created;
    }
    const Plan p = plan(entry, kind);
    bool layerRoute = false;
    // Every refusal in this block comes before the add, so nothing has to be undone. Entries
    // without a password pass over it and need no TLS here.
    if (p.password && !target.ssl) {
        // A password never travels in clear: without TLS only the platform layer may set it.
        const std::optional<QString> domain = services.loggedOnDomain ? services.loggedOnDomain() : std::nullopt;
        // AD LDS is refused even when a logged-on domain is known; for Active Directory both the
        // domain and a password setter must be present.
        if (kind == Kind::Adam || !domain || !services.setPassword) {
            refuse(QStringLiteral("SSL Connection Required"),
                   QStringLiteral("You must use SSL Connection to create Active Directory User"));
            return Outcome::Refused;
        }
        const QString host = target.hostName;
        const QString connectionDomain = getDomainStringFromHostName(host);
        // A loopback host counts as the same domain. Otherwise either the full host name or the
        // part after its first dot must equal the logged-on domain, so connecting by the bare
        // domain name works too.
        const bool sameDomain = host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
                                || host == QLatin1String("127.0.0.1")
                                || host.compare(*domain, Qt::CaseInsensitive) == 0
                                || connectionDomain.compare(*domain, Qt::CaseInsensitive) == 0;
        if (!sameDomain) {
            refuse(QStringLiteral("Different Domains"), differentDomains(connectionDomain, *domain));
            return Outcome::Refused;
        }
        layerRoute = true;
    }
    // A failure here goes straight to the caller: no entry was made, so there is nothing to
    // delete.
    conn.add(p.add);
    if (p.password) {
        QList<LDAPModification> changes = p.afterAdd;
        try {
            if (layerRoute) {
                // Drops the unicodePwd replace that plan put first. What remains, flags and
                // pwdLastSet, still goes over the LDAP session and may be nothing at all.
                changes.removeFirst();  // the password goes through the layer
                services.setPassword(entry.getDN(), *p.password);
            }
            if (!changes.isEmpty())
                conn.modify(entry.getDN(), changes);
        } catch (const std::exception &e) {
            // A half-made user is never kept.
            try {
                // A failed delete is swallowed so that the user hears of the password failure that
                // caused it, not of the clean-up.
                conn.deleteEntry(entry.getDN());
            } catch (const LDAPException &) {
            }
            // Over TLS the directory's own exception goes on to the caller with its result code.
            // Failures of the layer route, and those that are no LDAPException, are told here and
            // become Refused.
            if (const auto *ldapFailure = dynamic_cast<const LDAPException *>(&e); ldapFailure && !layerRoute)
                throw;
            refuse(QStringLiteral("Create Entry Error"),
                   QStringLiteral("Unable to create ") + entry.getDN() + QStringLiteral(": ") + util::messageOf(e));
            return Outcome::Refused;
        }
    }
    QString failures;
    // Each group is tried even when an earlier one failed; the failures are gathered into a single
    // message.
    for (const QString &group : p.groups) {
        try {
            GroupMembershipRequests::send(target, entry.getDN(), group, LDAPModification::ADD);
        } catch (const LDAPException &) {
            failures += QStringLiteral("\nUnable to add user to Group ") + group;
        }
    }
    if (!failures.isEmpty()) {
        const LDAPException failure = LDAPException::withMessage(
            LDAPException::OTHER, QStringLiteral("Unable to add Group(s) to User ") + failures,
            QStringLiteral("User is created, but unable to add groups"));
        // Reported without throwing, because the entry exists by now and the outcome stays
        // Created.
        messagebox::ErrorReport::current()->showError(QStringLiteral("Create User Error"), failure.getMessage(),
                                                      messagebox::ErrorStatus::create(failure));
    }
    return Outcome::Created;
}

} // namespace ombrel::progressmonitor
