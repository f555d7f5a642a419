// test-labels: ad gui
// "Fetch Base DNs" of the connection properties on a Samba domain controller: the naming
// contexts in the root DSE's order with the domain selected, never the configuration
// partition that a sorted list would put first.
#include "AdTestBed.h"
#include "KeyStoreHome.h"

#include "connection/ConnectionDO.h"
#include "connection/ui/ConnectionWizardPage1.h"
#include "preferences/ui/ConnectionPreferences.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace ombrel;
using test::AdFixture;

class tst_ConnectionPropertiesAd : public QObject
{
    Q_OBJECT

    AdFixture ad;
    test::KeyStoreHome home;

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        singletons::ReadWriteFileSingleton::resetForTesting();
    }

    void fetchListsTheDomainFirst()
    {
        // The naming contexts as an independent reader gets them from the root DSE.
        const auto r = ad.runLdapTool(QStringLiteral("ldapsearch"),
                                      {QStringLiteral("-x"), QStringLiteral("-H"), ad.ldapUrl(), QStringLiteral("-LLL"),
                                       QStringLiteral("-s"), QStringLiteral("base"), QStringLiteral("-b"), QString(),
                                       QStringLiteral("namingContexts")});
        QStringList serverOrder;
        const QRegularExpression line(QStringLiteral("^namingContexts: (.*)$"), QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(QString::fromUtf8(r.out)); it.hasNext();)
            serverOrder << it.next().captured(1).trimmed();
        QVERIFY2(serverOrder.size() >= 3, r.out.constData());
        QCOMPARE(serverOrder.first(), ad.baseDn());

        // Plain LDAP: the root DSE is read without a bind.
        const auto definition = test::adDefinition(ad, QStringLiteral("AD"), false, ad.adminDn(), ad.adminPassword());
        singletons::ReadWriteFileSingleton::preferences().connectionsVector = {definition};
        preferences::ui::ConnectionPreferences dialog(nullptr, definition);
        dialog.show();
        auto *host = dialog.hostParameter();
        QTest::mouseClick(host->getFetchDnsButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(host->getFetchDnsButton()->text(),
                                  QStringLiteral("Successfull (%1)").arg(serverOrder.size()), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(host->getBaseDn()->count(), int(serverOrder.size()), 20000);
        QStringList listed;
        for (int i = 0; i < host->getBaseDn()->count(); ++i)
            listed << host->getBaseDn()->itemText(i);
        QCOMPARE(listed, serverOrder);
        QCOMPARE(host->getBaseDn()->currentText(), ad.baseDn());
    }
};

QTEST_MAIN(tst_ConnectionPropertiesAd)
#include "tst_ConnectionPropertiesAd.moc"
