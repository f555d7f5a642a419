#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <utility>

namespace ombrel::asn1 {

// Text appended piece by piece that keeps at most its first limit characters (UTF-16 code
// units, as QString counts them) and only counts the characters after them. A diagnostic line
// shows the start of a value and how many characters were left out: for a value of a hundred
// thousand elements, the text past the limit is counted, never built.
class CappedText
{
public:
    static constexpr qsizetype unlimited = -1;

    explicit CappedText(qsizetype limit = unlimited)
        : m_limit(limit)
    {
    }

    void append(QStringView piece)
    {
        m_size += piece.size();
        if (!full())
            m_kept.append(m_limit < 0 ? piece : piece.left(m_limit - m_kept.size()));
    }
    void append(QLatin1StringView piece)
    {
        m_size += piece.size();
        if (!full())
            m_kept.append(m_limit < 0 ? piece : piece.left(m_limit - m_kept.size()));
    }
    void append(const QString &piece) { append(QStringView(piece)); }
    // A literal (u"..."), its length known at compile time.
    template<qsizetype N>
    void append(const char16_t (&literal)[N])
    {
        append(QStringView(literal, N - 1));
    }
    void append(QChar c)
    {
        ++m_size;
        if (!full())
            m_kept.append(c);
    }
    // Counts count characters that follow without their text, for a caller that knows how many
    // there are and that none of them is kept (full() is true).
    void skip(qsizetype count)
    {
        Q_ASSERT(full() || count == 0);
        m_size += count;
    }

    // Whether pieces appended from now on are only counted.
    bool full() const { return m_limit >= 0 && m_kept.size() >= m_limit; }
    // Characters that may still be kept (unlimited: -1).
    qsizetype room() const { return m_limit < 0 ? unlimited : m_limit - m_kept.size(); }
    // Every character appended or skipped, kept or not.
    qsizetype size() const { return m_size; }
    // The first characters, at most limit of them.
    const QString &kept() const { return m_kept; }
    QString take() { return std::move(m_kept); }

private:
    qsizetype m_limit;
    qsizetype m_size = 0;
    QString m_kept;
};

} // namespace ombrel::asn1
