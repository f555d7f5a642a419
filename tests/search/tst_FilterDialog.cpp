// test-labels: gui ldap
// The export wizards' filter window over the schema of a real slapd.
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "search/ui/FilterBuilder.h"
#include "search/ui/FilterDialog.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>

using namespace ombrel;
using search::ui::FilterDialog;
using singletons::ReadWriteFileSingleton;

class tst_FilterDialog : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    std::shared_ptr<browser::OmbrelBrowser> browser;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        browser = bed.connectedBrowser(bed.definition(QStringLiteral("Export")));
    }

    void cleanupTestCase() { bed.finish(); }

    // OK on a connection without history: the field gets one empty item and the filter, and
    // the connection remembers one filter and one table; Cancel changes nothing.
    void okAndCancel()
    {
        QComboBox field;
        field.setEditable(true);
        field.setCurrentText("(uid=keep)");
        {
            FilterDialog d(browser, nullptr, &field);
            QCOMPARE(d.windowTitle(), QStringLiteral("Search"));
            QCOMPARE(d.cancelButton()->text(), QStringLiteral(" Cancel "));
            d.builder()->table().setValue(1, "x");
            d.reject();
        }
        QCOMPARE(field.currentText(), QStringLiteral("(uid=keep)"));
        QCOMPARE(ReadWriteFileSingleton::getConnectionFilter("Export"), QStringList{QString()});

        FilterDialog d(browser, nullptr, &field);
        QCOMPARE(d.okButton()->text(), QStringLiteral("   OK   "));
        QStringList tools;
        for (QAction *a : d.builder()->toolBar()->actions())
            tools << a->text();
        QCOMPARE(tools, QStringList({"Add Join", "Save", "Open Filter"}));
        d.okButton()->click();
        QCOMPARE(field.count(), 1);
        QCOMPARE(field.itemText(0), QString());
        QCOMPARE(field.currentText(), QStringLiteral("(objectClass=*)"));
        QCOMPARE(ReadWriteFileSingleton::getConnectionFilter("Export"), QStringList{"(objectClass=*)"});
        QCOMPARE(ReadWriteFileSingleton::getRawFilter("Export").size(), 1);
    }

    // A typed attribute outside the schema goes in unchanged; the next window opens with
    // the remembered table.
    void typedAttribute()
    {
        QComboBox field;
        field.setEditable(true);
        {
            FilterDialog d(browser, nullptr, &field);
            auto *attribute = qobject_cast<QComboBox *>(d.builder()->tableWidget()->cellWidget(1, 2));
            QVERIFY(attribute && attribute->isEditable());
            attribute->setCurrentText("msExchCustom1");
            QCOMPARE(d.builder()->filter(), QStringLiteral("(msExchCustom1=*)"));
            d.okButton()->click();
        }
        QCOMPARE(field.itemText(0), QStringLiteral("(objectClass=*)"));
        FilterDialog again(browser, nullptr, &field);
        QCOMPARE(again.builder()->filter(), QStringLiteral("(msExchCustom1=*)"));
    }

    // A remembered table that stops loading at a damaged line is told over the window (the
    // rows before it stay), never only on the error output.
    void damagedRememberedTableIsTold()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
        ReadWriteFileSingleton::saveConnectionFilter(QStringLiteral("Export"), QStringLiteral("(cn=a)"),
                                                     QStringLiteral("#42#42cn#42#42Equal To#42#42a\n#42#42cn#42#42Equal To\n"));
        const qsizetype before = bed.interaction().told().size();
        QComboBox field;
        field.setEditable(true);
        FilterDialog d(browser, nullptr, &field);
        d.show();
        QTRY_COMPARE(bed.interaction().told().size(), before + 1);
        QCOMPARE(bed.interaction().told().last(),
                 QStringLiteral("Search: Line 2 of the saved filter is not a filter condition: #42#42cn#42#42Equal To"));
        QCOMPARE(d.builder()->filter(), QStringLiteral("(&(cn=a))"));
    }
};

QTEST_MAIN(tst_FilterDialog)
#include "tst_FilterDialog.moc"
