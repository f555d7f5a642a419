// test-labels: gui
// "Create New Keystore" and the "Keystore and Certificates Management Utility" window,
// driven as a user would: the status line of the creation dialog, the files it writes and the
// questions it asks; the window's fields from the key-store list file, the list file written
// on OK (after a warning for a path that names no store), password changes and the
// certificate lists opened from links and menus.
#include "messagebox/Interaction.h"
#include "DialogDriver.h"
#include "FullDisk.h"
#include "KeyStoreHome.h"
#include "UrlRecorder.h"

#include "cert/CertManager.h"
#include "cert/KeyStore.h"
#include "cert/ui/CertManagerWindow.h"
#include "cert/ui/CreateKeyStore.h"
#include "cert/ui/KeystorePasswordDialog.h"
#include "cert/ui/ManageCertificate.h"
#include "cert/ui/PasswordChangeDialog.h"
#include "messagebox/ui/DialogInteraction.h"
#include "messagebox/ui/ErrorDialog.h"
#include "preferences/Preferences.h"
#include "shell/StaticVersion.h"
#include "shell/ui/HelpLinks.h"
#include "shell/ui/HelpViewer.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QScopeGuard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using ombrel::cert::CertManager;
using ombrel::cert::KeyStore;
using ombrel::cert::ui::CertManagerWindow;
using ombrel::cert::ui::CreateKeyStore;
using ombrel::cert::ui::ManageCertificate;
using ombrel::preferences::Preferences;
using ombrel::shell::StaticVersion;
using ombrel::test::whenShown;

