// test-labels: ad gui
// The membership windows on a Samba Active Directory controller: the Member Of tab with the
// primary group, additions and removals, the domain's available groups, the nested member-of
// view with the primary group it reads itself, and a group of 1,600 members read whole.
#include "AdTestBed.h"
#include "DialogDriver.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"

#include "browser/OmbrelAttribute.h"
#include "browser/OmbrelBrowser.h"
#include "groups/GroupReaders.h"
#include "groups/GroupSearchState.h"
#include "groups/ui/ADListOfGroupDialog.h"
#include "groups/ui/GroupMemberShipTabItem.h"
#include "groups/ui/GroupUi.h"
#include "groups/ui/NestedMembershipWindow.h"
#include "groups/ui/UserGroupMemberShipCompositeAD.h"
#include "groups/ui/UserGroupMemberShipTabItem.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPModification.h"
#include "progressmonitor/GroupMembershipRequests.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>

using namespace ombrel;
using groups::ui::GroupUi;

namespace {

// LDAP values are bytes, so text is sent as UTF-8.
ldap::LDAPAttribute attribute(const QString &name, const QStringList &values)
{
    QList<QByteArray> bytes;
    for (const QString &v : values)
        bytes.append(v.toUtf8());
    return ldap::LDAPAttribute(name, bytes);
}

// Reads the text as displayed, from top to bottom, so an index in the result is also the table
// row. In these tables column 0 is the name and column 1 the DN.
QStringList column(QTableView *table, int c)
{
    QStringList out;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        out << table->model()->index(r, c).data().toString();
    return out;
}

} // namespace

// The slots run in the order they are declared and share one directory. memberOfTab ends with the
// picked group added again, so later slots see the user with that group.
class tst_MembershipViewsAd : public QObject
{
    Q_OBJECT
    test::AdFixture ad;
    // Members are destroyed in reverse order: the browser and the session go before the settings
    // home and the fixture they were made with.
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    std::shared_ptr<ldap::LDAPConnection> session;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    QString picked;

    // Gives one row for each value, under the attribute name the server sent. The primaryGroupID
    // row is among them, so callers must filter by name, ignoring letter case.
    QList<browser::OmbrelAttribute> memberOfRows(const QString &dn)
    {
        QList<browser::OmbrelAttribute> rows;
        const ldap::LDAPEntry entry = session->read(dn, {QStringLiteral("memberOf"), QStringLiteral("primaryGroupID")});
        for (const ldap::LDAPAttribute &a : entry.getAttributeSet()) {
            for (const QString &v : a.getStringValueArray())
                rows.append(browser::OmbrelAttribute(a.getName(), v));
        }
        return rows;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Skipping here skips every test of the class, but cleanupTestCase still runs.
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        home = std::make_unique<test::SettingsHome>();
        // Reset after the new settings home exists, so that no settings read earlier are carried
        // into these tests.
        singletons::ReadWriteFileSingleton::resetForTesting();
        interaction = test::ScriptedInteraction::install();
        session = ombrel::test::adAdminSession(ad);
        browser = browser::OmbrelBrowser::create(ad.adminOverLdaps(QStringLiteral("AD")), session, false, false);
        // The slots below look for the Active Directory form of the views; a failure here stops
        // the run before they start.
        QVERIFY(browser->checkIfActiveDirectory());
        // An Active Directory group has none of the classes that name a member attribute.
        QCOMPARE(progressmonitor::GroupMembershipRequests::returnGroupTypeClass(*session, ad.innerGroupDn()),
                 QStringLiteral("uniqueMember"));
        // A group without members: the user is not in it at first, so it can be added, removed and
        // found among the available groups.
        picked = QStringLiteral("CN=Picked Group,") + ad.ouDn();
        ldap::LDAPEntry group(picked);
        group.addAttribute(attribute(QStringLiteral("objectClass"), QStringList{QStringLiteral("group")}));
        group.addAttribute(attribute(QStringLiteral("sAMAccountName"), QStringList{QStringLiteral("pickedgroup")}));
        session->add(group);
    }
    void cleanupTestCase()
    {
        // Without a controller initTestCase ended before the scripted interaction was installed,
        // so there is nothing to take down.
        if (ad.available())
            test::ScriptedInteraction::uninstall();
    }

