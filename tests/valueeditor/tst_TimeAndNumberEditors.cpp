// test-labels: gui
// The time, interval, integer and DN editors opened through their cells: what the dialogs
// show for stored values, what OK and Cancel give back, and the exact texts they show.
#include "EditorDriver.h"

#include "valueeditor/ui/CDateTimeDialog.h"
#include "valueeditor/ui/DNDialog.h"
#include "valueeditor/ui/IntegerDialog.h"
#include "valueeditor/ui/Nano100NumberDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimeZone>
#include <QStyle>
#include <QtTest>

#include <ctime>

using namespace ombrel;
using messagebox::ui::DialogBase;
using test::editValue;
using valueeditor::ui::CDateTimeDialog;
using valueeditor::ui::DNDialog;
using valueeditor::ui::IntegerDialog;
using valueeditor::ui::Nano100NumberDialog;

namespace {

// States an expected moment in UTC, so the tables do not depend on the zone in which the dialogs
// show it.
QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

} // namespace

// Most tests open an editor through editValue, which takes the stored text and the button to
// press, lets a callback look at or change the open dialog, and returns its title and the
// resulting value. Variables filled in the callback are compared after the dialog has closed. The
// remaining tests construct a dialog directly where they need its flags, its size or its own
// result. All expected local times rely on the zone that main sets before the application exists.
class tst_TimeAndNumberEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timeDialogs_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("title");
        // An invalid QDateTime in this column means that the dialog opens without a date and its
        // picker shows blank text.
        QTest::addColumn<QDateTime>("shown");
        QTest::addColumn<int>("addMinutes"); // 0: OK without a change
        QTest::addColumn<QString>("result");
        const QString gt = QStringLiteral("Generalized Time Editor");
        const QString gtTitle = QStringLiteral("Generalized Date Time Editor - Local Time Zone");
        const QString adTitle = QStringLiteral("AD Time Editor - Local Time Zone");
        const QString unixTitle = QStringLiteral("Unix Date Time Editor - Local Time Zone");
        QTest::newRow("generalized unchanged")
            << gt << "20240115103000Z" << gtTitle << utc(2024, 1, 15, 10, 30, 0) << 0 << "20240115103000Z";
        // A changed time is written as local time with its offset. 10:30 UTC plus 60 minutes is
        // 11:30 UTC, which is 12:30 one hour east. The unchanged rows give the stored text back
        // character for character, whatever form it had.
        QTest::newRow("generalized changed")
            << gt << "20240115103000Z" << gtTitle << utc(2024, 1, 15, 10, 30, 0) << 60 << "20240115123000+0100";
        QTest::newRow("generalized .0Z unchanged")
            << gt << "20240115103000.0Z" << gtTitle << utc(2024, 1, 15, 10, 30, 0) << 0 << "20240115103000.0Z";
        // The fraction survives only as long as the time is not changed; the new text is written
        // without it. 10:31 UTC becomes 11:31 with the offset +0100.
        QTest::newRow("generalized .0Z changed")
            << gt << "20240115103000.0Z" << gtTitle << utc(2024, 1, 15, 10, 30, 0) << 1 << "20240115113100+0100";
        // 05:30 at five hours west of UTC is 10:30 UTC. The stored offset must come back as it was
        // and not be converted to the local one.
        QTest::newRow("generalized offset unchanged")
            << gt << "20240115053000-0500" << gtTitle << utc(2024, 1, 15, 10, 30, 0) << 0 << "20240115053000-0500";
        // A time with a fraction other than zero is not offered for editing: the dialog opens
        // blank, and OK keeps the stored text, so the half second is not lost unnoticed.
        QTest::newRow("generalized .5Z") << gt << "20240115103000.5Z" << gtTitle << QDateTime() << 0
                                         << "20240115103000.5Z";
        QTest::newRow("generalized empty") << gt << "" << gtTitle << QDateTime() << 0 << "";
        // AD times count steps of 100 nanoseconds from the start of 1601 in UTC, so zero is a real
        // date and must not be treated as an empty value.
        QTest::newRow("AD 0") << "AD Time Editor"
                              << "0" << adTitle << utc(1601, 1, 1, 0, 0, 0) << 0 << "0";
        // The largest signed 64-bit number falls in the year 30828, beyond what the picker can
        // show. OK without a change must still return it exactly and not a value rebuilt from the
        // picker.
        QTest::newRow("AD never unchanged")
            << "AD Time Editor"
            << "9223372036854775807" << adTitle << utc(30828, 9, 14, 2, 48, 5, 477) << 0 << "9223372036854775807";
        // One minute is 60 times 10,000,000 steps, so the number grows by 600,000,000.
        QTest::newRow("AD changed") << "AD Time Editor"
                                    << "133497882000000000" << adTitle << utc(2024, 1, 15, 10, 30, 0) << 1
                                    << "133497882600000000";
        QTest::newRow("Unix") << "Unix Time Editor"
                              << "1700000000" << unixTitle << utc(2023, 11, 14, 22, 13, 20) << 0 << "1700000000";
        QTest::newRow("Unix changed") << "Unix Time Editor"
                                      << "1700000000" << unixTitle << utc(2023, 11, 14, 22, 13, 20) << 1
                                      << "1700000060";
        // Text that is no number opens blank and is kept by OK, as long as no date is picked.
        QTest::newRow("Unix text") << "Unix Time Editor"
                                   << "soon" << unixTitle << QDateTime() << 0 << "soon";
    }
    void timeDialogs()
    {
        QFETCH(QString, editor);
        QFETCH(QString, stored);
        QFETCH(QString, title);
        QFETCH(QDateTime, shown);
        QFETCH(int, addMinutes);
        QFETCH(QString, result);
        QStringList failures;
        // Empty when the dialog holds no date. The check after the dialog closes compares this
        // with whether the row expects one.
        std::optional<QDateTime> opened;
        QDateTime pickerShows;
        QString pickerText;
        const auto outcome = editValue(editor, stored, {}, QStringLiteral("OK"), &failures, [&](DialogBase *d) {
            auto *dialog = qobject_cast<CDateTimeDialog *>(d);
            opened = dialog->getCdtDateTime();
            pickerShows = dialog->picker()->dateTime();
            pickerText = dialog->getCdtText();
            // With zero minutes the picker is not touched at all. Setting it even to the same time
            // would blur the difference between an untouched dialog and an edited one, which is
            // what the unchanged rows test.
            if (addMinutes)
                dialog->picker()->setDateTime(dialog->picker()->dateTime().addSecs(60 * addMinutes));
        });
        // Checked first, because the values filled in the callback mean nothing if the dialog
        // could not be driven as planned.
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QCOMPARE(outcome.title, title);
        QCOMPARE(opened.has_value(), shown.isValid());
        if (shown.isValid()) {
            QCOMPARE(opened->toUTC(), shown);
            // The picker shows local time (one hour east of UTC here); it ends at 9999.
            if (shown.date().year() < 10000)
                QCOMPARE(pickerShows.toUTC(), shown.addMSecs(-shown.time().msec()));
        } else {
            QCOMPARE(pickerText.trimmed(), QString());
        }
        QCOMPARE(outcome.value.toString(), result);
    }

    void timeCancelAndTitles()
    {
        QStringList failures;
        // The picker is moved a day ahead before Cancel, so the test shows that a change is
        // dropped and not merely that nothing was changed.
        const auto outcome = editValue(QStringLiteral("AD Time Editor"), QStringLiteral("0"), {},
                                       QStringLiteral("Cancel"), &failures, [](DialogBase *d) {
                                           auto *picker = qobject_cast<CDateTimeDialog *>(d)->picker();
                                           picker->setDateTime(picker->dateTime().addDays(1));
                                       });
        QCOMPARE(outcome.value, QVariant(QStringLiteral("0")));
        // The Unix title wins when both flags are set.
        CDateTimeDialog both(nullptr, std::nullopt, true, true);
        QCOMPARE(both.windowTitle(), QStringLiteral("Unix Date Time Editor - Local Time Zone"));
        CDateTimeDialog ad(nullptr, utc(2024, 1, 15, 10, 30, 0), true);
        QCOMPARE(ad.windowTitle(), QStringLiteral("AD Time Editor - Local Time Zone"));
        QVERIFY(ad.getCdtText().contains(QStringLiteral("2024")));
    }

    // The editor's window is wide enough for its title beside the title bar's icon and buttons.
    void timeDialogFitsItsTitle_data()
    {
        QTest::addColumn<bool>("adTime");
        QTest::addColumn<bool>("unixTime");
        QTest::newRow("generalized") << false << false;
        QTest::newRow("AD") << true << false;
        QTest::newRow("Unix") << false << true;
    }
    void timeDialogFitsItsTitle()
    {
        QFETCH(bool, adTime);
        QFETCH(bool, unixTime);
        CDateTimeDialog dialog(nullptr, std::nullopt, adTime, unixTime);
        dialog.show();
        // The width is measured only once the window is exposed, since the layout may still change
        // the size before that.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A title bar sets its text in bold beside a square icon and three square buttons.
        QFont bold = dialog.font();
        bold.setBold(true);
        // The square's side is the larger of the style's title bar height and the height of the
        // bold text, so a large font is covered as well. The four squares are the icon and the
        // three buttons: a title 280 pixels wide with squares of 24 needs 376.
        const int square = std::max(dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog),
                                    QFontMetrics(bold).height());
        const int needed = QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 4 * square;
        QVERIFY2(dialog.width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(dialog.width()).arg(needed)));
    }

    void intervalDialog_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("parts");
        QTest::addColumn<QString>("preview");
        // The four numbers follow the order days, hours, minutes, seconds, as in the parts column.
        // A spinner is never set below zero here, which leaves -1 free to mean unchanged.
        QTest::addColumn<QList<int>>("set"); // new spinner values, -1 for unchanged
        QTest::addColumn<QString>("newPreview");
        const QList<int> none{-1, -1, -1, -1};
        // The unit is 100 nanoseconds, so a second is 10,000,000 and 42 days are 3,628,800 seconds
        // or 36,288,000,000,000 units. The spinners show the size without the minus sign.
        QTest::newRow("42 days") << "-36288000000000" << QList<int>{42, 0, 0, 0} << "-36288000000000" << none
                                 << "-36288000000000";
        QTest::newRow("one hour") << "-36288000000000" << QList<int>{42, 0, 0, 0} << "-36288000000000"
                                  << QList<int>{0, 1, -1, -1} << "-36000000000";
        QTest::newRow("30 minutes") << "-36288000000000" << QList<int>{42, 0, 0, 0} << "-36288000000000"
                                    << QList<int>{0, -1, 30, -1} << "-18000000000";
        QTest::newRow("all zero") << "-36288000000000" << QList<int>{42, 0, 0, 0} << "-36288000000000"
                                  << QList<int>{0, 0, 0, 0} << "0";
        QTest::newRow("positive kept") << "36288000000000" << QList<int>{42, 0, 0, 0} << "36288000000000" << none
                                       << "36288000000000";
        // A positive number is kept until a spinner changes; from then on the result is negative.
        // 42 days and one second give -36288010000000.
        QTest::newRow("positive turns negative") << "36288000000000" << QList<int>{42, 0, 0, 0} << "36288000000000"
                                                 << QList<int>{-1, -1, -1, 1} << "-36288010000000";
        // The size of this number is one more than the largest signed 64-bit value, so it cannot
        // simply be negated to split it into parts. It must still show 10675199 days, 2 hours, 48
        // minutes and 5 seconds and come back exactly.
        QTest::newRow("smallest") << "-9223372036854775808" << QList<int>{10675199, 2, 48, 5} << "-9223372036854775808"
                                  << none << "-9223372036854775808";
        // 9,999,999 units are just short of a second, so all spinners show zero while the preview
        // keeps the stored number. Setting one second rebuilds the number from the spinners, and
        // the remainder is gone.
        QTest::newRow("remainder kept until a change")
            << "-9999999" << QList<int>{0, 0, 0, 0} << "-9999999" << QList<int>{-1, -1, -1, 1} << "-10000000";
        // Unlike the time editors, this dialog does not keep text it cannot read: it opens at
        // zero, and OK returns "0".
        QTest::newRow("unreadable") << "forever" << QList<int>{0, 0, 0, 0} << "0" << none << "0";
    }
    void intervalDialog()
    {
        QFETCH(QString, stored);
        QFETCH(QList<int>, parts);
        QFETCH(QString, preview);
        QFETCH(QList<int>, set);
        QFETCH(QString, newPreview);
        QStringList failures;
        QList<int> shown;
        QString shownPreview, lastPreview;
        const auto outcome = editValue(
            QStringLiteral("Nano 100 Editor"), stored, {}, QStringLiteral("OK"), &failures, [&](DialogBase *d) {
                auto *dialog = qobject_cast<Nano100NumberDialog *>(d);
                // The order here must match the parts and set columns, which are read by position.
                const QList<QSpinBox *> spinners{dialog->daysSpinner(), dialog->hoursSpinner(),
                                                 dialog->minutesSpinner(), dialog->secondsSpinner()};
                for (QSpinBox *s : spinners)
                    shown.append(s->value());
                // The preview is read before and after the spinners are set. The first reading
                // shows what the stored text became on opening, the second what the changes made
                // of it, and OK must return exactly the second.
                shownPreview = dialog->previewText()->text();
                for (int i = 0; i < 4; ++i) {
                    if (set[i] >= 0)
                        spinners[i]->setValue(set[i]);
                }
                lastPreview = dialog->previewText()->text();
            });
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QCOMPARE(outcome.title, QStringLiteral("100-nanosecond Editor"));
        QCOMPARE(shown, parts);
        QCOMPARE(shownPreview, preview);
        QCOMPARE(lastPreview, newPreview);
        QCOMPARE(outcome.value.toString(), newPreview);
    }

    // A number the spin box holds opens in it; any other stored text opens as that text in a
    // field that keeps it, and OK without a change gives it back as it was.
    void integerDialog_data()
    {
        QTest::addColumn<QString>("stored");
        // The expected value serves twice, for what the dialog shows and for what OK returns. It
        // holds an int when the spin box is expected and a string when the text field is.
        QTest::addColumn<QVariant>("opensAt");
        QTest::newRow("42") << "42" << QVariant(42);
        // An empty value opens in the spin box at zero, and OK then returns 0, so this row does
        // not come back as it was stored.
        QTest::newRow("empty") << "" << QVariant(0);
        QTest::newRow("-5") << "-5" << QVariant(-5);
        QTest::newRow("unlimited") << "-1" << QVariant(-1);
        // The largest value of a 32-bit int still fits the spin box. The row after next is one
        // below the smallest, -2147483648, and opens as text.
        QTest::newRow("largest") << "2147483647" << QVariant(2147483647);
        QTest::newRow("99999999999") << "99999999999" << QVariant(QStringLiteral("99999999999"));
        QTest::newRow("below the range") << "-2147483649" << QVariant(QStringLiteral("-2147483649"));
        // A lenient conversion would read this as 5 and drop the sign on OK, so the form with a
        // plus counts as text to be kept.
        QTest::newRow("+5") << "+5" << QVariant(QStringLiteral("+5"));
        QTest::newRow("4 2") << "4 2" << QVariant(QStringLiteral("4 2"));
        QTest::newRow("abc") << "abc" << QVariant(QStringLiteral("abc"));
    }
    void integerDialog()
    {
        QFETCH(QString, stored);
        QFETCH(QVariant, opensAt);
        QStringList failures;
        QVariant shown;
        const auto outcome = editValue(QStringLiteral("Integer Editor"), stored, {}, QStringLiteral("OK"), &failures,
                                       [&shown](DialogBase *d) {
                                           auto *dialog = qobject_cast<IntegerDialog *>(d);
                                           // Exactly one of the two fields may exist. A failing
                                           // QVERIFY leaves only this callback, not the test;
                                           // shown then stays invalid, and the comparison further
                                           // down fails too.
                                           QVERIFY(!dialog->spinner() != !dialog->numberText());
                                           shown = dialog->spinner() ? QVariant(dialog->spinner()->value())
                                                                     : QVariant(dialog->numberText()->text());
                                       });
        QCOMPARE(outcome.title, QStringLiteral("Integer Editor"));
        QCOMPARE(shown, opensAt);
        QCOMPARE(outcome.value, opensAt);
    }

    // In the text form only a decimal integer (of any size) replaces the stored text.
    void integerTextForm()
    {
        // The number is above 2147483647, so the dialog takes its text form and has no spinner.
        IntegerDialog dialog(nullptr, QStringLiteral("99999999999"));
        QVERIFY(!dialog.spinner());
        QLineEdit *field = dialog.numberText();
        QVERIFY(dialog.getButton(IntegerDialog::OK)->isEnabled());
        field->setText(QStringLiteral("12x"));
        QVERIFY(!dialog.getButton(IntegerDialog::OK)->isEnabled());
        // Thirty digits exceed any built-in integer type, so the text has to be judged by its
        // characters and not by converting it.
        field->setText(QStringLiteral("-123456789012345678901234567890"));
        QVERIFY(dialog.getButton(IntegerDialog::OK)->isEnabled());
        // Arranged before exec, because exec does not return until the dialog closes and nothing
        // after it could press the button.
        test::whenShown<IntegerDialog>([](IntegerDialog *d) { test::click(d, QStringLiteral("OK")); });
        QCOMPARE(dialog.exec(), int(DialogBase::OK));
        QCOMPARE(dialog.getText(), std::optional(QStringLiteral("-123456789012345678901234567890")));
    }

    void integerDialogResults()
    {
        IntegerDialog cancelled(nullptr, 7);
        test::whenShown<IntegerDialog>([](IntegerDialog *d) { test::click(d, QStringLiteral("Cancel")); });
        QCOMPARE(cancelled.exec(), int(DialogBase::CANCEL));
        // After Cancel the result is -1 and not the 7 it was opened with. Since -1 is also a
        // number a user can enter, only the return value of exec tells the two apart.
        QCOMPARE(cancelled.getInteger(), -1);

        IntegerDialog typed(nullptr, 7);
        test::whenShown<IntegerDialog>([](IntegerDialog *d) {
            // With the 7 selected, the typed digits replace it. Without the selection they would
            // be added to it.
            d->spinner()->selectAll();
            QTest::keyClicks(d->spinner(), QStringLiteral("123"));
            test::click(d, QStringLiteral("OK"));
        });
        QCOMPARE(typed.exec(), int(DialogBase::OK));
        QCOMPARE(typed.getInteger(), 123);
    }

    void dnDialog()
    {
        QStringList failures;
        QStringList buttons;
        auto cleared =
            editValue(QStringLiteral("DN Editor"), QStringLiteral("cn=a,dc=example,dc=com"),
                      {QStringLiteral("click:Clear")}, QStringLiteral("OK"), &failures, [&buttons](DialogBase *d) {
                          buttons = test::pushButtonTexts(d);
                          QVERIFY(d->isVisible()); // Clear keeps the dialog open
                      });
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QCOMPARE(cleared.title, QStringLiteral("DN Editor"));
        QCOMPARE(buttons, (QStringList{"Browse..", "Clear", "OK", "Cancel"}));
        // Clearing and pressing OK gives an empty string, which is a result of its own and not the
        // old value.
        QCOMPARE(cleared.value, QVariant(QString()));

        auto typed = editValue(
            QStringLiteral("DN Editor"), QStringLiteral("cn=a,dc=example,dc=com"), {}, QStringLiteral("OK"), &failures,
            [](DialogBase *d) { qobject_cast<DNDialog *>(d)->searchBase()->setEditText(QStringLiteral("not a DN")); });
        // The field accepts free text and returns it as typed, without checking that it is a DN.
        QCOMPARE(typed.value, QVariant(QStringLiteral("not a DN")));

        auto cancelled = editValue(QStringLiteral("DN Editor"), QStringLiteral("cn=a,dc=example,dc=com"),
                                   {QStringLiteral("click:Clear")}, QStringLiteral("Cancel"), &failures);
        // Cancel also undoes a Clear made earlier in the same dialog.
        QCOMPARE(cancelled.value, QVariant(QStringLiteral("cn=a,dc=example,dc=com")));
    }

    void dnBrowse()
    {
        // Until the directory picker is registered, "Browse.." tells the fault and changes nothing.
        QString message;
        QStringList failures;
        // The expected warning is announced before the click that causes it. Qt Test fails the
        // function if the message never comes, so this is a check as well as a filter.
        QTest::ignoreMessage(QtWarningMsg, "command without a handler: Browse..");
        auto unchanged = editValue(QStringLiteral("DN Editor"), QStringLiteral("cn=a,dc=example,dc=com"), {},
                                   QStringLiteral("OK"), &failures, [&message](DialogBase *d) {
                                       // The handler for the message box is set up before the
                                       // click, because the box blocks the click until it is
                                       // closed. Its text is saved first and compared after both
                                       // windows are gone.
                                       test::whenShown<QMessageBox>([&message](QMessageBox *box) {
                                           message = box->text();
                                           box->accept();
                                       });
                                       test::click(d, QStringLiteral("Browse.."));
                                   });
        QCOMPARE(message, QStringLiteral("\"Browse..\" could not be started: its window was not set up when the program started. Please report this fault."));
        QCOMPARE(unchanged.value, QVariant(QStringLiteral("cn=a,dc=example,dc=com")));

        // The handler is static and so applies to every DN dialog opened afterwards. It delivers
        // its choice by writing into the combo box it is given. The first half of this test needs
        // it unset and therefore has to come earlier.
        DNDialog::setBrowseHandler(
            [](QWidget *, QComboBox *target) { target->setEditText(QStringLiteral("ou=People,dc=example,dc=com")); });
        auto picked = editValue(QStringLiteral("DN Editor"), QString(), {QStringLiteral("click:Browse..")},
                                QStringLiteral("OK"), &failures);
        // Removed before the checks, because a failing check returns at once and would leave the
        // handler in place for later dialogs.
        DNDialog::setBrowseHandler({});
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QCOMPARE(picked.value, QVariant(QStringLiteral("ou=People,dc=example,dc=com")));
    }
};

// A main of its own is needed because QTEST_MAIN would create the application before the zone
// could be set. In a POSIX zone text the offset counts westwards, so the minus sign means east of
// UTC.
int main(int argc, char *argv[])
{
    // One hour east of UTC all year, so local times are the same on every machine.
    qputenv("TZ", "UTC-01:00");
    // Makes the C library read the new value at once, before Qt or the tests convert any time.
    tzset();
    QApplication app(argc, argv);
    tst_TimeAndNumberEditors test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TimeAndNumberEditors.moc"
