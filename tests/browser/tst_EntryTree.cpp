// test-labels: gui ldap
// The entry tree and the attribute table of a connection's tab against a real slapd: the
// root DSE with its naming contexts, levels read on expand in entry order with display
// names, progress lines, the size limit with paging off and all entries with paging on,
// Cancel, and an entry read into the attribute table.
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"
#include "DirectoryTestBed.h"

#include "browser/EntryReader.h"
#include "browser/LevelReader.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/LevelLoadOperation.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/FrontView.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QTabBar>
#include <QtTest>

using namespace ombrel;
using browser::OmbrelBrowser;
using browser::ui::EntryTreeModel;
using browser::ui::LevelLoadOperation;
using browser::ui::OmbrelBrowserView;
using shell::OmbrelMainApp;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

namespace {

const QByteArray kFlagsSchema =
    "attributetype ( 2.25.71.1 NAME 'entryFlags' EQUALITY integerMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
    "objectclass ( 2.25.71.2 NAME 'ombrelFlagged' SUP top AUXILIARY MAY entryFlags )\n";

// 50 MB of readable text, so that the cut is seen at its place.
QByteArray largeValue()
{
    static const QByteArray value = [] {
        QByteArray v;
        v.reserve(52428800);
        for (int i = 0; v.size() < 52428800; ++i)
            v += "line " + QByteArray::number(i) + " of the large value; ";
        v.truncate(52428800);
        return v;
    }();
    return value;
}

QByteArray data()
{
    QByteArray ldif = SlapdFixture::largeTree(1500, QStringLiteral("Big"));
    ldif += "dn: ou=Flags,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Flags\n\n";
    // A leaf that says it holds children, and an ou that says it holds none.
    ldif += "dn: cn=Flagged,ou=Flags,dc=example,dc=com\nobjectClass: device\nobjectClass: ombrelFlagged\n"
            "cn: Flagged\nentryFlags: 4\n\n";
    ldif += "dn: ou=Empty,ou=Flags,dc=example,dc=com\nobjectClass: organizationalUnit\nobjectClass: ombrelFlagged\n"
            "ou: Empty\nentryFlags: 0\n\n";
    // One person stored with its whole class chain, one with only its most derived class, and
    // an entry with a value of 50 MB.
    ldif += "dn: ou=Classes,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Classes\n\n";
    ldif += "dn: cn=Whole Chain,ou=Classes,dc=example,dc=com\nobjectClass: top\nobjectClass: person\n"
            "objectClass: organizationalPerson\nobjectClass: inetOrgPerson\ncn: Whole Chain\nsn: Chain\n\n";
    ldif += "dn: cn=Only Derived,ou=Classes,dc=example,dc=com\nobjectClass: inetOrgPerson\n"
            "cn: Only Derived\nsn: Derived\n\n";
    ldif += "dn: cn=Large,ou=Classes,dc=example,dc=com\nobjectClass: device\ncn: Large\ndescription: "
            + largeValue() + "\n\n";
    // A container whose level holds a referral object between two entries.
    ldif += "dn: ou=Mixed,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Mixed\n\n";
    ldif += "dn: cn=Alpha,ou=Mixed,dc=example,dc=com\nobjectClass: device\ncn: Alpha\n\n";
    ldif += "dn: ou=Elsewhere,ou=Mixed,dc=example,dc=com\nobjectClass: referral\nobjectClass: extensibleObject\n"
            "ou: Elsewhere\nref: ldap://elsewhere.invalid/ou=Elsewhere,dc=example,dc=com\n\n";
    ldif += "dn: cn=Zulu,ou=Mixed,dc=example,dc=com\nobjectClass: device\ncn: Zulu\n\n";
    return ldif;
}

QStringList childTexts(EntryTreeModel *model, const QModelIndex &item)
{
    QStringList texts;
    for (int i = 0; i < model->rowCount(item); ++i)
        texts << model->text(model->index(i, 0, item));
    return texts;
}

QModelIndex childNamed(EntryTreeModel *model, const QModelIndex &item, const QString &text)
{
    for (int i = 0; i < model->rowCount(item); ++i) {
        if (model->text(model->index(i, 0, item)).startsWith(text))
            return model->index(i, 0, item);
    }
    return {};
}

} // namespace

