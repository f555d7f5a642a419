// test-labels: ldap gui
// Value editors opened on values read from a real directory (slapd) through the connection
// layer: the editor each attribute gets from the settings' maps and the schema, the dialog it
// opens, and what OK gives back. The DN editor lists the connection's recent search bases.
#include "EditorDriver.h"
#include "SettingsHome.h"
#include "SlapdFixture.h"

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
#include "valueeditor/ui/CDateTimeDialog.h"
#include "valueeditor/ui/DNDialog.h"
#include "valueeditor/ui/IntegerDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QSpinBox>
#include <QtTest>

#include <ctime>

using namespace ombrel;
using messagebox::ui::DialogBase;
using singletons::ReadWriteFileSingleton;
using singletons::ValueEditorLookup;
using test::SlapdFixture;

namespace {

// Starts a private slapd with one prepared user and checks, from the stored value to the returned
// one, which editor each attribute gets and how its dialog behaves. data() and kSchema feed the
// server; initTestCase starts it, connects and loads the schema, and the tests share the resulting
// connection and browser. Values pass through valueOf into test::editValue, whose optional
// callback inspects or changes the open dialog before it is closed. The recent search bases are
// the one piece of state that a test adds to the settings, under the connection name "lab".
const QString kUser = QStringLiteral("uid=posix,ou=People,dc=example,dc=com");

// Samba's account attributes, as a Samba-backed directory defines them.
const QByteArray kSchema = "attributetype ( 1.3.6.1.4.1.7165.2.1.26 NAME 'sambaAcctFlags' EQUALITY caseIgnoreIA5Match\n"
                           "  SYNTAX 1.3.6.1.4.1.1466.115.121.1.26{16} SINGLE-VALUE )\n"
                           "attributetype ( 1.3.6.1.4.1.7165.2.1.27 NAME 'sambaPwdLastSet' EQUALITY integerMatch\n"
                           "  SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
                           "objectclass ( 1.3.6.1.4.1.7165.2.2.6 NAME 'sambaSamAccount' SUP top AUXILIARY\n"
                           "  MAY ( sambaAcctFlags $ sambaPwdLastSet ) )\n";

// Builds the LDIF the server is loaded with. The small tree comes first because a parent entry has
// to exist before its child. The blank line at the end closes the user's record.
QByteArray data()
{
    // The values are picked for their edges: a negative gidNumber, a DN with an escaped comma (one
    // backslash in the LDIF, two in the source) and flags padded with blanks inside the brackets.
    return SlapdFixture::smallTree() + "dn: " + kUser.toUtf8()
           + "\n"
             "objectClass: inetOrgPerson\nobjectClass: posixAccount\nobjectClass: sambaSamAccount\n"
             "uid: posix\ncn: Posix User\nsn: User\nuidNumber: 10042\ngidNumber: -1\n"
             "homeDirectory: /home/posix\nmanager: cn=Smith\\, John,ou=People,dc=example,dc=com\n"
             "sambaAcctFlags: [UX         ]\nsambaPwdLastSet: 1700000000\n\n";
}

} // namespace

