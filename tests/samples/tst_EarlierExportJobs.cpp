// test-labels: ldap gui
// The earlier export jobs against slapd: the twin that reads each page completely before it
// writes it against the one that writes each entry as it comes, the .xls read back with
// python's xlrd, and the progress window of the sample.
#include "SettingsHome.h"
#include "SlapdFixture.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/ExportJob.h"
#include "export/ui/ExportProgressWindow.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/JobRunner.h"
#include "samples/progressmonitor/ExcelExportProgressOld.h"
#include "samples/SampleCatalogue.h"
#include "samples/progressmonitor/ui/ExcelExportProgressOldWindow.h"
#include "samples/ui/WindowSamples.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

using namespace ombrel;
using ombrel::test::SlapdFixture;
using Outcome = progressmonitor::JobRun::Outcome;
using Store = singletons::ReadWriteFileSingleton;

namespace {

// Five people in the order slapd returns them: the second brings mail, the third title, the
// fifth description.
const QByteArray kPages = "dn: ou=Pages,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Pages\n\n"
                          "dn: cn=p1,ou=Pages,dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: p1\nsn: s1\n\n"
                          "dn: cn=p2,ou=Pages,dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: p2\nsn: s2\n"
                          "mail: p2@example.com\n\n"
                          "dn: cn=p3,ou=Pages,dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: p3\nsn: s3\n"
                          "title: Third\n\n"
                          "dn: cn=p4,ou=Pages,dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: p4\nsn: s4\n\n"
                          "dn: cn=p5,ou=Pages,dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: p5\nsn: s5\n"
                          "description: Fifth\n\n";

const QStringList kHeader{"dn", "objectclass", "cn", "sn", "mail", "title", "description"};

// Every cell of each person's row when every column has one.
QStringList fullRow(int person)
{
    const QString n = QString::number(person);
    return {QStringLiteral("cn=p%1,ou=Pages,dc=example,dc=com").arg(n), QStringLiteral("inetOrgPerson"),
            QStringLiteral("p") + n, QStringLiteral("s") + n,
            person == 2 ? QStringLiteral("p2@example.com") : QString(),
            person == 3 ? QStringLiteral("Third") : QString(),
            person == 5 ? QStringLiteral("Fifth") : QString()};
}

// The sheet "Export" as xlrd reads it: per row, [cell type, text] of every cell the row has.
QJsonArray xlsRows(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import json,sys,xlrd\nb=xlrd.open_workbook(sys.argv[1],ragged_rows=True)\n"
                            "s=b.sheet_by_name('Export')\n"
                            "print(json.dumps([[[c.ctype,c.value] for c in s.row(r)] for r in range(s.nrows)]))"),
             path});
    p.waitForFinished(30000);
    if (p.exitCode() != 0)
        qWarning("%s", p.readAllStandardError().constData());
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

} // namespace

