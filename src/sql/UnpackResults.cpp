/*
 * Turns the entries of an LDAP search into table rows, addressed by row number, and works out the
 * fields as new attributes turn up. moveNext pulls entries through getNextEntry until the wanted
 * row is there; extractEntry opens a row for an entry and extractAttribute fills its cells, adding
 * rows when values are expanded. Each name gets a slot, its place in a row's cells, while the
 * field lists name the slots that are fields, in order of discovery. unpackJldap starts a search
 * by supplying the results and resetting this shared state. Rows given up by dropRows lend their
 * storage to later entries.
 */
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

// How many dropped rows are kept for their storage; a streaming caller needs one (a few
// when rows are expanded per value).
constexpr size_t ROWS_KEPT_FOR_REUSE = 16;

// Reads a value as text into `text` when it is shown as text: valid UTF-8 without control
// characters other than tab. Anything else (binary values: GUIDs, SIDs, certificates) is
// shown as Base64: false, `text` then unspecified. One pass checks the bytes; plain ASCII is
// widened directly, and both ways write into text's buffer when it has room.
bool readTextValue(const QByteArray &value, QString &text)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(value.constData());
    const qsizetype size = value.size();
    unsigned control = 0;
    unsigned all = 0;
    // The loop gathers two facts without branching. control becomes 1 on a byte below 0x20 other
    // than tab, so a value with a line break ends up as Base64; the 0x80 bit of all shows whether
    // a byte lies outside ASCII. An empty value leaves both at 0 and counts as text.
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned u = bytes[i];
        control |= unsigned(u < 0x20) & unsigned(u != '\t');
        all |= u;
    }
    if (control)
        return false;
    if (!(all & 0x80)) {
        text = QLatin1StringView(value.constData(), size);
        return true;
    }
    // Stateless makes a sequence cut off at the end an error, where the decoder would otherwise
    // wait for more input. requiredSpace is an upper bound, so the text is cut back to what was
    // written: a two-byte character becomes one QChar.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text.resize(decoder.requiredSpace(size));
    const QChar *end = decoder.appendToBuffer(text.data(), value);
    text.truncate(end - text.constData());
    return !decoder.hasError();
}

void readBase64Value(const QByteArray &value, QString &text)
{
    text = QLatin1StringView(value.toBase64());
}

} // namespace

// The connection may be null: rows are then read on demand, and values are neither joined nor
// expanded into rows.
UnpackResults::UnpackResults(JndiLdapConnection *connection) : con(connection) {}

UnpackResults::~UnpackResults() = default;

// Takes over the results and forgets the previous search. The column and slot containers hold
// indexes into one another, so they have to be cleared together; clearing just some would leave
// indexes to columns or slots that are gone.
void UnpackResults::unpackJldap(std::unique_ptr<ldap::LDAPSearchResults> results, bool retrieveDN,
                                const QString &fromBase, const QString &connectionBase,
                                const std::optional<QMap<QString, QString>> &reverseMap)
{
    revMap = reverseMap;
    searchResults = std::move(results);
    columns.clear();
    columnByName.clear();
    columnByAttribute.clear();
    columnByPosition.clear();
    slots.clear();
    slotNames.clear();
    slotIsField.clear();
    fieldSlots.clear();
    dnColumn = -1;
    rows.clear();
    liveRows = 0;
    dropped = 0;
    dn = retrieveDN;
    fromContext = fromBase;
    baseDN = connectionBase;
    hasLastEntry = false;
    lastDn.clear();
    fieldNames.clear();
    fieldTypes.clear();
    hasMoreEntries = true;
    // With prefetch the whole search is read here, so its errors are thrown from this call.
    // Otherwise they surface in the moveNext that meets them.
    if (con && con->isPreFetch()) {
        for (int i = 0; moveNext(i); ++i) {
        }
    }
}

