#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ombrel::messagebox {

// What a failure report hands to the error dialog: a severity, the plug-in id, a code, a
// message, an attached exception and child statuses (a status with children is a
// multi-status). Plain value type.
class Status
{
public:
    // Severities; they are bits, so that a display mask can name several.
    static constexpr int OK = 0;
    static constexpr int INFO = 1;
    static constexpr int WARNING = 2;
    static constexpr int ERROR = 4;
    static constexpr int CANCEL = 8;

    // The exception attached to a status: its (localized) message, its text form, and, for
    // an exception that carries a status of its own, that status.
    struct Exception
    {
        std::optional<QString> localizedMessage;
        QString text;
        std::shared_ptr<const Status> status;
    };

    Status() = default;
    Status(int severity, const QString &pluginId, int code, const std::optional<QString> &message,
           const std::optional<Exception> &exception = std::nullopt);

    int getSeverity() const { return m_severity; }
    QString getPlugin() const { return m_pluginId; }
    int getCode() const { return m_code; }
    // Absent message: shown as "null" where a text is needed.
    std::optional<QString> getMessage() const { return m_message; }
    const std::optional<Exception> &getException() const { return m_exception; }
    const QList<Status> &getChildren() const { return m_children; }
    bool isMultiStatus() const { return !m_children.isEmpty(); }
    void add(const Status &child) { m_children.append(child); }

    // Whether the severity shares a bit with the mask; an OK status never matches.
    bool matches(int mask) const { return (m_severity & mask) != 0; }

private:
    int m_severity = OK;
    QString m_pluginId;
    int m_code = 0;
    std::optional<QString> m_message;
    std::optional<Exception> m_exception;
    QList<Status> m_children;
};

} // namespace ombrel::messagebox
