// test-labels: ad gui
// Value editors opened on values read from an Active Directory domain controller (Samba)
// through the connection layer: account control, group type, primary group, account type,
// password properties, account expiry and the domain's password age.
#include "AdFixture.h"
#include "EditorDriver.h"
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "singletons/ValueEditorLookup.h"
#include "valueeditor/DateTimeValues.h"
#include "valueeditor/Nano100Interval.h"
#include "valueeditor/NumberText.h"
#include "valueeditor/ui/CDateTimeDialog.h"
#include "valueeditor/ui/Nano100NumberDialog.h"
#include "valueeditor/common/BinaryValueTexts.h"
#include "browser/OmbrelAttribute.h"
#include "ldap/LDAPSearchResults.h"
#include <QLabel>

#include <QApplication>
#include <QSpinBox>
#include <QtTest>

#include <ctime>

using namespace ombrel;
using messagebox::ui::DialogBase;
using singletons::ReadWriteFileSingleton;
using singletons::ValueEditorLookup;
using test::AdFixture;

// Drives value editors on values that a live domain controller holds, and compares what they show
// and return with those values. initTestCase builds the one connection, and the browser with its
// schema, that the tests share, so it has to succeed first; cleanupTestCase drops them. A value
// usually goes from valueOf as text into test::editValue, which works the dialog by named steps,
// and the outcome is then checked. The SID and GUID test reads the labels of table cells instead
// and searches the directory with them. Edited values are compared in memory and are not sent back
// to the directory.
class tst_EditorsOnAd : public QObject
{
    Q_OBJECT
    AdFixture ad;
    test::KeyStoreHome home;
    std::shared_ptr<ldap::LDAPConnection> conn;
    std::shared_ptr<browser::OmbrelBrowser> browser;

    // Asks the server for this one attribute only. An attribute the entry lacks gives a null
    // string, which callers with a non-empty check report as a failure. The entry stays in a local
    // variable because the attribute is reached through a pointer obtained from it.
    QString valueOf(const QString &dn, const QString &attribute)
    {
        const ldap::LDAPEntry entry = conn->read(dn, {attribute});
        const ldap::LDAPAttribute *a = entry.getAttribute(attribute);
        return a ? a->getStringValue() : QString();
    }