// index counts from the start of the search, and rows[0] is row number dropped. With 3 rows
// dropped and 2 live, 3 and 4 are there at once, 5 makes it read on, and 2 gives false because
// that row is gone.
bool UnpackResults::moveNext(int index)
{
    // Converted to a signed type because index - dropped may be negative; compared with a size_t
    // it would turn into a huge number.
    const auto kept = [this] { return qsizetype(liveRows); };
    if (index - dropped < kept())
        return index >= dropped;
    // One entry may not be enough when index lies further ahead, and an expanded entry may bring
    // more rows than needed.
    while (hasMoreEntries && index - dropped >= kept())
        getNextEntry();
    return index - dropped < kept() && index >= dropped;
}

// Gives up the live rows but leaves row numbers unchanged: after 5 rows are dropped, the next one
// read is number 5. The Row objects stay, so appendRow can reuse their cells and text buffers.
void UnpackResults::dropRows()
{
    dropped += int(liveRows);
    liveRows = 0;
    if (rows.size() > ROWS_KEPT_FOR_REUSE)
        rows.resize(ROWS_KEPT_FOR_REUSE);
}

// Reads one entry, which adds at least one row, or clears hasMoreEntries at the end of the
// results. Null results count as an empty search.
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
            // Cleared before throwing, so that a later moveNext does not go back to the failed
            // search. Rows read before the error stay available.
            hasMoreEntries = false;
            throw SQLNamingException(e);
        }
        // A referral becomes a row of its own, placed beside the entry read last (or under
        // the statement's base when none was).
        const QStringList urls = e.getLDAPErrorMessage().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // value(0) yields an empty string when the message holds no URL, where at(0) would be out
        // of range.
        QString pseudoDn = QStringLiteral("cn=Referral[") + urls.value(0) + QLatin1Char(']');
        // An empty lastDn could not serve as this test, since the root entry's DN is empty too.
        // After "cn=x,ou=y,o=z" the first RDN is cut and the row is named
        // "cn=Referral[...],ou=y,o=z".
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

// revMap leads from attribute name to field name; a name it does not hold, or a search without a
// map, keeps the attribute's own name.
QString UnpackResults::getFieldName(const QString &attributeName) const
{
    if (revMap) {
        const auto it = revMap->constFind(attributeName);
        if (it != revMap->constEnd())
            return it.value();
    }
    return attributeName;
}

// Gives the same slot for the same name throughout a search. slotNames and slotIsField are indexed
// by slot and must grow together; a new slot is no field until addField makes it one.
int UnpackResults::slotFor(const QString &name)
{
    const auto it = slots.constFind(name);
    if (it != slots.constEnd())
        return it.value();
    const int slot = int(slotNames.size());
    slots.insert(name, slot);
    slotNames << name;
    slotIsField.push_back(false);
    return slot;
}

// Returns an index, not a reference, since push_back may move the columns. isNew is only ever set
// to true here, so the caller has to clear it first.
int UnpackResults::makeColumn(const QString &name, bool *isNew)
{
    const auto it = columnByName.constFind(name);
    if (it != columnByName.constEnd())
        return it.value();
    *isNew = true;
    Column column;
    column.store = FieldStore(name, 0);
    column.slot = slotFor(name);
    columns.push_back(std::move(column));
    columnByName.insert(name, int(columns.size()) - 1);
    return int(columns.size()) - 1;
}

// Remembers the name and column last met at each position, so entries that list their attributes
// in the same order need one string comparison instead of a hash lookup. When the name at a
// position differs, the lookup runs and the remembered pair is replaced.
int UnpackResults::columnOf(const QString &attributeName, int position, bool *isNew)
{
    *isNew = false;
    const auto at = size_t(position);
    if (at < columnByPosition.size()) {
        if (columnByPosition[at].attributeName == attributeName)
            return columnByPosition[at].column;
    } else {
        columnByPosition.resize(at + 1);
    }
    int column = -1;
    const auto it = columnByAttribute.constFind(attributeName);
    if (it != columnByAttribute.constEnd()) {
        column = it.value();
    } else {
        // Two attribute names may go under one column (revMap); the column is new only when
        // neither has been met.
        column = makeColumn(getFieldName(attributeName), isNew);
        columnByAttribute.insert(attributeName, column);
    }
    columnByPosition[at] = {attributeName, column};
    return column;
}

