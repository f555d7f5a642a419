// test-labels: gui ldap
// Writes that meet a referral object or an alias, each pressed as a user presses it, on a tab
// whose connection follows referrals (authenticated as the connection) and always dereferences
// aliases: a DELETE and an UPDATE with WHERE over a subtree and an UPDATE of one entry typed
// into the SQL pane and run with its Run button, the "SQL Import" of a DELETE and an UPDATE,
// the "Ldif Import" of a delete, a modify and a modrdn, and UPDATE ENTRY through the statement
// interface; and an INSERT (pane, "SQL Import") and an LDIF add of an entry below the link,
// which the server refuses. Every row has a base of its own holding a
// plain entry and the link (a referral object whose ref names an entry of the same server, or
// an alias of a container outside the base). After each the directory is read back with
// ldapsearch, referral objects read as entries: what the statement or file named changed (the
// link itself among it), the entry the referral names and the alias's target stayed as they
// were, and nothing outside the base changed.
#include "DialogDriver.h"
#include "DirectoryLines.h"
#include "DirectoryTestBed.h"
#include "StatementRuns.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "export/ui/ImportCommands.h"
#include "export/ui/LdifToLdapDialog.h"
#include "export/ui/SQLToLdapDialog.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/ui/DialogInteraction.h"
#include "messagebox/ui/ErrorDialog.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/JdbcLdapStatement.h"
#include "sql/JndiLdapConnection.h"
#include "sql/ui/SqlPane.h"
#include "sql/ui/SqlUpdateReturnDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ombrel;
using export_::ui::ImportDialogBase;
using export_::ui::LdifToLdapDialog;
using export_::ui::SQLToLdapDialog;
using ldap::LDAPAttribute;
using ldap::LDAPControl;
using ldap::LDAPEntry;
using messagebox::ui::ErrorDialog;
using sql::ui::SqlUpdateReturnDialog;
using test::SlapdFixture;
using test::RunWatch;

namespace {

const QString base = SlapdFixture::baseDn();

// A backstop far above what a loaded machine needs for a command to end.
constexpr int backstopMs = 20000;

// The roads, each with its text; %1 is the row's base below the suffix ("ou=<row>"), %2 the
// link's RDN ("cn=vref" or "cn=valias").
struct Road
{
    const char *name;
    const char *command;  // "pane", "SQL Import", "Ldif Import" or "driver" (the statement interface)
    const char *text;
    // Describes: the description becomes "after"; Renames: the link becomes cn=vmoved; Refused:
    // the server refuses (an entry below a referral object or an alias) and nothing changes.
    enum Change { Deletes, Describes, Renames, Refused } change;
    bool withPlainEntry;  // the row's plain entry cn=v1 is among what it changes
};

const Road roads[] = {
    {"pane DELETE where subtree", "pane", "delete from %1,dc=example,dc=com where cn=v* subtreescope", Road::Deletes,
     true},
    {"pane UPDATE where subtree", "pane",
     "update %1,dc=example,dc=com set description='after' where cn=v* subtreescope", Road::Describes, true},
    {"pane UPDATE of the link", "pane", "update %2,%1,dc=example,dc=com set description='after'", Road::Describes,
     false},
    {"SQL Import DELETE", "SQL Import", "delete from %2,%1,dc=example,dc=com basescope;\n", Road::Deletes, false},
    {"SQL Import UPDATE", "SQL Import", "UPDATE %2,%1,dc=example,dc=com SET description='after' basescope;\n",
     Road::Describes, false},
    {"Ldif Import delete", "Ldif Import", "dn: %2,%1,dc=example,dc=com\nchangetype: delete\n\n", Road::Deletes,
     false},
    {"Ldif Import modify", "Ldif Import",
     "dn: %2,%1,dc=example,dc=com\nchangetype: modify\nreplace: description\ndescription: after\n-\n\n",
     Road::Describes, false},
    {"Ldif Import modrdn", "Ldif Import",
     "dn: %2,%1,dc=example,dc=com\nchangetype: modrdn\nnewrdn: cn=vmoved\ndeleteoldrdn: 1\n\n", Road::Renames,
     false},
    {"Ldif Import add below the link", "Ldif Import",
     "dn: cn=new,%2,%1,dc=example,dc=com\nchangetype: add\nobjectClass: device\ncn: new\n\n", Road::Refused, false},
    {"SQL Import INSERT below the link", "SQL Import",
     "insert into cn=new,%2,%1,dc=example,dc=com (objectClass, cn) values (device, new);\n", Road::Refused, false},
    {"pane INSERT below the link", "pane",
     "insert into cn=new,%2,%1,dc=example,dc=com (objectClass, cn) values (device, new)", Road::Refused, false},
    {"driver UPDATE ENTRY where subtree", "driver",
     "update entry subTreeScope;%1,dc=example,dc=com do replace set description='after' where cn=v*", Road::Describes,
     true},
    {"driver UPDATE ENTRY of the link", "driver",
     "update entry objectScope;%2,%1,dc=example,dc=com do replace set description='after'", Road::Describes, false},
};

// The row's base below the suffix: one of its own per road and kind of link.
QString rowOu(int road, bool referral)
{
    return QStringLiteral("ou=r%1%2").arg(road).arg(referral ? QStringLiteral("ref") : QStringLiteral("alias"));
}

QByteArray device(const QString &dn, const QString &cn)
{
    return "dn: " + dn.toUtf8() + "\nobjectClass: device\ncn: " + cn.toUtf8() + "\ndescription: before\n\n";
}

QByteArray organizationalUnit(const QString &dn, const QString &ou)
{
    return "dn: " + dn.toUtf8() + "\nobjectClass: organizationalUnit\nou: " + ou.toUtf8() + "\ndescription: before\n\n";
}

// Every row's base with its plain entry cn=v1, and outside them under ou=Outside a container
// of the row's own (what its alias names) holding cn=vt (what its referral names) and cn=v2.
// An alias under the base: its target's entries match the WHERE too. The links themselves are
// added once the server's port is known.
QByteArray data()
{
    QByteArray ldif = SlapdFixture::smallTree() + organizationalUnit("ou=Outside," + base, "Outside");
    for (int road = 0; road < int(std::size(roads)); ++road) {
        for (const bool referral : {true, false}) {
            const QString ou = rowOu(road, referral);
            const QString name = ou.mid(3);
            ldif += organizationalUnit(ou + ',' + base, name);
            ldif += device("cn=v1," + ou + ',' + base, "v1");
            const QString outside = ou + ",ou=Outside," + base;
            ldif += organizationalUnit(outside, name);
            ldif += device("cn=vt," + outside, "vt");
            ldif += device("cn=v2," + outside, "v2");
        }
    }
    return ldif;
}

// The directory as ldapsearch reads it with ManageDsaIT: referral objects are entries with
// their values (their operational "ref" included), not references. One line
// "<dn without the suffix>|<attribute>: <value>" per value.
QSet<QString> entryLines(const SlapdFixture &server)
{
    return test::directoryLines(server, {QStringLiteral("-M")}, {QStringLiteral("*"), QStringLiteral("ref")});
}

} // namespace

