/*
 * Turns directory entries, or lists of attribute objects, into compact report rows, and turns
 * those rows back into attribute objects on demand. A row keeps its values end to end in one text
 * buffer, its raw bytes in a second list, and pointers into a shared store of kinds. The builder
 * renders an entry's values into scratch cells in directory order, works out the sorted order,
 * then appends the cells to the finished row in that order. Look-ups per attribute name, the kinds
 * and the last sort order stay in the builder from row to row, so rows of one run cost little
 * after the first.
 */
#include "ReportCells.h"

#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPEntry.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "singletons/ValueEditorLookup.h"
#include "util/ReportKeys.h"
#include "util/DateConverter.h"
#include "util/IgnoreCaseComparator.h"
#include "util/LogCategories.h"
#include "util/PasswordDescription.h"
#include "util/SidGuidConverter.h"
#include "util/SortedStringsAndNumbers.h"
#include "util/ValueEditorNames.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>

namespace ombrel::export_::reports {

using browser::OmbrelAttribute;
namespace reportkeys = util::reportkeys;

// ---- the cells ----

ReportCells::ReportCells(const QList<OmbrelAttribute> &attributes)
{
    *this = attributes;
}

// Unlike the builder, this makes a separate kind for each attribute object, so two cells of the
// same attribute do not share a pointer here.
ReportCells &ReportCells::operator=(const QList<OmbrelAttribute> &attributes)
{
    auto kinds = std::make_shared<ReportCellKinds>();
    QList<Cell> cells;
    cells.reserve(attributes.size());
    m_cells.swap(cells);
    m_text.clear();
    m_bytes.clear();
    for (const OmbrelAttribute &a : attributes) {
        const ReportCellKind *kind =
            kinds->add({a.attribute, a.attributeType, a.reportingAttribute, a.required, a.newValue});
        // UTF-8 has no form for a lone surrogate, so such a text is stored as its raw code units.
        // The length is then counted in bytes: two units give 4, which valueText halves again.
        if (a.value && !a.value->isValidUtf16()) {
            append(kind, true,
                   QByteArrayView(reinterpret_cast<const char *>(a.value->utf16()), a.value->size() * 2),
                   a.size, a.multiple, a.binaryValue);
            // Must follow the append directly, because last() has to be the cell just added;
            // without the flag valueText would read the code units as UTF-8.
            m_cells.last().flags |= Wide;
        } else {
            // The temporary UTF-8 array lives until the call returns, and append copies it into
            // the row's text, so the view does not outlive its data.
            append(kind, a.value.has_value(), a.value ? QByteArrayView(a.value->toUtf8()) : QByteArrayView(), a.size,
                   a.multiple, a.binaryValue);
        }
    }
    // The new cells point into this store; handing it over to the row keeps those pointers valid
    // for as long as the row, or a copy of it, exists.
    m_kinds = std::move(kinds);
    return *this;
}

// Adds a cell at the end of the row. Bytes go into a list of their own without an index in the
// cell, so cells must be appended in their final order and never rearranged afterwards.
void ReportCells::append(const ReportCellKind *kind, bool hasValue, QByteArrayView value, qint32 size, bool multiple,
                         const std::optional<QByteArray> &bytes)
{
    Cell cell;
    cell.kind = kind;
    cell.size = size;
    // Taken before the value is appended, so it marks where the value starts: after a first value
    // "cn=a" the next cell gets offset 4. A cell without a value gets the same offset with length
    // 0.
    cell.offset = quint32(m_text.size());
    if (hasValue) {
        cell.flags |= HasValue;
        cell.length = quint32(value.size());
        m_text.append(value);
    }
    if (multiple)
        cell.flags |= Multiple;
    if (bytes) {
        cell.flags |= HasBytes;
        m_bytes.append(*bytes);
    }
    m_cells.append(cell);
}

QString ReportCells::valueText(qsizetype i) const
{
    const Cell &c = m_cells.at(i);
    if (c.flags & Wide) {
        QString wide(qsizetype(c.length / 2), Qt::Uninitialized);
        // Copied bytewise because the offset may be odd, depending on the UTF-8 values stored
        // before it, and a char16_t must not be read from an unaligned address.
        std::memcpy(wide.data(), m_text.constData() + c.offset, c.length);
        return wide;
    }
    // Malformed UTF-8 is accepted when stored and only replaced here, by the replacement
    // character, when the text is read.
    return QString::fromUtf8(m_text.constData() + c.offset, qsizetype(c.length));
}

namespace {

// The caller supplies the position in the bytes list; it is looked at only for a cell flagged
// HasBytes, so for other cells it may be one past the end.
OmbrelAttribute attributeOf(const ReportCells::Cell &c, const QString &value, const QList<QByteArray> &bytes,
                            qsizetype bytesIndex)
{
    OmbrelAttribute a;
    a.attribute = c.kind->attribute;
    a.attributeType = c.kind->attributeType;
    a.reportingAttribute = c.kind->reportingAttribute;
    a.required = c.kind->required;
    a.newValue = c.kind->newValue;
    if (c.flags & ReportCells::HasValue)
        a.value = value;
    a.size = c.size;
    a.multiple = c.flags & ReportCells::Multiple;
    if (c.flags & ReportCells::HasBytes)
        a.binaryValue = bytes.at(bytesIndex);
    return a;
}

} // namespace

QList<OmbrelAttribute> ReportCells::toList() const
{
    QList<OmbrelAttribute> out;
    out.reserve(m_cells.size());
    // Counts the cells with bytes passed so far, which keeps the whole conversion linear; calling
    // at() for each cell would recount from the start each time.
    qsizetype bytesIndex = 0;
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        const Cell &c = m_cells.at(i);
        out.append(attributeOf(c, valueText(i), m_bytes, bytesIndex));
        if (c.flags & HasBytes)
            ++bytesIndex;
    }
    return out;
}

