/*
 * Carries attribute values between the rows of an entry and the widgets of a property tab, and
 * writes the changes. A subclass binds attributes to widgets, then calls SetValues (rows to
 * binding strings) and setFieldValues (strings to widgets). Apply goes the other way:
 * setStringValues collects the widgets' text, buildModifications compares it with m_attributeArray
 * and the write is started. The answer arrives later, so the tab is refilled in a way that keeps
 * edits made meanwhile.
 */
#include "PropertiesSuper.h"

#include "browser/EntryReader.h"
#include "browser/OmbrelBrowser.h"
#include "editors/add/util/CreateAttributeList.h"
#include "progressmonitor/EntryOperationTarget.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/LogCategories.h"
#include "valueeditor/AttributeModifications.h"
#include "valueeditor/ui/ModificationRun.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <stdexcept>

namespace ombrel::browser::properties::ui {

using editors::add::util::CreateAttributeList;

// The rows are copied from m_context because context has been moved from; this relies on m_context
// being declared before m_attributeArray. Subclasses do the filling, as no binding exists yet.
PropertiesSuper::PropertiesSuper(PropertyTabContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_attributeArray(m_context.rows)
{
}

PropertiesSuper::~PropertiesSuper() = default;

bool PropertiesSuper::named(const OmbrelAttribute &row, const QString &attribute)
{
    return row.getAttribute().compare(attribute, Qt::CaseInsensitive) == 0;
}

// The last row of the attribute decides, even if it has no value. None therefore means either that
// there is no such row or that the last one is empty.
std::optional<QString> PropertiesSuper::lastValue(const QList<OmbrelAttribute> &rows, const QString &attribute)
{
    std::optional<QString> value;
    bool found = false;
    for (const OmbrelAttribute &row : rows) {
        if (named(row, attribute)) {
            value = row.getValue();
            found = true;
        }
    }
    return found ? value : std::nullopt;
}

const PropertiesSuper::Binding *PropertiesSuper::bindingOf(const QString &attribute) const
{
    for (const Binding &b : m_bindings) {
        if (b.attribute.compare(attribute, Qt::CaseInsensitive) == 0)
            return &b;
    }
    return nullptr;
}

void PropertiesSuper::bindText(const QString &attribute, std::function<QString()> get,
                               std::function<void(const QString &)> set)
{
    // The string starts as none, so setFieldValues leaves the widget alone until a value has been
    // read. Either function may be empty: without a getter the read text is kept, without a setter
    // nothing is shown.
    m_bindings.append({attribute, std::nullopt, std::move(get), std::move(set)});
}

void PropertiesSuper::bindLineEdit(const QString &attribute, QLineEdit *field)
{
    bindText(attribute, [field] { return field->text(); }, [field](const QString &text) {
        // A field that already holds the text is left alone: the user may be typing in it.
        if (field->text() == text)
            return;
        field->setText(text);
        // After setText the cursor is at the end, and a long value would show its tail; moving it
        // to 0 shows the beginning.
        field->setCursorPosition(0);
    });
}

std::optional<QString> PropertiesSuper::stringOf(const QString &attribute) const
{
    const Binding *b = bindingOf(attribute);
    return b ? b->string : std::nullopt;
}

void PropertiesSuper::setStringOf(const QString &attribute, const std::optional<QString> &text)
{
    if (auto *b = const_cast<Binding *>(bindingOf(attribute)))
        b->string = text;
}

// A later row overwrites an earlier one of the same attribute, which agrees with shownRows. A
// bound attribute without a row keeps the string it had.
void PropertiesSuper::SetValues(const QList<OmbrelAttribute> &rows)
{
    for (const OmbrelAttribute &row : rows) {
        for (Binding &b : m_bindings) {
            if (named(row, b.attribute))
                b.string = row.getValue();
        }
    }
}

void PropertiesSuper::setFieldValues()
{
    for (const Binding &b : std::as_const(m_bindings)) {
        // A missing value does not clear its widget; only a string, possibly empty, is passed on.
        if (b.string && b.set)
            b.set(*b.string);
    }
}

void PropertiesSuper::setStringValues()
{
    for (Binding &b : m_bindings) {
        if (b.get)
            b.string = b.get();
    }
}

// False means that the tab does not handle the attribute, so its row is left out of the write.
// True can still come with no value in newValue. Subclasses override this for state kept outside
// the bindings.
bool PropertiesSuper::newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const
{
    const Binding *b = bindingOf(row.getAttribute());
    if (!b)
        return false;
    newValue = b->string;
    return true;
}

namespace {

// The index of the row each attribute's field shows, the last of its attribute, in row order.
QList<int> shownRows(const QList<OmbrelAttribute> &rows)
{
    QSet<QString> seen;
    QList<int> shown;
    // Walking backwards makes the first hit for a name its last row, and prepending restores row
    // order. For mail, title, Mail the result is the indexes 1 and 2.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const QString key = rows.at(i).getAttribute().toLower();
        if (!seen.contains(key)) {
            seen.insert(key);
            shown.prepend(int(i));
        }
    }
    return shown;
}

} // namespace

// Collects the pending value of each attribute the tab handles, changed or not, under its
// lower-case name. It reads the binding strings, so setStringValues must run before it if the
// widgets may have changed.
QHash<QString, std::optional<QString>> PropertiesSuper::valuesToWrite() const
{
    QHash<QString, std::optional<QString>> values;
    for (int i : shownRows(m_attributeArray)) {
        const OmbrelAttribute &row = m_attributeArray.at(i);
        std::optional<QString> newValue;
        if (newValueOf(row, newValue))
            values.insert(row.getAttribute().toLower(), newValue);
    }
    return values;
}

void PropertiesSuper::refillAfterAnswer(const QList<OmbrelAttribute> &rows)
{
    // What the user changed since the press: the values Apply would write now that differ
    // from those it would have written then (both against the rows held at the press).
    setStringValues();
    const QHash<QString, std::optional<QString>> now = valuesToWrite();
    QHash<QString, std::optional<QString>> edited;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto then = m_valuesAtApply.constFind(it.key());
        if (then == m_valuesAtApply.cend() || *then != it.value())
            edited.insert(it.key(), it.value());
    }
    m_valuesAtApply.clear();
    // The new rows become the base for the next comparison without the user's edits. If "B" was
    // typed while "A" was being written, this list holds "A" and shown holds "B", so the next
    // Apply finds the difference.
    m_attributeArray = rows;
    // The tab is filled from rows in which the edited attributes carry the user's values, so
    // that every tab's own state (flags, chosen buttons, picked dates) keeps the edit too.
    QList<OmbrelAttribute> shown = rows;
    QSet<QString> placed;
    // The edit has to go into the last row of its attribute, as SetValues would let any later row
    // overwrite it.
    for (int i : shownRows(shown)) {
        const QString key = shown.at(i).getAttribute().toLower();
        if (const auto it = edited.constFind(key); it != edited.cend()) {
            shown[i].setValue(it.value());
            placed.insert(key);
        }
    }
    for (auto it = edited.cbegin(); it != edited.cend(); ++it) {
        // An edited attribute may be missing from the new rows, so it gets a row of its own. The
        // lower-case name does no harm because names are matched without regard to case.
        if (!placed.contains(it.key()))
            shown.append(OmbrelAttribute(it.key(), it.value()));
    }
    SetValues(shown);
    setFieldValues();
}