// Makes the slots up to index that are still lacking: index 2 of "mail" gives "mail_0", "mail_1"
// and "mail_2". slotFor adds slots but no columns, so the reference into columns stays valid.
int UnpackResults::indexedSlot(int column, int index)
{
    std::vector<int> &indexed = columns[size_t(column)].indexedSlots;
    while (indexed.size() <= size_t(index)) {
        const QString name =
            columns[size_t(column)].store.getName() + QLatin1Char('_') + QString::number(indexed.size());
        indexed.push_back(slotFor(name));
    }
    return indexed[size_t(index)];
}

// Makes a slot a field once; a repeated call changes nothing, not even the type. fieldNames,
// fieldTypes and fieldSlots are parallel lists and must grow together.
void UnpackResults::addField(int slot, int type)
{
    if (slotIsField[size_t(slot)])
        return;
    slotIsField[size_t(slot)] = true;
    fieldNames << slotNames.at(slot);
    fieldTypes << type;
    fieldSlots << slot;
}

// May move the rows, so references to a Row do not outlive this call; callers hold the index it
// returns.
size_t UnpackResults::appendRow()
{
    if (liveRows == rows.size())
        rows.emplace_back();
    Row &row = rows[liveRows];
    // A reused row still holds its old texts as buffers. Clearing present is what keeps values of
    // an earlier entry from showing up in this one.
    for (Row::Cell &cell : row.cells)
        cell.present = false;
    if (row.cells.size() < size_t(slotNames.size()))
        row.cells.resize(size_t(slotNames.size()));
    return liveRows++;
}

// Grows the row for slots made after it was opened. The returned text may still hold an old value,
// so the caller must overwrite it, and the reference lasts only until this row's cells grow again.
QString &UnpackResults::setCell(Row &row, int slot)
{
    if (row.cells.size() <= size_t(slot))
        row.cells.resize(size_t(slot) + 1);
    Row::Cell &cell = row.cells[size_t(slot)];
    cell.present = true;
    return cell.text;
}

void UnpackResults::extractEntry(const ldap::LDAPEntry &entry)
{
    // The rows of this entry are rows[firstRow, liveRows): one, or one per value of the
    // multi-valued attributes when rows are expanded.
    const size_t firstRow = appendRow();
    if (dn) {
        // Done at the first entry and ahead of its attributes, which makes "DN" the first field.
        if (dnColumn < 0) {
            bool isNew = false;
            dnColumn = makeColumn(QStringLiteral("DN"), &isNew);
            addField(columns[size_t(dnColumn)].slot, 0);
        }
        setCell(rows[firstRow], columns[size_t(dnColumn)].slot) = entry.getDN();
    }
    const bool expandRow = con && con->isExpandRow();
    const bool concat = con && con->getConcatAtts();
    const QList<ldap::LDAPAttribute> &attributes = entry.getAttributeSet();
    for (qsizetype i = 0; i < attributes.size(); ++i)
        extractAttribute(attributes.at(i), int(i), firstRow, expandRow, concat);
}

