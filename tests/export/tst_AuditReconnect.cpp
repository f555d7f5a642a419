// test-labels: gui ldap
// The audit-export dialog after a run that a lost connection ended: the next Export
// reconnects the tab before its first export, even when the tab holds a session again, and
// only that once.
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "SlapdFixture.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/ui/AuditExportDialogPdf.h"
#include "ldap/LDAPConnection.h"
#include "shell/OmbrelMainApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using export_::ui::AuditExportDialogPdf;
using test::SlapdFixture;

class tst_AuditReconnect : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<test::ScriptedInteraction> interaction;

    std::shared_ptr<ldap::LDAPConnection> liveSession() const
    {
        auto session = std::make_shared<ldap::LDAPConnection>();
        session->connect(slapd.host(), slapd.port());
        session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        return session;
    }

    // Presses Export with the one ticked row and waits until the dialog is Ready again.
    static bool exportOnce(AuditExportDialogPdf &dialog)
    {
        QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
        return QTest::qWaitFor([&] { return !dialog.isProcessing(); }, 60000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<test::SettingsHome>();
        QString error;
        QVERIFY2(slapd.start(SlapdFixture::Options(), &error), qPrintable(error));
        interaction = test::ScriptedInteraction::install();
        const auto r = slapd.ldapadd("dn: ou=Audit,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Audit\n\n"
                                     "dn: cn=ann,ou=Audit,dc=example,dc=com\nobjectClass: person\ncn: ann\nsn: A\n\n");
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }

    void cleanupTestCase()
    {
        shell::OmbrelMainApp::setReconnector({});
        test::ScriptedInteraction::uninstall();
    }

    void theRunAfterAConnectErrorReconnectsFirst()
    {
        QTemporaryDir out;
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("reconnect"));
        definition->setBaseDn(SlapdFixture::baseDn());
        definition->setBindDN(SlapdFixture::rootDn());
        const auto lost = liveSession();
        auto browser = std::make_shared<browser::OmbrelBrowser>(definition, lost, false, true);

        int reconnects = 0;
        shell::OmbrelMainApp::setReconnector([&reconnects, this](const std::shared_ptr<browser::OmbrelBrowser> &tab) {
            ++reconnects;
            tab->setConn(liveSession());
        });

        AuditExportDialogPdf dialog(nullptr, true, browser);
        dialog.show();
        dialog.fileNameCombo()->setEditText(out.path());
        dialog.searchBaseCombo()->setEditText(QStringLiteral("ou=Audit,dc=example,dc=com"));
        dialog.allCheckList().at(0)->setChecked(true);

        // The first run meets a session that has gone: it ends with the connect error.
        lost->disconnect();
        QVERIFY(exportOnce(dialog));
        QCOMPARE(interaction->reconnectPrompts(), 1);
        QVERIFY(QDir(dialog.directoryPath()).entryList(QDir::Files).isEmpty());
        QCOMPARE(reconnects, 0);

        // The user has connected the tab again meanwhile; the next run still reconnects first.
        browser->setConn(liveSession());
        QVERIFY(exportOnce(dialog));
        QCOMPARE(reconnects, 1);
        QVERIFY(dialog.resultLabel());
        QCOMPARE(dialog.resultLabel()->text(), QStringLiteral("Export Finished - Number of Files Created: 1"));
        QCOMPARE(QDir(dialog.directoryPath()).entryList(QDir::Files), QStringList{QStringLiteral("All_Objects.pdf")});

        // A run that went well asks for no reconnect.
        QVERIFY(exportOnce(dialog));
        QCOMPARE(reconnects, 1);
        QCOMPARE(interaction->reconnectPrompts(), 1);
        QCOMPARE(QDir(dialog.directoryPath()).entryList(QDir::Files), QStringList{QStringLiteral("All_Objects.pdf")});
    }
};

QTEST_MAIN(tst_AuditReconnect)
#include "tst_AuditReconnect.moc"
