// test-labels: gui ldap
// Every link of the windows that show links answers a press of the mouse: a window opens, or
// the page or file is handed to the desktop. Each link is found and pressed as a user would
// (a link written with an empty address is drawn as plain text and does nothing).
#include "DialogDriver.h"
#include "DirectoryTestBed.h"
#include "UrlRecorder.h"
#include "WindowSweeper.h"

#include "browser/ui/OmbrelBrowserView.h"
#include "export/ui/LdifToLdapDialog.h"
#include "groups/ui/GroupMemberShipTabItem.h"
#include "groups/ui/NestedMembershipWindow.h"
#include "groups/ui/UserGroupMemberShip.h"
#include "groups/ui/UserGroupMemberShipCompositeAD.h"
#include "groups/ui/UserGroupMemberShipTabItem.h"
#include "log/LogListener.h"
#include "preferences/ui/AttributesMainPreferences.h"
#include "preferences/ui/MainPreferences.h"
#include "preferences/ui/ValueEditorMainPreferences.h"
#include "search/ui/QuickSearchDialog.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/ui/SQLExportWizard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ombrel;

namespace {

// Opens the window that shows the link; the window is shown, and closed by the test.
using Opener = std::function<QWidget *()>;

// The visible label of the window whose link reads `text`.
QLabel *linkLabel(QWidget *window, const QString &text)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text().contains(QLatin1Char('>') + text + QStringLiteral("</a>")))
            return label;
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Opener)

class tst_LinkLabels : public QObject
{
    Q_OBJECT
    test::DirectoryTestBed bed;
    test::UrlRecorder recorder;
    std::unique_ptr<log::LogListener> log;
    // The tab object behind a Member of body shown on its own.
    std::unique_ptr<groups::ui::UserGroupMemberShipTabItem> memberOfTab;

