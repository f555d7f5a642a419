#pragma once

#include <QString>

#include <optional>

namespace ombrel::valueeditor::common {

// The traditional DES-based Unix crypt with a 2-character salt, as the {crypt} password
// scheme stores it: 2 salt characters followed by 11 hash characters.
class UnixCrypt
{
public:
    UnixCrypt() = delete;

    // The 13-character crypt text of the password under the salt given by the first two
    // characters of the setting (a missing character taken as "."); only the first 8 bytes
    // of the password's UTF-8 form count, as in crypt(3). "*" when either argument is absent.
    static QString crypt(const std::optional<QString> &password, const std::optional<QString> &setting);

    // Command entry: prints "Crypt=<crypt text>" of argv[1] under argv[2] on the error stream;
    // returns 1 unless exactly two arguments are given.
    static int main(int argc, char **argv);
};

} // namespace ombrel::valueeditor::common
