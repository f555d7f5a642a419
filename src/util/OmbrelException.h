#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace ombrel::util {

// The base of every exception the program throws on purpose. It carries two texts: the
// message (what a dialog or a status line shows) and the full text (what a log line or a
// trace shows: for most failures the message itself, for a directory failure also its
// result code, the server's message and the matched DN). what() is the full text in UTF-8.
//
// Catch this base where any of the program's failures is handled the same way; catch a
// derived class only where its kind changes what happens.
class OmbrelException : public std::exception
{
public:
    explicit OmbrelException(const QString &message);
    OmbrelException(const QString &message, const QString &fullText);

    QString message() const { return m_message; }
    QString fullText() const { return m_fullText; }
    const char *what() const noexcept override { return m_what.constData(); }

protected:
    // For derived classes whose full text depends on their own members.
    void setTexts(const QString &message, const QString &fullText);

private:
    QString m_message;
    QString m_fullText;
    QByteArray m_what;
};

// The message of any failure: an OmbrelException's message(), otherwise what().
QString messageOf(const std::exception &failure);

} // namespace ombrel::util
