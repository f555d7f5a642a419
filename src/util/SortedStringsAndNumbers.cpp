#include "SortedStringsAndNumbers.h"

#include <stdexcept>

namespace ombrel::util {

namespace {

QStringList letters(char first)
{
    QStringList list;
    for (int i = 0; i < 26; ++i)
        list.append(QString(QChar(first + i)));
    return list;
}

} // namespace

const QStringList SortedStringsAndNumbers::upperArray = letters('A');
const QStringList SortedStringsAndNumbers::lowerArray = letters('a');
const QStringList SortedStringsAndNumbers::numberArray = {
    QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
    QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")};

const QStringList &SortedStringsAndNumbers::sortedStringArray()
{
    // Built completely before any caller sees it (a function-local static is initialised
    // once, with concurrent first callers waiting).
    static const QStringList table = [] {
        QStringList keys;
        keys.reserve(tableSize);
        for (const QString &upper : upperArray)
            for (const QString &lower : lowerArray)
                for (const QString &digit : numberArray)
                    keys.append(upper + lower + digit);
        keys.sort(Qt::CaseSensitive);
        return keys;
    }();
    return table;
}

QString SortedStringsAndNumbers::getString(int index)
{
    if (index < 0)
        throw std::out_of_range("SortedStringsAndNumbers: negative index");
    if (index < tableSize)
        return sortedStringArray().at(index);
    // Past the table: after "Zz9" (the last table key, a prefix of these), a letter giving
    // the number of digits keeps shorter numbers before longer ones.
    const QString digits = QString::number(index - tableSize);
    return QStringLiteral("Zz9") + QChar(char16_t(u'A' + (digits.size() - 1))) + digits;
}

} // namespace ombrel::util