class tst_EarlierExportJobs : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    QTemporaryDir out;

    connection::ConnectionDO definition(const QString &file, const QString &limit = QStringLiteral("0")) const
    {
        connection::ConnectionDO d;
        d.setConnectionName(QStringLiteral("old"));
        d.setBaseDn(QStringLiteral("ou=Pages,dc=example,dc=com"));
        d.setFilter(QStringLiteral("(objectClass=inetOrgPerson)"));
        d.setSearchAttributes(QStringList{});  // every user attribute: columns come as they are met
        d.setExportDN(true);
        d.setEntryCountLimit(limit);
        d.setExportFileName(out.filePath(file));
        return d;
    }

    static void setPageSize(int pageSize)
    {
        Store::preferences().variable_5 = pageSize > 0;
        Store::preferences().string_variable_4 = QString::number(pageSize > 0 ? pageSize : 1000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(out.isValid());
        home = std::make_unique<test::SettingsHome>();
        SlapdFixture::Options options;
        options.data = SlapdFixture::smallTree() + "\n" + kPages;
        QString error;
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
        auto session = std::make_shared<ldap::LDAPConnection>();
        session->connect(SlapdFixture::host(), slapd.port());
        session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        auto d = std::make_shared<connection::ConnectionDO>();
        d->setConnectionName(QStringLiteral("old"));
        d->setBaseDn(SlapdFixture::baseDn());
        d->setBindDN(SlapdFixture::rootDn());
        browser = std::make_shared<browser::OmbrelBrowser>(d, session, false, true);
        Store::setExcelSeperateByNewLine(QStringLiteral("old"), true);
    }

    void cleanup() { setPageSize(0); }

    // The twin that reads a page before writing it gives every row of a page the columns of
    // the whole page and sets the bar's maximum to each page's entries; the other twin's rows
    // end with the columns known when they were written. An entry count limit that ends the
    // search inside a page still writes the entries read of that page.
    void rowsHaveTheColumnsOfTheirPage_data()
    {
        QTest::addColumn<bool>("collecting");
        QTest::addColumn<int>("pageSize");  // 0: no paging
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("columns");   // of the header
        QTest::addColumn<QList<int>>("rowCells");
        QTest::addColumn<QList<int>>("maxima");

        QTest::newRow("collecting, pages of 3") << true << 3 << "0" << 7 << QList<int>{6, 6, 6, 7, 7} << QList<int>{3, 2};
        QTest::newRow("collecting, one page") << true << 0 << "0" << 7 << QList<int>{7, 7, 7, 7, 7} << QList<int>{5};
        QTest::newRow("collecting, pages of 2") << true << 2 << "0" << 7 << QList<int>{5, 5, 6, 6, 7}
                                                << QList<int>{2, 2, 1};
        QTest::newRow("collecting, limit 4") << true << 0 << "4" << 6 << QList<int>{6, 6, 6, 6} << QList<int>{4};
        QTest::newRow("writing at once, pages of 3") << false << 3 << "0" << 7 << QList<int>{4, 5, 6, 6, 7}
                                                     << QList<int>{};
    }

    void rowsHaveTheColumnsOfTheirPage()
    {
        QFETCH(bool, collecting);
        QFETCH(int, pageSize);
        QFETCH(QString, limit);
        QFETCH(int, columns);
        QFETCH(QList<int>, rowCells);
        QFETCH(QList<int>, maxima);

        setPageSize(pageSize);
        const auto d = definition(QStringLiteral("%1.xls").arg(QTest::currentDataTag()), limit);
        const auto job = collecting ? samples::progressmonitor::PdfExportProgressOld::create(d, browser, {})
                                    : samples::progressmonitor::ExcelExportProgressOld::create(d, browser, {});
        QList<int> seen;
        export_::ExportJob::Listener listener;
        listener.maximum = [&seen](int maximum) { seen.append(maximum); };
        job->setListener(listener);
        QCOMPARE(progressmonitor::JobRunner::runHere(job)->outcome(), Outcome::Succeeded);
        QCOMPARE(job->directoryError(), QString());
        QCOMPARE(job->count(), rowCells.size());
        QCOMPARE(seen, maxima);

        const QJsonArray rows = xlsRows(d.getExportFileName());
        QCOMPARE(rows.size(), 1 + rowCells.size());
        for (int r = 0; r < rows.size(); ++r) {
            const QJsonArray cells = rows.at(r).toArray();
            const QStringList expected = r == 0 ? kHeader.mid(0, columns) : fullRow(r).mid(0, rowCells.at(r - 1));
            QStringList got;
            for (const QJsonValue &cell : cells) {
                // Every cell is a text cell, an empty one included.
                QCOMPARE(cell.toArray().at(0).toInt(), 1);
                got << cell.toArray().at(1).toString();
            }
            QCOMPARE(got, expected);
        }
    }

    // The sample's window over the collecting twin: the bar ends at the last page's entries,
    // full; the end texts are those of the other twin.
    void windowShowsTheEndOfTheLastPage_data()
    {
        QTest::addColumn<bool>("collecting");
        QTest::addColumn<int>("maximum");
        QTest::newRow("collecting") << true << 2;
        QTest::newRow("writing at once") << false << 10;
    }

    void windowShowsTheEndOfTheLastPage()
    {
        QFETCH(bool, collecting);
        QFETCH(int, maximum);
        setPageSize(3);
        const auto d = definition(QStringLiteral("window-%1.xls").arg(QTest::currentDataTag()));
        QPointer<export_::ui::ExportProgressWindow> window =
            collecting ? samples::progressmonitor::ui::startPdfExportProgressOld(d, browser, {})
                       : samples::progressmonitor::ui::startExcelExportProgressOld(d, browser, {});
        QSignalSpy ended(window.data(), &export_::ui::ExportProgressWindow::exportEnded);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 60000);
        QCOMPARE(window->windowTitle(), QStringLiteral("Excel Export"));
        QCOMPARE(window->messageLabel()->text(), QStringLiteral("File Created"));
        QCOMPARE(window->progressText()->text(), QStringLiteral("Done... No of records exported : 5"));
        // The posted maximum of the last page reached the bar before the end.
        QCOMPARE(window->progressBar()->maximum(), maximum);
        QCOMPARE(window->progressBar()->value(), maximum);
        QCOMPARE(window->cancelButton()->text(), QStringLiteral("Close"));
        QCOMPARE(xlsRows(d.getExportFileName()).size(), 6);
        window->cancelButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull() || !window->isVisible(), 10000);
        delete window.data();
    }

    // Both twins are samples of `ombrel --sample` on the current tab's connection; over the same
    // base they write the same columns and rows.
    void samplesRunOnTheCurrentConnection()
    {
        samples::ui::registerSamples();
        QString listing;
        QString errors;
        QTextStream listed(&listing);
        QTextStream refused(&errors);
        QCOMPARE(samples::SampleCatalogue::run({}, listed, refused), 0);
        QVERIFY(listing.contains(QStringLiteral("  ExcelExportProgressOld ")));
        QVERIFY(listing.contains(QStringLiteral("  PdfExportProgressOld ")));

        setPageSize(3);
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(browser);
        // Closes each export window once it says the file was created.
        QTimer closer;
        closer.setInterval(50);
        connect(&closer, &QTimer::timeout, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *window = qobject_cast<export_::ui::ExportProgressWindow *>(w))
                    if (window->isVisible() && window->cancelButton()->text() == QLatin1String("Close"))
                        window->cancelButton()->click();
        });
        closer.start();
        QList<QJsonArray> sheets;
        for (const QString &name : {QStringLiteral("ExcelExportProgressOld"), QStringLiteral("PdfExportProgressOld")}) {
            const QString file = out.filePath(name + QStringLiteral(".xls"));
            QCOMPARE(samples::SampleCatalogue::run({name, file}, listed, refused), 0);
            sheets << xlsRows(file);
        }
        closer.stop();
        shell::OmbrelMainApp::setCurrentOmbrelBrowser({});
        QVERIFY(sheets.at(0).size() > 6);
        QCOMPARE(sheets.at(1).size(), sheets.at(0).size());
        QCOMPARE(sheets.at(1).at(0), sheets.at(0).at(0));
    }
};

QTEST_MAIN(tst_EarlierExportJobs)
#include "tst_EarlierExportJobs.moc"
