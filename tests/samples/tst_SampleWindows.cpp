// test-labels: ldap gui
// The sample windows that only `ombrel --sample` opens: test dialogs, the progress try-out,
// the designer's resource cache, the grid layout and colour selector, the time cell editor,
// the widget snippets and the shaped windows, driven offscreen.
#include "DialogDriver.h"
#include "SettingsHome.h"
#include "SlapdFixture.h"

#include "progressmonitor/JobMonitor.h"
#include "progressmonitor/JobRunner.h"
#include "progressmonitor/ui/ProgressOperation.h"
#include "samples/csvimport/ui/CsvImport.h"
#include "samples/csvimport/ui/GenerateCsvHeader.h"
#include "samples/progressmonitor/YourThread.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "connection/ConnectionDO.h"
#include "samples/ui/WindowSamples.h"
#include "util/ui/ColorSelector.h"
#include "samples/ui/DateTimeCellEditorSnippet.h"
#include "samples/ui/ExpandBarExample.h"
#include "samples/ui/GridLayout.h"
#include "samples/ui/PlaceholderCommand.h"
#include "samples/ui/SWTResourceManager.h"
#include "samples/ui/Snippet237.h"
#include "samples/ui/Snippet250.h"
#include "samples/ui/Snippet251.h"
#include "samples/ui/TestDialog.h"
#include "samples/ui/TestTitleDialog.h"
#include "samples/ui/testdialog1.h"
#include "samples/ui/TimeCellEditor.h"
#include "samples/wizards/ui/Snippet180.h"
#include "samples/wizards/ui/Snippet219.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QComboBox>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QHeaderView>
#include <QTreeWidget>
#include <QToolButton>

using namespace ombrel;
using namespace ombrel::samples;
using namespace ombrel::samples::ui;

// Drives the sample windows and their helper classes by clicks, key strokes and direct calls, then
// compares what they show, store or return. Where an action opens a message box, a handler is
// armed with whenShown before the action, because the box holds up its caller until it is
// answered. Settings go to a home created before the first test slot. The program also has a
// second role: one slot starts it again as a child process with an environment variable set, and
// main then runs a single sample instead of the tests.
class tst_SampleWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::SettingsHome> home;

