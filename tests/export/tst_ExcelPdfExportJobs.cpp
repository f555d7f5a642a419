// test-labels: ldap gui
// The Excel and PDF exports against a real slapd: the .xls read back with python's xlrd, the
// PDF with pdftotext and pdfinfo, and their windows' texts.
#include "ReadBack.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/ExcelExportProgress.h"
#include "export/PdfExportProgress.h"
#include "export/ui/ExcelExportProgressWindow.h"
#include "export/ui/ExportProgressWindow.h"
#include "export/ui/PdfExportProgressWindow.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/JobRunner.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/PageObject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using export_::ExcelExportProgress;
using export_::ExportSource;
using export_::PdfExportProgress;
using ombrel::test::SlapdFixture;
using Outcome = progressmonitor::JobRun::Outcome;
using Store = singletons::ReadWriteFileSingleton;

namespace {

// The texts of a row: null for a missing cell is impossible in xlrd's rows, so a row simply
// ends where its cells end.
QStringList texts(const QJsonValue &row)
{
    // A cell arrives as an array of its own: index 0 holds xlrd's cell type, where 1 means text,
    // and index 1 holds the value. QJsonValue::toString gives an empty string for anything that is
    // not a string, so a number cell would read as empty here.
    QStringList out;
    for (const QJsonValue &cell : row.toArray())
        out << cell.toArray().at(1).toString();
    return out;
}

} // namespace

// QtTest runs the slots in the order they are declared, and they share one server, one tab, one
// preferences store and one output folder. A new test should take its own file name and its own
// organizational unit, and put back whatever preference it changes. Members are destroyed in
// reverse order, so the session and the tab go before the server they talk to.
class tst_ExcelPdfExportJobs : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    // Created in initTestCase before the first write to the preferences store, and kept until the
    // class is destroyed.
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<ldap::LDAPConnection> session;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    // A server that stops a user's search after three entries, started by the first test
    // that needs it.
    std::unique_ptr<SlapdFixture> limitedServer;
    // excelRowsAndColumns compares the whole listing of this folder, so tests that write other
    // files here have to be declared after it.
    QTemporaryDir out;

    QString path(const QString &name) const { return out.filePath(name); }

    // Builds the definition under the connection name "slapd", the same name the separator setting
    // is stored under. The file name is taken relative to the output folder; a test that writes
    // elsewhere overrides it with setExportFileName.
    connection::ConnectionDO definition(const QString &file, const QString &base, const QString &filter,
                                        const QStringList &attributes, bool exportDN = true) const
    {
        connection::ConnectionDO d;
        d.setConnectionName(QStringLiteral("slapd"));
        d.setExportFileName(path(file));
        d.setBaseDn(base);
        d.setFilter(filter);
        d.setSearchAttributes(attributes);
        d.setExportDN(exportDN);
        return d;
    }

    // Adds one organizational unit and below it the people t0, t1 and so on, with surnames s0, s1
    // and so on. What extra returns is pasted into the LDIF record as it is, so it has to be empty
    // or consist of complete lines that end in a line break; the blank line that ends the record
    // follows it.
    void addPeople(const QString &ou, int users, const std::function<QByteArray(int)> &extra = {})
    {
        QByteArray ldif = "dn: ou=" + ou.toUtf8() + ",dc=example,dc=com\nobjectClass: organizationalUnit\nou: "
                          + ou.toUtf8() + "\n\n";
        for (int i = 0; i < users; ++i) {
            const QByteArray n = QByteArray::number(i);
            ldif += "dn: cn=t" + n + ",ou=" + ou.toUtf8() + ",dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: t" + n
                    + "\nsn: s" + n + "\n" + (extra ? extra(i) : QByteArray()) + "\n";
        }
        const auto r = slapd.ldapadd(ldif);
        // On failure QVERIFY2 marks the running test as failed but returns from this helper alone;
        // the calling slot carries on with its next statement.
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }

