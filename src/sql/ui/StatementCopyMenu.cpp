#include "sql/ui/StatementCopyMenu.h"

#include "browser/EntryReader.h"
#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPException.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/Messages.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace ombrel::sql::ui {

using singletons::ReadWriteFileSingleton;

namespace {

struct StatementCopyRead
{
    QString dn;
    QList<browser::OmbrelAttribute> rows;
    QString error;
    bool connectionLost = false;  // the read met a lost connection (nothing after it was read)
};

void finishStatementCopy(const std::shared_ptr<browser::OmbrelBrowser> &browser,
                         const QList<StatementCopyRead> &entries, StatementCopy::Kind kind, int scope)
{
    StatementCopy::Context context;
    const std::weak_ptr<browser::OmbrelBrowser> weak = browser;
    const QString connection = browser ? browser->connectionName() : QString();
    context.binaryEditor = [weak, connection](const QString &attribute) {
        // Editors whose table text describes the bytes rather than being the value.
        static const QStringList describing{QStringLiteral("Password Editor"), QStringLiteral("AD SID Editor"),
                                            QStringLiteral("AD GUID Editor"), QStringLiteral("Image Editor"),
                                            QStringLiteral("Certificate Editor"), QStringLiteral("File/Hex Dialog")};
        const auto b = weak.lock();
        return b && (b->checkForBinaryEditor(attribute) || describing.contains(b->getValueEditors(attribute, connection)));
    };
    context.leftOut = browser ? ReadWriteFileSingleton::getAllOperationalAttr(browser->connectionName()) : QStringList();
    // A lost connection is told as on every command of the tab, by the reconnect prompt
    // alone, and stops the copy: the clipboard keeps what it held.
    for (const StatementCopyRead &entry : entries) {
        if (entry.connectionLost) {
            messagebox::ErrorReport::current()->showReconnect();
            return;
        }
    }
    QString text;
    QStringList refused;
    for (const StatementCopyRead &entry : entries) {
        if (!entry.error.isEmpty()) {
            refused << QStringLiteral("%1: %2").arg(entry.dn, entry.error);
            continue;
        }
        switch (kind) {
        case StatementCopy::Kind::Select:
            text += StatementCopy::select(entry.dn, scope);
            break;
        case StatementCopy::Kind::Delete:
            text += StatementCopy::remove(entry.dn, scope);
            break;
        case StatementCopy::Kind::Update:
            text += StatementCopy::update(entry.dn, entry.rows, scope, context);
            break;
        case StatementCopy::Kind::Insert:
            text += StatementCopy::insert(entry.dn, entry.rows, context);
            break;
        }
    }
    // An empty text leaves the clipboard as it was.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
    if (!refused.isEmpty())
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Warning,
                                                QStringLiteral("Copy Statement"), refused.join(QLatin1Char('\n')));
}

} // namespace

void copyStatements(QWidget *owner, const std::shared_ptr<browser::OmbrelBrowser> &browser, const QStringList &dns,
                    StatementCopy::Kind kind, int scope, std::function<void()> done)
{
    QList<StatementCopyRead> entries;
    for (const QString &dn : dns)
        entries.append({dn, {}, {}});
    const bool read = kind == StatementCopy::Kind::Update || kind == StatementCopy::Kind::Insert;
    if (!read || !browser || !owner) {
        finishStatementCopy(browser, entries, kind, scope);
        if (done)
            done();
        return;
    }
    const QStringList attributes = ReadWriteFileSingleton::getAllUserAttr(browser->connectionName());
    // The entries are read with the progress window and its Cancel once the reads take a
    // moment; a cancelled copy leaves the clipboard as it was.
    const auto started = progressmonitor::runReadWithProgress(
        owner, {.title = QStringLiteral("Copy Statement"), .withoutResult = done},
        [browser, entries, attributes]() mutable {
            for (StatementCopyRead &entry : entries) {
                browser::EntryReader::Result result =
                    browser::EntryReader::read(browser, entry.dn, attributes, std::nullopt, 0);
                if (result.error && result.error->getResultCode() == ldap::LDAPException::CONNECT_ERROR) {
                    entry.connectionLost = true;
                    break;
                }
                if (result.error)
                    entry.error = result.error->getMessage();
                else
                    entry.rows = result.rows;
            }
            return entries;
        },
        [owner, browser, kind, scope, done](QList<StatementCopyRead> result) {
            finishStatementCopy(browser, result, kind, scope);
            if (done)
                done();
        });
    if (!started && done)
        done();
}

void addSelectStatementMenu(QMenu *menu, QWidget *owner, StatementCopySource source)
{
    const QPointer<QWidget> guard(owner);
    const auto command = [guard, source](StatementCopy::Kind kind, int scope) {
        return [guard, source, kind, scope] {
            const auto browser = source.browser.lock();
            if (!guard || !browser)
                return;
            copyStatements(guard, browser, source.selectedDns ? source.selectedDns() : QStringList(), kind, scope);
        };
    };
    const auto scoped = [&](const QString &title, const QString &verb, StatementCopy::Kind kind) {
        QMenu *sub = menu->addMenu(title);
        sub->setObjectName(title);
        sub->addAction(verb + QStringLiteral(" this record only - basescope"), menu, command(kind, 0));
        sub->addAction(verb + QStringLiteral(" immediate children only - onelevelscope"), menu, command(kind, 1));
        sub->addAction(verb + QStringLiteral(" this record and all children - subtreescope"), menu, command(kind, 2));
    };
    scoped(QStringLiteral("Copy Select Statement"), QStringLiteral("Select"), StatementCopy::Kind::Select);
    scoped(QStringLiteral("Copy Update Statement"), QStringLiteral("Update"), StatementCopy::Kind::Update);
    menu->addAction(QStringLiteral("Copy Insert Statement"), menu, command(StatementCopy::Kind::Insert, -1));
    scoped(QStringLiteral("Copy Delete Statement"), QStringLiteral("Delete"), StatementCopy::Kind::Delete);
}

} // namespace ombrel::sql::ui
