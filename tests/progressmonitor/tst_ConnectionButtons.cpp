// test-labels: gui ldap
// The connect operations on real widgets: a button's click runs the test on the UI thread
// and the caption tells the outcome; a fetch run from a worker thread changes the widgets on
// the UI thread; the progress bar and label are hidden again at the end.
#include "SlapdFixture.h"

#include "connection/ConnectionDO.h"
#include "progressmonitor/BaseDNOperation.h"
#include "progressmonitor/TestConnectionOperation.h"
#include "progressmonitor/ui/WidgetProgressDisplay.h"
#include "progressmonitor/ui/WidgetResultButton.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace ombrel::progressmonitor;
using ombrel::connection::ConnectionDO;
using ombrel::test::SlapdFixture;

class tst_ConnectionButtons : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;

    std::shared_ptr<ConnectionDO> definition(const QString &port) const
    {
        return std::make_shared<ConnectionDO>(ConnectionDO::Fields{
            .connectionName = QStringLiteral("Buttons"),
            .hostName = SlapdFixture::host(),
            .baseDn = SlapdFixture::baseDn(),
            .port = port,
            .protocol = QStringLiteral("LDAP v3"),
            .bindDN = QString(),
            .password = QString(),
            .entryCountLimit = QStringLiteral("1"),
            .timeout = QStringLiteral("20"),
            .filter = QStringLiteral("(objectClass=*)")});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
    }

    void testButtonShowsTheOutcome_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("caption");
        QTest::newRow("server answers") << true << "Successfull";
        QTest::newRow("nothing listens") << false << "Failed - Retry?";
    }
    void testButtonShowsTheOutcome()
    {
        QFETCH(bool, reachable);
        QFETCH(QString, caption);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *button = new QPushButton(QStringLiteral("Test Connection"));
        auto *label = new QLabel;
        auto *bar = new QProgressBar;
        layout->addWidget(button);
        layout->addWidget(label);
        layout->addWidget(bar);
        bar->hide();
        label->hide();
        const QString port = reachable ? QString::number(slapd.port())
                                       : QString::number(ombrel::test::freeLoopbackPort());
        QStringList seenWhileRunning;
        QObject::connect(button, &QPushButton::clicked, [&] {
            button->setText(QStringLiteral("Testing, Please wait.."));
            WidgetResultButton result(button);
            WidgetProgressDisplay progress(bar, label);
            seenWhileRunning << button->text();
            TestConnectionOperation(definition(port), &result, &progress).runNoMonitor();
            seenWhileRunning << (label->text());
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), caption);
        QCOMPARE(seenWhileRunning, (QStringList{"Testing, Please wait..", "Connecting, please wait.."}));
        QVERIFY(bar->isHidden());
        QVERIFY(label->isHidden());
        QCOMPARE(bar->value(), 3);
        QCOMPARE(bar->maximum(), 3);
    }

    void fetchFromAWorkerChangesTheWidgetsOnTheUiThread()
    {
        QPushButton button(QStringLiteral("Fetch Base DNs"));
        QLabel label;
        QProgressBar bar;
        WidgetResultButton result(&button);
        WidgetProgressDisplay progress(&bar, &label);
        BaseDNOperation fetch(definition(QString::number(slapd.port())), &result, &progress);
        std::unique_ptr<QThread> worker(QThread::create([&fetch] { fetch.runNoMonitor(); }));
        worker->start();
        QTRY_VERIFY(worker->isFinished());
        QCOMPARE(button.text(), QStringLiteral("Successfull (1)"));
        QCOMPARE(label.text(), QStringLiteral("Fetch Base DNs"));
        QVERIFY(bar.isHidden());
    }
};

QTEST_MAIN(tst_ConnectionButtons)
#include "tst_ConnectionButtons.moc"
