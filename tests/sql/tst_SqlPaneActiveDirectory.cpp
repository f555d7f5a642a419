// test-labels: ad gui
// The SQL pane of an Active Directory connection: the directory answers in full, so the
// pane's Max Results reads "0" and cannot be edited.
#include "AdFixture.h"
#include "KeyStoreHome.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/ui/SqlPane.h"

#include <QLineEdit>
#include <QtTest>

using namespace ombrel;

class tst_SqlPaneActiveDirectory : public QObject
{
    Q_OBJECT
    test::AdFixture ad;
    test::KeyStoreHome home;

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        home.pinPemFile(ad.certFile(), ad.host(), ad.ldapsPort());
        singletons::ReadWriteFileSingleton::resetForTesting();
    }

    void cleanupTestCase() { shell::OmbrelMainApp::reset(); }

    void maxResultsFixedAtZero()
    {
        const auto definition = ad.adminOverLdaps(QStringLiteral("AD"));
        auto browser = browser::OmbrelBrowser::create(definition, connection::OmbrelConnection().CreateLdapConnection(definition, {}),
                                                      true, false);
        QVERIFY(browser->checkIfActiveDirectory());
        sql::ui::SqlPane pane(browser, {});
        QCOMPARE(pane.maxLimitText()->text(), QStringLiteral("0"));
        QVERIFY(!pane.maxLimitText()->isEnabled());
    }
};

QTEST_MAIN(tst_SqlPaneActiveDirectory)
#include "tst_SqlPaneActiveDirectory.moc"
