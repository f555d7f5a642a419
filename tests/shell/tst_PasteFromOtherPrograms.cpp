// test-labels: gui ldap
// A paste or a drop from another program into every kind of text the program edits: the SQL
// pane's editor (opened in the main window on a connection's tab), History's preview, the
// Find/Replace field, the filter builder's value, the file boxes of the LDIF and SQL import
// windows, a value editor's field and a wizard field, one row each. Each row runs in a process
// of its own on a virtual X server (this executable started again for the row, on the X
// platform: the offscreen platform's clipboard lives inside the process), so that a crash fails
// that row with its signal and the kind and road it met. For each kind in turn another process
// (this executable started again as their owner) owns the clipboard and the primary selection
// and offers text, rich text, an image, a file list or 10 MB of text; last it has ended and
// nobody owns them. Ctrl+V, Shift+Insert, the middle button, the context menu's Paste and a drop
// (the drag's events carrying the other program's data) are each tried on the emptied field
// from the running event loop (10 MB by Ctrl+V alone); afterwards the field holds exactly the
// other program's text, or nothing where it offers none.
#include "DialogDriver.h"
#include "DirectoryTestBed.h"
#include "VirtualDisplay.h"

#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ui/LdapConnectionWizard.h"
#include "export/ui/ImportCommands.h"
#include "export/ui/ImportDialogBase.h"
#include "parser/ui/FindReplaceDialog.h"
#include "search/ui/FilterBuilder.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "sql/ui/SqlHistoryDialog.h"
#include "sql/ui/SqlPane.h"
#include "valueeditor/ui/DNDialog.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QtTest>

#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <functional>
#include <memory>
#include <unistd.h>

using namespace ombrel;

namespace {

// Set in a copy of this executable that owns the clipboard: the kind of data it offers.
const char *const kOwnerVariable = "OMBREL_PASTE_OWNER";
// Set in a copy of this executable that runs one row.
const char *const kRowVariable = "OMBREL_PASTE_ROW";

// A backstop far above what a loaded machine needs; never the measure.
constexpr int backstopMs = 60000;

// "owner ended": the owner of the kind before has ended and nobody owns the clipboard.
const QStringList kKinds{QStringLiteral("text"),      QStringLiteral("rich text"), QStringLiteral("image"),
                         QStringLiteral("file list"), QStringLiteral("10 MB"),     QStringLiteral("owner ended")};
const QStringList kTargets{QStringLiteral("SQL pane"),          QStringLiteral("History"),
                           QStringLiteral("Find/Replace"),      QStringLiteral("filter builder"),
                           QStringLiteral("LDIF import file"),  QStringLiteral("SQL import file"),
                           QStringLiteral("DN value editor"),   QStringLiteral("connection wizard")};
const QStringList kRoads{QStringLiteral("Ctrl+V"), QStringLiteral("Shift+Insert"), QStringLiteral("middle button"),
                         QStringLiteral("menu Paste"), QStringLiteral("drop")};

const QString kText = QStringLiteral("select cn from ou=People,dc=example,dc=com where sn='Zoë Ångström' subtreescope;");

// 10 MB of statements, a line each, each line about 1 KB long (a long value, as a Base64 value
// or a certificate gives).
QString bigText()
{
    const QString line = QStringLiteral("update uid=user01,ou=People,dc=example,dc=com set description='%1' basescope;\n")
                             .arg(QString(960, QLatin1Char('x')));
    QString text;
    text.reserve(10 * 1024 * 1024 + line.size());
    while (text.size() < 10 * 1024 * 1024)
        text += line;
    return text;
}

QMimeData *offeredData(const QString &kind)
{
    auto *data = new QMimeData;
    if (kind == QLatin1String("text")) {
        data->setText(kText);
    } else if (kind == QLatin1String("rich text")) {
        data->setHtml(QStringLiteral("<p><b>cn=Pat</b> <i>O'Brien</i></p>"));
        data->setText(QStringLiteral("cn=Pat O'Brien"));
    } else if (kind == QLatin1String("image")) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        data->setImageData(image);
    } else if (kind == QLatin1String("file list")) {
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/people.ldif"))});
    } else if (kind == QLatin1String("10 MB")) {
        data->setText(bigText());
    }
    return data;
}

