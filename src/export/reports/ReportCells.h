#pragma once

#include "browser/OmbrelAttribute.h"
#include "util/DateConverter.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QByteArrayView>

#include <deque>
#include <iterator>
#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPEntry;
}
namespace ombrel::singletons {
class SchemaSingleton;
}

namespace ombrel::export_::reports {

// What the cells of one attribute at one value position have in common: the attribute name,
// its type text and the cell's report column key. A report run makes one per attribute name
// and position and every row of the run points to it.
struct ReportCellKind
{
    QString attribute;
    QString attributeType;
    QString reportingAttribute;
    bool required = false;
    bool newValue = false;
};

// The kinds of a run (or of one row made from attribute objects): only added to, never moved,
// so that cells may point into it.
class ReportCellKinds
{
public:
    const ReportCellKind *add(ReportCellKind kind)
    {
        m_kinds.push_back(std::move(kind));
        return &m_kinds.back();
    }

private:
    std::deque<ReportCellKind> m_kinds;
};

// The cells of one report row in a compact form: per cell a pointer to its kind, the place of
// its value in the row's one text (UTF-8, as directory values come), its size and flags; the
// bytes only of the cells that carry any (binary editors, the readable date of a time value). Reads as a list of attribute
// objects (each made on the fly), so that code which walks a row's cells sees the fields the
// row was made with, exactly.
class ReportCells
{
public:
    struct Cell
    {
        const ReportCellKind *kind = nullptr;
        quint32 offset = 0;
        quint32 length = 0;
        qint32 size = 0;
        quint8 flags = 0;
    };
    // Wide: a value that UTF-8 cannot carry unchanged (a lone surrogate in a text given as
    // an attribute object); the text holds its UTF-16 code units as they are.
    enum Flag : quint8 { HasValue = 1, Multiple = 2, HasBytes = 4, Wide = 8 };

    ReportCells() = default;
    // The cells of attribute objects, every field kept.
    ReportCells(const QList<browser::OmbrelAttribute> &attributes);  // NOLINT: reads as the list it replaces
    ReportCells &operator=(const QList<browser::OmbrelAttribute> &attributes);
    operator QList<browser::OmbrelAttribute>() const { return toList(); }  // NOLINT

    QList<browser::OmbrelAttribute> toList() const;

    qsizetype size() const { return m_cells.size(); }
    qsizetype count() const { return m_cells.size(); }
    bool isEmpty() const { return m_cells.isEmpty(); }
    browser::OmbrelAttribute at(qsizetype i) const;
    browser::OmbrelAttribute first() const { return at(0); }
    browser::OmbrelAttribute last() const { return at(size() - 1); }
    browser::OmbrelAttribute operator[](qsizetype i) const { return at(i); }

    // Reading one field of a cell without making its attribute object.
    const ReportCellKind &kind(qsizetype i) const { return *m_cells.at(i).kind; }
    bool hasValue(qsizetype i) const { return m_cells.at(i).flags & HasValue; }
    // The value's text; "" for a cell without one.
    QString valueText(qsizetype i) const;
    std::optional<QString> value(qsizetype i) const;
    std::optional<QByteArray> bytes(qsizetype i) const;
    // The first cell under the report column key, -1 for none.
    qsizetype indexOfKey(const QString &key) const;

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = browser::OmbrelAttribute;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = browser::OmbrelAttribute;

        const_iterator() = default;
        const_iterator(const ReportCells *cells, qsizetype index) : m_cells(cells), m_index(index) {}
        browser::OmbrelAttribute operator*() const { return m_cells->cellAt(m_index, m_bytesIndex); }
        const_iterator &operator++()
        {
            if (m_cells->m_cells.at(m_index).flags & HasBytes)
                ++m_bytesIndex;
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator &other) const { return m_index != other.m_index; }

    private:
        const ReportCells *m_cells = nullptr;
        qsizetype m_index = 0;
        qsizetype m_bytesIndex = 0;  // the bytes of the cell at m_index, when it has any
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    friend class ReportCellBuilder;
    browser::OmbrelAttribute cellAt(qsizetype i, qsizetype bytesIndex) const;
    qsizetype bytesIndexOf(qsizetype i) const;
    void append(const ReportCellKind *kind, const std::optional<QString> &value, qint32 size, bool multiple,
                const std::optional<QByteArray> &bytes);
    void append(const ReportCellKind *kind, bool hasValue, QByteArrayView value, qint32 size, bool multiple,
                const std::optional<QByteArray> &bytes);

    std::shared_ptr<const ReportCellKinds> m_kinds;
    QList<Cell> m_cells;
    QByteArray m_text;
    QList<QByteArray> m_bytes;  // in the order of the cells that carry bytes
};

// Builds the cells of report rows: the "dn" cell (key "AAACdn"), then one cell per value,
// rendered by the attribute's value editor, typed with the attribute's description, keyed by
// the attribute name for the first value and the name, "_$%$_" and a sortable key for the
// further ones; sorted in the natural order of attribute rows. The objectClass values are left
// out unless asked for. A value that cannot be rendered shows "{Binary Data}".
//
// The editor, schema syntax, type and date look-ups are made once per attribute name for all
// the rows one builder makes (one report run); a builder is used by one thread at a time.
class ReportCellBuilder
{
public:
    ReportCellBuilder(bool includeObjectClass, QString connectionName, singletons::SchemaSingleton *schema);
    ~ReportCellBuilder();
    ReportCellBuilder(const ReportCellBuilder &) = delete;
    ReportCellBuilder &operator=(const ReportCellBuilder &) = delete;

    ReportCells cellsOf(const ldap::LDAPEntry &entry);

private:
    struct Attribute;
    Attribute &attributeNamed(const QString &name);
    const ReportCellKind *kindAt(Attribute &attribute, qsizetype position);

    bool m_includeObjectClass;
    QString m_connectionName;
    singletons::SchemaSingleton *m_schema;
    std::shared_ptr<ReportCellKinds> m_kinds;
    const ReportCellKind *m_dnKind = nullptr;
    QHash<QString, Attribute *> m_attributes;
    std::deque<Attribute> m_attributeStore;
    bool m_dateText = true;
    util::DateConverter::DateSwitches m_switches;
    // The order of the last row's cells, reused for a row whose cells come in the same kinds.
    QList<quintptr> m_lastShape;
    QList<int> m_lastOrder;
    // Kept from row to row so that a row costs no allocations of its own beyond its cells:
    // the cells before they are ordered, their texts one after the other, and the shape.
    struct Scratch;
    std::unique_ptr<Scratch> m_scratch;
};

} // namespace ombrel::export_::reports

Q_DECLARE_TYPEINFO(ombrel::export_::reports::ReportCells, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(ombrel::export_::reports::ReportCells::Cell, Q_PRIMITIVE_TYPE);
