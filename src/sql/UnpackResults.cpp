#include "UnpackResults.h"

#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSearchResults.h"
#include "sql/JndiLdapConnection.h"
#include "sql/SQLNamingException.h"
#include "sql/SqlText.h"

#include <QStringDecoder>

namespace ombrel::sql {

namespace {

// A value shown as text: valid UTF-8 without control characters other than tab. Anything
// else (binary values: GUIDs, SIDs, certificates) is shown as Base64.
bool isTextSafe(const QByteArray &value, QString *text)
{
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t')
            return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = decoder(value);
    return !decoder.hasError();
}

QStringList valuesOf(const ldap::LDAPAttribute &attribute)
{
    const QList<QByteArray> &bytes = attribute.getByteValueArray();
    QStringList texts;
    texts.reserve(bytes.size());
    bool safe = true;
    if (!bytes.isEmpty()) {
        QString first;
        safe = isTextSafe(bytes.first(), &first);
    }
    for (const QByteArray &value : bytes) {
        QString text;
        if (safe && isTextSafe(value, &text))
            texts << text;
        else
            texts << QString::fromLatin1(value.toBase64());
    }
    return texts;
}

} // namespace

UnpackResults::UnpackResults(JndiLdapConnection *connection) : con(connection) {}

UnpackResults::~UnpackResults() = default;

void UnpackResults::unpackJldap(std::unique_ptr<ldap::LDAPSearchResults> results, bool retrieveDN,
                                const QString &fromBase, const QString &connectionBase,
                                const std::optional<QMap<QString, QString>> &reverseMap)
{
    revMap = reverseMap;
    searchResults = std::move(results);
    names.clear();
    rows.clear();
    dropped = 0;
    dn = retrieveDN;
    fromContext = fromBase;
    baseDN = connectionBase;
    hasLastEntry = false;
    lastDn.clear();
    fieldNames.clear();
    fieldTypes.clear();
    hasMoreEntries = true;
    if (con && con->isPreFetch()) {
        for (int i = 0; moveNext(i); ++i) {
        }
    }
}

bool UnpackResults::moveNext(int index)
{
    if (index - dropped < rows.size())
        return index >= dropped;
    while (hasMoreEntries && index - dropped >= rows.size())
        getNextEntry();
    return index - dropped < rows.size() && index >= dropped;
}

void UnpackResults::dropRows()
{
    dropped += int(rows.size());
    rows.clear();
}

void UnpackResults::getNextEntry()
{
    if (!searchResults) {
        hasMoreEntries = false;
        return;
    }
    try {
        if (!searchResults->hasMore()) {
            hasMoreEntries = false;
            return;
        }
        const ldap::LDAPEntry entry = searchResults->next();
        lastDn = entry.getDN();
        hasLastEntry = true;
        extractEntry(entry);
    } catch (const ldap::LDAPException &e) {
        if (e.getResultCode() != ldap::LDAPException::REFERRAL) {
            hasMoreEntries = false;
            throw SQLNamingException(e);
        }
        // A referral becomes a row of its own, placed beside the entry read last (or under
        // the statement's base when none was).
        const QStringList urls = e.getLDAPErrorMessage().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString pseudoDn = QStringLiteral("cn=Referral[") + urls.value(0) + QLatin1Char(']');
        if (hasLastEntry) {
            const QStringList rdns = SqlText::explodeDN(lastDn);
            if (rdns.size() > 1)
                pseudoDn += QLatin1Char(',') + rdns.mid(1).join(QLatin1Char(','));
        } else if (!baseDN.isNull()) {
            pseudoDn += QLatin1Char(',') + fromContext;
        }
        QList<QByteArray> values;
        for (const QString &url : urls)
            values << url.toUtf8();
        const ldap::LDAPEntry referral(pseudoDn, {ldap::LDAPAttribute(QStringLiteral("ref"), values)});
        lastDn = pseudoDn;
        hasLastEntry = true;
        extractEntry(referral);
    }
}

QString UnpackResults::getFieldName(const QString &attributeName) const
{
    if (revMap) {
        const auto it = revMap->constFind(attributeName);
        if (it != revMap->constEnd())
            return it.value();
    }
    return attributeName;
}

void UnpackResults::extractEntry(const ldap::LDAPEntry &entry)
{
    QList<Row> expanded{Row()};
    Row &row = expanded.first();
    if (dn) {
        if (!names.contains(QStringLiteral("DN"))) {
            names.insert(QStringLiteral("DN"), FieldStore(QStringLiteral("DN"), 0));
            fieldNames << QStringLiteral("DN");
            fieldTypes << 0;
        }
        row.insert(QStringLiteral("DN"), entry.getDN());
    }
    const bool expandRow = con && con->isExpandRow();
    const bool concat = con && con->getConcatAtts();
    for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
        const QString column = getFieldName(attribute.getName());
        const bool isNew = !names.contains(column);
        FieldStore &store = names[column];
        if (isNew)
            store = FieldStore(column, 0);
        const QStringList values = valuesOf(attribute);
        auto addColumn = [&](const QString &name) {
            if (!fieldNames.contains(name)) {
                fieldNames << name;
                fieldTypes << store.currentType();
            }
        };
        if (values.size() <= 1) {
            const QString value = values.value(0);
            store.determineType(value);
            for (Row &r : expanded)
                r.insert(column, value);
            if (isNew)
                addColumn(column);
        } else if (concat) {
            store.setNumVals(0);
            QString joined;
            for (const QString &v : values) {
                store.determineType(v);
                joined += QLatin1Char('[') + v + QLatin1Char(']');
            }
            expanded.last().insert(column, joined);
            if (isNew)
                addColumn(column);
        } else if (!expandRow) {
            const int before = store.getNumVals();
            for (int i = 0; i < values.size(); ++i) {
                store.determineType(values.at(i));
                const QString name = column + QLatin1Char('_') + QString::number(i);
                expanded.first().insert(name, values.at(i));
                if (i + 1 >= before)
                    addColumn(name);
            }
            store.setNumVals(std::max(before, int(values.size())));
        } else {
            QList<Row> next;
            for (const QString &v : values) {
                store.determineType(v);
                for (const Row &r : expanded) {
                    Row copy = r;
                    copy.insert(column, v);
                    next << copy;
                }
            }
            expanded = next;
            if (isNew)
                addColumn(column);
        }
    }
    rows << expanded;
}

QString UnpackResults::cleanDn(const QString &dn)
{
    static const QHash<QString, QString> DN_ATT = {
        {QStringLiteral("\\2C"), QStringLiteral("\\,")}, {QStringLiteral("\\2B"), QStringLiteral("\\+")},
        {QStringLiteral("\\22"), QStringLiteral("\\\"")}, {QStringLiteral("\\5C"), QStringLiteral("\\\\")},
        {QStringLiteral("\\3C"), QStringLiteral("\\<")}, {QStringLiteral("\\3E"), QStringLiteral("\\>")},
        {QStringLiteral("\\3B"), QStringLiteral("\\;")},
    };
    QString out = dn;
    qsizetype at = out.indexOf(QLatin1Char('\\'));
    while (at >= 0) {
        if (at + 3 <= out.size()) {
            const auto it = DN_ATT.constFind(out.mid(at, 3));
            if (it != DN_ATT.constEnd())
                out.replace(at, 3, it.value());
        }
        at = out.indexOf(QLatin1Char('\\'), at + 1);
    }
    return out;
}

} // namespace ombrel::sql
