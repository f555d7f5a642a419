// test-labels: gui
// The "Certificate Warning" prompt, the "Keystore Password", "Change Keystore Password" and
// "Enter Certificate Alias" dialogs, driven as a user would, and the prompt opened on the UI
// thread for a question asked from another thread.
#include "cert/CertificateSummary.h"
#include "cert/ui/CertNameDialog.h"
#include "cert/ui/CertificateInteraction.h"
#include "cert/ui/EvaluateCertGUI.h"
#include "cert/ui/KeystorePasswordDialog.h"
#include "cert/ui/PasswordChangeDialog.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/encrypter/EncryptDecrypt.h"
#include "DialogDriver.h"
#include "TestPki.h"
#include "SettingsHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

using namespace ombrel::cert::ui;
using ombrel::singletons::ReadWriteFileSingleton;

namespace {

QString labelText(QWidget *dialog, const char *name)
{
    auto *label = dialog->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// Collects the non-empty label texts, joined with '|' in failure messages, so that a failed lookup
// by labelWithText shows what the dialog really said.
QStringList labelTexts(QWidget *dialog)
{
    QStringList out;
    for (QLabel *l : dialog->findChildren<QLabel *>()) {
        if (!l->text().isEmpty())
            out << l->text();
    }
    return out;
}

// Compares the palette's WindowText colour with exactly Qt::red; any other shade counts as not
// red. The label must not be null, so callers check the result of labelWithText first.
bool isRed(QLabel *label)
{
    return label->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

// Needs an exact match, including case and the trailing colon of a caption. Visibility is not
// looked at, so a hidden label with the same text is found too. Returns null when nothing matches.
QLabel *labelWithText(QWidget *dialog, const QString &text)
{
    for (QLabel *l : dialog->findChildren<QLabel *>()) {
        if (l->text() == text)
            return l;
    }
    return nullptr;
}

} // namespace

// QtTest runs the private slots in declaration order, and a slot with a _data partner once per
// row. The dialogs created here are opened with show() rather than exec(), so the test goes on
// running, sends the clicks and keys itself and then reads result().
class tst_CertificateDialogs : public QObject
{
    Q_OBJECT

    ombrel::test::SettingsHome home;
    // Filled once in initTestCase and only read afterwards, so all tests can share it.
    QByteArray certificate;

private Q_SLOTS:
    void initTestCase()
    {
        // Dates below are written with English names whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(home.isValid());
        // Noon keeps both dates well away from midnight, so a shift of a few hours between time
        // zones leaves the day unchanged. The serial bytes 01 00 are 256 in decimal, the number
        // expected in the viewer's name further down.
        certificate = ombrel::test::TestPki::selfSignedCertificate(
            "CN=ldap.example.test,O=Example", QDateTime(QDate(2026, 12, 1), QTime(12, 0)),
            QDateTime(QDate(2027, 3, 7), QTime(12, 0)), QByteArray::fromHex("0100"));
        QVERIFY(!certificate.isEmpty());
    }

    // QtTest calls this after every test function and every data row, also after a failed one. The
    // viewer is static and may hold a lambda that captured a finished test's locals by reference,
    // so it must not outlive that test. Resetting the settings singleton keeps a password saved by
    // one row out of the next.
    void cleanup()
    {
        EvaluateCertGUI::setCertificateViewer(nullptr);
        ReadWriteFileSingleton::resetForTesting();
    }

    void promptShowsTheCertificate()
    {
        EvaluateCertGUI prompt(nullptr, certificate, QStringLiteral("it was not issued by a trusted certificate authority"));
        prompt.show();
        QCOMPARE(prompt.windowTitle(), QStringLiteral("Certificate Warning"));
        QCOMPARE(labelText(&prompt, "title"), QStringLiteral("Unknown Certificate"));
        QCOMPARE(labelText(&prompt, "message"),
                 QStringLiteral("The Ldap Server you are connecting to is using an unkown security certificate"));
        QCOMPARE(labelText(&prompt, "subject"), QStringLiteral("CN=ldap.example.test,O=Example"));
        // "EEE, MMM d, yyyy": no leading zero for the first of a month.
        QCOMPARE(labelText(&prompt, "validFrom"), QStringLiteral("Tue, Dec 1, 2026"));
        QCOMPARE(labelText(&prompt, "validTo"), QStringLiteral("Sun, Mar 7, 2027"));
        // The reason was passed in starting with a small letter and without a full stop; the
        // prompt shows it as a sentence, with a capital and a final stop.
        QCOMPARE(labelText(&prompt, "reason"), QStringLiteral("It was not issued by a trusted certificate authority."));
        QCOMPARE(labelText(&prompt, "question"), QStringLiteral("Would you like to continue anyway?"));
        for (const char *caption : {"Subject:", "Valid From:", "Valid To:", "Reason:"})
            QVERIFY2(labelWithText(&prompt, QLatin1String(caption)), caption);

        auto *bar = prompt.findChild<QDialogButtonBox *>();
        QVERIFY(bar);
        QStringList answers;
        for (QAbstractButton *b : bar->buttons())
            answers << b->text();
        // Comparing whole lists checks the order and number of the answers as well as their texts:
        // an extra button in the bar fails here.
        QCOMPARE(answers, (QStringList{QStringLiteral("Always"), QStringLiteral("This Session Only"),
                                       QStringLiteral("End Connection")}));
        QVERIFY(ombrel::test::pushButtonWithText(&prompt, QStringLiteral("View Certificate")));
        // The three answers in the bar plus "View Certificate".
        QCOMPARE(prompt.findChildren<QPushButton *>().size(), 4);
        // Being the default button is what makes Enter give 1037 in the answers test.
        QVERIFY(ombrel::test::pushButtonWithText(&prompt, QStringLiteral("This Session Only"))->isDefault());
        QCOMPARE(prompt.minimumSize(), prompt.maximumSize());  // not resizable
        QVERIFY(prompt.isModal());
    }

    void answers_data()
    {
        // Values in angle brackets are keys or window actions that answers() picks out by name;
        // anything else is taken as the text of the button to click.
        QTest::addColumn<QString>("key");  // a button's text, or a key
        QTest::addColumn<int>("code");
        QTest::newRow("Always") << "Always" << 1038;
        QTest::newRow("This Session Only") << "This Session Only" << 1037;
        QTest::newRow("End Connection") << "End Connection" << 1039;
        QTest::newRow("Enter") << "<Enter>" << 1037;
        // Escape and closing the window end with QDialog::Rejected, which is 0, and not with the
        // 1039 of "End Connection". Code that reads the result has to expect both values.
        QTest::newRow("Escape") << "<Escape>" << int(QDialog::Rejected);
        QTest::newRow("close button") << "<close>" << int(QDialog::Rejected);
    }
    void answers()
    {
        QFETCH(QString, key);
        QFETCH(int, code);
        EvaluateCertGUI prompt(nullptr, certificate);
        prompt.show();
        // The window has to be on screen before input is sent. Closing also depends on it: QDialog
        // turns a close into a rejection only while it is visible.
        QVERIFY(QTest::qWaitForWindowExposed(&prompt));
        QSignalSpy finished(&prompt, &QDialog::finished);
        if (key == QLatin1String("<Enter>"))
            QTest::keyClick(&prompt, Qt::Key_Return);
        else if (key == QLatin1String("<Escape>"))
            QTest::keyClick(&prompt, Qt::Key_Escape);
        else if (key == QLatin1String("<close>"))
            prompt.close();
        else
            QTest::mouseClick(ombrel::test::pushButtonWithText(&prompt, key), Qt::LeftButton);
        // Exactly one signal: an answer that finished the dialog twice would give 2, and one that
        // merely hid it would give 0.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(prompt.result(), code);
        QVERIFY(!prompt.isVisible());
    }

    void viewCertificateOpensTheViewerAndTheQuestionStays()
    {
        EvaluateCertGUI prompt(nullptr, certificate);
        prompt.show();
        // The spy is in place before the first click, so its count of 0 further down covers both
        // the click without a viewer and the one with it.
        QSignalSpy finished(&prompt, &QDialog::finished);
        // Without a viewer the button does nothing.
        QTest::mouseClick(ombrel::test::pushButtonWithText(&prompt, QStringLiteral("View Certificate")), Qt::LeftButton);
        QVERIFY(prompt.isVisible());

        QList<std::tuple<QWidget *, QByteArray, QString>> opened;
        // The viewer is set on the class, not on this prompt, and the prompt already open picks it
        // up at the next click. The lambda refers to the local list, which is why cleanup() takes
        // it away again.
        EvaluateCertGUI::setCertificateViewer([&](QWidget *parent, const QByteArray &cert, const QString &name) {
            opened.append({parent, cert, name});
        });
        QTest::mouseClick(ombrel::test::pushButtonWithText(&prompt, QStringLiteral("View Certificate")), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(std::get<0>(opened[0]), &prompt);
        QCOMPARE(std::get<1>(opened[0]), certificate);
        // The name is the subject followed by the serial number in decimal: 0x0100 becomes
        // "(256)".
        QCOMPARE(std::get<2>(opened[0]), QStringLiteral("CN=ldap.example.test,O=Example (256)"));
        QVERIFY(prompt.isVisible());
        QCOMPARE(finished.size(), 0);
        QTest::mouseClick(ombrel::test::pushButtonWithText(&prompt, QStringLiteral("End Connection")), Qt::LeftButton);
        QCOMPARE(prompt.result(), 1039);
    }

    void unreadableCertificateStillAnswers()
    {
        EvaluateCertGUI prompt(nullptr, QByteArray("not a certificate"));
        prompt.show();
        // With bytes that cannot be parsed, the title label exists but is empty, while the subject
        // label is not there at all. The answer buttons must work regardless, so "Always" still
        // gives 1038.
        QCOMPARE(labelText(&prompt, "title"), QString());
        QCOMPARE(labelText(&prompt, "subject"), QStringLiteral("<none>"));
        QTest::mouseClick(ombrel::test::pushButtonWithText(&prompt, QStringLiteral("Always")), Qt::LeftButton);
        QCOMPARE(prompt.result(), 1038);
    }

    void questionFromAnotherThreadOpensThePromptOnTheUiThread()
    {
        // A connect on a worker thread asks; the prompt opens on the UI thread, where the
        // user answers "Always".
        CertificateInteraction interaction;
        QVERIFY(interaction.canPrompt());
        QThread *uiThread = QThread::currentThread();
        QThread *promptThread = nullptr;
        QString shownSubject;
        QTimer clicker;
        // The timer belongs to the UI thread, so its handler runs there whenever events are
        // processed, including inside a modal dialog's own event loop. It stands in for the user.
        connect(&clicker, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *prompt = qobject_cast<EvaluateCertGUI *>(w);
                // topLevelWidgets() also lists hidden windows, hence the visibility check. A tick
                // that comes before the prompt has opened finds nothing, and the next one, 10 ms
                // later, tries again.
                if (prompt && prompt->isVisible()) {
                    promptThread = prompt->thread();
                    shownSubject = labelText(prompt, "subject");
                    QTest::mouseClick(ombrel::test::pushButtonWithText(prompt, QStringLiteral("Always")), Qt::LeftButton);
                }
            }
        });
        clicker.start(10);
        int answer = 0;
        ombrel::messagebox::CertificateTrust::CertificateQuestion question;
        question.certificate = certificate;
        // evaluateCertificate returns the answer itself, so the worker is held in this call until
        // the prompt on the other thread has been answered.
        QThread *worker = QThread::create([&] { answer = int(interaction.evaluateCertificate(question)); });
        worker->start();
        // This has to keep processing events while it waits. A plain worker->wait() would block
        // the UI thread, the prompt could not open, and the two threads would wait for each other.
        QTRY_VERIFY(worker->isFinished());
        // A QThread may be deleted only once it has finished. The same wait makes it sound to read
        // the answer below without a lock, since the worker no longer writes to it.
        delete worker;
        QCOMPARE(answer, 1038);
        // promptThread stays null if no prompt was ever seen, so this also fails when the question
        // was answered without asking the user.
        QCOMPARE(promptThread, uiThread);
        QCOMPARE(shownSubject, QStringLiteral("CN=ldap.example.test,O=Example"));
    }

    void keystorePasswordDialog_data()
    {
        QTest::addColumn<bool>("errorLabel");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("red");
        // The constructor flag selects both the text and the colour: the plain question in the
        // normal colour, or the error in red.
        QTest::newRow("first question") << false << "Please enter keystore password" << false;
        QTest::newRow("after a wrong password") << true << "Incorrect Password, please try again" << true;
    }
    void keystorePasswordDialog()
    {
        QFETCH(bool, errorLabel);
        QFETCH(QString, prompt);
        QFETCH(bool, red);
        KeystorePasswordDialog dialog(nullptr, errorLabel);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Keystore Password"));
        QLabel *top = labelWithText(&dialog, prompt);
        QVERIFY2(top, qPrintable(labelTexts(&dialog).join(QLatin1Char('|'))));
        QCOMPARE(isRed(top), red);
        QVERIFY(labelWithText(&dialog, QStringLiteral("Password:")));
        auto *field = dialog.findChild<QLineEdit *>();
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        auto *save = dialog.findChild<QCheckBox *>();
        QCOMPARE(save->text(), QStringLiteral("Save Password"));
        QVERIFY(!save->isChecked());
        QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QVERIFY(!ok->isEnabled());
        QTest::keyClicks(field, QStringLiteral(" "));
        QVERIFY(ok->isEnabled());  // only the empty text disables OK
        field->clear();
        QVERIFY(!ok->isEnabled());
        QTest::keyClicks(field, QStringLiteral("s3cret"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.password(), QStringLiteral("s3cret"));
    }

    void savePasswordKeepsItForTheStoreItWasOpenedFor_data()
    {
        QTest::addColumn<bool>("trustedStore");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("opens");
        QTest::newRow("trusted store") << true << true << true;
        QTest::newRow("client store") << false << true << true;
        // Cancelling must save nothing even though the box is ticked and the password would have
        // opened the store.
        QTest::newRow("cancelled") << true << false << true;
        // A mistyped password never replaces the saved one.
        QTest::newRow("store does not open with it") << true << true << false;
    }
    void savePasswordKeepsItForTheStoreItWasOpenedFor()
    {
        QFETCH(bool, trustedStore);
        QFETCH(bool, confirm);
        QFETCH(bool, opens);
        // Both passwords are noted beforehand, since each row also checks that the store it was
        // not opened for keeps its old one.
        const QString serverBefore = ReadWriteFileSingleton::getServerKeyStorePassword();
        const QString clientBefore = ReadWriteFileSingleton::getClientKeyStorePassword();
        KeystorePasswordDialog dialog(nullptr, false, trustedStore);
        QStringList checked;
        // Records every password it is asked about, so the test sees how often the check ran as
        // well as what it was given.
        dialog.setPasswordCheck([&](const QString &password) {
            checked << password;
            return opens;
        });
        dialog.show();
        QTest::keyClicks(dialog.findChild<QLineEdit *>(), QStringLiteral("n3w-store-pass"));
        dialog.findChild<QCheckBox *>()->setChecked(true);
        const auto bar = dialog.findChild<QDialogButtonBox *>();
        QTest::mouseClick(bar->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);

        const bool saved = confirm && opens;
        // OK asks the check exactly once, also when it refuses; Cancel never asks. In the last row
        // the list holds one password, yet both stores keep their old values.
        QCOMPARE(checked, confirm ? QStringList{QStringLiteral("n3w-store-pass")} : QStringList());
        // For "client store", trustedStore is false and saved is true, so the server side expects
        // its old value and the client side "n3w-store-pass".
        const QString expectedServer = saved && trustedStore ? QStringLiteral("n3w-store-pass") : serverBefore;
        const QString expectedClient = saved && !trustedStore ? QStringLiteral("n3w-store-pass") : clientBefore;
        QCOMPARE(ReadWriteFileSingleton::getServerKeyStorePassword(), expectedServer);
        QCOMPARE(ReadWriteFileSingleton::getClientKeyStorePassword(), expectedClient);
        if (saved) {
            const auto &prefs = ReadWriteFileSingleton::preferences();
            // The getters above return the readable password, while the preferences hold it in
            // protected form. Both are checked, so storing the plain text would fail here.
            const QString stored = trustedStore ? prefs.serverKeyStorePassword : prefs.clientKeyStorePassword;
            QVERIFY(ombrel::util::encrypter::EncryptDecrypt::isProtected(stored));
        }
    }

    void passwordThatCannotBeProtectedIsNotSaved()
    {
        // No key to protect with: the key file's place is taken by a folder.
        const QString keyFile = ombrel::util::encrypter::EncryptDecrypt::keyFilePath();
        // mkpath cannot create a folder where a file of that name exists, so the key file goes
        // first. There may be none yet, which is why the result is not checked.
        QFile::remove(keyFile);
        QVERIFY(QDir().mkpath(keyFile));
        const QString storedBefore = ReadWriteFileSingleton::preferences().serverKeyStorePassword;

        KeystorePasswordDialog dialog(nullptr, false);
        dialog.setPasswordCheck([](const QString &) { return true; });
        dialog.show();
        QTest::keyClicks(dialog.findChild<QLineEdit *>(), QStringLiteral("n3w-store-pass"));
        dialog.findChild<QCheckBox *>()->setChecked(true);
        QString told;
        // Queued before the click, because the click does not return while the message box is
        // open. The handler then runs inside the box's event loop, waits until the box is the
        // active modal widget, notes its text and closes it.
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            told = box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        });
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // Only the fixed start is compared; the cause that follows the colon is left open.
        QVERIFY2(told.startsWith(QStringLiteral("Keystore Password|The password could not be saved: ")), qPrintable(told));
        QCOMPARE(ReadWriteFileSingleton::preferences().serverKeyStorePassword, storedBefore);
        // Failing to save does not fail the dialog: it is still accepted and hands over the typed
        // password, while the stored one stays as it was.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.password(), QStringLiteral("n3w-store-pass"));
        // Removes the folder itself too, so the path is free for a key file again.
        QVERIFY(QDir(keyFile).removeRecursively());
    }

