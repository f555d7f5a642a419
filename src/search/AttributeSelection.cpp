#include "AttributeSelection.h"

namespace ombrel::search {

AttributeSelection::AttributeSelection(const QStringList &names)
{
    for (const QString &name : names)
        m_rows << Row{name, false};
}

QString AttributeSelection::createText() const
{
    QStringList ticked;
    for (const Row &row : m_rows)
        if (row.selected)
            ticked << row.attributeName;
    return ticked.join(QLatin1Char(','));
}

QString AttributeSelection::createSaveAsString(const QString &names)
{
    return QStringLiteral("AttributeFilter\n") + names;
}

std::optional<QString> AttributeSelection::nameLine(const QString &text)
{
    std::optional<QString> last;
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line feed ends the last line; it does not start another one.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.startsWith(QLatin1String("AttributeFilter")))
            last = line;
    }
    return last;
}

void AttributeSelection::tickNames(const QString &line)
{
    QStringList parts = line.split(QLatin1Char(','));
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    for (Row &row : m_rows)
        if (parts.contains(row.attributeName))
            row.selected = true;
}

bool AttributeSelection::matchesPrefix(const QString &name, const QString &prefix)
{
    return name.startsWith(prefix, Qt::CaseInsensitive);
}

void AttributeSelection::selectAll(bool selected, const QString &prefix)
{
    for (Row &row : m_rows)
        if (prefix.isEmpty() || matchesPrefix(row.attributeName, prefix))
            row.selected = selected;
}

} // namespace ombrel::search
