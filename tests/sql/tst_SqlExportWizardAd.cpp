// test-labels: ad gui
// The SQL export wizard on a Samba AD domain controller, through its Finish: a statement
// with the nested member-of marker writes each user's groups with the inheritance path, and
// one with the newest-logon marker merges the controllers' values into one row per user.
#include "AdFixture.h"
#include "KeyStoreHome.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/ui/SQLExportPage.h"
#include "sql/ui/SQLExportWizard.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using sql::ui::SQLExportWizard;

namespace {
enum {
    Excel,
    Csv
};
} // namespace

class tst_SqlExportWizardAd : public QObject
{
    Q_OBJECT
    test::AdFixture ad;
    test::KeyStoreHome home;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    QTemporaryDir out;

    // Finishes the wizard in CSV with the statement and returns the file once it is written.
    QString exportCsv(const QString &statement, const QString &fileName)
    {
        const QString path = out.filePath(fileName);
        QPointer<SQLExportWizard> wizard = sql::ui::openSqlExportWizard(
            browser, QStringLiteral("SQL Export in CSV Format"), statement, QString(), 0, nullptr);
        if (!wizard)
            return {};
        wizard->page1()->formatRadio(Csv)->click();
        wizard->page1()->fileNameCombo()->setEditText(path);
        wizard->accept();
        if (!QTest::qWaitFor([&] { return wizard.isNull(); }, 10000))
            return {};
        // The job writes beside the target and renames it when complete.
        if (!QTest::qWaitFor([&] { return QFile::exists(path); }, 120000))
            return {};
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QVERIFY(out.isValid());
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        home.pinPemFile(ad.certFile(), ad.host(), ad.ldapsPort());
        singletons::ReadWriteFileSingleton::resetForTesting();
        const auto definition = ad.adminOverLdaps(QStringLiteral("AD"));
        browser = browser::OmbrelBrowser::create(
            definition, connection::OmbrelConnection().CreateLdapConnection(definition, {}), true, false);
        QVERIFY(browser && browser->getConn());
        browser->loadSchema();
        QVERIFY(browser->checkIfActiveDirectory());
    }

    void cleanupTestCase()
    {
        browser.reset();
        shell::OmbrelMainApp::reset();
    }

    void nestedMemberOf()
    {
        const QString csv =
            exportCsv(QStringLiteral("select sAMAccountName,memberOf,primaryGroupID from %1 where sAMAccountName=%2 "
                                     "add ldapcontrols('1.2.940.113569') subtreescope")
                          .arg(ad.ouDn(), ad.userSam()),
                      QStringLiteral("memberof.csv"));
        QVERIFY2(csv.contains(ad.userSam()), qPrintable(csv));
        QVERIFY2(csv.contains(ad.outerGroupDn() + QStringLiteral("  (Inherited From: CN=Team Red)")), qPrintable(csv));
        QVERIFY2(csv.contains(ad.innerGroupDn()), qPrintable(csv));
        QVERIFY2(csv.contains(QStringLiteral("CN=Domain Users")), qPrintable(csv));
    }

    void newestLogonOverTheControllers()
    {
        const QString csv = exportCsv(QStringLiteral("select sAMAccountName,lastLogon from %1 where objectClass=user "
                                                     "add ldapcontrols('1.2.940.113558') subtreescope")
                                          .arg(ad.ouDn()),
                                      QStringLiteral("lastlogon.csv"));
        QVERIFY2(!csv.isEmpty(), "no file");
        // One row per user of the populated unit (the header first), each named once.
        for (const QString &sam : ad.userSams())
            QVERIFY2(csv.count(QLatin1Char('"') + sam + QLatin1Char('"')) == 1 || csv.count(sam) == 1,
                     qPrintable(sam + QStringLiteral(" in ") + csv));
        QVERIFY2(csv.section(QLatin1Char('\n'), 0, 0).contains(QLatin1String("lastlogon"), Qt::CaseInsensitive),
                 qPrintable(csv));
    }
};

QTEST_MAIN(tst_SqlExportWizardAd)
#include "tst_SqlExportWizardAd.moc"