    void passwordChangeStatus_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("ok");
        // The status names the first thing wanting, in the order old password, new password,
        // retyped password, match. Each row stops at a different point of that chain.
        QTest::newRow("nothing") << "" << "" << "" << "Please provide old password" << false;
        QTest::newRow("old only") << "old" << "" << "" << "Please provide password" << false;
        QTest::newRow("not retyped") << "old" << "new" << "" << "Please retype password" << false;
        // The two differ only in the case of the last letter, so the comparison has to be
        // case-sensitive.
        QTest::newRow("mismatch") << "old" << "new" << "neW" << "New Password and retypePassword must match" << false;
        // New and retyped agree here, but the missing old password still comes first and keeps OK
        // disabled.
        QTest::newRow("new without old") << "" << "new" << "new" << "Please provide old password" << false;
        QTest::newRow("complete") << "old" << "new" << "new" << "Click OK to change password" << true;
    }
    void passwordChangeStatus()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, retyped);
        QFETCH(QString, status);
        QFETCH(bool, ok);
        PasswordChangeDialog dialog(nullptr);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Change Keystore Password"));
        for (const char *caption : {"Old Password:", "New Password:", "Retype New Password:"})
            QVERIFY2(labelWithText(&dialog, QLatin1String(caption)), caption);
        // The fields are told apart only by position: old, new, retyped. Changing the order in
        // which the dialog creates them would send the text to the wrong ones.
        const auto fields = dialog.findChildren<QLineEdit *>();
        QCOMPARE(fields.size(), 3);
        for (QLineEdit *f : fields)
            QCOMPARE(f->echoMode(), QLineEdit::Password);
        QTest::keyClicks(fields[0], oldPassword);
        QTest::keyClicks(fields[1], newPassword);
        QTest::keyClicks(fields[2], retyped);
        QLabel *label = labelWithText(&dialog, status);
        QVERIFY2(label, qPrintable(labelTexts(&dialog).join(QLatin1Char('|'))));
        // Only the mismatch counts as an error and is red; the requests for missing input and the
        // final "Click OK" message are not.
        QCOMPARE(isRed(label), status.startsWith(QLatin1String("New Password and")));
        QPushButton *okButton = dialog.getButton(PasswordChangeDialog::OK);
        QCOMPARE(okButton->isEnabled(), ok);
        if (ok) {
            QTest::mouseClick(okButton, Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.oldPasswordString(), oldPassword);
            QCOMPARE(dialog.newPasswordString(), newPassword);
        }
    }

    void certificateAlias_data()
    {
        QTest::addColumn<bool>("errorLabel");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("new name") << false << "" << "Please enter a unique name for this certificate:";
        // The proposed name is put into the field, so OK is enabled from the start, although the
        // red prompt says that the name is taken.
        QTest::newRow("name taken") << true << "proposal" << "Name already exist, please enter a different Name:";
    }
    void certificateAlias()
    {
        QFETCH(bool, errorLabel);
        QFETCH(QString, given);
        QFETCH(QString, prompt);
        CertNameDialog dialog(nullptr, errorLabel, given);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter Certificate Alias"));
        QLabel *label = labelWithText(&dialog, prompt);
        QVERIFY2(label, qPrintable(labelTexts(&dialog).join(QLatin1Char('|'))));
        QCOMPARE(isRed(label), errorLabel);
        auto *field = dialog.findChild<QLineEdit *>();
        QPushButton *ok = dialog.getButton(CertNameDialog::OK);
        QCOMPARE(field->text(), given);
        // OK follows the text alone: disabled for "", enabled for "proposal", disabled again after
        // clear() and enabled once "my server" is typed.
        QCOMPARE(ok->isEnabled(), !given.isEmpty());
        QCOMPARE(dialog.certNameString(), given);
        field->clear();
        QVERIFY(!ok->isEnabled());
        QTest::keyClicks(field, QStringLiteral("my server"));
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.certNameString(), QStringLiteral("my server"));
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_CertificateDialogs)
#include "tst_CertificateDialogs.moc"
