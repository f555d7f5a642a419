// test-labels: unit gui
// The program's one link label answers a press of the mouse and shows its text as written;
// no label of the program is written with an anchor of its own; a user's text in a window
// title shows as typed; a window that is not a dialog answers Enter and Escape like one.
#include "DialogDriver.h"

#include "util/ui/LinkLabel.h"
#include "util/ui/UserText.h"
#include "util/ui/WindowKeys.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace ombrel;

class tst_LinkAndUserText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linkLabelRunsItsActionOnAClick_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "View Nested Members";
        QTest::newRow("markup characters") << "R&D <all> \"groups\"";
    }

    void linkLabelRunsItsActionOnAClick()
    {
        QFETCH(QString, text);
        int pressed = 0;
        std::unique_ptr<QLabel> label(util::ui::makeLinkLabel(text, [&pressed] { ++pressed; }));
        label->show();
        QVERIFY(QTest::qWaitForWindowExposed(label.get()));
        QVERIFY(test::clickLink(label.get()));
        QCOMPARE(pressed, 1);
        // Shown as written, escapes and all.
        QTextDocument shown;
        shown.setHtml(label->text());
        QCOMPARE(shown.toPlainText(), text);

        util::ui::setLinkText(label.get(), QStringLiteral("Group Container Search: ON"));
        label->adjustSize();
        QVERIFY(test::clickLink(label.get()));
        QCOMPARE(pressed, 2);
    }

    // A disabled link is drawn as disabled text: no anchor, none of the link colour (Qt draws
    // an anchor in it whatever the label's state), whether the label itself or its window is
    // disabled; enabled again, and after a new text while disabled, it is a live link.
    void disabledLinkIsDrawnDisabled_data()
    {
        QTest::addColumn<bool>("wholeWindow");
        QTest::newRow("label disabled") << false;
        QTest::newRow("window disabled") << true;
    }
    void disabledLinkIsDrawnDisabled()
    {
        QFETCH(bool, wholeWindow);
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        int pressed = 0;
        QLabel *label = util::ui::makeLinkLabel(QStringLiteral("Send a Test Email"), [&pressed] { ++pressed; });
        layout->addWidget(label);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QColor link = label->palette().color(QPalette::Active, QPalette::Link);
        const auto linkColoured = [label, link] {
            const QImage image = label->grab().toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y) == link)
                        return true;
            return false;
        };
        QVERIFY(linkColoured());
        QWidget *disabled = wholeWindow ? &window : static_cast<QWidget *>(label);
        disabled->setEnabled(false);
        QVERIFY(!label->text().contains(QLatin1String("<a")));
        QTextDocument shown;
        shown.setHtml(label->text());
        QCOMPARE(shown.toPlainText(), QStringLiteral("Send a Test Email"));
        QVERIFY(!linkColoured());
        QVERIFY(!test::clickLink(label));
        QCOMPARE(pressed, 0);

        // A text that looks like markup is shown as it is written, never taken as markup.
        util::ui::setLinkText(label, QStringLiteral("Send <b>Test</b> & Co"));
        QVERIFY(!label->text().contains(QLatin1String("<a")));
        disabled->setEnabled(true);
        QVERIFY(linkColoured());
        label->adjustSize();
        QVERIFY(test::clickLink(label));
        QCOMPARE(pressed, 1);
        shown.setHtml(label->text());
        QCOMPARE(shown.toPlainText(), QStringLiteral("Send <b>Test</b> & Co"));
    }

    // Links are made by the helper only: a label written with an anchor of its own may lack
    // the address without which Qt draws a link that never answers.
    void noAnchorIsWrittenOutsideTheHelper()
    {
        const QString src = QDir::cleanPath(QStringLiteral(OMBREL_TEST_DATA_DIR "/../../src"));
        QVERIFY(QFileInfo(src + QStringLiteral("/util/ui/LinkLabel.cpp")).exists());
        // The helper itself, and the update check's text browser, which opens its address.
        const QStringList allowed{QStringLiteral("util/ui/LinkLabel.cpp"), QStringLiteral("shell/ui/CheckForUpgrades.cpp")};
        static const QRegularExpression anchor(QStringLiteral(R"(<a(\s|>))"));
        // An anchor with no href at all, or an empty one (also as written inside a C++ string).
        static const QRegularExpression addressless(QStringLiteral(R"(<a\s*>|<a\s+href\s*=\s*\\?"\\?")"));
        QStringList found;
        QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(src).relativeFilePath(path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString code = QString::fromUtf8(file.readAll());
            if (code.contains(addressless))
                found << relative + QStringLiteral(": an anchor without an address");
            else if (!allowed.contains(relative) && code.contains(anchor))
                found << relative + QStringLiteral(": an anchor written outside util::ui::makeLinkLabel");
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void windowTitleShowsTheUsersText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("placeholder") << "Sales [*] West";
        QTest::newRow("two placeholders") << "[*][*]";
        QTest::newRow("ampersand") << "R&D";
    }

    void windowTitleShowsTheUsersText()
    {
        QFETCH(QString, text);
        QWidget window;
        window.setWindowTitle(util::ui::titleSafe(text) + QStringLiteral(" - Search Results"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowHandle()->title(), text + QStringLiteral(" - Search Results"));
        QCOMPARE(util::ui::fromMnemonicSafe(util::ui::mnemonicSafe(text)), text);
    }

    // Enter presses the default button unless a field takes it (a multi-line text); Escape
    // presses Cancel.
    void windowKeys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("Enter in a line") << "line" << int(Qt::Key_Return) << "OK";
        QTest::newRow("keypad Enter in a line") << "line" << int(Qt::Key_Enter) << "OK";
        QTest::newRow("Escape in a line") << "line" << int(Qt::Key_Escape) << "Cancel";
        QTest::newRow("Enter in a text") << "text" << int(Qt::Key_Return) << "";
        QTest::newRow("Escape in a text") << "text" << int(Qt::Key_Escape) << "Cancel";
    }

    void windowKeys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, pressed);
        QWidget window(nullptr, Qt::Window);
        auto *row = new QHBoxLayout(&window);
        auto *line = new QLineEdit;
        auto *text = new QPlainTextEdit;
        auto *ok = new QPushButton(QStringLiteral("OK"));
        auto *cancel = new QPushButton(QStringLiteral("Cancel"));
        for (QWidget *w : std::initializer_list<QWidget *>{line, text, ok, cancel})
            row->addWidget(w);
        QStringList seen;
        connect(ok, &QPushButton::clicked, &window, [&seen] { seen << QStringLiteral("OK"); });
        connect(cancel, &QPushButton::clicked, &window, [&seen] { seen << QStringLiteral("Cancel"); });
        util::ui::WindowKeys::install(&window, ok, cancel);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *target = focus == QLatin1String("line") ? static_cast<QWidget *>(line) : text;
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(seen, pressed.isEmpty() ? QStringList() : QStringList{pressed});
    }
};

QTEST_MAIN(tst_LinkAndUserText)
#include "tst_LinkAndUserText.moc"
