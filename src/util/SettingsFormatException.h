#pragma once

#include <QString>

#include <exception>

namespace ombrel::util {

// A settings, history or task file that is not in our format or is damaged: not JSON,
// truncated, of a newer format version, a field of the wrong type, or a file in the
// original program's object-serialisation format.
class SettingsFormatException : public std::exception
{
public:
    explicit SettingsFormatException(const QString &message);

    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace ombrel::util
