#pragma once

#include <QString>

namespace ombrel::util {

// Counts the characters of a password by kind and tells whether it mixes digits, upper-case
// and lower-case letters. A character listed twice in a set counts twice.
class PasswordComplexityChecker
{
public:
    static const QString NUMBERS;             // "01234567890": the zero is listed twice
    static const QString UPPERCASE_LETTERS;
    static const QString LOWERCASE_LETTERS;
    static const QString SPECIAL_CHARACTERS;  // 35 characters, the last one the space

    // The sum, over the characters of the set, of their occurrences in the password (exact
    // comparison).
    static int countOccurences(const QString &characterSet, const QString &password);
    static int countNumberOccurences(const QString &password);
    static int countUppercaseLetterOccurences(const QString &password);
    static int countLowerLetterOccurences(const QString &password);
    static int countSpecialCharOccurences(const QString &password);
    // A digit, an upper-case and a lower-case letter each at least once.
    static bool checkPasswordComplex(const QString &password);
};

} // namespace ombrel::util
