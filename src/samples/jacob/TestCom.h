#pragma once

#include <QString>

class QTextStream;

namespace ombrel::samples::jacob {

// Moves the test entry CN=test21,CN=alabama,<domain> into CN=Users,<domain> as CN=user12
// through the directory-integration layer (a rename with a new superior), the domain being the
// logged-on user's. Nothing is printed on success; a failure prints its message and ends with
// status 1.
class TestCom
{
public:
    // "example.test" -> "DC=example,DC=test".
    static QString domainDn(const QString &dnsDomain);
    static int main(QTextStream &out, QTextStream &err);
};

} // namespace ombrel::samples::jacob
