#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace ombrel::asn1 {

// The error of the ASN.1 library: malformed DER, an encoding that does not fit, or a type
// for which no value class exists.
class ASN1Exception : public std::exception
{
public:
    ASN1Exception();
    explicit ASN1Exception(const QString &message);

    QString getMessage() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

} // namespace ombrel::asn1
