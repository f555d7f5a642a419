#pragma once

#include <QString>

namespace ombrel::util {

// Random texts for the SQL dialect's "RandomAlphabets" and "RandomNumbers" values, which
// end up as passwords. Drawn from the operating system's cryptographic generator; callable
// from any thread.
class RandomPassword
{
public:
    // n characters; at every position a digit, a lower-case or an upper-case ASCII letter
    // with equal chance, then a uniform character of that kind. Throws std::invalid_argument
    // for a negative length.
    static QString getPasswordAlpha(int n);
    // n decimal digits. Throws std::invalid_argument for a negative length.
    static QString getRandomNumber(int n);
};

} // namespace ombrel::util
