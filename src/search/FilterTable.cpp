#include "FilterTable.h"

#include "ldap/FilterValue.h"

namespace ombrel::search {

FilterTable::FilterTable(const QStringList &attributes, const QString &defaultAttribute)
    : m_attributes(attributes)
    , m_defaultAttribute(defaultAttribute)
{
    if (m_defaultAttribute.isEmpty()) {
        for (const QString &a : attributes)
            if (a.compare(QLatin1String("objectclass"), Qt::CaseInsensitive) == 0)
                m_defaultAttribute = a;
        if (m_defaultAttribute.isEmpty() && !attributes.isEmpty())
            m_defaultAttribute = attributes.first();
    }
    reset();
}

void FilterTable::reset()
{
    clear();
    m_rows << Row{} << newCondition(0, false, {});
}

void FilterTable::clear()
{
    m_rows.clear();
}

int FilterTable::joinCount() const
{
    int n = 0;
    for (const Row &r : m_rows)
        n += r.kind == Kind::Join;
    return n;
}

FilterTable::Row FilterTable::newCondition(int group, bool withOperator, const QString &op) const
{
    Row r;
    r.kind = Kind::Condition;
    r.group = group;
    r.hasOperator = withOperator;
    r.rowOperator = withOperator ? op : QString();
    r.attribute = m_defaultAttribute;
    r.condition = FilterStrings::conditionCaptions.first();
    return r;
}

QString FilterTable::groupOperator(int group) const
{
    for (const Row &r : m_rows)
        if (r.kind == Kind::Condition && r.group == group && r.hasOperator)
            return r.rowOperator;
    return QStringLiteral("And");
}

int FilterTable::addRowBelow(int row)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].kind != Kind::Condition)
        return -1;
    const int group = m_rows[row].group;
    m_rows.insert(row + 1, newCondition(group, true, groupOperator(group)));
    return row + 1;
}

bool FilterTable::removeRow(int row)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].kind != Kind::Condition || !m_rows[row].hasOperator)
        return false;
    m_rows.removeAt(row);
    return true;
}

void FilterTable::addJoin()
{
    const int group = m_nextGroup++;
    Row join;
    join.kind = Kind::Join;
    join.group = group;
    join.rowOperator = m_joinOperation;
    m_rows << Row{} << join << Row{} << newCondition(group, false, {});
}

bool FilterTable::removeJoin(int joinRow)
{
    if (joinRow < 0 || joinRow >= m_rows.size() || m_rows[joinRow].kind != Kind::Join)
        return false;
    const int group = m_rows[joinRow].group;
    for (int i = m_rows.size() - 1; i >= 0; --i)
        if (m_rows[i].kind == Kind::Condition && m_rows[i].group == group)
            m_rows.removeAt(i);
    // The join row and its spacers (the one after it may be gone with nothing else there).
    const int at = [&] {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].kind == Kind::Join && m_rows[i].group == group)
                return i;
        return -1;
    }();
    if (at + 1 < m_rows.size() && m_rows[at + 1].kind == Kind::Spacer)
        m_rows.removeAt(at + 1);
    m_rows.removeAt(at);
    if (at - 1 >= 0 && m_rows[at - 1].kind == Kind::Spacer)
        m_rows.removeAt(at - 1);
    return true;
}

void FilterTable::setRowOperator(int row, const QString &word)
{
    if (row < 0 || row >= m_rows.size() || !m_rows[row].hasOperator)
        return;
    const int group = m_rows[row].group;
    for (Row &r : m_rows)
        if (r.kind == Kind::Condition && r.group == group && r.hasOperator)
            r.rowOperator = word;
}

void FilterTable::setJoinOperation(const QString &word)
{
    m_joinOperation = word;
    for (Row &r : m_rows)
        if (r.kind == Kind::Join)
            r.rowOperator = word;
}

void FilterTable::setAttribute(int row, const QString &attribute)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].kind != Kind::Condition)
        return;
    m_rows[row].attribute = takesAttribute(attribute) ? attribute : QString();
}

bool FilterTable::takesAttribute(const QString &attribute) const
{
    return (m_attributes.isEmpty() || m_freeAttributes) ? ldap::FilterValue::isAttributeDescription(attribute)
                                                        : m_attributes.contains(attribute);
}

void FilterTable::setCondition(int row, const QString &caption)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].kind != Kind::Condition)
        return;
    m_rows[row].condition = FilterStrings::conditionCaptions.contains(caption)
                                ? caption
                                : FilterStrings::conditionCaptions.first();
}

