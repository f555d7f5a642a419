#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace ombrel::sql {

class LdapResultSet;

// One entry of the LDIF comparison model: its DN and its attributes (names as read, values
// in reading order). Two entries are equal when their DNs are, ignoring case.
class Entry
{
public:
    Entry() = default;
    Entry(const QString &dn, const QMap<QString, QStringList> &atts) : dn(dn), atts(atts) {}
    QString getDn() const { return dn; }
    const QMap<QString, QStringList> &getAtts() const { return atts; }
    QMap<QString, QStringList> &getAtts() { return atts; }
    bool operator==(const Entry &other) const { return dn.compare(other.dn, Qt::CaseInsensitive) == 0; }

private:
    QString dn;
    QMap<QString, QStringList> atts;
};

// A small LDIF model to compare directory contents given as LDIF text or as query results:
// "name: value" lines, an entry per "dn" line, no continuation lines, comments or change
// records; values kept as written (a Base64 line keeps its "name:" and its text undecoded).
class LDIF
{
public:
    LDIF() = default;
    // Throws SQLException naming the line for a line without ": " or an attribute before the
    // first "dn" line.
    LDIF(const QString &text, bool debug);
    // One entry per row of the result set; "[a][b]" texts give one value per bracket.
    LDIF(LdapResultSet &rs, const QString &dnColumn, bool debug);

    // Whether the other model matches this one (strict with debug: every value, attribute
    // and entry on both sides); otherwise the entries that differ go into `difference`.
    bool compareLdif(const LDIF *other, LDIF &difference) const;
    QString toString() const;
    const QList<Entry> &getLdif() const { return ldif; }

private:
    QList<Entry> ldif;
    bool debug = false;
};

// The natural order of texts (UTF-16 code units, case-sensitive).
struct Compare
{
    int compare(const QString &a, const QString &b) const { return QString::compare(a, b, Qt::CaseSensitive); }
};

} // namespace ombrel::sql
