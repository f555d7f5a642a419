// test-labels: gui
// The boxes that core asks for open over the program's window, also when no window is active
// at that moment (the window in front has just closed): a box without a parent is placed by
// the window manager alone, in the screen's top-left corner.
#include "DialogDriver.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/Messages.h"
#include "messagebox/ui/DialogInteraction.h"
#include "messagebox/ui/ErrorDialog.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QtTest>

using namespace ombrel;

class tst_BoxPlacement : public QObject
{
    Q_OBJECT

    // What the box opened by `open` was parented to and where its frame lay.
    template <typename Box>
    static std::pair<QWidget *, QRect> opened(const std::function<void()> &open)
    {
        QWidget *parent = nullptr;
        QRect frame;
        test::whenShown<Box>([&](Box *box) {
            parent = box->parentWidget() ? box->parentWidget()->window() : nullptr;
            frame = box->frameGeometry();
            box->close();
        });
        open();
        return {parent, frame};
    }

private Q_SLOTS:
    void initTestCase() { messagebox::ui::DialogInteraction::install(); }

    void boxOpensOverTheMainWindow_data()
    {
        QTest::addColumn<bool>("frontWindowClosed");
        QTest::addColumn<bool>("errorDialog");
        QTest::newRow("message, main window active") << false << false;
        QTest::newRow("message, window in front just closed") << true << false;
        QTest::newRow("error dialog, main window active") << false << true;
        QTest::newRow("error dialog, window in front just closed") << true << true;
    }
    void boxOpensOverTheMainWindow()
    {
        QFETCH(bool, frontWindowClosed);
        QFETCH(bool, errorDialog);
        // Off the screen's centre, so that a box centred on the screen lies partly outside it.
        QMainWindow main;
        main.setGeometry(10, 380, 700, 400);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        if (frontWindowClosed) {
            auto *front = new QWidget(nullptr, Qt::Window);
            front->setAttribute(Qt::WA_DeleteOnClose);
            front->show();
            QTRY_COMPARE(QApplication::activeWindow(), front);
            front->close();
            QTRY_VERIFY(!QApplication::activeWindow());
        }
        const auto [parent, frame] =
            errorDialog ? opened<messagebox::ui::ErrorDialog>([] {
                messagebox::ErrorReport::current()->showError(
                    QStringLiteral("Error Occured"), QStringLiteral("It failed"),
                    messagebox::ErrorStatus::create(QStringLiteral("reason"), QStringLiteral("reason")));
            })
                        : opened<QMessageBox>([] {
                              messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error,
                                                                      QStringLiteral("Title"), QStringLiteral("Text"));
                          });
        QCOMPARE(parent, &main);
        QVERIFY2(main.frameGeometry().contains(frame), qPrintable(QStringLiteral("box at %1,%2 %3x%4")
                                                                      .arg(frame.x())
                                                                      .arg(frame.y())
                                                                      .arg(frame.width())
                                                                      .arg(frame.height())));
    }
};

QTEST_MAIN(tst_BoxPlacement)
#include "tst_BoxPlacement.moc"
