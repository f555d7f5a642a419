// test-labels: ad gui
// test-fixture: two-dcs
// "Show Values from All DC's" on two domain controllers of one domain: lastLogon is kept by
// each controller on its own, so each row shows its controller's own value; each controller
// is read on a session of its own and the tab's session and definition stay as they were.
#include "AdFixture.h"
#include "KeyStoreHome.h"
#include "TwoDcs.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "groups/ui/ShowMultiDCAttributeValueDialog.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSearchResults.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ombrel;

class tst_MultiDcValuesTwoDcs : public QObject
{
    Q_OBJECT
    test::AdFixture ad;
    test::KeyStoreHome home;
    test::TwoDcs dcs{ad};

private Q_SLOTS:
    void initTestCase()
    {
        if (const QString why = dcs.skipReason(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        dcs.pinIn(home);
    }

    void eachControllerItsOwnValue()
    {
        const QString user = ad.userDn();
        // A logon at DC1, then a later one at DC2: each records only its own.
        QVERIFY(dcs.logOn(dcs.dc1(), user, ad.userPassword()));
        QVERIFY(dcs.logOn(dcs.dc2(), user, ad.userPassword()));
        const QString atDc1 = dcs.lastLogonAt(dcs.dc1(), user);
        const QString atDc2 = dcs.lastLogonAt(dcs.dc2(), user);
        QVERIFY2(atDc1.toLongLong() > 0 && atDc2.toLongLong() > atDc1.toLongLong(),
                 qPrintable(atDc1 + QLatin1Char(' ') + atDc2));

        const auto definition = dcs.definitionAt(dcs.dc1());
        const auto session = connection::OmbrelConnection().CreateLdapConnection(definition, {});
        QVERIFY(session);
        auto browser = browser::OmbrelBrowser::create(definition, session, true, false);
        browser->loadSchema();
        auto *dialog = new groups::ui::ShowMultiDCAttributeValueDialog(
            nullptr, browser, user, QStringLiteral("lastLogon"),
            QStringList{QStringLiteral("--Domain Controllers--"), dcs.dc1(), dcs.dc2()});
        QSignalSpy read(dialog, &groups::ui::ShowMultiDCAttributeValueDialog::readFinished);
        QVERIFY(read.wait(60000));
        const auto rows = dialog->results();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).reportingAttribute, dcs.dc1());
        QCOMPARE(rows.at(1).reportingAttribute, dcs.dc2());
        QCOMPARE(rows.at(0).value.value_or(QString()), atDc1);
        QCOMPARE(rows.at(1).value.value_or(QString()), atDc2);
        delete dialog;
        QCOMPARE(browser->getConn(), session);
        QCOMPARE(browser->getConnectionDO(), definition);
        QCOMPARE(definition->getHostName(), dcs.dc1());
    }
};

QTEST_MAIN(tst_MultiDcValuesTwoDcs)
#include "tst_MultiDcValuesTwoDcs.moc"
