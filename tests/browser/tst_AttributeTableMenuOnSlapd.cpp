// test-labels: ldap gui
// The attribute table's delete against a real slapd: "Delete This Value" asks first (unless
// switched off), removes one value of several or a whole single-valued attribute, leaves an
// unsaved row's removal to the table, and hands object classes to the windowless removal.
#include "DialogDriver.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/AttributeTableMenu.h"
#include "browser/ui/BrowserCommandHooks.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "messagebox/ui/CopyCutDeleteConfirmDialog.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

using namespace ombrel;
using browser::ui::AttributeTableMenu;
using browser::ui::AttributeTableView;
using browser::ui::OmbrelBrowserView;
using messagebox::ui::CopyCutDeleteConfirmDialog;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

namespace {

const QString kAdmins = QStringLiteral("cn=admins,ou=Groups,dc=example,dc=com");
const QString kUser = QStringLiteral("uid=user05,ou=People,dc=example,dc=com");

} // namespace

class tst_AttributeTableMenuOnSlapd : public QObject
{
    Q_OBJECT
    test::DirectoryTestBed bed;
    std::shared_ptr<ldap::LDAPConnection> conn;
    OmbrelBrowserView *view = nullptr;

    QStringList values(const QString &dn, const QString &attribute) { return test::sortedValues(*conn, dn, attribute); }

    AttributeTableView *table() const { return view->attributeTable(); }
    AttributeTableMenu *menu() const { return table()->findChild<AttributeTableMenu *>(); }

    bool load(const QString &dn)
    {
        // A read the tab starts itself (its tree selecting an entry, the refresh after a
        // change) supersedes this one: read again until one of ours lands.
        for (int attempt = 0; attempt < 5; ++attempt) {
            bool done = false;
            view->setInputToCurrentTable(dn, [&done] { done = true; });
            if (QTest::qWaitFor([&done] { return done; }, 5000))
                return true;
        }
        return false;
    }

    // The view rows of the attribute with one of the values (all rows of it without values).
    QList<int> rowsOf(const QString &attribute, const QStringList &valuesWanted = {})
    {
        QList<int> rows;
        for (int r = 0; r < table()->model()->rowCount(); ++r) {
            const auto &row = table()->rowAt(r);
            if (row.getAttribute().compare(attribute, Qt::CaseInsensitive) == 0
                && (valuesWanted.isEmpty() || valuesWanted.contains(row.getValue().value_or(QString()))))
                rows << r;
        }
        return rows;
    }

    // Runs "Delete This Value", answering the confirmation with `answer` ("" when none is
    // expected); returns the question asked, and what it names in `named`.
    QString deleteAnswering(const QString &answer, QString *named = nullptr)
    {
        QString question;
        if (!answer.isEmpty()) {
            test::whenShown<CopyCutDeleteConfirmDialog>([&](CopyCutDeleteConfirmDialog *dialog) {
                if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("message")))
                    question = label->text();
                if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("entries")); label && named)
                    *named = label->text();
                test::click(dialog, answer);
            });
        }
        menu()->action(QStringLiteral("Delete This Value"))->trigger();
        return question;
    }