OmbrelAttribute ReportCells::at(qsizetype i) const
{
    return cellAt(i, bytesIndexOf(i));
}

OmbrelAttribute ReportCells::cellAt(qsizetype i, qsizetype bytesIndex) const
{
    return attributeOf(m_cells.at(i), valueText(i), m_bytes, bytesIndex);
}

// Finds a cell's place in the bytes list by counting the flagged cells before it: with bytes on
// cells 1 and 3, cell 3 yields index 1. The result is meaningful only if cell i carries bytes
// itself.
qsizetype ReportCells::bytesIndexOf(qsizetype i) const
{
    qsizetype index = 0;
    for (qsizetype k = 0; k < i; ++k) {
        if (m_cells.at(k).flags & HasBytes)
            ++index;
    }
    return index;
}

// Keeps apart what valueText merges: a cell without a value gives nullopt, a cell with an empty
// value gives an empty string.
std::optional<QString> ReportCells::value(qsizetype i) const
{
    if (!hasValue(i))
        return std::nullopt;
    return valueText(i);
}

std::optional<QByteArray> ReportCells::bytes(qsizetype i) const
{
    if (!(m_cells.at(i).flags & HasBytes))
        return std::nullopt;
    return m_bytes.at(bytesIndexOf(i));
}

// Linear search with an exact, case-sensitive match; if a key occurs twice the earlier cell wins.
qsizetype ReportCells::indexOfKey(const QString &key) const
{
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        if (m_cells.at(i).kind->reportingAttribute == key)
            return i;
    }
    return -1;
}

// ---- building ----

// How a value is shown, by the attribute's value editor.
enum class ReportCellRendering { Sid, Guid, Binary, Boolean, Password, Text };
using Rendering = ReportCellRendering;

// A cell before it takes its place in the row: its value is the text at offset, length in the
// builder's text of the row.
struct ReportPendingCell
{
    const ReportCellKind *kind = nullptr;
    bool hasValue = false;
    // Counts bytes in the builder's scratch text, which is in directory order; the finished cell
    // gets a new offset when it is appended to the row.
    qsizetype offset = 0;
    qsizetype length = 0;
    qint32 size = 0;
    bool multiple = false;
    // Holds the raw value for the non-text renderings, but the readable date for a text cell that
    // has one.
    std::optional<QByteArray> bytes;
    // An empty value counts as not filled, just like a missing one; both sort behind filled cells.
    bool filled() const { return hasValue && length > 0; }
};

using PendingCell = ReportPendingCell;

