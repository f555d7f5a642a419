// test-labels: gui ldap
// Referral objects as the tree shows them (its reads send ManageDsaIT), on a tab whose
// connection follows referrals with each referral mode ("BIND", "AUTH", "REBIND", and none:
// anonymous following). Every write road of the window pressed on a referral object acts on
// that object on the tab's server, never on the entry the object refers to on the other server,
// which holds an entry of the same DN as a decoy: F2 in the tree, the attribute table's Edit,
// the tree's Delete, Cut and Paste, Copy and Paste, and Add/Remove objectClass. Both servers are
// read back with ldapsearch -M after each. The attribute table shows the object's "ref" URL,
// and a report over the subtree holding the objects shows its rows without an error box,
// following on or off.
#include "AttributeTableDriver.h"
#include "DialogDriver.h"
#include "DirectoryLines.h"
#include "DirectoryTestBed.h"
#include "WidgetTexts.h"
#include "WriteWatch.h"

#include "browser/ui/AttributeTable.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/ReportTab.h"
#include "browser/ui/ReportTable.h"
#include "browser/ui/ReportTableModel.h"
#include "browser/properties/ui/PropertyDialogCommands.h"
#include "connection/ConnectionDO.h"
#include "editors/add/ui/AddRemoveObjectClassesDialog.h"
#include "editors/add/ui/AttributeDialogs.h"
#include "messagebox/ui/DialogInteraction.h"
#include "messagebox/ui/ErrorDialog.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "progressmonitor/ui/TreeOperations.h"
#include "search/ui/SearchCommands.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QApplication>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include <functional>

using namespace ombrel;
using browser::ui::OmbrelBrowserView;
using messagebox::ui::ErrorDialog;
using progressmonitor::EntryOperationWindow;
using singletons::ReadWriteFileSingleton;
using test::Confirmer;
using test::SlapdFixture;
using test::difference;
using test::directoryLines;

namespace {

const QString base = SlapdFixture::baseDn();
const QString target = QStringLiteral("ou=Target,") + SlapdFixture::baseDn();
const QString dest = QStringLiteral("ou=Dest,") + SlapdFixture::baseDn();

// A backstop far above what a loaded machine needs for a command to end.
constexpr int backstopMs = 20000;

const QStringList roads{QStringLiteral("F2"),  QStringLiteral("edit"), QStringLiteral("delete"),
                        QStringLiteral("cut"), QStringLiteral("copy"), QStringLiteral("class")};
// The tabs: following on with each referral mode, and following off.
const QStringList modes{QStringLiteral("BIND"), QStringLiteral("AUTH"), QStringLiteral("REBIND"), QStringLiteral("NO"),
                        QStringLiteral("off")};

QString nameOf(const QString &road, const QString &mode) { return road + QLatin1Char('-') + mode; }

// Each tab's objects in a container of their own, so that no tab shows an entry another tab
// deleted; two more directly under ou=Target.
QString parentOf(const QString &name)
{
    const QString mode = name.section(QLatin1Char('-'), 1);
    return modes.contains(mode) ? QStringLiteral("ou=") + mode + QLatin1Char(',') + target : target;
}

QStringList allNames()
{
    QStringList names;
    for (const QString &mode : modes) {
        for (const QString &road : roads)
            names << nameOf(road, mode);
    }
    names << QStringLiteral("report-1") << QStringLiteral("report-2");
    return names;
}

// The DN without the base, as ldapsearch lines name it.
QString relative(const QString &dn) { return dn.left(dn.size() - base.size() - 1); }

// The containers and, under them, an entry for each name made by `entry` (LDIF of one entry).
QByteArray directoryOf(const std::function<QByteArray(const QString &name)> &entry)
{
    QByteArray ldif = SlapdFixture::smallTree() + SlapdFixture::organizationalUnits({"Target", "Dest"});
    for (const QString &mode : modes)
        ldif += "dn: ou=" + mode.toUtf8() + "," + target.toUtf8()
                + "\nobjectClass: organizationalUnit\nou: " + mode.toUtf8() + "\n\n";
    for (const QString &name : allNames())
        ldif += entry(name);
    return ldif;
}

// Every value of the server, referral objects read as the entries they are.
QSet<QString> everything(const SlapdFixture &server)
{
    return directoryLines(server, {QStringLiteral("-M")}, {QStringLiteral("*"), QStringLiteral("ref")});
}

} // namespace

