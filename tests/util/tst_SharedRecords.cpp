// test-labels: unit
// The small shared records and their orders: entries, schema rows, navigation steps, the
// three comparators, the list text wrapper, the trace line and the sortable keys.
#include "util/IgnoreCaseComparator.h"
#include "util/ItemComparator.h"
#include "util/LogCategories.h"
#include "util/LogOut.h"
#include "util/SortedStringsAndNumbers.h"
#include "util/StringForList.h"
#include "util/TreeItemComparator.h"
#include "util/history/HistoryListener.h"
#include "util/history/ItemHistory.h"
#include "util/misc/LdapItem.h"
#include "util/misc/SchemaAttribute.h"

#include <QStandardItemModel>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <unistd.h>

using namespace ombrel::util;
using ombrel::util::history::HistoryListener;
using ombrel::util::history::ItemHistory;
using ombrel::util::misc::LdapItem;
using ombrel::util::misc::SchemaAttribute;

namespace {

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// Runs f with the standard output or error (fd) going to a file and returns what it printed.
template<typename F>
QByteArray capture(int fd, F f)
{
    std::fflush(stdout);
    std::fflush(stderr);
    QTemporaryFile file;
    if (!file.open())
        return "cannot open temporary file";
    const int saved = dup(fd);
    dup2(file.handle(), fd);
    f();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(saved, fd);
    close(saved);
    file.seek(0);
    return file.readAll();
}

} // namespace