namespace {

// Editor names are matched exactly, and any name not listed here falls back to plain text.
Rendering renderingOf(const QString &editor)
{
    if (editor == QLatin1String("AD SID Editor"))
        return Rendering::Sid;
    if (editor == QLatin1String("AD GUID Editor"))
        return Rendering::Guid;
    if (editor == QLatin1String("Certificate Editor") || editor == QLatin1String("File/Hex Dialog")
        || editor == QLatin1String("Image Editor"))
        return Rendering::Binary;
    if (editor == QLatin1String("Boolean Editor"))
        return Rendering::Boolean;
    if (editor == QLatin1String("Password Editor"))
        return Rendering::Password;
    return Rendering::Text;
}

bool isObjectClassType(const QString &type)
{
    return type.compare(QLatin1String("ObjectClass"), Qt::CaseInsensitive) == 0;
}

// Appends the text's UTF-8 bytes; plain ASCII (DNs, most rendered values) without a byte
// array of its own.
void appendAsUtf8(QByteArray &text, QStringView value)
{
    const qsizetype size = value.size();
    const char16_t *chars = value.utf16();
    qsizetype i = 0;
    while (i < size && chars[i] < 0x80)
        ++i;
    // Nothing has been appended yet, so the whole value is converted here, including the ASCII
    // part already scanned.
    if (i < size) {
        text.append(value.toUtf8());
        return;
    }
    const qsizetype at = text.size();
    text.resize(at + size);
    // The pointer is fetched after the resize, which may move the buffer.
    char *out = text.data() + at;
    for (qsizetype k = 0; k < size; ++k)
        out[k] = char(chars[k]);
}

// The natural order of attribute rows (OmbrelAttribute::compareTo) on pending cells.
int comparePending(const PendingCell &a, const PendingCell &b)
{
    const ReportCellKind &ka = *a.kind;
    const ReportCellKind &kb = *b.kind;
    // The object class type comes first, but only when both types are known. The dn cell has an
    // empty type, so it skips this test and leads through its required flag, which the builder
    // sets for no other kind.
    if (!ka.attributeType.isEmpty() && !kb.attributeType.isEmpty()) {
        const bool mine = isObjectClassType(ka.attributeType);
        const bool theirs = isObjectClassType(kb.attributeType);
        if (mine != theirs)
            return mine ? -1 : 1;
    }
    if (ka.required != kb.required)
        return ka.required ? -1 : 1;
    if (a.filled() != b.filled())
        return a.filled() ? -1 : 1;
    // Values of one attribute compare equal, so the stable sort leaves them in directory order
    // within the filled and the unfilled group. For the values "" and "x", "x" moves ahead yet
    // keeps the key of the second position.
    if (&ka == &kb || ka.attribute == kb.attribute)
        return 0;
    // Names differing only in letter case are told apart by the second comparison, so different
    // names never compare equal.
    const int byCase = util::IgnoreCaseComparator::compare(ka.attribute, kb.attribute);
    return byCase != 0 ? byCase : ka.attribute.compare(kb.attribute, Qt::CaseSensitive);
}

} // namespace

// What the look-ups found for one attribute name, kept for the builder's lifetime.
struct ReportCellBuilder::Attribute
{
    QString name;
    Rendering rendering = Rendering::Text;
    QString type;
    bool dates = false;  // values may get a readable date
    QList<const ReportCellKind *> kinds;  // by value position
};

struct ReportCellBuilder::Scratch
{
    QList<PendingCell> pending;
    QByteArray text;  // UTF-8
    QList<quintptr> shape;
};

ReportCellBuilder::ReportCellBuilder(bool includeObjectClass, QString connectionName,
                                     singletons::SchemaSingleton *schema)
    : m_includeObjectClass(includeObjectClass), m_connectionName(std::move(connectionName)), m_schema(schema),
      m_kinds(std::make_shared<ReportCellKinds>()), m_scratch(std::make_unique<Scratch>())
{
    m_dnKind = m_kinds->add({reportkeys::dnAttribute, QString(), reportkeys::dnReportKey, true, false});
    // The date switches as the conversion reads them; unreadable settings give no date text.
    try {
        m_switches.variable_2 = singletons::ReadWriteFileSingleton::preferences().variable_2;
        m_switches.variable_4 = singletons::ReadWriteFileSingleton::formatDates();
        // Set last, so that a failure in either settings read leaves date text switched off
        // through the handler.
        m_dateText = m_switches.variable_2;
    } catch (const std::exception &) {
        m_dateText = false;
    }
}

// Defined here because destroying the members needs the full definitions of Scratch and Attribute,
// which the header only declares.
ReportCellBuilder::~ReportCellBuilder() = default;

