#include "AdScreenRules.h"

#include "browser/OmbrelBrowser.h"
#include "util/PasswordComplexityChecker.h"

namespace ombrel::editors::newentry {

using util::PasswordComplexityChecker;

bool AdScreenRules::mixesCharacterTypes(const QString &password)
{
    return PasswordComplexityChecker::countOccurences(PasswordComplexityChecker::NUMBERS, password) > 0
           && PasswordComplexityChecker::countOccurences(PasswordComplexityChecker::UPPERCASE_LETTERS, password) > 0
           && PasswordComplexityChecker::countOccurences(PasswordComplexityChecker::LOWERCASE_LETTERS, password) > 0;
}

std::optional<QString> AdScreenRules::passwordError(const QString &password, const QString &confirmation,
                                                    const PasswordRules &rules, Wording wording)
{
    static const QString mix = QStringLiteral("Passwords must have a mix of character types from uppercase, lowercase and digit");
    if (password.isEmpty())
        return QStringLiteral("Please enter password");
    const bool mixed = mixesCharacterTypes(password);
    if (password.size() < rules.requiredLength) {
        QString message = wording == Wording::UserScreen
                              ? QStringLiteral("Password must be atleat ") + QString::number(rules.requiredLength)
                                    + QStringLiteral(" character long\n")
                              : QStringLiteral("Password must be atleast") + QString::number(rules.requiredLength)
                                    + QStringLiteral(" character long\n");
        if (rules.complex && !mixed)
            message += mix + QLatin1Char(' ');
        return message;
    }
    if (rules.complex && !mixed)
        return mix;
    if (confirmation.isEmpty())
        return QStringLiteral("Please confirm password");
    if (password != confirmation)
        return QStringLiteral("New Password and retypePassword must match");
    return std::nullopt;
}

std::optional<QString> AdScreenRules::userError(const UserFields &fields, const PasswordRules &rules)
{
    if (fields.lastName.isEmpty())
        return QStringLiteral("Please provide Last name");
    if (auto error = passwordError(fields.password, fields.confirmation, rules, Wording::UserScreen))
        return error;
    if (fields.logonName.isEmpty())
        return QStringLiteral("Please provide User logon name");
    return std::nullopt;
}

QString AdScreenRules::passwordDialogInformation(const PasswordRules &rules)
{
    QString text = QStringLiteral("Password must be atleast ") + QString::number(rules.requiredLength)
                   + QStringLiteral(" characters long\n");
    if (rules.complex)
        text += QStringLiteral("Passwords must have a mix of character types from uppercase, lowercase or digit ");
    return text;
}

int AdScreenRules::userAccountControl(const AccountOptions &options, bool adam)
{
    int value = NORMAL_ACCOUNT;
    if (options.passwordNeverExpires)
        value += DONT_EXPIRE_PASSWORD;
    if (!adam && options.cannotChangePassword)
        value += PASSWD_CANT_CHANGE;
    if (options.disabled)
        value += ACCOUNTDISABLE;
    return value;
}

QString AdScreenRules::principalName(const QString &logonName, const QString &suffix)
{
    return logonName + suffix;
}

QStringList AdScreenRules::logonSuffixes(const QStringList &namingContexts)
{
    QStringList suffixes;
    for (const QString &dn : namingContexts)
        suffixes.append(browser::OmbrelBrowser::domainNameSplit(dn));
    return suffixes;
}

QString AdScreenRules::preWindowsPrefix(const QString &suffix)
{
    QString first = suffix.section(QLatin1Char('.'), 0, 0);
    first.remove(QLatin1Char('@'));
    return first.toUpper() + QLatin1Char('\\');
}

qint32 AdScreenRules::groupType(const GroupScope &scope)
{
    quint32 value = scope.security ? UNIVERSAL_SECURITY_GROUP : 0u;
    if (scope.builtin)
        value += BUILTIN;
    if (scope.global)
        value += GLOBAL;
    if (scope.local)
        value += LOCAL;
    if (scope.universal)
        value += UNIVERSAL;
    return qint32(value);
}

} // namespace ombrel::editors::newentry
