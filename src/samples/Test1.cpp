#include "Test1.h"

#include <QStringList>
#include <QTextStream>

namespace ombrel::samples {

namespace {

QString test1FlagName(const QString &constant)
{
    return constant.endsWith(QLatin1String("_INT")) ? constant.chopped(4) + QStringLiteral("_FLAG")
                                                    : constant + QStringLiteral("_FLAG");
}

} // namespace

const QList<QPair<QString, qint64>> &Test1::accountControlValues()
{
    static const QList<QPair<QString, qint64>> values{
        {QStringLiteral("SCRIPT_INT"), 0x1},
        {QStringLiteral("ACCOUNTDISABLE_INT"), 0x2},
        {QStringLiteral("HOMEDIR_REQUIRED_INT"), 0x8},
        {QStringLiteral("LOCKOUT_INT"), 0x10},
        {QStringLiteral("PASSWD_NOTREQD_INT"), 0x20},
        {QStringLiteral("PASSWD_CANT_CHANGE_INT"), 0x40},
        {QStringLiteral("ENCRYPTED_TEXT_PWD_ALLOWED_INT"), 0x80},
        {QStringLiteral("TEMP_DUPLICATE_ACCOUNT_INT"), 0x100},
        {QStringLiteral("NORMAL_ACCOUNT_INT"), 0x200},
        {QStringLiteral("INTERDOMAIN_TRUST_ACCOUNT_INT"), 0x800},
        {QStringLiteral("WORKSTATION_TRUST_ACCOUNT_INT"), 0x1000},
        {QStringLiteral("SERVER_TRUST_ACCOUNT_INT"), 0x2000},
        {QStringLiteral("DONT_EXPIRE_PASSWORD_INT"), 0x10000},
        {QStringLiteral("MNS_LOGON_ACCOUNT_INT"), 0x20000},
        {QStringLiteral("SMARTCARD_REQUIRED_INT"), 0x40000},
        {QStringLiteral("TRUSTED_FOR_DELEGATION_INT"), 0x80000},
        {QStringLiteral("NOT_DELEGATED_INT"), 0x100000},
        {QStringLiteral("USE_DES_KEY_ONLY_INT"), 0x200000},
        {QStringLiteral("DONT_REQ_PREAUTH_INT"), 0x400000},
        {QStringLiteral("PASSWORD_EXPIRED_INT"), 0x800000},
        {QStringLiteral("TRUSTED_TO_AUTH_FOR_DELEGATION_INT"), 0x1000000},
    };
    return values;
}

const QList<QPair<QString, qint64>> &Test1::accountTypeValues()
{
    static const QList<QPair<QString, qint64>> values{
        {QStringLiteral("SAM_DOMAIN_OBJECT"), 0},
        {QStringLiteral("SAM_GROUP_OBJECT"), 0x10000000},
        {QStringLiteral("SAM_NON_SECURITY_GROUP_OBJECT"), 0x10000001},
        {QStringLiteral("SAM_ALIAS_OBJECT"), 0x20000000},
        {QStringLiteral("SAM_NON_SECURITY_ALIAS_OBJECT"), 0x20000001},
        {QStringLiteral("SAM_NORMAL_USER_ACCOUNT"), 0x30000000},
        {QStringLiteral("SAM_MACHINE_ACCOUNT"), 0x30000001},
        {QStringLiteral("SAM_TRUST_ACCOUNT"), 0x30000002},
        {QStringLiteral("SAM_APP_BASIC_GROUP"), 0x40000000},
        {QStringLiteral("SAM_APP_QUERY_GROUP"), 0x40000001},
        {QStringLiteral("SAM_ACCOUNT_TYPE_MAX"), 0x7FFFFFFF},
    };
    return values;
}

Test1::Test1(QTextStream &out)
{
    for (const auto &v : accountControlValues())
        m_flags.insert(test1FlagName(v.first), false);
    for (const auto &v : accountTypeValues())
        m_flags.insert(test1FlagName(v.first), false);
    out << domainNameSplit(QStringLiteral("dc=testdomain,dc=com")) << Qt::endl;
    out << "Generated LDAP Account integer is: " << generateLdapAccountInt() << Qt::endl;
}

QString Test1::domainNameSubSplit(const QString &component)
{
    const QStringList parts = component.split(QLatin1Char('='));
    return parts.size() > 1 ? parts.at(1) : QString();
}

QString Test1::domainNameSplit(const QString &dn)
{
    if (dn.isEmpty())
        return QString();
    QStringList labels;
    for (const QString &component : dn.split(QLatin1Char(',')))
        labels.append(domainNameSubSplit(component));
    return labels.join(QLatin1Char('.'));
}

qint64 Test1::generateLdapAccountInt() const
{
    qint64 sum = 0;
    for (const auto &v : accountControlValues())
        if (flag(test1FlagName(v.first)))
            sum += v.second;
    return sum;
}

void Test1::setAccountFlags(qint64 value)
{
    const auto &values = accountControlValues();
    for (auto it = values.crbegin(); it != values.crend(); ++it) {
        if (value >= it->second) {
            m_flags.insert(test1FlagName(it->first), true);
            value -= it->second;
        }
    }
}

void Test1::setSamAccountType(qint64 value)
{
    for (const auto &v : accountTypeValues())
        if (v.second == value)
            m_flags.insert(test1FlagName(v.first), true);
}

int Test1::main(QTextStream &out)
{
    Test1 test(out);
    Q_UNUSED(test);
    return 0;
}

} // namespace ombrel::samples
