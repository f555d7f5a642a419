// test-labels: ldap gui
// The whole way of an unknown server certificate through the interaction the program installs
// (ProgramInteraction, as main does): a connect on a worker thread against slapd, the real
// "Certificate Warning" and "Keystore Password" dialogs on the UI thread, the answers
// clicked, and what the connect, the trusted store and the settings make of them.
#include "messagebox/Interaction.h"
#include "KeyStoreHome.h"
#include "SlapdFixture.h"
#include "TestPki.h"

#include "DialogDriver.h"

#include "cert/KeyStore.h"
#include "cert/ui/CertViewer.h"
#include "cert/ui/KeystorePasswordDialog.h"
#include "cert/ui/ProgramInteraction.h"
#include "cert/ui/EvaluateCertGUI.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "preferences/Preferences.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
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

// Drives real TLS connects to a local slapd and answers the dialogs they raise. connectAnswering
// is the hub: it runs the connect on a worker thread while the UI thread keeps handling events,
// and a timer there looks for the prompt and clicks the wanted button. Cases that need more than
// one click register their own callbacks or timer first and pass a text that matches no button.
// The slots share one server, one trusted store and one set of settings, and Qt Test runs them in
// the order declared. The case that stores the authority therefore comes last, since after it no
// prompt appears.
class tst_CertificatePromptOverLdap : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    KeyStoreHome home;
    std::shared_ptr<ombrel::cert::ui::ProgramInteraction> installed;

    // The worker fills bound and failure, the timer on the UI thread counts prompts. The two
    // threads write different members, and the caller reads them only after the worker has
    // finished.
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
        // Polling is needed because the prompt turns up at an unknown moment of the connect. The
        // timer fires from whichever event loop the UI thread is running, so it also works while a
        // dialog runs a loop of its own.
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
        // The lambda refers to locals of this function, so the function must not return before the
        // thread has ended.
        QThread *worker = QThread::create([&] {
            try {
                outcome.bound = OmbrelConnection().CreateLdapConnection(definition, {})->isBound();
            } catch (const LDAPException &e) {
                outcome.failure = e.getMessage();
            }
        });
        worker->start();
        // qWaitFor keeps the event loop turning, which the prompt and the clicker both need. A
        // plain wait on the thread would block the UI thread while the worker waits for an answer
        // from it. On a timeout qFatal ends the program, as returning would leave the worker with
        // dangling references.
        if (!QTest::qWaitFor([&] { return worker->isFinished(); }, 20000))
            qFatal("the connect did not end");
        // QThread::create hands the object to the caller. Deleting it is allowed here because
        // isFinished was seen to be true; destroying a running QThread aborts the program.
        delete worker;
        return outcome;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
        QVERIFY2(home.create(&error), qPrintable(error));
        installed = ombrel::cert::ui::ProgramInteraction::install();
    }

    void oneInteractionAnswersEveryQuestion()
    {
        using namespace ombrel::messagebox;
        // Each holder returns a different interface, and pointers to different bases of one object
        // can differ in address. Casting back to ProgramInteraction first gives one comparable
        // address; a holder with some other object gives null, which does not match.
        const void *one = installed.get();
        QCOMPARE(static_cast<const void *>(dynamic_cast<ombrel::cert::ui::ProgramInteraction *>(Messages::current().get())), one);
        QCOMPARE(static_cast<const void *>(dynamic_cast<ombrel::cert::ui::ProgramInteraction *>(ErrorReport::current().get())), one);
        QCOMPARE(static_cast<const void *>(dynamic_cast<ombrel::cert::ui::ProgramInteraction *>(OverwritePrompt::current().get())), one);
        QCOMPARE(static_cast<const void *>(dynamic_cast<ombrel::cert::ui::ProgramInteraction *>(NewNamePrompt::current().get())), one);
        QCOMPARE(static_cast<const void *>(dynamic_cast<ombrel::cert::ui::ProgramInteraction *>(CertificateTrust::current().get())), one);
        QCOMPARE(static_cast<const void *>(dynamic_cast<ombrel::cert::ui::ProgramInteraction *>(Credentials::current().get())), one);
        QVERIFY(CertificateTrust::current()->canPrompt());
    }

    // The prompt says what "Always" keeps: here the chain's only fault is its unknown
    // authority, which "Always" would trust for every server it signs.
    void promptSaysWhatAlwaysKeeps()
    {
        QString note, subject;
        // The callback is registered before the connect starts, because connectAnswering does not
        // return until the connect is over. It reads the labels while the prompt is still open and
        // then closes it itself.
        ombrel::test::whenShown<ombrel::cert::ui::EvaluateCertGUI>(
            [&](ombrel::cert::ui::EvaluateCertGUI *prompt) {
                note = prompt->findChild<QLabel *>(QStringLiteral("alwaysNote"))->text();
                subject = prompt->findChild<QLabel *>(QStringLiteral("subject"))->text();
                ombrel::test::click(prompt, QStringLiteral("End Connection"));
            },
            20000);
        connectAnswering(QStringLiteral("<none>"));
        QCOMPARE(subject, QStringLiteral("CN=localhost,O=Example Test"));
        QCOMPARE(note, QStringLiteral("\"Always\" trusts the certificate authority CN=Example Test Intermediate CA,O=Example "
                                      "Test for every server it signs."));
    }

    void endConnection()
    {
        // Refusing must leave the trusted store as it was: the later cases count on being asked
        // about the same certificate again.
        const Outcome o = connectAnswering(QStringLiteral("End Connection"));
        QCOMPARE(o.prompts, 1);
        QVERIFY(!o.bound);
        QCOMPARE(o.failure, QStringLiteral("user chose not to trust unknown certificate"));
    }

    // "View Certificate" opens the viewer on the server's own certificate; the question stays
    // open until it is answered.
    void viewCertificateDuringAConnect()
    {
        QString issuedTo, pathChild;
        using ombrel::cert::ui::CertViewer;
        using ombrel::cert::ui::EvaluateCertGUI;
        ombrel::test::whenShown<EvaluateCertGUI>(
            [&](EvaluateCertGUI *prompt) {
                // The wait for the viewer is set up before "View Certificate" is clicked, since
                // that click may not return until the viewer has been closed.
                ombrel::test::whenShown<CertViewer>([&, prompt](CertViewer *viewer) {
                    issuedTo = viewer->findChild<QLabel *>(QStringLiteral("issuedTo"))->text();
                    pathChild = viewer->findChild<QTreeWidget *>()->topLevelItem(0)->child(0)->text(0);
                    ombrel::test::click(viewer, QStringLiteral("OK"));
                    // The click on the prompt is put off to the next turn of the event loop, so
                    // that the viewer's own click can finish first. With prompt as the context
                    // object, the call is dropped if the prompt is gone by then.
                    QTimer::singleShot(0, prompt, [prompt] { ombrel::test::click(prompt, QStringLiteral("End Connection")); });
                });
                ombrel::test::click(prompt, QStringLiteral("View Certificate"));
            },
            20000);
        const Outcome o = connectAnswering(QStringLiteral("<none>"));
        QCOMPARE(o.failure, QStringLiteral("user chose not to trust unknown certificate"));
        QCOMPARE(issuedTo, QStringLiteral("localhost"));
        QCOMPARE(pathChild, QStringLiteral("CN=localhost"));
    }

    // "Always" re-opens the trusted store with its default password; this store has another,
    // so the key-store password dialog asks. A mistyped password with "Save Password" ticked
    // is not saved: the store did not open with it.
    void mistypedStorePasswordIsNeverSaved()
    {
        using ombrel::singletons::ReadWriteFileSingleton;
        const QString password = QStringLiteral("st0re-pass");
        auto store = ombrel::cert::KeyStore::getInstance(ombrel::cert::KeyStore::PKCS12);
        store.load(home.trustedStore(), ombrel::preferences::Preferences::defaultServerKeyStorePassword());
        store.store(home.trustedStore(), password);
        // The settings get the new password too, so the connect itself can still read the store
        // and reaches the certificate question. Only the saving after "Always" meets a password
        // that doesn't fit.
        ReadWriteFileSingleton::setServerKeyStorePassword(password);

        QStringList dialogs;
        QTimer typer;
        connect(&typer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<ombrel::cert::ui::KeystorePasswordDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *bar = dialog->findChild<QDialogButtonBox *>();
            dialogs << dialog->windowTitle();
            // Each dialog adds one title, so the size tells which one is open: at 1 the wrong
            // password is typed and "Save Password" ticked, at 2 the dialog that came back is
            // cancelled. Without the cancel the question would keep the connect waiting.
            if (dialogs.size() == 1) {
                dialog->findChild<QLineEdit *>()->setText(QStringLiteral("wrong"));
                dialog->findChild<QCheckBox *>()->setChecked(true);
                QTest::mouseClick(bar->button(QDialogButtonBox::Ok), Qt::LeftButton);
            } else {
                QTest::mouseClick(bar->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            }
        });
        typer.start(10);
        const Outcome o = connectAnswering(QStringLiteral("Always"));
        typer.stop();
        QCOMPARE(dialogs, (QStringList{QStringLiteral("Keystore Password"), QStringLiteral("Keystore Password")}));
        QVERIFY2(o.failure.startsWith(QStringLiteral("unable to save certificate in keystore! ")), qPrintable(o.failure));
        // Neither the mistyped "wrong" nor the default password may have replaced the setting,
        // although the box was ticked.
        QCOMPARE(ReadWriteFileSingleton::getServerKeyStorePassword(), password);

        // Back to the default password for the tests that follow.
        store.load(home.trustedStore(), password);
        store.store(home.trustedStore(), ombrel::preferences::Preferences::defaultServerKeyStorePassword());
        ReadWriteFileSingleton::setServerKeyStorePassword(ombrel::preferences::Preferences::defaultServerKeyStorePassword());
    }

    void alwaysThenNoMorePrompts()
    {
        Outcome o = connectAnswering(QStringLiteral("Always"));
        QCOMPARE(o.prompts, 1);
        QVERIFY2(o.bound, qPrintable(o.failure));
        auto store = ombrel::cert::KeyStore::getInstance(ombrel::cert::KeyStore::PKCS12);
        store.load(home.trustedStore(), ombrel::preferences::Preferences::defaultServerKeyStorePassword());
        // What is stored is the intermediate authority, not the server's own certificate, in line
        // with the note that promptSaysWhatAlwaysKeeps reads.
        QVERIFY(store.trustedCertificates().contains(TestPki::derOf(slapd.pki().intermediateCert())));

        // The answer is a refusal on purpose: if a prompt did appear, the connect would fail as
        // well as raise the count, so a stored trust that isn't used cannot go unnoticed.
        o = connectAnswering(QStringLiteral("End Connection"));
        QCOMPARE(o.prompts, 0);
        QVERIFY2(o.bound, qPrintable(o.failure));
    }
};

QTEST_MAIN(tst_CertificatePromptOverLdap)
#include "tst_CertificatePromptOverLdap.moc"
