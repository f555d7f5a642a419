// test-labels: gui ldap
// "Select Attributes" over the schema of a real slapd: ticking, filtering, attribute list
// files, and what OK hands back.
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "preferences/Preferences.h"
#include "search/AttributeSelection.h"
#include "search/ui/BrowseAttributeList2.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using search::AttributeSelection;
using search::ui::BrowseAttributeList2;
using singletons::ReadWriteFileSingleton;

// Drives the attribute picker over a live schema and checks that ticks, createText, OK, Save and
// Open agree with one another. initTestCase starts the bed and opens one browser session; the
// dialogs of all tests are built on it and share its connection name "Attrs". The file chooser is
// a static hook of the dialog class, so a test puts a lambda in place of a file window and cleanup
// takes it out again. Files go into one temporary folder that lives as long as the test object.
class tst_AttributeSelection : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    QTemporaryDir files;

    // Reads the names from column 1, top to bottom; column 0 holds the check boxes. Filtered-out
    // names must be gone from the table's rows, not just hidden, or they would be listed here too.
    static QStringList shown(QTableWidget *t)
    {
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r)
            out << t->item(r, 1)->text();
        return out;
    }

    QString writeFile(const char *name, const QByteArray &bytes)
    {
        // WriteOnly truncates, so the cases can reuse one name. The bytes reach the disk when f is
        // destroyed on return, before the caller opens the path.
        QFile f(files.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        browser = bed.connectedBrowser(bed.definition(QStringLiteral("Attrs")));
    }

    void cleanupTestCase() { bed.finish(); }
    // Qt Test runs this after every test function. The installed lambdas capture locals by
    // reference, so one left in place would read dead variables when a later test triggers Open or
    // Save.
    void cleanup() { BrowseAttributeList2::setFileChooser({}); }

    // Ticked names come back in schema order; OK fills the caller's drop-down and the
    // recent list, or appends to a statement.
    void okHandsBackTheNames()
    {
        QComboBox returning;
        returning.setEditable(true);
        BrowseAttributeList2 d(&returning, nullptr, browser, nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("Select Attributes"));
        QCOMPARE(d.okButton()->text(), QStringLiteral("   OK   "));
        // Ticked as sn, cn, mail on purpose: the expected "cn,mail,sn" can then not come from the
        // order of ticking.
        for (const char *name : {"sn", "cn", "mail"})
            d.setTicked(name, true);
        QCOMPARE(d.createText(), QStringLiteral("cn,mail,sn"));
        d.okButton()->click();
        QCOMPARE(returning.currentText(), QStringLiteral("cn,mail,sn"));
        QCOMPARE(ReadWriteFileSingleton::getReturningAttributes("Attrs").value(0), QStringLiteral("cn,mail,sn"));

        QPlainTextEdit statement("select ");
        BrowseAttributeList2 s(nullptr, nullptr, browser, &statement);
        s.setTicked("cn", true);
        // A tick in the table counts too.
        QTableWidget *t = s.table();
        // The row is found by its name because its position depends on the server's schema.
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 1)->text() == QLatin1String("mail"))
                t->item(r, 0)->setCheckState(Qt::Checked);
        s.okButton()->click();
        QCOMPARE(statement.toPlainText(), QStringLiteral("select cn,mail"));
    }

    // The filter box shows names by prefix in any case; Select All then ticks only those.
    void filterAndSelectAll()
    {
        BrowseAttributeList2 d(nullptr, nullptr, browser, nullptr);
        QTest::keyClicks(d.filterBox(), "Ma");
        const QStringList names = shown(d.table());
        QVERIFY(names.contains("mail"));
        for (const QString &n : names)
            QVERIFY2(n.startsWith("ma", Qt::CaseInsensitive), qPrintable(n));
        QVERIFY(d.showAllAction()->isEnabled());
        d.selectAllBox()->setChecked(true);
        // The names are joined by commas without spaces, so the parts can be counted against the
        // rows shown.
        const QStringList ticked = d.createText().split(',');
        QCOMPARE(ticked.size(), names.size());
    }

    // Save writes "AttributeFilter", a line feed and the names, nothing after; Open ticks the
    // last name line exactly and then shows the ticked rows only.
    void attributeFiles()
    {
        BrowseAttributeList2 d(nullptr, nullptr, browser, nullptr);
        d.setTicked("cn", true);
        d.setTicked("mail", true);
        const QString saved = files.filePath("AttributeList.txt");
        // Save gets a path and Open gets an empty string, which stands for Cancel. One chooser
        // thus serves both actions below.
        BrowseAttributeList2::setFileChooser([&](QWidget *, bool save, const QString &) {
            return save ? saved : QString();
        });
        d.saveAction()->trigger();
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("AttributeFilter\ncn,mail"));
        QCOMPARE(ReadWriteFileSingleton::preferences().saveDialog, saved);

        // Cancelled Open: the ticked rows only, "Show All" on.
        d.openAction()->trigger();
        QCOMPARE(shown(d.table()), QStringList({"cn", "mail"}));
        QVERIFY(d.showAllAction()->isEnabled());
        d.showAllAction()->trigger();
        QVERIFY(d.table()->rowCount() > 2);

        QCOMPARE(AttributeSelection::nameLine("AttributeFilter\ncn\nmail"), std::optional<QString>("mail"));
        // Each pair is the file's text and the expected createText. In "CN, mail" neither part
        // matches: "CN" differs in case and " mail" keeps its space. In "cn\n\n" the text ends in
        // blank lines, so cn is not ticked.
        const QStringList cases[][2] = {{{"cn,mail"}, {"cn,mail"}},
                                        {{"AttributeFilter\ncn\nmail"}, {"mail"}},
                                        {{"CN, mail"}, {""}},
                                        {{"cn\n\n"}, {""}}};
        for (const auto &c : cases) {
            // A new dialog for each case, so that ticks from the case before cannot show up in the
            // result.
            BrowseAttributeList2 o(nullptr, nullptr, browser, nullptr);
            const QString path = writeFile("list.txt", c[0].first().toUtf8());
            BrowseAttributeList2::setFileChooser([&](QWidget *, bool, const QString &) { return path; });
            o.openAction()->trigger();
            QCOMPARE(o.createText(), c[1].first());
        }
    }
};

QTEST_MAIN(tst_AttributeSelection)
#include "tst_AttributeSelection.moc"
