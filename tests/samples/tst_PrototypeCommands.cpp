// test-labels: gui
// The prototype browser's commands: its placeholders say so when chosen, the SQL editor's
// context menu follows the editor's state, "Don't show this next time" changes the start-up
// choice in memory, "Cut" opens the connection dialog; and the spare utilities' XML object pair
// reports "not supported".
#include "DialogDriver.h"
#include "SettingsHome.h"
#include "connection/ui/ConnectionDialogWindow.h"
#include "preferences/Preferences.h"
#include "samples/encrypter/LdifUtils.h"
#include "samples/encrypter/Utils.h"
#include "samples/ui/TestLdap.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QtTest>

using namespace ombrel;
using samples::ui::TestLdap;

namespace {

QMap<QString, bool> enabledItems(QMenu *menu)
{
    QMap<QString, bool> items;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            items.insert(a->text(), a->isEnabled());
    }
    return items;
}

} // namespace

class tst_PrototypeCommands : public QObject
{
    Q_OBJECT

    test::SettingsHome home;

private Q_SLOTS:
    void placeholderSaysSoWhenChosen()
    {
        TestLdap window(TestLdap::Options{});
        QString text;
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            text = box->text();
            box->accept();
        });
        window.menuBar()->actions().constFirst()->trigger();
        QCOMPARE(text, TestLdap::placeholderText(QStringLiteral("File")));
        QVERIFY(text.contains(QLatin1String("placeholder")));
    }

    void sqlMenuFollowsTheEditor()
    {
        TestLdap window(TestLdap::Options{});
        QApplication::clipboard()->setText(QStringLiteral("cn"));
        std::unique_ptr<QMenu> menu(window.createSqlMenu(&window));
        QMap<QString, bool> expected{{"Run SQL", false}, {"Undo", false},         {"Redo", false},
                                     {"Cut", false},     {"Copy", false},         {"Paste", true},
                                     {"Find/Replace", false}, {"Select All", false}};
        QCOMPARE(enabledItems(menu.get()), expected);

        QPlainTextEdit *editor = window.sqlEditor();
        editor->insertPlainText(QStringLiteral("select cn from o=x"));
        editor->selectAll();
        menu.reset(window.createSqlMenu(&window));
        for (const char *item : {"Run SQL", "Undo", "Cut", "Copy", "Paste", "Find/Replace", "Select All"})
            expected[QString::fromLatin1(item)] = true;
        QCOMPARE(enabledItems(menu.get()), expected);

        // The items act on the editor.
        for (QAction *a : menu->actions()) {
            if (a->text() == QLatin1String("Cut"))
                a->trigger();
        }
        QCOMPARE(editor->toPlainText(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("select cn from o=x"));
    }

    void dontShowAgainChangesTheStartUpChoice_data()
    {
        QTest::addColumn<bool>("showNothing");
        QTest::addColumn<bool>("showWizard");
        QTest::addColumn<bool>("connectionDialog");
        QTest::newRow("nothing else chosen") << false << false << true;
        QTest::newRow("wizard chosen") << false << true << false;
        QTest::newRow("show nothing") << true << false << false;
    }

    void dontShowAgainChangesTheStartUpChoice()
    {
        QFETCH(bool, showNothing);
        QFETCH(bool, showWizard);
        QFETCH(bool, connectionDialog);
        home.enter();
        preferences::Preferences &p = singletons::ReadWriteFileSingleton::preferences();
        p.showWelcomeScreen = true;
        p.showNothing = showNothing;
        p.showNewConnectionWizard = showWizard;
        p.showConnectionDialog = false;
        TestLdap window(TestLdap::Options{});
        auto *box = window.findChild<QCheckBox *>(QStringLiteral("dontShowAgain"));
        QVERIFY(box);
        box->click();
        QCOMPARE(p.showWelcomeScreen, false);
        QCOMPARE(p.showNewConnectionWizard, showWizard);
        QCOMPARE(p.showConnectionDialog, connectionDialog);
    }

    void cutOpensTheConnectionDialog()
    {
        home.enter();
        TestLdap window(TestLdap::Options{});
        auto *cut = window.findChild<QAction *>(QStringLiteral("Cut"));
        QVERIFY(cut);
        cut->trigger();
        connection::ui::ConnectionDialogWindow *dialog = nullptr;
        QTRY_VERIFY((dialog = window.findChild<connection::ui::ConnectionDialogWindow *>()) && dialog->isVisible());
        dialog->close();
    }

    void xmlObjectPairIsNotSupported()
    {
        using samples::encrypter::UnsupportedXmlObjectEncoding;
        using samples::encrypter::Utils;
        try {
            Utils::serialize(QVariant(QStringLiteral("x")));
            QFAIL("serialize returned");
        } catch (const UnsupportedXmlObjectEncoding &e) {
            QVERIFY2(e.message().contains(QLatin1String("is not supported")), e.what());
        }
        QVERIFY_THROWS_EXCEPTION(UnsupportedXmlObjectEncoding, Utils::deserialize(QStringLiteral("<x/>")));
        // The rest of the spare set answers as the value editors' helpers do.
        QCOMPARE(Utils::formatBytes(1025), QStringLiteral("1 KB (1025 Bytes)"));
        QCOMPARE(Utils::shorten(QStringLiteral("abcdefghij"), 6), std::optional<QString>(QStringLiteral("abc...hij")));
        QVERIFY(samples::encrypter::LdifUtils::mustEncode(QStringLiteral("<x")));
        QVERIFY(!samples::encrypter::LdifUtils::mustEncode(QStringLiteral("a:b")));
    }
};

QTEST_MAIN(tst_PrototypeCommands)
#include "tst_PrototypeCommands.moc"
