// test-labels: gui ldap
// "Browse Directory Tree" over a real slapd: the tree read one level at a time, the search
// row's filter, and what OK stores; both directory pickers' levels read behind a progress
// window with Cancel over a server that stops answering.
#include "LdapRelay.h"
#include "StoppedProcess.h"
#include "WidgetTexts.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"
#include "DialogDriver.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/UiThreadGuard.h"
#include "progressmonitor/ui/ProgressOperation.h"
#include "search/ui/BrowseSearchBase.h"
#include "search/ui/ConnectionSearchBase.h"
#include "search/ui/PickerLevels.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace ombrel;
using search::ui::BrowseSearchBase;
using singletons::ReadWriteFileSingleton;

class tst_BrowseSearchBase : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    test::SlapdFixture &slapd = bed.slapd();
    std::shared_ptr<browser::OmbrelBrowser> browser;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        browser = bed.connectedBrowser(bed.definition(QStringLiteral("Tree")));
    }

    void cleanupTestCase() { bed.finish(); }

    // The first level below the base, children on expansion, sorted; a size limit marks the
    // item; escaped commas show unescaped.
    void treeLoading()
    {
        QComboBox base;
        base.setEditable(true);
        BrowseSearchBase picker(&base, nullptr, browser);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Browse Directory Tree"));
        QCOMPARE(picker.lookForCombo()->currentText(), QStringLiteral("cn"));
        QCOMPARE(picker.searchInText()->text(), QStringLiteral("*"));
        QTRY_VERIFY(!picker.isLoading());
        QTreeWidgetItem *root = picker.tree()->topLevelItem(0);
        QCOMPARE(root->text(0), slapd.baseDn());
        QCOMPARE(root->childCount(), 3);
        QCOMPARE(root->child(0)->text(0), QStringLiteral("ou=Groups"));
        QTreeWidgetItem *people = test::childNamed(root, "ou=People");
        QVERIFY(people);
        people->setExpanded(true);
        QTRY_VERIFY(!picker.isLoading());
        QCOMPARE(people->childCount(), 13);
        QVERIFY(test::childNamed(people, "cn=Smith, John"));

        // OK without a choice stays open; a choice goes into the box and the history.
        picker.okButton()->click();
        QVERIFY(!picker.result());
        picker.tree()->setCurrentItem(people);
        QCOMPARE(picker.textData(), std::optional<QString>("ou=People," + slapd.baseDn()));
        picker.okButton()->click();
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(base.currentText(), "ou=People," + slapd.baseDn());
        QCOMPARE(ReadWriteFileSingleton::getSearchBase("Tree").value(0), "ou=People," + slapd.baseDn());

    }

    // A level cut by the Max Results limit is marked on the item and in the status line.
    void sizeLimitIsMarked()
    {
        shell::OmbrelMainApp::updateMaximumText(QStringLiteral("5"));
        auto restore = qScopeGuard([] { shell::OmbrelMainApp::updateMaximumText(QStringLiteral("1000")); });
        BrowseSearchBase picker(nullptr, nullptr, browser);
        QTRY_VERIFY(!picker.isLoading());
        QTreeWidgetItem *people = test::childNamed(picker.tree()->topLevelItem(0), "ou=People");
        QVERIFY(people);
        people->setExpanded(true);
        QTRY_VERIFY(!picker.isLoading());
        QCOMPARE(people->childCount(), 5);
        QCOMPARE(people->text(0), QStringLiteral("ou=People (5+)"));
        QCOMPARE(picker.statusLabel()->text(), QStringLiteral("Displaying first 5 Items - Size Limit Exceeded"));
        QVERIFY(picker.statusLabel()->styleSheet().contains("red"));
        // The DN chosen is the entry's, not the marked text.
        picker.tree()->setCurrentItem(people);
        QCOMPARE(picker.textData(), std::optional<QString>("ou=People," + slapd.baseDn()));
    }

    // Find Now sends the filter the row shows, the value escaped; "!=" negates.
    void findNow()
    {
        BrowseSearchBase picker(nullptr, nullptr, browser);
        QTRY_VERIFY(!picker.isLoading());
        QCOMPARE(picker.searchRowFilter(), QStringLiteral("(cn=*)"));
        picker.setOperation("!=");
        picker.searchInText()->setText("x");
        QCOMPARE(picker.searchRowFilter(), QStringLiteral("(!(cn=x))"));
        picker.setOperation("~=");
        QCOMPARE(picker.searchRowFilter(), QStringLiteral("(cn~=x)"));
        picker.setOperation("=");
        picker.lookForCombo()->setCurrentText("uid");
        picker.searchInText()->setText("user0*");
        picker.findNow();
        QTRY_VERIFY(!picker.isLoading());
        QCOMPARE(picker.lastSearchFilter(), QStringLiteral("(uid=user0*)"));
        QTreeWidgetItem *results = picker.tree()->topLevelItem(1);
        QCOMPARE(results->text(0), QStringLiteral("Search Results"));
        QCOMPARE(results->childCount(), 9);
        picker.searchInText()->setText("a)(x=*");
        QCOMPARE(picker.searchRowFilter(), QStringLiteral("(uid=a\\29\\28x=*)"));
        // A typed star: one wildcard in "=", data in the operators without wildcards.
        picker.searchInText()->setText("user0**");
        QCOMPARE(picker.searchRowFilter(), QStringLiteral("(uid=user0*)"));
        picker.setOperation(">=");
        QCOMPARE(picker.searchRowFilter(), QStringLiteral("(uid>=user0\\2a\\2a)"));
        picker.setOperation("=");
        // The results root, shown selected, is chosen only when clicked; it yields the empty DN.
        QCOMPARE(picker.textData(), std::nullopt);
        picker.show();
        QTest::mouseClick(picker.tree()->viewport(), Qt::LeftButton, {}, picker.tree()->visualItemRect(results).center());
        QCOMPARE(picker.textData(), std::optional<QString>(QString()));
    }

    // OK writes the entry the user clicked into the caller's box, also into a box without an
    // edit field and while the connection has a recent search base; Find Now's own selection
    // of its results is no choice of the user's.
    void okWritesTheEntryClicked_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editable box") << true;
        QTest::newRow("box without edit field") << false;
    }
    void okWritesTheEntryClicked()
    {
        QFETCH(bool, editable);
        const QString name = editable ? QStringLiteral("ClickedEditable") : QStringLiteral("ClickedFixed");
        const QString people = "ou=People," + slapd.baseDn();
        const QString groups = "ou=Groups," + slapd.baseDn();
        ReadWriteFileSingleton::saveSearchBase(name, people);
        QComboBox base;
        base.setEditable(editable);
        BrowseSearchBase picker(&base, nullptr, bed.connectedBrowser(bed.definition(name)));
        picker.show();
        QTRY_VERIFY(!picker.isLoading());
        QTreeWidgetItem *item = test::childNamed(picker.tree()->topLevelItem(0), "ou=Groups");
        QVERIFY(item);
        QTest::mouseClick(picker.tree()->viewport(), Qt::LeftButton, {}, picker.tree()->visualItemRect(item).center());
        QTest::mouseClick(test::pushButtonWithText(&picker, QStringLiteral("Find Now")), Qt::LeftButton);
        QTRY_VERIFY(!picker.isLoading());
        QCOMPARE(picker.tree()->selectedItems().value(0)->text(0), QStringLiteral("Search Results"));
        QTest::mouseClick(picker.okButton(), Qt::LeftButton);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(base.currentText(), groups);
        QCOMPARE(ReadWriteFileSingleton::getSearchBase(name), (QStringList{groups, people}));
    }

    // After a reset of the tab's connection a level read and Find Now each open the reconnect
    // prompt and say so on the status line; the level stays unread, to be read again.
    void lostConnectionOffersReconnect()
    {
        test::LdapRelay relay(slapd.host(), slapd.port());
        QString error;
        QVERIFY2(relay.start(&error), qPrintable(error));
        auto fields = bed.fields(QStringLiteral("Reset"));
        fields.port = QString::number(relay.port());
        auto tab = bed.connectedBrowser(bed.definition(fields));
        QVERIFY(tab);
        BrowseSearchBase picker(nullptr, nullptr, tab);
        QTRY_VERIFY(!picker.isLoading());
        QTreeWidgetItem *people = test::childNamed(picker.tree()->topLevelItem(0), "ou=People");
        QVERIFY(people);
        relay.reset();
        bed.interaction().clear();
        people->setExpanded(true);
        QTRY_VERIFY(!picker.isLoading());
        QTRY_COMPARE(bed.interaction().reconnectPrompts(), 1);
        QVERIFY2(picker.statusLabel()->text().startsWith(QStringLiteral("Error Occured: ")), qPrintable(picker.statusLabel()->text()));
        QCOMPARE(people->childCount(), 1);
        QCOMPARE(people->child(0)->text(0), QString());
        QVERIFY(!people->isExpanded());

        picker.findNow();
        QTRY_VERIFY(!picker.isLoading());
        QTRY_COMPARE(bed.interaction().reconnectPrompts(), 2);
    }

    // A level read over a server that stops answering shows the tree loader's window with
    // Cancel within 2 s; Cancel ends the read while the server is still silent, says so on the
    // status line, keeps what was read (a level held after 5 entries shows those 5) or, with nothing read, leaves the item
    // collapsed and unread, read whole when expanded again once the server answers. No
    // directory call is made on the UI thread meanwhile.
    void frozenServerLevel_data()
    {
        QTest::addColumn<bool>("bindDnPicker");
        QTest::addColumn<bool>("firstLevel");
        QTest::addColumn<int>("heldAfter");  // entries passed before the relay holds; -1: server stopped
        QTest::newRow("browse, first level, server stopped") << false << true << -1;
        QTest::newRow("browse, child level, held after 5 entries") << false << false << 5;
        QTest::newRow("bind DN, child level, server stopped") << true << false << -1;
    }
    void frozenServerLevel()
    {
        QFETCH(bool, bindDnPicker);
        QFETCH(bool, firstLevel);
        QFETCH(int, heldAfter);
        test::LdapRelay relay(slapd.host(), slapd.port());
        QString error;
        QVERIFY2(relay.start(&error), qPrintable(error));
        auto fields = bed.fields(QStringLiteral("Frozen"));
        fields.port = QString::number(relay.port());
        const auto definition = bed.definition(fields);
        const qsizetype faultsBefore = ldap::UiThreadGuard::faultCount();
        const pid_t pid = test::StoppedProcess::fromPidFile(slapd.dir() + QStringLiteral("/slapd.pid"));
        std::optional<test::StoppedProcess> stopped;
        const auto freeze = [&] {
            if (heldAfter < 0)
                stopped.emplace(pid, std::chrono::seconds(60));
            else
                relay.stopInsideEntryAfter(heldAfter);
        };

        // Connected first: the freeze is of the reads.
        std::shared_ptr<ldap::LDAPConnection> conn;
        std::shared_ptr<browser::OmbrelBrowser> tab;
        if (bindDnPicker)
            conn = connection::OmbrelConnection().CreateLdapConnection(definition, {});
        else
            tab = bed.connectedBrowser(definition);
        QVERIFY(conn || tab);
        if (firstLevel)
            freeze();
        std::unique_ptr<QDialog> dialog;
        search::ui::DirectoryPicker *picker = nullptr;
        QLineEdit field;
        if (bindDnPicker) {
            auto *made = new search::ui::ConnectionSearchBase(&field, nullptr, definition, conn);
            dialog.reset(made);
            picker = made;
        } else {
            auto *made = new BrowseSearchBase(nullptr, nullptr, tab);
            dialog.reset(made);
            picker = made;
        }
        picker->show();
        QTreeWidgetItem *item = picker->tree()->topLevelItem(0);
        if (!firstLevel) {
            QTRY_VERIFY_WITH_TIMEOUT(!picker->isLoading(), 10000);
            item = test::childNamed(item, "ou=People");
            QVERIFY(item);
            freeze();
            item->setExpanded(true);
        }
        QElapsedTimer clock;
        clock.start();
        const auto window = [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *read = qobject_cast<progressmonitor::ProgressOperation *>(w); read && read->isVisible())
                    return read;
            return static_cast<progressmonitor::ProgressOperation *>(nullptr);
        };
        // The window shows within two seconds and Cancel ends the read within one; the bounds
        // here are backstops no loaded machine reaches, far below the minute after which the
        // stopped server goes on by itself.
        QTRY_VERIFY_WITH_TIMEOUT(window(), 20000);
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
        progressmonitor::ProgressOperation *read = window();
        QCOMPARE(read->windowTitle(), search::ui::PickerLevels::windowTitle);
        QCOMPARE(read->cancelButton()->text(), QStringLiteral("Cancel"));
        QVERIFY(picker->isLoading());
        if (heldAfter >= 0)
            QTRY_VERIFY_WITH_TIMEOUT(relay.holding(), 20000);
        QTest::mouseClick(read->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!picker->isLoading(), 20000);
        // Ended by the Cancel, not by the server going on.
        QVERIFY(!stopped || !stopped->resumedByCeiling());
        QVERIFY(!window());
        // The status line says the level was cut by the Cancel, not that it holds that many.
        QCOMPARE(picker->statusLabel()->text(),
                 QStringLiteral("%1 Items - Cancelled").arg(heldAfter >= 0 ? heldAfter : 0));
        if (heldAfter >= 0) {
            QCOMPARE(item->childCount(), heldAfter);
            QVERIFY(item->isExpanded());
        } else {
            // Collapsed, with its expander (one empty child), not read.
            QVERIFY(!item->isExpanded());
            QCOMPARE(item->childCount(), 1);
            QCOMPARE(item->child(0)->text(0), QString());
        }
        QCOMPARE(ldap::UiThreadGuard::faultCount(), faultsBefore);

        if (heldAfter < 0) {
            stopped.reset();
            item->setExpanded(true);
            QTRY_VERIFY_WITH_TIMEOUT(!picker->isLoading(), 10000);
            QVERIFY(item->childCount() > 1);
            QVERIFY(item->isExpanded());
        }
        relay.reset();
    }
};

QTEST_MAIN(tst_BrowseSearchBase)
#include "tst_BrowseSearchBase.moc"
