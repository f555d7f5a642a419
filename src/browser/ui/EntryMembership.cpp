/*
 * Opens the membership windows through the hooks of tabFeatures(), which are tested before each
 * call, so a window that is not installed means no action. The two member-of commands go through
 * withRows, because they work out the primary group from the entry's rows; the two members
 * commands need the DN alone and open at once. After a read, the continuation runs later, so it
 * checks the view and its browser again.
 */
#include "EntryMembership.h"

#include "OmbrelBrowserView.h"
#include "TabFeatures.h"
#include "browser/EntryReader.h"
#include "browser/OmbrelBrowser.h"
#include "groups/GroupReaders.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QDialog>
#include <QPointer>

namespace ombrel::browser::ui {


namespace {

// Runs `open` with the entry's rows: at once when they are at hand, else after a read on a
// worker with the progress window and its Cancel once it takes a moment (a failed read opens
// the window without rows, the window reads what it shows; a cancelled one opens nothing).
void withRows(OmbrelBrowserView &view, const QString &dn, const EntryMembership::Rows &rows,
              std::function<void(OmbrelBrowserView &, const QList<OmbrelAttribute> &)> open)
{
    // An engaged but empty list counts as at hand and is passed on as it is; only nullopt starts a
    // read.
    if (rows) {
        open(view, *rows);
        return;
    }
    const auto browser = view.browser();
    const QStringList attributes = singletons::ReadWriteFileSingleton::getAllUserAttr(browser->connectionName());
    // The tab can be closed while the read is under way; the guard is then null and the result is
    // dropped.
    QPointer<OmbrelBrowserView> guard(&view);
    progressmonitor::runReadWithProgress(
        &view, {.title = QStringLiteral("Member Of"), .message = QStringLiteral("Reading ") + dn},
        [browser, dn, attributes] { return EntryReader::read(browser, dn, attributes, std::nullopt, 0); },
        [guard, open = std::move(open)](const EntryReader::Result &read) {
            if (guard)
                open(*guard, read.rows);
        });
}

std::optional<QString> primaryGroupOf(const OmbrelBrowserView &view, const QList<OmbrelAttribute> &rows)
{
    const auto browser = view.browser();
    // The flag tells getPrimaryGroupId whether the rows come from Active Directory or ADAM;
    // without a browser it is false.
    const bool adOrAdam = browser && (browser->checkIfActiveDirectory() || browser->checkIfADAMDirectory());
    return groups::GroupReaders::getPrimaryGroupId(rows, adOrAdam);
}

} // namespace

void EntryMembership::memberOf(OmbrelBrowserView &view, const QString &dn, const Rows &rows)
{
    if (!view.browser() || dn.isEmpty())
        return;
    withRows(view, dn, rows, [dn](OmbrelBrowserView &v, const QList<OmbrelAttribute> &entryRows) {
        // Tested again although memberOf() did so already: with a read in between, the tab may
        // have lost its browser by now.
        if (v.browser() && tabFeatures().openMemberOf)
            tabFeatures().openMemberOf(v.browser(), dn, primaryGroupOf(v, entryRows), entryRows, v.window());
    });
}

void EntryMembership::members(OmbrelBrowserView &view, const QString &dn)
{
    if (view.browser() && !dn.isEmpty() && tabFeatures().openMembers)
        tabFeatures().openMembers(view.browser(), dn, view.window());
}

void EntryMembership::nestedMemberOf(OmbrelBrowserView &view, const QString &dn, const Rows &rows)
{
    if (!view.browser() || dn.isEmpty())
        return;
    // The nested window gets just the DN and the primary group; the rows serve to find that group
    // and are not handed on.
    withRows(view, dn, rows, [dn](OmbrelBrowserView &v, const QList<OmbrelAttribute> &entryRows) {
        if (v.browser() && tabFeatures().showNestedMemberOf)
            tabFeatures().showNestedMemberOf(v.browser(), dn, primaryGroupOf(v, entryRows), v.window());
    });
}

void EntryMembership::nestedMembers(OmbrelBrowserView &view, const QString &dn)
{
    if (!view.browser() || dn.isEmpty())
        return;
    if (tabFeatures().showNestedMembers)
        tabFeatures().showNestedMembers(view.browser(), dn, view.window());
}

} // namespace ombrel::browser::ui