// Takes one of four ways. For values a and b of "mail": by default the cells "mail_0" and
// "mail_1", with concat one cell "[a][b]", with expandRow two rows. At most one value fills the
// plain cell; concat wins when both settings are on.
void UnpackResults::extractAttribute(const ldap::LDAPAttribute &attribute, int position, size_t firstRow,
                                     bool expandRow, bool concat)
{
    bool isNew = false;
    const int c = columnOf(attribute.getName(), position, &isNew);
    // The reference stays valid to the end of the method because columnOf above is the last call
    // that can add a column.
    Column &column = columns[size_t(c)];
    FieldStore &store = column.store;
    const QList<QByteArray> &bytes = attribute.getByteValueArray();

    if (bytes.size() <= 1) {
        QString &text = setCell(rows[firstRow], column.slot);
        if (bytes.isEmpty())
            text = QString();
        else if (!readTextValue(bytes.first(), text))
            readBase64Value(bytes.first(), text);
        store.determineType(text);
        // Rows added by an earlier multi-valued attribute of this entry get the value too. The
        // loop leaves out firstRow, whose cell text refers to.
        for (size_t r = firstRow + 1; r < liveRows; ++r)
            setCell(rows[r], column.slot) = text;
        if (isNew)
            addField(column.slot, store.currentType());
        return;
    }

    // Whether the values are shown as text is decided by the first: when it is binary, all are
    // Base64; otherwise each value that is not text is.
    bool textValues = true;
    // Has to be called for 0 first, as that call settles textValues for the others. After a binary
    // first value, "abc" is written as "YWJj".
    auto readValue = [&](qsizetype i, QString &text) {
        const QByteArray &value = bytes.at(i);
        bool asText = false;
        if (i == 0)
            asText = textValues = readTextValue(value, text);
        else
            asText = textValues && readTextValue(value, text);
        if (!asText)
            readBase64Value(value, text);
    };

    if (!concat && !expandRow) {
        // name_0, name_1 ... in the entry's one row.
        const int before = store.getNumVals();
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const int slot = indexedSlot(c, int(i));
            QString &text = setCell(rows[firstRow], slot);
            readValue(i, text);
            store.determineType(text);
            // Starts one short of the earlier maximum and lets addField skip what is a field
            // already: with 2 values before and 4 now, i = 1, 2, 3 pass, and "_2" and "_3" become
            // fields.
            if (i + 1 >= before)
                addField(slot, store.currentType());
        }
        // Keeps the largest count met so far, so an entry with fewer values does not lower it.
        store.setNumVals(std::max(before, int(bytes.size())));
        return;
    }

    // values is a member, so its strings keep their buffers from one attribute to the next.
    values.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        readValue(i, values[i]);
        store.determineType(values.at(i));
    }
    if (concat) {
        store.setNumVals(0);
        // Without expansion the entry has a single row, so the last live row is also firstRow.
        // resize(0) empties the old text but keeps its buffer.
        QString &joined = setCell(rows[liveRows - 1], column.slot);
        joined.resize(0);
        for (const QString &v : std::as_const(values)) {
            joined += QLatin1Char('[');
            joined += v;
            joined += QLatin1Char(']');
        }
    } else {
        // One row per value times the rows so far, value by value.
        std::vector<Row> expanded;
        expanded.reserve(size_t(values.size()) * (liveRows - firstRow));
        for (const QString &v : std::as_const(values)) {
            for (size_t r = firstRow; r < liveRows; ++r) {
                Row copy = rows[r];
                setCell(copy, column.slot) = v;
                expanded.push_back(std::move(copy));
            }
        }
        liveRows = firstRow;
        for (Row &row : expanded) {
            // Storage left beyond liveRows is overwritten before the vector grows. The copies
            // bring their own present flags, so nothing needs clearing here.
            if (liveRows == rows.size())
                rows.push_back(std::move(row));
            else
                rows[liveRows] = std::move(row);
            ++liveRows;
        }
    }
    if (isNew)
        addField(column.slot, store.currentType());
}

// Rewrites hexadecimal escapes of the listed characters as a backslash and the character:
// "cn=a\2Cb" becomes "cn=a\,b". Others, such as "\0A", stay as they are.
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
        // A backslash with fewer than two characters after it cannot start such an escape and is
        // left alone.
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