private Q_SLOTS:
    // Created when the tests start and not with the test object;
    // csvImportSampleRunKeepsItsContainer enters it again after using a home of its own.
    void initTestCase() { home = std::make_unique<test::SettingsHome>(); }

    void csvHeaderGenerator()
    {
        csvimport::ui::GenerateCsvHeader generator;
        QCOMPARE(generator.windowTitle(), QStringLiteral("Csv Header Generator"));
        QCOMPARE(generator.size(), QSize(646, 667));
        QCOMPARE(generator.attributeTaskList().getTasks().size(), 57);
        // Six attributes are selected before any option is touched; the counts below build on
        // them.
        QCOMPARE(generator.headerText(), QStringLiteral("objectClass,userPrincipalName,sAMAccountName,unicodePwd,givenName,sn"));
        generator.optionButton(QStringLiteral("Import New User"))->setChecked(true);
        generator.optionButton(QStringLiteral("MailBox Enable User"))->setChecked(true);
        // Options are found by their label as set on the button, where "&&" is Qt's way to show a
        // single "&".
        generator.optionButton(QStringLiteral("Path && Drive"))->setChecked(true);
        const QString header = QStringLiteral("objectClass,userPrincipalName,sAMAccountName,unicodePwd,givenName,sn,mailNickname,"
                                              "displayNamePrintable,proxyAddresses,mailboxEnabled,homeFolder");
        QCOMPARE(generator.headerText(), header);
        QCOMPARE(generator.optionButton(QStringLiteral("Path && Drive"))->text(), QStringLiteral("Path && Drive"));
        // Switching to the mail-enabled user keeps mailboxEnabled; sorting leaves the header in list order.
        generator.optionButton(QStringLiteral("Mail-Enabled User"))->setChecked(true);
        QVERIFY(generator.headerText().contains(QStringLiteral("mailboxEnabled")));
        // The view is sorted so that the next header check can tell list order from displayed
        // order.
        generator.tableView()->sortByColumn(2, Qt::DescendingOrder);
        generator.optionButton(QStringLiteral("Exchange None"))->setChecked(true);
        // "Exchange None" drops the mail columns but not homeFolder, which came from the separate
        // "Path && Drive" option.
        QCOMPARE(generator.headerText(), QStringLiteral("objectClass,userPrincipalName,sAMAccountName,unicodePwd,givenName,sn,homeFolder"));
        generator.displaySelectedOnly()->setChecked(true);
        // The six starting attributes plus homeFolder make the 7 rows that remain.
        QCOMPARE(generator.tableView()->model()->rowCount(), 7);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("header.csv"));
        // Stands in for the file dialog, which would block the test. It captures path by
        // reference, so path must stay alive while the chooser can be called.
        generator.setFileChooser([&] { return path; });
        // The button becomes usable only once a file has been written.
        QVERIFY(!generator.openFileButton()->isEnabled());
        generator.createCsv();
        QVERIFY(generator.openFileButton()->isEnabled());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), generator.headerText().toLatin1());  // no line end
        written.close();
        // An existing file: "No" leaves it alone.
        generator.toggleRow(0);
        QString question;
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            question = box->windowTitle() + QLatin1Char('|') + box->text();
            box->button(QMessageBox::No)->click();
        });
        generator.createCsv();
        QCOMPARE(question, QStringLiteral("overwrite?|File exists, do you want to overwrite?"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The file is read again from disk, since the generator's own state would not show whether
        // "No" was respected.
        QVERIFY(written.readAll().startsWith("objectClass,"));
    }

    void csvImportRemembersPerConnection()
    {
        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("users.csv"));
        {
            // The inner scope destroys this dialog before the second one is built, so what the
            // second shows must come from the stored settings.
            csvimport::ui::CsvImport dialog(nullptr);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("CSV Import"));
            QCOMPARE(dialog.size(), QSize(713, 705));
            QCOMPARE(dialog.csvFileName()->currentText(), QString());
            QString proposed;
            dialog.setFileChooser([&](const QString &p) {
                proposed = p;
                return chosen;
            });
            dialog.chooseFile();
            // With no file remembered yet, the chooser is offered a default name.
            QCOMPARE(proposed, QStringLiteral("export.csv"));
            dialog.importToContainer()->setEditText(QStringLiteral("ou=People,dc=example,dc=com"));
            dialog.reject();  // the file is remembered, the container only by OK
        }
        QCOMPARE(singletons::ReadWriteFileSingleton::getCsvImportFileName(QString()), chosen);
        QCOMPARE(singletons::ReadWriteFileSingleton::getCsvImportBase(QString()), QString());
        csvimport::ui::CsvImport again(nullptr);
        QCOMPARE(again.csvFileName()->currentText(), chosen);
        again.show();
        // Key clicks need a window that is really on screen, so the test waits for it.
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        // Return in either box stores nothing; OK pressed does.
        for (QComboBox *box : {again.importToContainer(), again.csvFileName()}) {
            // Selecting everything makes the typed text replace the old; the file box already
            // shows the remembered path, and typing would otherwise add to it.
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), box == again.csvFileName() ? chosen : QStringLiteral("ou=People,dc=example,dc=com"));
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
            // Return in a dialog can press its default button. By now the container is typed in,
            // so an unwanted store would show up here as a non-empty value.
            QCOMPARE(singletons::ReadWriteFileSingleton::getCsvImportBase(QString()), QString());
        }
        // Stores the container that was typed in the first pass of the loop.
        QTest::mouseClick(again.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(singletons::ReadWriteFileSingleton::getCsvImportBase(QString()), QStringLiteral("ou=People,dc=example,dc=com"));

        // The menu items without an action of their own say that they are placeholders.
        QStringList answers;
        // Each matching item gets its own handler before it is triggered, so one box is answered
        // per item. Other actions are left alone because triggering them would do their real work.
        for (QAction *item : again.findChildren<QAction *>()) {
            if (item->text() != QLatin1String("Sample Import Files") && item->text() != QLatin1String("Select File"))
                continue;
            test::whenShown<QMessageBox>([&](QMessageBox *box) {
                answers << box->text();
                box->accept();
            });
            item->trigger();
        }
        QCOMPARE(answers.size(), 3);  // the bar's item and both "Select File" items
        QVERIFY(answers.contains(PlaceholderCommand::text(QStringLiteral("Sample Import Files"))));
        QCOMPARE(answers.count(PlaceholderCommand::text(QStringLiteral("Select File"))), 2);
    }

    // `ombrel --sample CsvImport --connection <saved>` run twice, each run a process of its own
    // with its own home: the container typed and stored with OK in the first run is in the
    // container field of the second (the sample road saves the settings at its end, as the main
    // window's close does).
    void csvImportSampleRunKeepsItsContainer()
    {
        // A real server is needed because the child processes open the sample with a saved
        // connection to it.
        test::SlapdFixture slapd;
        QString error;
        QVERIFY2(slapd.start({}, &error), qPrintable(error));
        test::SettingsHome runs;
        // The name "Saved" must match the --connection argument in csvSampleRun, which is how the
        // child finds this record.
        singletons::ReadWriteFileSingleton::saveConnectionToFile(std::make_shared<connection::ConnectionDO>(
            connection::ConnectionDO::Fields{.connectionName = QStringLiteral("Saved"),
                                             .hostName = test::SlapdFixture::host(),
                                             .baseDn = test::SlapdFixture::baseDn(),
                                             .port = QString::number(slapd.port()),
                                             .protocol = QStringLiteral("LDAP v3"),
                                             .entryCountLimit = QStringLiteral("100"),
                                             .timeout = QStringLiteral("5"),
                                             .filter = QStringLiteral("(objectclass=*)")}));
        // The children read the settings from disk, so pending writes must be finished before the
        // first one starts.
        singletons::ReadWriteFileSingleton::waitForPendingWrites();
        // Runs at every way out of the slot, including the early return of a failed check, so
        // later slots work in the shared home again.
        const auto back = qScopeGuard([this] { home->enter(); });
        // The order matters: the second run can only show what the first has stored.
        for (const QString &run : {QStringLiteral("store"), QStringLiteral("read")}) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // HOME leads the child to the settings prepared above, and the other variable makes
            // its main call csvSampleRun instead of the tests.
            env.insert(QStringLiteral("HOME"), runs.path());
            env.insert(QStringLiteral("OMBREL_CSV_SAMPLE_RUN"), run);
            child.setProcessEnvironment(env);
            // Passes the child's output through, so its messages appear in this test's log.
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            // Starts this same test program, without arguments.
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForFinished(120000));
            // The child's exit code is the result of runSampleCommand, passed on by main.
            QCOMPARE(child.exitCode(), 0);
        }
        // The two processes share no memory, so the "read" run leaves the field's text in this
        // file. If it could not write the file, the open fails here.
        QFile shown(runs.filePath(QStringLiteral("container.txt")));
        QVERIFY(shown.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(shown.readAll()), QStringLiteral("ou=People,dc=example,dc=com"));
    }
    void testDialogPlaceholdersSaySo()
    {
        QStringList answers;
        // Arms a handler for one box only, so it is called again before each action that opens
        // one.
        const auto answer = [&answers] {
            test::whenShown<QMessageBox>([&answers](QMessageBox *box) {
                answers << box->text();
                box->accept();
            });
        };
        TestTitleDialog title;
        title.show();
        QVERIFY(QTest::qWaitForWindowExposed(&title));
        auto *link = title.findChild<QLabel *>(QStringLiteral("newLink"));
        QVERIFY(link);
        answer();
        QVERIFY(test::clickLink(link));
        testdialog1 coolBar;
        QAction *item = nullptr;
        // If no action has this text, item stays null and the check below stops the slot before it
        // is used.
        for (QAction *a : coolBar.findChildren<QAction *>())
            if (a->text() == QLatin1String("New Item"))
                item = a;
        QVERIFY(item);
        answer();
        item->trigger();
        // The texts are compared as a list, so the order of the two boxes counts as well.
        QCOMPARE(answers, QStringList({PlaceholderCommand::text(QStringLiteral("New Link")),
                                       PlaceholderCommand::text(QStringLiteral("New Item"))}));
    }

    void testDialogConnectWithoutAChoice()
    {
        TestDialog dialog;
        QCOMPARE(dialog.size(), QSize(584, 467));
        QCOMPARE(dialog.domainControllerCombo()->currentText(), QStringLiteral("--Domain Controllers--"));
        QString title;
        QString text;
        // The handler only stores the texts; they are compared after the click has returned, when
        // the box is closed.
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        dialog.connectNowToolItem()->click();
        QCOMPARE(title, QStringLiteral("Select a Domain Controller"));
        QCOMPARE(text, QStringLiteral("Please Select a Domain Controller to connect"));
    }

    void simulatedCopyStopsBetweenSteps()
    {
        auto job = std::make_shared<samples::progressmonitor::YourThread>(10, 0);
        auto monitor = std::make_shared<ombrel::progressmonitor::JobMonitor>();
        QStringList names;
        QSet<QString> tasks;
        monitor->setProgressListener([&](const ombrel::progressmonitor::JobMonitor::Progress &p) {
            tasks.insert(p.taskName);
            // A step may be reported more than once, so a name is added only when it differs from
            // the last one.
            if (names.isEmpty() || names.last() != p.subTaskName)
                names.append(p.subTaskName);
            // Cancelling from inside the listener hits the job in the middle of step 3. That step
            // still counts, so stepsRun gives 3, and step 4 is never announced.
            if (p.subTaskName == QLatin1String("Copying file 3 of 10..."))
                monitor->cancel();
        });
        // The checks follow directly, so this call must not return before the job has stopped.
        ombrel::progressmonitor::JobRunner::runHere(job, monitor);
        QCOMPARE(job->stepsRun(), 3);
        // The task keeps its name; the steps are its sub-tasks.
        QCOMPARE(tasks, QSet<QString>{QStringLiteral("Copying files")});
        // The empty first name is a report made before any step has begun.
        QCOMPARE(names, (QStringList{"", "Copying file 1 of 10...", "Copying file 2 of 10...", "Copying file 3 of 10..."}));
    }

    // The progress window shows the task name as its message and the step below it.
    void simulatedCopyWindowShowsTaskAndStep()
    {
        ombrel::progressmonitor::ProgressOperation window(nullptr, QStringLiteral("Progress Information"),
                                                          std::make_shared<samples::progressmonitor::YourThread>(10, 200));
        // The spy is connected before the start, so that even a job ending at once is seen.
        QSignalSpy ended(&window, &ombrel::progressmonitor::ProgressOperation::jobEnded);
        window.start();
        // Keeps the event loop running until the job's first step reaches the label.
        QTRY_VERIFY(window.subTaskLabel()->text().startsWith(QStringLiteral("Copying file ")));
        QVERIFY2(window.subTaskLabel()->text().endsWith(QStringLiteral(" of 10...")), qPrintable(window.subTaskLabel()->text()));
        QCOMPARE(window.messageLabel()->text(), QStringLiteral("Copying files"));
        QVERIFY(!window.subTaskLabel()->isHidden());
        QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
        // The job may already have ended during the click. Waiting alone would then time out,
        // because the signal is not sent a second time.
        QVERIFY(ended.count() == 1 || ended.wait(10000));
    }

    void gridLayoutCells()
    {
        // With neither rows nor columns given there is nothing to compute the grid from, so the
        // constructor refuses.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, GridLayout(0, 0));
        QWidget parent;
        auto *grid = new GridLayout(2, 3, &parent);
        // When both counts are given the rows win, and the columns read back as 0.
        QCOMPARE(grid->getColumns(), 0);
        grid->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 7; ++i)
            grid->addWidget(new QLabel(QStringLiteral("x"), &parent));
        // Seven children in 2 rows need 4 columns, so a cell is 400 / 4 = 100 wide and 100 / 2 =
        // 50 high. Index 3 ends the first row at x 300 and index 4 starts the second at y 50.
        grid->setGeometry(QRect(0, 0, 400, 100));
        // 2 rows of 4 cells (the last one empty).
        QCOMPARE(grid->itemAt(3)->geometry(), QRect(300, 0, 100, 50));
        QCOMPARE(grid->itemAt(4)->geometry(), QRect(0, 50, 100, 50));

        QWidget other;
        // Three columns with a horizontal gap of 5 and no vertical gap.
        auto *three = new GridLayout(0, 3, 5, 0, &other);
        three->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 7; ++i)
            three->addWidget(new QLabel(QStringLiteral("y"), &other));
        // The width left for cells is 100 - 2 * 5 = 90, or 30 each, so columns start at 0, 35 and
        // 70. Seven children fill 3 rows of 90 / 3 = 30, which puts index 6 at y 60.
        three->setGeometry(QRect(0, 0, 100, 90));
        QCOMPARE(three->itemAt(0)->geometry().x(), 0);
        QCOMPARE(three->itemAt(1)->geometry().x(), 35);
        QCOMPARE(three->itemAt(2)->geometry().x(), 70);
        QCOMPARE(three->itemAt(6)->geometry().y(), 60);  // the third row holds one child
        // The rows are already 0 here, so 0 columns would leave no count at all.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, GridLayout(0, 3).setColumns(0));
        GridLayout rows(0, 3);
        rows.setRows(2);
        QCOMPARE(rows.getRows(), 2);
        QWidget empty;
        // A grid without children has no size, and asking for it must not fail.
        QCOMPARE(GridLayout(1, 0, &empty).computeSize(), QSize(0, 0));
    }

    void colorSelectorReportsChosenColours()
    {
        QWidget parent;
        util::ui::ColorSelector selector(&parent);
        const int h = QFontMetrics(parent.font()).height();
        // The swatch follows the parent's font: a height of 16 gives 3 * 16 - 6 = 42 by 16 pixels.
        QCOMPARE(selector.swatch().size(), QSize(3 * h - 6, h));
        QList<util::ui::ColorSelector::PropertyChangeEvent> events;
        selector.addListener([&](const util::ui::ColorSelector::PropertyChangeEvent &e) { events.append(e); });
        // An empty optional stands for a cancelled choice: the value stays unset and no listener
        // is called.
        selector.setChooser([](const QColor &) { return std::optional<QColor>(); });
        selector.open();
        QVERIFY(!selector.getColorValue());
        QVERIFY(events.isEmpty());
        selector.setChooser([](const QColor &) { return std::optional<QColor>(QColor(10, 20, 30)); });
        selector.open();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().property, QStringLiteral("colorValue"));
        QCOMPARE(events.first().newValue, QColor(10, 20, 30));
        // Checks that the picture itself was repainted, not just that the event carried the
        // colour.
        QCOMPARE(selector.swatch().pixelColor(1, 3), QColor(10, 20, 30));
    }

    void designerResourceCache()
    {
        // The cache is static and shared by the whole process, so it is emptied first to make the
        // counts below start from zero.
        SWTResourceManager::dispose();
        const QPixmap missing = SWTResourceManager::getImage(QStringLiteral("/no/such/picture.png"));
        QCOMPARE(missing.size(), QSize(10, 10));
        QCOMPARE(missing.toImage().pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(SWTResourceManager::getImage(QStringLiteral("/no/such/picture.png")).cacheKey(), missing.cacheKey());
        const QPixmap viaResource = SWTResourceManager::getImage(QStringLiteral("Anchor"), QStringLiteral("images/OmbrelAdminSplash.png"));
        QCOMPARE(viaResource.size(), QSize(435, 260));
        QBuffer empty;
        // The device is open but holds no data, which makes the load fail.
        empty.open(QIODevice::ReadOnly);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SWTResourceManager::getImage(empty));
        // The device is closed even when the load throws, so the caller need not do it.
        QVERIFY(!empty.isOpen());

        QPixmap decorator(4, 4);
        decorator.fill(Qt::blue);
        // Written as try and catch because the message is checked as well as the type.
        try {
            SWTResourceManager::decorateImage(viaResource, decorator, 5);
            QFAIL("a corner of 5 was accepted");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("Wrong decorate corner"));
        }
        const QPixmap corner = SWTResourceManager::decorateImage(viaResource, decorator);
        // The same cache key shows two things at once: the default corner is the bottom right, and
        // a repeated decoration comes from the cache.
        QCOMPARE(SWTResourceManager::decorateImage(viaResource, decorator, SWTResourceManager::BOTTOM_RIGHT).cacheKey(),
                 corner.cacheKey());
        // The 4 by 4 decorator in the bottom right of a 435 by 260 picture covers x 431 to 434 and
        // y 256 to 259, so this pixel is inside it.
        QCOMPARE(corner.toImage().pixelColor(433, 258), QColor(Qt::blue));

        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SWTResourceManager::getColor(256, 0, 0));
        // A component above 255 is refused before anything enters the cache.
        QCOMPARE(SWTResourceManager::counts().colors, 0);
        SWTResourceManager::getColor(255, 0, 0);
        SWTResourceManager::getColor(255, 0, 0);
        // The same colour asked for twice is held once.
        QCOMPARE(SWTResourceManager::counts().colors, 1);
        // The short form must equal the long one with both flags false; style 1 is checked as bold
        // just below.
        QCOMPARE(SWTResourceManager::getFont(QStringLiteral("DejaVu Sans"), 10, 1),
                 SWTResourceManager::getFont(QStringLiteral("DejaVu Sans"), 10, 1, false, false));
        QCOMPARE(SWTResourceManager::getFont(QStringLiteral("DejaVu Sans"), 10, 1).weight(), QFont::Bold);
        SWTResourceManager::dispose();
        // A second call finds an empty cache and must do no harm.
        SWTResourceManager::dispose();
        QCOMPARE(SWTResourceManager::counts().images, 0);
    }

    void timeCells_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("valid") << "14:05:09" << "14:05:09";
        // The rows that cannot be read as a time expect 07:05:00, the time the picker holds
        // beforehand. Hours end at 23, so "24:00:00" is one of them.
        QTest::newRow("24 hours") << "24:00:00" << "07:05:00";
        QTest::newRow("two parts") << "12:30" << "07:05:00";
        QTest::newRow("four parts") << "12:30:15:00" << "07:05:00";
        QTest::newRow("letters") << "aa:bb:cc" << "07:05:00";
    }
    void timeCells()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QTimeEdit picker;
        // Set to a time that no row passes in, so a value that was ignored can be told from one
        // that was taken over.
        picker.setTime(QTime(7, 5, 0));
        TimeCellEditor::doSetValue(picker, value);
        QCOMPARE(TimeCellEditor::doGetValue(picker), shown);
    }

    void timeTableEditsInPlace()
    {
        DateTimeCellEditorSnippet window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStandardItemModel *model = window.model();
        QCOMPARE(model->rowCount(), 9);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("DateTime Column"));
        // Row n shows n as hour, minute and second, so the nine rows run from 00:00:00 to
        // 08:08:08.
        QCOMPARE(model->index(8, 0).data().toString(), QStringLiteral("08:08:08"));
        const QModelIndex row3 = model->index(3, 0);
        window.view()->setCurrentIndex(row3);
        // Opens the editor as a child of the view, which is why findChild can reach it.
        window.view()->edit(row3);
        auto *picker = window.view()->findChild<QTimeEdit *>();
        QVERIFY(picker);
        QCOMPARE(TimeCellEditor::doGetValue(*picker), QStringLiteral("03:03:03"));
        picker->setTime(QTime(14, 5, 9));
        QTest::keyClick(picker, Qt::Key_Return);
        // The view may store the value only after the key event has been handled, so the check is
        // repeated while events run.
        QTRY_COMPARE(model->index(3, 0).data().toString(), QStringLiteral("14:05:09"));
        // Escape keeps the old time.
        window.view()->edit(model->index(4, 0));
        picker = window.view()->findChild<QTimeEdit *>();
        QVERIFY(picker);
        // Without a changed time, Escape would have nothing to discard and the check would prove
        // nothing.
        picker->setTime(QTime(1, 2, 3));
        QTest::keyClick(picker, Qt::Key_Escape);
        // The closed editor may be deleted a little later, so a picker that still exists but is
        // hidden counts as closed too.
        QTRY_VERIFY(!window.view()->findChild<QTimeEdit *>() || !window.view()->findChild<QTimeEdit *>()->isVisible());
        QCOMPARE(model->index(4, 0).data().toString(), QStringLiteral("04:04:04"));
    }

    void widgetSnippets()
    {
        Snippet237 modes;
        QCOMPARE(modes.windowTitle(), QStringLiteral("Composite.setBackgroundMode()"));
        QStringList titles;
        for (QGroupBox *group : modes.findChildren<QGroupBox *>())
            titles.append(group->title());
        QCOMPARE(titles, QStringList({"SWT.INHERIT_NONE", "SWT.INHERIT_DEFAULT", "SWT.INHERIT_FORCE"}));
        QCOMPARE(modes.findChildren<QPushButton *>().size(), 3);

        // Pins the offsets used below: the first "link" covers 27 to 30 and "here" covers 52 to
        // 55. A change to the sample text shows up here first.
        QCOMPARE(Snippet250::sampleText.mid(27, 4), QStringLiteral("link"));
        QCOMPARE(Snippet250::sampleText.mid(52, 4), QStringLiteral("here"));
        QVERIFY(Snippet250::isLinkOffset(27));
        QVERIFY(!Snippet250::isLinkOffset(47));  // the second "link" is plain text
        Snippet250 links;
        links.show();
        QVERIFY(QTest::qWaitForWindowExposed(&links));
        QStringList printed;
        links.setOutput([&](const QString &line) { printed.append(line); });
        QTextCursor c(links.text()->document());
        // One past the first letter, so the caret's centre lies inside the word and not on its
        // edge; 48 does the same for the second "link".
        c.setPosition(28);
        const QPoint onLink = links.text()->cursorRect(c).center();
        c.setPosition(48);
        const QPoint onPlain = links.text()->cursorRect(c).center();
        // Mouse events go to the viewport because cursorRect gives its coordinates. A link answers
        // only to Ctrl and a click on its own text: the plain click and the Ctrl click on ordinary
        // text print nothing.
        QTest::mouseClick(links.text()->viewport(), Qt::LeftButton, Qt::NoModifier, onLink);
        QVERIFY(printed.isEmpty());
        QTest::mouseClick(links.text()->viewport(), Qt::LeftButton, Qt::ControlModifier, onPlain);
        QVERIFY(printed.isEmpty());
        QTest::mouseClick(links.text()->viewport(), Qt::LeftButton, Qt::ControlModifier, onLink);
        QCOMPARE(printed, QStringList({QStringLiteral("Click on a Link")}));
        QTest::mouseClick(links.text()->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(550, 300));
        // The Ctrl click at a point away from the link adds no line, so the count stays at 1.
        QCOMPARE(printed.size(), 1);

        Snippet251 dates;
        dates.show();
        // The empty tree shows no header: no column title "1".
        const QTreeWidget *tree = dates.findChild<QTreeWidget *>();
        QVERIFY(tree);
        QVERIFY(!tree->header()->isVisible());
        QCOMPARE(tree->topLevelItemCount(), 0);
        QStringList lines;
        dates.setOutput([&](const QString &line) { lines.append(line); });
        // The call returns while the dialog is open, so the date can be set and OK pressed from
        // here.
        QDialog *dialog = dates.openDialog();
        dialog->findChild<QDateTimeEdit *>()->setDate(QDate(2026, 1, 5));
        test::click(dialog, QStringLiteral("OK"));
        // Month and day are printed without leading zeros, in spite of the MM/DD in the text.
        QCOMPARE(lines, QStringList({QStringLiteral("Calendar date selected (MM/DD/YYYY) = 1/5/2026")}));
        // Closing the date dialog must not take its owner along.
        QVERIFY(dates.isVisible());

        ExpandBarExample bar;
        QCOMPARE(bar.windowTitle(), QStringLiteral("Expand Bar"));
        QCOMPARE(bar.size(), QSize(300, 200));
        // A child of a hidden window never counts as visible, so the bar has to be shown before
        // its contents are checked.
        bar.show();
        QVERIFY(!bar.content(0)->isVisible());
        bar.header(0)->click();
        QVERIFY(bar.content(0)->isVisible());
        QCOMPARE(bar.content(0)->findChild<QLabel *>()->text(), QStringLiteral("This is Bar 1"));
    }

    void shapedWindows()
    {
        wizards::ui::Snippet180 dots;
        QCOMPARE(dots.size(), QSize(199, 199));
        // Two neighbouring points on either side of a dot's edge: x 2 belongs to the window, x 1
        // does not.
        QVERIFY(dots.mask().contains(QPoint(2, 2)));
        QVERIFY(!dots.mask().contains(QPoint(1, 2)));

        wizards::ui::Snippet219 cut;
        QCOMPARE(cut.size(), QSize(435, 260 + 24));
        QVERIFY(!cut.shape().contains(QPoint(0, 0)));       // the grey background is cut away
        // The middle of the picture: 435 / 2 = 217 and 260 / 2 = 130, both rounded down.
        QVERIFY(cut.shape().contains(QPoint(217, 130)));    // the picture stays
        cut.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cut));
        QTest::keyClick(&cut, Qt::Key_Escape);
        // Escape alone closes the window.
        QVERIFY(!cut.isVisible());
    }
};

