// test-labels: gui
// The prompts and confirmations: titles, texts, buttons, return codes and the settings that
// their "don't ask again" boxes clear; the overwrite and name-conflict prompts, also asked
// from a worker through the registered interaction.
#include "DialogDriver.h"
#include "connection/ConnectionDO.h"
#include "messagebox/Interaction.h"
#include "messagebox/ui/ApplicationExitDialog.h"
#include "messagebox/ui/CopyCutDeleteConfirmDialog.h"
#include "messagebox/ui/DialogImages.h"
#include "messagebox/ui/DialogInteraction.h"
#include "messagebox/ui/EnterPasswordDialog.h"
#include "messagebox/ui/FileExistsDialog.h"
#include "messagebox/ui/LdifImportWarningDialog.h"
#include "messagebox/ui/ReconnectDialog.h"
#include "messagebox/ui/SSLPortChangeDialog.h"
#include "messagebox/ui/SameFileDialog.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "SettingsHome.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace ombrel;
using namespace ombrel::messagebox::ui;
using Store = singletons::ReadWriteFileSingleton;
using test::whenShown;

namespace {

// Looks the text up by the label's object name. A dialog without that label yields "<no message>"
// instead of a null dereference, so a failing comparison shows readable text.
QString messageText(QWidget *dialog)
{
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("message"));
    return label ? label->text() : QStringLiteral("<no message>");
}

// Sets the box outright, not by a click, so false also clears a box that starts ticked. A missing
// box only gives a warning and the drive goes on, which lets answer() press its button in any
// case.
void tick(QWidget *dialog, bool ticked)
{
    if (auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("dontShowThisButton")))
        box->setChecked(ticked);
    else
        qWarning("no check box");
}

// Drives a dialog: records title, message and buttons, ticks its box, presses a button.
struct Seen
{
    // Filled while the dialog is open and compared after exec() has returned. Empty strings and a
    // false iconSet mean that the handler never ran, so such a run cannot pass by accident.
    QString title, message;
    QStringList buttons;
    bool iconSet = false;
};

// Has to be called before exec(), which blocks until the dialog closes: this call only registers a
// handler that runs once a dialog of type T is shown. The handler keeps a reference to seen, so
// that object must outlive the dialog, while ticked and button are copied because they end with
// this call.
template <typename T>
void answer(Seen &seen, bool ticked, const QString &button)
{
    whenShown<T>([&seen, ticked, button](T *d) {
        seen.title = d->windowTitle();
        seen.message = messageText(d);
        seen.buttons = test::pushButtonTexts(d);
        // Asks for a pixmap instead of testing the icon itself: a QIcon made from a file name that
        // does not exist can be non-null and still give no picture.
        seen.iconSet = !d->windowIcon().pixmap(16, 16).isNull();
        // The box has to be set before the button is pressed, since the press ends the dialog and
        // the dialog acts on the state it finds then.
        tick(d, ticked);
        // "Escape" stands for the key. Any other value is taken as the caption of a button.
        if (button == QLatin1String("Escape"))
            QTest::keyClick(d, Qt::Key_Escape);
        else
            test::click(d, button);
    });
}

// Builds a filled-in connection in which only the bind DN varies. The password starts empty, so
// whatever getSavedPassword() gives after a dialog must have been written by that dialog.
std::shared_ptr<connection::ConnectionDO> definition(const QString &bindDN)
{
    return std::make_shared<connection::ConnectionDO>(connection::ConnectionDO::Fields{
        .connectionName = QStringLiteral("lab"),
        .hostName = QStringLiteral("127.0.0.1"),
        .baseDn = QStringLiteral("dc=example,dc=com"),
        .port = QStringLiteral("389"),
        .protocol = QStringLiteral("LDAP v3"),
        .bindDN = bindDN,
        .password = QString(),
        .entryCountLimit = QStringLiteral("100"),
        .timeout = QStringLiteral("5"),
        .filter = QStringLiteral("(objectclass=*)")});
}

} // namespace

// Most tests follow one pattern: register a handler with whenShown() or answer(), run the dialog,
// then compare what the handler recorded. The comparisons stand outside the handlers because a
// failing QCOMPARE only returns from the function it is in; inside a lambda it would leave the
// dialog open.
class tst_PromptDialogs : public QObject
{
    Q_OBJECT
    ombrel::test::SettingsHome home;

private Q_SLOTS:
    // QtTest runs none of the test functions when this one fails, so nothing touches the settings
    // without a valid home for them.
    void initTestCase()
    {
        QVERIFY(home.isValid());
    }
    // Runs before each data row, not only before each function, so a question switched off by one
    // row is asked again in the next.
    void init() { Store::resetForTesting(); }
    // Takes back what workerAsksOverwriteAndNewName() installs, also when that test fails half
    // way, so that later tests do not meet its interaction.
    void cleanup() { ombrel::messagebox::resetInteraction(); }

