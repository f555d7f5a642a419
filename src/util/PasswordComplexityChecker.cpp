#include "PasswordComplexityChecker.h"

namespace ombrel::util {

const QString PasswordComplexityChecker::NUMBERS = QStringLiteral("01234567890");
const QString PasswordComplexityChecker::UPPERCASE_LETTERS = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString PasswordComplexityChecker::LOWERCASE_LETTERS = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString PasswordComplexityChecker::SPECIAL_CHARACTERS = [] {
    static const char16_t codes[] = {0x21, 0xA7, 0x24, 0x25, 0x26, 0x2F, 0x28, 0x29, 0x3D, 0x3F, 0x60, 0x2A,
                                     0x27, 0x5F, 0x3A, 0x27, 0x3B, 0x2C, 0x2E, 0x2D, 0x23, 0x2B, 0xB4, 0x5C,
                                     0x7D, 0x5D, 0x5B, 0x7B, 0xB0, 0x5E, 0x22, 0x5D, 0x3C, 0x3E, 0x20};
    return QString(reinterpret_cast<const QChar *>(codes), qsizetype(std::size(codes)));
}();

int PasswordComplexityChecker::countOccurences(const QString &characterSet, const QString &password)
{
    int count = 0;
    for (const QChar c : characterSet)
        count += int(password.count(c));
    return count;
}

int PasswordComplexityChecker::countNumberOccurences(const QString &password)
{
    return countOccurences(NUMBERS, password);
}

int PasswordComplexityChecker::countUppercaseLetterOccurences(const QString &password)
{
    return countOccurences(UPPERCASE_LETTERS, password);
}

int PasswordComplexityChecker::countLowerLetterOccurences(const QString &password)
{
    return countOccurences(LOWERCASE_LETTERS, password);
}

int PasswordComplexityChecker::countSpecialCharOccurences(const QString &password)
{
    return countOccurences(SPECIAL_CHARACTERS, password);
}

bool PasswordComplexityChecker::checkPasswordComplex(const QString &password)
{
    return countNumberOccurences(password) > 0 && countUppercaseLetterOccurences(password) > 0
           && countLowerLetterOccurences(password) > 0;
}

} // namespace ombrel::util
