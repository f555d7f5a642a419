// test-labels: ldap gui
// The membership readers and windows on a real slapd (memberof overlay): member values of
// groupOfNames, groupOfUniqueNames and groupOfURLs, group lists below containers and naming
// contexts, the member-of split, the nested views over nested groups and a cycle, the
// members tab's add and delete, the group containers dialog and the prototype windows; a read
// that fails (a lost connection, a refused search) reaches the user instead of an empty list.
#include "LdapRelay.h"
#include "StoppedProcess.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"
#include "DialogDriver.h"
#include "WidgetTexts.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "groups/GroupReaders.h"
#include "groups/GroupSearchState.h"
#include "groups/MembershipRules.h"
#include "groups/MultiDCValues.h"
#include "groups/ui/GroupCommands.h"
#include "groups/ui/GroupMemberShipTabItem.h"
#include "groups/ui/GroupUi.h"
#include "groups/ui/MembershipSamples.h"
#include "groups/ui/NestedMembershipWindow.h"
#include "groups/ui/ShowMultiDCAttributeValueDialog.h"
#include "groups/ui/SpecifyGroupContainersDialog.h"
#include "groups/ui/UserGroupMemberShipComposite.h"
#include "groups/ui/UserGroupMemberShipTabItem.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPModification.h"
#include "progressmonitor/GroupMembershipRequests.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "search/ui/BrowseSearchBase.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "groups/ui/GroupMemberShipDialog.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/WorkerPool.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTreeView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace ombrel;
using groups::GroupReaders;
using groups::GroupSearchState;
using groups::MembershipRules;
using groups::ui::GroupUi;
using groups::ui::NestedMembershipWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

namespace {

const QByteArray groupsOu = "ou=Groups,dc=example,dc=com";
const QString people = QStringLiteral(",ou=People,dc=example,dc=com");
QString user(int n) { return QStringLiteral("uid=user%1").arg(n, 2, 10, QLatin1Char('0')) + people; }
QString group(const char *cn) { return QStringLiteral("cn=%1,").arg(QLatin1String(cn)) + QString::fromUtf8(groupsOu); }

QByteArray onlineGroups()
{
    return SlapdFixture::smallTreeGroups()
           + "dn: cn=ext," + groupsOu + "\nobjectClass: groupOfNames\nobjectClass: extensibleObject\ncn: ext\n"
             "member: uid=user05,ou=People,dc=example,dc=com\nuniqueMember: uid=user05,ou=People,dc=example,dc=com\n\n"
             "dn: cn=Sales\\, East," + groupsOu + "\nobjectClass: groupOfNames\ncn: Sales, East\n"
             "member: uid=user06,ou=People,dc=example,dc=com\n\n"
             "dn: cn=salesParent," + groupsOu + "\nobjectClass: groupOfNames\ncn: salesParent\n"
             "member: cn=Sales\\, East," + groupsOu + "\n\n"
             "dn: cn=urls," + groupsOu + "\nobjectClass: groupOfURLs\ncn: urls\n"
             "memberURL: ldap:///ou=Staff,o=Org??sub?(objectClass=person)\n\n"
             "dn: cn=uniq," + groupsOu + "\nobjectClass: groupOfUniqueNames\ncn: uniq\n"
             "uniqueMember: UID=user07, OU=People, DC=example, DC=com\n\n"
             "dn: cn=cycA," + groupsOu + "\nobjectClass: groupOfNames\ncn: cycA\n"
             "member: uid=user05,ou=People,dc=example,dc=com\n\n"
             "dn: cn=cycB," + groupsOu + "\nobjectClass: groupOfNames\ncn: cycB\nmember: cn=cycA," + groupsOu + "\n\n";
}

QStringList texts(groups::ui::MembershipTable *table, int column)
{
    QStringList out;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        out << table->model()->index(r, column).data().toString();
    return out;
}

} // namespace