// What the other program offers as text: what a field must hold after the paste.
QString offeredText(const QString &kind)
{
    if (kind == QLatin1String("text"))
        return kText;
    if (kind == QLatin1String("rich text"))
        return QStringLiteral("cn=Pat O'Brien");
    if (kind == QLatin1String("file list"))
        return QStringLiteral("file:///tmp/people.ldif");
    if (kind == QLatin1String("10 MB"))
        return bigText();
    return QString();
}

// This executable as the other program: owns the clipboard and the primary selection with the
// kind of data asked for, says "ready" on its output and lives until its input closes.
int ownClipboard(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString kind = qEnvironmentVariable(kOwnerVariable);
    QGuiApplication::clipboard()->setMimeData(offeredData(kind), QClipboard::Clipboard);
    QGuiApplication::clipboard()->setMimeData(offeredData(kind), QClipboard::Selection);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}

// Runs the step from the running event loop (as a key or click of the user arrives) and returns
// once it has run.
void fromEventLoop(const std::function<void()> &step)
{
    bool done = false;
    QTimer::singleShot(0, qApp, [&] {
        step();
        done = true;
    });
    QVERIFY2(QTest::qWaitFor([&] { return done; }, backstopMs), "the step did not run");
}

// The field a row pastes into: a line edit or a plain-text editor, and the widget that takes
// its mouse (the editor's viewport).
struct Field
{
    QPointer<QLineEdit> line;
    QPointer<QPlainTextEdit> plain;

    QWidget *widget() const { return line ? static_cast<QWidget *>(line.data()) : plain.data(); }
    QWidget *mouseArea() const { return line ? static_cast<QWidget *>(line.data()) : plain->viewport(); }
    QString held() const { return line ? line->text() : plain->toPlainText(); }
    void empty() const
    {
        if (line)
            line->clear();
        else
            plain->clear();
    }
    // What the field holds after taking `text`: a line edit keeps its length limit.
    QString after(const QString &text) const { return line ? text.left(line->maxLength()) : text; }
};

} // namespace

