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

PropertiesSuper::PropertiesSuper(PropertyTabContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_attributeArray(m_context.rows)
{
}

PropertiesSuper::~PropertiesSuper() = default;

bool PropertiesSuper::named(const OmbrelAttribute &row, const QString &attribute)
{
    return row.getAttribute().compare(attribute, Qt::CaseInsensitive) == 0;
}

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
    m_bindings.append({attribute, std::nullopt, std::move(get), std::move(set)});
}

void PropertiesSuper::bindLineEdit(const QString &attribute, QLineEdit *field)
{
    bindText(attribute, [field] { return field->text(); }, [field](const QString &text) {
        field->setText(text);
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

bool PropertiesSuper::newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const
{
    const Binding *b = bindingOf(row.getAttribute());
    if (!b)
        return false;
    newValue = b->string;
    return true;
}

QList<ldap::LDAPModification> PropertiesSuper::buildModifications() const
{
    // Only the row a field shows, the last of its attribute, is compared with the field.
    QSet<QString> seen;
    QList<int> shown;
    for (qsizetype i = m_attributeArray.size() - 1; i >= 0; --i) {
        const QString key = m_attributeArray.at(i).getAttribute().toLower();
        if (!seen.contains(key)) {
            seen.insert(key);
            shown.prepend(int(i));
        }
    }
    QList<ldap::LDAPModification> modifications;
    for (int i : std::as_const(shown)) {
        const OmbrelAttribute &row = m_attributeArray.at(i);
        std::optional<QString> newValue;
        if (newValueOf(row, newValue))
            CreateAttributeList::createModifyArrayList(modifications, newValue, row.getValue(), row, m_context.browser);
    }
    return modifications;
}

void PropertiesSuper::apply()
{
    setStringValues();
    modifyReplaceValues();
}

void PropertiesSuper::modifyReplaceValues()
{
    const QList<ldap::LDAPModification> modifications = buildModifications();
    if (modifications.isEmpty() || !m_context.browser)
        return;
    const auto target = progressmonitor::EntryOperationTarget::forBrowser(m_context.browser,
                                                                         m_context.browser->logListener());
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
    m_attributeArray = rows;
    SetValues(rows);
    setFieldValues();
}

void PropertiesSuper::resetValuesAfterException()
{
    SetValues(m_attributeArray);
    setFieldValues();
    Q_EMIT applyFinished(false);
}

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

QLineEdit *PropertiesSuper::entryDnField() const
{
    auto *field = new QLineEdit(m_context.dn);
    field->setObjectName(QStringLiteral("entryDNText"));
    field->setReadOnly(true);
    field->setFrame(false);
    field->setCursorPosition(0);
    return field;
}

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
