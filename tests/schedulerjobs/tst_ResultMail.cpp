// test-labels: unit
// The result mail and the test mail against a local SMTP sink: the composed subject and body,
// plain, STARTTLS and TLS-from-the-first-byte servers with a test CA named through
// OMBREL_MAIL_CA_FILE, logins only over TLS, CC only when given, the outcome lines.
#include "SettingsHome.h"
#include "SmtpSink.h"
#include "TestPki.h"

#include "schedulerjobs/scheduler/SendEmail.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>

#include <unistd.h>

using namespace ombrel;
using schedulerjobs::scheduler::SendEmail;
using schedulerjobs::scheduler::UnAttendedExportDO;
using test::SmtpSink;

// Mails are sent through SendEmail to a server on the loopback address, and the tests compare what
// that server recorded with the lines SendEmail logged. Subject, body and Date header come from
// static functions, so those tests call them directly and need no server. Qt Test runs
// initTestCase first, which creates the certificates and names the CA file that the TLS tests
// depend on. Each sending test starts a sink of its own, so its message count begins at zero, and
// sends through the shared helper, which returns the log.
class tst_ResultMail : public QObject
{
    Q_OBJECT

    test::SettingsHome home;
    // Declared before `pki` because members are destroyed in reverse order: the folder with the
    // certificates goes last.
    QTemporaryDir pkiDir;
    test::TestPki pki;

    // A test mail through `sink` with the log box's lines collected.
    static QStringList sendTest(const SmtpSink &sink, bool tls, const QString &user, const QString &password,
                                const QString &cc = {})
    {
        QStringList log;
        // The arguments go by position and nearly all are strings, so two swapped ones still
        // compile: password, host, user, to, from, port as text.
        SendEmail mail(password, QStringLiteral("127.0.0.1"), user, QStringLiteral("to@example.com"),
                       QStringLiteral("from@example.com"), QString::number(sink.port()), tls,
                       QStringLiteral("Test Email from Ombrel Admin And Reports"),
                       QStringLiteral("This is a test email from Ombrel Admin And Reports"),
                       [&log](const QString &line) { log << line; }, cc);
        // The log is returned right after this call, so the callers count on the outcome line
        // having been logged by the time it returns.
        mail.sendMessage();
        return log;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(pki.create(pkiDir.path(), &error), qPrintable(error));
        // Set for the whole process and not restored, so every later test verifies against this
        // CA.
        qputenv("OMBREL_MAIL_CA_FILE", pki.rootCaCert().toLocal8Bit());
    }

