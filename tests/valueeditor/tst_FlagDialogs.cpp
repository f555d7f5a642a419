// test-labels: gui
// The six account-flag editors opened as the attribute table opens them: titles, buttons,
// sizes, what the boxes show, and the value "Submit" gives. Bits that no box shows survive.
#include "EditorDriver.h"

#include "valueeditor/ui/GroupTypeDialog.h"
#include "valueeditor/ui/UserAccountControlDialog.h"

#include <QApplication>
#include <QScopeGuard>
#include <QtTest>

using namespace ombrel;
using test::editValue;

// Works the flag and choice dialogs on fixed values, without a directory. submit() and
// cancelKeepsTheStoredValue() are table-driven: each row names an editor, a stored value and the
// steps to carry out, and test::editValue opens the dialog, runs them and closes it. The remaining
// tests build dialogs directly to look at window sizes, labels and state that the driver's outcome
// does not carry. No state is shared between tests, except that the size test changes the
// application font and puts it back.
class tst_FlagDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Steps run from left to right. "tick", "untick" and "click" act on the dialog; "ticked",
    // "unticked", "disabled" and "size" only check it, so their place in the list decides which
    // state they see.
    void submit_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("result");
        const QString uac = QStringLiteral("AD UserAccountControl Editor");
        const QString uacTitle = QStringLiteral("userAccountControl Editor");
        // 512 is the NORMAL_ACCOUNT bit alone. Its box belongs to the further options, hence the
        // click before it is checked, and the two sizes show the window growing for that pane.
        QTest::newRow("uac normal account")
            << uac << "512"
            << QStringList{"unticked:Account is disabled (ACCOUNTDISABLE)", "size:512x514", "click:More Options >>",
                           "ticked:Typical User Account (NORMAL_ACCOUNT)", "size:512x760"}
            << uacTitle << "512";
        // 66050 is 65536 + 512 + 2. Clearing ACCOUNTDISABLE takes away the 2 and leaves 66048.
        QTest::newRow("uac enable account") << uac << "66050"
                                            << QStringList{"ticked:Password never expires (DONT_EXPIRE_PASSWD)",
                                                           "untick:Account is disabled (ACCOUNTDISABLE)"}
                                            << uacTitle << "66048";
        // 576 is 512 + 64, and no box stands for 64. A result put together from the boxes alone
        // would come out as 512.
        QTest::newRow("uac bit without box") << uac << "576" << QStringList{} << uacTitle << "576";
        // The lockout box shows its bit but cannot be changed, and the 16 still has to be part of
        // the result.
        QTest::newRow("uac locked") << uac << "16"
                                    << QStringList{"ticked:Account is Locked (LOCKOUT)",
                                                   "disabled:Account is Locked (LOCKOUT)",
                                                   "disabled:Password is expired (PASSWORD_EXPIRED)"}
                                    << uacTitle << "16";
        // Closing the pane must not lose what was ticked in it: 512 + 524288 for the delegation
        // bit gives 524800.
        QTest::newRow("uac option kept after less options")
            << uac << "512"
            << QStringList{"click:More Options >>", "tick:Trusted for Delegation (TRUSTED_FOR_DELEGATION)",
                           "click:<< Less Options", "size:512x514"}
            << uacTitle << "524800";
        // 67112960 is 67108864 + 4096. The 4096 ticks the workstation box, and the high bit has to
        // come through unchanged.
        QTest::newRow("uac read-only DC account kept")
            << uac << "67112960"
            << QStringList{"click:More Options >>", "ticked:Workstation Trust Account (WORKSTATION_TRUST_ACCOUNT )"}
            << uacTitle << "67112960";
        // Text that is no number counts as 0, so the single tick gives 1 and nothing of "abc" is
        // left.
        QTest::newRow("uac unreadable opens at 0")
            << uac << "abc" << QStringList{"tick:Logon script will be run (SCRIPT)"} << uacTitle << "1";
        QTest::newRow("samba padded") << "Samba Account Flags"
                                      << "[UX         ]"
                                      << QStringList{"ticked:Normal User Account [U]",
                                                     "ticked:Password does not expire [X]",
                                                     "unticked:Account is Disabled [D]"}
                                      << "sambaAcctFlags"
                                      << "[UX]";
        // Flag letters are case-sensitive. The unknown letters tick no box and, unlike unknown
        // bits in userAccountControl, are dropped on "Submit".
        QTest::newRow("samba lower case ticks nothing")
            << "Samba Account Flags"
            << "[ux]" << QStringList{"unticked:Normal User Account [U]"} << "sambaAcctFlags"
            << "[]";
        // X is ticked before D, but the result is "[DX]": the letters follow the dialog's fixed
        // order and not the order of the clicks. The empty stored value opens with no flags.
        QTest::newRow("samba order") << "Samba Account Flags"
                                     << ""
                                     << QStringList{"tick:Password does not expire [X]", "tick:Account is Disabled [D]"}
                                     << "sambaAcctFlags"
                                     << "[DX]";
        // 1 for complexity plus 8 for the administrators' lockout gives 9.
        QTest::newRow("pwdProperties") << "Password Properties Editor"
                                       << "1"
                                       << QStringList{"ticked:DOMAIN_PASSWORD_COMPLEX (Complex Password)",
                                                      "tick:DOMAIN_LOCKOUT_ADMINS"}
                                       << "PwdProperties Editor"
                                       << "9";
        // 65 is 64 + 1; taking the 1 away must leave the 64, which the row expects to be kept
        // although it was not touched.
        QTest::newRow("pwdProperties high bit kept")
            << "Password Properties Editor"
            << "65" << QStringList{"untick:DOMAIN_PASSWORD_COMPLEX (Complex Password)"} << "PwdProperties Editor"
            << "64";
        // The value is a signed 32-bit number: the top bit, -2147483648, means security, and
        // adding 2 for global gives -2147483646.
        QTest::newRow("groupType global security")
            << "Group Type Editor"
            << "-2147483646" << QStringList{"ticked:Global", "ticked:Security"} << "groupType Editor"
            << "-2147483646";
        // The scopes exclude each other, so universal (8) replaces global (2), and distribution
        // clears the top bit. What remains is 8.
        QTest::newRow("groupType to universal distribution")
            << "Group Type Editor"
            << "-2147483646" << QStringList{"click:Universal", "click:Distribution"} << "groupType Editor"
            << "8";
        // 1 is no scope that can be chosen here, so it is kept when global and security are added:
        // -2147483648 + 2 + 1 = -2147483645.
        QTest::newRow("groupType builtin kept")
            << "Group Type Editor"
            << "1" << QStringList{"ticked:Distribution", "click:Global", "click:Security"} << "groupType Editor"
            << "-2147483645";
        // -2147483630 is the top bit + 16 + 2; the 16 stays although scope and kind are taken from
        // the buttons.
        QTest::newRow("groupType app bit kept")
            << "Group Type Editor"
            << "-2147483630" << QStringList{"ticked:Global", "ticked:Security"} << "groupType Editor"
            << "-2147483630";
        QTest::newRow("sAMAccountType user")
            << "AD SAMAccountType Editor"
            << "805306368" << QStringList{"ticked:SAM_NORMAL_USER_ACCOUNT"} << "sAMAccountType Editor"
            << "805306368";
        // The account type is one choice out of a list and not a set of bits, so an unknown number
        // selects nothing and gives 0 instead of being carried along.
        QTest::newRow("sAMAccountType unknown")
            << "AD SAMAccountType Editor"
            << "12345" << QStringList{"unticked:SAM_DOMAIN_OBJECT"} << "sAMAccountType Editor"
            << "0";
        QTest::newRow("sAMAccountType empty") << "AD SAMAccountType Editor"
                                              << "" << QStringList{} << "sAMAccountType Editor"
                                              << "0";
        // 1105 matches none of the offered groups, so nothing is selected at first; the click then
        // supplies 513, the number of Domain Users.
        QTest::newRow("primaryGroupID unknown")
            << "Primary Group Id Editor"
            << "1105" << QStringList{"unticked:Domain Users", "click:Domain Users"} << "Primary Group Id Editor"
            << "513";
        QTest::newRow("primaryGroupID computers")
            << "Primary Group Id Editor"
            << "515" << QStringList{"ticked:Domain Computers"} << "Primary Group Id Editor"
            << "515";
    }
    void submit()
    {
        QFETCH(QString, editor);
        QFETCH(QString, stored);
        QFETCH(QStringList, steps);
        QFETCH(QString, title);
        QFETCH(QString, result);
        QStringList failures;
        QStringList buttons;
        const auto outcome =
            editValue(editor, stored, steps, QStringLiteral("Submit"), &failures, [&buttons](QWidget *d) {
                const QStringList all = test::pushButtonTexts(d);
                // Only the last two push buttons are compared, because some dialogs have others
                // before them, such as "More Options >>".
                buttons = all.mid(all.size() - 2);
            });
        // Checked first, so that an editor that opened no dialog is reported as such and not as a
        // wrong title or value.
        QVERIFY(outcome.dialogSeen);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QCOMPARE(outcome.title, title);
        QCOMPARE(buttons, (QStringList{"Submit", "Cancel"}));
        QCOMPARE(outcome.value.toString(), result);
        // The cell has to hand over its value exactly once for each "Submit"; a second time would
        // mean a repeated change for whoever listens.
        QCOMPARE(outcome.applied, 1);
    }

    // One row for each of the six editors, each with a step that would alter the result if
    // "Submit" followed.
    void cancelKeepsTheStoredValue_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("change");
        QTest::newRow("uac") << "AD UserAccountControl Editor"
                             << "66050"
                             << "untick:Account is disabled (ACCOUNTDISABLE)";
        // The padded text is chosen on purpose: "Submit" would shorten it to the bare flags, so
        // getting the blanks back proves that "Cancel" does not rewrite the value.
        QTest::newRow("samba") << "Samba Account Flags"
                               << "[U          ]"
                               << "tick:Account is Disabled [D]";
        QTest::newRow("pwdProperties") << "Password Properties Editor"
                                       << "1"
                                       << "tick:DOMAIN_LOCKOUT_ADMINS";
        QTest::newRow("sAMAccountType") << "AD SAMAccountType Editor"
                                        << "805306368"
                                        << "click:SAM_ALIAS_OBJECT";
        QTest::newRow("groupType") << "Group Type Editor"
                                   << "-2147483646"
                                   << "click:Universal";
        QTest::newRow("primaryGroupID") << "Primary Group Id Editor"
                                        << "513"
                                        << "click:Domain Guests";
    }
    void cancelKeepsTheStoredValue()
    {
        QFETCH(QString, editor);
        QFETCH(QString, stored);
        QFETCH(QString, change);
        QStringList failures;
        const auto outcome = editValue(editor, stored, {change}, QStringLiteral("Cancel"), &failures);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        // Compared as a QVariant holding a string, so the cell's original text is expected and not
        // a number made from it.
        QCOMPARE(outcome.value, QVariant(stored));
    }

    // Both dialogs are alive at once and the first is read only after the second was built. If
    // they shared their flags, the second would have turned the first into a global security
    // group.
    void groupTypeStateBelongsToEachDialog()
    {
        valueeditor::ui::GroupTypeDialog universal(nullptr, QStringLiteral("8"));
        valueeditor::ui::GroupTypeDialog global(nullptr, QStringLiteral("-2147483646"));
        QVERIFY(universal.universalFlag() && !universal.securityFlag());
        QCOMPARE(universal.generateLdapAccountInt(), 8);
        QCOMPARE(global.generateLdapAccountInt(), -2147483646);
    }

    // The userAccountControl window is 512 × 514, and 512 × 760 with its further options,
    // also with a desktop font larger than the test's own (whose labels are wider than 512).
    void userAccountControlSizes_data()
    {
        QTest::addColumn<int>("pointSize");  // 0: the application's font as it is
        QTest::newRow("the test's font") << 0;
        QTest::newRow("a larger desktop font") << 14;
    }
    void userAccountControlSizes()
    {
        QFETCH(int, pointSize);
        const QFont before = QApplication::font();
        // A failing QCOMPARE returns from the function early; the guard puts the font back even
        // then, so that later tests do not run with the larger one.
        const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        if (pointSize > 0) {
            QFont larger = before;
            larger.setPointSize(pointSize);
            QApplication::setFont(larger);
        }
        // Built after the font is set, so that its labels are laid out with it, and declared after
        // the guard, so that it is gone before the font changes back.
        valueeditor::ui::UserAccountControlDialog dialog(nullptr, QStringLiteral("512"));
        dialog.show();
        // A window's size is final only once it is on screen, so the first comparison waits for
        // that.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(512, 514));
        test::click(&dialog, QStringLiteral("More Options >>"));
        // Resizing may take a turn of the event loop, so this comparison is repeated until it
        // holds or times out.
        QTRY_COMPARE(dialog.size(), QSize(512, 760));
        test::click(&dialog, QStringLiteral("<< Less Options"));
        QTRY_COMPARE(dialog.size(), QSize(512, 514));
    }

    void optionsPaneLabels()
    {
        valueeditor::ui::UserAccountControlDialog dialog(nullptr, QStringLiteral("0"));
        dialog.show();
        test::click(&dialog, QStringLiteral("More Options >>"));
        // The option boxes can be found by their text only while the pane is open: this one is
        // expected now and must be gone after "<< Less Options" below.
        QVERIFY(test::buttonWithText(&dialog, QStringLiteral("Don't require preauth (DONT_REQUIRE_PREAUTH)")));
        QCOMPARE(test::buttonWithText(&dialog, QStringLiteral("Not Delegated (NOT_DELEGATED)"))->toolTip(),
                 QStringLiteral("When this flag is set, the security context of the user is not delegated \nto a "
                                "service even if the service account is set as trusted for Kerberos delegation."));
        test::click(&dialog, QStringLiteral("<< Less Options"));
        QVERIFY(!test::buttonWithText(&dialog, QStringLiteral("Don't require preauth (DONT_REQUIRE_PREAUTH)")));
        // The same button serves both ways and changes its text, so the old label has to be back
        // once the pane is closed.
        QVERIFY(test::buttonWithText(&dialog, QStringLiteral("More Options >>")));
    }
};

// Supplies a main() that creates the QApplication these widgets need. No time zone is fixed here,
// as none of these editors shows a date.
QTEST_MAIN(tst_FlagDialogs)
#include "tst_FlagDialogs.moc"