class tst_SharedRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ignoreCaseOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("ignoringCase");  // sign of IgnoreCaseComparator
        QTest::addColumn<int>("ldapItem");      // sign of LdapItem/SchemaAttribute order
        QTest::newRow("letter case only") << "CN=b" << "cn=B" << 0 << -1;
        QTest::newRow("upper before lower as tie-break") << "CN=A,dc=x" << "cn=a,dc=x" << 0 << -1;
        QTest::newRow("case ignored before the tie-break") << "CN=a,dc=x" << "cn=b,dc=x" << -1 << -1;
        QTest::newRow("shorter prefix first") << "cn=a" << "CN=A,dc=x" << -1 << -1;
        QTest::newRow("equal") << "dc=x" << "dc=x" << 0 << 0;
        QTest::newRow("compared in lower case: underscore before z") << "a_" << "AZ" << -1 << -1;
        QTest::newRow("empty first") << "" << "a" << -1 << -1;
    }
    void ignoreCaseOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, ignoringCase);
        QFETCH(int, ldapItem);
        QCOMPARE(sign(IgnoreCaseComparator::compare(a, b)), ignoringCase);
        QCOMPARE(sign(IgnoreCaseComparator::compare(b, a)), -ignoringCase);
        QCOMPARE(sign(LdapItem(QString(), a).compareTo(LdapItem(QString(), b))), ldapItem);
        QCOMPARE(sign(SchemaAttribute(a, QString()).compareTo(SchemaAttribute(b, QString()))), ldapItem);
    }

    void ldapItemsSortInNaturalOrder()
    {
        QList<LdapItem> items = {LdapItem(QStringLiteral("dc=x"), QStringLiteral("cn=b")),
                                 LdapItem(QStringLiteral("dc=x"), QStringLiteral("CN=A")),
                                 LdapItem(QStringLiteral("dc=x"), QStringLiteral("cn=a"))};
        std::sort(items.begin(), items.end());
        QStringList dns;
        for (const LdapItem &i : items)
            dns << i.getDn();
        QCOMPARE(dns, (QStringList{"CN=A", "cn=a", "cn=b"}));
    }

    void ldapItemFieldsStayAbsentUnlessGiven()
    {
        const LdapItem plain(QStringLiteral("dc=x"), QStringLiteral("cn=a,dc=x"));
        QVERIFY(!plain.getHasChild());
        QVERIFY(!plain.getEntryType());
        QCOMPARE(plain.getSetPosition(), 0);
        LdapItem full(QString(), QStringLiteral("dc=x"), QStringLiteral("true"), QStringLiteral("container"));
        QCOMPARE(full.getHasChild(), std::optional<QString>(QStringLiteral("true")));
        QCOMPARE(full.getEntryType(), std::optional<QString>(QStringLiteral("container")));
        full.setSetPosition(7);
        QCOMPARE(full.getSetPosition(), 7);
    }

    void ignoreCaseMapKeepsOneEntryPerName()
    {
        std::map<QString, int, IgnoreCaseComparator> map;
        map[QStringLiteral("cn")] = 1;
        map[QStringLiteral("CN")] = 2;
        map[QStringLiteral("Description")] = 3;
        QCOMPARE(map.size(), size_t(2));
        QCOMPARE(map.at(QStringLiteral("cN")), 2);
        QCOMPARE(map.begin()->first, QStringLiteral("cn"));
    }

    void itemComparatorKeysOnChildDn()
    {
        QStandardItemModel model;
        auto *withDn = new QStandardItem(QStringLiteral("label b"));
        withDn->setData(QStringLiteral("CN=Alpha,dc=x"), ItemComparator::childDnRole);
        auto *withoutDn = new QStandardItem(QStringLiteral("label a"));
        model.appendRow(withDn);
        model.appendRow(withoutDn);
        const QVariant a = QVariant::fromValue(withDn->index());
        const QVariant none = QVariant::fromValue(QPersistentModelIndex(withoutDn->index()));

        QCOMPARE(ItemComparator::compare(a, QStringLiteral("cn=alpha,DC=X")), 0);  // no tie-break
        QVERIFY(ItemComparator::compare(none, a) < 0);  // no DN: the empty text, first
        QCOMPARE(ItemComparator::compare(none, QString()), 0);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ItemComparator::compare(a, QVariant(42)));

        // Labels, exactly: upper-case letters sort before lower-case ones.
        QVERIFY(TreeItemComparator::compare(QStringLiteral("Zeta"), QStringLiteral("alpha")) < 0);
        QVERIFY(TreeItemComparator::compare(a, QVariant::fromValue(withoutDn->index())) > 0);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TreeItemComparator::compare(a, QVariant(1.5)));
    }

    void historyStepsAreEqualByCaption()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("one")));
        model.appendRow(new QStandardItem(QStringLiteral("two")));
        QObject tab;
        const ItemHistory first(QStringLiteral("Entry: x"), model.index(0, 0), &tab, 1, nullptr, nullptr, true);
        const ItemHistory second(QStringLiteral("Entry: x"), model.index(1, 0), &tab, 2, nullptr, nullptr, true);
        QVERIFY(first.equals(second));
        QVERIFY(!first.equals(ItemHistory(QStringLiteral("Tab: x"))));
        QCOMPARE(ItemHistory(QStringLiteral("t")).topCtabItem, 100);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, ItemHistory().equals(first));

        HistoryListener::historyList().insert(second.text, first);
        QCOMPARE(HistoryListener::historyList().value(QStringLiteral("Entry: x")).topCtabItem, 1);
    }

    void stringForListEquality()
    {
        QVERIFY(StringForList().equals(StringForList()));
        QVERIFY(!StringForList(QStringLiteral("x")).equals(StringForList()));
        QVERIFY(!StringForList().equals(StringForList(QStringLiteral("x"))));
        QVERIFY(StringForList(QStringLiteral("x")) == StringForList(QStringLiteral("x")));
        QCOMPARE(StringForList(QStringLiteral("cn")).toString(), QStringLiteral("cn"));
    }

    // The program's console: trace lines on the standard output, failures on the standard
    // error, each as it was written (no category prefix); other categories are passed on.
    void consoleLines()
    {
        const QtMessageHandler previous = installConsoleMessageHandler();
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        QCOMPARE(capture(STDOUT_FILENO, [] { LogOut::Log(QStringLiteral("abc")); }), QByteArray("Print:abc\n"));
        QCOMPARE(capture(STDERR_FILENO, [] { qCWarning(lcLdap).noquote() << QStringLiteral("Bind failed: \u00e9"); }),
                 QByteArray("Bind failed: \xc3\xa9\n"));
        QTest::ignoreMessage(QtWarningMsg, "not ours");
        QCOMPARE(capture(STDERR_FILENO, [] { qWarning("not ours"); }), QByteArray());
    }

    void traceLineIsACategoryMessage()
    {
        QTest::ignoreMessage(QtInfoMsg, "Print:abc");
        LogOut::Log(QStringLiteral("abc"));
    }

    void sortableKeys_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::newRow("first") << 0 << "Aa1";
        QTest::newRow("last digit") << 8 << "Aa9";
        QTest::newRow("next letter") << 9 << "Ab1";
        QTest::newRow("next upper letter") << 234 << "Ba1";
        QTest::newRow("last table key") << 6083 << "Zz9";
        QTest::newRow("first key past the table") << 6084 << "Zz9A0";
        QTest::newRow("one digit") << 6093 << "Zz9A9";
        QTest::newRow("two digits") << 6094 << "Zz9B10";
        QTest::newRow("twice the table") << 12166 << "Zz9D6082";
        QTest::newRow("largest index") << std::numeric_limits<int>::max() << "Zz9J2147477563";
    }
    void sortableKeys()
    {
        QFETCH(int, index);
        QFETCH(QString, key);
        QCOMPARE(SortedStringsAndNumbers::getString(index), key);
    }

    void sortableKeysNeverRepeatAndKeepTheirOrder()
    {
        // Far past the table: every key is new and sorts after the one before it, both
        // exactly and ignoring letter case, also behind a common prefix.
        QString previous;
        QSet<QString> seen;
        for (int i = 0; i < 20000; ++i) {
            const QString key = QStringLiteral("mail_$%$_") + SortedStringsAndNumbers::getString(i);
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
            if (i > 0) {
                QVERIFY2(previous.compare(key, Qt::CaseSensitive) < 0, qPrintable(previous + " " + key));
                QVERIFY2(IgnoreCaseComparator::compare(previous, key) < 0, qPrintable(previous + " " + key));
            }
            previous = key;
        }
        for (int i : {99999, 999999, 9999999, 99999999})
            QVERIFY(SortedStringsAndNumbers::getString(i) < SortedStringsAndNumbers::getString(i + 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, SortedStringsAndNumbers::getString(-1));
    }

    void sortableKeysFromManyThreadsAtOnce()
    {
        std::vector<std::thread> threads;
        std::vector<QString> results(8);
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&results, t] { results[t] = SortedStringsAndNumbers::getString(6083 - t); });
        for (auto &t : threads)
            t.join();
        for (int t = 0; t < 8; ++t)
            QCOMPARE(results[t], SortedStringsAndNumbers::sortedStringArray().at(6083 - t));
        QCOMPARE(SortedStringsAndNumbers::sortedStringArray().size(), 6084);
    }
};

QTEST_GUILESS_MAIN(tst_SharedRecords)
#include "tst_SharedRecords.moc"
