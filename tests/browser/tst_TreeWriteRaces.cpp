// test-labels: gui ldap
// The entry tree's writes against a server that answers late (a relay holds back every answer
// for 0.35 to 0.6 s): Delete and the move after a drag name in their question the entries
// taken when the command was chosen, act on those, and the move's end never replaces a
// selection the user made while it ran, so the next command acts on what the user chose.
#include "DialogDriver.h"
#include "DirectoryTestBed.h"
#include "EntryTreeDriver.h"
#include "LdapRelay.h"
#include "ReadBack.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/LevelLoadOperation.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/ui/CopyCutDeleteConfirmDialog.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "progressmonitor/ui/TreeOperations.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::EntryTreeModel;
using browser::ui::OmbrelBrowserView;
using messagebox::ui::CopyCutDeleteConfirmDialog;
using progressmonitor::EntryOperationWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

namespace {

const QString base = SlapdFixture::baseDn();

QByteArray data()
{
    return SlapdFixture::baseEntry() + SlapdFixture::organizationalUnits({"From", "To", "Keep", "Del"})
           + SlapdFixture::devices({"mv"}, "ou=From,dc=example,dc=com")
           + SlapdFixture::devices({"keep"}, "ou=Keep,dc=example,dc=com")
           + SlapdFixture::devices({"d1", "d2"}, "ou=Del,dc=example,dc=com");
}

} // namespace

class tst_TreeWriteRaces : public QObject, public test::EntryTreeDriver
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    std::unique_ptr<test::LdapRelay> relay;
    OmbrelBrowserView *view = nullptr;
    // What each question asked showed below it, in order.
    QStringList named;
    QString answer = QStringLiteral("Yes");
    QTimer answering;

    OmbrelBrowserView *drivenView() const override { return view; }

    bool exists(const QString &dn) { return !bed.slapd().ldapsearch({"-b", dn, "-s", "base", "1.1"}).out.isEmpty(); }

    bool operationsRunning() const { return !test::shownWindows<EntryOperationWindow>().isEmpty(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        SlapdFixture::Options options;
        options.data = data();
        options.onlineData.clear();
        QVERIFY2(bed.startInKeyStoreHome(&error, options), qPrintable(error));
        browser::ui::registerBrowserCommands();
        relay = std::make_unique<test::LdapRelay>(bed.slapd().host(), bed.slapd().port());
        QVERIFY2(relay->start(&error), qPrintable(error));
        auto session = std::make_shared<ldap::LDAPConnection>();
        session->connect(relay->host(), relay->port());
        session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        view = bed.openTab(bed.administratorDefinition(QStringLiteral("Late")), session);
        QVERIFY(view);
        for (const char *ou : {"ou=From", "ou=To", "ou=Keep", "ou=Del"})
            expand(QLatin1String(ou) + QLatin1Char(',') + base);

        // Every question is answered as the test says, and what it names below it is kept.
        connect(&answering, &QTimer::timeout, this, [this] {
            if (auto *dialog = test::shownWindow<CopyCutDeleteConfirmDialog>()) {
                const auto *entries = dialog->findChild<QLabel *>(QStringLiteral("entries"));
                named << (entries ? entries->text() : QString());
                test::click(dialog, answer);
            }
        });
        answering.start(5);
        ReadWriteFileSingleton::preferences().confirmDelete = true;
        ReadWriteFileSingleton::preferences().confirmMove = true;
        relay->delayAnswers(350, 600);
    }
    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!operationsRunning(), 30000);
        named.clear();
        answer = QStringLiteral("Yes");
    }
    void cleanupTestCase()
    {
        answering.stop();
        if (relay)
            relay->delayAnswers(0, 0);
        progressmonitor::TreeOperations::clear();
        bed.finish();
    }

    // Delete names what was selected at the key press; a click on another entry while the
    // late delete runs changes neither what is deleted nor the user's new selection.
    void deleteActsOnTheEntryChosen()
    {
        const QString first = "cn=d1,ou=Del," + base;
        const QString second = "cn=d2,ou=Del," + base;
        click(first);
        QTest::keyClick(view->entryTree(), Qt::Key_Delete);
        QTRY_COMPARE_WITH_TIMEOUT(named, QStringList{"Entries: " + first}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(operationsRunning(), 10000);
        click(second);
        QTRY_VERIFY_WITH_TIMEOUT(!exists(first) && !operationsRunning(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!item(first).isValid(), 20000);
        QVERIFY(exists(second));
        QCOMPARE(selectedDns(), QStringList{second});
    }

    // The move after a drag names the dragged entry and where it goes; the user's click on
    // another entry while the late move runs stays the selection when the move ends, and the
    // next Delete deletes that entry, not the moved one.
    void aMoveNeverMovesTheUsersSelection()
    {
        const QString dragged = "cn=mv,ou=From," + base;
        const QString target = "ou=To," + base;
        const QString moved = "cn=mv," + target;
        const QString chosen = "cn=keep,ou=Keep," + base;
        const std::unique_ptr<QMimeData> carried(model()->mimeData({item(dragged)}));
        QVERIFY(carried);
        QVERIFY(model()->dropMimeData(carried.get(), Qt::MoveAction, -1, -1, item(target)) == false);
        QTRY_COMPARE_WITH_TIMEOUT(named, QStringList{"Entries: " + dragged + "\nTarget: " + target}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(operationsRunning(), 10000);
        click(chosen);
        QTRY_VERIFY_WITH_TIMEOUT(exists(moved) && !exists(dragged) && !operationsRunning(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(item(moved).isValid(), 20000);
        // The move's last step, before its window closes, selects what it moved: it came after
        // the click, and gives way to it.
        QCOMPARE(selectedDns(), QStringList{chosen});

        named.clear();
        QTest::keyClick(view->entryTree(), Qt::Key_Delete);
        QTRY_COMPARE_WITH_TIMEOUT(named, QStringList{"Entries: " + chosen}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!exists(chosen), 30000);
        QVERIFY(exists(moved));
    }
};

QTEST_MAIN(tst_TreeWriteRaces)
#include "tst_TreeWriteRaces.moc"