    // Turns the "entry" column of the data rows into a DN at run time, since the fixture knows its
    // DNs only once it is set up. A new kind of entry needs its own branch here.
    QString dnOf(const QString &which)
    {
        if (which == QLatin1String("user"))
            return ad.userDn();
        if (which == QLatin1String("computer"))
            return ad.computerDn();
        if (which == QLatin1String("group"))
            return ad.innerGroupDn();
        // "domain" ends here, and so does a word not matched above: a misspelled row would read
        // the domain's head entry.
        return ad.baseDn();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase makes Qt Test pass over the test functions too, so none of them
        // has to ask for the server again.
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        // Drops settings state held from before the new home was created; it has to come after
        // create() and before the connection is made.
        ReadWriteFileSingleton::resetForTesting();
        // The DC's own CA is not trusted: its certificate is accepted for the session.
        auto interaction = std::make_shared<test::ScriptedInteraction>();
        interaction->setDefaultCertificateAnswer(messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
        // Has to be installed before the LDAPS connection below is opened, because the certificate
        // question comes up while connecting and nobody is there to answer a dialog.
        messagebox::installInteraction(interaction);
        auto definition = ad.adminOverLdaps(QStringLiteral("AD"));
        conn = connection::OmbrelConnection().CreateLdapConnection(definition, {});
        QVERIFY(conn);
        browser = browser::OmbrelBrowser::create(definition, conn, false, false);
        // The editor lookups below take the schema from the browser as a plain pointer, so it is
        // loaded and checked once here.
        browser->loadSchema();
        QVERIFY(browser->getSchemaSingleton());
    }
    // SID and GUID rows of the DC: the cells' texts find the same entry again when the DC is
    // searched by them (SID text form, GUID filter form).
    void sidAndGuidRows()
    {
        // An exception that left a test slot would end the whole run; caught here, it fails this
        // test alone and the later ones still run.
        try {
            sidAndGuidRowsChecked();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }
public:
    // The body of sidAndGuidRows (a directory failure is reported with its message).
    void sidAndGuidRowsChecked()
    {
        // Not a slot, so Qt Test does not run it as a test of its own. A failing QCOMPARE returns
        // from this function only, which is enough because the caller does nothing after it.
        const QString dn = ad.userDn();
        const ldap::LDAPEntry entry = conn->read(dn, {QStringLiteral("objectSid"), QStringLiteral("objectGUID")});
        // Both values are taken as raw bytes; turning them into text is the job of the editors
        // under test.
        const QByteArray sid = entry.getAttribute(QStringLiteral("objectSid"))->getByteValueArray().first();
        const QByteArray guid = entry.getAttribute(QStringLiteral("objectGUID"))->getByteValueArray().first();
        QCOMPARE(ValueEditorLookup::getValueEditors(QStringLiteral("objectSid"), browser->getSchemaSingleton().get()),
                 QStringLiteral("AD SID Editor"));
        QCOMPARE(ValueEditorLookup::getValueEditors(QStringLiteral("objectGUID"), browser->getSchemaSingleton().get()),
                 QStringLiteral("AD GUID Editor"));
        QStringList labels;
        // The order of the pairs fixes the order of labels: index 0 is the SID text and index 1
        // the GUID text in the checks below.
        for (const auto &[editorName, bytes] : {std::pair{QStringLiteral("AD SID Editor"), sid},
                                                std::pair{QStringLiteral("AD GUID Editor"), guid}}) {
            // Declared before the editor, so that the editor is destroyed first and its parent
            // widget is still alive at that moment.
            QWidget cell;
            std::unique_ptr<valueeditor::ui::CellEditor> editor(
                valueeditor::ui::CellEditorFactory::createCellEditor(editorName, &cell));
            browser::OmbrelAttribute row(QStringLiteral("a"), QString());
            // The row's string value stays empty and only the bytes are set, so the label can come
            // from nothing but the binary value.
            row.binaryValue = bytes;
            editor->setValue(QVariant::fromValue(row));
            labels << qobject_cast<valueeditor::ui::DialogCellEditor *>(editor.get())->label()->text();
        }
        // S-1-5-21- is the prefix of SIDs issued by a domain or a machine, as opposed to built-in
        // ones; the rest differs with each domain.
        QVERIFY2(labels.at(0).startsWith(QLatin1String("S-1-5-21-")), qPrintable(labels.at(0)));
        // The same 16 bytes have two spellings: the braced one is what the cell shows, while the
        // filter form is what an LDAP search can match against a binary attribute.
        const auto forms = valueeditor::common::BinaryValueTexts::guidForms(guid);
        QCOMPARE(labels.at(1), forms.braced);
        for (const QString &filter : {QStringLiteral("(objectSid=%1)").arg(labels.at(0)),
                                      QStringLiteral("(objectGUID=%1)").arg(forms.ldapFilter)}) {
            // Scope 2 is the whole subtree. The attribute name "1.1" asks LDAP for no attributes
            // at all, since only the DN of a hit is used.
            auto results = conn->search(ad.ouDn(), 2, filter, {QStringLiteral("1.1")}, false);
            QStringList found;
            while (results->hasMore())
                found << results->next().getDN();
            // Comparing the full list also catches a filter that matches nothing or more than the
            // one user.
            QCOMPARE(found, QStringList{dn});
        }
    }
private Q_SLOTS:
    void cleanupTestCase()
    {
        // Released from the outside in: the application's state, then the browser that was created
        // on the connection, then the connection. The pointers may still be empty after a skipped
        // start, which reset() accepts.
        shell::OmbrelMainApp::reset();
        browser.reset();
        conn.reset();
        ReadWriteFileSingleton::resetForTesting();
    }

    // Each value as the DC holds it: the editor its attribute gets, the dialog's title, what
    // the dialog shows, and "Submit" (or OK) without a change gives the value back.
    void flagAndTimeEditors_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("checks");
        QTest::addColumn<QString>("close");
        const QString submit = QStringLiteral("Submit");
        // The entries in "checks" run in order: "ticked:" and "unticked:" look at a box, "click:"
        // presses a button. NORMAL_ACCOUNT belongs to the further options, so the pane has to be
        // opened before it is looked at.
        QTest::newRow("user account control")
            << "user"
            << "userAccountControl"
            << "AD UserAccountControl Editor"
            << "userAccountControl Editor"
            << QStringList{"unticked:Account is disabled (ACCOUNTDISABLE)", "click:More Options >>",
                           "ticked:Typical User Account (NORMAL_ACCOUNT)"}
            << submit;
        // The blank before the closing bracket belongs to the box's label and has to stay for the
        // box to be found.
        QTest::newRow("computer account control")
            << "computer"
            << "userAccountControl"
            << "AD UserAccountControl Editor"
            << "userAccountControl Editor"
            << QStringList{"click:More Options >>", "ticked:Workstation Trust Account (WORKSTATION_TRUST_ACCOUNT )",
                           "unticked:Typical User Account (NORMAL_ACCOUNT)"}
            << submit;
        // Relies on the fixture's inner group being a global security group, stored as
        // -2147483646: the top bit for security plus 2 for global.
        QTest::newRow("group type") << "group"
                                    << "groupType"
                                    << "Group Type Editor"
                                    << "groupType Editor" << QStringList{"ticked:Global", "ticked:Security"} << submit;
        QTest::newRow("primary group") << "user"
                                       << "primaryGroupID"
                                       << "Primary Group Id Editor"
                                       << "Primary Group Id Editor" << QStringList{"ticked:Domain Users"} << submit;
        QTest::newRow("computer primary group")
            << "computer"
            << "primaryGroupID"
            << "Primary Group Id Editor"
            << "Primary Group Id Editor" << QStringList{"ticked:Domain Computers"} << submit;
        QTest::newRow("account type") << "user"
                                      << "sAMAccountType"
                                      << "AD SAMAccountType Editor"
                                      << "sAMAccountType Editor" << QStringList{"ticked:SAM_NORMAL_USER_ACCOUNT"}
                                      << submit;
        QTest::newRow("group account type")
            << "group"
            << "sAMAccountType"
            << "AD SAMAccountType Editor"
            << "sAMAccountType Editor" << QStringList{"ticked:SAM_GROUP_OBJECT"} << submit;
        // Holds only while the domain demands complex passwords, which is bit 1 of the value.
        QTest::newRow("password properties")
            << "domain"
            << "pwdProperties"
            << "Password Properties Editor"
            << "PwdProperties Editor" << QStringList{"ticked:DOMAIN_PASSWORD_COMPLEX (Complex Password)"} << submit;
        // The time and interval dialogs have no boxes to look at and close with "OK"; what they
        // show is covered by accountExpiryShownAsDate and passwordAgeShownInParts.
        QTest::newRow("account expiry") << "user"
                                        << "accountExpires"
                                        << "AD Time Editor"
                                        << "AD Time Editor - Local Time Zone" << QStringList{} << "OK";
        QTest::newRow("password age") << "domain"
                                      << "maxPwdAge"
                                      << "Nano 100 Editor"
                                      << "100-nanosecond Editor" << QStringList{} << "OK";
    }
    void flagAndTimeEditors()
    {
        QFETCH(QString, entry);
        QFETCH(QString, attribute);
        QFETCH(QString, editor);
        QFETCH(QString, title);
        QFETCH(QStringList, checks);
        QFETCH(QString, close);
        // The expected result is whatever the server returns, so the rows carry no numbers that
        // would depend on how the domain was set up.
        const QString stored = valueOf(dnOf(entry), attribute);
        QVERIFY2(!stored.isEmpty(), qPrintable(attribute));
        QCOMPARE(ValueEditorLookup::getValueEditors(attribute, browser->getSchemaSingleton().get()), editor);
        QStringList failures;
        const auto outcome = test::editValue(editor, stored, checks, close, &failures);
        // The stored value goes into the message because it can differ between domains and a
        // failed step cannot be understood without it.
        QVERIFY2(failures.isEmpty(), qPrintable(stored + QLatin1Char('\n') + failures.join('\n')));
        QCOMPARE(outcome.title, title);
        // Compared as text, so a value that is numerically equal but written differently would
        // fail as well.
        QCOMPARE(outcome.value.toString(), stored);
    }

    void changedAccountControl()
    {
        const QString stored = valueOf(ad.userDn(), QStringLiteral("userAccountControl"));
        QStringList failures;
        const auto outcome = test::editValue(QStringLiteral("AD UserAccountControl Editor"), stored,
                                             {QStringLiteral("tick:Account is disabled (ACCOUNTDISABLE)")},
                                             QStringLiteral("Submit"), &failures);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        // ACCOUNTDISABLE is bit 2, and the other bits have to survive: a stored 512 becomes 514.
        QCOMPARE(outcome.value.toInt(), valueeditor::NumberText::toInt32(stored).value() | 2);
    }

    void accountExpiryShownAsDate()
    {
        const QString stored = valueOf(ad.userDn(), QStringLiteral("accountExpires"));
        const auto instant = valueeditor::DateTimeValues::readAdTime(stored);
        // The user needs an expiry that reads as a point in time; without one there is nothing to
        // compare the dialog with.
        QVERIFY(instant);
        std::optional<QDateTime> opened;
        QStringList failures;
        // The callback looks at the dialog while it is open, and "Cancel" then closes it. If the
        // callback never ran, opened would stay empty and differ from instant.
        test::editValue(QStringLiteral("AD Time Editor"), stored, {}, QStringLiteral("Cancel"), &failures,
                        [&opened](DialogBase *d) {
                            opened = qobject_cast<valueeditor::ui::CDateTimeDialog *>(d)->getCdtDateTime();
                        });
        QCOMPARE(opened, instant);
    }

    void passwordAgeShownInParts()
    {
        const QString stored = valueOf(ad.baseDn(), QStringLiteral("maxPwdAge"));
        // Active Directory keeps ages as negative counts of 100 nanoseconds: 42 days are 42 ×
        // 864000000000, stored as -36288000000000. The parts have to come out positive all the
        // same.
        const auto parts = valueeditor::Nano100Interval::split(valueeditor::NumberText::toInt64(stored).value());
        int days = -1;
        QStringList failures;
        test::editValue(QStringLiteral("Nano 100 Editor"), stored, {}, QStringLiteral("Cancel"), &failures,
                        [&days](DialogBase *d) {
                            days = qobject_cast<valueeditor::ui::Nano100NumberDialog *>(d)->daysSpinner()->value();
                        });
        QCOMPARE(days, parts.days);
        // Rules out a match of 0 with 0, which would say nothing about the split; the domain
        // therefore needs a maximum age of at least one day.
        QVERIFY(days > 0);
    }
};

int main(int argc, char *argv[])
{
    // POSIX counts the offset westwards, so this zone is one hour ahead of UTC, without summer
    // time. A mix-up of local time and UTC then shows as an hour's difference on every machine. It
    // is set before QApplication exists, so no date is handled in the machine's own zone.
    qputenv("TZ", "UTC-01:00");
    tzset();
    QApplication app(argc, argv);
    tst_EditorsOnAd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_EditorsOnAd.moc"
