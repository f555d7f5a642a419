// test-labels: gui
// The main window's key-store commands on a fresh home: the settings folder and both default
// stores are made first, the trusted store's list opens with its stored password, a missing
// client store is reported, and the management window opens with its menu.
#include "DialogDriver.h"
#include "SettingsHome.h"

#include "cert/CertManager.h"
#include "cert/ui/CertManagerWindow.h"
#include "cert/ui/KeystoreCommands.h"
#include "cert/ui/ManageCertificate.h"
#include "shell/StaticVersion.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace ombrel;
using cert::ui::KeystoreCommands;

class tst_KeystoreCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshHomeGetsItsStores()
    {
        test::SettingsHome home;
        QVERIFY(!QFile::exists(shell::StaticVersion::servercacert()));
        int rows = -1;
        test::whenShown<cert::ui::ManageCertificate>([&rows](cert::ui::ManageCertificate *list) {
            rows = list->findChild<QTableView *>()->model()->rowCount();
            list->close();
        });
        KeystoreCommands::manageServerCertificates(nullptr);
        QCOMPARE(rows, 1);
        QVERIFY(QFile::exists(shell::StaticVersion::servercacert()));
        QVERIFY(QFile::exists(shell::StaticVersion::clientcacert()));

        // A client store that the key-store list names but that does not exist is reported.
        const QString missing = home.filePath(QStringLiteral("missing.p12"));
        QFile list(shell::StaticVersion::propFileName());
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write((shell::StaticVersion::servercacert() + "\n" + missing + "\n" + cert::CertManager::OMBREL_CERTIFICATE_TYPE
                    + "\n" + cert::CertManager::OMBREL_CERTIFICATE_TYPE + "\n")
                       .toUtf8());
        list.close();
        QString told;
        test::whenShown<QMessageBox>([&told](QMessageBox *box) {
            told = box->windowTitle() + ": " + box->text();
            box->close();
        });
        KeystoreCommands::manageClientCertificates(nullptr);
        QCOMPARE(told, QStringLiteral("Invalid Keystore: Keystore does not exist"));
        QVERIFY(!QFile::exists(missing));
    }

    // The default client store deleted by the user is reported, not silently made again;
    // "Manage Server Certificates" does not make it either.
    void deletedDefaultClientStoreIsReported()
    {
        test::SettingsHome home;
        cert::CertManager::createDefaultKeyStore();
        QVERIFY(QFile::remove(shell::StaticVersion::clientcacert()));
        test::whenShown<cert::ui::ManageCertificate>([](cert::ui::ManageCertificate *list) { list->close(); });
        KeystoreCommands::manageServerCertificates(nullptr);
        QVERIFY(!QFile::exists(shell::StaticVersion::clientcacert()));

        QString told;
        test::whenShown<QMessageBox>([&told](QMessageBox *box) {
            told = box->windowTitle() + ": " + box->text();
            box->close();
        });
        // A list that opens anyway is closed (and counted), so that the command returns.
        bool listShown = false;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [&listShown] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *list = qobject_cast<cert::ui::ManageCertificate *>(w); list && list->isVisible()) {
                    listShown = true;
                    list->close();
                }
            }
        });
        guard.start(5);
        KeystoreCommands::manageClientCertificates(nullptr);
        QCOMPARE(told, QStringLiteral("Invalid Keystore: Keystore does not exist"));
        QVERIFY(!listShown);
        QVERIFY(!QFile::exists(shell::StaticVersion::clientcacert()));
    }

    void managementWindow()
    {
        test::SettingsHome home;
        QSize size, least;
        QStringList commands;
        test::whenShown<cert::ui::CertManagerWindow>([&](cert::ui::CertManagerWindow *window) {
            size = window->size();
            least = window->minimumSizeHint();
            for (QAction *a : {window->helpAction, window->newKeystoreAction, window->closeAction,
                               window->manageServerCertificatesAction, window->manageClientCertificatesAction})
                commands << a->text();
            window->close();
        });
        KeystoreCommands::manageKeystores();
        // 500 x 598, unless the window's content needs more room on this platform's fonts.
        QCOMPARE(size, QSize(500, 598).expandedTo(least));
        QCOMPARE(commands, (QStringList{"Help", "New Keystore..", "Close", "Manage Server Certificates",
                                        "Manage Client Certificates"}));
    }
};

QTEST_MAIN(tst_KeystoreCommands)
#include "tst_KeystoreCommands.moc"