    void composedBody_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("appendErrors");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("failed");
        // Any negative count means that no count is known, hence -1 and -25 give the same body,
        // while 0 is a real count and gets its line.
        QTest::newRow("no count (-1)") << -1 << false << QString() << "Done" << false;
        QTest::newRow("no count (-25)") << -25 << false << QString() << "Done" << false;
        QTest::newRow("count 0") << 0 << false << QString() << "Done\nTotal Count: 0" << false;
        // Asking for errors adds the two line feeds even when the error text is empty.
        QTest::newRow("errors asked, none") << -1 << true << QStringLiteral("") << "Done\n\n" << false;
        // "Done", then "\nTotal Count: 7", then the separator "\n\n", then the text with its own
        // leading "\n": three line feeds in a row.
        QTest::newRow("errors asked") << 7 << true << QStringLiteral("\nTask Failed") << "Done\nTotal Count: 7\n\n\nTask Failed" << false;
        QTest::newRow("errors not asked") << -1 << false << QStringLiteral("\nTask Failed") << "Done" << false;
        // A failed run tells no count and always says why it failed.
        QTest::newRow("failed, errors not asked") << 145 << false << QStringLiteral("\nLost") << "Done\n\n\nLost" << true;
        // The same body as the row above: for a failed run the append flag makes no difference,
        // and the count 145 is left out.
        QTest::newRow("failed, errors asked") << 145 << true << QStringLiteral("\nLost") << "Done\n\n\nLost" << true;
    }
    void composedBody()
    {
        QFETCH(int, count);
        QFETCH(bool, appendErrors);
        QFETCH(QString, errors);
        QFETCH(QString, body);
        QFETCH(bool, failed);
        UnAttendedExportDO task;
        task.stage2_message = QStringLiteral("Done");
        task.stage2_appendSystemAndError = appendErrors;
        QCOMPARE(SendEmail::composeMessage(task, count, errors, failed), body);
    }

    void subjectDateAndPort()
    {
        UnAttendedExportDO task;
        task.stage2_subject = QStringLiteral("Weekly users");
        QCOMPARE(SendEmail::composeSubject(task), QStringLiteral("Weekly users"));
        task.stage2_emailAppendDate = true;
        task.stage2_emailDateFormat = QStringLiteral("yyyy");
        QCOMPARE(SendEmail::composeSubject(task),
                 QStringLiteral("Weekly users (%1)").arg(QDate::currentDate().year()));
        // A pattern that is no pattern leaves the subject as it is.
        task.stage2_emailDateFormat = QStringLiteral("yyyyQ");
        // The append flag is still set from above, so the pattern alone makes the date go, and its
        // parentheses go with it.
        QCOMPARE(SendEmail::composeSubject(task), QStringLiteral("Weekly users"));
        // This task was given no port, so the default shows.
        QCOMPARE(SendEmail(task, -1, {}, {}).port(), QStringLiteral("25"));
    }

    // RFC 5322: English names and the zone as a numeric offset, never a zone name.
    void dateHeaderHasNumericOffset_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QByteArray>("header");
        const QDate day(2026, 12, 18);
        QTest::newRow("UTC") << QDateTime(day, QTime(3, 4, 5), Qt::UTC) << QByteArray("Fri, 18 Dec 2026 03:04:05 +0000");
        // 3600 seconds become +0100 and the clock time stays 03:04:05: the header shows local time
        // and is not converted to UTC.
        QTest::newRow("east") << QDateTime(day, QTime(3, 4, 5), Qt::OffsetFromUTC, 3600)
                              << QByteArray("Fri, 18 Dec 2026 03:04:05 +0100");
        // -(5 * 3600 + 1800) is -19800 seconds, 5 hours 30 minutes west, so one sign stands before
        // both parts: -0530. The day keeps its leading zero.
        QTest::newRow("west, half hour") << QDateTime(QDate(2026, 7, 1), QTime(23, 0, 0), Qt::OffsetFromUTC, -(5 * 3600 + 1800))
                                         << QByteArray("Wed, 01 Jul 2026 23:00:00 -0530");
        QTest::newRow("far east") << QDateTime(day, QTime(0, 0, 0), Qt::OffsetFromUTC, 14 * 3600)
                                  << QByteArray("Fri, 18 Dec 2026 00:00:00 +1400");
    }
    void dateHeaderHasNumericOffset()
    {
        QFETCH(QDateTime, time);
        QFETCH(QByteArray, header);
        QCOMPARE(SendEmail::dateHeader(time), header);
    }

    // Logins reach the server only over TLS (STARTTLS or TLS from the first byte), verified
    // against the test CA; the log box shows the outcome and never a credential.
    void testMailOverEachTransport_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("useTls");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("sent");
        QTest::newRow("plain, no login") << int(SmtpSink::Mode::Plain) << false << QString() << true;
        QTest::newRow("plain server, login refused") << int(SmtpSink::Mode::Plain) << false << "mailer" << false;
        // `useTls` is false here although the login needs TLS: the flag stands for TLS from the
        // first byte, and a STARTTLS server is upgraded without it.
        QTest::newRow("STARTTLS with login") << int(SmtpSink::Mode::StartTls) << false << "mailer" << true;
        QTest::newRow("TLS with login") << int(SmtpSink::Mode::Tls) << true << "mailer" << true;
    }
    void testMailOverEachTransport()
    {
        QFETCH(int, mode);
        QFETCH(bool, useTls);
        QFETCH(QString, user);
        QFETCH(bool, sent);
        SmtpSink sink;
        QString error;
        QVERIFY2(sink.start(SmtpSink::Mode(mode), &error, pki.serverChain(), pki.serverKey(), QStringLiteral("mailer"),
                            QStringLiteral("mail-secret")),
                 qPrintable(error));
        const QStringList log = sendTest(sink, useTls, user, user.isEmpty() ? QString() : QStringLiteral("mail-secret"));
        // One line is expected on success and on refusal alike; this also guards the first() calls
        // below against an empty list.
        QCOMPARE(log.size(), 1);
        // Checked before the branch so that the refused login is covered too.
        QVERIFY(!log.first().contains(QStringLiteral("mail-secret")));
        if (!sent) {
            QVERIFY(sink.messages().isEmpty());
            return;
        }
        QCOMPARE(log.first(), QStringLiteral(">>>>>Test Email has been sent successfully"));
        const QList<QJsonObject> mails = sink.messages();
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().value("login").toString(), user.isEmpty() ? QString() : user);
        // Expected from the server's mode and not from `useTls`, which is false in the STARTTLS
        // row although that mail travels encrypted.
        QCOMPARE(mails.first().value("tls").toBool(), SmtpSink::Mode(mode) != SmtpSink::Mode::Plain);
        QCOMPARE(mails.first().value("subject").toString(), QStringLiteral("Test Email from Ombrel Admin And Reports"));
        // A missing key would read as undefined, for which isNull() is false, so the sink has to
        // record an explicit null.
        QVERIFY(mails.first().value("cc").isNull());
    }

    // A server whose certificate no trusted authority signed is refused, not spoken to.
    void untrustedMailServerIsRefused()
    {
        SmtpSink sink;
        QString error;
        QVERIFY2(sink.start(SmtpSink::Mode::Tls, &error, pki.otherServerChain(), pki.otherServerKey()),
                 qPrintable(error));
        // No login is asked for, so the rule about logins cannot be what stops this mail.
        const QStringList log = sendTest(sink, true, {}, {}, QStringLiteral("cc@example.com"));
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first() != QStringLiteral(">>>>>Test Email has been sent successfully"), qPrintable(log.first()));
        QVERIFY(sink.messages().isEmpty());
    }

    // The copy recipients get the mail; the test mail prints nothing of the SMTP dialogue on
    // standard output (it is a diagnostic of the "ombrel.mail" category, off by default); the
    // Date header carries a numeric offset.
    void ccGoesToTheCopyRecipients()
    {
        SmtpSink sink;
        QString error;
        QVERIFY2(sink.start(SmtpSink::Mode::Plain, &error), qPrintable(error));
        QTemporaryFile captured;
        QVERIFY(captured.open());
        // Text still buffered from earlier output would otherwise land in the capture file and
        // fail the comparison.
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        ::dup2(captured.handle(), STDOUT_FILENO);
        // No check stands between the two dup2 calls: a failing one returns at once and would
        // leave standard output redirected.
        sendTest(sink, false, {}, {}, QStringLiteral("a@example.com,b@example.com"));
        // Flushed before the restore, so that anything the send left in the buffer reaches the
        // capture file and is noticed.
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        // The duplicated descriptor shares its file offset with `captured`, so reading has to go
        // back to the start.
        captured.seek(0);
        QCOMPARE(captured.readAll(), QByteArray());
        const QList<QJsonObject> mails = sink.messages();
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().value("cc").toString(), QStringLiteral("a@example.com, b@example.com"));
        QCOMPARE(mails.first().value("rcptTos").toArray().size(), 3);
        const QString date = mails.first().value("date").toString();
        // The time of sending is not known here, so only the shape is checked; a zone name such as
        // GMT in place of the offset does not match.
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z][a-z]{2}, \\d{2} [A-Z][a-z]{2} \\d{4} \\d{2}:\\d{2}:\\d{2} [+-]\\d{4}$"))
                     .match(date)
                     .hasMatch(),
                 qPrintable(date));
    }
};

QTEST_GUILESS_MAIN(tst_ResultMail)
#include "tst_ResultMail.moc"