// One run of the CsvImport sample for csvImportSampleRunKeepsItsContainer, as `ombrel --sample
// CsvImport --connection Saved` runs it. "store": types the container into its field and
// presses OK, then Cancel; "read": writes what the container field shows to "container.txt" in
// the home folder, then presses Cancel.
static int csvSampleRun(const QString &run)
{
    using namespace ombrel;
    // Must come before runSampleCommand, which is given the sample by name.
    samples::ui::registerSamples();
    // runSampleCommand does not return while the dialog is open, so the dialog is driven from a
    // timer that fires in its event loop.
    QTimer driver;
    // The timer is captured by reference, which works because this function stays in
    // runSampleCommand while the handler can fire.
    QObject::connect(&driver, &QTimer::timeout, [&driver, run] {
        auto *dialog = qobject_cast<samples::csvimport::ui::CsvImport *>(QApplication::activeModalWidget());
        // Until the dialog is on screen nothing is done, and the next tick looks again.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before any input is sent, as a further tick during the clicks would drive the
        // dialog a second time.
        driver.stop();
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        if (run == QLatin1String("store")) {
            QLineEdit *field = dialog->importToContainer()->lineEdit();
            // Removes whatever the field proposes, so that exactly the typed text is stored.
            field->clear();
            QTest::keyClicks(field, QStringLiteral("ou=People,dc=example,dc=com"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        } else {
            // The home folder comes from HOME, which the parent process has set, so the file lands
            // where the parent looks for it.
            QFile shown(QDir::home().filePath(QStringLiteral("container.txt")));
            if (shown.open(QIODevice::WriteOnly))
                shown.write(dialog->importToContainer()->currentText().toUtf8());
        }
        // Ends both kinds of run. In the "store" run OK has already stored the container, and
        // Cancel does not take that back.
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    // Looks for the dialog every 50 milliseconds.
    driver.start(50);
    return samples::ui::runSampleCommand(
        {QStringLiteral("CsvImport"), QStringLiteral("--connection"), QStringLiteral("Saved")});
}

// Written out in place of QTEST_MAIN because the program must choose between its two roles before
// any test is set up.
int main(int argc, char **argv)
{
    // Both roles open widgets, so the application object is created before the choice.
    QApplication app(argc, argv);
    // Only the child processes of csvImportSampleRunKeepsItsContainer should have this variable
    // set. Were it set for the main run, no test would be executed.
    if (qEnvironmentVariableIsSet("OMBREL_CSV_SAMPLE_RUN"))
        return csvSampleRun(qEnvironmentVariable("OMBREL_CSV_SAMPLE_RUN"));
    tst_SampleWindows test;
    // Part of what QTEST_MAIN would do: it tells Qt Test where this source lies, for finding test
    // data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_SampleWindows.moc"