namespace {

// The entry field in the grid row of the caption.
QLineEdit *fieldAfter(QWidget *dialog, const QString &caption)
{
    // The caption is compared exactly, so "Keystore Name:*" needs its colon and star. Every grid
    // below the dialog is searched, nested ones too, and the first match wins. With no match the
    // result is null, which the callers here dereference unchecked, so a renamed caption ends the
    // test run with a crash rather than a failed comparison.
    for (QGridLayout *grid : dialog->findChildren<QGridLayout *>()) {
        for (int i = 0; i < grid->count(); ++i) {
            // Spacers and nested layouts have no widget; the cast of null is null again, so they
            // are skipped like any item that is not a label.
            auto *label = qobject_cast<QLabel *>(grid->itemAt(i)->widget());
            if (!label || label->text() != caption)
                continue;
            // Qt fills all four values, but the row alone is used: the entry field is expected in
            // column 1 of that row, wherever the label itself stands. That cell must be occupied,
            // as its item is dereferenced directly; a widget there that is no line edit gives
            // null.
            int row, column, rowSpan, columnSpan;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            return qobject_cast<QLineEdit *>(grid->itemAtPosition(row, 1)->widget());
        }
    }
    return nullptr;
}

QString statusOf(QWidget *dialog)
{
    // The label is found by its object name, "status", because the dialog's captions are labels
    // too.
    return dialog->findChild<QLabel *>(QStringLiteral("status"))->text();
}

bool statusIsRed(QWidget *dialog)
{
    // WindowText is the palette role a label draws its text with. The comparison is with pure red,
    // so another shade counts as not red.
    return dialog->findChild<QLabel *>(QStringLiteral("status"))->palette().color(QPalette::WindowText)
           == QColor(Qt::red);
}

QPushButton *okOf(QWidget *dialog)
{
    // Meant for the dialogs, whose caption is the bare "OK". The management window pads its own to
    // "    OK    ", which its tests spell out when they click it.
    return qobject_cast<QPushButton *>(ombrel::test::buttonWithText(dialog, QStringLiteral("OK")));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that is missing or cannot be opened reads as empty. Tests that must tell the two
    // apart also ask QFile::exists.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Records the title and text of the next message box and answers it.
void answerBox(QString *told, QMessageBox::StandardButton button = QMessageBox::Ok)
{
    // The handler runs after this function has returned, so the pointer and the button are
    // captured by value. The string behind the pointer must live until the box has been answered.
    // Call this before the click that raises the box, because that click does not return while the
    // box is open, and name a button the box really has: button() gives null for others.
    whenShown<QMessageBox>([told, button](QMessageBox *box) {
        *told = box->windowTitle() + QLatin1Char('|') + box->text();
        box->button(button)->click();
    });
}

bool opensWithPassword(const QString &path, const QString &password)
{
    // Any standard exception counts as "does not open", so a missing file, a file that is no key
    // store and a wrong password all give false. Tests that need to know the password was the
    // reason also check that the right one works on the same file.
    try {
        KeyStore store = KeyStore::getInstance(KeyStore::PKCS12);
        store.load(path, password);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

// Two places hold the files: home, with the key stores and the list file the window works on, is
// reset after every test and data row, while work lasts for the whole run. Handlers for modal
// windows are registered before the action that opens them, and the results they record are
// compared after that action returns.
class tst_KeyStoreWindows : public QObject
{
    Q_OBJECT

    ombrel::test::KeyStoreHome home;
    // Not emptied between tests, so they use distinct names in it or remove what an earlier run of
    // the same test left. The folder is deleted when the test object is destroyed.
    QTemporaryDir work;

    // Fills the creation dialog's fields.
    static void fill(CreateKeyStore &dialog, const QString &name, const QString &password, const QString &retyped,
                     const QString &location)
    {
        // Keys are typed rather than the text set, so the dialog reacts to each character as it
        // would for a user. Typing does not clear a field first, so the fields should be empty on
        // entry. An empty string types nothing.
        QTest::keyClicks(fieldAfter(&dialog, QStringLiteral("Keystore Name:*")), name);
        QTest::keyClicks(fieldAfter(&dialog, QStringLiteral("Keystore Password:*")), password);
        QTest::keyClicks(fieldAfter(&dialog, QStringLiteral("Retype Password:*")), retyped);
        QTest::keyClicks(fieldAfter(&dialog, QStringLiteral("Keystore Location:*")), location);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        // A failure in initTestCase makes Qt Test skip the test functions, so none of them runs
        // without the prepared home.
        QVERIFY2(home.create(&error), qPrintable(error));
        QVERIFY(work.isValid());
        // The type list is static and shared by both windows. It has to be filled before the first
        // of them is built, since the tests expect its first entry as the preselected type.
        CertManager::keyList = CertManager::setupKeyList({});
        // Installed for the whole process, so that messages appear as real windows the handlers
        // can find; cleanupTestCase takes it back.
        ombrel::messagebox::ui::DialogInteraction::install();
    }

    void cleanup()
    {
        // Runs after each data row as well, also when the row failed. This lets a test change a
        // store's password or write the list file without the next one seeing it.
        home.reset();
        // The settings singleton keeps values in memory across tests, such as the "saved-pass" set
        // by certificateListsFromLinksAndMenus, so restoring the files alone would not be enough.
        ombrel::singletons::ReadWriteFileSingleton::resetForTesting();
    }

    void cleanupTestCase() { ombrel::messagebox::resetInteraction(); }

    // ---- Create New Keystore ----

    void creationStatus_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("ok");
        // The rows leave out one entry after another, in the order name, password, retyped
        // password, location. The status names the first gap, so with nothing entered it asks for
        // the name although the other three are missing as well.
        QTest::newRow("nothing") << "" << "" << "" << "" << "Please enter the keystore name" << false;
        QTest::newRow("name only") << "s" << "" << "" << "/tmp" << "Please enter the keystore password" << false;
        // An empty second password is reported as missing, not as a mismatch, although "pw" and ""
        // do differ.
        QTest::newRow("not retyped") << "s" << "pw" << "" << "/tmp" << "Please retype password" << false;
        // Both passwords have seven characters and share the first six, so a check of the length
        // or of a prefix would wrongly accept them.
        QTest::newRow("last character differs")
            << "s" << "secret1" << "secret2" << "/tmp" << "keystorePassword and retypePassword must match" << false;
        QTest::newRow("no folder") << "s" << "pw" << "pw" << "" << "Please enter the keystore location" << false;
        // The button becomes enabled but is not clicked in this test, so nothing is written to
        // /tmp.
        QTest::newRow("complete") << "s" << "pw" << "pw" << "/tmp" << "Click OK to create the keystore" << true;
    }
    void creationStatus()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, retyped);
        QFETCH(QString, location);
        QFETCH(QString, status);
        QFETCH(bool, ok);
        CreateKeyStore dialog(nullptr);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Create New Keystore"));
        // The state before any typing is checked in every row, so the later comparisons show what
        // the typing changed.
        QCOMPARE(statusOf(&dialog), QStringLiteral("Please enter the keystore name"));
        QVERIFY(!okOf(&dialog)->isEnabled());
        auto *type = dialog.findChild<QComboBox *>();
        // The type can be chosen but not typed here, unlike in the management window, where
        // firstOpening expects editable type fields.
        QVERIFY(!type->isEditable());
        QCOMPARE(type->currentText(), CertManager::keyList.value(0));
        QCOMPARE(type->count(), CertManager::keyList.size());
        QVERIFY(!dialog.findChild<QCheckBox *>()->isChecked());
        QCOMPARE(dialog.findChild<QCheckBox *>()->text(), QStringLiteral("Overwrite if exists"));
        QCOMPARE(fieldAfter(&dialog, QStringLiteral("Keystore Password:*"))->echoMode(), QLineEdit::Password);
        QCOMPARE(fieldAfter(&dialog, QStringLiteral("Retype Password:*"))->echoMode(), QLineEdit::Password);
        fill(dialog, name, password, retyped, location);
        QCOMPARE(statusOf(&dialog), status);
        // The mismatch is the one status expected in red. Its text is recognised by its first
        // word, so the rows need no column for the colour.
        QCOMPARE(statusIsRed(&dialog), status.startsWith(QLatin1String("keystorePassword")));
        QCOMPARE(okOf(&dialog)->isEnabled(), ok);
    }

    // A folder that does not exist: Yes creates it and the store; No creates nothing. Either
    // way the dialog closes and the folder joins the known locations.
    void createInAMissingFolder_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void createInAMissingFolder()
    {
        QFETCH(bool, create);
        // Two levels are missing in either case, so Yes has to create the parent as well. The rows
        // use different parents because the folder made by the first would still be there for the
        // second.
        const QString folder = work.filePath(create ? QStringLiteral("new/deeper") : QStringLiteral("declined/deeper"));
        CreateKeyStore dialog(nullptr);
        dialog.show();
        fill(dialog, QStringLiteral("trusted"), QStringLiteral("s3cret"), QStringLiteral("s3cret"), folder);
        QString question, created;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            question = box->windowTitle() + QLatin1Char('|') + box->text();
            // A second box follows only after Yes, so only then is a handler registered for it.
            // After No it would have nothing to answer.
            if (create)
                answerBox(&created);
            box->button(create ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        okOf(&dialog)->click();
        QCOMPARE(question, QStringLiteral("Confirm Create Directory|Location does not exist, do you want to create it"));
        // The return code is OK after No as well, so it says that the dialog was completed, not
        // that a store exists.
        QCOMPARE(dialog.getReturnCode(), int(CreateKeyStore::OK));
        QVERIFY(!dialog.isVisible());
        QVERIFY(CertManager::getFileLocationList().contains(folder));
        const QString file = folder + QStringLiteral("/trusted");  // no extension added
        QCOMPARE(QFileInfo::exists(folder), create);
        QCOMPARE(QFileInfo::exists(file), create);
        if (create) {
            QCOMPARE(created, QStringLiteral("Keystore Created|Keystore Created"));
            // Checked with the right and with a wrong password: the first shows that the file is a
            // readable store, the second that the password really protects it.
            QVERIFY(opensWithPassword(file, QStringLiteral("s3cret")));
            QVERIFY(!opensWithPassword(file, QStringLiteral("other")));
            KeyStore store = KeyStore::getInstance(KeyStore::PKCS12);
            store.load(file, QStringLiteral("s3cret"));
            QCOMPARE(store.size(), 0);
            // The mask keeps the read bits of group and others, and the result must be empty. Mode
            // 0600 passes; 0640 leaves ReadGroup and 0644 leaves both, so they fail.
            QCOMPARE(QFileInfo(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                     QFileDevice::Permissions());
            // The folder is offered as a completion of the next dialog's folder field.
            CreateKeyStore next(nullptr);
            auto *completer = fieldAfter(&next, QStringLiteral("Keystore Location:*"))->completer();
            QVERIFY(completer);
            // match() stops at its first hit by default, so a size of 1 means that the folder is
            // offered, not that it is offered once. The count below covers duplicates.
            QVERIFY(completer->model()->match(completer->model()->index(0, 0), Qt::DisplayRole, folder).size() == 1);
        }
        // Checked for No as well: the folder is listed exactly once, and building a second dialog
        // has not added it again.
        QCOMPARE(CertManager::getFileLocationList().count(folder), 1);
    }

    void existingFile_data()
    {
        QTest::addColumn<bool>("overwriteTicked");
        // The 0 in the ticked row is a filler: no question appears there, so the value is not
        // used.
        QTest::addColumn<int>("answer");  // to the question, when asked
        QTest::addColumn<bool>("replaced");
        QTest::newRow("ticked: no question") << true << 0 << true;
        QTest::newRow("asked, No") << false << int(QMessageBox::No) << false;
        QTest::newRow("asked, Yes") << false << int(QMessageBox::Yes) << true;
    }
    void existingFile()
    {
        QFETCH(bool, overwriteTicked);
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        const QString file = work.filePath(QStringLiteral("existing"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Deliberately not a key store, so a later successful opening proves that the file was
        // replaced.
        f.write("old content");
        f.close();
        CreateKeyStore dialog(nullptr);
        dialog.show();
        fill(dialog, QStringLiteral("existing"), QStringLiteral("pw"), QStringLiteral("pw"), work.path());
        dialog.findChild<QCheckBox *>()->setChecked(overwriteTicked);
        QStringList boxes;
        // A named std::function rather than a plain lambda, because it has to register itself
        // again for the second box. It is captured by reference and stays valid because the click
        // on OK returns before this test function ends.
        const std::function<void(QMessageBox *)> answerAll = [&](QMessageBox *box) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            if (box->windowTitle() == QLatin1String("overwrite?")) {
                // After Yes a "Keystore Created" box follows and needs the same handler again;
                // after No the dialog raises no further box.
                if (answer == QMessageBox::Yes)
                    whenShown<QMessageBox>(answerAll);
                box->button(QMessageBox::StandardButton(answer))->click();
            } else {
                box->accept();
            }
        };
        whenShown<QMessageBox>(answerAll);
        okOf(&dialog)->click();
        // The expected boxes follow from the row: ticked gives the success box alone, No the
        // question alone, and Yes the question and then the success box. Comparing the whole list
        // also catches a box too many or a wrong order.
        QStringList expected;
        if (!overwriteTicked)
            expected << QStringLiteral("overwrite?|Keystore exists, do you want to overwrite?");
        if (replaced)
            expected << QStringLiteral("Keystore Created|Keystore Created");
        QCOMPARE(boxes, expected);
        // Opening with the new password must succeed exactly when the file was replaced, since
        // "old content" cannot be loaded as a store.
        QCOMPARE(opensWithPassword(file, QStringLiteral("pw")), replaced);
        if (!replaced)
            QCOMPARE(readFile(file), QByteArray("old content"));
        // Skipped when a comparison above fails, but that does no harm to the next row: opening
        // with WriteOnly truncates a leftover file.
        QFile::remove(file);
    }

    void browseCancelledChangesNothing()
    {
        CreateKeyStore dialog(nullptr);
        dialog.show();
        auto *location = fieldAfter(&dialog, QStringLiteral("Keystore Location:*"));
        location->setText(QStringLiteral("/kept"));
        QStringList titles;
        // Repeated to show that a cancelled dialog does not prevent the next one. Each click
        // returns after its dialog has closed, so the handlers are used one at a time, and the
        // three titles prove that a dialog came up each time.
        for (int i = 0; i < 3; ++i) {
            whenShown<QFileDialog>([&](QFileDialog *d) {
                titles << d->windowTitle();
                d->reject();
            });
            ombrel::test::click(&dialog, QStringLiteral("Browse.."));
        }
        QCOMPARE(titles, (QStringList{"Select a Directory", "Select a Directory", "Select a Directory"}));
        QCOMPARE(location->text(), QStringLiteral("/kept"));
        // A chosen folder replaces the text.
        whenShown<QFileDialog>([&](QFileDialog *d) {
            d->selectFile(work.path());
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(d, "accept");
        });
        ombrel::test::click(&dialog, QStringLiteral("Browse.."));
        QCOMPARE(location->text(), work.path());
    }

    // A store that cannot be written: the error is shown over the creation dialog, which stays
    // open with what was typed; the management window that opened it keeps its unsaved edits.
    void creationFailureKeepsTheDialogAndTheWindow()
    {
        const QString folder = work.filePath(QStringLiteral("failing"));
        const QString taken = folder + QStringLiteral("/a-folder");
        // A folder stands where the store file should go. Writing there fails for any user, even
        // root, which a folder without write permission would not ensure.
        QVERIFY(QDir().mkpath(taken));
        CertManagerWindow window;
        window.show();
        auto *trustedPath = window.findChild<QLineEdit *>(QStringLiteral("serverKeystoreText"));
        // An edit that is never saved. It would be lost if the failure made the window reload its
        // fields, which the end of the test checks.
        trustedPath->setText(QStringLiteral("/edited/not/saved"));
        QString heading, message;
        bool windowVisible = false, overTheDialog = false, dialogOpenAfter = false;
        int returnCode = -1;
        whenShown<CreateKeyStore>([&](CreateKeyStore *dialog) {
            fill(*dialog, QStringLiteral("a-folder"), QStringLiteral("pw"), QStringLiteral("pw"), folder);
            // Ticked because the target path already exists: without it the overwrite question
            // would come first and the error handler would not be the next one needed.
            dialog->findChild<QCheckBox *>()->setChecked(true);
            // Nested, since the error appears while the click on OK below is still running. The
            // values are copied out here because the error window is gone when the comparisons
            // run.
            whenShown<ombrel::messagebox::ui::ErrorDialog>([&, dialog](ombrel::messagebox::ui::ErrorDialog *e) {
                windowVisible = window.isVisible();
                overTheDialog = e->parentWidget() == dialog;
                heading = e->windowTitle();
                message = e->getMessage().value_or(QString());
                e->close();
            });
            okOf(dialog)->click();
            // Reached after the error window has closed, so it records whether the creation dialog
            // survived the error with its text intact.
            dialogOpenAfter = dialog->isVisible() && fieldAfter(dialog, QStringLiteral("Keystore Name:*"))->text()
                                                          == QLatin1String("a-folder");
            // The dialog is still open and has to be closed here, otherwise trigger() below would
            // not return.
            ombrel::test::click(dialog, QStringLiteral("Cancel"));
            returnCode = dialog->getReturnCode();
        });
        // Opens the dialog modally and returns once the handler has cancelled it; the variables
        // above are filled from then on.
        window.newKeystoreAction->trigger();
        QCOMPARE(heading, QStringLiteral("Error occured while creating keystore"));
        QCOMPARE(message, QStringLiteral("Error occured while creating keystore ") + taken
                              + QStringLiteral("\n\nReason:\n") + taken + QStringLiteral(" (Filename refers to a directory)"));
        QVERIFY(windowVisible);
        QVERIFY(overTheDialog);
        QVERIFY(dialogOpenAfter);
        QCOMPARE(returnCode, int(CreateKeyStore::CANCEL));
        QVERIFY(window.isVisible());
        QCOMPARE(trustedPath->text(), QStringLiteral("/edited/not/saved"));
        // A failed creation does not add the folder to the known locations, in contrast to a
        // declined one in createInAMissingFolder.
        QVERIFY(!CertManager::getFileLocationList().contains(folder));
    }

    // ---- the management window ----

    void firstOpening()
    {
        // Both stores are removed first, so finding them below proves that opening the window
        // created them.
        QFile::remove(home.trustedStore());
        QFile::remove(home.clientStore());
        CertManagerWindow window;
        window.show();
        QVERIFY(QFile::exists(home.trustedStore()));
        QVERIFY(QFile::exists(home.clientStore()));
        QCOMPARE(window.windowTitle(), QStringLiteral("Keystore and Certificates Management Utility"));
        QVERIFY(!window.windowIcon().isNull());
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("serverKeystoreText"))->text(), home.trustedStore());
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("clientKeystoreText"))->text(), home.clientStore());
        for (const char *name : {"serverKeystoreType", "clientKeystoreType"}) {
            auto *type = window.findChild<QComboBox *>(QLatin1String(name));
            QVERIFY(type->isEditable());
            QCOMPARE(type->currentText(), CertManager::keyList.value(0));
        }
        QStringList groups;
        // findChildren lists children in the order they were added to their parent, so the
        // comparisons of groups and captions pin the order of the layout as well as the wording.
        // The padding spaces in some texts are part of them.
        for (QGroupBox *g : window.findChildren<QGroupBox *>())
            groups << g->title();
        QCOMPARE(groups, (QStringList{"Trusted CA/Server Keystore", "Client's Private Keystore"}));
        QStringList captions;
        for (QLabel *l : window.findChildren<QLabel *>())
            captions << l->text();
        QCOMPARE(captions, (QStringList{"CA/Server Keystore:", "Keystore Type:", "Client Keystore        ",
                                        "Keystore Type:"}));
        QCOMPARE(ombrel::test::pushButtonTexts(&window),
                 (QStringList{"Browse..", "Set Keystore password", "Manage Trusted Server Certificates", "Browse..",
                              "Set Keystore password", "Manage Your Own Private Keys and Certificates", "    OK    ",
                              "   Cancel   "}));
        QStringList menus;
        for (QAction *a : window.menuBar()->actions()) {
            menus << a->text();
            // An entry of the menu bar without a menu, as Help is here, adds its own text and no
            // indented lines.
            if (a->menu()) {
                for (QAction *inner : a->menu()->actions())
                    menus << QStringLiteral("  ") + inner->text();
            }
        }
        QCOMPARE(menus, (QStringList{"File", "  New Keystore..", "  Close", "Manage Certificates",
                                     "  Manage Server Certificates", "  Manage Client Certificates", "Help"}));
        // Opening the window creates missing stores but does not write the list file; that waits
        // for OK.
        QVERIFY(!QFile::exists(home.listFile()));
    }

