#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ombrel::search {

// The rows of the "Select Attributes" window: the schema's attribute names, each ticked or
// not, and the attribute list files ("AttributeFilter", a line feed, the names).
class AttributeSelection
{
public:
    struct Row
    {
        QString attributeName;
        bool selected = false;
    };

    explicit AttributeSelection(const QStringList &names);

    QList<Row> &rows() { return m_rows; }
    const QList<Row> &rows() const { return m_rows; }
    // The ticked names in list order, joined by ",".
    QString createText() const;
    static QString createSaveAsString(const QString &names);
    // The last line of a file's text that does not begin with "AttributeFilter"; none when
    // there is no such line.
    static std::optional<QString> nameLine(const QString &text);
    // Ticks the rows named in a comma-separated line (exact names; trailing empty parts
    // dropped, parts not trimmed); other rows keep their flag.
    void tickNames(const QString &line);
    // Ticks or unticks every row, or only those beginning with the prefix (letter case
    // ignored) when it is not empty.
    void selectAll(bool selected, const QString &prefix);
    static bool matchesPrefix(const QString &name, const QString &prefix);

private:
    QList<Row> m_rows;
};

} // namespace ombrel::search