private Q_SLOTS:
    // The schema and the bulk entries have to be in the options before the server starts, while
    // addPeople goes through ldapadd and so needs it running.
    void initTestCase()
    {
        QVERIFY(out.isValid());
        home = std::make_unique<test::SettingsHome>();
        SlapdFixture::Options options;
        // 65,536 people, one more than a sheet holds, and one entry with 300 attributes.
        QByteArray full = "dn: ou=Full,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Full\n\n";
        // The bound is inclusive, giving f0 to f65535. The header takes one of the sheet's 65,536
        // rows, which leaves f65535 without a place.
        for (int i = 0; i <= 65535; ++i)
            full += "dn: cn=f" + QByteArray::number(i) + ",ou=Full,dc=example,dc=com\nobjectClass: person\ncn: f"
                    + QByteArray::number(i) + "\nsn: s\n\n";
        // organizationalUnit does not allow the w attributes; extensibleObject lets the entry
        // carry them all the same.
        QByteArray wide = "dn: ou=Wide,dc=example,dc=com\nobjectClass: organizationalUnit\nobjectClass: extensibleObject\nou: Wide\n";
        // One pass defines an attribute type in the schema and gives the entry a value for it, so
        // the two lists cannot drift apart. "SUP name" lends each type the syntax and matching
        // rules of the standard name attribute.
        for (int i = 0; i < 300; ++i) {
            options.extraSchema += "attributetype ( 1.3.6.1.4.1.4203.666.77." + QByteArray::number(i) + " NAME 'w"
                                   + QByteArray::number(i) + "' SUP name )\n";
            wide += "w" + QByteArray::number(i) + ": v\n";
        }
        // The leading line break closes the last record of the data already in the options. The
        // full block ends in a blank line itself, so the wide entry starts a new record.
        options.data += "\n" + full + wide;
        QString error;
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
        session = ombrel::test::administratorSession(slapd);
        auto d = std::make_shared<connection::ConnectionDO>();
        d->setConnectionName(QStringLiteral("slapd"));
        d->setBaseDn(SlapdFixture::baseDn());
        d->setBindDN(SlapdFixture::rootDn());
        browser = std::make_shared<browser::OmbrelBrowser>(d, session, false, true);
        // With four entries a page, an export of the ten people needs three pages (4, 4 and 2), so
        // the ordinary tests cross page boundaries too.
        Store::preferences().variable_5 = true;  // paged results, 4 entries a page
        Store::preferences().string_variable_4 = QStringLiteral("4");
        interaction = test::ScriptedInteraction::install();
        // Ten people; the tenth alone has a two-valued description; nobody has a mail.
        addPeople(QStringLiteral("Xls"), 10, [](int i) {
            return i == 9 ? QByteArray("description: first\ndescription: second\n") : QByteArray();
        });
    }

    void cleanupTestCase() { test::ScriptedInteraction::uninstall(); }

    void excelRowsAndColumns_data()
    {
        QTest::addColumn<bool>("newLine");
        QTest::addColumn<QString>("separator");
        // This row has to come first: it stores no setting and so checks the default, and the next
        // row writes one for the same connection name.
        QTest::newRow("no connection record: new line") << true << QStringLiteral("\n");
        QTest::newRow("pipe") << false << QStringLiteral("|");
    }
    // Exports the ten people once for each separator and reads the sheet back. The request mixes
    // upper-case names, an attribute nobody has, and "*" for everything else, so header naming,
    // empty cells and late columns are covered by one file.
    void excelRowsAndColumns()
    {
        QFETCH(bool, newLine);
        QFETCH(QString, separator);
        if (!newLine)
            Store::setExcelSeperateByNewLine(QStringLiteral("slapd"), false);
        auto settings = ExcelExportProgress::Settings::forDefinition(
            definition(QStringLiteral("people.xls"), QStringLiteral("ou=Xls,dc=example,dc=com"), QStringLiteral("(cn=t*)"),
                       {QStringLiteral("CN"), QStringLiteral("SN"), QStringLiteral("mail"), QStringLiteral("*")}),
            false);
        auto job = std::make_shared<ExcelExportProgress>(settings, ExportSource::forBrowser(browser));
        QCOMPARE(progressmonitor::JobRunner::runHere(job)->outcome(), Outcome::Succeeded);
        QCOMPARE(job->exported(), 10);
        QVERIFY(job->leftOutNote().isEmpty());

        const QJsonObject book = test::xlrdBook(path(QStringLiteral("people.xls")));
        QCOMPARE(book.value(QStringLiteral("sheets")).toArray(), QJsonArray({QStringLiteral("Export")}));
        const QJsonArray rows = book.value(QStringLiteral("rows")).toArray();
        // The header and ten people.
        QCOMPARE(rows.size(), 11);
        // Requested names lower-cased first, then what the entries bring in order of first
        // appearance; "description" only in the tenth entry.
        QCOMPARE(texts(rows.at(0)), QStringList({"dn", "cn", "sn", "mail", "objectclass", "description"}));
        // Sheet row r holds person r - 1, because row 0 is the header: row 1 is t0 and row 9 is
        // t8. The tenth person, t9, is checked on its own below.
        for (int r = 1; r <= 9; ++r) {
            const QStringList row = texts(rows.at(r));
            // The cells are dn, cn, sn, mail and objectclass. The description column turns up with
            // the last entry, and the rows already laid out are not padded for it.
            QCOMPARE(row.size(), 5);  // no cell under "description"
            QCOMPARE(row.at(0), QStringLiteral("cn=t%1,ou=Xls,dc=example,dc=com").arg(r - 1));
            QCOMPARE(row.at(2), QStringLiteral("s%1").arg(r - 1));
            // A missing attribute is an empty text cell, not a missing one.
            QCOMPARE(rows.at(r).toArray().at(3).toArray().at(0).toInt(), 1);
            QCOMPARE(row.at(3), QString());
        }
        // Row 10 is t9. Its two descriptions share one cell, as "first|second" in the pipe case
        // and on two lines in the other.
        QCOMPARE(texts(rows.at(10)).at(5), QStringLiteral("first") + separator + QStringLiteral("second"));
        // The exact listing also shows that the export left no temporary file beside its target.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList({QStringLiteral("people.xls")}));
        // The setting belongs to the connection name, which the later tests use too, so it goes
        // back to new line.
        Store::setExcelSeperateByNewLine(QStringLiteral("slapd"), true);
    }

    // An .xls cell holds at most 32,767 characters, and t1 has a description of 40,000. The job
    // leaves out the whole entry, names its DN in the note and still counts as succeeded.
    void excelLeavesOutAnEntryTooLongForACell()
    {
        addPeople(QStringLiteral("Long"), 3, [](int i) {
            return i == 1 ? "description: " + QByteArray(40000, 'x') + "\n" : QByteArray();
        });
        auto settings = ExcelExportProgress::Settings::forDefinition(
            definition(QStringLiteral("long.xls"), QStringLiteral("ou=Long,dc=example,dc=com"), QStringLiteral("(cn=t*)"),
                       {QStringLiteral("cn"), QStringLiteral("description")}),
            false);
        auto job = std::make_shared<ExcelExportProgress>(settings, ExportSource::forBrowser(browser));
        QCOMPARE(progressmonitor::JobRunner::runHere(job)->outcome(), Outcome::Succeeded);
        QCOMPARE(job->exported(), 2);
        QVERIFY2(job->leftOutNote().contains(QStringLiteral("cn=t1,ou=Long,dc=example,dc=com")),
                 qPrintable(job->leftOutNote()));
        const QJsonArray rows = test::xlrdBook(path(QStringLiteral("long.xls"))).value(QStringLiteral("rows")).toArray();
        // The header, t0 and t2: the row after t0 is t2, so the entry left out leaves no gap in
        // the sheet.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(texts(rows.at(1)).at(1), QStringLiteral("t0"));
        QCOMPARE(texts(rows.at(2)).at(1), QStringLiteral("t2"));
    }

    // A cancel or a folder that cannot take the file leaves the target as it was and no
    // temporary, for both formats.
    void cancelOrMissingFolderLeaveNoTrace_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("excel") << false;
        QTest::newRow("pdf") << true;
    }
    void cancelOrMissingFolderLeaveNoTrace()
    {
        QFETCH(bool, pdf);
        // A folder of its own, because the last check compares its complete listing.
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("kept"));
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old content\n");
        f.close();
        // Builds the job for the format under test and returns it as the common base type, so both
        // formats go through the same checks. The definition helper would place the file in the
        // shared output folder, hence the full path set afterwards.
        auto jobFor = [&](const QString &file) -> std::shared_ptr<export_::ExportJob> {
            auto d = definition(QString(), QStringLiteral("ou=Xls,dc=example,dc=com"), QStringLiteral("(cn=t*)"), {});
            d.setExportFileName(file);
            if (pdf)
                return std::make_shared<PdfExportProgress>(PdfExportProgress::Settings::forDefinition(d, false),
                                                           ExportSource::forBrowser(browser));
            return std::make_shared<ExcelExportProgress>(ExcelExportProgress::Settings::forDefinition(d, false),
                                                         ExportSource::forBrowser(browser));
        };
        auto monitor = std::make_shared<progressmonitor::JobMonitor>();
        // Cancelled before the job starts, so the outcome does not depend on how fast the export
        // runs.
        monitor->cancel();
        QCOMPARE(progressmonitor::JobRunner::runHere(jobFor(target), monitor)->outcome(), Outcome::Cancelled);
        QCOMPARE(ombrel::test::fileBytes(target), QByteArray("old content\n"));
        // A folder that cannot be made: the file "kept" holds its name.
        const auto missing = jobFor(dir.filePath(QStringLiteral("kept/x")));
        QCOMPARE(progressmonitor::JobRunner::runHere(missing)->outcome(), Outcome::Failed);
        QCOMPARE(missing->count(), 0);  // no search ran
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("kept")}));
    }

    // Row 0 is the header and rows 1 to 65535 take f0 to f65534, which makes 65,535 exported
    // entries. The entry f65535 no longer fits: the job ends as succeeded with a full sheet and
    // reports the reason through directoryError.
    void excelStopsWhenTheSheetIsFull()
    {
        const QString pageSize = Store::preferences().string_variable_4;
        // At four entries a page the 65,536 people would take 16,384 requests; at 1000 a page they
        // take 66. The old value is kept because the store is shared with the other tests.
        Store::preferences().string_variable_4 = QStringLiteral("1000");
        auto settings = ExcelExportProgress::Settings::forDefinition(
            definition(QStringLiteral("full.xls"), QStringLiteral("ou=Full,dc=example,dc=com"), QStringLiteral("(cn=f*)"),
                       {QStringLiteral("cn")}, false),
            false);
        auto job = std::make_shared<ExcelExportProgress>(settings, ExportSource::forBrowser(browser));
        QCOMPARE(progressmonitor::JobRunner::runHere(job)->outcome(), Outcome::Succeeded);
        Store::preferences().string_variable_4 = pageSize;
        QCOMPARE(job->exported(), 65535);
        QCOMPARE(job->directoryError(), ExcelExportProgress::sheetFullMessage());
        QProcess p;
        // The script prints the row count and one cell instead of bringing all the rows back
        // through test::xlrdBook. xlrd counts from zero, so row 65535 is the sheet's last, and
        // with the DN switched off column 0 is cn.
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import sys,xlrd\ns=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                                      "print(s.nrows, s.cell_value(65535, 0))"),
                 path(QStringLiteral("full.xls"))});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.readAllStandardOutput().trimmed(), QByteArray("65536 f65534"));
    }

    // Columns past the 256th are left out of the file and named in the outcome.
    void widerThan256Columns_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("excel") << false;
        QTest::newRow("pdf") << true;
    }
    void widerThan256Columns()
    {
        QFETCH(bool, pdf);
        auto d = definition(pdf ? QStringLiteral("wide.pdf") : QStringLiteral("wide.xls"),
                            QStringLiteral("ou=Wide,dc=example,dc=com"), QStringLiteral("(objectClass=*)"), {});
        // Reads the ou=Wide entry alone, so the sheet gets a header and one data row.
        d.setBaseSearch(true);
        QString note;
        if (pdf) {
            auto job = std::make_shared<PdfExportProgress>(PdfExportProgress::Settings::forDefinition(d, false),
                                                           ExportSource::forBrowser(browser));
            QCOMPARE(progressmonitor::JobRunner::runHere(job)->outcome(), Outcome::Succeeded);
            note = job->leftOutNote();
        } else {
            auto job = std::make_shared<ExcelExportProgress>(ExcelExportProgress::Settings::forDefinition(d, false),
                                                             ExportSource::forBrowser(browser));
            QCOMPARE(progressmonitor::JobRunner::runHere(job)->outcome(), Outcome::Succeeded);
            note = job->leftOutNote();
            const QJsonArray rows = test::xlrdBook(path(QStringLiteral("wide.xls"))).value(QStringLiteral("rows")).toArray();
            QCOMPARE(rows.size(), 2);
            // The header and the data row have to be cut at the same column, or values would stand
            // without a name.
            QCOMPARE(rows.at(0).toArray().size(), 256);
            QCOMPARE(rows.at(1).toArray().size(), 256);
        }
        // dn, objectclass, ou, w0 ... w299: 303 columns ("#" first in the PDF).
        QVERIFY2(note.contains(QStringLiteral("w299")), qPrintable(note));
        // Excel fits dn, objectclass, ou and w0 to w252 (3 + 253 = 256), so w253 is the first name
        // left out. In the PDF the "#" column takes one place, so it ends at w251 and w252 is the
        // first left out. Testing the names on both sides of the cut catches a shift by one either
        // way; the blank and comma tie the match to a whole name in the list.
        QVERIFY(!note.contains(pdf ? QStringLiteral(" w251,") : QStringLiteral(" w252,")));
        QVERIFY(note.contains(pdf ? QStringLiteral(" w252,") : QStringLiteral(" w253,")));
    }

    void excelWindowTexts()
    {
        auto settings = ExcelExportProgress::Settings::forDefinition(
            definition(QStringLiteral("window.xls"), QStringLiteral("ou=Xls,dc=example,dc=com"), QStringLiteral("(cn=t*)"),
                       {QStringLiteral("cn")}),
            false);
        // The window deletes itself once closed; the QPointer then turns null, which is what the
        // checks for a vanished window wait for.
        QPointer<export_::ui::ExportProgressWindow> window = export_::ui::startExcelExport(settings, browser);
        QCOMPARE(window->windowTitle(), QStringLiteral("Excel Export"));
        QCOMPARE(window->size(), QSize(502, 186));
        QSignalSpy ended(window.data(), &export_::ui::ExportProgressWindow::exportEnded);
        // wait() runs the event loop and succeeds if the signal arrives while it runs, so the spy
        // has to be set up straight after the start, before anything else processes events.
        QVERIFY(ended.wait(20000));
        QCOMPARE(window->messageLabel()->text(), QStringLiteral("File Created"));
        QCOMPARE(window->progressText()->text(), QStringLiteral("Done... No of records exported : 10"));
        QCOMPARE(window->filePathLabel()->text(), QStringLiteral("File: ") + path(QStringLiteral("window.xls")));
        QCOMPARE(window->cancelButton()->text(), QStringLiteral("Close"));
        QVERIFY(window->openFileButton()->isEnabled());
        QCOMPARE(window->openFileButton()->text(), QStringLiteral("   Open File   "));
        // After the run the cancel button serves as the close button, so this click closes the
        // window and stops nothing.
        window->cancelButton()->click();
        QTRY_VERIFY(!window);

        // A folder that cannot be made (a file holds its name): one "Error Occured" report,
        // the window closes.
        interaction->clear();
        QFile blocker(path(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The other settings stay as in the run that succeeded, so the file path alone causes the
        // failure.
        settings.fileName = path(QStringLiteral("blocked/window.xls"));
        window = export_::ui::startExcelExport(settings, browser);
        // Nobody clicks here: the window has to go away by itself after the report.
        QTRY_VERIFY(!window);
        QCOMPARE(interaction->notes().size(), 1);
        QCOMPARE(interaction->notes().first().title, QStringLiteral("Error Occured"));
    }

    // The base, scope, filter and attributes come from the page object; the definition passes them
    // empty and supplies the file name and the connection name. Scope 2 is LDAP's subtree search.
    void pdfTableWithStatementHeading()
    {
        sql::PageObject page;
        page.setSearchBase(QStringLiteral("ou=Xls,dc=example,dc=com"));
        page.setSearchScope(2);
        page.setFilter(QStringLiteral("(cn=t*)"));
        page.setSearchAttribs({QStringLiteral("cn"), QStringLiteral("description")});
        // The statement holds a line break, yet the heading and the document information are
        // expected to show it on one line with a blank in its place.
        const QString statement = QStringLiteral("select cn, description\nfrom people");
        auto settings = PdfExportProgress::Settings::forStatement(
            page, definition(QStringLiteral("people.pdf"), QString(), QString(), {}), statement, false);
        QPointer<export_::ui::ExportProgressWindow> window = export_::ui::startPdfExport(settings, browser);
        QCOMPARE(window->windowTitle(), QStringLiteral("Pdf Export"));
        QCOMPARE(window->size(), QSize(507, 188));
        QSignalSpy ended(window.data(), &export_::ui::ExportProgressWindow::exportEnded);
        QVERIFY(ended.wait(20000));
        QCOMPARE(window->messageLabel()->text(), QStringLiteral("File Created"));
        QCOMPARE(window->progressText()->text(), QStringLiteral("Done... No of records exported : 10"));
        window->cancelButton()->click();
        QTRY_VERIFY(!window);

        // The final "-" makes pdftotext write to standard output, and -layout keeps text that
        // stands side by side on the page on one line.
        const QString text = test::programOutput(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), path(QStringLiteral("people.pdf")), QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("select cn, description from people")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("slapd")));  // the tab's connection name in the header
        // t9 is the last of the ten people and the one with two descriptions, so these checks
        // cover the end of the table and a cell with several values.
        QVERIFY(text.contains(QStringLiteral("cn=t9,ou=Xls,dc=example,dc=com")));
        QVERIFY(text.contains(QStringLiteral("first")) && text.contains(QStringLiteral("second")));
        QVERIFY(text.contains(QStringLiteral("description")));
        const QString info = test::programOutput(QStringLiteral("pdfinfo"), {path(QStringLiteral("people.pdf"))});
        QVERIFY2(info.contains(QStringLiteral("select cn, description from people")), qPrintable(info));
        // Author and creator: the main window's title.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Author: *Velmiron Ombrel Admin & Reports$"),
                                                  QRegularExpression::MultilineOption)), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Creator: *Velmiron Ombrel Admin & Reports$"),
                                                  QRegularExpression::MultilineOption)), qPrintable(info));
    }

    // A search that stops at the export's own entry count limit did what was asked: "File
    // Created" and no message, in the window and in the PDF. One that the server stops
    // part-way (its own size limit for the user) keeps the rows received and says why, in red
    // and as the PDF's last line. Both formats.
    void searchStoppedAtALimit_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("ownLimit");
        QTest::newRow("excel, the export's limit") << false << true;
        QTest::newRow("pdf, the export's limit") << true << true;
        QTest::newRow("excel, the server's limit") << false << false;
        QTest::newRow("pdf, the server's limit") << true << false;
    }
    // Both kinds of limit stop the search at three entries, so the record count is the same in all
    // four cases. The message, its colour and the PDF's text tell them apart.
    void searchStoppedAtALimit()
    {
        QFETCH(bool, pdf);
        QFETCH(bool, ownLimit);
        std::shared_ptr<browser::OmbrelBrowser> tab = browser;
        if (!ownLimit) {
            // Started for the first of the two server-limit rows and used again by the second.
            if (!limitedServer) {
                limitedServer = std::make_unique<SlapdFixture>();
                SlapdFixture::Options options;
                // "users" covers clients that have bound with a DN. slapd does not apply such
                // limits to its root DN, so the session below binds as an ordinary user.
                options.extraDatabaseConfig = "limits users size.soft=3 size.hard=3\n";
                QString error;
                QVERIFY2(limitedServer->start(options, &error), qPrintable(error));
            }
            auto user = std::make_shared<ldap::LDAPConnection>();
            user->connect(limitedServer->host(), limitedServer->port());
            user->bind(3, SlapdFixture::userDn(), SlapdFixture::userPassword().toUtf8());
            // The tab shares the connection definition of the main one and differs in its session,
            // which leads to the limited server.
            tab = std::make_shared<browser::OmbrelBrowser>(browser->getConnectionDO(), user, false, true);
        }
        // Gives names such as limit-own-x.xls and limit-server-x.pdf, so the four cases do not
        // overwrite one another's files.
        const QString file = QStringLiteral("limit-%1-%2").arg(ownLimit ? "own" : "server", pdf ? "x.pdf" : "x.xls");
        // The Xls people were added to the main server alone, so the case on the limited server
        // searches the fixture's own People entries.
        auto d = ownLimit ? definition(file, QStringLiteral("ou=Xls,dc=example,dc=com"), QStringLiteral("(cn=t*)"),
                                       {QStringLiteral("cn")})
                          : definition(file, QStringLiteral("ou=People,dc=example,dc=com"), QStringLiteral("(uid=user0*)"),
                                       {QStringLiteral("uid")});
        // The export's limit of 3 cuts the ten people short. In the other case 1000 lies far above
        // the server's 3, so the server is the one to stop the search.
        d.setEntryCountLimit(ownLimit ? QStringLiteral("3") : QStringLiteral("1000"));
        QPointer<export_::ui::ExportProgressWindow> window =
            pdf ? export_::ui::startPdfExport(PdfExportProgress::Settings::forDefinition(d, false), tab)
                : export_::ui::startExcelExport(ExcelExportProgress::Settings::forDefinition(d, false), tab);
        QSignalSpy ended(window.data(), &export_::ui::ExportProgressWindow::exportEnded);
        QVERIFY(ended.wait(20000));
        QCOMPARE(window->progressText()->text(), QStringLiteral("Done... No of records exported : 3"));
        // Message and colour are copied now because the label goes away with the window, which is
        // closed before the results are compared.
        const QString message = window->messageLabel()->text();
        const QColor colour = window->messageLabel()->palette().color(QPalette::WindowText);
        window->close();
        QTRY_VERIFY(!window);
        // Stays empty for Excel; the checks below look at it for the PDF alone.
        const QString text = pdf ? test::programOutput(QStringLiteral("pdftotext"), {path(file), QStringLiteral("-")}) : QString();
        if (ownLimit) {
            QCOMPARE(message, QStringLiteral("File Created"));
            QVERIFY(colour != QColor(Qt::red));
            if (pdf) {
                // t2 is the third of t0, t1 and t2, so the last row allowed by the limit did reach
                // the file.
                QVERIFY(text.contains(QStringLiteral("cn=t2,ou=Xls,dc=example,dc=com")));
                QVERIFY2(!text.contains(QStringLiteral("Sizelimit")), qPrintable(text));
            }
        } else {
            QCOMPARE(message, QStringLiteral("Sizelimit Exceeded"));
            QCOMPARE(colour, QColor(Qt::red));
            if (pdf) {
                // The last entry received before the server stopped the search has to be in the
                // table, ahead of the line that gives the reason.
                QVERIFY(text.contains(QStringLiteral("uid=user03,ou=People,dc=example,dc=com")));
                QVERIFY2(text.contains(QStringLiteral("Sizelimit Exceeded")), qPrintable(text));
            }
        }
    }
};

// The tests open real windows, so the main function made here has to create a QApplication. The
// class with Q_OBJECT is defined in this .cpp file, which is why the moc output is included after
// it.
QTEST_MAIN(tst_ExcelPdfExportJobs)
#include "tst_ExcelPdfExportJobs.moc"
