// test-labels: ldap gui
// The prototype browser window: with no host it prints the failed connect and opens on its
// welcome page; on slapd its entry tree reads one level at a time and its schema view lists the
// four categories with their elements and properties (read by a worker while the window is up).
#include "SettingsHome.h"
#include "SlapdFixture.h"

#include "samples/ui/TestLdap.h"

#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace ombrel;
using samples::ui::TestLdap;
using test::SlapdFixture;

class tst_PrototypeBrowser : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    // The window reads the test-server settings: from a home of the test's own.
    test::SettingsHome home;

    static QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &text)
    {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text)
                return parent->child(i);
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
    }

    void withoutAHostItOpensOnWelcome()
    {
        TestLdap window(TestLdap::Options{});
        QCOMPARE(window.windowTitle(), QStringLiteral("SWT Application"));
        QCOMPARE(window.size(), QSize(1308, 764));
        QVERIFY(!window.connectFailure().isEmpty());
        QCOMPARE(window.connectionTabs()->tabText(window.connectionTabs()->currentIndex()), QStringLiteral("  Welcome"));
        QCOMPARE(window.tree()->topLevelItemCount(), 0);
    }

    void entryTreeAndSchemaOnSlapd()
    {
        TestLdap window({.host = SlapdFixture::host(), .port = slapd.port(), .loginDn = SlapdFixture::rootDn(),
                         .password = SlapdFixture::rootPassword(), .base = SlapdFixture::baseDn()});
        QVERIFY2(window.connectFailure().isEmpty(), qPrintable(window.connectFailure()));
        QTreeWidgetItem *top = window.tree()->topLevelItem(0);
        QCOMPARE(top->text(0), SlapdFixture::baseDn());
        QTreeWidgetItem *people = childNamed(top, QStringLiteral("ou=People"));
        QVERIFY(people);
        QCOMPARE(people->childCount(), 1);  // the placeholder until first expansion
        people->setExpanded(true);
        QTreeWidgetItem *user = childNamed(people, QStringLiteral("uid=user01"));
        QVERIFY(user);
        QCOMPARE(user->childCount(), 0);  // hasSubordinates FALSE: no expand control
        const int count = people->childCount();
        people->setExpanded(false);
        people->setExpanded(true);  // a second expansion reads nothing
        QCOMPARE(people->childCount(), count);

        // The schema is read by a worker; a category expanded before keeps its placeholder.
        QTRY_VERIFY_WITH_TIMEOUT(window.directory().schemaLoaded(), 30000);
        QTreeWidgetItem *schema = window.schemaTree()->topLevelItem(0);
        QCOMPARE(schema->text(0), QStringLiteral("schema"));
        QStringList categories;
        for (int i = 0; i < schema->childCount(); ++i)
            categories.append(schema->child(i)->text(0));
        QCOMPARE(categories, QStringList({"attributeTypes", "objectClasses", "matchingRules", "Syntax"}));
        QTreeWidgetItem *classes = schema->child(1);
        window.schemaTree()->setCurrentItem(classes);
        QCOMPARE(window.schemaTable()->rowCount(), 1);
        QCOMPARE(window.schemaTable()->item(0, 1)->text(), QStringLiteral("objectClasses"));
        classes->setExpanded(true);
        QTreeWidgetItem *person = childNamed(classes, QStringLiteral("person"));
        QVERIFY(person);
        window.schemaTree()->setCurrentItem(person);
        QStringList rows;
        for (int r = 0; r < window.schemaTable()->rowCount(); ++r)
            rows.append(window.schemaTable()->item(r, 0)->text() + '=' + window.schemaTable()->item(r, 1)->text());
        QVERIFY2(rows.contains(QStringLiteral("Usage=STRUCTURAL")), qPrintable(rows.join('|')));
        QVERIFY(rows.contains(QStringLiteral("Required=cn")));
        QVERIFY(rows.contains(QStringLiteral("Super Class=top")));
        QTreeWidgetItem *syntaxes = schema->child(3);
        syntaxes->setExpanded(true);
        QVERIFY(syntaxes->childCount() > 10);
        QVERIFY(childNamed(syntaxes, QStringLiteral("Directory String")));
        window.close();
        QVERIFY(!window.directory().isConnected());
    }
};

QTEST_MAIN(tst_PrototypeBrowser)
#include "tst_PrototypeBrowser.moc"
