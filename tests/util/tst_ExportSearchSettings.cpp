// test-labels: unit gui
// The export helpers' search settings with request controls, and the timed progress advance
// over a real progress bar (offscreen).
#include "util/CommonUtil.h"
#include "util/ui/ProgressBarAdvance.h"

#include <QProgressBar>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace ombrel;
using util::CommonUtil;

class tst_ExportSearchSettings : public QObject
{
    Q_OBJECT

    static QStringList described(const ldap::LDAPSearchConstraints &c)
    {
        QStringList out;
        for (const ldap::LDAPControl &control : c.controls)
            out << control.oid + (control.critical ? QStringLiteral("!") : QString()) + QLatin1Char('=')
                       + QString::fromLatin1(control.value.toHex());
        return out;
    }

private Q_SLOTS:
    void controls_data()
    {
        QTest::addColumn<bool>("oidsGiven");
        QTest::addColumn<QStringList>("oids");
        QTest::addColumn<bool>("pagedGiven");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing") << false << QStringList() << false << QStringList();
        QTest::newRow("empty list, no paged control") << true << QStringList() << false << QStringList();
        QTest::newRow("paged control alone")
            << false << QStringList() << true << QStringList{"1.2.840.113556.1.4.319=3005"};
        QTest::newRow("empty list, paged control")
            << true << QStringList() << true << QStringList{"1.2.840.113556.1.4.319=3005"};
        QTest::newRow("OIDs in order, then the paged control")
            << true << QStringList{"1.2.840.113556.1.4.417", "1.2.840.113556.1.4.1339"} << true
            << QStringList{"1.2.840.113556.1.4.417!=", "1.2.840.113556.1.4.1339!=", "1.2.840.113556.1.4.319=3005"};
    }

    void controls()
    {
        QFETCH(bool, oidsGiven);
        QFETCH(QStringList, oids);
        QFETCH(bool, pagedGiven);
        std::optional<ldap::LDAPControl> paged;
        if (pagedGiven)
            paged = ldap::LDAPControl{QStringLiteral("1.2.840.113556.1.4.319"), false, QByteArray::fromHex("3005")};
        const auto constraints =
            CommonUtil::setConnectionConstraint(oidsGiven ? std::optional<QStringList>(oids) : std::nullopt, paged);
        QTEST(described(constraints), "expected");
        // The client's defaults otherwise.
        const ldap::LDAPSearchConstraints defaults;
        QCOMPARE(constraints.maxResults, defaults.maxResults);
        QCOMPARE(constraints.timeLimitMs, defaults.timeLimitMs);
        QCOMPARE(constraints.referralFollowing, defaults.referralFollowing);
        // The control is copied: a later change of the caller's control does not reach it.
        if (paged) {
            paged->value = "changed";
            QVERIFY(!described(constraints).join(QLatin1Char(',')).contains(QLatin1String("6368616e676564")));
        }
    }

    void refusals()
    {
        const ldap::LDAPControl paged{QStringLiteral("1.2.840.113556.1.4.319"), false, {}};
        try {
            CommonUtil::setConnectionConstraint(QStringList{QStringLiteral("1.2.3"), QString()}, paged);
            QFAIL("an empty OID was taken");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("An OID must be specified"));
        }
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CommonUtil::setConnectionConstraint(
                                                            QStringList{QStringLiteral("1.2.3")}, std::nullopt));
    }

    // The bar moves through start .. start + steps - 1 and stops there; the call returns at
    // once.
    void timedAdvance()
    {
        QProgressBar bar;
        bar.setRange(0, 100);
        bar.setValue(0);
        bar.show();
        QList<int> seen;
        connect(&bar, &QProgressBar::valueChanged, this, [&seen](int v) { seen << v; });
        util::ui::UpdateProgressBar1Sec(&bar, 10, 4, 20);
        // Every step is made on this thread, so none can have been made before it runs events.
        QCOMPARE(bar.value(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(bar.value(), 13, 30000);
        QTest::qWait(100);
        QCOMPARE(seen, (QList<int>{10, 11, 12, 13}));
    }

    // A hidden bar is left alone, and a bar closed while the thread waits ends nothing badly:
    // the thread goes on to its end without touching it.
    void hiddenOrGoneBars()
    {
        QProgressBar hidden;
        hidden.setRange(0, 100);
        hidden.setValue(5);
        util::ui::UpdateProgressBar1Sec(&hidden, 50, 2, 10);
        auto gone = std::make_unique<QProgressBar>();
        gone->show();
        util::ui::UpdateProgressBar1Sec(gone.get(), 1, 3, 200);
        gone.reset();
        QTest::qWait(900);
        QCOMPARE(hidden.value(), 5);
    }
};

QTEST_MAIN(tst_ExportSearchSettings)
#include "tst_ExportSearchSettings.moc"
