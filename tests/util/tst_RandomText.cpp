// test-labels: unit
// Random texts for passwords (character kinds, lengths, spread, distinct draws from several
// threads) and the password complexity counts.
#include "util/PasswordComplexityChecker.h"
#include "util/RandomPassword.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <stdexcept>
#include <thread>

using ombrel::util::PasswordComplexityChecker;
using ombrel::util::RandomPassword;

class tst_RandomText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lengthsAndCharacters()
    {
        const QString alpha = RandomPassword::getPasswordAlpha(12);
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-Za-z]{12}$")).match(alpha).hasMatch(), qPrintable(alpha));
        const QString digits = RandomPassword::getRandomNumber(6);
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{6}$")).match(digits).hasMatch(), qPrintable(digits));
        QCOMPARE(RandomPassword::getPasswordAlpha(0), QString());
        QCOMPARE(RandomPassword::getRandomNumber(0), QString());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, RandomPassword::getPasswordAlpha(-1));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, RandomPassword::getRandomNumber(-1));
    }

    // Each kind a third of the time, every character of each kind drawn.
    void kindsAreEquallyLikely()
    {
        const int n = 60000;
        const QString text = RandomPassword::getPasswordAlpha(n);
        int digits = 0, lower = 0, upper = 0;
        QSet<QChar> seen;
        for (const QChar c : text) {
            digits += c.isDigit();
            lower += c.isLower();
            upper += c.isUpper();
            seen.insert(c);
        }
        for (int count : {digits, lower, upper})
            QVERIFY2(count > n * 0.31 && count < n * 0.36, qPrintable(QString::number(count)));
        QCOMPARE(seen.size(), 62);
    }

    void drawsDifferAcrossThreads()
    {
        QStringList texts(8);
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&texts, i] { texts[i] = RandomPassword::getPasswordAlpha(32); });
        for (auto &t : threads)
            t.join();
        QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), 8);
    }

    void complexity_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("complex");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters of both cases") << "abcDEF" << false;
        QTest::newRow("lower case and digits") << "abc123" << false;
        QTest::newRow("one of each") << "aB1" << true;
        QTest::newRow("special characters only") << "!$%&/()=?*'_:;,.-#+ " << false;
        QTest::newRow("accented letters count nowhere") << QString::fromUtf8("\u00e9\u00c9") + "1" << false;
    }
    void complexity()
    {
        QFETCH(QString, password);
        QFETCH(bool, complex);
        QCOMPARE(PasswordComplexityChecker::checkPasswordComplex(password), complex);
    }

    void counts()
    {
        QCOMPARE(PasswordComplexityChecker::NUMBERS.size(), 11);
        QCOMPARE(PasswordComplexityChecker::SPECIAL_CHARACTERS.size(), 35);
        QCOMPARE(PasswordComplexityChecker::SPECIAL_CHARACTERS.back(), QLatin1Char(' '));
        QCOMPARE(PasswordComplexityChecker::countNumberOccurences(QStringLiteral("0")), 2);
        QCOMPARE(PasswordComplexityChecker::countNumberOccurences(QStringLiteral("1")), 1);
        QCOMPARE(PasswordComplexityChecker::countSpecialCharOccurences(QStringLiteral(" ")), 1);
        QCOMPARE(PasswordComplexityChecker::countSpecialCharOccurences(QStringLiteral("'")), 2);
        // "]" is listed twice.
        QCOMPARE(PasswordComplexityChecker::countSpecialCharOccurences(QString::fromUtf8("\u00a7\u00b0\u00b4]")), 5);
        QCOMPARE(PasswordComplexityChecker::countUppercaseLetterOccurences(QStringLiteral("AbCa")), 2);
        QCOMPARE(PasswordComplexityChecker::countLowerLetterOccurences(QString::fromUtf8("ab\u00e9")), 2);
    }
};

QTEST_GUILESS_MAIN(tst_RandomText)
#include "tst_RandomText.moc"
