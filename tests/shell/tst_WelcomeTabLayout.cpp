// test-labels: gui
// The Welcome tab's lines in the place a tab leaves them: in a connection's tab with the
// Messages pane open it is much shorter than its lines, and the page scrolls instead of
// drawing each link over the description below it.
#include "SettingsHome.h"

#include "shell/ui/WelcomeTab.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using ombrel::shell::ui::WelcomeTab;

class tst_WelcomeTabLayout : public QObject
{
    Q_OBJECT

    ombrel::test::SettingsHome home;

private Q_SLOTS:
    void linesNeverOverlap_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("above the Messages pane") << 220;
        QTest::newRow("a whole tab") << 900;
    }
    void linesNeverOverlap()
    {
        QFETCH(int, height);
        // The tab as a tab folder places it: a child given the height that is left, whatever
        // its lines need.
        QWidget place;
        place.resize(900, 900);
        auto *tabPage = new WelcomeTab(&place);
        tabPage->setGeometry(0, 0, 900, height);
        WelcomeTab &tab = *tabPage;
        place.show();
        QVERIFY(QTest::qWaitForWindowExposed(&place));
        QApplication::processEvents();
        QList<QPair<QString, QRect>> lines;
        for (QLabel *label : tab.findChildren<QLabel *>()) {
            if (!label->isVisible() || (label->text().isEmpty() && label->pixmap().isNull()))
                continue;
            const QString name = label->text().isEmpty() ? QStringLiteral("image ") + label->objectName() : label->text();
            QVERIFY2(label->height() >= label->minimumSizeHint().height(),
                     qPrintable(QStringLiteral("\"%1\" is %2 px high, it needs %3")
                                    .arg(name)
                                    .arg(label->height())
                                    .arg(label->minimumSizeHint().height())));
            lines.append({name, QRect(label->mapTo(&tab, QPoint(0, 0)), label->size())});
        }
        QVERIFY(lines.size() > 10);
        for (int i = 0; i < lines.size(); ++i) {
            for (int j = i + 1; j < lines.size(); ++j)
                QVERIFY2(!lines.at(i).second.intersects(lines.at(j).second),
                         qPrintable(QStringLiteral("\"%1\" overlaps \"%2\"").arg(lines.at(i).first, lines.at(j).first)));
        }
        auto *scroll = tab.findChild<QScrollArea *>();
        QVERIFY(scroll);
        QCOMPARE(scroll->verticalScrollBar()->isVisible(), height < tab.findChild<QWidget *>(QStringLiteral("welcomePage"))->minimumSizeHint().height());
    }
};

QTEST_MAIN(tst_WelcomeTabLayout)
#include "tst_WelcomeTabLayout.moc"