// Returns the cached look-ups for a name, or makes them on first use. The cache is case-sensitive,
// so two spellings of a name get separate entries and kinds.
ReportCellBuilder::Attribute &ReportCellBuilder::attributeNamed(const QString &name)
{
    if (Attribute *known = m_attributes.value(name))
        return *known;
    using singletons::ReadWriteFileSingleton;
    // Growing a deque at its end does not move its elements, so the pointers in the hash and the
    // references handed out stay valid.
    Attribute &a = m_attributeStore.emplace_back();
    a.name = name;
    a.rendering = renderingOf(singletons::ValueEditorLookup::getValueEditors(name, m_schema));
    const QString syntax =
        m_schema ? m_schema->getAttributeSyntax(name).value_or(QString()) : QString();
    a.type = ReadWriteFileSingleton::getAttributeDescription(syntax, name, m_connectionName);
    // A missing description, or one containing "string" in any letter case, is replaced by the one
    // looked up under "unknownType" with the same syntax.
    if (a.type.isEmpty() || a.type.toLower().contains(QLatin1String("string")))
        a.type = ReadWriteFileSingleton::getAttributeDescription(syntax, QStringLiteral("unknownType"), m_connectionName);
    if (m_dateText && a.rendering == Rendering::Text) {
        try {
            const QString editor = util::ValueEditorNames::editorNameFor(name, false, nullptr, m_connectionName);
            a.dates = editor == util::DateConverter::GENERALIZED_TIME_EDITOR
                      || editor == util::DateConverter::AD_TIME_EDITOR
                      || editor == util::DateConverter::UNIX_TIME_EDITOR
                      || editor == util::DateConverter::NANO_100_EDITOR
                      || name.compare(QLatin1String("createTimeStamp"), Qt::CaseInsensitive) == 0
                      || name.compare(QLatin1String("modifyTimeStamp"), Qt::CaseInsensitive) == 0;
        } catch (const std::exception &) {
            a.dates = false;  // the conversion gives no date text then
        }
    }
    m_attributes.insert(name, &a);
    return a;
}

// Creates the kinds up to the requested position and reuses them for later rows. Position 0 has
// the bare name as its key, position 1 the name, the separator and the sortable form of 1. Equal
// pointers across rows are what makes the shape comparison in cellsOf work.
const ReportCellKind *ReportCellBuilder::kindAt(Attribute &attribute, qsizetype position)
{
    while (attribute.kinds.size() <= position) {
        const qsizetype i = attribute.kinds.size();
        const QString key = i == 0 ? attribute.name
                                   : attribute.name + reportkeys::separator
                                         + util::SortedStringsAndNumbers::getString(int(i));
        attribute.kinds.append(m_kinds->add({attribute.name, attribute.type, key, false, false}));
    }
    return attribute.kinds.at(position);
}