class tst_ReferralObjectWrites : public QObject, public test::AttributeTableDriver
{
    Q_OBJECT

    SlapdFixture far; // the server the referral objects refer to
    test::DirectoryTestBed bed; // the tab's server, holding the referral objects
    shell::ui::OmbrelMainAppWindow *window = nullptr;
    OmbrelBrowserView *view = nullptr;
    QMap<QString, int> tabOfMode;

    OmbrelBrowserView *drivenView() const override { return view; }

    QString urlOf(const QString &name) const
    {
        return QStringLiteral("ldap://127.0.0.1:%1/cn=%2,%3").arg(far.port()).arg(name, parentOf(name));
    }

    // A referral object's values as ldapsearch -M lists them, named cn, under the parent given.
    QStringList objectLines(const QString &sign, const QString &name, const QString &cn, const QString &parent) const
    {
        const QString rdn = relative(QStringLiteral("cn=") + cn + QLatin1Char(',') + parent);
        QStringList lines;
        lines << sign + rdn + QStringLiteral("|cn: ") + cn;
        lines << sign + rdn + QStringLiteral("|description: near")
              << sign + rdn + QStringLiteral("|objectClass: extensibleObject")
              << sign + rdn + QStringLiteral("|objectClass: referral")
              << sign + rdn + QStringLiteral("|ref: ") + urlOf(name);
        return lines;
    }

    // Brings the mode's tab to the front with a click on its caption.
    bool front(const QString &mode)
    {
        QTabBar *bar = window->tabFolder()->tabBar();
        const int tab = tabOfMode.value(mode, -1);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        view = window->currentFrame() ? window->currentFrame()->browserView() : nullptr;
        return window->tabFolder()->currentIndex() == tab && view;
    }