class tst_PasteFromOtherPrograms : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    // The clipboard's owner while a row's field takes its kind (none for "owner ended").
    std::unique_ptr<QProcess> owner;
    QString ownerKind;
    // Windows a row opened outside the main window.
    QList<QPointer<QWidget>> opened;

    static bool isChild() { return qEnvironmentVariableIsSet(kRowVariable); }

    void stopOwner()
    {
        if (!owner)
            return;
        owner->closeWriteChannel();
        if (!owner->waitForFinished(backstopMs))
            owner->kill();
        owner.reset();
        ownerKind.clear();
    }

    // Another process owns the clipboard with the kind's data; for "owner ended" the owner
    // before has ended and nobody owns it.
    void offer(const QString &kind)
    {
        if (kind == ownerKind)
            return;
        stopOwner();
        ownerKind = kind;
        if (kind == QLatin1String("owner ended"))
            return;
        owner = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kOwnerVariable), kind);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        owner->setProcessEnvironment(env);
        owner->start(QCoreApplication::applicationFilePath(), {});
        QVERIFY2(owner->waitForStarted(), "the clipboard's owner did not start");
        QVERIFY2(QTest::qWaitFor([this] { return owner->canReadLine() || owner->state() != QProcess::Running; },
                                 backstopMs),
                 "the clipboard's owner did not get ready");
        QCOMPARE(owner->readLine(), QByteArray("ready\n"));
    }

    // Runs the current row in a copy of this executable: for each kind in turn the clipboard's
    // owner is set up here, the copy is told the kind on its input and answers "pasted: <kind>"
    // when its field has taken it by every road. Fails with the copy's signal or output.
    void runRowInChild()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRowVariable), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char(':')
                     + QString::fromUtf8(QTest::currentDataTag())});
        QVERIFY2(child.waitForStarted(), "the row's process did not start");
        QByteArray out;
        const auto died = [&]() -> QByteArray {
            child.waitForFinished(backstopMs);
            out += child.readAll();
            return QStringLiteral("the row's process ended (%1 %2): %3")
                .arg(child.exitStatus() == QProcess::CrashExit ? QStringLiteral("signal") : QStringLiteral("exit code"))
                .arg(child.exitCode())
                .arg(QString::fromUtf8(out))
                .toUtf8();
        };
        for (const QString &kind : kKinds) {
            offer(kind);
            if (QTest::currentTestFailed())
                return;
            child.write(kind.toUtf8() + '\n');
            const QByteArray answer = "pasted: " + kind.toUtf8() + '\n';
            QDeadlineTimer deadline(4 * backstopMs);
            while (!out.contains(answer) && child.state() == QProcess::Running && !deadline.hasExpired()) {
                child.waitForReadyRead(100);
                out += child.readAll();
            }
            if (child.state() != QProcess::Running)
                QFAIL(died().constData());
            QVERIFY2(out.contains(answer), out.constData());
        }
        child.closeWriteChannel();
        const bool finished = child.waitForFinished(backstopMs);
        out += child.readAll();
        QVERIFY2(finished, out.constData());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("the row's process died (signal): ") + QString::fromUtf8(out)));
        QVERIFY2(child.exitCode() == 0, out.constData());
    }

    // The window's tool button of a main-window command, pressed with the mouse.
    static void pressCommand(shell::ui::OmbrelMainAppWindow &window, const QString &command)
    {
        QAction *action = window.action(command);
        QVERIFY2(action, qPrintable(command));
        for (QToolBar *bar : window.findChildren<QToolBar *>()) {
            QWidget *button = bar->widgetForAction(action);
            if (button && button->isVisible() && button->isEnabled()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no tool button for ") + command));
    }

    template <typename T>
    T *show(T *window)
    {
        opened.append(window);
        window->show();
        return window;
    }

    // Opens the row's window the way the program shows it and returns its field.
    Field open(const QString &target)
    {
        Field field;
        if (target == QLatin1String("filter builder")) {
            auto *builder = show(new search::ui::FilterBuilder({QStringLiteral("cn"), QStringLiteral("sn")},
                                                               search::ui::FilterBuilder::Options()));
            for (QLineEdit *edit : builder->findChildren<QLineEdit *>())
                if (!qobject_cast<QComboBox *>(edit->parentWidget()) && !field.line)
                    field.line = edit;
        } else if (target == QLatin1String("DN value editor")) {
            auto *dialog = show(new valueeditor::ui::DNDialog(nullptr, QStringLiteral("ou=People,dc=example,dc=com")));
            field.line = dialog->searchBase()->lineEdit();
        } else if (target == QLatin1String("connection wizard")) {
            auto *wizard = show(new connection::ui::LdapConnectionWizard);
            field.line = wizard->findChild<QLineEdit *>(QStringLiteral("connectionName"));
        } else {
            // The rest belong to a connection's tab in the main window.
            QString error;
            if (!bed.startInOwnHome(&error)) {
                qWarning("%s", qPrintable(error));
                return field;
            }
            browser::ui::OmbrelBrowserView *view = bed.openSearchTab(QStringLiteral("Paste"));
            if (!view)
                return field;
            shell::ui::OmbrelMainAppWindow &window = bed.mainWindow();
            if (target.endsWith(QLatin1String("import file"))) {
                QWidget *dialog = target.startsWith(QLatin1String("LDIF")) ? export_::ui::openLdifImport(window)
                                                                            : export_::ui::openSqlImport(window);
                opened.append(dialog);
                if (auto *import = qobject_cast<export_::ui::ImportDialogBase *>(dialog))
                    field.line = import->fileCombo()->lineEdit();
                return field;
            }
            pressCommand(window, QStringLiteral("sqlAction"));
            sql::ui::SqlPane *pane = view->sqlPane();
            if (!pane)
                return field;
            auto *editor = pane->findChild<QPlainTextEdit *>(QStringLiteral("sqlEditor"));
            if (target == QLatin1String("SQL pane")) {
                field.plain = editor;
            } else if (target == QLatin1String("History")) {
                auto *button = pane->findChild<QPushButton *>(QStringLiteral("Show History"));
                if (!button)
                    return field;
                QTest::mouseClick(button, Qt::LeftButton);
                if (auto *history = test::shownWindow<sql::ui::SqlHistoryDialog>())
                    field.plain = history->findChild<QPlainTextEdit *>(QStringLiteral("historyPreview"));
            } else if (target == QLatin1String("Find/Replace")) {
                auto *dialog = show(new parser::ui::FindReplaceDialog(pane, editor->document(), editor));
                field.line = dialog->findChild<QLineEdit *>(QStringLiteral("findText"));
            }
        }
        return field;
    }

    // Gives the field the keyboard as a click of the user does: its window in front, the
    // field focused.
    static void focus(const Field &field)
    {
        QWidget *window = field.widget()->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        field.widget()->setFocus(Qt::MouseFocusReason);
        QVERIFY(QTest::qWaitFor([&] { return field.widget()->hasFocus(); }, backstopMs));
    }

    // The visible popup menu (nullptr while none is open).
    static QMenu *openMenu()
    {
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }

    // Takes the text in by one road.
    void paste(const Field &field, const QString &road)
    {
        QWidget *window = field.widget()->window();
        const QPoint inArea = field.mouseArea()->rect().center();
        if (road == QLatin1String("Ctrl+V") || road == QLatin1String("Shift+Insert")) {
            // Through the window system's key path: shortcuts first, then the focused field.
            focus(field);
            const bool ctrlV = road == QLatin1String("Ctrl+V");
            fromEventLoop([&] {
                QTest::keyClick(window->windowHandle(), ctrlV ? Qt::Key_V : Qt::Key_Insert,
                                ctrlV ? Qt::ControlModifier : Qt::ShiftModifier);
            });
        } else if (road == QLatin1String("middle button")) {
            fromEventLoop([&] { QTest::mouseClick(field.mouseArea(), Qt::MiddleButton, {}, inArea); });
        } else if (road == QLatin1String("menu Paste")) {
            focus(field);
            // A right click through the window system, which opens the field's context menu.
            const QPoint inWindow = field.mouseArea()->mapTo(window, inArea);
            fromEventLoop([&] { QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, inWindow); });
            QVERIFY2(QTest::qWaitFor([] { return openMenu() && openMenu()->isVisible(); }, backstopMs),
                     "no context menu opened");
            QMenu *menu = openMenu();
            QAction *pasteAction = nullptr;
            for (QAction *a : menu->actions())
                if (a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0) == QLatin1String("Paste"))
                    pasteAction = a;
            QVERIFY2(pasteAction, "the context menu has no Paste");
            if (pasteAction->isEnabled()) {
                const QPoint at = menu->actionGeometry(pasteAction).center();
                fromEventLoop([&] { QTest::mouseClick(menu, Qt::LeftButton, {}, at); });
            } else {
                // Paste is offered only while the clipboard holds text.
                QVERIFY2(offeredText(ownerKind).isEmpty(), "Paste is disabled while the clipboard holds text");
                menu->close();
            }
            QVERIFY(QTest::qWaitFor([] { return !openMenu(); }, backstopMs));
        } else if (road == QLatin1String("drop")) {
            // What the other program offers, dragged onto the field and let go there.
            const QMimeData *offered = QGuiApplication::clipboard()->mimeData();
            QVERIFY(offered);
            QWidget *area = field.mouseArea();
            fromEventLoop([&] {
                QDragEnterEvent enter(inArea, Qt::CopyAction | Qt::MoveAction, offered, Qt::LeftButton, {});
                QApplication::sendEvent(area, &enter);
                if (!enter.isAccepted())
                    return;
                QDragMoveEvent move(inArea, Qt::CopyAction | Qt::MoveAction, offered, Qt::LeftButton, {});
                QApplication::sendEvent(area, &move);
                QDropEvent drop(QPointF(inArea), Qt::CopyAction | Qt::MoveAction, offered, Qt::LeftButton, {});
                QApplication::sendEvent(area, &drop);
            });
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!isChild() && qgetenv("QT_QPA_PLATFORM") != "xcb")
            QSKIP("no virtual X server (Xvfb) on this machine");
    }

    void cleanupTestCase()
    {
        stopOwner();
        for (const QPointer<QWidget> &w : std::as_const(opened))
            delete w.data();
        bed.finish();
    }

    void pastesFromAnotherProgram_data()
    {
        QTest::addColumn<QString>("target");
        for (const QString &target : kTargets)
            QTest::newRow(qPrintable(target)) << target;
    }

    void pastesFromAnotherProgram()
    {
        QFETCH(QString, target);
        if (!isChild()) {
            runRowInChild();
            return;
        }
        const Field field = open(target);
        QVERIFY2(field.widget(), "the field did not open");
        QClipboard *clipboard = QGuiApplication::clipboard();
        bool first = true;
        // The kinds come one by one on the input, each once its owner is ready.
        std::string line;
        while (std::getline(std::cin, line)) {
            const QString kind = QString::fromStdString(line);
            // The clipboard and the selection changed owner (or lost it) after the kind before:
            // wait until this process has heard so, which drops what it knew of the old data.
            if (!std::exchange(first, false)) {
                bool clipboardChanged = false;
                bool selectionChanged = false;
                const QMetaObject::Connection heard =
                    connect(clipboard, &QClipboard::changed, this, [&](QClipboard::Mode mode) {
                        clipboardChanged = clipboardChanged || mode == QClipboard::Clipboard;
                        selectionChanged = selectionChanged || mode == QClipboard::Selection;
                    });
                const bool announced =
                    QTest::qWaitFor([&] { return clipboardChanged && selectionChanged; }, backstopMs);
                disconnect(heard);
                QVERIFY2(announced, "the clipboard's new owner was not announced");
            }
            ownerKind = kind;
            const QString expected = field.after(offeredText(kind));
            // 10 MB goes in once, by Ctrl+V: every road is tried with the other kinds, and a
            // 10 MB paste into a coloured editor is the slowest step of the table (many seconds
            // under the sanitizers).
            const QStringList roads = kind == QLatin1String("10 MB") ? QStringList{QStringLiteral("Ctrl+V")} : kRoads;
            for (const QString &road : roads) {
                std::fprintf(stdout, "%s by %s\n", qPrintable(kind), qPrintable(road));
                std::fflush(stdout);
                field.empty();
                paste(field, road);
                if (QTest::currentTestFailed())
                    return;
                const QString held = field.held();
                QVERIFY2(held == expected,
                         qPrintable(QStringLiteral("%1 by %2: the field holds %3 characters (\"%4\"), not %5")
                                        .arg(kind, road)
                                        .arg(held.size())
                                        .arg(held.left(60))
                                        .arg(expected.size())));
            }
            std::fprintf(stdout, "pasted: %s\n", qPrintable(kind));
            std::fflush(stdout);
        }
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kOwnerVariable))
        return ownClipboard(argc, argv);
    // Under the address sanitizer the X keyboard library calls strndup on names that are not
    // NUL-terminated within the length it passes, which is valid, but the strict string checks
    // read on to a NUL: this test, which loads the X platform, runs again without them (and so
    // do the copies it starts).
    const QByteArray asan = qgetenv("ASAN_OPTIONS");
    if (asan.contains("strict_string_checks=1") && !asan.endsWith(":strict_string_checks=0")) {
        qputenv("ASAN_OPTIONS", asan + ":strict_string_checks=0");
        execv("/proc/self/exe", argv);
    }
    // The rows and the clipboard's owners run on one virtual X server, started once here.
    test::VirtualDisplay display;
    if (!qEnvironmentVariableIsSet(kRowVariable) && display.start())
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    tst_PasteFromOtherPrograms test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PasteFromOtherPrograms.moc"
