// test-labels: gui
// The certificate list of a key store, driven as a user would: opening with a wrong password,
// adding certificate files under aliases, deleting, attaching RSA keys in PKCS #8 form and
// exporting them, with what each leaves in the store file.
#include "messagebox/Interaction.h"
#include "DialogDriver.h"
#include "TestPki.h"
#include "TestProcess.h"

#include "cert/KeyStore.h"
#include "cert/ui/CertNameDialog.h"
#include "cert/ui/CertViewer.h"
#include "cert/ui/KeystorePasswordDialog.h"
#include "cert/ui/ManageCertificate.h"
#include "certhelpers/QorvSecurity.h"
#include "messagebox/ui/DialogInteraction.h"
#include "messagebox/ui/ErrorDialog.h"
#include "shell/StaticVersion.h"
#include "SettingsHome.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using ombrel::cert::KeyStore;
using ombrel::cert::ui::ManageCertificate;
using ombrel::test::TestPki;
using ombrel::test::whenShown;

namespace {

const QString storePassword = QStringLiteral("st0re-pass");

QStringList aliasesShown(ManageCertificate &dialog)
{
    auto *table = dialog.findChild<QTableView *>();
    QStringList out;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        out << table->model()->index(row, 0).data().toString();
    return out;
}

void select(ManageCertificate &dialog, const QString &alias)
{
    auto *table = dialog.findChild<QTableView *>();
    const int row = int(aliasesShown(dialog).indexOf(alias));
    QVERIFY2(row >= 0, qPrintable(alias));
    table->selectRow(row);
}

KeyStore loadStore(const QString &path)
{
    KeyStore store = KeyStore::getInstance(KeyStore::PKCS12);
    store.load(path, storePassword);
    return store;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Chooses the path in the next file dialog; then `next` runs (to answer what follows).
void chooseFile(const QString &path, std::function<void()> next = {})
{
    whenShown<QFileDialog>([path, next](QFileDialog *d) {
        if (next)
            next();
        d->selectFile(path);
        QMetaObject::invokeMethod(d, "accept");
    });
}

// Records the title and text of the next message box and closes it with the button.
void answerBox(QString *told, QMessageBox::StandardButton button = QMessageBox::Ok)
{
    whenShown<QMessageBox>([told, button](QMessageBox *box) {
        *told = box->windowTitle() + QLatin1Char('|') + box->text();
        box->button(button)->click();
    });
}

void answerError(QString *told)
{
    whenShown<ombrel::messagebox::ui::ErrorDialog>([told](ombrel::messagebox::ui::ErrorDialog *e) {
        *told = e->windowTitle() + QLatin1Char('|') + e->getStatus().getMessage().value_or(QString());
        e->close();
    });
}

} // namespace

class tst_ManageCertificate : public QObject
{
    Q_OBJECT

    ombrel::test::SettingsHome dir;
    TestPki pki;
    QString storePath;
    QByteArray rootDer, intermediateDer, rsaCertDer;

    QString file(const QString &name) const { return dir.filePath(name); }

    // A store with three certificates in the order root, Beta, alpha.
    void writeStore()
    {
        KeyStore store = KeyStore::getInstance(KeyStore::PKCS12);
        store.loadEmpty();
        store.setCertificateEntry(QStringLiteral("root"), rootDer);
        store.setCertificateEntry(QStringLiteral("Beta"), intermediateDer);
        store.setCertificateEntry(QStringLiteral("alpha"), rsaCertDer);
        store.store(storePath, storePassword);
    }

