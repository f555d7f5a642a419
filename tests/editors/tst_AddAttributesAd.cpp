// test-labels: ad gui
// "Add New Attributes" on a Samba domain controller: the Available list's filter over the
// directory's own schema.
#include "AdFixture.h"
#include "KeyStoreHome.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "editors/add/ui/AddNewAttributeDialog.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

using namespace ombrel;
using editors::add::ui::AddNewAttributeDialog;

// Opens one browser on the domain controller before the first test and shares it among the filter
// rows, each of which builds its own dialog on it. If the fixture is not available, the rows are
// skipped rather than failed.
class tst_AddAttributesAd : public QObject
{
    Q_OBJECT

    test::AdFixture ad;
    test::KeyStoreHome home;
    std::shared_ptr<browser::OmbrelBrowser> browser;

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        // The controller's certificate is pinned for its host and LDAPS port before the connection
        // below is opened over LDAPS.
        home.pinPemFile(ad.certFile(), ad.host(), ad.ldapsPort());
        singletons::ReadWriteFileSingleton::resetForTesting();
        const auto d = ad.adminOverLdaps(QStringLiteral("AD"));
        connection::OmbrelConnection connection;
        browser = browser::OmbrelBrowser::create(d, connection.CreateLdapConnection(d, {}), true, false);
        QVERIFY(browser->getSchemaSingleton());
    }
    void cleanupTestCase()
    {
        browser.reset();
        shell::OmbrelMainApp::reset();
    }

    void filter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::newRow("lower") << "sam" << true;
        QTest::newRow("upper") << "SAM" << true;
        // "samaccountname" contains "sam" and "SAMACCOUNTNAME" contains "SAM", but neither form
        // contains "sAM", so the exact spelling finds nothing.
        QTest::newRow("as written") << "sAM" << false;
    }
    // The typed text is compared with each name's lower-case and upper-case form as it is.
    void filter()
    {
        QFETCH(QString, typed);
        QFETCH(bool, found);
        AddNewAttributeDialog dialog(nullptr, browser, {}, ad.userDn());
        // The dialog lives on the stack, so Qt must not delete it when it closes.
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        const int all = dialog.availableList()->count();
        // The high floor shows that a full schema was loaded. The exact count is kept to check
        // that clearing the filter restores the whole list.
        QVERIFY(all > 1000);
        QTest::keyClicks(dialog.availableFilter(), typed);
        QCOMPARE(!dialog.availableList()->findItems(QStringLiteral("sAMAccountName"), Qt::MatchExactly).isEmpty(), found);
        dialog.availableFilter()->clear();
        QCOMPARE(dialog.availableList()->count(), all);
    }
};

QTEST_MAIN(tst_AddAttributesAd)
#include "tst_AddAttributesAd.moc"