ReportCells ReportCellBuilder::cellsOf(const ldap::LDAPEntry &entry)
{
    using util::SidGuidConverter;
    const QString dn = entry.getDN();
    const auto &attributes = entry.getAttributeSet();

    QList<PendingCell> &pending = m_scratch->pending;
    QByteArray &text = m_scratch->text;
    pending.clear();   // keeps the room of the rows before
    // Unlike clear(), resize(0) leaves the buffer allocated for the next row.
    text.resize(0);
    // Starts at 1 for the dn cell. Object class values are counted even when they are skipped
    // below, so this is an upper bound.
    qsizetype expected = 1;
    for (const ldap::LDAPAttribute &attribute : attributes)
        expected += attribute.getByteValueArray().size();
    pending.reserve(expected);
    const auto textCell = [&text](PendingCell &cell, QStringView value) {
        cell.hasValue = true;
        cell.offset = text.size();
        appendAsUtf8(text, value);
        cell.length = text.size() - cell.offset;
    };
    {
        PendingCell cell;
        cell.kind = m_dnKind;
        textCell(cell, dn);
        pending.append(std::move(cell));
    }

    for (const ldap::LDAPAttribute &attribute : attributes) {
        const QString &name = attribute.getName();
        if (!m_includeObjectClass && name.compare(QLatin1String("objectclass"), Qt::CaseInsensitive) == 0)
            continue;
        const QList<QByteArray> &values = attribute.getByteValueArray();
        if (values.isEmpty())
            continue;
        Attribute &a = attributeNamed(name);
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QByteArray &bytes = values.at(i);
            PendingCell cell;
            cell.kind = kindAt(a, i);
            cell.multiple = values.size() > 1;
            cell.size = qint32(bytes.size());
            // Every rendering but plain text keeps the raw value for its editor.
            if (a.rendering != Rendering::Text)
                cell.bytes = bytes;
            // Rollback point: if rendering fails after text was written, the handler cuts back to
            // here before it writes the placeholder.
            const qsizetype textBefore = text.size();
            try {
                switch (a.rendering) {
                case Rendering::Sid:
                    // A SID shorter than its header says shows the same placeholder as a short
                    // GUID and as the exports of both.
                    if (!bytes.isEmpty()) {
                        // Caught separately so that a malformed SID gets its own placeholder
                        // rather than the general one. The conversion throws before textCell
                        // touches the text, so no rollback is needed.
                        try {
                            textCell(cell, SidGuidConverter::getSIDasStringOfBytes(bytes));
                        } catch (const std::out_of_range &e) {
                            qCWarning(util::lcUtil, "%s of %s: %s", qPrintable(name), qPrintable(dn), e.what());
                            textCell(cell, SidGuidConverter::BINARY_PLACEHOLDER);
                        }
                    }
                    break;
                case Rendering::Guid:
                    // Empty bytes leave the cell without a value, though it still carries the
                    // empty byte array.
                    if (!bytes.isEmpty())
                        textCell(cell, SidGuidConverter::guidToString(bytes, true));
                    break;
                case Rendering::Binary:
                    textCell(cell, reportkeys::binaryData);
                    break;
                case Rendering::Boolean: {
                    // Known values are normalised to upper case, so "true" shows as "TRUE";
                    // anything else is shown as it came.
                    const QString value = QString::fromUtf8(bytes);
                    if (value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
                        textCell(cell, u"TRUE");
                    else if (value.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
                        textCell(cell, u"FALSE");
                    else
                        textCell(cell, value);
                    break;
                }
                case Rendering::Password:
                    // A report cell never shows a stored password, only what kind it is.
                    textCell(cell, util::PasswordDescription::describe(bytes));
                    break;
                case Rendering::Text: {
                    // Directory text is UTF-8 already: its bytes are the cell's text, read
                    // as QString::fromUtf8 reads them when the cell is shown.
                    cell.hasValue = true;
                    cell.offset = text.size();
                    cell.length = bytes.size();
                    text.append(bytes);
                    // The readable date of a time value rides in the cell's bytes.
                    if (a.dates) {
                        const QString value = QString::fromUtf8(bytes);
                        // If the conversion throws, the handler discards the text already appended
                        // and the cell shows the placeholder instead of the time value.
                        const auto withDate = util::DateConverter::convertDates(name, value, false, false, nullptr,
                                                                                m_connectionName, m_switches);
                        if (withDate)
                            cell.bytes = withDate->toUtf8();
                    }
                    break;
                }
                }
            } catch (const std::exception &e) {
                // One value that cannot be rendered does not stop the report.
                qCWarning(util::lcUtil, "%s of %s: %s", qPrintable(name), qPrintable(dn), e.what());
                text.resize(textBefore);
                textCell(cell, reportkeys::binaryData);
            }
            pending.append(std::move(cell));
        }
    }

    // The natural order; rows of a run mostly come with the same attributes in the same
    // order, so the order found for one shape of row is kept for the next one.
    QList<quintptr> &shape = m_scratch->shape;
    shape.clear();
    shape.reserve(pending.size());
    // An entry packs the kind's address with the filled state in the lowest bit, which is free
    // because a ReportCellKind is aligned to more than one byte. Kind and filled state are all
    // comparePending looks at, so equal shapes have equal orders.
    for (const PendingCell &cell : std::as_const(pending))
        shape.append(quintptr(cell.kind) | (cell.filled() ? 1 : 0));
    // The dn cell makes every shape non-empty, so the first row differs from the initial empty
    // shape and computes an order.
    if (shape != m_lastShape) {
        QList<int> order(pending.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&pending](int x, int y) {
            return comparePending(pending.at(x), pending.at(y)) < 0;
        });
        m_lastShape = shape;
        // Gives the kept shape its own storage; if it stayed shared, clearing the scratch list for
        // the next row would have to allocate a new buffer.
        m_lastShape.detach();
        m_lastOrder = std::move(order);
    }

    ReportCells cells;
    // Sharing the store lets a row outlive the builder that made it.
    cells.m_kinds = m_kinds;
    cells.m_cells.reserve(pending.size());
    cells.m_text.reserve(text.size());
    const QByteArrayView all(text);
    // Each index is a position in pending, so this walks the cells in sorted order and lays out
    // the row's text and bytes in that order too.
    for (const int i : std::as_const(m_lastOrder)) {
        const PendingCell &cell = pending.at(i);
        cells.append(cell.kind, cell.hasValue, all.sliced(cell.offset, cell.length), cell.size, cell.multiple, cell.bytes);
    }
    return cells;
}

} // namespace ombrel::export_::reports