    std::shared_ptr<browser::OmbrelBrowser> browser() const { return bed.browser(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.start(&error), qPrintable(error));
        singletons::ReadWriteFileSingleton::setValuesCreatedAfter2Release();
        QVERIFY(bed.openTab(bed.definition(QStringLiteral("Links"))));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "openUrl");
        log = std::make_unique<log::LogListener>(QStringLiteral("Links"), QString());
        log->createLogFileSameThread();
        QVERIFY(!log->getFileName().isEmpty());
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        log.reset();
        bed.finish();
    }

    void linkAnswersTheMouse_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QString>("link");
        // "window <title>" for a window that opens, "page <file name>" for a page or file
        // handed to the desktop, "clipboard" for a copy.
        QTest::addColumn<QString>("expected");

        const Opener preferences = [] { return preferences::ui::MainPreferences::open(nullptr, nullptr, QString()); };
        QTest::newRow("Preferences: Help") << preferences << "Help" << "page preferences.html";
        QTest::newRow("Value Editors preferences: Help") << Opener([this]() -> QWidget * {
            auto *window = new preferences::ui::ValueEditorMainPreferences(nullptr, browser());
            window->show();
            return window;
        }) << "Help" << "page preferences.html";
        QTest::newRow("Attributes preferences: Help") << Opener([this]() -> QWidget * {
            auto *window = new preferences::ui::AttributesMainPreferences(nullptr, browser());
            window->show();
            return window;
        }) << "Help" << "page preferences.html";
        QTest::newRow("Quick Search: Help") << Opener([this]() -> QWidget * {
            auto *window = new search::ui::QuickSearchDialog(browser(), test::SlapdFixture::baseDn(), std::nullopt);
            window->show();
            return window;
        }) << "Help" << "page complexsearch.html";

        const Opener sqlPane = [this]() -> QWidget * {
            shell::ui::OmbrelMainAppWindow &window = bed.mainWindow();
            window.show();
            window.action(QStringLiteral("sqlAction"))->trigger();
            return &window;
        };
        QTest::newRow("SQL pane: Show SQL Examples") << sqlPane << "Show SQL Examples" << "page selectstatementexamples.html";
        QTest::newRow("SQL pane: Add To SQL From Attribute List") << sqlPane << "Add To SQL From Attribute List"
                                                                  << "window Select Attributes";

        const Opener sqlExport = [this]() -> QWidget * {
            return sql::ui::openSqlExportWizard(browser(), QString(),
                                                QStringLiteral("select cn,sn from ou=People,") + test::SlapdFixture::baseDn(),
                                                QString(), 0, nullptr);
        };
        QTest::newRow("SQL Export: DateTime Format") << sqlExport << "DateTime Format" << "window Preferences";
        QTest::newRow("SQL Export: Schedule this Export") << sqlExport << "Schedule this Export" << "window Export Scheduler";
        QTest::newRow("SQL Export: View Saved for Scheduling") << sqlExport << "View Saved for Scheduling"
                                                               << "window Saved Tasks";

        QTest::newRow("Ldif Import: Open Log File") << Opener([this]() -> QWidget * {
            auto *window = new export_::ui::LdifToLdapDialog(nullptr, browser(), log.get());
            window->show();
            return window;
        }) << "Open Log File" << "page " + QFileInfo(log->getFileName()).fileName();

        QTest::newRow("Member Of: Specify Group Containers") << Opener([this]() -> QWidget * {
            auto *window = new groups::ui::UserGroupMemberShip(nullptr, browser(), test::SlapdFixture::userDn(),
                                                               std::nullopt, {});
            window->show();
            return window;
        }) << "Specify Group Containers" << "window Specify Group Containers";

        // The membership windows' links, written once without an address.
        const QString user = test::SlapdFixture::userDn();
        const QString group = QStringLiteral("cn=staff,ou=Groups,") + test::SlapdFixture::baseDn();
        const QString nestedMemberOf =
            QStringLiteral("window Member Of (Nested) - List Of All Groups The Entry Is Directly Or Indirectly Member Of ");
        QTest::newRow("Member of (directory with primary groups): View Nested Member Of") << Opener([this, user]() -> QWidget * {
            memberOfTab = std::make_unique<groups::ui::UserGroupMemberShipTabItem>(browser(), user, QStringLiteral("513"));
            auto *window = new groups::ui::UserGroupMemberShipCompositeAD(memberOfTab.get(), nullptr, {});
            window->show();
            return window;
        }) << "View Nested Member Of" << nestedMemberOf;
        QTest::newRow("Members: View Nested Members") << Opener([this, group]() -> QWidget * {
            auto *window = new groups::ui::GroupMemberShipTabItem(browser(), group, nullptr);
            window->show();
            return window;
        }) << "View Nested Members" << "window Members (Nested) - List of All Direct Or Indirect Members";
        const auto nested = [this](groups::ui::NestedMembershipWindow::Kind kind, const QString &dn) {
            return Opener([this, kind, dn]() -> QWidget * {
                auto *window = new groups::ui::NestedMembershipWindow(kind, browser(), dn, std::nullopt, nullptr);
                window->show();
                return window;
            });
        };
        using Kind = groups::ui::NestedMembershipWindow::Kind;
        QTest::newRow("Nested Member Of: Edit Member Of")
            << nested(Kind::MemberOf, user) << "Edit Member Of" << "window Member Of - All Groups the entry is direct member of";
        QTest::newRow("Nested Members: View/Edit Members")
            << nested(Kind::Members, group) << "View/Edit Members" << "window View/Edit Members";
        QTest::newRow("Nested Members: Click to copy as csv")
            << nested(Kind::Members, group) << "Click to copy as csv" << "clipboard";
    }

    void linkAnswersTheMouse()
    {
        QFETCH(Opener, open);
        QFETCH(QString, link);
        QFETCH(QString, expected);

        QPointer<QWidget> window = open();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QLabel *label = nullptr;
        QTRY_VERIFY((label = linkLabel(window, link)));

        recorder.urls.clear();
        const QString untouched = QStringLiteral("clipboard untouched");
        QGuiApplication::clipboard()->setText(untouched);
        const auto copied = [&untouched] { return QGuiApplication::clipboard()->text() != untouched; };
        QStringList seen;
        {
            test::WindowSweeper sweeper(window);
            QVERIFY2(test::clickLink(label), qPrintable(link + QStringLiteral(": no link under the mouse")));
            QTRY_VERIFY_WITH_TIMEOUT(!sweeper.titles.isEmpty() || !recorder.urls.isEmpty() || copied(), 10000);
            sweeper.sweep();
            for (const QString &title : std::as_const(sweeper.titles))
                seen << QStringLiteral("window ") + title;
        }
        for (const QUrl &url : std::as_const(recorder.urls))
            seen << QStringLiteral("page ") + url.fileName();
        if (copied())
            seen << QStringLiteral("clipboard");
        QCOMPARE(seen, QStringList{expected});

        if (window != &bed.mainWindow()) {
            window->close();
            delete window.data();
        }
        memberOfTab.reset();
    }
};

QTEST_MAIN(tst_LinkLabels)
#include "tst_LinkLabels.moc"
