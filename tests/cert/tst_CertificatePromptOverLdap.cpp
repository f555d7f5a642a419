// test-labels: ldap gui
// The whole way of an unknown server certificate: a connect on a worker thread against
// slapd, the real "Certificate Warning" prompt on the UI thread, the answer clicked, and
// what the connect and the trusted store make of it.
#include "KeyStoreHome.h"
#include "SlapdFixture.h"
#include "TestPki.h"

#include "DialogDriver.h"

#include "cert/KeyStore.h"
#include "cert/ui/CertViewer.h"
#include "cert/ui/CertificateInteraction.h"
#include "cert/ui/EvaluateCertGUI.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "preferences/Preferences.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QThread>
#include <QTimer>
#include <QtTest>

using ombrel::connection::ConnectionDO;
using ombrel::connection::OmbrelConnection;
using ombrel::ldap::LDAPException;
using ombrel::test::KeyStoreHome;
using ombrel::test::SlapdFixture;
using ombrel::test::TestPki;

class tst_CertificatePromptOverLdap : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    KeyStoreHome home;

    struct Outcome
    {
        bool bound = false;
        QString failure;
        int prompts = 0;
    };

    // Connects on a worker thread; every prompt that appears is answered with the button.
    Outcome connectAnswering(const QString &answer)
    {
        Outcome outcome;
        QTimer clicker;
        connect(&clicker, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *prompt = qobject_cast<ombrel::cert::ui::EvaluateCertGUI *>(w);
                if (!prompt || !prompt->isVisible())
                    continue;
                ++outcome.prompts;
                for (QPushButton *b : prompt->findChildren<QPushButton *>()) {
                    if (b->text() == answer)
                        QTest::mouseClick(b, Qt::LeftButton);
                }
            }
        });
        clicker.start(10);
        auto definition = std::make_shared<ConnectionDO>(ConnectionDO::Fields{
            .connectionName = QStringLiteral("Prompted"),
            .hostName = SlapdFixture::host(),
            .baseDn = SlapdFixture::baseDn(),
            .port = QString::number(slapd.ldapsPort()),
            .protocol = QStringLiteral("LDAP v3"),
            .bindDN = SlapdFixture::userDn(),
            .password = SlapdFixture::userPassword(),
            .entryCountLimit = QStringLiteral("100"),
            .timeout = QStringLiteral("30"),
            .filter = QStringLiteral("(objectClass=*)"),
            .ssl = true});
        QThread *worker = QThread::create([&] {
            try {
                outcome.bound = OmbrelConnection().CreateLdapConnection(definition, false, false, false)->isBound();
            } catch (const LDAPException &e) {
                outcome.failure = e.getMessage();
            }
        });
        worker->start();
        if (!QTest::qWaitFor([&] { return worker->isFinished(); }, 20000))
            qFatal("the connect did not end");
        delete worker;
        return outcome;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
        QVERIFY2(home.create(&error), qPrintable(error));
        ombrel::messagebox::Interaction::setCurrent(std::make_shared<ombrel::cert::ui::CertificateInteraction>());
    }

    void endConnection()
    {
        const Outcome o = connectAnswering(QStringLiteral("End Connection"));
        QCOMPARE(o.prompts, 1);
        QVERIFY(!o.bound);
        QCOMPARE(o.failure, QStringLiteral("user chose not to trust unknown certificate"));
    }

    // "View Certificate" opens the viewer on the certificate the server's chain offers for
    // trust; the question stays open until it is answered.
    void viewCertificateDuringAConnect()
    {
        QString issuedTo, pathChild;
        using ombrel::cert::ui::CertViewer;
        using ombrel::cert::ui::EvaluateCertGUI;
        ombrel::test::whenShown<EvaluateCertGUI>(
            [&](EvaluateCertGUI *prompt) {
                ombrel::test::whenShown<CertViewer>([&, prompt](CertViewer *viewer) {
                    issuedTo = viewer->findChild<QLabel *>(QStringLiteral("issuedTo"))->text();
                    pathChild = viewer->findChild<QTreeWidget *>()->topLevelItem(0)->child(0)->text(0);
                    ombrel::test::click(viewer, QStringLiteral("OK"));
                    QTimer::singleShot(0, prompt, [prompt] { ombrel::test::click(prompt, QStringLiteral("End Connection")); });
                });
                ombrel::test::click(prompt, QStringLiteral("View Certificate"));
            },
            20000);
        const Outcome o = connectAnswering(QStringLiteral("<none>"));
        QCOMPARE(o.failure, QStringLiteral("user chose not to trust unknown certificate"));
        QCOMPARE(issuedTo, QStringLiteral("Example Test Intermediate CA"));
        QCOMPARE(pathChild, QStringLiteral("CN=Example Test Intermediate CA"));
    }

    void alwaysThenNoMorePrompts()
    {
        Outcome o = connectAnswering(QStringLiteral("Always"));
        QCOMPARE(o.prompts, 1);
        QVERIFY2(o.bound, qPrintable(o.failure));
        auto store = ombrel::cert::KeyStore::getInstance(ombrel::cert::KeyStore::PKCS12);
        store.load(home.trustedStore(), ombrel::preferences::Preferences::defaultServerKeyStorePassword());
        QVERIFY(store.trustedCertificates().contains(TestPki::derOf(slapd.pki().intermediateCert())));

        o = connectAnswering(QStringLiteral("End Connection"));
        QCOMPARE(o.prompts, 0);
        QVERIFY2(o.bound, qPrintable(o.failure));
    }
};

QTEST_MAIN(tst_CertificatePromptOverLdap)
#include "tst_CertificatePromptOverLdap.moc"