    bool press(const QString &road, const QString &dn)
    {
        const QString cn = dn.section(QLatin1Char(','), 0, 0).mid(3);
        if (road == QLatin1String("F2")) {
            if (!clickEntry(dn))
                return false;
            QTest::keyClick(tree(), Qt::Key_F2);
            return typeIntoEditor(tree()->viewport(), QStringLiteral("cn=") + cn + QStringLiteral("-renamed"));
        }
        if (road == QLatin1String("edit")) {
            return clickEntry(dn)
                   && pressInTableMenu(QStringLiteral("description"), QStringLiteral("near"), QStringLiteral("Edit"))
                   && typeIntoEditor(table()->viewport(), QStringLiteral("after"));
        }
        if (road == QLatin1String("delete"))
            return clickEntry(dn) && pressInTreeMenu({QStringLiteral("Delete")});
        if (road == QLatin1String("cut") || road == QLatin1String("copy")) {
            return clickEntry(dn)
                   && pressInTreeMenu({road == QLatin1String("cut") ? QStringLiteral("Cut") : QStringLiteral("Copy")})
                   && clickEntry(dest) && pressInTreeMenu({QStringLiteral("Paste")});
        }
        if (road == QLatin1String("class")) {
            using editors::add::ui::AddRemoveObjectClassesDialog;
            if (!clickEntry(dn)
                || !pressInTableMenu(QStringLiteral("cn"), cn, QStringLiteral("Add/Remove objectClass")))
                return false;
            AddRemoveObjectClassesDialog *dialog = nullptr;
            QListWidgetItem *item = nullptr;
            if (!QTest::qWaitFor(
                    [&] {
                        dialog = test::shownWindow<AddRemoveObjectClassesDialog>();
                        const auto found = dialog ? dialog->availableList()->findItems(
                                               QStringLiteral("labeledURIObject"), Qt::MatchExactly)
                                                  : QList<QListWidgetItem *>();
                        item = found.isEmpty() ? nullptr : found.first();
                        return item != nullptr;
                    },
                    backstopMs))
                return false;
            QListWidget *available = dialog->availableList();
            available->scrollToItem(item);
            QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, available->visualItemRect(item).center());
            QTest::mouseClick(dialog->moveRightButton(), Qt::LeftButton);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            return true;
        }
        return false;
    }

    // What the road changes on the tab's server.
    QStringList expectedChange(const QString &road, const QString &name) const
    {
        const QString parent = parentOf(name);
        const QString object = relative(QStringLiteral("cn=") + name + QLatin1Char(',') + parent);
        QStringList lines;
        if (road == QLatin1String("F2")) {
            lines << objectLines(QStringLiteral("-"), name, name, parent)
                  << objectLines(QStringLiteral("+"), name, name + QStringLiteral("-renamed"), parent);
        } else if (road == QLatin1String("edit")) {
            lines << QStringLiteral("-") + object + QStringLiteral("|description: near")
                  << QStringLiteral("+") + object + QStringLiteral("|description: after");
        } else if (road == QLatin1String("delete")) {
            lines << objectLines(QStringLiteral("-"), name, name, parent);
        } else if (road == QLatin1String("cut")) {
            lines << objectLines(QStringLiteral("-"), name, name, parent)
                  << objectLines(QStringLiteral("+"), name, name, dest);
        } else if (road == QLatin1String("copy")) {
            lines << objectLines(QStringLiteral("+"), name, name, dest);
        } else {
            lines << QStringLiteral("+") + object + QStringLiteral("|objectClass: labeledURIObject");
        }
        lines.sort();
        return lines;
    }

    // No operation of the tab runs and no window but the main window shows.
    bool quiet() const
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != window && w->isVisible() && !qobject_cast<QMenu *>(w))
                return false;
        }
        return !view || (!view->runningLevelLoad() && !view->runningEntryRead());
    }

    QList<browser::ui::ReportTab *> reportTabs() const
    {
        QList<browser::ui::ReportTab *> tabs;
        for (int i = 0; i < view->tabFolder()->count(); ++i) {
            if (auto *tab = qobject_cast<browser::ui::ReportTab *>(view->tabFolder()->widget(i)))
                tabs << tab;
        }
        return tabs;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        SlapdFixture::Options farOptions;
        farOptions.data = directoryOf([](const QString &name) {
            return "dn: cn=" + name.toUtf8() + "," + parentOf(name).toUtf8()
                   + "\nobjectClass: device\ncn: " + name.toUtf8() + "\n\n";
        });
        farOptions.onlineData.clear();
        QVERIFY2(far.start(farOptions, &error), qPrintable(error));

        SlapdFixture::Options options;
        options.data = directoryOf([this](const QString &name) {
            return "dn: cn=" + name.toUtf8() + "," + parentOf(name).toUtf8()
                   + "\nobjectClass: referral\nobjectClass: extensibleObject\ncn: " + name.toUtf8()
                   + "\ndescription: near\nref: " + urlOf(name).toUtf8() + "\n\n";
        });
        QVERIFY2(bed.startInOwnHome(&error, options), qPrintable(error));
        // The program's own boxes answer, as in the running program.
        messagebox::ui::DialogInteraction::install();
        browser::ui::registerBrowserCommands();
        browser::properties::ui::registerPropertyDialogs();
        editors::add::ui::registerAttributeDialogs();
        search::ui::registerSearchCommands();
        ReadWriteFileSingleton::preferences().confirmDelete = true;
        window = &bed.mainWindow();
        for (const QString &mode : modes) {
            auto fields = bed.fields(QStringLiteral("Referrals ") + mode, test::DirectoryTestBed::Bind::Administrator);
            fields.enableReferals = mode != QLatin1String("off");
            fields.bindReferrals = mode == QLatin1String("BIND");
            fields.authReferrals = mode == QLatin1String("AUTH");
            fields.rebingReferrals = mode == QLatin1String("REBIND");
            fields.anonymousReferrals = mode == QLatin1String("NO");
            view = bed.openTab(bed.definition(fields));
            QVERIFY2(view, qPrintable(mode));
            tabOfMode.insert(mode, window->tabFolder()->currentIndex());
            QVERIFY(expand(base));
            QVERIFY(expand(target));
            QVERIFY(expand(QStringLiteral("ou=") + mode + QLatin1Char(',') + target));
            QVERIFY(expand(dest));
        }
    }
    void cleanup()
    {
        for (auto *dialog : test::shownWindows<editors::add::ui::AddRemoveObjectClassesDialog>())
            dialog->close();
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);
    }
    void cleanupTestCase()
    {
        progressmonitor::TreeOperations::clear();
        bed.finish();
    }

    // Each road on a referral object of its own, on the tab of each mode: exactly that object
    // changes on the tab's server; the referred server keeps every value, its decoy of the same
    // DN included. No error box shows.
    void writeActsOnTheReferralObject_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("mode");
        for (const QString &mode : modes) {
            for (const QString &road : roads)
                QTest::addRow("%s, %s", qPrintable(road), qPrintable(mode)) << road << mode;
        }
    }
    void writeActsOnTheReferralObject()
    {
        QFETCH(QString, road);
        QFETCH(QString, mode);
        QVERIFY(front(mode));
        const QString name = nameOf(road, mode);
        const QSet<QString> farBefore = everything(far);
        const QSet<QString> nearBefore = everything(bed.slapd());
        Confirmer confirmer;
        QVERIFY2(press(road, QStringLiteral("cn=") + name + QLatin1Char(',') + parentOf(name)),
                 "the road could not be pressed");
        QTRY_COMPARE_WITH_TIMEOUT(difference(nearBefore, everything(bed.slapd())), expectedChange(road, name),
                                  backstopMs);
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownWindow<EntryOperationWindow>(), backstopMs);
        for (auto *dialog : test::shownWindows<editors::add::ui::AddRemoveObjectClassesDialog>())
            dialog->close();
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);
        QCOMPARE(test::shownWindow<ErrorDialog>(), nullptr);
        QCOMPARE(difference(farBefore, everything(far)), QStringList());
        QCOMPARE(difference(nearBefore, everything(bed.slapd())), expectedChange(road, name));
        // The tree names the object as the server holds it now.
        if (road == QLatin1String("F2"))
            QVERIFY(model()->findDn(QStringLiteral("cn=%1-renamed,%2").arg(name, parentOf(name))).isValid());
    }

    // The object's URL is its "ref" row, whatever the tab says about following referrals.
    void referralUrlShowsInTheTable_data()
    {
        QTest::addColumn<QString>("mode");
        for (const char *mode : {"AUTH", "off"})
            QTest::newRow(mode) << QString::fromLatin1(mode);
    }
    void referralUrlShowsInTheTable()
    {
        QFETCH(QString, mode);
        QVERIFY(front(mode));
        QVERIFY(clickEntry(QStringLiteral("cn=report-1,") + target));
        QTRY_VERIFY_WITH_TIMEOUT(tableRow(QStringLiteral("ref"), urlOf(QStringLiteral("report-1"))) >= 0, backstopMs);
    }

    // A report over the subtree holding the referral objects ("Show in Spreadsheet Layout",
    // subtree): the entries of the tab's server are its rows, and no box tells of the
    // references it met.
    void reportOverReferralObjects_data()
    {
        QTest::addColumn<QString>("mode");
        for (const char *mode : {"AUTH", "NO", "off"})
            QTest::newRow(mode) << QString::fromLatin1(mode);
    }
    void reportOverReferralObjects()
    {
        QFETCH(QString, mode);
        QVERIFY(front(mode));
        const int before = int(reportTabs().size());
        QVERIFY(clickEntry(target));
        QVERIFY(pressInTreeMenu({QStringLiteral("Show in Spreadsheet Layout"),
                                 QStringLiteral("This Record and all children - subtreescope")}));
        QTRY_COMPARE_WITH_TIMEOUT(int(reportTabs().size()), before + 1, backstopMs);
        browser::ui::ReportTab *tab = reportTabs().last();
        QTRY_VERIFY_WITH_TIMEOUT(tab->reportTable()->rowsModel()->rowCount() > 0, backstopMs);
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);
        QCOMPARE(test::shownWindow<ErrorDialog>(), nullptr);
        QCOMPARE(test::shownWindow<QMessageBox>(), nullptr);
        QStringList dns;
        for (int r = 0; r < tab->reportTable()->rowsModel()->rowCount(); ++r)
            dns << tab->reportTable()->rowsModel()->row(r).getDn();
        QVERIFY2(dns.contains(target, Qt::CaseInsensitive), qPrintable(dns.join(QLatin1Char(';'))));
    }
};

QTEST_MAIN(tst_ReferralObjectWrites)
#include "tst_ReferralObjectWrites.moc"