class tst_EditorsOnSlapd : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    // Created in initTestCase rather than with the test object, so that its validity can be
    // checked with QVERIFY.
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<ldap::LDAPConnection> conn;
    std::shared_ptr<browser::OmbrelBrowser> browser;

    QString valueOf(const QString &dn, const QString &attribute)
    {
        // Naming the attribute matters for createTimestamp: it is operational, and a server
        // returns such attributes only when they are asked for. A missing attribute gives a null
        // string.
        const ldap::LDAPEntry entry = conn->read(dn, {attribute});
        const ldap::LDAPAttribute *a = entry.getAttribute(attribute);
        return a ? a->getStringValue() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The settings home comes first, then the reset, so that settings are read afresh from it
        // and not from state held earlier. dnEditorListsRecentSearchBases relies on that, as it
        // expects no other bases in the list.
        home = std::make_unique<test::SettingsHome>();
        QVERIFY(home->isValid());
        ReadWriteFileSingleton::resetForTesting();
        SlapdFixture::Options options;
        options.data = data();
        // Without these definitions slapd would refuse the user entry, whose object class
        // sambaSamAccount is declared here.
        options.extraSchema = kSchema;
        QString error;
        // A machine where slapd cannot be started skips the whole class, as a skip in initTestCase
        // covers the test functions too.
        if (!slapd.start(options, &error))
            QSKIP(qPrintable(error));
        // The name "lab" is also the key under which dnEditorListsRecentSearchBases saves its
        // search bases, so the two have to stay equal.
        auto definition = std::make_shared<connection::ConnectionDO>(
            connection::ConnectionDO::Fields{.connectionName = QStringLiteral("lab"),
                                             .hostName = SlapdFixture::host(),
                                             .baseDn = SlapdFixture::baseDn(),
                                             .port = QString::number(slapd.port()),
                                             .protocol = QStringLiteral("LDAP v3"),
                                             .bindDN = SlapdFixture::rootDn(),
                                             .password = SlapdFixture::rootPassword(),
                                             .entryCountLimit = QStringLiteral("100"),
                                             .timeout = QStringLiteral("10"),
                                             .filter = QStringLiteral("(objectclass=*)")});
        conn = connection::OmbrelConnection().CreateLdapConnection(definition, {});
        QVERIFY(conn);
        browser = browser::OmbrelBrowser::create(definition, conn, false, false);
        // Has to run before any lookup: the editor depends on the attribute's syntax in this
        // schema, and the tests pass the schema on as a plain pointer.
        browser->loadSchema();
        QVERIFY(browser->getSchemaSingleton());
    }
    void cleanupTestCase()
    {
        // The application may still hold the browser that dnEditorListsRecentSearchBases made
        // current, so it is reset before the test's own pointers are released.
        shell::OmbrelMainApp::reset();
        browser.reset();
        conn.reset();
        ReadWriteFileSingleton::resetForTesting();
    }

    void editorsOfRealValues_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("title");
        QTest::newRow("integer") << kUser << "uidNumber"
                                 << "Integer Editor"
                                 << "Integer Editor";
        // Shares the editor with the row above; what differs is the sign, which has to survive the
        // trip through the spinner.
        QTest::newRow("negative integer") << kUser << "gidNumber"
                                          << "Integer Editor"
                                          << "Integer Editor";
        QTest::newRow("DN") << kUser << "manager"
                            << "DN Editor"
                            << "DN Editor";
        // The server sets this attribute when it adds the entry, so it is absent from data() and
        // its value changes with each run.
        QTest::newRow("generalized time") << kUser << "createTimestamp"
                                          << "Generalized Time Editor"
                                          << "Generalized Date Time Editor - Local Time Zone";
        // The syntax is a plain IA5 string, so it cannot tell these flags from other text; the
        // special editor has to be found by the attribute's name.
        QTest::newRow("Samba flags") << kUser << "sambaAcctFlags"
                                     << "Samba Account Flags"
                                     << "sambaAcctFlags";
        // By syntax this is an integer like uidNumber, yet it gets a time editor: the attribute's
        // name takes precedence over the syntax.
        QTest::newRow("Unix time") << kUser << "sambaPwdLastSet"
                                   << "Unix Time Editor"
                                   << "Unix Date Time Editor - Local Time Zone";
    }
    // A syntax with a length bound in the server's schema ("...1.50{32}", "...1.4{25000}") gets
    // the editor and the type of the syntax itself, as the same syntax without a bound does.
    void boundedSyntaxes_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("type");
        // The first two rows belong together: the same syntax with and without a bound must give
        // the same editor and type. A lookup that compared the syntax with its "{32}" still
        // attached would fail the first and pass the second.
        QTest::newRow("telephoneNumber {32}") << "telephoneNumber" << "Text Editor" << "Telephone Number";
        QTest::newRow("homePhone, no bound") << "homePhone" << "Text Editor" << "Telephone Number";
        QTest::newRow("audio {25000}") << "audio" << "File/Hex Dialog" << "Audio";
    }
    void boundedSyntaxes()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, editor);
        QFETCH(QString, type);
        QCOMPARE(ValueEditorLookup::getValueEditors(attribute, browser->getSchemaSingleton().get()), editor);
        // The browser offers its own lookup besides the singleton's; both have to name the same
        // editor. No value is passed, so the attribute alone decides.
        QCOMPARE(browser->getValueEditors(attribute, QString()), editor);
        QCOMPARE(browser->getAttributeType(attribute), type);
    }

    // OK without a change gives the stored value back (the Samba flags without their padding).
    void editorsOfRealValues()
    {
        QFETCH(QString, dn);
        QFETCH(QString, attribute);
        QFETCH(QString, editor);
        QFETCH(QString, title);
        const QString stored = valueOf(dn, attribute);
        // Stops early when the user lacks the attribute; otherwise an empty value could go in and
        // come back and look like a success.
        QVERIFY2(!stored.isEmpty(), qPrintable(attribute));
        QCOMPARE(ValueEditorLookup::getValueEditors(attribute, browser->getSchemaSingleton().get()), editor);
        QStringList failures;
        // The Samba dialog's confirming button has another label than those of the other editors
        // in this table.
        const QString close =
            editor == QLatin1String("Samba Account Flags") ? QStringLiteral("Submit") : QStringLiteral("OK");
        const auto outcome = test::editValue(editor, stored, {}, close, &failures);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QCOMPARE(outcome.title, title);
        // The stored "[UX         ]" comes back as "[UX]": the dialog writes the flags anew, and
        // the padding is not part of them. The other editors must return the text exactly as
        // stored.
        QCOMPARE(outcome.value.toString(),
                 editor == QLatin1String("Samba Account Flags") ? QStringLiteral("[UX]") : stored);
    }

    void timeValueShownAndChanged()
    {
        const QString stored = valueOf(kUser, QStringLiteral("createTimestamp"));
        const auto instant = valueeditor::DateTimeValues::readGeneralizedTime(stored);
        QVERIFY(instant);
        QStringList failures;
        QDateTime shown;
        // The callback first notes what the picker shows and only then moves it on by a day, so
        // one pass checks both reading and writing. The zone set in main has no summer time, so a
        // day is exactly 24 hours.
        const auto outcome = test::editValue(QStringLiteral("Generalized Time Editor"), stored, {},
                                             QStringLiteral("OK"), &failures, [&shown](DialogBase *d) {
                                                 auto *picker =
                                                     qobject_cast<valueeditor::ui::CDateTimeDialog *>(d)->picker();
                                                 shown = picker->dateTime();
                                                 picker->setDateTime(picker->dateTime().addDays(1));
                                             });
        // The picker works in whole seconds, so the milliseconds are taken off: a stored
        // 12:00:00.250 is expected as 12:00:00. Both sides are compared as instants, whatever zone
        // the picker displays.
        QCOMPARE(shown.toUTC(), instant->addMSecs(-instant->time().msec()));
        QCOMPARE(outcome.value.toString(), valueeditor::DateTimeValues::writeGeneralizedTime(instant->addDays(1)));
    }

    void integerOpensAtTheStoredNumber()
    {
        // Starts at a number other than the expected -1, so a callback that never ran cannot pass
        // for a correct display.
        int shown = 0;
        QStringList failures;
        test::editValue(QStringLiteral("Integer Editor"), valueOf(kUser, QStringLiteral("gidNumber")), {},
                        QStringLiteral("Cancel"), &failures, [&shown](DialogBase *d) {
                            shown = qobject_cast<valueeditor::ui::IntegerDialog *>(d)->spinner()->value();
                        });
        QCOMPARE(shown, -1);
    }

    void dnEditorListsRecentSearchBases()
    {
        // The order of these two calls is what the test is about: People is saved last and has to
        // be listed first.
        ReadWriteFileSingleton::saveSearchBase(QStringLiteral("lab"), QStringLiteral("ou=Groups,dc=example,dc=com"));
        ReadWriteFileSingleton::saveSearchBase(QStringLiteral("lab"), QStringLiteral("ou=People,dc=example,dc=com"));
        // editValue is given no connection, so the browser has to be made current beforehand for
        // the dialog to find the bases of "lab".
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(browser);
        const QString stored = valueOf(kUser, QStringLiteral("manager"));
        QStringList listed;
        QString shown;
        QStringList failures;
        const auto outcome = test::editValue(
            QStringLiteral("DN Editor"), stored, {}, QStringLiteral("OK"), &failures, [&](DialogBase *d) {
                QComboBox *field = qobject_cast<valueeditor::ui::DNDialog *>(d)->searchBase();
                // The list and the text field are read separately, because the stored manager DN
                // is shown in the field without being one of the saved bases.
                for (int i = 0; i < field->count(); ++i)
                    listed.append(field->itemText(i));
                shown = field->currentText();
            });
        // The comparison covers the full list, so an extra entry, such as the DN being edited,
        // would fail too.
        QCOMPARE(listed, (QStringList{"ou=People,dc=example,dc=com", "ou=Groups,dc=example,dc=com"}));
        // The escaped comma has to stay escaped: without its backslash, "John" would read as the
        // start of a further part of the DN.
        QCOMPARE(shown, QStringLiteral("cn=Smith\\, John,ou=People,dc=example,dc=com"));
        QCOMPARE(outcome.value.toString(), stored);
    }
};

int main(int argc, char *argv[])
{
    // One hour ahead of UTC, since POSIX counts offsets westwards. Together with tzset it has to
    // come before the first use of local time; the time editors show local time, and a fixed zone
    // makes their results the same on every machine.
    qputenv("TZ", "UTC-01:00");
    tzset();
    QApplication app(argc, argv);
    tst_EditorsOnSlapd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_EditorsOnSlapd.moc"
