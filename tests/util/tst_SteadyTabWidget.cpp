// test-labels: unit gui
// The tab widget that lays out again only for a change: a layout request that changes nothing
// it lays out by repaints nothing, one after a page grew or a tab's text changed still moves
// the pages and the tab bar.
#include "util/ui/SteadyTabWidget.h"

#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest>

using ombrel::util::ui::SteadyTabWidget;

namespace {

// Counts the paint events of one widget.
struct PaintCount : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class tst_SteadyTabWidget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layoutOnlyForAChange()
    {
        QWidget window;
        auto *tabs = new SteadyTabWidget;
        (new QVBoxLayout(&window))->addWidget(tabs);
        auto *page = new QWidget;
        auto *label = new QLabel(QStringLiteral("a label"));
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(label);
        tabs->addTab(page, QStringLiteral("first"));
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);

        PaintCount count;
        tabs->installEventFilter(&count);
        // A label whose size hints may have changed (they have not): its page lays out again
        // and asks the tab widget too, which has nothing to do.
        label->updateGeometry();
        QTest::qWait(100);
        QCOMPARE(count.paints, 0);

        // A page that needs more room: the window's layout hears of it.
        label->setMinimumHeight(400);
        QTRY_VERIFY(window.layout()->minimumSize().height() >= 400);

        // A longer tab text: the tab bar gets the room for it.
        const int before = tabs->tabBar()->width();
        tabs->setTabText(0, QStringLiteral("a much longer tab text"));
        QTRY_VERIFY(tabs->tabBar()->width() > before);
        QCOMPARE(tabs->tabBar()->width(), tabs->tabBar()->sizeHint().width());
    }
};

QTEST_MAIN(tst_SteadyTabWidget)
#include "tst_SteadyTabWidget.moc"
