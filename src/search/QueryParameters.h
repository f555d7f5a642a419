#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace ombrel::search {

// The placeholders of built-in catalogue statements and how the parameter windows fill
// them: time stamps as generalized time or Active Directory counts, attribute names as the
// first column and in place of the placeholder. Values the user picks go in as attribute
// descriptions or computed numbers only, so they cannot change the statement's structure.
class QueryParameters
{
public:
    enum class Kind { None, GeneralizedTime, ADTime, AttributeNull, LogOff, AttributeNotNull };

    // The first placeholder found, in the order the runner asks for them.
    static Kind firstPlaceholder(const QString &statement);
    static QString placeholderFrom(Kind kind);  // "GeneralizedTimeStampFrom$" ...
    static QString placeholderTo(Kind kind);    // "GeneralizedTimeStampTo$" ...
    static QString attributePlaceholder(Kind kind);

    // The last dates and attribute chosen in this session (the clock's start time and
    // "mail" until then).
    static QDateTime &fromDate();
    static QDateTime &toDate();
    static QString &queryAttribute();

    // 100-nanosecond intervals since 1601-01-01 UTC.
    static QString adNanoText(const QDateTime &date);
    // The instant in UTC: "yyyyMMddHHmmss" + (".0" for Active Directory) + "Z".
    static QString generalizedTimeText(const QDateTime &date, bool activeDirectory);
    // The count followed by its date in the display format in parentheses ("null" when the
    // text is no number).
    static QString adDisplayText(const QString &count);
    static QString gtDisplayText(const QString &generalizedTime);

    // Replaces `before` by `value` in the part of the statement before (from) or after (to)
    // its last "and"; a statement without "and" is returned unchanged.
    static QString replaceAroundLastAnd(const QString &statement, const QString &before, const QString &value,
                                        bool inHead);

    // The text before and after the first placeholder (up to the next one or the end).
    struct Split
    {
        QString before;
        QString after;
    };
    static Split splitAt(const QString &statement, const QString &placeholder);
    // before + attribute + after, with the attribute added as the first column after the
    // first "select".
    static QString attributeStatement(const Split &split, const QString &attribute);

    // The statement's "add ldapcontrols(...)" clause: the statement before it and the
    // control OIDs without quotes.
    struct Controls
    {
        QString statement;
        QStringList oids;
    };
    static Controls splitControls(const QString &statement);
    // The statement's "add ldapcontrols(...)" clause as written (up to its first ")", or to
    // the end), found in any letter case; empty when it has none. The one test of whether a
    // statement carries the clause, for the export pages and the saved task's run alike.
    static QString controlClause(const QString &statement);
};

} // namespace ombrel::search