class tst_EntryTree : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    SlapdFixture &slapd = bed.slapd();
    std::shared_ptr<test::ScriptedInteraction> interaction;

    std::shared_ptr<OmbrelBrowser> open(const QString &name, const QString &baseDn)
    {
        return bed.administratorBrowser(bed.administratorDefinition(name, QStringLiteral("1000"), baseDn));
    }

    // Expands the item and waits for its level; returns the operation's entry lines.
    static QStringList expandAndWait(OmbrelBrowserView *view, const QModelIndex &item, bool cancelAtOnce = false)
    {
        view->treeExpandItem(item);
        LevelLoadOperation *operation = view->runningLevelLoad();
        if (!operation)
            return {};
        QStringList lines;
        QObject::connect(operation, &LevelLoadOperation::finished, operation,
                         [&lines, operation] { lines = operation->entryLines(); });
        QSignalSpy spy(operation, &LevelLoadOperation::finished);
        if (cancelAtOnce)
            operation->cancelButton()->click();
        if (!spy.wait(30000))
            qWarning("level read did not end");
        return lines;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        SlapdFixture::Options options;
        options.data = data();
        options.extraSchema = kFlagsSchema;
        options.extraSuffixes = QStringList{"o=Alpha", "dc=Zeta"};
        QVERIFY2(bed.startInKeyStoreHome(&error, options), qPrintable(error));
        interaction = bed.sharedInteraction();
    }
    void cleanup()
    {
        OmbrelMainApp::reset();
        interaction->clear();
        ReadWriteFileSingleton::preferences().variable_5 = false;
        OmbrelMainApp::updateMaximumText(QStringLiteral("1000"));
    }
    void cleanupTestCase() { bed.finish(); }

    // The empty base: "RootDSE" whose children are the naming contexts, full DNs, sorted
    // ignoring case; a second load shows the list kept on the tab.
    void rootDSE()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        const auto browser = open(QStringLiteral("Root"), QString());
        window.openBrowserTab(browser);
        OmbrelBrowserView *view = window.currentFrame()->browserView();
        EntryTreeModel *model = view->entryModel();
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() == 1
                                     && model->itemData(model->index(0, 0), "AlreadyExpanded").toBool(),
                                 20000);
        const QModelIndex root = model->index(0, 0);
        QCOMPARE(model->text(root), QStringLiteral("RootDSE"));
        QCOMPARE(childTexts(model, root), (QStringList{"dc=example,dc=com", "dc=Zeta", "o=Alpha"}));
        QVERIFY(view->entryTree()->isExpanded(root));
        QCOMPARE(window.rightLabel()->text(), QStringLiteral("3 Items"));

        // The second load takes the kept list (changed here to show it is not read again).
        browser->setRootDSEList({util::misc::LdapItem(QString(), QStringLiteral("o=Kept"), QStringLiteral("true"))});
        view->initializeTree(QString());
        QTRY_COMPARE_WITH_TIMEOUT(childTexts(model, model->index(0, 0)), QStringList{"o=Kept"}, 10000);
    }

    // A level in entry order, display names unescaped, progress lines 0, 1, 51, 101 ...,
    // child flags from the container attributes, and the item count in the status bar.
    void expandLevels()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.openBrowserTab(open(QStringLiteral("Levels"), SlapdFixture::baseDn()));
        OmbrelBrowserView *view = window.currentFrame()->browserView();
        EntryTreeModel *model = view->entryModel();
        QTRY_VERIFY_WITH_TIMEOUT(model->itemData(model->index(0, 0), "AlreadyExpanded").toBool(), 20000);
        const QModelIndex root = model->index(0, 0);
        QCOMPARE(model->text(root), SlapdFixture::baseDn());
        const QStringList top = childTexts(model, root);
        QVERIFY(top.contains("ou=People"));
        QVERIFY(top.contains("ou=Big"));
        QStringList sorted = top;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(top, sorted);

        const QModelIndex people = childNamed(model, root, "ou=People");
        QVERIFY(model->itemData(people, "HasEmptyChilds").toBool());
        expandAndWait(view, people);
        QVERIFY(model->itemData(people, "AlreadyExpanded").toBool());
        const QStringList staff = childTexts(model, people);
        QVERIFY2(staff.contains("cn=Smith, John"), qPrintable(staff.join('|')));
        const QModelIndex smith = childNamed(model, people, "cn=Smith, John");
        // The DN as the server sends it (slapd writes the comma as "\2C").
        QCOMPARE(model->itemData(smith, "childDn").toString(),
                 QStringLiteral("cn=Smith\\2C John,ou=People,dc=example,dc=com"));
        QCOMPARE(model->itemData(smith, "parentDn").toString(), QStringLiteral("ou=People,dc=example,dc=com"));
        QCOMPARE(window.rightLabel()->text(), QStringLiteral("%1 Items").arg(staff.size()));

        // Container attributes: flags 4 on a leaf give an expander, flags 0 on an ou none.
        const QModelIndex flags = childNamed(model, root, "ou=Flags");
        expandAndWait(view, flags);
        QCOMPARE(childTexts(model, flags), (QStringList{"cn=Flagged", "ou=Empty"}));
        QCOMPARE(model->rowCount(model->index(0, 0, flags)), 1);
        QCOMPARE(model->rowCount(model->index(1, 0, flags)), 0);

        // Progress lines for the first entry and every 50th after it.
        ReadWriteFileSingleton::preferences().variable_5 = true;
        ReadWriteFileSingleton::preferences().string_variable_4 = QStringLiteral("100");
        OmbrelMainApp::updateMaximumText(QStringLiteral("0"));
        const QModelIndex big = childNamed(model, root, "ou=Big");
        const QStringList lines = expandAndWait(view, big);
        QVERIFY(lines.size() >= 4);
        QVERIFY2(lines.at(0).startsWith("Reading Entry #: 0 DN:uid=bulk"), qPrintable(lines.at(0)));
        QVERIFY(lines.at(1).startsWith("Reading Entry #: 1 DN:"));
        QVERIFY(lines.at(2).startsWith("Reading Entry #: 51 DN:"));
        QVERIFY(lines.at(3).startsWith("Reading Entry #: 101 DN:"));
        // Paging on with no limit: every entry, sorted.
        QCOMPARE(model->rowCount(big), 1500);
        QCOMPARE(model->text(model->index(0, 0, big)), QStringLiteral("uid=bulk00000"));
        QCOMPARE(model->text(model->index(1499, 0, big)), QStringLiteral("uid=bulk01499"));
        QCOMPARE(model->text(big), QStringLiteral("ou=Big"));
        QCOMPARE(window.rightLabel()->text(), QStringLiteral("1500 Items"));
    }

    // Paging off and Max Results 1000 on a level of 1,500: the item is marked and the
    // first 1000 entries are shown.
    void sizeLimitMarking()
    {
        ReadWriteFileSingleton::preferences().variable_5 = false;
        OmbrelMainApp::updateMaximumText(QStringLiteral("1000"));
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.openBrowserTab(open(QStringLiteral("Limit"), SlapdFixture::baseDn()));
        OmbrelBrowserView *view = window.currentFrame()->browserView();
        EntryTreeModel *model = view->entryModel();
        QTRY_VERIFY_WITH_TIMEOUT(model->itemData(model->index(0, 0), "AlreadyExpanded").toBool(), 20000);
        const QModelIndex big = childNamed(model, model->index(0, 0), "ou=Big");
        expandAndWait(view, big);
        QCOMPARE(model->text(big), QStringLiteral("ou=Big (1000+)"));
        QCOMPARE(model->itemData(big, "Size Limit Exceeded").toInt(), 1000);
        QCOMPARE(big.data(Qt::ForegroundRole).value<QColor>(), ReadWriteFileSingleton::getSizeLimitColor());
        QCOMPARE(model->rowCount(big), 1000);
        QCOMPARE(window.leftLabel()->text(), QStringLiteral("Displaying first 1000 Items - Size Limit Exceeded"));
        QCOMPARE(window.leftLabel()->palette().color(QPalette::Text), QColor(Qt::red));
        QVERIFY2(interaction->told().isEmpty(), qPrintable(interaction->told().join("|")));

        // The note is the tree's: the Schema View, chosen with the mouse, does not keep it.
        QTabBar *tabs = view->tabFolder()->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == OmbrelBrowserView::schemaViewCaption)
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        QCOMPARE(view->tabFolder()->tabText(view->tabFolder()->currentIndex()), OmbrelBrowserView::schemaViewCaption);
        QCOMPARE(window.leftLabel()->text(), QString());
    }

    // Cancel before the read has delivered: either nothing was read and the item can be
    // expanded again, or what was read is shown in order.
    void cancelKeepsOrResets()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.openBrowserTab(open(QStringLiteral("Cancel"), SlapdFixture::baseDn()));
        ReadWriteFileSingleton::preferences().variable_5 = true;
        ReadWriteFileSingleton::preferences().string_variable_4 = QStringLiteral("100");
        OmbrelMainApp::updateMaximumText(QStringLiteral("0"));
        OmbrelBrowserView *view = window.currentFrame()->browserView();
        EntryTreeModel *model = view->entryModel();
        QTRY_VERIFY_WITH_TIMEOUT(model->itemData(model->index(0, 0), "AlreadyExpanded").toBool(), 20000);
        const QModelIndex big = childNamed(model, model->index(0, 0), "ou=Big");
        expandAndWait(view, big, true);
        if (model->itemData(big, "AlreadyExpanded").toBool()) {
            QVERIFY(model->rowCount(big) > 0);
            QStringList texts = childTexts(model, big);
            QStringList sorted = texts;
            sorted.sort(Qt::CaseInsensitive);
            QCOMPARE(texts, sorted);
        } else {
            QCOMPARE(model->rowCount(big), 1);
            QVERIFY(model->isPlaceholder(model->index(0, 0, big)));
            // And it reads in full the next time.
            expandAndWait(view, big);
            QCOMPARE(model->rowCount(big), 1500);
        }
    }

    // Another paged search on the same connection between two pages of a level (what a
    // cancelled read leaves running on the server): the server refuses the next page of the
    // level, and the read starts again from its first page instead of stopping at 100 entries.
    void pagedReadSurvivesALostPageState()
    {
        const auto browser = open(QStringLiteral("Paged"), SlapdFixture::baseDn());
        browser::LevelReader::Request request;
        request.base = QStringLiteral("ou=Big,") + SlapdFixture::baseDn();
        request.scope = 1;
        request.filter = QStringLiteral("(objectClass=*)");
        request.attributes = OmbrelBrowser::subAttr;
        request.pageSize = 100;
        request.maxResults = 0;
        bool interfered = false;
        const auto interfere = [&](int index, const QString &) {
            if (interfered || index < 50)
                return;
            interfered = true;
            ldap::LDAPSearchConstraints constraints = browser->getConn()->getSearchConstraints();
            constraints.controls = {ldap::LDAPPagedResultsControl(10, {}).toControl()};
            auto other = browser->getConn()->search(SlapdFixture::baseDn(), 1, QStringLiteral("(objectClass=*)"),
                                                    {QStringLiteral("1.1")}, false, &constraints);
            while (other->hasMore())
                other->next();
        };
        const browser::LevelReader::Result result = browser::LevelReader(browser).readLevel(request, interfere);
        QVERIFY(interfered);
        QVERIFY2(result.readErrors.isEmpty(), qPrintable(result.readErrors.isEmpty() ? QString() : result.readErrors.first().getMessage()));
        QCOMPARE(result.items.size(), 1500);
    }

    // A referral object among the children, with the saved connection following referrals and
    // not: expanding the container by a click on its expander shows the referral object as
    // the entry it is, between the others, and opens no box.
    void referralObjectInLevel_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::newRow("following referrals") << true;
        QTest::newRow("not following") << false;
    }
    void referralObjectInLevel()
    {
        QFETCH(bool, follow);
        auto definition = bed.administratorDefinition(follow ? QStringLiteral("RefOn") : QStringLiteral("RefOff"),
                                                      QStringLiteral("1000"), SlapdFixture::baseDn());
        definition->setEnableReferals(follow);
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.openBrowserTab(bed.administratorBrowser(definition));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        OmbrelBrowserView *view = window.currentFrame()->browserView();
        EntryTreeModel *model = view->entryModel();
        QTRY_VERIFY_WITH_TIMEOUT(model->itemData(model->index(0, 0), "AlreadyExpanded").toBool(), 20000);
        const QModelIndex mixed = childNamed(model, model->index(0, 0), "ou=Mixed");
        QVERIFY(mixed.isValid());
        interaction->clear();
        QTreeView *tree = view->entryTree();
        tree->scrollTo(mixed);
        const QRect rect = tree->visualRect(mixed);
        QSignalSpy expanded(tree, &QTreeView::expanded);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() - tree->indentation() / 2, rect.center().y()));
        QCOMPARE(expanded.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(model->itemData(mixed, "AlreadyExpanded").toBool() && !view->runningLevelLoad(),
                                 20000);
        QCOMPARE(childTexts(model, mixed), (QStringList{"cn=Alpha", "cn=Zulu", "ou=Elsewhere"}));
        const QModelIndex elsewhere = childNamed(model, mixed, "ou=Elsewhere");
        QCOMPARE(model->itemData(elsewhere, "childDn").toString(),
                 QStringLiteral("ou=Elsewhere,ou=Mixed,dc=example,dc=com"));
        QVERIFY2(interaction->told().isEmpty(), qPrintable(interaction->told().join("|")));

        // Clicked, the referral object is read as the entry it is: its classes fill the table.
        tree->scrollTo(elsewhere);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(elsewhere).center());
        QAbstractItemModel *table = view->attributeTable()->model();
        const auto classes = [table] {
            QStringList values;
            for (int r = 0; r < table->rowCount(); ++r) {
                if (table->index(r, 0).data().toString() == QLatin1String("objectClass"))
                    values << table->index(r, 1).data().toString();
            }
            return values;
        };
        QTRY_COMPARE_WITH_TIMEOUT(classes(), (QStringList{"referral", "extensibleObject"}), 20000);
        QVERIFY2(interaction->told().isEmpty(), qPrintable(interaction->told().join("|")));
    }

    // A Max Results text that is no number: a message, no read, no waiting cursor left.
    void maxResultsNotANumber()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.openBrowserTab(open(QStringLiteral("BadMax"), SlapdFixture::baseDn()));
        OmbrelBrowserView *view = window.currentFrame()->browserView();
        EntryTreeModel *model = view->entryModel();
        QTRY_VERIFY_WITH_TIMEOUT(model->itemData(model->index(0, 0), "AlreadyExpanded").toBool(), 20000);
        OmbrelMainApp::updateMaximumText(QStringLiteral("12a"));
        const QModelIndex people = childNamed(model, model->index(0, 0), "ou=People");
        interaction->clear();
        view->treeExpandItem(people);
        QTRY_VERIFY(!interaction->told().isEmpty());
        QVERIFY2(interaction->told().first().contains("12a"), qPrintable(interaction->told().join('|')));
        QVERIFY(!view->runningLevelLoad());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!model->itemData(people, "AlreadyExpanded").toBool());
    }

    // Selecting an entry reads it into the attribute table: rows with object class first,
    // empty rows for allowed attributes, the status counts, headers and sorting.
    void attributeTable()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.openBrowserTab(open(QStringLiteral("Table"), SlapdFixture::baseDn()));
        OmbrelBrowserView *view = window.currentFrame()->browserView();
        EntryTreeModel *model = view->entryModel();
        QTRY_VERIFY_WITH_TIMEOUT(model->itemData(model->index(0, 0), "AlreadyExpanded").toBool(), 20000);
        const QModelIndex people = childNamed(model, model->index(0, 0), "ou=People");
        expandAndWait(view, people);
        const QModelIndex user = childNamed(model, people, "uid=user01");
        QVERIFY(user.isValid());
        bool done = false;
        view->setTableViewerInput(user, [&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        browser::ui::AttributeTableView *table = view->attributeTable();
        QStringList headers;
        for (int c = 0; c < 5; ++c)
            headers << table->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"Attribute Name", "Value", "Size", "Type/Editor", "Required"}));
        const auto &rows = table->rowsModel()->rows();
        QVERIFY(rows.size() > 5);
        QCOMPARE(rows.first().getAttribute().toLower(), QStringLiteral("objectclass"));
        bool emptyRow = false;
        for (const auto &r : rows)
            emptyRow = emptyRow || (!r.getValue() && r.getSize() == 0);
        QVERIFY(emptyRow);
        const QRegularExpression status(QStringLiteral("^ \\d+ : \\d+ : %1$").arg(rows.size()));
        QVERIFY2(status.match(window.middleLabel()->text()).hasMatch(), qPrintable(window.middleLabel()->text()));
        // A header click cycles ascending, descending and the input order.
        const QString firstInput = table->model()->index(0, 0).data().toString();
        table->horizontalHeader()->sectionClicked(0);
        const QString ascending = table->model()->index(0, 0).data().toString();
        table->horizontalHeader()->sectionClicked(0);
        const QString descending = table->model()->index(0, 0).data().toString();
        QVERIFY(ascending.compare(descending, Qt::CaseInsensitive) < 0);
        table->horizontalHeader()->sectionClicked(0);
        QCOMPARE(table->model()->index(0, 0).data().toString(), firstInput);

        // Enter opens the Value cell's editor, a letter does not.
        table->setCurrentIndex(table->model()->index(1, 0));
        QTest::keyClick(table, Qt::Key_A);
        QVERIFY(!table->isEditing());
        QTest::keyClick(table, Qt::Key_Return);
        QVERIFY(table->isEditing());
        QCOMPARE(table->currentIndex().column(), 1);
        // Tab moves the editor on to a following row's Value cell.
        QWidget *editor = nullptr;
        for (QWidget *w : table->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!w->isHidden())
                editor = w;
        }
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Tab);
        QVERIFY(table->currentIndex().row() > 1);
        QCOMPARE(table->currentIndex().column(), 1);
    }

    // A second container expanded while a level is read is never left open on its empty
    // placeholder: it waits closed and is read and opened when the first read ends.
    void secondExpandWhileALevelLoads()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.openBrowserTab(open(QStringLiteral("Queue"), SlapdFixture::baseDn()));
        OmbrelBrowserView *view = window.currentFrame()->browserView();
        EntryTreeModel *model = view->entryModel();
        QTreeView *tree = view->entryTree();
        QTRY_VERIFY_WITH_TIMEOUT(model->itemData(model->index(0, 0), "AlreadyExpanded").toBool(), 20000);
        const QModelIndex root = model->index(0, 0);
        const QPersistentModelIndex people = childNamed(model, root, "ou=People");
        const QPersistentModelIndex flags = childNamed(model, root, "ou=Flags");
        view->treeExpandItem(people);
        QVERIFY(view->runningLevelLoad());
        // The user opens the second container before the first read's window shows.
        tree->expand(flags);
        const auto openOnPlaceholder = [&] {
            return tree->isExpanded(flags) && model->isPlaceholder(model->index(0, 0, flags));
        };
        QVERIFY(!openOnPlaceholder());
        QTRY_VERIFY_WITH_TIMEOUT(!view->runningLevelLoad() && model->itemData(flags, "AlreadyExpanded").toBool(),
                                 20000);
        QVERIFY(!openOnPlaceholder());
        QVERIFY(tree->isExpanded(flags));
        QCOMPARE(childTexts(model, flags), (QStringList{"cn=Flagged", "ou=Empty"}));
        QVERIFY(tree->isExpanded(people));
        QVERIFY(childTexts(model, people).contains("uid=user01"));
    }

    // The required and optional names come from the whole superclass chain of the classes
    // an entry lists: an entry stored with only "inetOrgPerson" reads like one that lists
    // top, person and organizationalPerson too.
    void superclassChain()
    {
        const QString onlyDerived = QStringLiteral("cn=Only Derived,ou=Classes,dc=example,dc=com");
        const test::ProcessResult stored = slapd.ldapsearch({"-b", onlyDerived, "-s", "base", "objectClass"});
        QVERIFY2(stored.exitCode == 0, qPrintable(stored.describe("ldapsearch")));
        QCOMPARE(QString::fromUtf8(stored.out).split('\n').filter("objectClass:"), QStringList{"objectClass: inetOrgPerson"});

        const auto browser = open(QStringLiteral("Classes"), SlapdFixture::baseDn());
        const QStringList attributes = ReadWriteFileSingleton::getAllUserAttr(browser->connectionName());
        const auto read = [&](const QString &dn) {
            return browser::EntryReader::read(browser, dn, attributes, std::nullopt, 0);
        };
        const browser::EntryReader::Result derived = read(onlyDerived);
        const browser::EntryReader::Result whole = read(QStringLiteral("cn=Whole Chain,ou=Classes,dc=example,dc=com"));
        QVERIFY(!derived.error && !whole.error);
        // top requires objectClass, person cn and sn.
        QCOMPARE(derived.requiredCount, 3);
        QCOMPARE(derived.requiredCount, whole.requiredCount);
        QCOMPARE(derived.optionalCount, whole.optionalCount);
        const auto summary = [](const browser::EntryReader::Result &result) {
            QStringList required, empty;
            for (const browser::OmbrelAttribute &row : result.rows) {
                if (row.isRequired())
                    required << row.getAttribute().toLower();
                if (!row.getValue())
                    empty << row.getAttribute().toLower();
            }
            // Each name once: an entry listing four classes has four objectClass rows.
            required.sort();
            required.removeDuplicates();
            empty.sort();
            return std::pair(required, empty);
        };
        const auto [derivedRequired, derivedEmpty] = summary(derived);
        QCOMPARE(derivedRequired, (QStringList{"cn", "objectclass", "sn"}));
        QVERIFY(derivedEmpty.contains("telephonenumber"));
        QVERIFY(derivedEmpty.contains("title"));
        QVERIFY(derivedEmpty.contains("description"));
        QCOMPARE(summary(derived), summary(whole));
    }

    // A value sent as "userCertificate;binary" is the entry's userCertificate: no empty
    // "userCertificate" row beside it.
    void binaryOptionIsTheAttribute()
    {
        const QByteArray der = slapd.pki().derOf(slapd.pki().serverCert());
        QVERIFY(!der.isEmpty());
        const QString dn = QStringLiteral("cn=Cert Holder,ou=Classes,dc=example,dc=com");
        const test::ProcessResult added = slapd.ldapadd(
            "dn: " + dn.toUtf8() + "\nobjectClass: inetOrgPerson\ncn: Cert Holder\nsn: Holder\n"
            "userCertificate;binary:: " + der.toBase64() + "\n\n");
        QVERIFY2(added.exitCode == 0, qPrintable(added.describe("ldapadd")));

        const auto browser = open(QStringLiteral("Certificates"), SlapdFixture::baseDn());
        const browser::EntryReader::Result read = browser::EntryReader::read(
            browser, dn, ReadWriteFileSingleton::getAllUserAttr(browser->connectionName()), std::nullopt, 0);
        QVERIFY(!read.error);
        QStringList certificateRows;
        for (const browser::OmbrelAttribute &row : read.rows) {
            if (row.getAttribute().startsWith(QLatin1String("userCertificate"), Qt::CaseInsensitive))
                certificateRows << QStringLiteral("%1 %2").arg(row.getAttribute()).arg(row.getSize());
        }
        QCOMPARE(certificateRows, QStringList{QStringLiteral("userCertificate;binary %1").arg(der.size())});
    }

    // A 50 MB value: its cell shows the first 64 KB of text and the full size; the row keeps
    // the whole value; the UI thread goes on while the entry is read.
    void largeValueCell()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.openBrowserTab(open(QStringLiteral("Large"), SlapdFixture::baseDn()));
        OmbrelBrowserView *view = window.currentFrame()->browserView();
        EntryTreeModel *model = view->entryModel();
        QTRY_VERIFY_WITH_TIMEOUT(model->itemData(model->index(0, 0), "AlreadyExpanded").toBool(), 20000);
        const QModelIndex classes = childNamed(model, model->index(0, 0), "ou=Classes");
        expandAndWait(view, classes);
        const QModelIndex large = childNamed(model, classes, "cn=Large");
        QVERIFY(large.isValid());

        int ticks = 0;
        int ticksWhenIn = -1;
        QTimer ticker;
        ticker.setInterval(5);
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start();
        view->setTableViewerInput(large, [&] { ticksWhenIn = ticks; });
        QTRY_VERIFY_WITH_TIMEOUT(ticksWhenIn >= 0, 120000);
        ticker.stop();
        QVERIFY2(ticksWhenIn > 0, "the UI thread was held while the entry was read");

        browser::ui::AttributeTableView *table = view->attributeTable();
        int row = -1;
        for (int r = 0; r < table->model()->rowCount(); ++r) {
            if (table->rowAt(r).getAttribute() == QLatin1String("description"))
                row = r;
        }
        QVERIFY(row >= 0);
        const QByteArray raw = largeValue();
        QCOMPARE(table->rowAt(row).getSize(), 52428800);
        QCOMPARE(table->rowAt(row).getValue()->size(), 52428800);
        QVERIFY(table->rowAt(row).getValue() == QString::fromLatin1(raw));
        const QModelIndex cell = table->model()->index(row, browser::ui::AttributeTableModel::ValueColumn);
        QCOMPARE(cell.data(Qt::DisplayRole).toString(),
                 QString::fromLatin1(raw.left(65536)) + QStringLiteral("\u2026 (52,428,800 bytes)"));
        // The editors start from the whole value.
        QCOMPARE(cell.data(Qt::EditRole).toString().size(), 52428800);
        // And the table paints.
        table->resize(800, 400);
        QVERIFY(!table->viewport()->grab().isNull());
    }

    // "Up" on a top-level item changes nothing; the main window learns what the tab shows.
    void upOnTopLevel()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        const auto browser = open(QStringLiteral("Up"), SlapdFixture::baseDn());
        window.openBrowserTab(browser);
        OmbrelBrowserView *view = window.currentFrame()->browserView();
        EntryTreeModel *model = view->entryModel();
        QTRY_VERIFY_WITH_TIMEOUT(model->itemData(model->index(0, 0), "AlreadyExpanded").toBool(), 20000);
        const QModelIndex root = model->index(0, 0);
        view->entryTree()->setCurrentIndex(root);
        view->goUp();
        QCOMPARE(view->entryTree()->currentIndex(), root);
        const QModelIndex people = childNamed(model, root, "ou=People");
        view->entryTree()->setCurrentIndex(people);
        view->goUp();
        QCOMPARE(view->entryTree()->currentIndex(), root);
        const shell::ui::FrontView front = shell::ui::frontViewOf(browser);
        QCOMPARE(front.kind, shell::ui::FrontView::Kind::EntryTree);
        QCOMPARE(front.tabText, OmbrelBrowserView::tableViewCaption);
        QVERIFY(front.table);
        QCOMPARE(front.selectedItemType, QStringLiteral("container"));
    }

    // A level added in one batch: texts made from the DNs as the tree shows them, items taken
    // out one at a time, the level reset and read again, the whole tree replaced.
    void batchOfItems()
    {
        using util::misc::LdapItem;
        EntryTreeModel model;
        const QModelIndex root = model.setRootBase(QStringLiteral("o=Org"));
        model.removeChildren(root);
        const QList<LdapItem> items{
            LdapItem(QStringLiteral("o=Org"), QStringLiteral("cn=Smith\\, John,o=Org"), QStringLiteral("FALSE"),
                     QStringLiteral("user")),
            LdapItem(QStringLiteral("o=Org"), QStringLiteral("ou=People,o=Org"), QStringLiteral("TRUE"),
                     QStringLiteral("container")),
            LdapItem(QStringLiteral("o=Org"), QStringLiteral("cn=b,o=Org"))};
        model.addChildren(root, items, false, std::nullopt);
        QCOMPARE(model.rowCount(root), 3);
        QCOMPARE(model.text(model.index(0, 0, root)), QStringLiteral("cn=Smith, John"));
        QCOMPARE(model.data(model.index(1, 0, root)).toString(), QStringLiteral("ou=People"));
        QVERIFY(model.isPlaceholder(model.index(0, 0, model.index(1, 0, root))));
        QCOMPARE(model.itemData(model.index(1, 0, root), QStringLiteral("parentDn")).toString(), QStringLiteral("o=Org"));
        // A DN changed before the text was first asked for: the text is that of the DN the
        // item came with.
        model.setItemData(model.index(2, 0, root), QStringLiteral("childDn"), QStringLiteral("cn=c,o=Org"));
        QCOMPARE(model.text(model.index(2, 0, root)), QStringLiteral("cn=b"));
        model.removeItem(model.index(1, 0, root));
        QCOMPARE(model.rowCount(root), 2);
        QCOMPARE(model.findDn(QStringLiteral("CN=C,o=Org")), model.index(1, 0, root));
        model.sortTreeItems(root);
        QCOMPARE(model.text(model.index(0, 0, root)), QStringLiteral("cn=b"));
        model.resetToPlaceholder(root);
        QCOMPARE(model.rowCount(root), 1);
        QVERIFY(model.isPlaceholder(model.index(0, 0, root)));
        model.removeChildren(root);
        model.addChildren(root, items.mid(1), true, true);
        model.addChildren(root, items.mid(0, 1), false, std::nullopt);
        QCOMPARE(model.rowCount(root), 3);
        QCOMPARE(model.text(model.index(0, 0, root)), QStringLiteral("ou=People,o=Org"));
        QVERIFY(!model.hasChildren(model.index(0, 0, root)));
        QCOMPARE(model.itemData(model.index(0, 0, root), QStringLiteral("SearchFlag")).toString(), QStringLiteral("true"));
        QCOMPARE(model.text(model.index(2, 0, root)), QStringLiteral("cn=Smith, John"));
        model.removeItem(model.index(2, 0, root));
        model.setRootBase(QString());
        QCOMPARE(model.text(model.index(0, 0)), QStringLiteral("RootDSE"));
    }
};

QTEST_MAIN(tst_EntryTree)
#include "tst_EntryTree.moc"