private Q_SLOTS:
    void initTestCase()
    {
        SlapdFixture::Options options;  // the small tree with its groups
        QString error;
        if (!bed.startInOwnHome(&error, options))
            QSKIP(qPrintable(error));
        conn = bed.administratorSession();
        view = bed.openDetachedTab(bed.administratorDefinition(QStringLiteral("deleting")), conn, QSize(1000, 700));
        QVERIFY(view);
    }
    void cleanup()
    {
        ReadWriteFileSingleton::preferences().confirmDeleteAttribute = true;
        browser::ui::browserCommandHooks().removeObjectClasses = {};
    }
    void cleanupTestCase() { bed.finish(); }

    // One of two members: "No" keeps it, "Yes" deletes that value alone and the table is
    // read again.
    void deleteOneValue()
    {
        QVERIFY(load(kAdmins));
        const QString first = QStringLiteral("uid=user01,ou=People,dc=example,dc=com");
        QCOMPARE(rowsOf(QStringLiteral("member")).size(), 2);
        table()->selectViewRows(rowsOf(QStringLiteral("member"), {first}), false);
        QString named;
        QCOMPARE(deleteAnswering(QStringLiteral("No"), &named), CopyCutDeleteConfirmDialog::deleteAttributeQuestion);
        QCOMPARE(named, QStringLiteral("member: ") + first + QStringLiteral("\nEntry: ") + kAdmins);
        QTest::qWait(200);
        QCOMPARE(values(kAdmins, QStringLiteral("member")).size(), 2);

        QCOMPARE(deleteAnswering(QStringLiteral("Yes")), CopyCutDeleteConfirmDialog::deleteAttributeQuestion);
        QTRY_COMPARE_WITH_TIMEOUT(values(kAdmins, QStringLiteral("member")),
                                  QStringList{"uid=user02,ou=People,dc=example,dc=com"}, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(QStringLiteral("member")).size(), 1, 20000);
    }

    // The question names a password value masked, never as it is stored.
    void questionMasksAPassword()
    {
        QVERIFY(load(kUser));
        table()->selectViewRows(rowsOf(QStringLiteral("userPassword")), false);
        QString named;
        QCOMPARE(deleteAnswering(QStringLiteral("No"), &named), CopyCutDeleteConfirmDialog::deleteAttributeQuestion);
        QCOMPARE(named, QStringLiteral("userPassword: ********\nEntry: ") + kUser);
        QCOMPARE(values(kUser, QStringLiteral("userPassword")), QStringList{"password05"});
    }

    // With the confirmation off the single-valued row goes at once, with all its values.
    void deleteWithoutConfirmation()
    {
        ReadWriteFileSingleton::preferences().confirmDeleteAttribute = false;
        QVERIFY(load(kUser));
        table()->selectViewRows(rowsOf(QStringLiteral("telephoneNumber")), false);
        deleteAnswering(QString());
        QTRY_COMPARE_WITH_TIMEOUT(values(kUser, QStringLiteral("telephoneNumber")), QStringList(), 20000);
    }

    // A row added in the table and deleted again only leaves the table.
    void unsavedRowLeavesTheTable()
    {
        ReadWriteFileSingleton::preferences().confirmDeleteAttribute = false;
        QVERIFY(load(kUser));
        const int rows = table()->model()->rowCount();
        table()->selectViewRows(rowsOf(QStringLiteral("mail")), false);
        menu()->action(QStringLiteral("Add Another Value"))->trigger();
        QCOMPARE(table()->model()->rowCount(), rows + 1);
        QVERIFY(table()->selectedRows().first().isNewValue());
        deleteAnswering(QString());
        QCOMPARE(table()->model()->rowCount(), rows);
        QCOMPARE(values(kUser, QStringLiteral("mail")), QStringList{"user05@example.com"});
    }

    // Object classes go to the windowless removal, after the other selected values were
    // deleted; without the removal set up nothing at all is deleted (and the fault is told).
    void objectClassesGoToTheRemoval()
    {
        ReadWriteFileSingleton::preferences().confirmDeleteAttribute = false;
        QVERIFY(load(kUser));
        table()->selectViewRows(rowsOf(QStringLiteral("objectClass"), {QStringLiteral("inetOrgPerson")})
                                    + rowsOf(QStringLiteral("mail")),
                                false);
        QString told;
        test::whenShown<QMessageBox>([&told](QMessageBox *box) {
            told = box->text();
            box->accept();
        });
        QTest::ignoreMessage(QtWarningMsg, "command without a handler: Add/Remove objectClass");
        deleteAnswering(QString());
        QCOMPARE(told, QStringLiteral("\"Add/Remove objectClass\" could not be started: its window was not set up when the program started. Please report this fault."));
        QCOMPARE(values(kUser, QStringLiteral("mail")), QStringList{"user05@example.com"});

        QStringList removed;
        QString removedFrom;
        browser::ui::browserCommandHooks().removeObjectClasses =
            [&](OmbrelBrowserView &, const QString &dn, const QStringList &classes) {
                removedFrom = dn;
                removed = classes;
            };
        deleteAnswering(QString());
        QTRY_COMPARE_WITH_TIMEOUT(removed, QStringList{"inetOrgPerson"}, 20000);
        QCOMPARE(removedFrom, kUser);
        QCOMPARE(values(kUser, QStringLiteral("mail")), QStringList());
    }
};

QTEST_MAIN(tst_AttributeTableMenuOnSlapd)
#include "tst_AttributeTableMenuOnSlapd.moc"