    // OK writes the four shown values; the next opening shows them again, also a type that
    // the list does not offer.
    void okWritesTheListFile()
    {
        {
            // The inner block destroys the first window, so the values seen by the second one can
            // come from the file rather than from live widgets.
            CertManagerWindow window;
            window.show();
            auto *clientType = window.findChild<QComboBox *>(QStringLiteral("clientKeystoreType"));
            clientType->setCurrentText(QStringLiteral("JKS"));
            ombrel::test::click(&window, QStringLiteral("    OK    "));
            QVERIFY(!window.isVisible());
        }
        const QString type = CertManager::keyList.value(0);
        // The order is trusted path, client path, trusted type, client type, one per line and
        // without a final newline. The file is in the local 8-bit encoding, so the expected text
        // is converted the same way.
        QCOMPARE(readFile(home.listFile()),
                 (home.trustedStore() + QLatin1Char('\n') + home.clientStore() + QLatin1Char('\n') + type
                  + QStringLiteral("\nJKS"))
                     .toLocal8Bit());
        // Not shown on purpose: the fields are already filled when the constructor returns.
        CertManagerWindow again;
        QVERIFY(again.getCacertLocation());
        QCOMPARE(again.findChild<QComboBox *>(QStringLiteral("clientKeystoreType"))->currentText(), QStringLiteral("JKS"));
        QCOMPARE(again.findChild<QComboBox *>(QStringLiteral("serverKeystoreType"))->currentText(), type);
        QCOMPARE(again.findChild<QLineEdit *>(QStringLiteral("serverKeystoreText"))->text(), home.trustedStore());
    }