    // The dialog on the store, loaded with the right password and shown.
    std::unique_ptr<ManageCertificate> openDialog()
    {
        auto dialog = std::make_unique<ManageCertificate>(nullptr, storePath, KeyStore::PKCS12, true, storePassword);
        if (dialog->loadStore(storePassword))
            return nullptr;
        dialog->show();
        return dialog;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QString error;
        QVERIFY2(pki.create(file(QStringLiteral("pki")), &error), qPrintable(error));
        rootDer = TestPki::derOf(pki.rootCaCert());
        intermediateDer = TestPki::derOf(pki.intermediateCert());
        // An RSA certificate with its key as PKCS #8 PEM, PKCS #8 DER and the traditional form.
        const auto openssl = [&](const QStringList &args) {
            const auto r = ombrel::test::runProcess(QStringLiteral("openssl"), args, {}, 60000, dir.path());
            return r.finished && r.exitCode == 0 ? QString() : r.describe(QStringLiteral("openssl"));
        };
        QCOMPARE(openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "rsa.key", "-out", "rsa.pem",
                          "-subj", "/CN=RSA Client", "-days", "30"}),
                 QString());
        QCOMPARE(openssl({"pkcs8", "-topk8", "-nocrypt", "-in", "rsa.key", "-outform", "DER", "-out", "rsa.pk8"}),
                 QString());
        QCOMPARE(openssl({"rsa", "-in", "rsa.key", "-traditional", "-out", "rsa-traditional.pem"}), QString());
        QCOMPARE(openssl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", "other-rsa.key"}),
                 QString());
        QVERIFY(readFile(file(QStringLiteral("rsa.key"))).startsWith("-----BEGIN PRIVATE KEY-----"));
        QVERIFY(readFile(file(QStringLiteral("rsa-traditional.pem"))).startsWith("-----BEGIN RSA PRIVATE KEY-----"));
        rsaCertDer = TestPki::derOf(file(QStringLiteral("rsa.pem")));
        storePath = file(QStringLiteral("store.p12"));
        ombrel::messagebox::ui::DialogInteraction::install();
    }

    void init() { writeStore(); }

    void cleanupTestCase() { ombrel::messagebox::resetInteraction(); }

    void windowListsTheStoresAliases()
    {
        auto dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Manage Trusted Server Certificate"));
        QCOMPARE(aliasesShown(*dialog), (QStringList{"root", "Beta", "alpha"}));
        auto *table = dialog->findChild<QTableView *>();
        QCOMPARE(table->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Certificates"));
        QCOMPARE(ombrel::test::pushButtonTexts(dialog.get()),
                 (QStringList{"View Certificate       ", "Add Certificate       ", "Delete Certificate    ",
                              "Set Private Key     ", "Export Private Key", "OK"}));
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() != QLatin1String("OK"))
                QVERIFY2(!b->icon().isNull(), qPrintable(b->text()));
        }

        // Header clicks: ascending and descending ignoring case, then the store's order.
        QHeaderView *header = table->horizontalHeader();
        const auto clickHeader = [&] {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(5, header->height() / 2));
        };
        clickHeader();
        QCOMPARE(aliasesShown(*dialog), (QStringList{"alpha", "Beta", "root"}));
        clickHeader();
        QCOMPARE(aliasesShown(*dialog), (QStringList{"root", "Beta", "alpha"}));
        clickHeader();
        QCOMPARE(aliasesShown(*dialog), (QStringList{"root", "Beta", "alpha"}));
        clickHeader();
        QCOMPARE(aliasesShown(*dialog), (QStringList{"alpha", "Beta", "root"}));

        // Added rows take their place in the sort order.
        chooseFile(pki.otherCaCert(), [] {
            whenShown<ombrel::cert::ui::CertNameDialog>([](ombrel::cert::ui::CertNameDialog *names) {
                auto *field = names->findChild<QLineEdit *>();
                field->setText(QStringLiteral("middle"));
                names->getButton(ombrel::cert::ui::CertNameDialog::OK)->click();
            });
        });
        ombrel::test::click(dialog.get(), QStringLiteral("Add Certificate       "));
        QCOMPARE(aliasesShown(*dialog), (QStringList{"alpha", "Beta", "middle", "root"}));
    }

    void missingStoreFile()
    {
        ManageCertificate dialog(nullptr, file(QStringLiteral("nothing-here")), KeyStore::PKCS12, true, storePassword);
        QString told;
        answerBox(&told);
        QVERIFY(dialog.loadStore(storePassword));
        QCOMPARE(told, QStringLiteral("Invalid Keystore|Keystore does not exist"));
    }

    void unknownTypeOrNoPasswordDoNotOpen()
    {
        ManageCertificate unknownType(nullptr, storePath, QStringLiteral("JKS"), true, storePassword);
        QVERIFY(unknownType.loadStore(storePassword));
        ManageCertificate noPassword(nullptr, storePath, KeyStore::PKCS12, true, std::nullopt);
        QVERIFY(noPassword.loadStore(std::nullopt));
    }

    // A wrong password brings the prompt: first without the notice, then with it.
    void wrongPasswordPrompts_data()
    {
        QTest::addColumn<bool>("typeRightOneSecond");
        QTest::newRow("wrong again, then Cancel") << false;
        QTest::newRow("right one at the second prompt") << true;
    }
    void wrongPasswordPrompts()
    {
        QFETCH(bool, typeRightOneSecond);
        ManageCertificate dialog(nullptr, storePath, KeyStore::PKCS12, true, QStringLiteral("stale"));
        QStringList notices;
        const auto noticeOf = [](QWidget *prompt) {
            for (QLabel *l : prompt->findChildren<QLabel *>()) {
                if (l->text() != QLatin1String("Password:"))
                    return l->text();
            }
            return QString();
        };
        whenShown<ombrel::cert::ui::KeystorePasswordDialog>([&](ombrel::cert::ui::KeystorePasswordDialog *first) {
            notices << noticeOf(first);
            whenShown<ombrel::cert::ui::KeystorePasswordDialog>([&](ombrel::cert::ui::KeystorePasswordDialog *second) {
                notices << noticeOf(second);
                if (typeRightOneSecond) {
                    QTest::keyClicks(second->findChild<QLineEdit *>(), storePassword);
                    second->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                } else {
                    whenShown<ombrel::cert::ui::KeystorePasswordDialog>(
                        [&](ombrel::cert::ui::KeystorePasswordDialog *third) {
                            notices << noticeOf(third);
                            third->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
                        });
                    QTest::keyClicks(second->findChild<QLineEdit *>(), QStringLiteral("wrong-too"));
                    second->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                }
            });
            QTest::keyClicks(first->findChild<QLineEdit *>(), QStringLiteral("wrong"));
            first->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        const bool refused = dialog.loadStore(QStringLiteral("stale"));
        QCOMPARE(notices.value(0), QStringLiteral("Please enter keystore password"));
        QCOMPARE(notices.value(1), QStringLiteral("Incorrect Password, please try again"));
        if (typeRightOneSecond) {
            QVERIFY(!refused);
            QCOMPARE(dialog.finalPassword, std::optional<QString>(storePassword));
            dialog.show();
            QCOMPARE(aliasesShown(dialog), (QStringList{"root", "Beta", "alpha"}));
        } else {
            QVERIFY(refused);
            QCOMPARE(notices.size(), 3);
            QCOMPARE(notices.value(2), QStringLiteral("Incorrect Password, please try again"));
        }
    }

    void locationFromTheListFile()
    {
        QDir().mkpath(ombrel::shell::StaticVersion::settingsFolder());
        QFile list(ombrel::shell::StaticVersion::propFileName());
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("/trusted/store\n" + storePath.toLocal8Bit() + "\nTRUSTEDTYPE\n" + KeyStore::PKCS12.toLatin1());
        list.close();
        ManageCertificate client(nullptr, std::nullopt, QString(), false, storePassword);
        QCOMPARE(ManageCertificate::cacertLocation, std::optional<QString>(storePath));
        QCOMPARE(ManageCertificate::cacertType, KeyStore::PKCS12);
        QVERIFY(!client.loadStore(storePassword));
        ManageCertificate trusted(nullptr, std::nullopt, QString(), true, storePassword);
        QCOMPARE(ManageCertificate::cacertLocation, std::optional<QString>(QStringLiteral("/trusted/store")));
        QCOMPARE(ManageCertificate::cacertType, QStringLiteral("TRUSTEDTYPE"));
        QFile::remove(list.fileName());
    }

    void proposedAlias_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("alias");
        QTest::newRow("server.cert.der") << "/x/server.cert.der" << "server";
        QTest::newRow("no dot") << "/x/ca" << "ca";
        QTest::newRow("dot first") << "/x/.pem" << ".pem";
        QTest::newRow("no name") << "" << "default";
    }
    void proposedAlias()
    {
        QFETCH(QString, path);
        QFETCH(QString, alias);
        QCOMPARE(ManageCertificate::proposeAlias(path), alias);
    }

    // Adding a file proposes its name; a taken alias brings the dialog back with the first
    // proposal and the notice; the new entry is in the store file at once.
    void addCertificateUnderAFreeAlias()
    {
        auto dialog = openDialog();
        QVERIFY(dialog);
        const QString source = file(QStringLiteral("Beta.cert.pem"));
        QFile::remove(source);
        QVERIFY(QFile::copy(pki.otherCaCert(), source));
        QStringList shown;  // proposal and prompt of each alias dialog
        chooseFile(source, [&] {
            whenShown<ombrel::cert::ui::CertNameDialog>([&](ombrel::cert::ui::CertNameDialog *first) {
                auto *field = first->findChild<QLineEdit *>();
                shown << field->text() + QLatin1Char('|') + first->findChild<QLabel *>()->text();
                whenShown<ombrel::cert::ui::CertNameDialog>([&](ombrel::cert::ui::CertNameDialog *second) {
                    auto *again = second->findChild<QLineEdit *>();
                    shown << again->text() + QLatin1Char('|') + second->findChild<QLabel *>()->text();
                    again->setText(QStringLiteral("Unrelated CA"));
                    second->getButton(ombrel::cert::ui::CertNameDialog::OK)->click();
                });
                field->setText(QStringLiteral("ROOT"));  // taken: aliases ignore case
                first->getButton(ombrel::cert::ui::CertNameDialog::OK)->click();
            });
        });
        ombrel::test::click(dialog.get(), QStringLiteral("Add Certificate       "));
        QCOMPARE(shown, (QStringList{"Beta|Please enter a unique name for this certificate:",
                                     "Beta|Name already exist, please enter a different Name:"}));
        QCOMPARE(aliasesShown(*dialog), (QStringList{"root", "Beta", "alpha", "Unrelated CA"}));
        const KeyStore store = loadStore(storePath);
        QCOMPARE(store.aliases(), (QStringList{"root", "Beta", "alpha", "Unrelated CA"}));
        QVERIFY(store.isCertificateEntry(QStringLiteral("Unrelated CA")));
        QCOMPARE(store.getCertificate(QStringLiteral("Unrelated CA")), TestPki::derOf(pki.otherCaCert()));
    }

    void addCancelledOrFailingLeavesTheStore()
    {
        auto dialog = openDialog();
        QVERIFY(dialog);
        const QByteArray before = readFile(storePath);
        // Cancel in the alias dialog.
        chooseFile(pki.otherCaCert(), [] {
            whenShown<ombrel::cert::ui::CertNameDialog>([](ombrel::cert::ui::CertNameDialog *names) {
                names->getButton(ombrel::cert::ui::CertNameDialog::CANCEL)->click();
            });
        });
        ombrel::test::click(dialog.get(), QStringLiteral("Add Certificate       "));
        QVERIFY(!dialog->certificateAlias);
        // A file that holds no certificate.
        QString told;
        chooseFile(pki.clientKey(), [&] {
            whenShown<ombrel::cert::ui::CertNameDialog>([&](ombrel::cert::ui::CertNameDialog *names) {
                answerError(&told);
                names->getButton(ombrel::cert::ui::CertNameDialog::OK)->click();
            });
        });
        ombrel::test::click(dialog.get(), QStringLiteral("Add Certificate       "));
        QVERIFY2(told.startsWith(QStringLiteral("Error Occured while adding the certificate to the keystore|")),
                 qPrintable(told));
        // A store file that cannot be replaced (a folder took its place): the failure is
        // reported, and the entry is not kept for a later write.
        QVERIFY(QFile::rename(storePath, storePath + QStringLiteral(".saved")));
        QVERIFY(QDir().mkdir(storePath));
        told.clear();
        chooseFile(pki.otherCaCert(), [&] {
            whenShown<ombrel::cert::ui::CertNameDialog>([&](ombrel::cert::ui::CertNameDialog *names) {
                names->findChild<QLineEdit *>()->setText(QStringLiteral("lost"));
                answerError(&told);
                names->getButton(ombrel::cert::ui::CertNameDialog::OK)->click();
            });
        });
        ombrel::test::click(dialog.get(), QStringLiteral("Add Certificate       "));
        QVERIFY2(told.startsWith(QStringLiteral("Error Occured while adding the certificate to the keystore|")),
                 qPrintable(told));
        QVERIFY(QDir(storePath).removeRecursively());
        QVERIFY(QFile::rename(storePath + QStringLiteral(".saved"), storePath));
        QCOMPARE(readFile(storePath), before);
        QCOMPARE(aliasesShown(*dialog), (QStringList{"root", "Beta", "alpha"}));
        select(*dialog, QStringLiteral("alpha"));
        answerBox(&told, QMessageBox::Yes);
        ombrel::test::click(dialog.get(), QStringLiteral("Delete Certificate    "));
        QCOMPARE(loadStore(storePath).aliases(), (QStringList{"root", "Beta"}));
    }

    void deleteAsksFirst()
    {
        auto dialog = openDialog();
        QVERIFY(dialog);
        QString told;
        answerBox(&told);
        ombrel::test::click(dialog.get(), QStringLiteral("Delete Certificate    "));
        QCOMPARE(told, QStringLiteral("Select a Certificate|Please select a certificate to Delete"));

        select(*dialog, QStringLiteral("Beta"));
        answerBox(&told, QMessageBox::No);
        ombrel::test::click(dialog.get(), QStringLiteral("Delete Certificate    "));
        QCOMPARE(told, QStringLiteral("Confirm Delete|Are you sure you want to delete Beta?"));
        QCOMPARE(aliasesShown(*dialog).size(), 3);
        QCOMPARE(loadStore(storePath).size(), 3);

        answerBox(&told, QMessageBox::Yes);
        ombrel::test::click(dialog.get(), QStringLiteral("Delete Certificate    "));
        QCOMPARE(aliasesShown(*dialog), (QStringList{"root", "alpha"}));
        QCOMPARE(loadStore(storePath).aliases(), (QStringList{"root", "alpha"}));
    }

    void viewOpensTheViewerWithTheAlias()
    {
        auto dialog = openDialog();
        QVERIFY(dialog);
        QString told;
        answerBox(&told);
        ombrel::test::click(dialog.get(), QStringLiteral("View Certificate       "));
        QCOMPARE(told, QStringLiteral("Select a Certificate|Please select a certificate to view"));
        select(*dialog, QStringLiteral("Beta"));
        QString issuedTo, proposed;
        whenShown<ombrel::cert::ui::CertViewer>([&](ombrel::cert::ui::CertViewer *viewer) {
            issuedTo = viewer->findChild<QLabel *>(QStringLiteral("issuedTo"))->text();
            whenShown<QFileDialog>([&](QFileDialog *d) {
                proposed = QFileInfo(d->selectedFiles().value(0)).fileName();
                d->reject();
            });
            ombrel::test::click(viewer, QStringLiteral("Copy to File"));
            viewer->accept();
        });
        ombrel::test::click(dialog.get(), QStringLiteral("View Certificate       "));
        QCOMPARE(issuedTo, QStringLiteral("Example Test Intermediate CA"));
        QCOMPARE(proposed, QStringLiteral("Beta"));
    }

    // RSA keys in PKCS #8 form are accepted in DER and PEM; the traditional RSA form, keys
    // of other algorithms and a key of another key pair are refused.
    void setPrivateKey_data()
    {
        QTest::addColumn<QString>("keyFile");
        QTest::addColumn<QString>("told");  // empty: accepted
        QTest::newRow("PKCS #8 DER") << "rsa.pk8" << "";
        QTest::newRow("PKCS #8 PEM") << "rsa.key" << "";
        QTest::newRow("traditional RSA PEM")
            << "rsa-traditional.pem"
            << "Unable to load key|Unable to load key: does not begin with -----BEGIN PRIVATE KEY-----";
        QTest::newRow("EC PKCS #8") << "<ec>" << "Certificate Error|Invalid key: not an RSA private key but EC/ECDSA";
        QTest::newRow("RSA key of another key pair")
            << "other-rsa.key"
            << "Unable to load key|The private key does not belong to the certificate \"alpha\": their public keys "
               "differ. The key was not set.";
    }
    void setPrivateKey()
    {
        QFETCH(QString, keyFile);
        QFETCH(QString, told);
        auto dialog = openDialog();
        QVERIFY(dialog);
        const QByteArray before = readFile(storePath);
        select(*dialog, QStringLiteral("alpha"));
        QString shown;
        chooseFile(keyFile == QLatin1String("<ec>") ? pki.clientKey() : file(keyFile), [&] {
            if (told.startsWith(QLatin1String("Certificate Error")))
                answerError(&shown);
            else if (!told.isEmpty())
                answerBox(&shown);
        });
        ombrel::test::click(dialog.get(), QStringLiteral("Set Private Key     "));
        QCOMPARE(shown, told);
        const KeyStore store = loadStore(storePath);
        if (told.isEmpty()) {
            QVERIFY(store.isKeyEntry(QStringLiteral("alpha")));
            QCOMPARE(store.getCertificateChain(QStringLiteral("alpha")), QList<QByteArray>{rsaCertDer});
            QCOMPARE(store.getKey(QStringLiteral("alpha")), readFile(file(QStringLiteral("rsa.pk8"))));
            QCOMPARE(aliasesShown(*dialog), (QStringList{"root", "Beta", "alpha"}));
        } else {
            QCOMPARE(readFile(storePath), before);
            QVERIFY(store.isCertificateEntry(QStringLiteral("alpha")));
        }
    }

    void exportPrivateKey_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pem");
        QTest::newRow("client.PEM") << "client.PEM" << true;
        QTest::newRow("client.key") << "client.key" << false;
    }
    void exportPrivateKey()
    {
        QFETCH(QString, name);
        QFETCH(bool, pem);
        const QByteArray key = readFile(file(QStringLiteral("rsa.pk8")));
        KeyStore store = loadStore(storePath);
        store.setKeyEntry(QStringLiteral("alpha"), key, {rsaCertDer});
        store.store(storePath, storePassword);
        auto dialog = openDialog();
        QVERIFY(dialog);

        QString told;
        select(*dialog, QStringLiteral("root"));
        answerBox(&told);
        ombrel::test::click(dialog.get(), QStringLiteral("Export Private Key"));
        QCOMPARE(told, QStringLiteral("No Key|No Key to Export"));

        QTemporaryDir out;
        const QString target = out.filePath(name);
        select(*dialog, QStringLiteral("alpha"));
        QString title;
        whenShown<QFileDialog>([&](QFileDialog *d) {
            title = d->windowTitle();
            answerBox(&told);
            d->selectFile(target);
            QMetaObject::invokeMethod(d, "accept");
        });
        ombrel::test::click(dialog.get(), QStringLiteral("Export Private Key"));
        QCOMPARE(title, QStringLiteral("Save"));
        QCOMPARE(told, QStringLiteral("Export Private Key|Private key exported successfully"));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{name});
        QCOMPARE(readFile(target), pem ? ombrel::certhelpers::QorvSecurity::convertToPEMPrivateKey(key) : key);
        const auto modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFileInfo(target).permissions() & modeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        // Onto the existing file: the overwrite question; No keeps the file.
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kept");
        f.close();
        QString question;
        chooseFile(target, [&] { answerBox(&question, QMessageBox::No); });
        ombrel::test::click(dialog.get(), QStringLiteral("Export Private Key"));
        QCOMPARE(question, QStringLiteral("overwrite?|File exists, do you want to overwrite?"));
        QCOMPARE(readFile(target), QByteArray("kept"));
    }
};

QTEST_MAIN(tst_ManageCertificate)
#include "tst_ManageCertificate.moc"