void FilterTable::setValue(int row, const QString &value)
{
    if (row >= 0 && row < m_rows.size() && m_rows[row].kind == Kind::Condition)
        m_rows[row].value = value;
}

FilterStrings::Composed FilterTable::component(const Row &row) const
{
    return FilterStrings::composeTyped(row.condition, row.attribute, row.value);
}

QString FilterTable::refusal() const
{
    for (const Row &r : m_rows)
        if (r.kind == Kind::Condition)
            if (const QString why = component(r).refusal; !why.isEmpty())
                return why;
    return {};
}

QString FilterTable::filter() const
{
    if (!refusal().isEmpty())
        return {};
    if (m_rows.size() == 2) {
        const QString c = component(m_rows[1]).filter;
        return m_not ? "(!" + c + ")" : c;
    }
    QStringList groups;
    QStringList current;
    QString currentOp = QStringLiteral("And");
    bool anyJoin = false;
    for (const Row &r : m_rows) {
        if (r.kind == Kind::Condition) {
            current << component(r).filter;
            if (r.hasOperator)
                currentOp = r.rowOperator;
        } else if (r.kind == Kind::Join) {
            anyJoin = true;
            groups << FilterStrings::buildFilter(false, currentOp, current);
            current.clear();
            currentOp = QStringLiteral("And");
        }
    }
    if (!anyJoin)
        return FilterStrings::buildFilter(m_not, currentOp, current);
    groups << FilterStrings::buildFilter(false, currentOp, current);
    const QString j = m_joinOperation == QLatin1String("Or") ? QStringLiteral("|") : QStringLiteral("&");
    return m_not ? "(!(" + j + groups.join(QString()) + "))" : "(" + j + groups.join(QString()) + ")";
}

QString FilterTable::saveAsString() const
{
    QString out;
    bool firstSpacer = true;
    for (const Row &r : m_rows) {
        switch (r.kind) {
        case Kind::Spacer:
            if (firstSpacer)
                out += QLatin1String("Empty\n");
            firstSpacer = false;
            break;
        case Kind::Join:
            out += m_joinOperation + QLatin1String("Join\n");
            break;
        case Kind::Condition: {
            const QString s = fieldSeparator;
            out += (r.hasOperator ? r.rowOperator : QString()) + s + s + r.attribute + s + s + r.condition + s + s
                   + r.value + s + s + QLatin1String("add") + s + QLatin1String("sub\n");
            break;
        }
        }
    }
    return out;
}

bool FilterTable::buildFromString(const QString &text, QString *error)
{
    clear();
    int group = 0;
    QStringList lines = text.split(QLatin1Char('\n'));
    // A text that ends with a line feed has no line after it.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    int lineNumber = 0;
    for (QString line : lines) {
        ++lineNumber;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1String("Empty"))) {
            m_rows << Row{};
            continue;
        }
        if (line.startsWith(QLatin1String("AndJoin")) || line.startsWith(QLatin1String("OrJoin"))) {
            group = m_nextGroup++;
            Row join;
            join.kind = Kind::Join;
            join.group = group;
            m_rows << Row{} << join << Row{};
            setJoinOperation(line.startsWith(QLatin1String("And")) ? QStringLiteral("And") : QStringLiteral("Or"));
            continue;
        }
        QStringList fields = line.split(fieldSeparator);
        while (!fields.isEmpty() && fields.last().isEmpty())
            fields.removeLast();
        if (fields.size() < 7) {
            if (error)
                *error = QStringLiteral("Line %1 of the saved filter is not a filter condition: %2")
                             .arg(lineNumber)
                             .arg(line);
            return false;
        }
        bool withOperator = line.startsWith(QLatin1String("And")) || line.startsWith(QLatin1String("Or"));
        if (m_firstLineWithoutOperator) {
            withOperator = false;
            m_firstLineWithoutOperator = false;
        }
        const QString op = line.startsWith(QLatin1String("And")) ? QStringLiteral("And") : QStringLiteral("Or");
        if (!takesAttribute(fields[2])) {
            if (error)
                *error = QStringLiteral("Line %1 of the saved filter names an unknown attribute \"%2\": %3")
                             .arg(lineNumber)
                             .arg(fields[2], line);
            return false;
        }
        m_rows << newCondition(group, withOperator, op);
        const int row = m_rows.size() - 1;
        setAttribute(row, fields[2]);
        setCondition(row, fields[4]);
        setValue(row, fields[6]);
        if (withOperator)
            setRowOperator(row, op);
    }
    return true;
}

} // namespace ombrel::search