QList<ldap::LDAPModification> PropertiesSuper::buildModifications() const
{
    // Only the row a field shows, the last of its attribute, is compared with the field.
    const QList<int> shown = shownRows(m_attributeArray);
    QList<ldap::LDAPModification> modifications;
    for (int i : shown) {
        const OmbrelAttribute &row = m_attributeArray.at(i);
        std::optional<QString> newValue;
        if (newValueOf(row, newValue))
            CreateAttributeList::createModifyArrayList(modifications, newValue, row.getValue(), row, m_context.browser);
    }
    return modifications;
}

// The widgets must be read first, since the modifications are built from the binding strings and
// not from the widgets.
void PropertiesSuper::apply()
{
    setStringValues();
    modifyReplaceValues();
}

void PropertiesSuper::modifyReplaceValues()
{
    const QList<ldap::LDAPModification> modifications = buildModifications();
    // With nothing to change or no connection the call ends here, and applyFinished is not
    // emitted.
    if (modifications.isEmpty() || !m_context.browser)
        return;
    const auto target = progressmonitor::EntryOperationTarget::forBrowser(m_context.browser,
                                                                         m_context.browser->logListener());
    // Kept to tell, when the answer comes, which fields the user changed in the meantime.
    m_valuesAtApply = valuesToWrite();
    // The answer may come after the tab is gone. The guarded pointer detects that, while
    // refreshView is copied so that it can still run, and the weak pointer does not keep the
    // connection alive.
    QPointer<PropertiesSuper> self(this);
    const auto refreshView = m_context.refreshView;
    const std::weak_ptr<OmbrelBrowser> browser = m_context.browser;
    valueeditor::ui::modificationApplier(
        window(), target, this,
        [self, refreshView, browser](const valueeditor::ModificationRequest &request) {
            // Every open view of the connection that shows the entry reads it again.
            if (const auto written = browser.lock())
                written->announceWrites({.modified = {request.dn}});
            if (refreshView)
                refreshView();
            if (!self)
                return;
            self->rereadEntry([self](const std::optional<QList<OmbrelAttribute>> &rows) {
                if (rows)
                    self->resetValuesAfterApply(*rows);
                // Reports the success of the write, so it is emitted even when reading the entry
                // again gave no rows.
                Q_EMIT self->applyFinished(true);
            });
        },
        [self, refreshView](const valueeditor::ModificationRequest &) {
            if (refreshView)
                refreshView();
            if (!self)
                return;
            self->resetValuesAfterException();
        })({.dn = m_context.dn,
            .modifications = modifications,
            .titles = valueeditor::ModificationTitles::modifying(),
            .newRow = std::nullopt,
            .verify = false,
            .fromReports = false});
}

