// test-labels: unit
// Core dumps off: the process writes no core file and is not dumpable, so clear passwords
// in its memory never reach a file.
#include "util/CoreDumps.h"

#include <QtTest>

#include <sys/prctl.h>
#include <sys/resource.h>

using ombrel::util::CoreDumps;

class tst_CoreDumps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void disabledAtStart()
    {
        QCOMPARE(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1);
        QVERIFY(!CoreDumps::areDisabled());
        QVERIFY(CoreDumps::disable());
        struct rlimit limit = {};
        QCOMPARE(::getrlimit(RLIMIT_CORE, &limit), 0);
        QCOMPARE(limit.rlim_cur, rlim_t(0));
        QCOMPARE(limit.rlim_max, rlim_t(0));
        QCOMPARE(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
        QVERIFY(CoreDumps::areDisabled());
        // A second call (the unattended entry after the interactive one) changes nothing.
        QVERIFY(CoreDumps::disable());
    }
};

QTEST_GUILESS_MAIN(tst_CoreDumps)
#include "tst_CoreDumps.moc"
