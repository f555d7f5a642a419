#include "LastLogonMerge.h"

#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "export/reports/ReportsDO.h"
#include "ldap/CancelScope.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/SessionGuard.h"
#include "util/DateConverter.h"

#include <QHash>
#include <QLoggingCategory>
#include <QScopeGuard>

#include <algorithm>

namespace ombrel::export_::reports {

Q_LOGGING_CATEGORY(lcMerge, "ombrel.reports.merge")

using browser::OmbrelAttribute;
using Rows = LastLogonMerge::Rows;
using Mode = LastLogonMerge::Mode;

namespace {

// Rows are made here only, so that a change of the row's constructor touches one line.
std::shared_ptr<ReportsDO> makeRow(const QList<OmbrelAttribute> &attributes, const QString &entryType,
                                   const QString &dn, int number)
{
    return std::make_shared<ReportsDO>(dn, attributes, entryType, number);
}

// A signed 64-bit decimal integer: an optional sign and digits, nothing else.
std::optional<qint64> parseLong(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const qsizetype start = (text->at(0) == QLatin1Char('-') || text->at(0) == QLatin1Char('+')) ? 1 : 0;
    if (start == text->size())
        return std::nullopt;
    for (qsizetype i = start; i < text->size(); ++i) {
        if (text->at(i) < QLatin1Char('0') || text->at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text->toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

bool isNothing(const std::optional<QString> &v)
{
    return !v || v->isEmpty() || *v == QLatin1String("null");
}

// The numeric choice of two values; absent when either is no decimal integer.
std::optional<QString> numericChoice(Mode mode, const std::optional<QString> &p, const std::optional<QString> &q)
{
    const auto a = parseLong(p);
    const auto b = parseLong(q);
    if (!a || !b)
        return std::nullopt;
    return QString::number(mode == Mode::Newest ? qMax(*a, *b) : qMin(*a, *b));
}

// Two texts that are no numbers: the later one in text order for the newest merge, the
// earlier for the oldest (generalized times sort in time order that way). An absent value
// loses against a present one.
std::optional<QString> textChoice(Mode mode, const std::optional<QString> &p, const std::optional<QString> &q)
{
    if (!p)
        return q;
    if (!q)
        return p;
    const int c = p->compare(*q);
    return (mode == Mode::Newest ? c >= 0 : c <= 0) ? p : q;
}

void warnNotNumber(const QString &attribute, const std::optional<QString> &p, const std::optional<QString> &q)
{
    if (attribute == QLatin1String("lastLogon"))
        qCWarning(lcMerge, "lastLogon values \"%s\" and \"%s\" are not both numbers", qPrintable(p.value_or(QString())),
                  qPrintable(q.value_or(QString())));
}

struct Choice
{
    std::optional<QString> value;
    bool byText = false;
};

// A value of the row being placed (p) against the partner row's value (q). A missing,
// empty or "null" value and a "0" give way to a real value before texts are compared.
Choice valueRuleFirst(Mode mode, const QString &attribute, const std::optional<QString> &p,
                      const std::optional<QString> &q)
{
    if (auto n = numericChoice(mode, p, q))
        return {n, false};
    warnNotNumber(attribute, p, q);
    if (isNothing(p))
        return {q, false};
    if (isNothing(q))
        return {p, false};
    const QLatin1String zero("0");
    if (*q == zero && *p != zero)
        return {p, false};
    if (*p == zero && *q != zero)
        return {q, false};
    return {textChoice(mode, p, q), true};
}

std::optional<QString> valueRuleSecond(Mode mode, const QString &attribute, const std::optional<QString> &p,
                                       const std::optional<QString> &q)
{
    if (auto n = numericChoice(mode, p, q))
        return n;
    warnNotNumber(attribute, p, q);
    return textChoice(mode, p, q);
}

OmbrelAttribute *findByName(QList<OmbrelAttribute> &list, const QString &name)
{
    for (OmbrelAttribute &a : list) {
        if (a.attribute == name)
            return &a;
    }
    return nullptr;
}

const OmbrelAttribute *findByName(const QList<OmbrelAttribute> &list, const QString &name)
{
    for (const OmbrelAttribute &a : list) {
        if (a.attribute == name)
            return &a;
    }
    return nullptr;
}

// One attribute per name: an attribute whose name the list holds already is not added; the
// one there takes the choice of the two values.
void addElementToList(Mode mode, const OmbrelAttribute &a, QList<OmbrelAttribute> &list,
                      const LastLogonMerge::DisplayRefresh &refresh)
{
    OmbrelAttribute *e = findByName(list, a.attribute);
    if (!e) {
        list.append(a);
        return;
    }
    if (auto n = numericChoice(mode, e->value, a.value)) {
        e->value = n;
        if (e->binaryValue && refresh)
            refresh(*e);
        return;
    }
    e->value = textChoice(mode, e->value, a.value);
}

// The attributes of row x merged with those of its partner y. An attribute with several
// values in either row is not merged value by value (the values of one controller would
// overwrite each other): the row keeps the union of both rows' values, its own first, then
// the partner's that it lacks, in their order.
QList<OmbrelAttribute> mergeAttributes(Mode mode, const QList<OmbrelAttribute> &x, const QList<OmbrelAttribute> &y,
                                       const LastLogonMerge::DisplayRefresh &refresh)
{
    QHash<QString, int> countX, countY;
    for (const OmbrelAttribute &a : x)
        ++countX[a.attribute];
    for (const OmbrelAttribute &b : y)
        ++countY[b.attribute];
    const auto multi = [&](const QString &name) { return countX.value(name) > 1 || countY.value(name) > 1; };

    QList<OmbrelAttribute> list;
    for (const OmbrelAttribute &a : x) {
        OmbrelAttribute copy = a;
        if (multi(a.attribute)) {
            list.append(copy);
            continue;
        }
        if (const OmbrelAttribute *partner = findByName(y, a.attribute)) {
            const Choice c = valueRuleFirst(mode, a.attribute, a.value, partner->value);
            copy.value = c.value;
            if (!c.byText && refresh)
                refresh(copy);
        }
        addElementToList(mode, copy, list, refresh);
    }
    for (const OmbrelAttribute &b : y) {
        if (multi(b.attribute)) {
            const bool held = std::any_of(list.cbegin(), list.cend(), [&b](const OmbrelAttribute &a) {
                return a.attribute == b.attribute && a.value == b.value;
            });
            if (!held)
                list.append(b);
            continue;
        }
        OmbrelAttribute copy = b;
        const OmbrelAttribute *z = findByName(std::as_const(list), b.attribute);
        if (!z) {
            if (refresh)
                refresh(copy);
            list.append(copy);
            continue;
        }
        copy.value = valueRuleSecond(mode, b.attribute, b.value, z->value);
        addElementToList(mode, copy, list, refresh);
    }
    return list;
}

// Places each row of `place` into `out`, merged with its partner (same DN, exact) in
// `against`; a row of `out` with the same DN gives way to the new one, which goes last.
void loopList(Mode mode, const Rows &place, const Rows &against, Rows &out, const LastLogonMerge::DisplayRefresh &refresh)
{
    for (const auto &x : place) {
        auto c = makeRow(x->ombrelAttributeArray, x->entryType, x->dn, x->number);
        for (const auto &y : against) {
            if (y->dn == x->dn) {
                c->ombrelAttributeArray = mergeAttributes(mode, x->ombrelAttributeArray, y->ombrelAttributeArray, refresh);
                break;
            }
        }
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (out.at(i)->dn == c->dn) {
                out.removeAt(i);
                break;
            }
        }
        out.append(c);
    }
}

} // namespace

Rows LastLogonMerge::returnComparedList(Mode mode, const std::optional<Rows> &merged, const Rows &next,
                                        const DisplayRefresh &refreshDisplay)
{
    if (!merged)
        return next;
    Rows out;
    loopList(mode, next, *merged, out, refreshDisplay);
    // Then each row so far meets its partner among the rows the first pass made.
    const Rows firstPass = out;
    loopList(mode, *merged, firstPass, out, refreshDisplay);
    return out;
}

void LastLogonMerge::renumber(Rows &rows)
{
    int number = 1;
    for (auto &row : rows) {
        if (row->number != number) {
            // Rows may be shared with the lists they came from: number a copy.
            row = makeRow(row->ombrelAttributeArray, row->entryType, row->dn, number);
        }
        ++number;
    }
}

LastLogonMerge::Rows LastLogonMerge::applyDayFilter(const Rows &rows, DayFilter filter)
{
    using util::CommonUtil;
    switch (filter) {
    case DayFilter::None: return rows;
    case DayFilter::Days7: return CommonUtil::filterDays(rows, -7);
    case DayFilter::Days30: return CommonUtil::filterDays(rows, -30);
    case DayFilter::Days60: return CommonUtil::filterDays(rows, -60);
    case DayFilter::Days90: return CommonUtil::filterDays(rows, -90);
    case DayFilter::Days120: return CommonUtil::filterDays(rows, -120);
    case DayFilter::Days150: return CommonUtil::filterDays(rows, -150);
    case DayFilter::Days180: return CommonUtil::filterDays(rows, -180);
    case DayFilter::NeverLoggedIn: return CommonUtil::filterDaysNotLoggedIn(rows);
    }
    return rows;
}

namespace {

void reportSizeLimit(const LastLogonMerge::Request &request, LastLogonMerge::Outcome &out,
                     const LastLogonMerge::SearchResult &result)
{
    if (!result.sizeLimitExceeded)
        return;
    out.sizeLimitExceeded = true;
    if (request.statusError)
        request.statusError(QStringLiteral("Displaying first ") + QString::number(result.rows.size())
                            + QStringLiteral(" Items - Size Limit Exceeded"));
}

} // namespace

LastLogonMerge::Outcome LastLogonMerge::run(const Request &request)
{
    // The cancel flag also ends a connect, bind or reply that a controller never answers.
    const ldap::CancelScope cancelScope(request.cancel);
    Outcome out;
    const QStringList controllers = request.controllers.value_or(QStringList());
    if (controllers.size() < 3) {
        // One controller or none: the report of the tab's own session.
        const SessionPtr session = request.tabSession ? request.tabSession() : nullptr;
        if (!session)
            throw ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR);
        const SearchResult result = request.search(session);
        reportSizeLimit(request, out, result);
        out.rows = result.rows;
        renumber(out.rows);
        return out;
    }

    std::optional<Rows> merged;
    for (qsizetype i = 1; i < controllers.size(); ++i) {
        if (request.cancel && request.cancel->load()) {
            out.cancelled = true;
            break;
        }
        const QString controller = controllers.at(i);
        if (request.connecting)
            request.connecting(int(i), controller);
        // A name listed twice is asked once when it did not answer.
        if (out.notResponding.contains(controller))
            continue;
        SessionPtr session;
        const auto closeSession = qScopeGuard([&session] {
            if (session)
                connection::OmbrelConnection::closeConnection(session);
        });
        try {
            session = request.openSession(controller);
            if (!session)
                throw ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR);
            const SearchResult result = request.search(session);
            reportSizeLimit(request, out, result);
            merged = returnComparedList(request.mode, merged, result.rows, request.refreshDisplay);
        } catch (const ldap::LDAPException &e) {
            if (e.getResultCode() == ldap::LDAPException::CONNECT_ERROR && !out.notResponding.contains(controller))
                out.notResponding.append(controller);
            const QString text = controller + QStringLiteral(": ") + e.toString();
            out.failed.append(text);
            // The caller tells it (the status line, an unattended run's error output): a
            // warning here as well would print the whole text twice on standard error.
            qCDebug(lcMerge, "%s", qPrintable(text));
            if (request.statusError)
                request.statusError(text);
        }
    }
    if (request.cancel && request.cancel->load())
        out.cancelled = true;
    if (!merged) {
        out.reason = out.failed.isEmpty()
                         ? QStringLiteral("The report was cancelled before a domain controller was read.")
                         : QStringLiteral("No domain controller answered:\n") + out.failed.join(QLatin1Char('\n'));
        return out;
    }
    out.rows = *merged;
    renumber(out.rows);
    return out;
}

LastLogonMerge::OpenSession LastLogonMerge::sessionsFrom(std::shared_ptr<const connection::ConnectionDO> definition)
{
    return [definition](const QString &controller) -> SessionPtr {
        const std::shared_ptr<connection::ConnectionDO> copy = definition->clone();
        copy->setHostName(controller);
        progressmonitor::SessionGuard guard;
        guard.connect(copy, {});
        return guard.keep();
    };
}

LastLogonMerge::DisplayRefresh LastLogonMerge::dateDisplayFor(const QString &connectionName)
{
    return [connectionName](OmbrelAttribute &attribute) {
        // Only attributes shown as dates get a text; the others keep what they show.
        if (const auto text =
                util::DateConverter::convertDates(attribute.attribute, attribute.value, false, false, nullptr, connectionName))
            attribute.binaryValue = text->toUtf8();
    };
}

} // namespace ombrel::export_::reports