void PropertiesSuper::resetValuesAfterApply(const QList<OmbrelAttribute> &rows)
{
    refillAfterAnswer(rows);
}

void PropertiesSuper::resetValuesAfterException()
{
    // The rows held at the press are used again, so a field returns to its stored value unless it
    // was edited after the press. With "A" stored and "B" sent in vain, the field shows "A"; if
    // "C" was typed meanwhile, it keeps "C".
    refillAfterAnswer(m_attributeArray);
    Q_EMIT applyFinished(false);
}

// Hands the fresh rows to done, or none if there is no connection or the read is cancelled, fails
// or finds nothing. Without a connection done is called before this method returns.
void PropertiesSuper::rereadEntry(std::function<void(const std::optional<QList<OmbrelAttribute>> &)> done)
{
    const auto browser = m_context.browser;
    const QString dn = m_context.dn;
    if (!browser) {
        done(std::nullopt);
        return;
    }
    const QStringList attributes = singletons::ReadWriteFileSingleton::getAllUserAttr(browser->connectionName());
    // The read after an Apply: the progress window and its Cancel show once it takes a moment;
    // a cancelled read keeps what the tab shows, as a failed one does.
    progressmonitor::runReadWithProgress(
        this,
        {.title = QStringLiteral("Entry Properties"),
         .message = QStringLiteral("Reading ") + dn,
         .oneAtATime = false,
         .withoutResult = [done] { done(std::nullopt); }},
        [browser, dn, attributes] { return EntryReader::read(browser, dn, attributes, std::nullopt, 0); },
        [done](const EntryReader::Result &result) {
            // An empty result is treated like a failure: taking it over would empty
            // m_attributeArray, and Apply would have no rows to compare with.
            if (result.error || result.rows.isEmpty()) {
                // The tab keeps what it shows.
                if (result.error)
                    qCWarning(ombrel::util::lcLdap) << "re-reading the entry failed:" << result.error->what();
                done(std::nullopt);
                return;
            }
            done(result.rows);
        });
}

QLineEdit *PropertiesSuper::textField(const QString &objectName)
{
    auto *field = new QLineEdit;
    field->setObjectName(objectName);
    return field;
}

// The field displays the DN from the context and has no binding, so neither a refill nor Apply
// involves it. The caller places it in a layout, which gives it a parent.
QLineEdit *PropertiesSuper::entryDnField() const
{
    auto *field = new QLineEdit(m_context.dn);
    field->setObjectName(QStringLiteral("entryDNText"));
    field->setReadOnly(true);
    field->setFrame(false);
    field->setCursorPosition(0);
    return field;
}

// Tabs that write call this while building their layout; m_applyButton is set here, so a tab that
// does not call it has no button to start apply.
void PropertiesSuper::addApplyButton(QVBoxLayout *layout)
{
    m_applyButton = new QPushButton(QStringLiteral("   Apply   "));
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    m_applyButton->setAutoDefault(false);
    connect(m_applyButton, &QPushButton::clicked, this, &PropertiesSuper::apply);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_applyButton);
    layout->addLayout(row);
}

} // namespace ombrel::browser::properties::ui
