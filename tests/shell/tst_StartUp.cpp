// test-labels: unit
// The command-line decision, the seven editions' values and the region layout.
#include "BuildConfig.h"
#include "shell/StartUp.h"
#include "shell/StaticVersion.h"
#include "util/ui/BorderLayout.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <QtTest>

using namespace ombrel::shell;
using ombrel::util::ui::BorderLayout;
using Mode = EditionValues::ExportMode;

// The two enums are registered as metatypes so that the test tables below can hold them in columns
// and QFETCH can read them back. The macro specialises a Qt template, so it has to stand at global
// scope, outside the class.
Q_DECLARE_METATYPE(StartMode)
Q_DECLARE_METATYPE(Mode)

class tst_StartUp : public QObject
{
    Q_OBJECT

    static QWidget *child(QWidget *parent, QSize preferred)
    {
        // The parent owns the widget and deletes it, so the tests keep plain pointers.
        auto *w = new QWidget(parent);
        // A bare QWidget has no valid size hint, so the size wanted is handed over as a dynamic
        // property; the strips and totals expected in the layout tests come from it.
        w->setProperty("preferredSize", preferred);
        return w;
    }

private Q_SLOTS:
    // Qt Test calls this first and then runs testCommandLine once for each row. The values of a
    // row must follow the columns in order and type.
    void testCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("osName");
        QTest::addColumn<Mode>("edition");
        QTest::addColumn<StartMode>("expected");
        const Mode reports = Mode::HeadlessOrConsole;
        // The full match: exactly two arguments, the first being EXPORT in capitals. With this
        // edition mode the system name then decides, Linux giving Unattended and the next row's
        // Windows 10 giving Console.
        QTest::newRow("task on Linux") << QStringList{"EXPORT", "nightly"} << "Linux" << reports << StartMode::Unattended;
        QTest::newRow("task on Windows") << QStringList{"EXPORT", "nightly"} << "Windows 10" << reports << StartMode::Console;
        // From here to "other first word" each row breaks one condition of the match (case, number
        // of arguments or first word), and each falls back to Interactive.
        QTest::newRow("lower-case export") << QStringList{"export", "nightly"} << "Linux" << reports << StartMode::Interactive;
        QTest::newRow("EXPORT alone") << QStringList{"EXPORT"} << "Linux" << reports << StartMode::Interactive;
        QTest::newRow("three arguments") << QStringList{"EXPORT", "a", "b"} << "Linux" << reports << StartMode::Interactive;
        QTest::newRow("no arguments") << QStringList{} << "Linux" << reports << StartMode::Interactive;
        QTest::newRow("other first word") << QStringList{"RUN", "nightly"} << "Linux" << reports << StartMode::Interactive;
        // The same command line that runs unattended above gets a console here, because this mode
        // does not look at the system for that choice.
        QTest::newRow("AD Admin on Linux") << QStringList{"EXPORT", "t"} << "Linux" << Mode::ConsoleEverywhere << StartMode::Console;
        // The mode None wins over a well-formed command line: the program starts interactively.
        QTest::newRow("AD Viewer") << QStringList{"EXPORT", "t"} << "Windows 10" << Mode::None << StartMode::Interactive;
    }
    void testCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, osName);
        QFETCH(Mode, edition);
        QFETCH(StartMode, expected);
        // The system name is passed in as an argument, so the Windows rows can be checked on any
        // machine.
        QCOMPARE(startModeFor(arguments, osName, edition), expected);
    }

    void testEditions_data()
    {
        // The row number is the index into StaticVersion::editions(), so this table also pins the
        // order of the editions.
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("values");
        // edition, class, display name, id, settings folder, log folder, log stem, scheduler, title
        QTest::newRow("Admin & Reports") << 0 << QStringList{"Ombrel Admin & Reports", "OmbrelAdminReportsSplashWindow", "Ombrel Admin And Reports", "OmbrelAdminReports", ".ombrelAdminRep", "OmbrelAdminReportsLogs", "ombrelreportslogs", "scheduler.OmbrelAdminReportsScheduler", "Velmiron Ombrel Admin & Reports"};
        QTest::newRow("AD Admin & Reports") << 1 << QStringList{"Ombrel AD Admin & Reports", "OmbrelADAdminReportsSplashWindow", "Ombrel AD Admin And Reports", "OmbrelADAdminReports", ".ombrelADAdminRep", "OmbrelADAdminReportsLogs", "ombreladrlogs", "scheduler.OmbrelADAdminReportsScheduler", "Velmiron Ombrel AD Admin & Reports"};
        QTest::newRow("Help Desk") << 2 << QStringList{"Ombrel Help Desk", "OmbrelHelpDeskSplashWindow", "Ombrel Help Desk", "OmbrelHelpDesk", ".ombrelHelpDesk", "OmbrelHelpDeskLogs", "ombrelhelpdesklogs", "scheduler.OmbrelHelpDeskScheduler", "Velmiron Ombrel Help Desk"};
        // The log folder starts with a small letter here and for Admin, unlike the other editions.
        // The comparison is exact, as the spelling matters on a case-sensitive file system.
        QTest::newRow("Admin Professional") << 3 << QStringList{"Ombrel Admin Professional", "OmbrelAdminProfessionalSplashWindow", "Ombrel Admin Tool Professional", "OmbrelAdminProfessional", ".ombrelProfessional", "ombrelAdminProfessionalLogs", "ombrelprofessionallogs", "scheduler.OmbrelAdminProfessionalScheduler", "Velmiron Ombrel Admin Professional"};
        // The empty scheduler name marks an edition without one of its own; testEditions then
        // expects the default name to be in force.
        QTest::newRow("AD Admin") << 4 << QStringList{"Ombrel AD Admin", "OmbrelADAdminSplashWindow", "Ombrel AD Admin", "OmbrelADAdmin", ".ombrelADAdmin", "OmbrelADALogs", "ombreladalogs", "", "Velmiron Ombrel AD Admin"};
        QTest::newRow("Admin") << 5 << QStringList{"Ombrel Admin", "OmbrelAdminSplashWindow", "Ombrel Admin Tool", "OmbrelAdmin", ".ombrelAdmin", "ombrelAdminLogs", "ombreladminlogs", "", "Velmiron Ombrel Admin"};
        QTest::newRow("AD Viewer") << 6 << QStringList{"Ombrel AD Viewer", "OmbrelADViewerSplashWindow", "Ombrel AD Viewer", "OmbrelADViewer", ".ombrelADViewer", "OmbrelADViewerLogs", "ombreladviewerlogs", "", "Velmiron Ombrel AD Admin"};
    }
    void testEditions()
    {
        QFETCH(int, row);
        QFETCH(QStringList, values);
        // The size is checked before the lookup: a failed QCOMPARE leaves the function, so at() is
        // not reached with a row beyond a shortened list.
        QCOMPARE(StaticVersion::editions().size(), 7);
        const EditionValues &e = StaticVersion::editions().at(row);
        QCOMPARE((QStringList{e.edition, e.startUpClass, e.productDisplayName, e.productId, e.settingsFolderName,
                              e.logFolderName, e.logFileStem, e.schedulerClassName, e.mainWindowTitle}),
                 values);

        // One parameterised set-up: every edition keeps its key stores under the fixed names
        // in its own settings folder; the list file is the folder name + "j.txt".
        StaticVersion::setEdition(e);
        const QString folder = QDir::homePath() + QLatin1Char('/') + e.settingsFolderName;
        QCOMPARE(StaticVersion::servercacert(), folder + "/jcacert");
        QCOMPARE(StaticVersion::clientcacert(), folder + "/jclientcacert");
        // The folder name occurs twice in this path. For Admin it is
        // .ombrelAdmin/.ombrelAdminj.txt under the home directory.
        QCOMPARE(StaticVersion::propFileName(), folder + QLatin1Char('/') + e.settingsFolderName + "j.txt");
        QCOMPARE(StaticVersion::aboutCaption(), "About " + e.productDisplayName);
        QCOMPARE(StaticVersion::productId, e.productId);
        QCOMPARE(StaticVersion::logFileStem, e.logFileStem);
        // Editions without a headless entry keep the default scheduler name.
        QCOMPARE(StaticVersion::schedulerClassName,
                 e.schedulerClassName.isEmpty() ? QStringLiteral("scheduler.OmbrelAdminReportsScheduler")
                                                : e.schedulerClassName);
        // setEdition changes static values shared by the whole process, so the build's own edition
        // is put back for the tests that follow.
        StaticVersion::setEdition(StaticVersion::thisEdition());
    }

    void testFixedValues()
    {
        QCOMPARE(StaticVersion::versionNumber, "6.10");
        QCOMPARE(StaticVersion::versionDate, "January 25, 2015");
        // The help directory macro must expand to a string literal, since the compiler joins it
        // with the literals on both sides.
        QCOMPARE(StaticVersion::helpPrefixDirect(), "file://" OMBREL_BUILD_HELP_DIR "/");
        QCOMPARE(StaticVersion::searchResults, "searchresults");
        QCOMPARE(StaticVersion::copyAllText, "Copy Text\tCtrl+C");
        // Compared as a whole list, so a second entry would fail here as well.
        QCOMPARE(StaticVersion::deletedControl, QStringList{"1.2.840.113556.1.4.417"});
    }

    void testBorderLayout_data()
    {
        // Entry i of regions, preferred and placed belongs to the same child, so the three lists
        // of a row need equal lengths.
        QTest::addColumn<QStringList>("regions");
        QTest::addColumn<QList<QSize>>("preferred");
        QTest::addColumn<int>("vgap");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QList<QRect>>("placed");
        QTest::addColumn<QSize>("computed");
        // North keeps its height of 20 and South its 30, both across the full width; the centre
        // gets the remaining 200 - 20 - 30 = 150, from y = 20. The computed height is 20 + 70 + 30
        // = 120.
        QTest::newRow("north, south, centre")
            << QStringList{"North", "South", "Center"} << QList<QSize>{{50, 20}, {40, 30}, {60, 70}} << 0
            << QSize(200, 200) << QList<QRect>{{0, 0, 200, 20}, {0, 170, 200, 30}, {0, 20, 200, 150}} << QSize(60, 120);
        QTest::newRow("lone centre fills") << QStringList{"Center"} << QList<QSize>{{30, 40}} << 0 << QSize(100, 80)
                                           << QList<QRect>{{0, 0, 100, 80}} << QSize(30, 40);
        // Region names are case-sensitive: "north" is not taken as a strip 40 high but fills the
        // area as the centre does.
        QTest::newRow("lower-case north is centre") << QStringList{"north"} << QList<QSize>{{30, 40}} << 0
                                                    << QSize(100, 80) << QList<QRect>{{0, 0, 100, 80}} << QSize(30, 40);
        // The gap counts even with nothing below the strip: 20 + 5 = 25. The strip's own width of
        // 10 does not enter the computed width, which stays 0, and its placed height stays 20.
        QTest::newRow("gap after a strip without centre") << QStringList{"North"} << QList<QSize>{{10, 20}} << 5
                                                          << QSize(100, 80) << QList<QRect>{{0, 0, 100, 20}}
                                                          << QSize(0, 25);
        // The side columns keep their widths and take the full height; the centre gets 100 - 10 -
        // 20 = 70, from x = 10. The computed width is the sum 10 + 5 + 20 = 35, the height the 5
        // they share.
        QTest::newRow("west and east columns")
            << QStringList{"West", "East", "Center"} << QList<QSize>{{10, 5}, {20, 5}, {5, 5}} << 0 << QSize(100, 50)
            << QList<QRect>{{0, 0, 10, 50}, {80, 0, 20, 50}, {10, 0, 70, 50}} << QSize(35, 5);
    }
    void testBorderLayout()
    {
        QFETCH(QStringList, regions);
        QFETCH(QList<QSize>, preferred);
        QFETCH(int, vgap);
        QFETCH(QSize, area);
        QFETCH(QList<QRect>, placed);
        QFETCH(QSize, computed);
        QWidget parent;
        auto *layout = new BorderLayout(&parent, 0, vgap);
        QList<QWidget *> children;
        for (int i = 0; i < regions.size(); ++i) {
            children << child(&parent, preferred[i]);
            layout->addWidget(children.last(), regions[i]);
        }
        QCOMPARE(layout->computeSize(-1, -1), computed);
        // Calling setGeometry directly places the children at once, so the parent need not be
        // shown and no event loop has to run.
        layout->setGeometry(QRect(QPoint(0, 0), area));
        for (int i = 0; i < children.size(); ++i)
            QCOMPARE(children[i]->geometry(), placed[i]);
    }

    void testBorderLayoutEmptyAndReplaced()
    {
        QWidget parent;
        auto *layout = new BorderLayout(&parent);
        // With no children and no gap given, the computed size is zero rather than an invalid
        // size.
        QCOMPARE(layout->computeSize(-1, -1), QSize(0, 0));
        // Two children in one region: only the later one is placed.
        QWidget *first = child(&parent, {10, 10});
        // A rectangle that the layout would not produce: finding it unchanged afterwards proves
        // that this child was not placed.
        first->setGeometry(1, 2, 3, 4);
        // The height differs from the first child's 10, so the strip of 15 checked below shows
        // whose size was used.
        QWidget *second = child(&parent, {10, 15});
        layout->addWidget(first, BorderLayout::NORTH);
        layout->addWidget(second, BorderLayout::NORTH);
        layout->setGeometry(QRect(0, 0, 100, 100));
        QCOMPARE(first->geometry(), QRect(1, 2, 3, 4));
        QCOMPARE(second->geometry(), QRect(0, 0, 100, 15));
    }
};

// The generated main creates the application object before the tests run, which the layout tests
// need because a QWidget cannot be built without a QApplication.
QTEST_MAIN(tst_StartUp)
#include "tst_StartUp.moc"