class tst_MembershipViewsOnSlapd : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    test::SlapdFixture &slapd = bed.slapd();
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    std::shared_ptr<ldap::LDAPConnection> admin;
    GroupUi::Picker realPicker;

    std::shared_ptr<browser::OmbrelBrowser> open(const QString &name, bool anonymous)
    {
        return open(name, slapd.port(), anonymous ? QString() : SlapdFixture::rootDn(), SlapdFixture::rootPassword());
    }
    // A tab bound as bindDn (anonymous without one) to the port (the server's, or a relay's).
    std::shared_ptr<browser::OmbrelBrowser> open(const QString &name, int port, const QString &bindDn, const QString &password)
    {
        auto conn = std::make_shared<ldap::LDAPConnection>();
        conn->connect(slapd.host(), port);
        if (!bindDn.isEmpty())
            conn->bind(3, bindDn, password.toUtf8());
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(name);
        definition->setHostName(slapd.host());
        definition->setPort(QString::number(port));
        definition->setBaseDn(SlapdFixture::baseDn());
        definition->setEntryCountLimit(QStringLiteral("1000"));
        definition->setTimeout(QStringLiteral("30"));
        definition->setFilter(QStringLiteral("(objectClass=*)"));
        return browser::OmbrelBrowser::create(definition, conn, false, false);
    }

    QStringList memberValues(const QString &dn, const QString &attribute)
    {
        const ldap::LDAPEntry entry = admin->read(dn, {attribute});
        const ldap::LDAPAttribute *a = entry.getAttribute(attribute);
        return a ? a->getStringValueArray() : QStringList();
    }


    // The values of the attribute of the entry as ldapsearch reads them.
    QStringList readBack(const QString &dn, const QString &attribute)
    {
        const auto result = slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-o"), QStringLiteral("ldif-wrap=no"),
                                              QStringLiteral("-b"), dn, QStringLiteral("-s"), QStringLiteral("base"), attribute});
        QStringList out;
        for (const QString &line : QString::fromUtf8(result.out).split(QLatin1Char('\n')))
            if (line.startsWith(attribute + QLatin1String(": ")))
                out << line.mid(attribute.size() + 2);
        return out;
    }

    // Once "Browse Directory Tree" shows: opens the entry `level` below the base with a click
    // and the Right key (none: the base's own level stays), clicks each entry of that level named in
    // `clicked` (with Ctrl after the first), and presses OK.
    static void pickWhenShown(const QString &level, const QStringList &clicked)
    {
        test::whenShown<search::ui::BrowseSearchBase>([level, clicked](search::ui::BrowseSearchBase *picker) {
            // A check that fails here closes the picker, so that the blocked window returns.
            const auto cancel = qScopeGuard([picker] {
                if (picker->isVisible())
                    picker->reject();
            });
            QTreeWidget *tree = picker->tree();
            const auto click = [tree](QTreeWidgetItem *item, Qt::KeyboardModifiers keys) {
                tree->scrollToItem(item);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, keys, tree->visualItemRect(item).center());
            };
            QVERIFY(QTest::qWaitFor([&] { return !picker->isLoading() && tree->topLevelItemCount() > 0; }, 20000));
            QTreeWidgetItem *parent = tree->topLevelItem(0);
            if (!level.isEmpty()) {
                parent = test::childNamed(parent, level);
                QVERIFY(parent);
                click(parent, {});
                QTest::keyClick(tree, Qt::Key_Right);
                QVERIFY(QTest::qWaitFor([&] { return !picker->isLoading() && parent->isExpanded(); }, 20000));
            }
            Qt::KeyboardModifiers keys;
            for (const QString &name : clicked) {
                QTreeWidgetItem *item = test::childNamed(parent, name);
                QVERIFY2(item, qPrintable(name));
                click(item, keys);
                keys = Qt::ControlModifier;
            }
            QTest::mouseClick(picker->okButton(), Qt::LeftButton);
        });
    }

    // Makes the group cn=<cn> with user01 as its member, opens View/Edit Members for it on
    // the tab, presses "Add", clicks the entries `clicked` of ou=People in the picker and OK.
    // Once the window shows a row for each, returns the group's member values as ldapsearch
    // reads them, sorted, and the window's DN column in `shown`; the group goes again, so
    // that the other views' counts stay as the seed makes them.
    QStringList addedInMembersWindow(const std::shared_ptr<browser::OmbrelBrowser> &tab, const QString &cn,
                                     const QStringList &clicked, QStringList *shown)
    {
        const QString dn = QStringLiteral("cn=%1,").arg(cn) + QString::fromUtf8(groupsOu);
        if (slapd.ldapadd("dn: " + dn.toUtf8() + "\nobjectClass: groupOfNames\ncn: " + cn.toUtf8() + "\nmember: "
                          + user(1).toUtf8() + "\n\n").exitCode != 0)
            return {QStringLiteral("<group not added>")};
        const auto removeGroup = qScopeGuard([&] {
            try {
                admin->deleteEntry(dn);
            } catch (const ldap::LDAPException &) {
            }
        });
        QPointer<QDialog> members = groups::ui::GroupCommands::openMembersDialog(tab, dn, nullptr);
        const auto closeMembers = qScopeGuard([&] { delete members.data(); });
        auto *item = static_cast<groups::ui::GroupMemberShipDialog *>(members.data())->tabItem();
        if (!QTest::qWaitFor([&] { return item->button()->text() == QLatin1String("Add"); }, 20000))
            return {QStringLiteral("<members not read>")};
        pickWhenShown(QStringLiteral("ou=People"), clicked);
        QTest::mouseClick(item->button(), Qt::LeftButton);
        // On a time-out the values stored still tell what went wrong.
        if (!QTest::qWaitFor([&] { return item->table()->rowsModel()->rows().size() == 1 + clicked.size(); }, 20000))
            qWarning("the window shows no row for some entry picked");
        *shown = texts(item->table(), 1);
        QStringList stored = readBack(dn, QStringLiteral("member"));
        stored.sort();
        return stored;
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<test::SettingsHome>();
        SlapdFixture::Options options;
        options.onlineData = onlineGroups();
        options.extraSchema =
            "attributetype ( 2.16.840.1.113730.3.1.198 NAME 'memberURL' SUP labeledURI )\n"
            "objectclass ( 2.16.840.1.113730.3.2.33 NAME 'groupOfURLs' SUP top STRUCTURAL MUST cn MAY ( memberURL $ description ) )\n";
        options.extraDatabaseConfig = "limits anonymous size.soft=1 size.hard=1\n";
        // user03 may know that the groups are there, not search them: refused with 50.
        options.accessRules = "access to dn.subtree=\"" + groupsOu + "\" by dn.exact=\"" + user(3).toUtf8()
                              + "\" disclose by * read\n";
        QString error;
        QVERIFY2(bed.start(&error, options), qPrintable(error));
        interaction = bed.sharedInteraction();
        admin = bed.administratorSession();
        browser = open(QStringLiteral("Groups"), false);
        realPicker = GroupUi::picker();
    }
    void cleanupTestCase() { bed.finish(); }

    // The entry's own values: one row per value in the server's order (a DN in member and
    // uniqueMember gives two), escaped commas shown plain, a memberURL cut at its first comma.
    void memberValuesOfGroups()
    {
        GroupReaders readers(browser, GroupSearchState::of(*browser)->newRun());
        const auto ext = readers.MemberListForGroups(group("ext"), GroupReaders::groupFilter);
        QCOMPARE(ext.size(), 2);
        QCOMPARE(ext.at(0).dn.toLower(), user(5).toLower());
        QCOMPARE(ext.at(1).dn.toLower(), user(5).toLower());
        const auto parent = readers.MemberListForGroups(group("salesParent"), GroupReaders::groupFilter);
        QCOMPARE(parent.size(), 1);
        QCOMPARE(parent.first().name, QStringLiteral("cn=Sales, East"));
        const auto urls = readers.MemberListForGroups(group("urls"), GroupReaders::groupFilter);
        QCOMPARE(urls.size(), 1);
        QCOMPARE(urls.first().name, QStringLiteral("ldap:///ou=Staff"));
        // Not a group, and not there: no rows, no failure.
        QVERIFY(readers.MemberListForGroups(user(1), GroupReaders::groupFilter).isEmpty());
        QVERIFY(readers.MemberListForGroupsNoPrc(QStringLiteral("cn=gone,") + QString::fromUtf8(groupsOu)).isEmpty());
        // The member attribute a change writes, by the group's class.
        using progressmonitor::GroupMembershipRequests;
        QCOMPARE(GroupMembershipRequests::returnGroupTypeClass(*admin, group("ext")), QStringLiteral("member"));
        QCOMPARE(GroupMembershipRequests::returnGroupTypeClass(*admin, group("uniq")), QStringLiteral("uniqueMember"));
        QCOMPARE(GroupMembershipRequests::returnGroupTypeClass(*admin, group("urls")), QStringLiteral("memberURL"));
        const auto memberOf = readers.MemberOfListForGroups(user(1), QStringLiteral("(objectclass=*)"));
        QCOMPARE(memberOf.size(), 1);
        QCOMPARE(memberOf.first().name, QStringLiteral("cn=admins"));
        QVERIFY(!readers.getPrimaryGroupNoPrc(user(1)));
    }

    // Every group: naming contexts remembered after the first list; the container limit
    // searches only its containers (in stored order) and is read again next time.
    void groupLists()
    {
        const QString name = browser->connectionName();
        auto state = GroupSearchState::of(*browser);
        GroupReaders readers(browser, state->newRun());
        const auto all = readers.ChildListForAllGroups(GroupReaders::groupFilter);
        QStringList names;
        for (const auto &g : all)
            names << g.groupName;
        QCOMPARE(names.first(), QStringLiteral("cn=admins"));
        QCOMPARE(names.size(), 11);  // every group, and nothing else
        QVERIFY(names.contains(QStringLiteral("cn=urls")));
        QCOMPARE(state->searchGroupList(), std::optional<QStringList>(QStringList{SlapdFixture::baseDn()}));

        ReadWriteFileSingleton::setSpecificGroupContainers(name, QStringList{QStringLiteral("ou=People,dc=example,dc=com")});
        ReadWriteFileSingleton::setSearchSpecificContainer(name, true);
        QVERIFY(ReadWriteFileSingleton::getSearchSpecificContainer(name));
        QCOMPARE(ReadWriteFileSingleton::getSpecificGroupContainers(name), std::optional<QStringList>(QStringList{QStringLiteral("ou=People,dc=example,dc=com")}));
        QVERIFY(readers.ChildListForAllGroups(GroupReaders::groupFilter).isEmpty());
        QVERIFY(!state->searchGroupList());
        ReadWriteFileSingleton::setSearchSpecificContainer(name, false);
        QCOMPARE(readers.ChildListForAllGroups(GroupReaders::groupFilter).size(), all.size());

        // On other directories membership follows parsed DNs: other spacing and case count.
        const auto split = MembershipRules::split(all, user(7), std::nullopt);
        QCOMPARE(split.memberOf.size(), 1);
        QCOMPARE(split.memberOf.first().groupName, QStringLiteral("cn=uniq"));
        QCOMPARE(split.available.size(), all.size() - 1);
    }

    // A size limit over the naming contexts names its cause and leaves no base list behind.
    void sizeLimitAdvice()
    {
        auto anonymous = open(QStringLiteral("Anonymous"), true);
        GroupReaders readers(anonymous, GroupSearchState::of(*anonymous)->newRun());
        try {
            readers.ChildListForAllGroups(GroupReaders::groupFilter);
            QFAIL("no size limit");
        } catch (const ldap::LDAPException &e) {
            QCOMPARE(e.getResultCode(), int(ldap::LDAPException::SIZE_LIMIT_EXCEEDED));
            QVERIFY2(e.getMessage().endsWith(QStringLiteral(" -  Please login with an admin account to view members and groups")),
                     qPrintable(e.getMessage()));
        }
        QVERIFY(!GroupSearchState::of(*anonymous)->searchGroupList());
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(browser);
    }

    // A read that fails is no empty list: after a reset of the connection the Members and the
    // Member Of windows open the reconnect prompt, under an access rule that refuses the group
    // search they show the server's reason; the tables stay empty and the labels carry no count.
    void failedReadsReachTheUser_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::addColumn<bool>("memberOf");
        QTest::newRow("members after a reset") << true << false;
        QTest::newRow("member of after a reset") << true << true;
        QTest::newRow("members, search refused") << false << false;
        QTest::newRow("member of, search refused") << false << true;
    }
    void failedReadsReachTheUser()
    {
        QFETCH(bool, reset);
        QFETCH(bool, memberOf);
        test::LdapRelay relay(slapd.host(), slapd.port());
        QString error;
        QVERIFY2(relay.start(&error), qPrintable(error));
        const QString name = QStringLiteral("Faulty %1").arg(QTest::currentDataTag());
        auto faulty = reset ? open(name, relay.port(), SlapdFixture::rootDn(), SlapdFixture::rootPassword())
                            : open(name, slapd.port(), user(3), QStringLiteral("password03"));
        // The refused search is the one the user limited the groups to.
        ReadWriteFileSingleton::setSpecificGroupContainers(name, QStringList{QString::fromUtf8(groupsOu)});
        ReadWriteFileSingleton::setSearchSpecificContainer(name, !reset);
        const auto restore = qScopeGuard([&] {
            ReadWriteFileSingleton::setSearchSpecificContainer(name, false);
            ReadWriteFileSingleton::setSpecificGroupContainers(name, QStringList());
            shell::OmbrelMainApp::setCurrentOmbrelBrowser(browser);
        });
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(faulty);
        if (reset)
            relay.reset();
        interaction->clear();

        if (memberOf) {
            groups::ui::UserGroupMemberShipTabItem tab(faulty, user(1), std::nullopt);
            QTabWidget folder;
            tab.createTabItem(&folder, nullptr, {});
            auto *body = folder.findChild<groups::ui::UserGroupMemberShipComposite *>();
            QVERIFY(body);
            QSignalSpy searched(body, &groups::ui::UserGroupMemberShipComposite::searchFinished);
            QVERIFY(searched.wait(20000));
            QCOMPARE(body->memberOfLabel()->text(), QStringLiteral("Member of:"));
            QCOMPARE(body->availableGroupsLabel()->text(), QStringLiteral("Available groups:"));
            QCOMPARE(body->topTable()->model()->rowCount(), 0);
            QCOMPARE(body->bottomTable()->model()->rowCount(), 0);
            QCOMPARE(body->stopButton()->text(), QStringLiteral("Refresh"));
        } else {
            groups::ui::GroupMemberShipTabItem tab(faulty, group("admins"), nullptr);
            QSignalSpy read(&tab, &groups::ui::GroupMemberShipTabItem::readFinished);
            QVERIFY(read.wait(20000));
            QCOMPARE(tab.table()->rowsModel()->rows().size(), 0);
        }
        QCoreApplication::processEvents();
        if (reset) {
            QTRY_COMPARE_WITH_TIMEOUT(interaction->reconnectPrompts(), 1, 5000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!interaction->notes().isEmpty(), 5000);
            QCOMPARE(interaction->reconnectPrompts(), 0);
            const QString told = interaction->told().join(QLatin1Char('\n'));
            QVERIFY2(told.contains(GroupUi::listError), qPrintable(told));
            QVERIFY2(told.contains(QLatin1String("Insufficient Access"), Qt::CaseInsensitive), qPrintable(told));
        }
    }

    // The readers behind those windows (and the walks' first read, and the domain controller
    // list) throw what the server or the path said, by fault: 91 after a reset, 50 for the
    // refused search, and keep nothing; a walk's read of one member keeps skipping what the
    // server says about that entry.
    void readersPassFailuresOn_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::addColumn<int>("reader");
        QTest::addColumn<int>("code");
        const char *const names[] = {"members", "member rows", "group below a base", "every group"};
        for (int reader = 0; reader < 4; ++reader) {
            QTest::addRow("%s after a reset", names[reader]) << true << reader << int(ldap::LDAPException::CONNECT_ERROR);
            QTest::addRow("%s refused", names[reader]) << false << reader << int(ldap::LDAPException::INSUFFICIENT_ACCESS_RIGHTS);
        }
        QTest::addRow("memberOf after a reset") << true << 4 << int(ldap::LDAPException::CONNECT_ERROR);
        QTest::addRow("controller list after a reset") << true << 5 << int(ldap::LDAPException::CONNECT_ERROR);
    }
    void readersPassFailuresOn()
    {
        QFETCH(bool, reset);
        QFETCH(int, reader);
        QFETCH(int, code);
        test::LdapRelay relay(slapd.host(), slapd.port());
        QString error;
        QVERIFY2(relay.start(&error), qPrintable(error));
        const QString name = QStringLiteral("Readers %1").arg(QTest::currentDataTag());
        auto faulty = reset ? open(name, relay.port(), SlapdFixture::rootDn(), SlapdFixture::rootPassword())
                            : open(name, slapd.port(), user(3), QStringLiteral("password03"));
        ReadWriteFileSingleton::setSpecificGroupContainers(name, QStringList{QString::fromUtf8(groupsOu)});
        ReadWriteFileSingleton::setSearchSpecificContainer(name, !reset);
        const auto restore = qScopeGuard([&] {
            ReadWriteFileSingleton::setSearchSpecificContainer(name, false);
            ReadWriteFileSingleton::setSpecificGroupContainers(name, QStringList());
        });
        if (reset)
            relay.reset();
        GroupReaders readers(faulty, GroupSearchState::of(*faulty)->newRun());
        try {
            switch (reader) {
            case 0: readers.MemberListForGroups(group("admins"), GroupReaders::groupFilter); break;
            case 1: readers.MemberRowsForGroups(group("admins"), GroupReaders::groupFilter); break;
            case 2: readers.ChildListForGroups(QString::fromUtf8(groupsOu), GroupReaders::groupFilter); break;
            case 3: readers.ChildListForAllGroups(GroupReaders::groupFilter); break;
            case 4: readers.MemberOfListForGroups(user(1), QStringLiteral("(objectclass=*)")); break;
            default: faulty->ChildListForADDC(); break;
            }
            QFAIL("the read gave a list");
        } catch (const ldap::LDAPException &e) {
            QCOMPARE(e.getResultCode(), code);
        }
        QVERIFY(!GroupSearchState::of(*faulty)->searchGroupList());
        QVERIFY(!faulty->knownDCListForAD());
        if (!reset)
            QVERIFY(readers.MemberListForGroupsNoPrc(group("admins")).isEmpty());
    }

    // The nested member-of view: a chain with its paths, the copy, a refresh on another
    // entry (a cycle), and the members view's count text.
    void nestedViews()
    {
        auto *window = new NestedMembershipWindow(NestedMembershipWindow::Kind::MemberOf, browser, user(1), std::nullopt, nullptr);
        QSignalSpy done(window, &NestedMembershipWindow::walkFinished);
        QVERIFY(done.wait(20000));
        auto *table = window->table();
        QCOMPARE(texts(table, 0), (QStringList{"cn=admins", "cn=everyone", "cn=staff"}));
        QCOMPARE(texts(table, 2), (QStringList{"", "cn=admins --> cn=staff", "cn=admins"}));
        QCOMPARE(window->countLabel()->text(), QStringLiteral("Count:  (3)  "));
        QVERIFY(window->copyText(',').startsWith(QStringLiteral("Group Name,Group DN,Inherited From\ncn=admins,\"cn=admins,")));

        window->refresh(user(5));
        QVERIFY(done.wait(20000));
        QCOMPARE(texts(table, 0), (QStringList{"cn=cycA", "cn=cycB", "cn=ext"}));
        QCOMPARE(window->entryDnText()->text(), user(5));
        delete window;

        auto *members = new NestedMembershipWindow(NestedMembershipWindow::Kind::Members, browser, group("everyone"),
                                                   std::nullopt, nullptr);
        QSignalSpy membersDone(members, &NestedMembershipWindow::walkFinished);
        QVERIFY(membersDone.wait(20000));
        const QStringList names = texts(members->table(), 0);
        QVERIFY2(names.contains(QStringLiteral("uid=user01")) && names.contains(QStringLiteral("cn=Smith, John")),
                 qPrintable(names.join('|')));
        QCOMPARE(members->countLabel()->text(), QStringLiteral("Count: (%1)  ").arg(names.size()));
        members->allPathsButton()->setChecked(true);
        QVERIFY(members->countLabel()->text().startsWith(QStringLiteral("Count:  (")));
        delete members;
    }

    // Both roads of a single picked entry, pressed as a user does, while the connection has
    // no recent search base yet, or has one that is not the entry clicked: exactly the entry
    // clicked is stored, in the group container list or as a member of the group.
    void pickerStoresTheEntryClicked_data()
    {
        QTest::addColumn<bool>("containers");
        QTest::addColumn<bool>("recentBase");
        QTest::newRow("group containers, no recent base") << true << false;
        QTest::newRow("group containers, a recent base") << true << true;
        QTest::newRow("members Add, no recent base") << false << false;
        QTest::newRow("members Add, a recent base") << false << true;
    }
    void pickerStoresTheEntryClicked()
    {
        QFETCH(bool, containers);
        QFETCH(bool, recentBase);
        GroupUi::picker() = realPicker;
        static int n = 0;
        const QString name = QStringLiteral("Picked%1").arg(++n);
        const auto tab = open(name, false);
        if (recentBase)
            ReadWriteFileSingleton::saveSearchBase(name, QStringLiteral("ou=People,") + SlapdFixture::baseDn());

        if (containers) {
            // Member Of > "Specify Group Containers": tick, "Add Group Containers", ou=Groups, OK.
            QLabel link(QStringLiteral("<a href=\"#action\">Specify Group Containers</a>"));
            groups::ui::SpecifyGroupContainersDialog dialog(nullptr, tab, &link);
            dialog.show();
            QTest::mouseClick(dialog.switchBox(), Qt::LeftButton);
            QVERIFY(ReadWriteFileSingleton::getSearchSpecificContainer(name));
            pickWhenShown(QString(), {QStringLiteral("ou=Groups")});
            test::click(&dialog, QStringLiteral("Add Group Containers"));
            QCOMPARE(ReadWriteFileSingleton::getSpecificGroupContainers(name), QStringList{QString::fromUtf8(groupsOu)});
            QCOMPARE(texts(dialog.table(), 1), QStringList{QString::fromUtf8(groupsOu)});
            return;
        }

        // View/Edit Members > "Add", uid=user05, OK: user05 joins the group, nothing else.
        QStringList shown;
        QCOMPARE(addedInMembersWindow(tab, QStringLiteral("picked%1").arg(n), {QStringLiteral("uid=user05")}, &shown),
                 (QStringList{user(1), user(5)}));
        QCOMPARE(shown, (QStringList{user(1), user(5)}));
    }

    // The View/Edit Members window picks several entries: Ctrl-clicked in the picker, they
    // are all added by one OK.
    void membersWindowAddsSeveral()
    {
        GroupUi::picker() = realPicker;
        const auto tab = open(QStringLiteral("PickedSeveral"), false);
        QStringList shown;
        QCOMPARE(addedInMembersWindow(tab, QStringLiteral("pickedSeveral"),
                                      {QStringLiteral("uid=user07"), QStringLiteral("uid=user09")}, &shown),
                 (QStringList{user(1), user(7), user(9)}));
        shown.sort();
        QCOMPARE(shown, (QStringList{user(1), user(7), user(9)}));
    }

    // The members tab: read, "Add" of three picked entries (three progress windows), a
    // Delete link, Copy Row Text; one View/Edit Members window per tab.
    void membersTab()
    {
        groups::ui::GroupMemberShipTabItem tab(browser, group("ext"), nullptr);
        QSignalSpy read(&tab, &groups::ui::GroupMemberShipTabItem::readFinished);
        QVERIFY(read.wait(20000));
        QCOMPARE(tab.button()->text(), QStringLiteral("Add"));
        QCOMPARE(tab.table()->rowsModel()->rows().size(), 2);
        // Each row names its member by the first RDN and keeps the value whole.
        for (const groups::ui::RowPtr &row : tab.table()->rowsModel()->rows()) {
            QCOMPARE(row->groupName, QStringLiteral("uid=user05"));
            QCOMPARE(row->dn.toLower(), user(5).toLower());
        }

        const auto restorePicker = qScopeGuard([&] { GroupUi::picker() = realPicker; });
        GroupUi::picker() = [&](QWidget *, const std::shared_ptr<browser::OmbrelBrowser> &, bool multi) {
            return multi ? std::optional<QStringList>({user(8), QString(), user(9), user(10)}) : std::nullopt;
        };
        tab.buttonPressed();
        int windows = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            windows += qobject_cast<progressmonitor::EntryOperationWindow *>(w) ? 1 : 0;
        QCOMPARE(windows, 3);
        QTRY_COMPARE_WITH_TIMEOUT(tab.table()->rowsModel()->rows().size(), 5, 20000);
        QCOMPARE(memberValues(group("ext"), "member").size(), 4);

        const groups::ui::RowPtr last = tab.table()->rowsModel()->rows().last();
        tab.table()->selectRow(4);
        tab.copyAllText();
        QCOMPARE(QGuiApplication::clipboard()->text(), last->groupName + "\t" + last->dn);
        tab.table()->triggerAction(tab.table()->visibleRows().indexOf(last));
        QTRY_COMPARE_WITH_TIMEOUT(tab.table()->rowsModel()->rows().size(), 4, 20000);
        QVERIFY(!tab.table()->rowsModel()->rows().contains(last));
        QCOMPARE(memberValues(group("ext"), "member").size(), 3);

        QDialog *first = groups::ui::GroupCommands::openMembersDialog(browser, group("admins"), nullptr);
        QDialog *again = groups::ui::GroupCommands::openMembersDialog(browser, group("users"), nullptr);
        QCOMPARE(again, first);
        delete first;
    }

    // A groupOfNames with extensibleObject holding a member in uniqueMember: the delete takes
    // it out of uniqueMember (member untouched); a value gone meanwhile fails with the
    // server's own text in the message, and the row stays.
    void membersTabDeletesFromTheHoldingAttribute()
    {
        const QString dn = group("extHeld");
        admin->add(ldap::LDAPEntry(
            dn, {ldap::LDAPAttribute(QStringLiteral("objectClass"), QList<QByteArray>{"groupOfNames", "extensibleObject"}),
                 ldap::LDAPAttribute(QStringLiteral("cn"), QStringLiteral("extHeld")),
                 ldap::LDAPAttribute(QStringLiteral("member"), user(5)),
                 ldap::LDAPAttribute(QStringLiteral("uniqueMember"), QList<QByteArray>{user(11).toUtf8(), user(12).toUtf8()})}));
        const auto removeGroup = qScopeGuard([&] {
            try {
                admin->deleteEntry(dn);
            } catch (const ldap::LDAPException &) {
            }
        });
        groups::ui::GroupMemberShipTabItem tab(browser, dn, nullptr);
        QSignalSpy read(&tab, &groups::ui::GroupMemberShipTabItem::readFinished);
        QVERIFY(read.wait(20000));
        QCOMPARE(tab.table()->rowsModel()->rows().size(), 3);
        const auto rowOf = [&](const QString &memberDn) {
            for (const groups::ui::RowPtr &row : tab.table()->rowsModel()->rows()) {
                if (row->dn == memberDn)
                    return row;
            }
            return groups::ui::RowPtr();
        };

        tab.table()->triggerAction(tab.table()->visibleRows().indexOf(rowOf(user(11))));
        QTRY_COMPARE_WITH_TIMEOUT(tab.table()->rowsModel()->rows().size(), 2, 20000);
        QCOMPARE(memberValues(dn, "uniqueMember"), QStringList{user(12)});
        QCOMPARE(memberValues(dn, "member"), QStringList{user(5)});

        interaction->clear();
        admin->modify(dn, {ldap::LDAPModification(ldap::LDAPModification::DELETE,
                                                  ldap::LDAPAttribute(QStringLiteral("uniqueMember"), user(12)))});
        tab.table()->triggerAction(tab.table()->visibleRows().indexOf(rowOf(user(12))));
        QTRY_VERIFY_WITH_TIMEOUT(!interaction->notes().isEmpty(), 20000);
        const QString firstLine = interaction->notes().first().text.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(firstLine.contains(QLatin1String("no such value")), qPrintable(firstLine));
        QCOMPARE(tab.table()->rowsModel()->rows().size(), 2);
    }

    // The containers dialog stores its list joined with "#42" in stored order.
    void groupContainers()
    {
        const QString name = browser->connectionName();
        ReadWriteFileSingleton::setSpecificGroupContainers(name, QStringList());
        ReadWriteFileSingleton::setSearchSpecificContainer(name, false);
        QLabel link(QStringLiteral("<a href=\"#action\">Specify Group Containers</a>"));
        groups::ui::SpecifyGroupContainersDialog dialog(nullptr, browser, &link);
        const auto stored = [&] { return ReadWriteFileSingleton::setSpecificGroupMembers(ReadWriteFileSingleton::getSpecificGroupContainers(name)); };
        dialog.addContainer(QStringLiteral("A"));
        dialog.addContainer(QStringLiteral("B"));
        dialog.addContainer(QStringLiteral("A"));
        dialog.addContainer(QStringLiteral("C"));
        QCOMPARE(stored(), QStringLiteral("A#42B#42C"));
        dialog.deleteContainer(dialog.table()->rowsModel()->rows().first());
        QCOMPARE(stored(), QStringLiteral("B#42C"));
        dialog.addContainer(QStringLiteral("b"));
        QCOMPARE(stored(), QStringLiteral("B#42C#42b"));
        dialog.switchBox()->setChecked(true);
        QVERIFY(ReadWriteFileSingleton::getSearchSpecificContainer(name));
        QCOMPARE(link.text(), QStringLiteral("<a href=\"#action\">Group Container Search: ON</a>"));
        dialog.switchBox()->setChecked(false);
        QCOMPARE(link.text(), QStringLiteral("<a href=\"#action\">Specify Group Containers</a>"));
        ReadWriteFileSingleton::setSpecificGroupContainers(name, QStringList());
    }

    // The Member Of body of other directories: the split, the filter, a move, Stop/Refresh.
    void memberOfBody()
    {
        groups::ui::UserGroupMemberShipTabItem tab(browser, user(1), std::nullopt);
        QTabWidget folder;
        tab.createTabItem(&folder, nullptr, {});
        auto *body = folder.findChild<groups::ui::UserGroupMemberShipComposite *>();
        QVERIFY(body);
        QSignalSpy searched(body, &groups::ui::UserGroupMemberShipComposite::searchFinished);
        QVERIFY(searched.wait(20000));
        QCOMPARE(body->memberOfLabel()->text(), QStringLiteral("Member of (1) :"));
        const int available = tab.bottomCount;
        QCOMPARE(body->availableGroupsLabel()->text(), QStringLiteral("Available groups (%1) :").arg(available));
        QCOMPARE(body->stopButton()->text(), QStringLiteral("Refresh"));

        body->filterText()->setText(QStringLiteral("CYC"));
        QCOMPARE(body->bottomTable()->visibleCount(), 2);
        QCOMPARE(body->availableGroupsLabel()->text(), QStringLiteral("Available groups (%1) :").arg(available));
        body->filterText()->clear();

        const int usersRow = texts(body->bottomTable(), 0).indexOf(QStringLiteral("cn=users"));
        QVERIFY(usersRow >= 0);
        body->bottomTable()->triggerAction(usersRow);
        QTRY_COMPARE_WITH_TIMEOUT(body->memberOfLabel()->text(), QStringLiteral("Member of (2) :"), 20000);
        QCOMPARE(body->availableGroupsLabel()->text(), QStringLiteral("Available Groups(%1) :").arg(available - 1));
        QVERIFY(memberValues(group("users"), "member").contains(user(1), Qt::CaseInsensitive));

        body->stopOrRefresh();  // "Refresh": a new search
        QCOMPARE(body->stopButton()->text(), QStringLiteral("Stop Fetching Groups"));
        body->stopOrRefresh();  // "Stop"
        QCOMPARE(body->stopButton()->text(), QStringLiteral("Refresh"));
    }

    // "Stop Fetching Groups" while the server is silent: what the broken-off read hands back
    // once the server answers fills in nothing (no count, no row, no box); Refresh then reads
    // the whole list.
    void stoppedMemberOfFillsNothingIn()
    {
        const auto slow = open(QStringLiteral("StoppedMemberOf"), false);
        groups::ui::UserGroupMemberShipTabItem tab(slow, user(1), std::nullopt);
        QTabWidget folder;
        std::optional<test::StoppedProcess> stopped;
        stopped.emplace(test::StoppedProcess::fromPidFile(slapd.dir() + QStringLiteral("/slapd.pid")),
                        std::chrono::seconds(30));
        QVERIFY(stopped->stopped());
        tab.createTabItem(&folder, nullptr, {});
        folder.show();
        auto *body = folder.findChild<groups::ui::UserGroupMemberShipComposite *>();
        QVERIFY(body);
        QSignalSpy searched(body, &groups::ui::UserGroupMemberShipComposite::searchFinished);
        QCOMPARE(body->stopButton()->text(), QStringLiteral("Stop Fetching Groups"));
        interaction->clear();
        QTest::mouseClick(body->stopButton(), Qt::LeftButton);
        QCOMPARE(body->stopButton()->text(), QStringLiteral("Refresh"));

        stopped.reset();  // the server answers the stopped read
        QVERIFY(util::windowTaskPool().waitForDone(30000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(body->memberOfLabel()->text(), QStringLiteral("Member of:"));
        QCOMPARE(body->availableGroupsLabel()->text(), QStringLiteral("Available groups:"));
        QCOMPARE(body->topTable()->model()->rowCount(), 0);
        QCOMPARE(body->bottomTable()->model()->rowCount(), 0);
        QCOMPARE(searched.count(), 0);
        QCOMPARE(interaction->told(), QStringList());

        QTest::mouseClick(body->stopButton(), Qt::LeftButton);  // "Refresh"
        QVERIFY(searched.wait(20000));
        const int memberOf = body->topTable()->model()->rowCount();
        QVERIFY(memberOf > 0);
        QCOMPARE(body->memberOfLabel()->text(), QStringLiteral("Member of (%1) :").arg(memberOf));
        QVERIFY(body->bottomTable()->model()->rowCount() > 0);
    }

    // Values from every controller: one row per controller (a server that does not answer
    // gives "Connect Error!!", and is tried again at the next opening), the values joined with
    // "|", the tab's own session and definition untouched.
    void valuesFromEveryController()
    {
        const auto session = browser->getConn();
        const auto definition = browser->getConnectionDO();
        const std::optional<QStringList> controllers(
            QStringList{QStringLiteral("--Domain Controllers--"), slapd.host(), QStringLiteral("127.0.0.2")});
        for (int opening = 0; opening < 2; ++opening) {
            auto *dialog = new groups::ui::ShowMultiDCAttributeValueDialog(nullptr, browser, group("ext"),
                                                                           QStringLiteral("objectClass"), controllers);
            QSignalSpy read(dialog, &groups::ui::ShowMultiDCAttributeValueDialog::readFinished);
            QVERIFY(read.wait(30000));
            const auto rows = dialog->results();
            QCOMPARE(rows.size(), 2);
            QCOMPARE(rows.at(0).reportingAttribute, slapd.host());
            QCOMPARE(rows.at(0).value, std::optional<QString>(QStringLiteral("groupOfNames|extensibleObject")));
            QCOMPARE(rows.at(1).reportingAttribute, QStringLiteral("127.0.0.2"));
            QCOMPARE(rows.at(1).value, std::optional<QString>(groups::MultiDCValues::connectError));
            QCOMPARE(texts(dialog->table(), 0), (QStringList{slapd.host(), QStringLiteral("127.0.0.2")}));
            delete dialog;
        }
        QCOMPARE(browser->getConn(), session);
        QCOMPARE(browser->getConnectionDO(), definition);
    }

    // The main window's and the tree menu's membership commands open the real windows, one
    // of each kind per tab: again, the open one is focused (a nested view shows the entry now
    // selected).
    void commandsOpenTheWindows()
    {
        shell::ui::OmbrelMainAppWindow window(shell::ui::OmbrelMainAppWindow::shellHeading);
        window.openBrowserTab(open(QStringLiteral("Wired"), false));
        browser::ui::OmbrelBrowserView *view = window.currentFrame()->browserView();
        browser::ui::EntryTreeModel *model = view->entryModel();
        QVERIFY(QTest::qWaitFor([&] { return model->itemData(model->index(0, 0), "AlreadyExpanded").toBool(); }, 20000));
        const QModelIndex ou = model->findDn(QString::fromUtf8(groupsOu));
        QVERIFY(ou.isValid());
        view->treeExpandItem(ou);
        QVERIFY(QTest::qWaitFor([&] { return model->findDn(group("admins")).isValid(); }, 20000));
        view->entryTree()->setCurrentIndex(model->findDn(group("admins")));

        const auto count = [](const char *name) {
            int n = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                n += w->objectName() == QLatin1String(name) && w->isVisible() ? 1 : 0;
            return n;
        };
        QAction *members = window.action(QStringLiteral("editGroupOperationAction"));
        members->setEnabled(true);
        members->trigger();
        members->trigger();
        QCOMPARE(count("groupMemberShipDialog"), 1);

        QAction *nested = nullptr;
        for (QAction *a : view->entryTreeMenu()->actions())
            nested = a->text() == QLatin1String("View Nested Members") ? a : nested;
        QVERIFY(nested);
        nested->trigger();
        QCOMPARE(count("showNestedMembersListDialog"), 1);
        view->entryTree()->setCurrentIndex(model->findDn(group("staff")));
        nested->trigger();
        QCOMPARE(count("showNestedMembersListDialog"), 1);
        auto *walk = window.findChild<NestedMembershipWindow *>();
        QVERIFY(walk);
        QCOMPARE(walk->currentDN(), group("staff"));
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("groupMemberShipDialog") || w == walk)
                w->close();
        }
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(browser);
    }

    // The prototype windows open with their titles and sizes.
    void prototypes()
    {
        groups::ui::GroupMemberShipTestDialog members(nullptr, browser, group("admins"));
        QCOMPARE(members.windowTitle(), QStringLiteral("View/Edit Members"));
        groups::ui::UserGroupMemberShipTest memberOf(nullptr, browser, user(1));
        QCOMPARE(memberOf.windowTitle(), QStringLiteral("User Group Membership Test"));
        QCOMPARE(memberOf.size(), QSize(531, 591));
        QString seen;
        QTimer::singleShot(0, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                seen = w->windowTitle() + QStringLiteral(" %1x%2").arg(w->width()).arg(w->height());
                w->close();
            }
        });
        QCOMPARE(groups::ui::runUserAccountTestSample({user(1)}), 0);
        QCOMPARE(seen, QStringLiteral("User Group Membership Test 531x591"));
    }
};

QTEST_MAIN(tst_MembershipViewsOnSlapd)
#include "tst_MembershipViewsOnSlapd.moc"