    // ---- Provide Password ----

    void enterPasswordEnablesOkWhileTyped()
    {
        auto d = definition(QStringLiteral("uid=ann,ou=People,dc=example,dc=com"));
        QString title, dn;
        QStringList states;
        bool iconSet = false;
        // Notes the state of OK three times: with no password (0), after typing "s" (1) and after
        // deleting it again (0). The last step shows that the button follows the field and is not
        // merely switched on by the first key.
        whenShown<EnterPasswordDialog>([&](EnterPasswordDialog *dialog) {
            title = dialog->windowTitle();
            iconSet = !dialog->windowIcon().pixmap(16, 16).isNull();
            dn = dialog->findChild<QLineEdit *>(QStringLiteral("userDNText"))->text();
            auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("passwordText"));
            QPushButton *ok = dialog->getButton(DialogBase::OK);
            states << QString::number(ok->isEnabled());
            QTest::keyClicks(password, QStringLiteral("s"));
            states << QString::number(ok->isEnabled());
            QTest::keyClick(password, Qt::Key_Backspace);
            states << QString::number(ok->isEnabled());
            test::click(dialog, QStringLiteral("Cancel"));
        });
        EnterPasswordDialog dialog(nullptr, d);
        // Cancel gives 1 here, whereas plain QDialog::exec() would give Rejected, which is 0.
        QCOMPARE(dialog.exec(), 1);
        QCOMPARE(title, QStringLiteral("Provide Password"));
        QVERIFY(iconSet);
        QCOMPARE(dn, QStringLiteral("uid=ann,ou=People,dc=example,dc=com"));
        QCOMPARE(states, QStringList({"0", "1", "0"}));
    }

    // OK takes over both fields: the DN changed from ann to bob and the typed password. The
    // password is then usable through getSavedPassword(), but since saving is off,
    // getStoredPassword() stays empty.
    void enterPasswordOkWritesDefinition()
    {
        auto d = definition(QStringLiteral("uid=ann,dc=example,dc=com"));
        whenShown<EnterPasswordDialog>([](EnterPasswordDialog *dialog) {
            auto *dnField = dialog->findChild<QLineEdit *>(QStringLiteral("userDNText"));
            dnField->setText(QStringLiteral("uid=bob,dc=example,dc=com"));
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("passwordText")), QStringLiteral("pw1"));
            test::click(dialog, QStringLiteral("OK"));
        });
        EnterPasswordDialog dialog(nullptr, d);
        QCOMPARE(dialog.exec(), 0);
        QCOMPARE(d->getBindDN(), QStringLiteral("uid=bob,dc=example,dc=com"));
        QVERIFY(!d->isSavePassword());
        QCOMPARE(d->getSavedPassword(), QStringLiteral("pw1"));
        QVERIFY(d->getStoredPassword().isEmpty());
    }

    // The code is 0 just as for OK, so a caller cannot tell the two apart by it. The difference
    // lies in the definition: the text already typed is dropped, and both password and DN stay as
    // they were.
    void continueWithoutPasswordLeavesDefinition()
    {
        auto d = definition(QStringLiteral("uid=ann,dc=example,dc=com"));
        whenShown<EnterPasswordDialog>([](EnterPasswordDialog *dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("passwordText")), QStringLiteral("typed"));
            test::click(dialog, QStringLiteral("Continue without password"));
        });
        EnterPasswordDialog dialog(nullptr, d);
        QCOMPARE(dialog.exec(), 0);
        QVERIFY(d->getSavedPassword().isEmpty());
        QCOMPARE(d->getBindDN(), QStringLiteral("uid=ann,dc=example,dc=com"));
    }

    // ---- Tip, Ldif Import, Confirm Exit: OK with the box ticked switches the question off ----

    void checkBoxDialogs_data()
    {
        // flagAfter true means that the question will be asked again. Of the four ways to leave
        // each dialog only OK with the box ticked clears the flag; a tick followed by Cancel or
        // Escape counts for nothing. Three dialogs times four ways make twelve rows.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("flagAfter");
        for (const char *dialog : {"tip", "ldif", "exit"}) {
            QTest::addRow("%s OK ticked", dialog) << dialog << true << "OK" << 0 << false;
            QTest::addRow("%s OK unticked", dialog) << dialog << false << "OK" << 0 << true;
            QTest::addRow("%s Cancel ticked", dialog) << dialog << true << "Cancel" << 1 << true;
            QTest::addRow("%s Escape ticked", dialog) << dialog << true << "Escape" << 1 << true;
        }
    }
    void checkBoxDialogs()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, ticked);
        QFETCH(QString, button);
        QFETCH(int, code);
        QFETCH(bool, flagAfter);
        Seen seen;
        // -1 is none of the expected codes, so a branch that failed to set the result would show.
        int result = -1;
        bool flag = false;
        if (dialog == QLatin1String("tip")) {
            answer<SSLPortChangeDialog>(seen, ticked, button);
            // The dialog is a temporary that lives until the end of this statement. The flag is
            // read on the next line, when the dialog has closed and is gone.
            result = SSLPortChangeDialog(nullptr).exec();
            flag = Store::getShowSSLTip();
            QCOMPARE(seen.title, QStringLiteral("Tip"));
            QCOMPARE(seen.message, QStringLiteral("You changed the port from default '389', if it is a SSL Connection "
                                                  "please make sure that you check the SSL/TLS checkbox."));
            QVERIFY(seen.iconSet);
        } else if (dialog == QLatin1String("ldif")) {
            answer<LdifImportWarningDialog>(seen, ticked, button);
            result = LdifImportWarningDialog(nullptr).exec();
            flag = Store::getShowLdifTip();
            QCOMPARE(seen.title, QStringLiteral("Ldif Import"));
            QCOMPARE(seen.message,
                     QStringLiteral("No validations are performed during Ldif import, please validate the data after "
                                    "the import and make sure that all the fields are imported correctly. Please "
                                    "click 'OK' to continue or 'Cancel' to stop the import process"));
        } else {
            // The last branch takes every other name, here "exit". Its flag is read straight from
            // the preferences instead of through a getter like the other two.
            answer<ApplicationExitDialog>(seen, ticked, button);
            result = ApplicationExitDialog(nullptr).exec();
            flag = Store::preferences().showConfirmExit;
            QCOMPARE(seen.title, QStringLiteral("Confirm Exit"));
            QCOMPARE(seen.message,
                     QStringLiteral("Are you sure you want to close all connections and exit Ombrel Admin And Reports"));
        }
        QCOMPARE(seen.buttons, QStringList({QStringLiteral("OK"), QStringLiteral("Cancel")}));
        QCOMPARE(result, code);
        QCOMPARE(flag, flagAfter);
    }

    // serializePreferences() writes the cleared flag and resetForTesting() drops the state in
    // memory, as a restart would, so the false found afterwards has to come from what was written.
    // The written settings stay in home: a test added after this one cannot count on the exit
    // question being switched on.
    void clearedExitQuestionLastsAfterRestart()
    {
        Seen seen;
        answer<ApplicationExitDialog>(seen, true, QStringLiteral("OK"));
        QCOMPARE(ApplicationExitDialog(nullptr).exec(), 0);
        Store::serializePreferences();
        Store::resetForTesting();
        QVERIFY(!Store::preferences().showConfirmExit);
    }

    // ---- Are you sure? ----

    void copyCutDeleteConfirm_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("cleared");
        QTest::addColumn<QString>("icon");
        // The question text itself decides which case the dialog handles, so the rows use the
        // dialog's own constants. A retyped text that differs by one blank would pick another
        // case.
        const QString move = CopyCutDeleteConfirmDialog::moveQuestion;
        const QString del = CopyCutDeleteConfirmDialog::deleteEntriesQuestion;
        const QString attr = CopyCutDeleteConfirmDialog::deleteAttributeQuestion;
        const QString copy = CopyCutDeleteConfirmDialog::copyQuestion;
        QTest::newRow("move") << move << "Yes" << 0 << "move" << "images/Paste_16x16.gif";
        QTest::newRow("delete entries") << del << "Yes" << 0 << "delete" << "images/Delete_16x16.gif";
        QTest::newRow("delete attribute") << attr << "Yes" << 0 << "attribute" << "images/Delete_16x16.gif";
        QTest::newRow("copy") << copy << "Yes" << 0 << "copy" << "images/Copy_16x16.gif";
        // Shows that the match is exact: without its trailing blank the move question is no longer
        // recognised and falls through to the copy case, so the copy flag is cleared and the copy
        // icon is used.
        QTest::newRow("move text without its blank") << move.trimmed() << "Yes" << 0 << "copy"
                                                      << "images/Copy_16x16.gif";
        // The box is ticked in this row and the next as well; leaving by No or Escape must still
        // keep all four flags.
        QTest::newRow("No clears nothing") << del << "No" << 1 << "" << "images/Delete_16x16.gif";
        QTest::newRow("Escape clears nothing") << move << "Escape" << 1 << "" << "images/Paste_16x16.gif";
    }
    void copyCutDeleteConfirm()
    {
        QFETCH(QString, question);
        QFETCH(QString, button);
        QFETCH(int, code);
        QFETCH(QString, cleared);
        QFETCH(QString, icon);
        // Checks both directions at once: the move and delete-entries questions end with a blank,
        // and the other texts do not. The trimmed move text differs from the constant, so for it
        // both sides are false and the check holds.
        QVERIFY(question.endsWith(QLatin1Char(' ')) == (question == CopyCutDeleteConfirmDialog::moveQuestion
                                                       || question == CopyCutDeleteConfirmDialog::deleteEntriesQuestion));
        Seen seen;
        answer<CopyCutDeleteConfirmDialog>(seen, true, button);
        QCOMPARE(CopyCutDeleteConfirmDialog(nullptr, question).exec(), code);
        QCOMPARE(seen.title, QStringLiteral("Are you sure?"));
        QCOMPARE(seen.message, question);
        QCOMPARE(seen.buttons, QStringList({QStringLiteral("Yes"), QStringLiteral("No")}));
        QVERIFY(seen.iconSet);
        QCOMPARE(CopyCutDeleteConfirmDialog::iconPathFor(question), icon);
        // The four comparisons together require that the row's own flag is cleared and no other.
        // For "move" the first getter must give false and the other three true; for an empty name
        // all four must give true.
        QCOMPARE(Store::getConfirmElementMove(), cleared != QLatin1String("move"));
        QCOMPARE(Store::getConfirmElementDelete(), cleared != QLatin1String("delete"));
        QCOMPARE(Store::getConfirmAttributeDelete(), cleared != QLatin1String("attribute"));
        QCOMPARE(Store::getConfirmElementCopy(), cleared != QLatin1String("copy"));
    }

    // The two confirmations have a fixed size: 416 x 192 for "Are you sure?", the size of
    // its contents for "Confirm Exit".
    void confirmationsAreFixedSize()
    {
        CopyCutDeleteConfirmDialog confirm(nullptr, CopyCutDeleteConfirmDialog::deleteEntriesQuestion);
        // The dialog is shown before it is measured, because Qt settles the layout and the final
        // size of a window on showing it.
        confirm.show();
        // Equal minimum and maximum sizes are what keeps the user from resizing a window. The
        // width is compared exactly, while 192 is only a lower bound for the height, so taller
        // contents are accepted.
        QCOMPARE(confirm.minimumSize(), confirm.maximumSize());
        QCOMPARE(confirm.width(), 416);
        QVERIFY(confirm.height() >= 192);
        ApplicationExitDialog exit(nullptr);
        exit.show();
        QCOMPARE(exit.minimumSize(), exit.maximumSize());
    }

    // One convention for every dialog: exec() gives the program's return code (OK 0, Cancel 1,
    // the dialog's own ids), while Qt's signals and result keep Qt's meaning: accepted() after
    // OK, rejected() after Cancel or Escape, neither after another id.
    void returnCodesAndQtSignals_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("accepted");
        QTest::addColumn<int>("rejected");
        QTest::addColumn<int>("qtResult");
        // The two number schemes cross here: exec() gives 0 for OK while result() is
        // QDialog::Accepted, which is 1. In the rows with Cancel it is the other way round, 1
        // against 0, so a caller must not compare exec() with Qt's constants.
        QTest::newRow("exit OK") << "exit" << "OK" << 0 << 1 << 0 << int(QDialog::Accepted);
        QTest::newRow("exit Cancel") << "exit" << "Cancel" << 1 << 0 << 1 << int(QDialog::Rejected);
        QTest::newRow("exit Escape") << "exit" << "Escape" << 1 << 0 << 1 << int(QDialog::Rejected);
        QTest::newRow("confirm Yes") << "confirm" << "Yes" << 0 << 1 << 0 << int(QDialog::Accepted);
        QTest::newRow("confirm No") << "confirm" << "No" << 1 << 0 << 1 << int(QDialog::Rejected);
        // An id of the dialog's own goes through unchanged to both exec() and result(). As 9997 is
        // neither Accepted nor Rejected, only finished() is emitted.
        QTest::newRow("overwrite Yes To All") << "overwrite" << "Yes To All" << 9997 << 0 << 0 << 9997;
        QTest::newRow("overwrite Cancel") << "overwrite" << "Cancel" << 1 << 0 << 1 << int(QDialog::Rejected);
    }
    void returnCodesAndQtSignals()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, button);
        QFETCH(int, code);
        QFETCH(int, accepted);
        QFETCH(int, rejected);
        QFETCH(int, qtResult);
        // Held through the common base, so the same checks serve all three dialogs. The dialog
        // outlives exec() because getReturnCode() and result() are read afterwards.
        std::unique_ptr<DialogBase> d;
        if (dialog == QLatin1String("exit"))
            d = std::make_unique<ApplicationExitDialog>(nullptr);
        else if (dialog == QLatin1String("confirm"))
            d = std::make_unique<CopyCutDeleteConfirmDialog>(nullptr, CopyCutDeleteConfirmDialog::copyQuestion);
        else
            d = std::make_unique<FileExistsDialog>(nullptr);
        // The spies have to be connected before exec(), since the signals are emitted before it
        // returns.
        QSignalSpy acceptedSpy(d.get(), &QDialog::accepted);
        QSignalSpy rejectedSpy(d.get(), &QDialog::rejected);
        QSignalSpy finishedSpy(d.get(), &QDialog::finished);
        Seen seen;
        answer<DialogBase>(seen, false, button);
        QCOMPARE(d->exec(), code);
        QCOMPARE(d->getReturnCode(), code);
        QCOMPARE(acceptedSpy.size(), accepted);
        QCOMPARE(rejectedSpy.size(), rejected);
        QCOMPARE(d->result(), qtResult);
        // One close must give one finished(), carrying Qt's result and not the program's code: for
        // "exit OK" the argument is 1 although exec() gave 0.
        QCOMPARE(finishedSpy.size(), 1);
        QCOMPARE(finishedSpy.at(0).at(0).toInt(), qtResult);
    }

    // ---- Connect Error ----

    void reconnectPrompt_data()
    {
        // Escape has to count as Close: code 1 and no call of the reconnect function.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("reconnects");
        QTest::newRow("Reconnect") << "Reconnect" << 0 << 1;
        QTest::newRow("Close") << "Close" << 1 << 0;
        QTest::newRow("Escape") << "Escape" << 1 << 0;
    }
    void reconnectPrompt()
    {
        QFETCH(QString, button);
        QFETCH(int, code);
        QFETCH(int, reconnects);
        int calls = 0;
        Seen seen;
        // Starts as true, so the check below fails too when the handler never runs.
        bool modal = true;
        // Two handlers wait for the same dialog. This one only looks at the modality; the one
        // registered by answer() presses the button. Both ways of being modal are tested, the flag
        // and the window modality.
        whenShown<ReconnectDialog>([&](ReconnectDialog *d) { modal = d->isModal() || d->windowModality() != Qt::NonModal; });
        answer<ReconnectDialog>(seen, false, button);
        // The dialog calls the function it was given by itself. Counting the calls shows that
        // Reconnect runs it exactly once and that Close and Escape do not run it.
        ReconnectDialog dialog(nullptr, [&calls] { ++calls; });
        QCOMPARE(dialog.exec(), code);
        QCOMPARE(calls, reconnects);
        QVERIFY(!modal);
        QCOMPARE(seen.title, QStringLiteral("Connect Error"));
        QCOMPARE(seen.message, QStringLiteral("Connect Error \nThe server closed the connection."));
        QCOMPARE(seen.buttons, QStringList({QStringLiteral("Reconnect"), QStringLiteral("Close")}));
        // The button captioned "Reconnect" is the one with the id OK, which is why it gives 0 and
        // is looked up under that id.
        QVERIFY(dialog.getButton(DialogBase::OK)->isDefault());
    }

    // ---- Confirm (overwrite) ----

    void fileExists_data()
    {
        // Each of the four answers has a code of its own, apart from the 1 of Cancel. The row
        // "Enter" expects the code of No, so pressing Enter without reading overwrites nothing,
        // and the close box counts as Cancel.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::newRow("Yes") << "Yes" << 9998;
        QTest::newRow("No") << "No" << 9996;
        QTest::newRow("Yes To All") << "Yes To All" << 9997;
        QTest::newRow("No To All") << "No To All" << 9995;
        QTest::newRow("Cancel") << "Cancel" << 1;
        QTest::newRow("Enter answers No") << "Enter" << 9996;
        QTest::newRow("close box") << "close" << 1;
    }
    void fileExists()
    {
        QFETCH(QString, button);
        QFETCH(int, code);
        QString title, question, note;
        QStringList buttons;
        // "Enter" and "close" are no captions but actions of their own: the key goes to the
        // dialog, which picks its default button, and close() acts like the window's close box.
        whenShown<FileExistsDialog>([&](FileExistsDialog *d) {
            title = d->windowTitle();
            question = messageText(d);
            note = d->findChild<QLabel *>(QStringLiteral("note"))->text();
            buttons = test::pushButtonTexts(d);
            if (button == QLatin1String("Enter"))
                QTest::keyClick(d, Qt::Key_Return);
            else if (button == QLatin1String("close"))
                d->close();
            else
                test::click(d, button);
        });
        FileExistsDialog dialog(nullptr);
        dialog.setLabelText(QStringLiteral("cn=Ann,ou=People,o=lab exists. Overwrite?"));
        QCOMPARE(dialog.exec(), code);
        QCOMPARE(title, QStringLiteral("Confirm"));
        QCOMPARE(question, QStringLiteral("cn=Ann,ou=People,o=lab exists. Overwrite?"));
        // Compared letter for letter, including the two blanks in "entries  under".
        QCOMPARE(note, QStringLiteral("Note: Please make the selection very carefully because overwrite will remove "
                                      "all the child entries  under this (Destination) entry (if any) and will "
                                      "create new (if any)."));
        QCOMPARE(buttons, QStringList({"Yes", "No", "Yes To All", "No To All", "Cancel"}));
    }

    // ---- DN Conflict ----

    void dnConflictPreviewAndChecks()
    {
        // Drives the name field through four values and notes after each what the dialog derives
        // from it. The preview is built as first part, "=", escaped value, "," and parent DN, so
        // "Ann" gives "cn=Ann,ou=People,o=lab".
        QString title, firstPreview, label;
        QStringList steps;  // preview | OK enabled | message, after each edit
        bool okAtStart = false;
        whenShown<SameFileDialog>([&](SameFileDialog *d) {
            title = d->windowTitle();
            label = d->findChild<QPlainTextEdit *>(QStringLiteral("labelText"))->toPlainText();
            auto *value = d->findChild<QLineEdit *>(QStringLiteral("text"));
            auto *preview = d->findChild<QLineEdit *>(QStringLiteral("text_1"));
            auto *error = d->findChild<QLabel *>(QStringLiteral("errorLabel"));
            QPushButton *ok = d->getButton(DialogBase::OK);
            firstPreview = preview->text();
            okAtStart = ok->isEnabled();
            // setText() emits its signal before it returns, so the preview, the button and the
            // message are already up to date on the next line and no waiting is needed.
            auto step = [&](const QString &text) {
                value->setText(text);
                steps << preview->text() + QLatin1Char('|') + QString::number(ok->isEnabled()) + QLatin1Char('|')
                             + error->text();
            };
            // An empty value is refused and "Ann" gives back the taken DN, so it is refused as
            // well. "ann" differs only in case and is accepted, with the message cleared. "Smith,
            // John" comes last because it is also the value that OK hands back.
            step(QString());
            step(QStringLiteral("Ann"));
            step(QStringLiteral("ann"));
            step(QStringLiteral("Smith, John"));
            test::click(d, QStringLiteral("OK"));
        });
        SameFileDialog dialog(nullptr, QStringLiteral("Cancel Copy"));
        dialog.setLabelText(QStringLiteral("An entry with this name exists already."));
        dialog.setTextString(QStringLiteral("Copy of Ann"));
        dialog.setFirstPart(QStringLiteral("cn"));
        dialog.setParentDn(QStringLiteral("ou=People,o=lab"));
        // The DN that is already taken. The dialog refuses a value whose DN equals this one; the
        // proposed "Copy of Ann" differs from it, so OK is enabled from the start.
        dialog.setBeforeDn(QStringLiteral("cn=Ann,ou=People,o=lab"));
        QCOMPARE(dialog.exec(), 0);
        QCOMPARE(title, QStringLiteral("DN Conflict"));
        QCOMPARE(label, QStringLiteral("An entry with this name exists already."));
        QCOMPARE(firstPreview, QStringLiteral("cn=Copy of Ann,ou=People,o=lab"));
        QVERIFY(okAtStart);
        QCOMPARE(steps, QStringList({
                            QStringLiteral("cn=,ou=People,o=lab|0|Names cannot be empty"),
                            QStringLiteral("cn=Ann,ou=People,o=lab|0|You must use a different name"),
                            QStringLiteral("cn=ann,ou=People,o=lab|1|"),
                            // The value is escaped in the DN it gives (RFC 4514).
                            QStringLiteral("cn=Smith\\, John,ou=People,o=lab|1|"),
                        }));
        // The text comes back as typed and the preview in its escaped form. A caller that needs a
        // DN has to take the preview and not join the parts itself.
        QCOMPARE(dialog.getTextString(), QStringLiteral("Smith, John"));
        QCOMPARE(dialog.getPreviewString(), QStringLiteral("cn=Smith\\, John,ou=People,o=lab"));
    }

    void dnConflictComparesDnsNotTexts()
    {
        // The server spells the taken DN its own way (slapd writes "\2C" for a comma, and
        // blanks after separators are no part of a DN): the typed value still gives it back.
        QStringList steps;
        whenShown<SameFileDialog>([&](SameFileDialog *d) {
            auto *value = d->findChild<QLineEdit *>(QStringLiteral("text"));
            auto *error = d->findChild<QLabel *>(QStringLiteral("errorLabel"));
            // "Smith, John" gives cn=Smith\, John,ou=People,o=lab, the same DN as the taken one
            // despite its "CN", "\2C" and blanks, so it is refused. One letter less is free, and
            // so is the lower-case spelling: the attribute name is compared without regard to
            // case, the value is not. Returning to the first value shows that the refusal comes
            // back.
            for (const QString &text : {QStringLiteral("Smith, John"), QStringLiteral("Smith, Joh"),
                                        QStringLiteral("smith, john"), QStringLiteral("Smith, John")}) {
                value->setText(text);
                steps << QString::number(d->getButton(DialogBase::OK)->isEnabled()) + QLatin1Char('|') + error->text();
            }
            test::click(d, QStringLiteral("Cancel"));
        });
        SameFileDialog dialog(nullptr, QStringLiteral("Cancel Move"));
        // Only a free value to start with; the handler replaces it before anything is noted.
        dialog.setTextString(QStringLiteral("x"));
        dialog.setFirstPart(QStringLiteral("cn"));
        dialog.setParentDn(QStringLiteral("ou=People,o=lab"));
        dialog.setBeforeDn(QStringLiteral("CN=Smith\\2C John, ou=People, o=lab"));
        dialog.exec();
        QCOMPARE(steps, QStringList({QStringLiteral("0|You must use a different name"), QStringLiteral("1|"),
                                     QStringLiteral("1|"), QStringLiteral("0|You must use a different name")}));
    }

    void dnConflictButtons_data()
    {
        // The third button gets its caption from the constructor and has the code 7, which lets a
        // caller tell stopping the whole move from cancelling this one name. The close box gives
        // the same code as Cancel.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::newRow("OK") << "OK" << 0;
        QTest::newRow("Cancel") << "Cancel" << 1;
        QTest::newRow("Cancel Move") << "Cancel Move" << 7;
        QTest::newRow("close box") << "close" << 1;
    }
    void dnConflictButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, code);
        QStringList buttons;
        whenShown<SameFileDialog>([&](SameFileDialog *d) {
            buttons = test::pushButtonTexts(d);
            if (button == QLatin1String("close"))
                d->close();
            else
                test::click(d, button);
        });
        SameFileDialog dialog(nullptr, QStringLiteral("Cancel Move"));
        QCOMPARE(dialog.exec(), code);
        QCOMPARE(buttons, QStringList({"OK", "Cancel", "Cancel Move"}));
    }

    // A copy running on a worker asks and waits for the answers.
    void workerAsksOverwriteAndNewName()
    {
        // Registers the interaction that current() hands to the worker below; cleanup() takes it
        // back after the test.
        messagebox::ui::DialogInteraction::install();
        // Both answers start as Cancel, which is not what the test expects, so an unanswered
        // question cannot pass.
        auto overwrite = messagebox::OverwritePrompt::OverwriteAnswer::Cancel;
        auto newName = messagebox::NewNamePrompt::NewNameAnswer::Cancel;
        messagebox::NewNamePrompt::Question question;
        question.labelText = QStringLiteral("taken");
        question.textString = QStringLiteral("Ann");
        question.firstPart = QStringLiteral("cn");
        question.parentDn = QStringLiteral("o=lab");
        question.beforeDn = QStringLiteral("cn=Ann,o=lab");
        question.cancelAllButtonString = QStringLiteral("Cancel Copy");
        // The handler for the second prompt is registered inside the first one. It is in time
        // although the click comes before it: the handler occupies the GUI thread, so the next
        // prompt cannot be shown until it returns.
        whenShown<FileExistsDialog>([](FileExistsDialog *d) {
            test::click(d, QStringLiteral("Yes To All"));
            whenShown<SameFileDialog>([](SameFileDialog *s) {
                // A plus sign separates the parts of a multi-valued RDN, so the value has to be
                // escaped: "Ann+2" gives the new DN cn=Ann\+2,o=lab.
                s->findChild<QLineEdit *>(QStringLiteral("text"))->setText(QStringLiteral("Ann+2"));
                test::click(s, QStringLiteral("OK"));
            });
        });
        // The two questions are asked one after the other from the worker, and each call blocks
        // until its answer is there. The lambda writes to locals of this test, which are read only
        // after the thread has finished.
        QThread *worker = QThread::create([&] {
            overwrite = messagebox::OverwritePrompt::current()->askOverwrite(QStringLiteral("overwrite?"));
            newName = messagebox::NewNamePrompt::current()->askNewName(question);
        });
        worker->start();
        // Has to be a wait that keeps the event loop running: the prompts appear on this thread,
        // so a plain worker->wait() would block them and both threads would wait for each other.
        QTRY_VERIFY(worker->isFinished());
        delete worker;
        QCOMPARE(overwrite, messagebox::OverwritePrompt::OverwriteAnswer::YesToAll);
        QCOMPARE(newName, messagebox::NewNamePrompt::NewNameAnswer::Ok);
        // The question is also the way back: on Ok the chosen text replaces the proposed one, and
        // newDn holds the finished DN.
        QCOMPARE(question.textString, QStringLiteral("Ann+2"));
        QCOMPARE(question.newDn, QStringLiteral("cn=Ann\\+2,o=lab"));
    }

    // The images exist under the names the dialogs use (a wrong name gives no image).
    void dialogImagesLoad()
    {
        // A picture that was not found gives a null pixmap of size 0 x 0, so comparing the size
        // catches a misspelt name.
        for (const char *name : {"images/Bind_16x16.gif", "images/Tips_16x16.gif", "images/Paste_16x16.gif",
                                 "images/Delete_16x16.gif", "images/Copy_16x16.gif"})
            QCOMPARE(DialogImages::icon(QLatin1String(name)).pixmap(16, 16).size(), QSize(16, 16));
        // The counter-check: an unknown name has to give no picture at all, or the sizes above
        // would prove nothing.
        QVERIFY(DialogImages::icon(QStringLiteral("images/None_16x16.gif")).pixmap(16, 16).isNull());
    }

    // The unattended run's default never prompts and refuses.
    void defaultInteractionRefuses()
    {
        // No handler is registered here because no dialog may appear. The question is left empty,
        // so the refusal does not depend on what is asked.
        ombrel::messagebox::resetInteraction();
        messagebox::NewNamePrompt::Question question;
        QCOMPARE(messagebox::OverwritePrompt::current()->askOverwrite(QStringLiteral("q")), messagebox::OverwritePrompt::OverwriteAnswer::Cancel);
        QCOMPARE(messagebox::NewNamePrompt::current()->askNewName(question), messagebox::NewNamePrompt::NewNameAnswer::Cancel);
    }

    // A prompt whose parent window deletes itself while the prompt is open (a progress window
    // closing when its job ends) goes with it: the call returns its "no answer" value and
    // nothing is freed twice (a prompt made on the stack was destroyed a second time).
    void promptSurvivesItsParentGoing_data()
    {
        // One row for each kind of prompt, named after the method that is called for it.
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"notify", "ask", "showError", "askErrorOrAbort", "askOverwrite",
                                 "askNewName", "showReconnect"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void promptSurvivesItsParentGoing()
    {
        QFETCH(QString, kind);
        // Called directly and on this thread, without being registered, so that only the prompt's
        // own lifetime is at stake.
        DialogInteraction interaction;
        // Made with new and never deleted here: the handler below schedules the deletion, which a
        // window on the stack would not survive.
        auto *window = new QWidget;
        window->setWindowTitle(QStringLiteral("Copying entries"));
        window->show();
        QApplication::setActiveWindow(window);
        // The interaction gets no parent as an argument, and the handler below expects this window
        // to be it, so the window must be active before the prompt is asked for.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QPointer<QWidget> watched(window);
        // Once the prompt is up, its parent deletes itself, as a progress window does.
        whenShown<QDialog>([&](QDialog *prompt) {
            // Guards the premise of the test: were the prompt not a child of the window, deleting
            // the window would not take it along and the test would show nothing.
            QCOMPARE(prompt->parentWidget(), window);
            // The deletion waits until control is back in the event loop. It therefore does not
            // happen inside this handler but while the prompt is still up, and the prompt is
            // destroyed as a child of the window.
            window->deleteLater();
        });
        const messagebox::Status status(messagebox::Status::ERROR, QStringLiteral("ombrel"), 1, QStringLiteral("Refused"));
        // Where the call has a "no answer" value it is compared: -1 for ask() and Cancel for the
        // two prompts about names. For the other kinds the test is that the call returns at all,
        // with nobody pressing a button.
        if (kind == QLatin1String("notify"))
            interaction.notify(messagebox::Messages::Severity::Error, QStringLiteral("Copy Error"), QStringLiteral("Refused"));
        else if (kind == QLatin1String("ask"))
            QCOMPARE(interaction.ask(QStringLiteral("Move"), QStringLiteral("Go on?"), {QStringLiteral("Continue")}), -1);
        else if (kind == QLatin1String("showError"))
            interaction.showError(QStringLiteral("Copy Error"), QStringLiteral("Refused"), status);
        else if (kind == QLatin1String("askErrorOrAbort"))
            interaction.askErrorOrAbort(QStringLiteral("Copy Error"), QStringLiteral("Refused"), status);
        else if (kind == QLatin1String("askOverwrite"))
            QCOMPARE(interaction.askOverwrite(QStringLiteral("cn=a already exists, Overwrite?")),
                     messagebox::OverwritePrompt::OverwriteAnswer::Cancel);
        else if (kind == QLatin1String("askNewName")) {
            messagebox::NewNamePrompt::Question question{.labelText = QStringLiteral("DN Conflict"), .textString = QStringLiteral("a"),
                                             .firstPart = QStringLiteral("cn"), .parentDn = QStringLiteral("dc=example,dc=com"),
                                             .beforeDn = QStringLiteral("cn=a,dc=example,dc=com"),
                                             .cancelAllButtonString = QStringLiteral("Cancel Copy"), .newDn = {}};
            QCOMPARE(interaction.askNewName(question), messagebox::NewNamePrompt::NewNameAnswer::Cancel);
        } else
            interaction.showReconnect();
        // The pointer becomes null when the window is destroyed. Waiting with the event loop
        // running lets a deletion that is still pending take place, also when the call came back
        // before it.
        QTRY_VERIFY(watched.isNull());
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_PromptDialogs)
#include "tst_PromptDialogs.moc"
