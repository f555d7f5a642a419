// test-labels: gui ldap
// "Browse Directory Tree" over a real slapd: the tree read one level at a time, the search
// row's filter, and what OK stores.
#include "WidgetTexts.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "search/ui/BrowseSearchBase.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace ombrel;
using search::ui::BrowseSearchBase;
using singletons::ReadWriteFileSingleton;

class tst_BrowseSearchBase : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    test::SlapdFixture &slapd = bed.slapd();
    std::shared_ptr<browser::OmbrelBrowser> browser;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        browser = bed.connectedBrowser(bed.definition(QStringLiteral("Tree")));
    }

    void cleanupTestCase() { bed.finish(); }

    // The first level below the base, children on expansion, sorted; a size limit marks the
    // item; escaped commas show unescaped.
    void treeLoading()
    {
        QComboBox base;
        base.setEditable(true);
        BrowseSearchBase picker(&base, nullptr, browser);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Browse Directory Tree"));
        QCOMPARE(picker.lookForCombo()->currentText(), QStringLiteral("cn"));
        QCOMPARE(picker.searchInText()->text(), QStringLiteral("*"));
        QTRY_VERIFY(!picker.isLoading());
        QTreeWidgetItem *root = picker.tree()->topLevelItem(0);
        QCOMPARE(root->text(0), slapd.baseDn());
        QCOMPARE(root->childCount(), 3);
        QCOMPARE(root->child(0)->text(0), QStringLiteral("ou=Groups"));
        QTreeWidgetItem *people = test::childNamed(root, "ou=People");
        QVERIFY(people);
        people->setExpanded(true);
        QTRY_VERIFY(!picker.isLoading());
        QCOMPARE(people->childCount(), 13);
        QVERIFY(test::childNamed(people, "cn=Smith, John"));

        // OK without a choice stays open; a choice goes into the box and the history.
        picker.okButton()->click();
        QVERIFY(!picker.result());
        picker.tree()->setCurrentItem(people);
        QCOMPARE(picker.textData(), std::optional<QString>("ou=People," + slapd.baseDn()));
        picker.okButton()->click();
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(base.currentText(), "ou=People," + slapd.baseDn());
        QCOMPARE(ReadWriteFileSingleton::getSearchBase("Tree").value(0), "ou=People," + slapd.baseDn());

    }

    // A level cut by the Max Results limit is marked on the item and in the status line.
    void sizeLimitIsMarked()
    {
        shell::OmbrelMainApp::updateMaximumText(QStringLiteral("5"));
        auto restore = qScopeGuard([] { shell::OmbrelMainApp::updateMaximumText(QStringLiteral("1000")); });
        BrowseSearchBase picker(nullptr, nullptr, browser);
        QTRY_VERIFY(!picker.isLoading());
        QTreeWidgetItem *people = test::childNamed(picker.tree()->topLevelItem(0), "ou=People");
        QVERIFY(people);
        people->setExpanded(true);
        QTRY_VERIFY(!picker.isLoading());
        QCOMPARE(people->childCount(), 5);
        QCOMPARE(people->text(0), QStringLiteral("ou=People (5+)"));
        QCOMPARE(picker.statusLabel()->text(), QStringLiteral("Displaying first 5 Items - Size Limit Exceeded"));
        QVERIFY(picker.statusLabel()->styleSheet().contains("red"));
        // The DN chosen is the entry's, not the marked text.
        picker.tree()->setCurrentItem(people);
        QCOMPARE(picker.textData(), std::optional<QString>("ou=People," + slapd.baseDn()));
    }

    // Find Now sends the filter the row shows, the value escaped; "!=" negates.
    void findNow()
    {
        BrowseSearchBase picker(nullptr, nullptr, browser);
        QTRY_VERIFY(!picker.isLoading());
        QCOMPARE(picker.searchRowFilter(), QStringLiteral("(cn=*)"));
        picker.setOperation("!=");
        picker.searchInText()->setText("x");
        QCOMPARE(picker.searchRowFilter(), QStringLiteral("(!(cn=x))"));
        picker.setOperation("~=");
        QCOMPARE(picker.searchRowFilter(), QStringLiteral("(cn~=x)"));
        picker.setOperation("=");
        picker.lookForCombo()->setCurrentText("uid");
        picker.searchInText()->setText("user0*");
        picker.findNow();
        QTRY_VERIFY(!picker.isLoading());
        QCOMPARE(picker.lastSearchFilter(), QStringLiteral("(uid=user0*)"));
        QTreeWidgetItem *results = picker.tree()->topLevelItem(1);
        QCOMPARE(results->text(0), QStringLiteral("Search Results"));
        QCOMPARE(results->childCount(), 9);
        picker.searchInText()->setText("a)(x=*");
        QCOMPARE(picker.searchRowFilter(), QStringLiteral("(uid=a\\29\\28x=*)"));
        // A typed star: one wildcard in "=", data in the operators without wildcards.
        picker.searchInText()->setText("user0**");
        QCOMPARE(picker.searchRowFilter(), QStringLiteral("(uid=user0*)"));
        picker.setOperation(">=");
        QCOMPARE(picker.searchRowFilter(), QStringLiteral("(uid>=user0\\2a\\2a)"));
        picker.setOperation("=");
        // The results root yields the empty DN.
        picker.tree()->setCurrentItem(results);
        QCOMPARE(picker.textData(), std::optional<QString>(QString()));
    }
};

QTEST_MAIN(tst_BrowseSearchBase)
#include "tst_BrowseSearchBase.moc"
