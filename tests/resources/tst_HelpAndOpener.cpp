// test-labels: gui
// Every help page the code links to exists, whatever folder the program starts in, and links
// only to pages that exist; the scheduler
// page shows the command line the schedule wizard builds; help pages show in the program's own
// window. Files and folders that cannot be opened, because no desktop opener is installed or
// the opener found no program, fail with a message that says why, gives the full path and is
// titled for what was asked.
#include "BuildConfig.h"
#include "DialogDriver.h"
#include "schedulerjobs/scheduler/ScheduledTaskStore.h"
#include "shell/StaticVersion.h"
#include "shell/ui/HelpLinks.h"
#include "shell/ui/HelpViewer.h"
#include "util/DesktopOpener.h"
#include "util/ui/DesktopOpenerUi.h"

#include <QDir>
#include <QDirIterator>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextBlock>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using ombrel::shell::ui::HelpLinks;
using ombrel::shell::ui::HelpViewer;
using ombrel::util::DesktopOpener;

namespace {

QString helpSourceRoot()
{
    return QDir(QStringLiteral(OMBREL_TEST_DATA_DIR "/../..")).absolutePath();
}

// Help topics in the string literals of the sources ("preferences.html", "1hh.htm").
QStringList helpTopicsInSources()
{
    static const QRegularExpression literal(QStringLiteral("\"([A-Za-z0-9_]+\\.html?)\""));
    QStringList topics;
    QDirIterator files(helpSourceRoot() + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QRegularExpressionMatch &m : literal.globalMatch(QString::fromUtf8(file.readAll()))) {
            if (!topics.contains(m.captured(1)))
                topics << m.captured(1);
        }
    }
    topics.sort();
    return topics;
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class tst_HelpAndOpener : public QObject
{
    Q_OBJECT

    QByteArray m_path;
    QTemporaryDir m_emptyBin;
    QTemporaryDir m_files;

    // A search path without xdg-open, as on a server or minimal install.
    void withoutOpener() { qputenv("PATH", m_emptyBin.path().toLocal8Bit()); }

private Q_SLOTS:
    void initTestCase()
    {
        // Started in a folder that holds no help (the home folder, cron's): the help pages are
        // found where the build put them, beside the program, not under the working folder.
        QVERIFY(m_emptyBin.isValid() && m_files.isValid());
        QVERIFY(QDir::setCurrent(m_files.path()));
        QCOMPARE(ombrel::shell::StaticVersion::helpFolder(), QStringLiteral(OMBREL_BUILD_HELP_DIR));
        QCOMPARE(ombrel::shell::StaticVersion::helpPrefixDirect(), QStringLiteral("file://" OMBREL_BUILD_HELP_DIR "/"));
        QVERIFY(QFileInfo::exists(HelpLinks::helpUrl(QStringLiteral("1hh.htm")).toLocalFile()));
        m_path = qgetenv("PATH");
        QVERIFY(helpTopicsInSources().contains(QStringLiteral("schedulingtasks.html")));
    }

    void cleanup() { qputenv("PATH", m_path); }

    void helpPageExistsAndItsLinksResolve_data()
    {
        QTest::addColumn<QString>("topic");
        for (const QString &topic : helpTopicsInSources()) {
            // The index page is what the topic "1hh.htm" opens, not a topic of its own.
            if (topic != QLatin1String("index.html"))
                QTest::newRow(qPrintable(topic)) << topic;
        }
    }

    void helpPageExistsAndItsLinksResolve()
    {
        QFETCH(QString, topic);
        const QUrl url = HelpLinks::helpUrl(topic);
        QVERIFY(url.isLocalFile());
        const QString page = url.toLocalFile();
        QVERIFY2(QFileInfo::exists(page), qPrintable(page));
        const QString html = readText(page);
        QVERIFY2(html.contains(QLatin1String("<h1>")), "the page has no heading");
        // As the help window draws it, no text stands left of the page's margin: loose text after
        // a block inside a list item (a command in <pre>) would be drawn out of its list.
        QTextBrowser shown;
        shown.setSource(url);
        const qreal margin = shown.document()->begin().blockFormat().leftMargin();
        for (QTextBlock block = shown.document()->begin(); block.isValid(); block = block.next())
            QVERIFY2(block.blockFormat().leftMargin() >= margin, qPrintable(page + QStringLiteral(": ") + block.text()));
        static const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)\""));
        for (const QRegularExpressionMatch &m : link.globalMatch(html)) {
            const QString target = QFileInfo(page).dir().filePath(m.captured(1));
            QVERIFY2(QFileInfo::exists(target), qPrintable(page + QStringLiteral(" links to ") + m.captured(1)));
        }
    }

    // The cron page gives the command line exactly as the wizard's last page builds it.
    void schedulerPageShowsTheWizardsCommandLine()
    {
        const QString command = ombrel::schedulerjobs::scheduler::ScheduledTaskStore::schedulerCommand(
            QStringLiteral("Task Name"), QStringLiteral("/path/to/ombrel"));
        const QString line = command.split(QLatin1Char('\n')).constLast();
        QCOMPARE(line, QStringLiteral("'/path/to/ombrel' 'EXPORT' 'Task Name'"));
        const QString html = readText(HelpLinks::helpUrl(QStringLiteral("schedulingtasks.html")).toLocalFile());
        QVERIFY(html.contains(line));
        QVERIFY(html.contains(QStringLiteral("30 6 * * 1-5 ") + line));
        QVERIFY(html.contains(QLatin1String("crontab -e")));
    }

    void noOpenerSaysWhyAndWhere_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("reason");
        QTest::newRow("file") << false << "File Open Error" << "no program is set to open this kind of file";
        QTest::newRow("folder") << true << "Folder Open Error" << "no program is set to open this kind of folder";
    }

    void noOpenerSaysWhyAndWhere()
    {
        QFETCH(bool, folder);
        QFETCH(QString, title);
        QFETCH(QString, reason);
        withoutOpener();
        QVERIFY(DesktopOpener::openerProgram().isEmpty());
        QString path = m_files.filePath(QStringLiteral("people.xls"));
        if (folder) {
            path = m_files.path();
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const DesktopOpener::Result result = DesktopOpener::openPath(path, folder ? DesktopOpener::Target::Folder
                                                                                  : DesktopOpener::Target::File);
        QVERIFY(!result.opened);
        QCOMPARE(result.title, title);
        QVERIFY2(result.text.contains(QLatin1Char('"') + path + QLatin1Char('"')), qPrintable(result.text));
        QVERIFY2(result.text.contains(reason), qPrintable(result.text));
        QVERIFY2(result.text.contains(QLatin1String("xdg-utils")), qPrintable(result.text));
    }

    void missingFileIsNamedAsMissing()
    {
        const QString path = m_files.filePath(QStringLiteral("gone.csv"));
        const DesktopOpener::Result result = DesktopOpener::openPath(path, DesktopOpener::Target::File);
        QVERIFY(!result.opened);
        QCOMPARE(result.title, QStringLiteral("File Open Error"));
        QCOMPARE(result.text, QStringLiteral("Cannot open the file \"%1\": it does not exist.").arg(path));
    }

    // Help needs no browser: with no opener on the search path the page shows in the program's
    // own window, titled with the page's title; its links to other help pages are followed
    // there, Back returns, Close closes; no box appears.
    void helpShowsThePageInItsOwnWindow()
    {
        withoutOpener();
        QWidget asking;
        asking.show();
        QVERIFY(HelpLinks::openHelpUrl(QStringLiteral("schedulingtasks.html"), &asking));
        HelpViewer *viewer = HelpViewer::current();
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("How to schedule tasks using cron — Ombrel Admin & Reports Help"));
        QVERIFY(!viewer->backButton()->isEnabled());
        QVERIFY(ombrel::test::shownWindows<QMessageBox>().isEmpty());

        // The page's first link leads to the contents page, in the same window.
        QTextBrowser *text = viewer->browser();
        QTextCursor link = text->document()->find(QStringLiteral("Help contents"));
        QVERIFY(!link.isNull());
        text->setTextCursor(link);
        const QPoint at = text->cursorRect(link).center();
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(viewer->windowTitle(), QStringLiteral("Ombrel Admin & Reports — Help"));
        QCOMPARE(viewer->page(), HelpLinks::helpUrl(QStringLiteral("1hh.htm")));
        QTest::mouseClick(viewer->backButton(), Qt::LeftButton);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("How to schedule tasks using cron — Ombrel Admin & Reports Help"));

        // A second page reuses the window.
        QVERIFY(HelpLinks::openHelpUrl(QStringLiteral("preferences.html"), &asking));
        QCOMPARE(HelpViewer::current(), viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Preferences — Ombrel Admin & Reports Help"));
        QTest::mouseClick(viewer->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!HelpViewer::current());
    }

    // The help window opens centred over the window that asked for it, not in a corner; asked
    // without a window (a key), over the program's window in front.
    void helpWindowOpensOverTheAskingWindow_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("asking window named") << true;
        QTest::newRow("no window named") << false;
    }
    void helpWindowOpensOverTheAskingWindow()
    {
        QFETCH(bool, named);
        QWidget asking;
        asking.setGeometry(60, 120, 500, 400);
        asking.show();
        QVERIFY(QTest::qWaitForWindowActive(&asking));
        QVERIFY(HelpLinks::openHelpUrl(QStringLiteral("preferences.html"), named ? &asking : nullptr));
        HelpViewer *viewer = HelpViewer::current();
        QVERIFY(viewer && viewer->isVisible());
        const QPoint off = viewer->frameGeometry().center() - asking.frameGeometry().center();
        QVERIFY2(off.manhattanLength() <= 8, qPrintable(QStringLiteral("%1,%2 off the centre").arg(off.x()).arg(off.y())));
        viewer->close();
        QTRY_VERIFY(!HelpViewer::current());
    }

    // Escape closes the help window, with the focus on the page or on a button.
    void escapeClosesTheHelpWindow_data()
    {
        QTest::addColumn<bool>("onButton");
        QTest::newRow("focus on the page") << false;
        QTest::newRow("focus on Back") << true;
    }
    void escapeClosesTheHelpWindow()
    {
        QFETCH(bool, onButton);
        QWidget asking;
        asking.show();
        QVERIFY(HelpLinks::openHelpUrl(QStringLiteral("preferences.html"), &asking));
        HelpViewer *viewer = HelpViewer::current();
        QVERIFY(viewer && viewer->isVisible());
        QWidget *focus = onButton ? static_cast<QWidget *>(viewer->backButton()) : viewer->browser();
        QTest::keyClick(focus, Qt::Key_Escape);
        QTRY_VERIFY(!HelpViewer::current());
    }

    // The help window shows the help's own pages only: a topic that climbs out of the help
    // folder is refused with a box over the asking window, even when the file it names exists;
    // one that climbs back into the help is a help page like any other.
    void helpShowsOnlyItsOwnPages_data()
    {
        QTest::addColumn<bool>("outside");
        QTest::newRow("a file outside the help") << true;
        QTest::newRow("the index through ../") << false;
    }
    void helpShowsOnlyItsOwnPages()
    {
        QFETCH(bool, outside);
        const QString stray = m_files.filePath(QStringLiteral("stray.html"));
        {
            QFile file(stray);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<html><head><title>Not help</title></head><body><h1>Not help</h1></body></html>");
        }
        const QString topic =
            outside ? QDir(ombrel::shell::StaticVersion::helpFolder() + QStringLiteral("/helpsources")).relativeFilePath(stray)
                    : QStringLiteral("../index.html");
        QVERIFY(topic.startsWith(QLatin1String("../")));
        QWidget asking;
        asking.setGeometry(200, 150, 700, 500);
        asking.show();
        QString told;
        QRect boxFrame;
        if (outside) {
            ombrel::test::whenShown<QMessageBox>([&](QMessageBox *box) {
                told = box->windowTitle() + QStringLiteral(": ") + box->text();
                boxFrame = box->frameGeometry();
                box->close();
            });
        }
        const bool shown = HelpLinks::openHelpUrl(topic, &asking);
        QCOMPARE(shown, !outside);
        if (outside) {
            QCOMPARE(told, QStringLiteral("Help: \"%1\" is not a page of the help.").arg(topic));
            QVERIFY2(asking.frameGeometry().contains(boxFrame), "the box is not over the asking window");
            QVERIFY(!HelpViewer::current());
            QVERIFY(!HelpViewer::showPage(QUrl::fromLocalFile(stray), &asking));
            QVERIFY(!HelpViewer::current());
            return;
        }
        HelpViewer *viewer = HelpViewer::current();
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Ombrel Admin & Reports — Help"));
        viewer->close();
        QTRY_VERIFY(!HelpViewer::current());
    }

    // An opener that ends with a failure status: the box names the file, when the opener has
    // ended, and says which step failed (no program found, the program it started failed, the
    // opener itself).
    void openerFailureIsTold_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("why");
        QTest::newRow("no program") << 3 << "the desktop opener %1 found no program to open it";
        QTest::newRow("started program failed")
            << 4 << "the program that the desktop opener %1 started to open it failed";
        QTest::newRow("opener's own failure") << 1 << "the desktop opener %1 failed";
    }
    void openerFailureIsTold()
    {
        QFETCH(int, status);
        QFETCH(QString, why);
        QTemporaryDir bin;
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho 'xdg-open: it failed' >&2\nexit " + QByteArray::number(status) + "\n");
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        qputenv("PATH", bin.path().toLocal8Bit());
        const QString path = m_files.filePath(QStringLiteral("report.log"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QString title;
        QString text;
        ombrel::test::whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        QWidget asking;
        QVERIFY(ombrel::util::ui::DesktopOpenerUi::openPath(&asking, path, DesktopOpener::Target::File));
        QTRY_VERIFY_WITH_TIMEOUT(!title.isEmpty(), 30000);
        QCOMPARE(title, QStringLiteral("File Open Error"));
        QCOMPARE(text, QStringLiteral("Cannot open the file \"%1\": %2 (exit status %3). Open it yourself from that path.")
                           .arg(path, why.arg(bin.filePath(QStringLiteral("xdg-open"))), QString::number(status)));
    }

    // With an opener on the search path the target goes to it, as one argument, without a shell.
    void openerGetsTheFullPath()
    {
        QTemporaryDir bin;
        const QString record = m_files.filePath(QStringLiteral("opened.txt"));
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" > '%1.part' && mv '%1.part' '%1'\n").arg(record).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        qputenv("PATH", bin.path().toLocal8Bit() + ":/usr/bin:/bin");
        const QString path = m_files.filePath(QStringLiteral("name with blanks; $(x).csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const DesktopOpener::Result result = DesktopOpener::openPath(path, DesktopOpener::Target::File);
        QVERIFY2(result.opened, qPrintable(result.text));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 30000);
        QCOMPARE(readText(record), path + QLatin1Char('\n'));
    }
};

QTEST_MAIN(tst_HelpAndOpener)
#include "tst_HelpAndOpener.moc"