    // Rows from memberOf plus the primary group; Search && Add and a removal change table
    // and count by one; the primary group cannot be removed.
    void memberOfTab()
    {
        const QString user = ad.userDn();
        const auto rows = memberOfRows(user);
        // Active Directory does not list the primary group in memberOf, hence the + 1 in the label
        // checks: a user with two memberOf values must show "Member of (3) :".
        int memberOf = 0;
        for (const auto &r : rows)
            memberOf += r.attribute.compare(QLatin1String("memberOf"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        groups::ui::UserGroupMemberShipTabItem tab(browser, user, QStringLiteral("513"));
        QTabWidget folder;
        tab.createTabItem(&folder, nullptr, rows);
        auto *body = folder.findChild<groups::ui::UserGroupMemberShipCompositeAD *>();
        QVERIFY(body);
        // The list is filled later, from the event loop, so a spy made after createTabItem still
        // sees the signal.
        QSignalSpy shown(body, &groups::ui::UserGroupMemberShipCompositeAD::listShown);
        QVERIFY(shown.wait(10000));
        QCOMPARE(body->memberOfLabel()->text(), QStringLiteral("Member of (%1) :").arg(memberOf + 1));
        const int primary = column(body->table(), 0).indexOf(QStringLiteral("CN=Domain Users"));
        QVERIFY(primary >= 0);
        // The primary group's row carries this fixed text in place of a DN, which is also how it
        // is told from a removable row.
        QCOMPARE(column(body->table(), 1).at(primary), QStringLiteral("Primary Group"));
        body->table()->triggerAction(primary);  // no remove cell: nothing starts
        QCOMPARE(body->table()->model()->rowCount(), memberOf + 1);

        // "Show All Available Groups", pressed with the mouse, opens the list of the domain's
        // other groups.
        folder.show();
        // The link is pressed with a real mouse event, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&folder));
        QVERIFY(test::clickLink(body->findChild<QLabel *>(QStringLiteral("showAllAvailableGroupsLink"))));
        QTRY_VERIFY_WITH_TIMEOUT(test::shownWindow<groups::ui::ADListOfGroupDialog>(), 20000);
        {
            // The guarded pointer turns null if the dialog is destroyed while the event loop runs,
            // so the delete below cannot hit it twice.
            QPointer<groups::ui::ADListOfGroupDialog> all(test::shownWindow<groups::ui::ADListOfGroupDialog>());
            QSignalSpy allSearched(all.data(), &groups::ui::ADListOfGroupDialog::searchFinished);
            // The label gets its count in brackets once the search is over. If it is there already
            // the signal has passed, and waiting for another would just use up the 30 seconds.
            if (!all->availableGroupLabel()->text().contains(QLatin1Char('(')))
                allSearched.wait(30000);
            delete all.data();
        }

        // Replaces the selection dialog with a fixed answer. The function stays set after this
        // slot, so it uses the member picked and no local variable.
        GroupUi::picker() = [&](QWidget *, const std::shared_ptr<browser::OmbrelBrowser> &, bool) {
            return std::optional<QStringList>(QStringList{picked});
        };
        body->searchAndAdd();
        // The change is made in the background, so the label is polled: the memberOf groups, the
        // primary group and the picked one.
        QTRY_COMPARE_WITH_TIMEOUT(body->memberOfLabel()->text(), QStringLiteral("Member of (%1) :").arg(memberOf + 2), 20000);
        const int added = column(body->table(), 1).indexOf(picked);
        QVERIFY(added >= 0);
        body->table()->triggerAction(added);
        QTRY_COMPARE_WITH_TIMEOUT(body->memberOfLabel()->text(), QStringLiteral("Member of (%1) :").arg(memberOf + 1), 20000);

        // The domain's other groups; an addition there moves the row into the tab.
        QList<groups::util::MemberOfDO> current;
        // These rows were read before the picked group was added and removed again, so they still
        // match the directory. The primary group is not among them.
        for (const auto &r : rows) {
            if (r.attribute.compare(QLatin1String("memberOf"), Qt::CaseInsensitive) == 0)
                current.append(groups::util::MemberOfDO(browser::OmbrelBrowser::subStringDn(*r.value), *r.value));
        }
        auto *picker = new groups::ui::ADListOfGroupDialog(nullptr, &tab, current);
        QSignalSpy searched(picker, &groups::ui::ADListOfGroupDialog::searchFinished);
        QVERIFY(searched.wait(30000));
        // Kept as the starting number: the addition below must lower it by exactly one.
        const int available = tab.bottomCount;
        QCOMPARE(picker->availableGroupLabel()->text(), QStringLiteral("Available Groups (%1) :").arg(available));
        const QStringList dns = column(picker->table(), 1);
        // A group the user is already in must not be offered again.
        for (const auto &c : current)
            QVERIFY(!dns.contains(c.dn));
        const int row = dns.indexOf(picked);
        QVERIFY(row >= 0);
        picker->table()->triggerAction(row);
        // After an addition the label is written without a blank before the bracket, unlike after
        // a search, so the two expected texts differ.
        QTRY_COMPARE_WITH_TIMEOUT(picker->availableGroupLabel()->text(), QStringLiteral("Available Groups(%1) :").arg(available - 1), 20000);
        // Checked without waiting: the tab has to be up to date by the time the picker's label
        // changes. Its count rises while the picker's falls.
        QCOMPARE(body->memberOfLabel()->text(), QStringLiteral("Member of (%1) :").arg(memberOf + 2));
        QVERIFY(!column(picker->table(), 1).contains(picked));
        delete picker;
    }

    // The nested member-of view reads the primary group itself.
    void nestedMemberOfWithPrimaryGroup()
    {
        groups::ui::NestedMembershipWindow window(groups::ui::NestedMembershipWindow::Kind::MemberOf, browser, ad.userDn(),
                                                 std::nullopt, nullptr);
        // The walk starts by itself and ends in the event loop; the table is read only after this
        // signal.
        QSignalSpy done(&window, &groups::ui::NestedMembershipWindow::walkFinished);
        QVERIFY(done.wait(30000));
        const int primary = column(window.table(), 0).indexOf(QStringLiteral("CN=Domain Users"));
        QVERIFY(primary >= 0);
        QCOMPARE(column(window.table(), 1).at(primary), QStringLiteral("Primary Group"));
    }

    // A group of 1,600 members is listed whole (ranged retrieval). The members are contacts,
    // the cheapest entries the controller makes, added with the group in one request stream.
    void largeGroup()
    {
        const QString big = QStringLiteral("CN=Big Group,") + ad.ouDn();
        QByteArray ldif;
        QByteArray members;
        // Numbers are padded to four digits, so 7 gives "CN=Bulk 0007"; the expected set below
        // must be built in the same way.
        for (int i = 0; i < 1600; ++i) {
            const QByteArray dn = "CN=Bulk " + QByteArray::number(i).rightJustified(4, '0') + "," + ad.ouDn().toUtf8();
            ldif += "dn: " + dn + "\nchangetype: add\nobjectClass: contact\n\n";
            members += "member: " + dn + "\n";
        }
        // The group comes last because its member values have to name entries that exist by then.
        // The final line end closes the record.
        ldif += "dn: " + big.toUtf8() + "\nchangetype: add\nobjectClass: group\nsAMAccountName: biggroup\n" + members + "\n";
        const auto added = ad.runLdapTool(QStringLiteral("ldapmodify"), ad.adminBindArgs(), ldif, 300000);
        QVERIFY2(added.exitCode == 0, added.err.constData());

        groups::GroupReaders readers(browser, groups::GroupSearchState::of(*browser)->newRun());
        // Active Directory by default returns at most 1,500 values of an attribute at once, so a
        // reader that stops after the first range would come up short.
        QCOMPARE(readers.MemberListForGroupsNoPrc(big).size(), 1600);
        const QList<groups::util::GroupsDO> listed = readers.ChildListForGroups(big, groups::GroupReaders::groupFilter);
        // The filter finds the group itself, not its members: one record that carries the whole
        // member list.
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().memberList.size(), 1600);
        // The server promises no order, so the DNs are compared as a set. Together with the size
        // check this proves that each member is there exactly once.
        QSet<QString> expected;
        for (int i = 0; i < 1600; ++i)
            expected.insert(QStringLiteral("CN=Bulk %1,").arg(i, 4, 10, QLatin1Char('0')) + ad.ouDn());
        QCOMPARE(QSet<QString>(listed.first().memberList.cbegin(), listed.first().memberList.cend()), expected);
        groups::ui::GroupMemberShipTabItem tab(browser, big, nullptr);
        QSignalSpy read(&tab, &groups::ui::GroupMemberShipTabItem::readFinished);
        QVERIFY(read.wait(60000));
        // The tab reads the group on its own, so this covers the path to the table and not just
        // the readers.
        QCOMPARE(tab.table()->rowsModel()->rows().size(), 1600);
        // The server sends a plain request in ranges or whole; a ranged request is read whole.
        QCOMPARE(readers.allValues(big, QStringLiteral("member")).size(), 1600);
    }
};

QTEST_MAIN(tst_MembershipViewsAd)
#include "tst_MembershipViewsAd.moc"
