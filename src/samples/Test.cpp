#include "Test.h"

#include <QRegularExpression>
#include <QTextStream>

namespace ombrel::samples {

std::optional<QString> Test::find(const QString &expression, const QString &text)
{
    const QRegularExpressionMatch match = QRegularExpression(expression).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(0);
}

QString Test::replaceRestrictedCharacter(const QString &text)
{
    QString result = text;
    for (const char *pattern : {"[*]", "[<]", "[>]", "[+]", "[/]", "[/]", "[,]", "[.]", "[:]", "[;]", "\""})
        result.replace(QRegularExpression(QString::fromLatin1(pattern)), QStringLiteral("_"));
    return result;
}

int Test::main(QTextStream &out)
{
    const QString word = QStringLiteral("test");
    const qsizetype dot = word.indexOf(QLatin1Char('.'));
    out << word.mid(dot + 1) << Qt::endl;
    return 0;
}

} // namespace ombrel::samples
