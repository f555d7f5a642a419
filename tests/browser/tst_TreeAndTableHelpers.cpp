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
#include "ldap/LDAPSearchResults.h"
#include "util/ui/IconCache.h"
#include "valueeditor/ui/CellEditor.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QRandomGenerator>
#include <QtTest>

using namespace ombrel;
using browser::DCEUtil;
using browser::OmbrelAttribute;
using browser::ui::AttributeTableView;
using browser::ui::EntryTreeModel;

// Checks tree and table helpers through direct calls, with no directory server behind them. The
// slots ending in _data fill rows that QtTest hands one by one to the slot of the same name
// without that ending; the other slots run once. Slots share no state: each builds its own
// entries, models and widgets, so they can run alone or in another order. Most compare a result
// with a literal written in the test, while the level sort is compared with std::sort over the
// same items. The table and editor checks create real widgets and so need a GUI application, and
// the paint check also needs its window to become exposed.
class tst_TreeAndTableHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void containerTests_data()
    {
        // The first two columns are the attribute values put on the entry. The third is the child
        // flag expected back, as text, so that one column can tell "true", "false" and no flag at
        // all apart.
        QTest::addColumn<QString>("entryFlags");
        QTest::addColumn<QString>("hasSubordinates");
        QTest::addColumn<QString>("childFlag");
        // "-" stands for an attribute the entry does not carry; "unset" for no child flag.
        QTest::newRow("flags 4 win over FALSE") << "4" << "FALSE" << "true";
        QTest::newRow("flags 0") << "0" << "-" << "false";
        QTest::newRow("flags 5") << "5" << "-" << "true";
        // A present entryFlags decides even when it cannot be read as a number: the result is
        // "false", with no fall back to the TRUE in hasSubordinates.
        QTest::newRow("flags not a number") << "x" << "TRUE" << "false";
        QTest::newRow("TRUE") << "-" << "TRUE" << "true";
        // An empty hasSubordinates still counts as present, so the flag is "false" and not unset.
        QTest::newRow("empty") << "-" << "" << "false";
        QTest::newRow("other text") << "-" << "yes" << "false";
        QTest::newRow("true in small letters") << "-" << "true" << "true";
        // The whole value has to match, ignoring case: "true" passes in the row above, while a
        // value that merely starts with it does not.
        QTest::newRow("longer than true") << "-" << "TRUEX" << "false";
        // Only this row expects checkContainerAttribute to return false, because the entry carries
        // neither attribute.
        QTest::newRow("neither") << "-" << "-" << "unset";
    }
    void containerTests()
    {
        QFETCH(QString, entryFlags);
        QFETCH(QString, hasSubordinates);
        QFETCH(QString, childFlag);
        // The entry starts without attributes, so a "-" in a column leaves that attribute really
        // absent, which differs from adding it with an empty value.
        ldap::LDAPEntry entry(QStringLiteral("cn=x"));
        if (entryFlags != QLatin1String("-"))
            entry.addAttribute(ldap::LDAPAttribute(QStringLiteral("entryFlags"), entryFlags));
        if (hasSubordinates != QLatin1String("-"))
            entry.addAttribute(ldap::LDAPAttribute(QStringLiteral("hasSubordinates"), hasSubordinates));
        // This asks only whether one of the two attributes is there, not what it says: "flags 0"
        // gives true here and false from isContainer below.
        QCOMPARE(DCEUtil::checkContainerAttribute(entry), childFlag != QLatin1String("unset"));
        // An unset flag counts as no container here; only childFlag keeps "unset" and "false"
        // apart.
        QCOMPARE(DCEUtil::isContainer(entry), childFlag == QLatin1String("true"));
        QCOMPARE(DCEUtil::childFlag(entry).value_or(QStringLiteral("unset")), childFlag);

        // The level read's way, the attributes handed over one by one (names in capitals),
        // after an entry that said the opposite had been taken.
        browser::LevelReader::ItemFacts item(false, false);
        item.start();
        // The earlier entry gets the opposite value, so anything left over from it shows. For an
        // "unset" row it is TRUE, and a leftover would turn the expected "unset" into "true".
        const QList<QByteArray> other{childFlag == QLatin1String("true") ? "FALSE" : "TRUE"};
        item.take(QStringLiteral("hasSubordinates"), ldap::ValueList(other));
        // The second start has to forget the first entry's facts; without it the hasSubordinates
        // taken above would still count for a row that has none.
        item.start();
        // Names arrive as "ENTRYFLAGS" and "HASSUBORDINATES", so take has to match them ignoring
        // case and reach the same flag as the DCEUtil functions did above.
        for (const ldap::LDAPAttribute &a : entry.getAttributeSet())
            item.take(a.getName().toUpper(), ldap::ValueList(a.getByteValueArray()));
        QCOMPARE(item.childFlag().value_or(QStringLiteral("unset")), childFlag);
    }

    void displayNames_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("shown");
        // The doubled backslash is one backslash in the DN. The name ends at the first comma that
        // is not escaped, and the escape itself is undone: "cn=Smith\, John,ou=Staff,..." shows as
        // "cn=Smith, John".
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
        // The whole text has to be a number: "12a" throws and is not read as 12.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, browser::LevelReader::parseMaxResults(QStringLiteral("12a")));
    }

    // Every report marker is removed, not only the first; absent stays absent.
    void reportMarkersNeverSent()
    {
        // Markers stand first, third and last, around one ordinary OID. That one differs from them
        // already in its third part (840, not 940), so a match on the leading "1.2." would remove
        // too much.
        const QStringList oids{"1.2.940.113568", "1.2.840.113556.1.4.417", "1.2.940.113569", "1.2.940.113558"};
        QCOMPARE(*browser::EntryReader::removeReportMarkers(oids), QStringList{"1.2.840.113556.1.4.417"});
        QVERIFY(!browser::EntryReader::removeReportMarkers(std::nullopt));
    }

    void passwordDescriptions()
    {
        QCOMPARE(browser::EntryReader::passwordDescription("secret"), QStringLiteral("Plain text password"));
        QCOMPARE(browser::EntryReader::passwordDescription("{SSHA}abcdef"), QStringLiteral("SSHA hashed password"));
        // An opening brace without its closing one names no scheme, so the value is described as
        // plain text.
        QCOMPARE(browser::EntryReader::passwordDescription("{broken"), QStringLiteral("Plain text password"));
        // An empty password gets an empty description, not "Plain text password".
        QCOMPARE(browser::EntryReader::passwordDescription(""), QString());
    }

    // Natural order: object class rows first, then required, then with a value, then by name
    // ignoring case with ties exact ("CN" before "cn"); an absent value sorts as empty.
    void rowOrderAndEquality()
    {
        // The value is optional, so a row can have no value (std::nullopt), an empty one
        // (QString()) or a text. The type set here is what the order looks at to put object class
        // rows first.
        auto row = [](const char *name, std::optional<QString> value, bool required, const char *type) {
            OmbrelAttribute r(QString::fromLatin1(name), value, required);
            r.setAttributeType(QString::fromLatin1(type));
            return r;
        };
        // The rows start out of order so that each rule has to act: objectClass wins by type, cn
        // by being required, and mail by having a value although "description" precedes it by
        // name. The last two, one absent and one empty, tie on value and fall to their names.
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
        // Everything but the name's letter case is equal here, so the exact comparison decides:
        // "C" has the lower code and comes first.
        QVERIFY(row("CN", QStringLiteral("x"), false, "Text") < row("cn", QStringLiteral("x"), false, "Text"));

        // Equality: absent and empty values alike, letter case ignored; bytes exact.
        QVERIFY(row("cn", std::nullopt, false, "") == row("CN", QString(), false, ""));
        QVERIFY(row("cn", QStringLiteral("ABC"), false, "") == row("cn", QStringLiteral("abc"), false, ""));
        OmbrelAttribute withByte = row("jpegPhoto", std::nullopt, false, "");
        // One byte against no bytes is enough to make two rows differ that agree in name and text
        // value.
        withByte.setBinaryValue(QByteArray(1, '\1'));
        QVERIFY(!(withByte == row("jpegPhoto", std::nullopt, false, "")));
        // The copy has to carry the binary value as well, otherwise it would equal the row without
        // bytes and not this one.
        const OmbrelAttribute copy = withByte.clone();
        QVERIFY(copy == withByte);
    }

    void columnShares()
    {
        // The shares add up to the full width: 250 + 470 + 80 + 120 + 80 = 1000. With the three
        // flags off, the last three columns get 0 and their 280 go to the second: 470 + 280 = 750.
        QCOMPARE(AttributeTableView::columnShares(1000, true, true, true), (std::array<int, 5>{250, 470, 80, 120, 80}));
        QCOMPARE(AttributeTableView::columnShares(1000, false, false, false), (std::array<int, 5>{250, 750, 0, 0, 0}));
        QCOMPARE(AttributeTableView::computeMinimumColumnWidth(QFontMetrics(QFont()), QString()), 15);
    }

    // Rows that need a vertical scroll bar are painted only at the width the columns keep once
    // they are in: not first beside no scroll bar, then again with a horizontal one that the
    // shared-out columns no longer need, then a third time without it; and once, not again
    // for the columns that the narrower viewport resized.
    void rowsPaintedAtTheirWidth()
    {
        // The table is shown while still empty, so that the paints of opening the window are over
        // before the rows come in.
        AttributeTableView table(nullptr);
        table.resize(420, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Gives paints and layout still pending from the first show time to run before the log is
        // attached.
        QTest::qWait(50);

        // A local class cannot have Q_OBJECT, and this one needs none: it only overrides a virtual
        // function of QObject. It is declared after the table and so destroyed first; Qt then
        // drops it as an event filter.
        struct PaintLog : QObject
        {
            AttributeTableView *table = nullptr;
            QStringList paints;  // "<viewport width>, horizontal bar <shown>" for each paint with rows
            bool eventFilter(QObject *, QEvent *event) override
            {
                // The filter sees the event before the viewport handles it, so the width and bar
                // state noted are those this paint starts with. Paints of the empty table are left
                // out.
                if (event->type() == QEvent::Paint && table->model()->rowCount() > 0)
                    paints << QStringLiteral("%1, horizontal bar %2")
                                  .arg(table->viewport()->width())
                                  .arg(table->horizontalScrollBar()->isVisible() ? "shown" : "hidden");
                // Returning false passes the event on; true would swallow it and the table would
                // not be painted.
                return false;
            }
        } log;
        log.table = &table;
        // The filter goes on the viewport because a scroll area's contents are painted there, not
        // on the table widget itself.
        table.viewport()->installEventFilter(&log);

        QList<OmbrelAttribute> rows;
        // Forty rows cannot fit into a height of 200, so the vertical scroll bar has to appear and
        // narrow the viewport.
        for (int i = 0; i < 40; ++i)
            rows.append(OmbrelAttribute(QStringLiteral("attribute%1").arg(i), QStringLiteral("value"), false));
        table.setRows(rows);
        // A fixed wait, not one that ends at the first paint: a second or third paint that should
        // not happen needs time to show up in the log.
        QTest::qWait(200);

        QVERIFY(table.verticalScrollBar()->isVisible());
        QVERIFY(!table.horizontalScrollBar()->isVisible());
        const QString final = QStringLiteral("%1, horizontal bar hidden").arg(table.viewport()->width());
        // The columns fill the narrowed viewport exactly, which is why no horizontal bar is
        // needed.
        QCOMPARE(table.horizontalHeader()->length(), table.viewport()->width());
        // Comparing the whole list checks two things at once: the rows were painted a single time,
        // and at the final width with no horizontal bar.
        QCOMPARE(log.paints, QStringList{final});
    }

    // A Value cell shows at most 64 KB of text, then "…" and the value's full size; a
    // character outside the basic plane is never cut in half.
    void valueCellText_data()
    {
        QTest::addColumn<QString>("text");
        // The size in bytes is passed beside the text because the two differ outside ASCII: the
        // limit counts QString's UTF-16 units, while the number shown in the cell is this byte
        // size.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("shown");
        const int limit = browser::ui::AttributeTableModel::cellTextLimit;
        // Pins the limit, because the expected texts below spell out numbers derived from it, such
        // as "65,537".
        QCOMPARE(limit, 65536);
        const QString full(limit, QLatin1Char('a'));
        QTest::newRow("short") << QStringLiteral("abc") << qint64(3) << QStringLiteral("abc");
        QTest::newRow("exactly the limit") << full << qint64(limit) << full;
        QTest::newRow("one more") << full + QLatin1Char('b') << qint64(limit + 1)
                                  << full + QStringLiteral("\u2026 (65,537 bytes)");
        // One character, but two UTF-16 units in a QString and four bytes in UTF-8.
        const QString face = QStringLiteral("\U0001F600");
        // The pair takes units 65,536 and 65,537, so a cut at the limit would keep only its first
        // half; the text is cut one unit earlier, after 65,535 letters. The size is 65,535 + 4 + 1
        // = 65,540 bytes.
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
        // Declared before the editors, so they are deleted first and each takes itself off the
        // parent; in the other order the parent would delete them and the unique_ptr would do so
        // again.
        QWidget parent;
        std::unique_ptr<QWidget> password(browser::ui::ValueCellDelegate::createEditorFor(
            QStringLiteral("Password Text Editor"), &parent));
        auto *masked = qobject_cast<QLineEdit *>(password.get());
        // The cast gives null for another widget class, and QVERIFY leaves the test before the
        // pointer is used.
        QVERIFY(masked);
        QCOMPARE(masked->echoMode(), QLineEdit::Password);

        std::unique_ptr<QWidget> boolean(
            browser::ui::ValueCellDelegate::createEditorFor(QStringLiteral("Boolean Editor"), &parent));
        QVERIFY(qobject_cast<valueeditor::ui::CellEditor *>(boolean.get()));

        // These names, the empty one included, have no editor of their own and get a line edit
        // that shows what is typed.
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
        // A new root already holds a placeholder child, which makes it expandable before its level
        // has been read.
        QVERIFY(model.isPlaceholder(model.index(0, 0, root)));
        // The placeholder has to go before the real children are added, or it would stay as a row
        // among them.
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
        // Taken only after the sort, when row 0 is the user entry; it was added last.
        const QModelIndex user = model.index(0, 0, root);
        QCOMPARE(model.itemData(user, QStringLiteral("ItemType")).toString(), QStringLiteral("user"));
        const int image = model.imageNumber(user);
        model.setTreeItemImage(user, QStringLiteral("User"));
        QCOMPARE(model.imageNumber(user), image);
        model.setTreeItemImage(user, QStringLiteral("Print Server"));
        QCOMPARE(model.imageNumber(user), int(util::ui::IconCache::print_Server));
        // Unknown child flag on a container: it may have children.
        QCOMPARE(model.rowCount(model.index(1, 0, root)), 1);
        // The flag "false" gives no placeholder, so this item cannot be expanded.
        QCOMPARE(model.rowCount(model.index(2, 0, root)), 0);
        model.resetToPlaceholder(root);
        // The three children are gone and only the placeholder is left, as for a level not read
        // yet.
        QCOMPARE(model.rowCount(root), 1);
        QCOMPARE(model.itemData(root, QStringLiteral("AlreadyExpanded")).toBool(), false);
        // An empty base is shown by a fixed name, since it has no DN text to show.
        QCOMPARE(model.setRootBase(QString()).data().toString(), QStringLiteral("RootDSE"));
    }

    // The keys, image and expander of each added item, for a level of mixed entry types and
    // for search results (which carry the search flag and show no expander).
    void addedItemsCarryTheirKeys_data()
    {
        QTest::addColumn<bool>("searchResults");
        QTest::newRow("level") << false;
        QTest::newRow("search results") << true;
    }
    void addedItemsCarryTheirKeys()
    {
        QFETCH(bool, searchResults);
        using util::misc::LdapItem;
        using util::ui::IconCache;
        const QString base = QStringLiteral("ou=x,dc=example,dc=com");
        EntryTreeModel model;
        const QModelIndex root = model.setRootBase(base);
        model.removeChildren(root);
        // Items of a level carry no search flag at all, which is not the same as carrying false.
        const std::optional<bool> flag = searchResults ? std::optional<bool>(true) : std::nullopt;
        model.addChildren(root,
                          {LdapItem(base, "cn=u1," + base, QStringLiteral("false"), QStringLiteral("user")),
                           LdapItem(base, "cn=g," + base, QStringLiteral("TRUE"), QStringLiteral("group")),
                           LdapItem(base, "ou=c," + base, std::nullopt, std::nullopt),
                           LdapItem(base, "cn=u2," + base, std::nullopt, QStringLiteral("user")),
                           LdapItem(base, "ou=d," + base, QStringLiteral("false"), QStringLiteral("organizationalUnit"))},
                          searchResults, flag);
        // The expander value is the one for a level; for search results the loop below overrides
        // it with false.
        struct Expected
        {
            const char *text;
            const char *type;
            int image;
            bool expander;
        };
        // Listed in the order of adding, as nothing sorts here. A missing type and
        // organizationalUnit both become "container", "TRUE" in capitals counts as having
        // children, and cn=u2 gets an expander because its flag is unknown.
        const QList<Expected> expected{{"cn=u1", "user", IconCache::usergold, false},
                                       {"cn=g", "group", IconCache::groupgold, true},
                                       {"ou=c", "container", IconCache::iconClosedFolder, true},
                                       {"cn=u2", "user", IconCache::usergold, true},
                                       {"ou=d", "container", IconCache::iconClosedFolder, false}};
        // Checked before the loop, which would not notice surplus rows.
        QCOMPARE(model.rowCount(root), int(expected.size()));
        for (int i = 0; i < int(expected.size()); ++i) {
            const QModelIndex item = model.index(i, 0, root);
            const Expected &e = expected.at(i);
            const QString rdn = QString::fromLatin1(e.text);
            const bool expander = e.expander && !searchResults;
            // A level shows just the RDN, "cn=u1", while a search result shows the whole DN,
            // "cn=u1,ou=x,dc=example,dc=com".
            QCOMPARE(model.text(item), searchResults ? rdn + "," + base : rdn);
            QCOMPARE(model.itemData(item, QStringLiteral("childDn")), QVariant(rdn + "," + base));
            QCOMPARE(model.itemData(item, QStringLiteral("parentDn")), QVariant(base));
            QCOMPARE(model.itemData(item, QStringLiteral("AlreadyExpanded")), QVariant(false));
            QCOMPARE(model.itemData(item, QStringLiteral("HasEmptyChilds")), QVariant(expander));
            QCOMPARE(model.itemData(item, QStringLiteral("ItemType")), QVariant(QString::fromLatin1(e.type)));
            // The flag is kept as the text "true", not as a bool, and outside search results the
            // key yields an invalid QVariant.
            QCOMPARE(model.itemData(item, QStringLiteral("SearchFlag")),
                     searchResults ? QVariant(QStringLiteral("true")) : QVariant());
            QCOMPARE(model.imageNumber(item), e.image);
            // The expander is a single placeholder row, so the row count has to agree with
            // HasEmptyChilds above.
            QCOMPARE(model.rowCount(item), expander ? 1 : 0);
        }
    }

    // The level's sort gives the order of LdapItem's own comparison item for item: letters
    // with uncommon case rules, surrogate pairs, and equal DNs (told apart by a position
    // carried in the child flag) in the order a sort by that comparison leaves them.
    void levelSortOrder_data()
    {
        QTest::addColumn<QStringList>("dns");
        QTest::newRow("letter case and tie-break")
            << QStringList{"cn=b", "CN=A", "cn=a", "cn=A", "cn=a,dc=x", "cn=a_", "cn=aZ", "", "cn="};
        // Upper and lower case disagree for some of these: "ſ" becomes "S" in upper case but stays
        // itself in lower case, and "ı" likewise becomes "I". The letters beyond U+FFFF are stored
        // as surrogates, whose units are below U+FFFF although their code points are above it.
        QTest::newRow("uncommon case rules")
            << QStringList{QStringLiteral("cn=ß"), "cn=SS", QStringLiteral("cn=ı"), "cn=I", "cn=i",
                           QStringLiteral("cn=İ"), QStringLiteral("cn=ſ"), "cn=s", QStringLiteral("cn=\u212A"), "cn=k",
                           QStringLiteral("cn=σ"), QStringLiteral("cn=ς"), QStringLiteral("cn=Σ"),
                           QStringLiteral("cn=\u10A0"), QStringLiteral("cn=\u2D00"), QStringLiteral("cn=ÿ"),
                           QStringLiteral("cn=Ÿ"), QStringLiteral("cn=é"), QStringLiteral("cn=É"),
                           QStringLiteral("cn=\U00010400"), QStringLiteral("cn=\U00010428"), QStringLiteral("cn=\uFFFF")};
        QTest::newRow("same DN many times") << QStringList{"cn=a", "cn=b", "cn=a", "CN=A", "cn=a", "cn=A", "cn=a"};
        // Enough items for the sort to partition, from a small alphabet so that many DNs are
        // equal or equal but for letter case.
        const QStringList alphabet{"a", "A", "b", "B", "_", ",", "=", QStringLiteral("ß"), QStringLiteral("ı"),
                                   "I", QStringLiteral("ſ"), "s", QStringLiteral("\u212A"), "k", QStringLiteral("σ"),
                                   QStringLiteral("ς"), QStringLiteral("\u10A0"), QStringLiteral("\u2D00"),
                                   QStringLiteral("\U00010400"), QStringLiteral("\U00010428")};
        // The fixed seed gives the same DNs on each run, so a failure can be repeated. Both
        // generated lists draw from this one generator in turn: changing the first loop also
        // changes the data of the second.
        QRandomGenerator random(20261217);
        QStringList generated;
        for (int i = 0; i < 5000; ++i) {
            QString dn = QStringLiteral("cn=");
            // The upper bound is exclusive, so one to four symbols follow "cn=". About 1,250 of
            // the 5,000 DNs get just one of the 20 symbols, which makes each such DN occur some
            // sixty times.
            const int length = int(random.bounded(1, 5));
            for (int c = 0; c < length; ++c)
                dn += alphabet.at(random.bounded(int(alphabet.size())));
            generated << dn;
        }
        QTest::newRow("generated") << generated;
        // A long start that all share and DNs that differ only further on.
        QStringList longer;
        for (int i = 0; i < 3000; ++i) {
            QString dn = QStringLiteral("uid=");
            // Two symbols out of 20 allow 400 different starts, so about seven of the 3,000 DNs
            // share each one, and those differ only after "abcdefgh".
            for (int c = 0; c < 2; ++c)
                dn += alphabet.at(random.bounded(int(alphabet.size())));
            dn += QStringLiteral("abcdefgh");
            // Zero, one or two symbols; with zero the DN goes straight on to ",ou=People", so a
            // comma is compared with the others' symbols.
            const int tail = int(random.bounded(0, 3));
            for (int c = 0; c < tail; ++c)
                dn += alphabet.at(random.bounded(int(alphabet.size())));
            longer << dn + QStringLiteral(",ou=People,dc=example,dc=com");
        }
        QTest::newRow("shared start, differences late") << longer;
        QStringList ordered;
        // Padding to five digits makes text order equal number order; without it "bulk10" would
        // come before "bulk2".
        for (int i = 0; i < 2000; ++i)
            ordered << QStringLiteral("uid=bulk%1,ou=Big").arg(i, 5, 10, QLatin1Char('0'));
        QTest::newRow("already in order") << ordered;
        // The row above keeps its own copy of the list, so it stays fully in order.
        ordered.swapItemsAt(700, 1300);
        QTest::newRow("in order but for two") << ordered;
    }
    void levelSortOrder()
    {
        QFETCH(QStringList, dns);
        using util::misc::LdapItem;
        QList<LdapItem> items;
        // The position in the input goes into the child flag, the one field that tells two items
        // with the same DN apart.
        for (int i = 0; i < dns.size(); ++i)
            items.append(LdapItem(QStringLiteral("dc=x"), dns.at(i), QString::number(i)));
        // Copied before either sort runs. std::sort promises nothing about the order of equal
        // items, so both sorts have to start from the same input order for their results to be
        // comparable.
        QList<LdapItem> expected = items;
        std::sort(expected.begin(), expected.end());
        browser::LevelReader::sortItems(items);
        // Comparing DNs would hide a swap of equal items: in "same DN many times", "cn=a" stands
        // at positions 0, 2, 4 and 6, and only the positions show which one came first.
        const auto positions = [](const QList<LdapItem> &list) {
            QStringList out;
            for (const LdapItem &item : list)
                out << item.getHasChild().value_or(QString());
            return out;
        };
        QCOMPARE(positions(items), positions(expected));
    }
};

// Supplies main with an application object, which has to exist before the widgets and fonts used
// above. The include after it brings in the generated meta-object code, needed here because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_TreeAndTableHelpers)
#include "tst_TreeAndTableHelpers.moc"
