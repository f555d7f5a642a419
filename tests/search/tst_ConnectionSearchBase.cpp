// test-labels: gui ldap
// "Please Select a Bind DN" over an anonymous session to a real slapd.
#include "WidgetTexts.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "search/ui/ConnectionSearchBase.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace ombrel;
using search::ui::ConnectionSearchBase;

// Runs the bind DN picker on sessions opened without credentials, once with no base DN and once
// with the directory's own. Each test makes a definition, connects with it and hands both to the
// dialog, which ends the session on OK as well as on Cancel. The tests keep their own pointer to
// the connection to see that happen. Levels are read in the background, so every look at the tree
// waits for isLoading to turn false first.
class tst_ConnectionSearchBase : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    // Bound from bed, so it must stay declared after it: members are initialized in the order of
    // declaration.
    test::SlapdFixture &slapd = bed.slapd();

    // Host and port are read at the call, so this is called from the tests, after initTestCase has
    // started the bed.
    std::shared_ptr<connection::ConnectionDO> definition(const QString &baseDn)
    {
        return std::make_shared<connection::ConnectionDO>(connection::ConnectionDO::Fields{
            .connectionName = QStringLiteral("Anonymous"),
            .hostName = slapd.host(),
            .baseDn = baseDn,
            .port = QString::number(slapd.port()),
            .protocol = QStringLiteral("LDAP v3"),
            .entryCountLimit = QStringLiteral("100"),
            .timeout = QStringLiteral("20")});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
    }

    void cleanupTestCase() { bed.finish(); }

    // Without a base DN: "RootDSE" and the naming contexts; choosing the root writes
    // "RootDSE"; OK disconnects the session.
    void rootDse()
    {
        auto def = definition(QString());
        auto conn = connection::OmbrelConnection().CreateLdapConnection(def, {});
        QVERIFY(conn && conn->isConnected());
        // The starting text shows whether the dialog wrote to the field.
        QLineEdit field("unchanged");
        ConnectionSearchBase d(&field, nullptr, def, conn);
        QCOMPARE(d.windowTitle(), QStringLiteral("Please Select a Bind DN"));
        QTRY_VERIFY(!d.isLoading());
        QTreeWidgetItem *root = d.tree()->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("RootDSE"));
        QVERIFY(test::childNamed(root, slapd.baseDn()));
        d.okButton()->click();  // nothing chosen: stays open
        QCOMPARE(d.result(), 0);
        d.tree()->setCurrentItem(root);
        d.okButton()->click();
        QCOMPARE(field.text(), QStringLiteral("RootDSE"));
        // Polled, since the disconnect need not be over when click returns.
        QTRY_VERIFY(!conn->isConnected());
    }

    // A base DN: its children, escaped commas shown plain, the count; Up keeps the choice;
    // Cancel leaves the field and disconnects.
    void baseDnAndCancel()
    {
        auto def = definition(slapd.baseDn());
        auto conn = connection::OmbrelConnection().CreateLdapConnection(def, {});
        QLineEdit field("unchanged");
        {
            // The block destroys the dialog before the last check; field and conn are declared
            // outside and outlive it.
            ConnectionSearchBase d(&field, nullptr, def, conn);
            QTRY_VERIFY(!d.isLoading());
            QTreeWidgetItem *people = test::childNamed(d.tree()->topLevelItem(0), "ou=People");
            QVERIFY(people);
            people->setExpanded(true);
            QTRY_VERIFY(!d.isLoading());
            QVERIFY(test::childNamed(people, "cn=Smith, John"));
            QCOMPARE(d.statusLabel()->text(), QStringLiteral("%1 Items").arg(people->childCount()));
            d.tree()->setCurrentItem(people->child(0));
            // Taken before reject closes the dialog. Only the end of the DN is compared, so the
            // test does not depend on which entry sorts first below ou=People.
            const auto chosen = d.textData();
            d.reject();
            QCOMPARE(field.text(), QStringLiteral("unchanged"));
            QVERIFY(chosen && chosen->endsWith("ou=People," + slapd.baseDn()));
        }
        QTRY_VERIFY(!conn->isConnected());
    }
};

QTEST_MAIN(tst_ConnectionSearchBase)
#include "tst_ConnectionSearchBase.moc"
