/*
 * Builds a list of entries from LDIF text or from the rows of a query, so that two directory
 * contents can be compared or printed. Both constructors fill the same list, on which toString and
 * compareLdif work. The debug flag of the model that compareLdif is called on decides how strict
 * the comparison is.
 */
#include "LDIF.h"

#include "sql/LdapResultSet.h"
#include "sql/SQLException.h"

namespace ombrel::sql {

LDIF::LDIF(const QString &text, bool debug) : debug(debug)
{
    int number = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Blank lines are counted too, so the number in an error matches the text.
        ++number;
        if (line.trimmed().isEmpty())
            continue;
        // The first ": " splits the line: "cn: a: b" gives the name "cn" and the value "a: b".
        const qsizetype sep = line.indexOf(QLatin1String(": "));
        if (sep < 0)
            throw SQLException(QStringLiteral("LDIF line %1 has no \": \": %2").arg(number).arg(line));
        const QString name = line.left(sep).trimmed();
        const QString value = line.mid(sep + 2);
        if (name.compare(QLatin1String("dn"), Qt::CaseInsensitive) == 0) {
            ldif << Entry(value, {});
            continue;
        }
        if (ldif.isEmpty())
            throw SQLException(QStringLiteral("LDIF line %1 comes before the first dn: %2").arg(number).arg(line));
        ldif.last().getAtts()[name] << value;
    }
}

LDIF::LDIF(LdapResultSet &rs, const QString &dnColumn, bool debug) : debug(debug)
{
    // Reads the result set from its current position to the end, so its rows are used up
    // afterwards.
    while (rs.next()) {
        Entry entry(rs.getString(dnColumn), {});
        for (int c = 1; c <= rs.getColumnCount(); ++c) {
            const QString name = rs.getColumnName(c);
            const QString text = rs.getString(c);
            if (name == dnColumn || text.trimmed().isEmpty())
                continue;
            QStringList values;
            // "[a][b]" loses its outer brackets and becomes "a][b". The "]" stores "a", the "["
            // finds an empty piece and stores nothing, and "b" is stored after the loop.
            if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
                QString piece;
                for (const QChar ch : text.mid(1, text.size() - 2)) {
                    if (ch == QLatin1Char('[') || ch == QLatin1Char(']')) {
                        if (!piece.isEmpty())
                            values << piece;
                        piece.clear();
                    } else {
                        piece += ch;
                    }
                }
                if (!piece.isEmpty())
                    values << piece;
            } else {
                values << text;
            }
            entry.getAtts().insert(name, values);
        }
        ldif << entry;
    }
}

QString LDIF::toString() const
{
    QString out;
    for (const Entry &entry : ldif) {
        out += QStringLiteral("dn: ") + (entry.getDn().isNull() ? QStringLiteral("null") : entry.getDn()) + QLatin1Char('\n');
        // The attributes come in the sorted order of the map, not in the order they were read.
        for (auto it = entry.getAtts().cbegin(); it != entry.getAtts().cend(); ++it) {
            for (const QString &value : it.value())
                out += it.key() + QStringLiteral(": ") + (value.isNull() ? QStringLiteral("null") : value) + QLatin1Char('\n');
        }
        out += QLatin1Char('\n');
    }
    return out;
}

bool LDIF::compareLdif(const LDIF *other, LDIF &difference) const
{
    if (!other)
        return false;
    QList<Entry> remaining = other->ldif;
    QList<Entry> differing;
    for (const Entry &e : ldif) {
        // Entries pair up by DN alone. A matched entry is taken out of remaining, so repeated DNs
        // pair one to one.
        const auto found = std::find(remaining.begin(), remaining.end(), e);
        if (found == remaining.end()) {
            differing << e;
            continue;
        }
        // The entry is copied first because erase invalidates the iterator.
        const Entry f = *found;
        remaining.erase(found);
        QMap<QString, QStringList> fAtts = f.getAtts();
        bool differs = false;
        for (auto it = e.getAtts().cbegin(); it != e.getAtts().cend() && !differs; ++it) {
            auto match = fAtts.end();
            // The map keys are case-sensitive, so a name that may differ in case has to be
            // searched for one by one.
            for (auto ft = fAtts.begin(); ft != fAtts.end(); ++ft) {
                if (ft.key().compare(it.key(), Qt::CaseInsensitive) == 0) {
                    match = ft;
                    break;
                }
            }
            if (match == fAtts.end()) {
                differs = true;
                break;
            }
            QStringList theirs = match.value();
            fAtts.erase(match);
            // Values match in any order, ignoring case, each at most once. With a and b here but
            // only a there, the entry differs only under debug; a value found only on the other
            // side always makes it differ.
            for (const QString &value : it.value()) {
                qsizetype hit = -1;
                for (qsizetype i = 0; i < theirs.size(); ++i) {
                    if (theirs.at(i).compare(value, Qt::CaseInsensitive) == 0) {
                        hit = i;
                        break;
                    }
                }
                if (hit >= 0)
                    theirs.removeAt(hit);
                else if (debug)
                    differs = true;
            }
            if (!theirs.isEmpty())
                differs = true;
        }
        if (debug && !fAtts.isEmpty())
            differs = true;
        if (differs)
            differing << e;
    }
    if (debug)
        differing << remaining;
    if (differing.isEmpty())
        return true;
    // Written only on a mismatch. It holds this model's version of the differing entries and,
    // under debug, also the entries that only the other model has.
    difference.ldif = differing;
    return false;
}

} // namespace ombrel::sql
