// test-labels: unit gui
// The pieces of the entry tree and the attribute table that need no server: container
// tests, display names, report markers, row order and equality, column shares, the Value
// cell's editor by editor name, and the tree model's services.
#include "browser/DCEUtil.h"
#include "browser/EntryReader.h"
#include "browser/LevelReader.h"
#include "browser/OmbrelAttribute.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/EntryTreeModel.h"
#include "util/ui/IconCache.h"
#include "valueeditor/ui/CellEditor.h"

#include <QLineEdit>
#include <QtTest>

using namespace ombrel;
using browser::DCEUtil;
using browser::OmbrelAttribute;
using browser::ui::AttributeTableView;
using browser::ui::EntryTreeModel;

class tst_TreeAndTableHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void containerTests_data()
    {
        QTest::addColumn<QString>("entryFlags");
        QTest::addColumn<QString>("hasSubordinates");
        QTest::addColumn<QString>("childFlag");
        // "-" stands for an attribute the entry does not carry; "unset" for no child flag.
        QTest::newRow("flags 4 win over FALSE") << "4" << "FALSE" << "true";
        QTest::newRow("flags 0") << "0" << "-" << "false";
        QTest::newRow("flags 5") << "5" << "-" << "true";
        QTest::newRow("flags not a number") << "x" << "TRUE" << "false";
        QTest::newRow("TRUE") << "-" << "TRUE" << "true";
        QTest::newRow("empty") << "-" << "" << "false";
        QTest::newRow("other text") << "-" << "yes" << "false";
        QTest::newRow("neither") << "-" << "-" << "unset";
    }
    void containerTests()
    {
        QFETCH(QString, entryFlags);
        QFETCH(QString, hasSubordinates);
        QFETCH(QString, childFlag);
        ldap::LDAPEntry entry(QStringLiteral("cn=x"));
        if (entryFlags != QLatin1String("-"))
            entry.addAttribute(ldap::LDAPAttribute(QStringLiteral("entryFlags"), entryFlags));
        if (hasSubordinates != QLatin1String("-"))
            entry.addAttribute(ldap::LDAPAttribute(QStringLiteral("hasSubordinates"), hasSubordinates));
        QCOMPARE(DCEUtil::checkContainerAttribute(entry), childFlag != QLatin1String("unset"));
        QCOMPARE(DCEUtil::isContainer(entry), childFlag == QLatin1String("true"));
        QCOMPARE(DCEUtil::childFlag(entry).value_or(QStringLiteral("unset")), childFlag);
    }

    void displayNames_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("shown");
        QTest::newRow("escaped comma") << "cn=Smith\\, John,ou=Staff,dc=example,dc=com" << "cn=Smith, John";
        QTest::newRow("plain") << "ou=Staff,dc=example,dc=com" << "ou=Staff";
        QTest::newRow("single RDN") << "o=Example" << "o=Example";
        QTest::newRow("empty") << "" << "";
    }
    void displayNames()
    {
        QFETCH(QString, dn);
        QFETCH(QString, shown);
        QCOMPARE(browser::LevelReader::displayName(dn), shown);
    }

    void maxResultsText()
    {
        QCOMPARE(browser::LevelReader::parseMaxResults(QStringLiteral("1000")), 1000);
        QCOMPARE(browser::LevelReader::parseMaxResults(QStringLiteral("0")), 0);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, browser::LevelReader::parseMaxResults(QStringLiteral("12a")));
    }

    // Every report marker is removed, not only the first; absent stays absent.
    void reportMarkersNeverSent()
    {
        const QStringList oids{"1.2.940.113568", "1.2.840.113556.1.4.417", "1.2.940.113569", "1.2.940.113558"};
        QCOMPARE(*browser::EntryReader::removeReportMarkers(oids), QStringList{"1.2.840.113556.1.4.417"});
        QVERIFY(!browser::EntryReader::removeReportMarkers(std::nullopt));
    }

    void passwordDescriptions()
    {
        QCOMPARE(browser::EntryReader::passwordDescription("secret"), QStringLiteral("Plain text password"));
        QCOMPARE(browser::EntryReader::passwordDescription("{SSHA}abcdef"), QStringLiteral("SSHA hashed password"));
        QCOMPARE(browser::EntryReader::passwordDescription("{broken"), QStringLiteral("Plain text password"));
        QCOMPARE(browser::EntryReader::passwordDescription(""), QString());
    }

    // Natural order: object class rows first, then required, then with a value, then by name
    // ignoring case with ties exact ("CN" before "cn"); an absent value sorts as empty.
    void rowOrderAndEquality()
    {
        auto row = [](const char *name, std::optional<QString> value, bool required, const char *type) {
            OmbrelAttribute r(QString::fromLatin1(name), value, required);
            r.setAttributeType(QString::fromLatin1(type));
            return r;
        };
        QList<OmbrelAttribute> rows{row("mail", QStringLiteral("a@b"), false, "Text"),
                                    row("description", std::nullopt, false, "Text"),
                                    row("cn", QStringLiteral("x"), true, "Text"),
                                    row("objectClass", QStringLiteral("person"), true, "ObjectClass"),
                                    row("zip", QString(), false, "Text")};
        std::stable_sort(rows.begin(), rows.end());
        QStringList names;
        for (const auto &r : rows)
            names << r.getAttribute();
        QCOMPARE(names, (QStringList{"objectClass", "cn", "mail", "description", "zip"}));
        QVERIFY(row("CN", QStringLiteral("x"), false, "Text") < row("cn", QStringLiteral("x"), false, "Text"));

        // Equality: absent and empty values alike, letter case ignored; bytes exact.
        QVERIFY(row("cn", std::nullopt, false, "") == row("CN", QString(), false, ""));
        QVERIFY(row("cn", QStringLiteral("ABC"), false, "") == row("cn", QStringLiteral("abc"), false, ""));
        OmbrelAttribute withByte = row("jpegPhoto", std::nullopt, false, "");
        withByte.setBinaryValue(QByteArray(1, '\1'));
        QVERIFY(!(withByte == row("jpegPhoto", std::nullopt, false, "")));
        const OmbrelAttribute copy = withByte.clone();
        QVERIFY(copy == withByte);
    }

    void columnShares()
    {
        QCOMPARE(AttributeTableView::columnShares(1000, true, true, true), (std::array<int, 5>{250, 470, 80, 120, 80}));
        QCOMPARE(AttributeTableView::columnShares(1000, false, false, false), (std::array<int, 5>{250, 750, 0, 0, 0}));
        QCOMPARE(AttributeTableView::computeMinimumColumnWidth(QFontMetrics(QFont()), QString()), 15);
    }

    // A Value cell shows at most 64 KB of text, then "…" and the value's full size; a
    // character outside the basic plane is never cut in half.
    void valueCellText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("shown");
        const int limit = browser::ui::AttributeTableModel::cellTextLimit;
        QCOMPARE(limit, 65536);
        const QString full(limit, QLatin1Char('a'));
        QTest::newRow("short") << QStringLiteral("abc") << qint64(3) << QStringLiteral("abc");
        QTest::newRow("exactly the limit") << full << qint64(limit) << full;
        QTest::newRow("one more") << full + QLatin1Char('b') << qint64(limit + 1)
                                  << full + QStringLiteral("\u2026 (65,537 bytes)");
        const QString face = QStringLiteral("\U0001F600");
        QTest::newRow("pair at the cut") << QString(limit - 1, QLatin1Char('a')) + face + QLatin1Char('b')
                                         << qint64(limit + 4)
                                         << QString(limit - 1, QLatin1Char('a')) + QStringLiteral("\u2026 (65,540 bytes)");
    }
    void valueCellText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, size);
        QFETCH(QString, shown);
        QCOMPARE(browser::ui::AttributeTableModel::cellText(text, size), shown);
    }

    // The Value cell's editor by editor name.
    void valueCellEditors()
    {
        QWidget parent;
        std::unique_ptr<QWidget> password(browser::ui::ValueCellDelegate::createEditorFor(
            QStringLiteral("Password Text Editor"), &parent));
        auto *masked = qobject_cast<QLineEdit *>(password.get());
        QVERIFY(masked);
        QCOMPARE(masked->echoMode(), QLineEdit::Password);

        std::unique_ptr<QWidget> boolean(
            browser::ui::ValueCellDelegate::createEditorFor(QStringLiteral("Boolean Editor"), &parent));
        QVERIFY(qobject_cast<valueeditor::ui::CellEditor *>(boolean.get()));

        for (const QString &name : {QStringLiteral("Text"), QStringLiteral("Operational"), QString()}) {
            std::unique_ptr<QWidget> plain(browser::ui::ValueCellDelegate::createEditorFor(name, &parent));
            auto *edit = qobject_cast<QLineEdit *>(plain.get());
            QVERIFY2(edit, qPrintable(name));
            QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        }
    }

    // Tree services: sorting a level ignoring case, an unknown type keeps the image, a
    // placeholder that comes back after a reset.
    void treeServices()
    {
        EntryTreeModel model;
        const QModelIndex root = model.setRootBase(QStringLiteral("dc=example,dc=com"));
        QCOMPARE(model.text(root), QStringLiteral("dc=example,dc=com"));
        QVERIFY(model.isPlaceholder(model.index(0, 0, root)));
        model.removeChildren(root);
        model.addChildren(root,
                          {util::misc::LdapItem("dc=example,dc=com", "ou=b,dc=example,dc=com", QStringLiteral("false")),
                           util::misc::LdapItem("dc=example,dc=com", "ou=A,dc=example,dc=com", std::nullopt),
                           util::misc::LdapItem("dc=example,dc=com", "cn=Smith\\, John,dc=example,dc=com",
                                                QStringLiteral("false"), QStringLiteral("user"))},
                          false, false);
        model.sortTreeItems(root);
        QStringList texts;
        for (int i = 0; i < model.rowCount(root); ++i)
            texts << model.text(model.index(i, 0, root));
        QCOMPARE(texts, (QStringList{"cn=Smith, John", "ou=A", "ou=b"}));
        const QModelIndex user = model.index(0, 0, root);
        QCOMPARE(model.itemData(user, QStringLiteral("ItemType")).toString(), QStringLiteral("user"));
        const int image = model.imageNumber(user);
        model.setTreeItemImage(user, QStringLiteral("User"));
        QCOMPARE(model.imageNumber(user), image);
        model.setTreeItemImage(user, QStringLiteral("Print Server"));
        QCOMPARE(model.imageNumber(user), int(util::ui::IconCache::print_Server));
        // Unknown child flag on a container: it may have children.
        QCOMPARE(model.rowCount(model.index(1, 0, root)), 1);
        QCOMPARE(model.rowCount(model.index(2, 0, root)), 0);
        model.resetToPlaceholder(root);
        QCOMPARE(model.rowCount(root), 1);
        QCOMPARE(model.itemData(root, QStringLiteral("AlreadyExpanded")).toBool(), false);
        QCOMPARE(model.setRootBase(QString()).data().toString(), QStringLiteral("RootDSE"));
    }
};

QTEST_MAIN(tst_TreeAndTableHelpers)
#include "tst_TreeAndTableHelpers.moc"