    // A list file that cannot be written: the user is told why, the old file stays and the
    // window stays open for another try.
    void okOnAFullDiskTellsAndStaysOpen()
    {
        const QString trusted = work.filePath(QStringLiteral("trusted.p12"));
        const QString client = work.filePath(QStringLiteral("client.p12"));
        // QFile::copy refuses to overwrite, so copies left in the work folder have to go first.
        QFile::remove(trusted);
        QFile::remove(client);
        // The list names copies outside the folder that is mounted over below, so the mount cannot
        // hide them. If they were missing, OK would ask about a missing store instead of reaching
        // the write.
        QVERIFY(QFile::copy(home.trustedStore(), trusted));
        QVERIFY(QFile::copy(home.clientStore(), client));
        ombrel::test::FullDisk disk;
        QString why;
        // Mounting may not be possible where the test runs; the test is then skipped with the
        // reason instead of failing.
        if (!disk.mount(QFileInfo(home.listFile()).absolutePath(), &why))
            QSKIP(qPrintable(why));
        const QByteArray old = (trusted + QStringLiteral("\n") + client + QStringLiteral("\nPKCS12\nPKCS12")).toLocal8Bit();
        {
            // The block closes the file, which flushes its bytes to the disk while there is still
            // room. Only then is the disk filled.
            QFile list(home.listFile());
            QVERIFY(list.open(QIODevice::WriteOnly));
            list.write(old);
        }
        QVERIFY(disk.fill());

        CertManagerWindow window;
        window.show();
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("serverKeystoreText"))->text(), trusted);
        // Changes the last line from PKCS12 to JKS, so a partly or fully written file would differ
        // from the old bytes compared below.
        window.findChild<QComboBox *>(QStringLiteral("clientKeystoreType"))->setCurrentText(QStringLiteral("JKS"));
        QString told;
        answerBox(&told);
        ombrel::test::click(&window, QStringLiteral("    OK    "));
        QCOMPARE(told, QStringLiteral("Error saving the key store list|The key store list \"%1\" cannot be written: "
                                      "No space left on device\nThe file on disk was left as it was.")
                           .arg(home.listFile()));
        QVERIFY(window.isVisible());
        QCOMPARE(readFile(home.listFile()), old);

        disk.free();
        // No handler is registered this time, as no box is expected. The window still holds the
        // JKS entered before the failure, so a second OK is enough to save it.
        ombrel::test::click(&window, QStringLiteral("    OK    "));
        QVERIFY(!window.isVisible());
        QVERIFY(readFile(home.listFile()).endsWith("\nJKS"));
    }

    void shortListFileFallsBackPerLine()
    {
        QFile list(home.listFile());
        QVERIFY(list.open(QIODevice::WriteOnly));
        // One line of four: the trusted path comes from the file, while the other values fall back
        // to their defaults one by one. The path is shown although no such file exists, because a
        // path is questioned on OK and not on loading.
        list.write("/elsewhere/trusted\n");
        list.close();
        CertManagerWindow window;
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("serverKeystoreText"))->text(),
                 QStringLiteral("/elsewhere/trusted"));
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("clientKeystoreText"))->text(), home.clientStore());
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("clientKeystoreType"))->currentText(),
                 CertManager::keyList.value(0));
    }

    // A path that is empty or names no file is written only after the user confirms.
    void okWarnsAboutPathsThatNameNoStore_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("saveAnyway");
        QTest::newRow("empty client path, No") << "clientKeystoreText" << "" << "The path of the client key store is empty."
                                              << false;
        QTest::newRow("empty client path, Yes") << "clientKeystoreText" << "" << "The path of the client key store is empty."
                                               << true;
        QTest::newRow("missing trusted store, No") << "serverKeystoreText" << "/no/such/store"
                                                  << "The trusted key store \"/no/such/store\" does not exist." << false;
    }
    void okWarnsAboutPathsThatNameNoStore()
    {
        QFETCH(QString, field);
        QFETCH(QString, path);
        QFETCH(QString, problem);
        QFETCH(bool, saveAnyway);
        CertManagerWindow window;
        window.show();
        window.findChild<QLineEdit *>(field)->setText(path);
        QString told;
        // The one box expected is the question. After Yes the window closes without a further
        // message.
        answerBox(&told, saveAnyway ? QMessageBox::Yes : QMessageBox::No);
        ombrel::test::click(&window, QStringLiteral("    OK    "));
        QCOMPARE(told, QStringLiteral("Invalid Keystore|") + problem
                           + QStringLiteral("\nConnections will not find a key store there. Save anyway?"));
        // Yes saves and closes; No does neither, so the user can correct the path in the same
        // window.
        QCOMPARE(window.isVisible(), !saveAnyway);
        QCOMPARE(QFile::exists(home.listFile()), saveAnyway);
        if (saveAnyway) {
            const QList<QByteArray> lines = readFile(home.listFile()).split('\n');
            QCOMPARE(lines.size(), 4);
            // The row answered with Yes empties the client path, which is the second line. It is
            // written as an empty line, so the file still splits into four parts and the two types
            // keep their places.
            QCOMPARE(lines[1], QByteArray());
        }
    }

    // Cancel, and Escape typed in a field, close the window and leave the list file as it was.
    void cancelLeavesTheListFile_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelLeavesTheListFile()
    {
        QFETCH(bool, escape);
        CertManagerWindow window;
        window.show();
        // The window must really be on screen before a field can take the focus and the Escape
        // key.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool closed = false;
        // The signal is observed besides the visibility, because code that waits for the window to
        // finish depends on it being emitted.
        connect(&window, &CertManagerWindow::closed, this, [&closed] { closed = true; });
        auto *path = window.findChild<QLineEdit *>(QStringLiteral("serverKeystoreText"));
        path->setText(QStringLiteral("/edited"));
        if (escape) {
            path->setFocus();
            QTest::keyClick(path, Qt::Key_Escape);
        } else {
            ombrel::test::click(&window, QStringLiteral("   Cancel   "));
        }
        QVERIFY(closed);
        QVERIFY(!window.isVisible());
        // No list file exists at the start of a row, so "as it was" means that there is still
        // none. Had the edit been saved, the file would now exist.
        QVERIFY(!QFile::exists(home.listFile()));
    }

    void runReturnsWhenTheWindowCloses()
    {
        CertManagerWindow window;
        // Registered before run(), which blocks until the window closes. The window is not shown
        // by the test, so the handler firing at all proves that run() shows it.
        whenShown<CertManagerWindow>([](CertManagerWindow *w) { w->closeAction->trigger(); });
        window.run();
        QVERIFY(!window.isVisible());
    }

    void kseDisablesSetPassword()
    {
        CertManagerWindow window;
        window.show();
        auto *type = window.findChild<QComboBox *>(QStringLiteral("serverKeystoreType"));
        auto *link = window.findChild<QPushButton *>(QStringLiteral("serverSetPassword"));
        type->setEditText(QStringLiteral("KSE"));
        // textActivated is emitted by Qt when the user picks an entry, not when code sets the
        // text, so the test emits it by hand to reach the slot behind it.
        Q_EMIT type->textActivated(QStringLiteral("KSE"));
        QVERIFY(!link->isEnabled());
        // The two halves of the window are independent: a type chosen for the trusted store leaves
        // the client's link alone.
        QVERIFY(window.findChild<QPushButton *>(QStringLiteral("clientSetPassword"))->isEnabled());
        Q_EMIT type->textActivated(CertManager::keyList.value(0));
        QVERIFY(!link->isEnabled());
    }

    void setKeystorePassword_data()
    {
        QTest::addColumn<bool>("rightOldPassword");
        QTest::newRow("wrong old password") << false;
        QTest::newRow("right old password") << true;
    }
    void setKeystorePassword()
    {
        QFETCH(bool, rightOldPassword);
        const QString oldPassword = Preferences::defaultClientKeyStorePassword();
        // Kept byte for byte, to show after a wrong old password that the store was not rewritten
        // at all.
        const QByteArray before = readFile(home.clientStore());
        CertManagerWindow window;
        window.show();
        QString told;
        whenShown<ombrel::cert::ui::PasswordChangeDialog>([&](ombrel::cert::ui::PasswordChangeDialog *d) {
            const auto fields = d->findChildren<QLineEdit *>();
            // The three fields are taken in the order they were created: old password, new
            // password, new password again. A change of that order in the dialog would break this
            // test.
            QTest::keyClicks(fields[0], rightOldPassword ? oldPassword : QStringLiteral("wrong"));
            QTest::keyClicks(fields[1], QStringLiteral("n3w-pass"));
            QTest::keyClicks(fields[2], QStringLiteral("n3w-pass"));
            // Registered before OK is clicked. Either outcome ends in one message box, so the same
            // handler serves both rows.
            answerBox(&told);
            okOf(d)->click();
        });
        window.findChild<QPushButton *>(QStringLiteral("clientSetPassword"))->click();
        if (rightOldPassword) {
            // This box has an empty title, so nothing stands before the bar.
            QCOMPARE(told, QStringLiteral("|Keystore password is changed"));
            QVERIFY(opensWithPassword(home.clientStore(), QStringLiteral("n3w-pass")));
            QVERIFY(!opensWithPassword(home.clientStore(), oldPassword));
            // The saved password in the settings is left as it was.
            QCOMPARE(ombrel::singletons::ReadWriteFileSingleton::getClientKeyStorePassword(), oldPassword);
        } else {
            // The title alone is compared; the text after the bar gives the reason for the failed
            // load and is left open. On a mismatch the whole message is printed.
            QVERIFY2(told.startsWith(QStringLiteral("Error loading the Store|")), qPrintable(told));
            QCOMPARE(readFile(home.clientStore()), before);
        }
    }

    void certificateListsFromLinksAndMenus()
    {
        CertManagerWindow window;
        window.show();
        auto *serverText = window.findChild<QLineEdit *>(QStringLiteral("serverKeystoreText"));
        QPushButton *trustedLink = qobject_cast<QPushButton *>(
            ombrel::test::buttonWithText(&window, QStringLiteral("Manage Trusted Server Certificates")));

        // An empty path: nothing opens.
        serverText->clear();
        // whenShown suits a window that is expected, but here none should appear. The timer looks
        // for any modal window, whatever its type, and closes it, so a wrong one fails the check
        // instead of blocking the click forever.
        bool opened = false;
        QTimer guard;
        connect(&guard, &QTimer::timeout, this, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        guard.start(20);
        trustedLink->click();
        // With a tick every 20 ms, a wait of 60 ms leaves room for about three looks, which also
        // catches a window that opens only after the click has returned.
        QTest::qWait(60);
        guard.stop();
        QVERIFY(!opened);

        // A path that names no file.
        serverText->setText(work.filePath(QStringLiteral("absent")));
        QString told;
        answerBox(&told);
        trustedLink->click();
        QCOMPARE(told, QStringLiteral("Invalid Keystore|Keystore does not exist"));

        // The trusted store's password changed to one that is also saved in the settings: the
        // link opens the list at once, the menu entry asks for the password first.
        serverText->setText(home.trustedStore());
        // Loaded with the default password and written back with another, so the certificates stay
        // the same while the default no longer opens the file.
        KeyStore store = KeyStore::getInstance(KeyStore::PKCS12);
        store.load(home.trustedStore(), Preferences::defaultServerKeyStorePassword());
        store.store(home.trustedStore(), QStringLiteral("saved-pass"));
        ombrel::singletons::ReadWriteFileSingleton::setServerKeyStorePassword(QStringLiteral("saved-pass"));

        QStringList aliases;
        QString title;
        // No handler for a password prompt is registered here, so the link has to find the saved
        // password by itself.
        whenShown<ManageCertificate>([&](ManageCertificate *list) {
            title = list->windowTitle();
            auto *table = list->findChild<QTableView *>();
            for (int row = 0; row < table->model()->rowCount(); ++row)
                aliases << table->model()->index(row, 0).data().toString();
            list->accept();
        });
        trustedLink->click();
        QCOMPARE(title, QStringLiteral("Manage Trusted Server Certificate"));
        QCOMPARE(aliases, QStringList{"Test Certificate"});
        // The static flag tells which kind of store was opened last: true here, false after the
        // client list below.
        QVERIFY(ManageCertificate::serverCert);

        bool asked = false;
        // Emptied first, because the handlers append and the alias from the list before would be
        // counted again.
        aliases.clear();
        whenShown<ombrel::cert::ui::KeystorePasswordDialog>([&](ombrel::cert::ui::KeystorePasswordDialog *prompt) {
            asked = true;
            // Nested in the prompt's handler, because the certificate list opens as a result of
            // the prompt's OK and must find its handler waiting.
            whenShown<ManageCertificate>([&](ManageCertificate *list) {
                auto *table = list->findChild<QTableView *>();
                aliases << table->model()->index(0, 0).data().toString();
                list->accept();
            });
            QTest::keyClicks(prompt->findChild<QLineEdit *>(), QStringLiteral("saved-pass"));
            okOf(prompt)->click();
        });
        window.manageServerCertificatesAction->trigger();
        QVERIFY(asked);
        QCOMPARE(aliases, QStringList{"Test Certificate"});

        // The client store through the menu, with the default password.
        aliases.clear();
        whenShown<ManageCertificate>([&](ManageCertificate *list) {
            aliases << list->findChild<QTableView *>()->model()->index(0, 0).data().toString();
            list->accept();
        });
        window.manageClientCertificatesAction->trigger();
        QCOMPARE(aliases, QStringList{"Test Certificate"});
        QVERIFY(!ManageCertificate::serverCert);
        // The static location has moved on from the trusted store to the client store, together
        // with the flag above.
        QCOMPARE(ManageCertificate::cacertLocation, std::optional<QString>(home.clientStore()));
    }

    void newKeystoreAndHelp()
    {
        CertManagerWindow window;
        window.show();
        QString title;
        whenShown<CreateKeyStore>([&](CreateKeyStore *d) {
            title = d->windowTitle();
            d->reject();
        });
        window.newKeystoreAction->trigger();
        QCOMPARE(title, QStringLiteral("Create New Keystore"));

        // Help, pressed in the menu bar as the window is built, shows its page in the help
        // window (nothing else installs what it does).
        QMenuBar *bar = window.menuBar();
        // A menu bar entry is no widget of its own, so the click goes to the bar at the centre of
        // the entry's rectangle. The window must be shown by then for that geometry to be laid
        // out.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(window.helpAction).center());
        auto *help = ombrel::shell::ui::HelpViewer::current();
        // The pointer is checked before it is used: without an open help window this fails the
        // test instead of crashing below.
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->page(), ombrel::shell::ui::HelpLinks::helpUrl(QStringLiteral("certificatemanagementutility.html")));
        QCOMPARE(help->windowTitle(), QStringLiteral("Certificate management — Ombrel Admin & Reports Help"));
        // The help window is separate from the management window and is closed here so that it
        // does not stay open after the test; the check below shows that the management window
        // remains.
        help->close();
        QVERIFY(window.isVisible());
    }
};

// Creates the application object, runs the slots in the order they are declared and returns the
// number of failures. The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(tst_KeyStoreWindows)
#include "tst_KeyStoreWindows.moc"
