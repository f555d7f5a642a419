#pragma once

#include "FilterStrings.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ombrel::search {

// The rows of a filter builder without widgets: spacer, condition and join rows, the groups
// they form, the filter they compose, and the saved-file text that stores them.
//
// Groups: the condition rows up to the first join row are group 0; each join row starts a
// group of its own. A group's first row has no row operator and cannot be removed; all row
// operators of a group show one word. Group numbers are never reused while the table lives,
// so removing a join only ever removes the rows of its own group.
class FilterTable
{
public:
    enum class Kind { Spacer, Condition, Join };
    struct Row
    {
        Kind kind = Kind::Spacer;
        int group = 0;
        bool hasOperator = false;   // condition rows after the first of their group
        QString rowOperator;        // "And"/"Or" when hasOperator; join rows: the join word
        QString attribute;
        QString condition;
        QString value;
    };

    // The attributes the attribute lists offer (the schema's, sorted) and the default one.
    explicit FilterTable(const QStringList &attributes = {}, const QString &defaultAttribute = {});

    // The initial content: a spacer and the first condition row of group 0.
    void reset();
    // No rows at all; the join word is kept.
    void clear();

    const QList<Row> &rows() const { return m_rows; }
    int rowCount() const { return m_rows.size(); }
    int joinCount() const;
    QString joinOperation() const { return m_joinOperation; }
    bool isNegated() const { return m_not; }
    QStringList attributes() const { return m_attributes; }
    QString defaultAttribute() const { return m_defaultAttribute; }

    // A new condition row directly below the condition row, in its group; returns its index.
    int addRowBelow(int row);
    // Removes a condition row that has a row operator; false for any other row.
    bool removeRow(int row);
    // Appends a spacer, a join row, a spacer and the first row of a new group.
    void addJoin();
    // Removes a join row with its spacers and every condition row of its group.
    bool removeJoin(int joinRow);

    void setRowOperator(int row, const QString &word);   // the whole group follows
    void setJoinOperation(const QString &word);           // every join row follows
    void setAttribute(int row, const QString &attribute); // unknown names leave it empty
    void setCondition(int row, const QString &caption);   // unknown captions: the default
    void setValue(int row, const QString &value);
    void setNegated(bool negated) { m_not = negated; }
    // Attributes outside the list are taken when they are attribute descriptions (a typed
    // attribute box); without this they are left empty.
    void setFreeAttributes(bool free) { m_freeAttributes = free; }
    // The next loaded condition line becomes the first row of its group even when it names
    // a row operator (a dialog's first load).
    void setFirstLineWithoutOperator(bool on) { m_firstLineWithoutOperator = on; }

    // The composed filter (values composed as typed values: FilterStrings::composeTyped);
    // empty when a row cannot make a component.
    QString filter() const;
    // Why the first such row cannot make a component; empty when the filter is whole.
    QString refusal() const;
    // The saved-file form: one line per row, each ended by a line feed.
    QString saveAsString() const;
    // Replaces the rows by a saved text. A condition line of fewer than seven fields, or one
    // naming an attribute the table does not take, stops the loading at that line (false,
    // *error set with the line's number, and the attribute); the rows read before it stay.
    bool buildFromString(const QString &text, QString *error = nullptr);

    static inline const QString fieldSeparator = QStringLiteral("#42");

private:
    Row newCondition(int group, bool withOperator, const QString &op) const;
    QString groupOperator(int group) const;
    FilterStrings::Composed component(const Row &row) const;
    bool takesAttribute(const QString &attribute) const;

    QList<Row> m_rows;
    QStringList m_attributes;
    QString m_defaultAttribute;
    QString m_joinOperation = QStringLiteral("And");
    bool m_not = false;
    bool m_freeAttributes = false;
    bool m_firstLineWithoutOperator = false;
    int m_nextGroup = 1;
};

} // namespace ombrel::search
