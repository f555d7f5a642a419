/*
 * Escapes user text for Qt's special title and menu marks, working on copies because
 * QString::replace changes the string in place.
 */
#include "UserText.h"

#include "ldap/LDAPDN.h"

namespace ombrel::util::ui {

QString mnemonicSafe(const QString &text)
{
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString fromMnemonicSafe(const QString &shown)
{
    // Pairs are taken from the left: "R&&D" gives "R&D", and "&&&&" gives "&&".
    QString text = shown;
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

QString titleSafe(const QString &text)
{
    QString title = text;
    return title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

QString dnTitle(const QString &dn)
{
    return titleSafe(ldap::LDAPDN::readable(dn));
}

} // namespace ombrel::util::ui