class tst_LinkedEntryWrites : public QObject, public test::StatementDriver
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    shell::ui::OmbrelMainAppWindow *window = nullptr;
    browser::ui::OmbrelBrowserView *view = nullptr;

    shell::ui::OmbrelMainAppWindow *drivenWindow() const override { return window; }
    browser::ui::OmbrelBrowserView *drivenView() const override { return view; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        SlapdFixture::Options options;
        options.data = data();
        QString error;
        QVERIFY2(bed.startInOwnHome(&error, options), qPrintable(error));
        messagebox::ui::DialogInteraction::install();
        export_::ui::registerImportCommands();
        singletons::ReadWriteFileSingleton::preferences().showLdifTip = false;

        // The links, added as the entries they are.
        const auto admin = bed.administratorSession();
        const QString server =
            QStringLiteral("ldap://%1:%2/").arg(SlapdFixture::host()).arg(bed.slapd().port());
        for (int road = 0; road < int(std::size(roads)); ++road) {
            for (const bool referral : {true, false}) {
                const QString ou = rowOu(road, referral);
                const QString outside = ou + ",ou=Outside," + base;
                if (referral) {
                    admin->add(
                        LDAPEntry("cn=vref," + ou + ',' + base,
                                  {LDAPAttribute("objectClass", QList<QByteArray>{"referral", "extensibleObject"}),
                                   LDAPAttribute("cn", "vref"), LDAPAttribute("description", "before"),
                                   LDAPAttribute("ref", server + "cn=vt," + outside)}),
                        {LDAPControl::manageDsaIT()});
                } else {
                    admin->add(LDAPEntry("cn=valias," + ou + ',' + base,
                                         {LDAPAttribute("objectClass", QList<QByteArray>{"alias", "extensibleObject"}),
                                          LDAPAttribute("cn", "valias"), LDAPAttribute("description", "before"),
                                          LDAPAttribute("aliasedObjectName", outside)}),
                               {LDAPControl::manageDsaIT()});
                }
            }
        }

        window = &bed.mainWindow();
        auto fields = bed.fields(QStringLiteral("Links"), test::DirectoryTestBed::Bind::Administrator);
        fields.enableReferals = true;
        fields.always = true;
        auto definition = bed.definition(fields);
        definition->setAuthReferrals(true);
        view = bed.openTab(definition);
        QVERIFY(view);
        const ldap::LDAPSearchConstraints c = bed.browser()->getConn()->getSearchConstraints();
        QVERIFY(c.referralFollowing);
        QCOMPARE(c.dereference, int(ldap::LDAPSearchConstraints::DEREF_ALWAYS));
    }
    void cleanupTestCase() { bed.finish(); }
    // A row that failed half-way leaves no import window for the next one to find.
    void cleanup()
    {
        for (ImportDialogBase *dialog : test::shownWindows<ImportDialogBase>())
            dialog->close();
        QTRY_VERIFY_WITH_TIMEOUT(test::shownWindows<ImportDialogBase>().isEmpty(), backstopMs);
    }

    void writesTheLinkItself_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<bool>("referral");
        for (int road = 0; road < int(std::size(roads)); ++road) {
            QTest::addRow("%s, referral object", roads[road].name) << road << true;
            QTest::addRow("%s, alias", roads[road].name) << road << false;
        }
    }

    // Exactly the row's link (and its plain entry, where the WHERE names it) changed, or for a
    // write below the link the server's refusal is shown and nothing changed; the referral's
    // entry and the alias's target are as they were.
    void writesTheLinkItself()
    {
        QFETCH(int, road);
        QFETCH(bool, referral);
        const Road &r = roads[road];
        const QString ou = rowOu(road, referral);
        const QString link = referral ? QStringLiteral("cn=vref") : QStringLiteral("cn=valias");
        const QString text =
            QString::fromLatin1(r.text).replace(QLatin1String("%1"), ou).replace(QLatin1String("%2"), link);

        const QSet<QString> before = entryLines(bed.slapd());
        QStringList named{link + ',' + ou};
        if (r.withPlainEntry)
            named << "cn=v1," + ou;
        QSet<QString> expected = before;
        for (const QString &line : before) {
            const QString dn = line.section(QLatin1Char('|'), 0, 0);
            if (!named.contains(dn))
                continue;
            switch (r.change) {
            case Road::Deletes:
                expected.remove(line);
                break;
            case Road::Describes:
                if (line == dn + QStringLiteral("|description: before")) {
                    expected.remove(line);
                    expected.insert(dn + QStringLiteral("|description: after"));
                }
                break;
            case Road::Refused:
                break;
            case Road::Renames: {
                const QString value = line.section(QLatin1Char('|'), 1);
                expected.remove(line);
                expected.insert("cn=vmoved," + ou + '|'
                                + (value == "cn: " + link.mid(3) ? QStringLiteral("cn: vmoved") : value));
                break;
            }
            }
        }
        QVERIFY2(r.change == Road::Refused || expected != before, "the row's entries are missing");
        // The server's answer to a write below the link, as the pane's error box and the import
        // windows (with its code, named once, then the server's message) show it; a referral
        // says that it was not followed.
        const QString refusal = referral ? QStringLiteral("Referral") : QStringLiteral("Alias Problem");
        const QString refusalWithCode = referral ? QStringLiteral("; it is not followed, nothing was changed (10) Referral")
                                                 : QStringLiteral("Alias Problem (33)");

        const QString command = QString::fromLatin1(r.command);
        if (command == QLatin1String("pane")) {
            // A refusal is read and closed at once.
            RunWatch watch(false, 0);
            QVERIFY(runInPane(text));
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), backstopMs);
            if (r.change == Road::Refused) {
                QVERIFY2(watch.refused && watch.outcome.contains("Reason:\n" + refusal + ": "),
                         qPrintable(watch.outcome));
            } else {
                QVERIFY2(!watch.refused, qPrintable(watch.outcome));
                QCOMPARE(watch.asked.size(), 1);
                QVERIFY2(watch.outcome.startsWith(QStringLiteral("Successfully ")), qPrintable(watch.outcome));
            }
            QCOMPARE(watch.said, QStringList());
        } else if (command == QLatin1String("driver")) {
            sql::JndiLdapConnection engine(bed.browser()->getConn());
            sql::JdbcLdapStatement statement(&engine);
            QCOMPARE(statement.executeUpdate(text), int(named.size()));
        } else {
            const bool ldif = command == QLatin1String("Ldif Import");
            const QString file = writeFile(ou + (ldif ? QStringLiteral(".ldif") : QStringLiteral(".sql")), text);
            const QPointer<ImportDialogBase> dialog = runImport(command, file, 1);
            QVERIFY(dialog);
            const QString shown = dialog->messageLabel()->text() + '\n' + dialog->pane()->toPlainText();
            if (r.change == Road::Refused)
                QVERIFY2(dialog->pane()->toPlainText().contains(refusalWithCode + QStringLiteral("\nServer Message: ")),
                         qPrintable(shown));
            else
                QVERIFY2(dialog->messageLabel()->text() == QStringLiteral("1 successfull - 0 error(s)"),
                         qPrintable(shown));
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!dialog, backstopMs);
        }
        QCOMPARE(test::difference(before, entryLines(bed.slapd())), test::difference(before, expected));
    }
};

QTEST_MAIN(tst_LinkedEntryWrites)
#include "tst_LinkedEntryWrites.moc"
