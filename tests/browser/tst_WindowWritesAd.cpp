// test-labels: gui ad
// The window's commands that write on a Samba domain controller, each pressed as a user presses
// it (the tree's menu with Shift+F10 and the mouse, the Properties window's tabs clicked, keys
// into the fields, Apply and OK clicked): the User, Organization and Group tabs' Apply, Reset
// Password, the tree's Rename and Delete (an organizational unit of leaves) and the table's Edit
// of a value of an entry whose DN holds a comma. After each command the test's organizational
// unit is read back with ldapsearch and compared with what it held before: exactly what was
// chosen changed, nothing else. Each command once more against a refusal (a plain domain user
// writing another's entry, a name the domain holds already, a password the domain's policy
// refuses): the box with the server's reason is still open 2 s after the operation's progress
// window closed, until the user closes it, and nothing changed.
#include "AdFixture.h"
#include "AttributeTableDriver.h"
#include "AdTestBed.h"
#include "DialogDriver.h"
#include "KeyStoreHome.h"
#include "WriteWatch.h"

#include "browser/OmbrelBrowser.h"
#include "browser/properties/ui/EntryPropertiesDialog.h"
#include "browser/properties/ui/PropertiesSuper.h"
#include "browser/properties/ui/PropertyDialogCommands.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/ReportTab.h"
#include "browser/ui/ReportTable.h"
#include "browser/ui/ReportTableModel.h"
#include "search/ui/SearchResultTab.h"
#include "sql/SqlStatementRunner.h"
#include "connection/OmbrelConnection.h"
#include "editors/add/ui/AttributeDialogs.h"
#include "editors/newentry/ui/ADPasswordDialog.h"
#include "ldap/LDAPDN.h"
#include "messagebox/ui/DialogInteraction.h"
#include "messagebox/ui/ErrorDialog.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "progressmonitor/ui/TreeOperations.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::properties::ui::EntryPropertiesDialog;
using browser::ui::OmbrelBrowserView;
using messagebox::ui::ErrorDialog;
using progressmonitor::EntryOperationWindow;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;

namespace {

// A backstop far above what a loaded machine needs for a command to end.
constexpr int backstopMs = 30000;

// Attributes the DC rewrites on its own at any write or bind (times, counters): left out of
// the comparison.
const QStringList volatileAttributes{"whenChanged", "uSNChanged", "dSCorePropagationData", "pwdLastSet",
                                     "badPasswordTime", "badPwdCount", "lastLogon", "lastLogonTimestamp",
                                     "logonCount", "lockoutTime"};

// The users the password rows reset: one for the reset that succeeds, one for the refused one.
const QString startPassword = QStringLiteral("Start#Pass1");

} // namespace

class tst_WindowWritesAd : public QObject
{
    Q_OBJECT

    test::AdFixture ad;
    test::KeyStoreHome home;
    std::unique_ptr<OmbrelMainAppWindow> window;
    // The administrator's tab and a plain domain user's (alice, who may not write others' entries).
    OmbrelBrowserView *adminView = nullptr;
    OmbrelBrowserView *userView = nullptr;
    int adminTab = -1;
    int userTab = -1;
    OmbrelBrowserView *view = nullptr;  // the tab in front

    QString writes() const { return QStringLiteral("OU=Writes,") + ad.ouDn(); }
    QString in(const QString &rdn) const { return rdn + QLatin1Char(',') + writes(); }

    browser::ui::EntryTreeModel *model() const { return view->entryModel(); }
    QTreeView *tree() const { return view->entryTree(); }
    browser::ui::AttributeTableView *table() const { return view->attributeTable(); }

    // The item of the entry, its DN compared as a DN (the tree keeps the DC's spelling).
    QModelIndex item(const QString &dn, const QModelIndex &from = {}) const
    {
        for (int i = 0; i < model()->rowCount(from); ++i) {
            const QModelIndex at = model()->index(i, 0, from);
            if (model()->isPlaceholder(at))
                continue;
            if (ldap::LDAPDN::sameDn(model()->itemData(at, QStringLiteral("childDn")).toString(), dn))
                return at;
            if (const QModelIndex below = item(dn, at); below.isValid())
                return below;
        }
        return {};
    }

    bool expand(const QString &dn)
    {
        const QModelIndex at = item(dn);
        if (!at.isValid())
            return false;
        view->treeExpandItem(at);
        return QTest::qWaitFor(
            [&] {
                return !view->runningLevelLoad() && model()->itemData(item(dn), QStringLiteral("AlreadyExpanded")).toBool();
            },
            backstopMs);
    }

    // The path from the tree's top down to dn, expanded level by level.
    bool expandDownTo(const QString &dn)
    {
        QStringList chain;
        for (QString d = dn; !d.isEmpty(); d = d.section(QLatin1Char(','), 1))
            chain.prepend(d);
        for (const QString &d : std::as_const(chain)) {
            if (item(d).isValid() && !expand(d))
                return false;
        }
        return item(dn).isValid();
    }

    // Brings the tab to the front with a click on its caption.
    bool front(int tab)
    {
        QTabBar *bar = window->tabFolder()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        view = window->currentFrame() ? window->currentFrame()->browserView() : nullptr;
        return window->tabFolder()->currentIndex() == tab && view;
    }

    // Clicks the item of the entry in the tree, as a user does; the table then shows it.
    bool clickEntry(const QString &dn)
    {
        if (!item(dn).isValid() && !expandDownTo(dn))
            return false;
        const QModelIndex at = item(dn);
        tree()->scrollTo(at);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(at).center());
        if (tree()->currentIndex() != at)
            return false;
        // The read's rows reach the table after its window has gone: the table shows the entry
        // once its distinguishedName row names it.
        const auto showsEntry = [&] {
            for (int r = 0; r < table()->model()->rowCount(); ++r) {
                const auto &shown = table()->rowAt(r);
                if (shown.getAttribute().compare(QLatin1String("distinguishedName"), Qt::CaseInsensitive) == 0)
                    return ldap::LDAPDN::sameDn(shown.getValue().value_or(QString()), dn);
            }
            return false;
        };
        return QTest::qWaitFor(
            [&] { return !view->runningEntryRead() && ldap::LDAPDN::sameDn(view->tableEntryDn(), dn) && showsEntry(); },
            backstopMs);
    }

    bool pressInTreeMenu(const QString &caption)
    {
        tree()->setFocus();
        QTest::keyClick(tree(), Qt::Key_F10, Qt::ShiftModifier);
        return test::AttributeTableDriver::clickThrough(view->entryTreeMenu(), {caption});
    }

    // Types the text over what the field holds.
    static void typeOver(QLineEdit *field, const QString &text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }

    // The tab's caption clicked in the properties window, the fields typed over
    // ("<field>=<text>;...", "tick=<caption>" clicks the check box with that caption), Apply
    // clicked; false when one is missing.
    static bool fillAndApply(EntryPropertiesDialog *dialog, const QString &caption, const QString &fields)
    {
        QTabWidget *tabs = dialog->tabFolder();
        int index = -1;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == caption)
                index = i;
        }
        if (index < 0) {
            qWarning("no tab %s", qPrintable(caption));
            return false;
        }
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        QWidget *tab = tabs->currentWidget();
        auto *properties = qobject_cast<browser::properties::ui::PropertiesSuper *>(tab);
        if (!properties)
            properties = tab->findChild<browser::properties::ui::PropertiesSuper *>();
        if (!properties || !properties->isVisible())
            return false;
        for (const QString &pair : fields.split(QLatin1Char(';'))) {
            if (pair.startsWith(QLatin1String("tick="))) {
                QCheckBox *box = nullptr;
                for (QCheckBox *b : properties->findChildren<QCheckBox *>()) {
                    if (b->text() == pair.mid(5))
                        box = b;
                }
                if (!box || !box->isEnabled()) {
                    qWarning("no enabled box %s", qPrintable(pair));
                    return false;
                }
                for (QWidget *w = box->parentWidget(); w; w = w->parentWidget()) {
                    if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
                        scroll->ensureWidgetVisible(box);
                        break;
                    }
                }
                // On the box's square, at its left end.
                const bool was = box->isChecked();
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
                if (box->isChecked() == was) {
                    qWarning("the click did not change %s", qPrintable(pair));
                    return false;
                }
                continue;
            }
            auto *field = properties->findChild<QLineEdit *>(pair.section(QLatin1Char('='), 0, 0));
            if (!field) {
                qWarning("no field %s", qPrintable(pair));
                return false;
            }
            typeOver(field, pair.section(QLatin1Char('='), 1));
        }
        // Once the Apply has ended and its boxes are closed, the user closes the window (which
        // the program waits on in a loop of its own).
        QPointer<EntryPropertiesDialog> window(dialog);
        auto finished = std::make_shared<bool>(false);
        QObject::connect(properties, &browser::properties::ui::PropertiesSuper::applyFinished, dialog,
                         [finished] { *finished = true; });
        auto *closer = new QTimer(dialog);
        closer->setInterval(5);
        QObject::connect(closer, &QTimer::timeout, dialog, [window, finished] {
            if (*finished && !test::shownWindow<ErrorDialog>() && !test::shownWindow<EntryOperationWindow>()
                && !test::shownWindow<QMessageBox>())
                window->close();
        });
        closer->start();
        QTest::mouseClick(properties->applyButton(), Qt::LeftButton);
        return true;
    }

    // "Properties" from the tree's menu, then fillAndApply; returns once the window is closed.
    bool applyInTab(const QString &dn, const QString &caption, const QString &fields)
    {
        bool filled = false;
        bool closed = false;
        test::whenShown<EntryPropertiesDialog>(
            [&](EntryPropertiesDialog *dialog) {
                connect(dialog, &QObject::destroyed, this, [&closed] { closed = true; });
                connect(dialog, &QDialog::finished, this, [&closed] { closed = true; });
                filled = fillAndApply(dialog, caption, fields);
                if (!filled)
                    dialog->close();
            },
            backstopMs);
        if (!clickEntry(dn) || !pressInTreeMenu(QStringLiteral("Properties")))
            return false;
        return QTest::qWaitFor([&] { return closed; }, 2 * backstopMs) && filled;
    }

    // "Reset Password.." from the tree's menu, the password typed twice, OK clicked.
    bool resetPassword(const QString &dn, const QString &password)
    {
        if (!clickEntry(dn))
            return false;
        bool typed = false;
        test::whenShown<editors::newentry::ui::ADPasswordDialog>(
            [&](editors::newentry::ui::ADPasswordDialog *dialog) {
                // Return in either field sets nothing: only the press of OK does.
                for (const char *name : {"user_passwordText", "user_confirmPasswordText"}) {
                    QLineEdit *field = dialog->findChild<QLineEdit *>(QLatin1String(name));
                    typeOver(field, password);
                    QTest::keyClick(field, Qt::Key_Return);
                }
                QPushButton *ok = test::pushButtonWithText(dialog, QStringLiteral("OK"))
                                      ?: test::pushButtonWithText(dialog, QStringLiteral("&OK"));
                typed = ok && ok->isEnabled() && dialog->isVisible();
                if (typed)
                    QTest::mouseClick(ok, Qt::LeftButton);
                else
                    dialog->reject();
            },
            backstopMs);
        return pressInTreeMenu(QStringLiteral("Reset Password..")) && QTest::qWaitFor([&] { return typed; }, 1000);
    }

    bool press(const QString &command, const QString &subject, const QString &argument)
    {
        if (command.startsWith(QLatin1String("tab "))) {
            return applyInTab(subject, command.mid(4), argument);
        }
        if (command == QLatin1String("reset password"))
            return resetPassword(subject, argument);
        if (command == QLatin1String("rename")) {
            if (!clickEntry(subject) || !pressInTreeMenu(QStringLiteral("Rename")))
                return false;
            QLineEdit *editor = nullptr;
            if (!QTest::qWaitFor(
                    [&] {
                        for (QLineEdit *e : tree()->viewport()->findChildren<QLineEdit *>()) {
                            if (e->isVisible())
                                editor = e;
                        }
                        return editor != nullptr;
                    },
                    backstopMs))
                return false;
            typeOver(editor, argument);
            QTest::keyClick(editor, Qt::Key_Return);
            return true;
        }
        if (command == QLatin1String("delete"))
            return clickEntry(subject) && pressInTreeMenu(QStringLiteral("Delete"));
        if (command == QLatin1String("value change")) {
            if (!clickEntry(subject)) {
                qWarning("value change: the entry could not be clicked");
                return false;
            }
            int row = -1;
            for (int r = 0; r < table()->model()->rowCount(); ++r) {
                const auto &shown = table()->rowAt(r);
                // The entry's one description value (the write row has changed it by the time
                // the refusal row runs).
                if (shown.getAttribute().compare(QLatin1String("description"), Qt::CaseInsensitive) == 0
                    && shown.getValue())
                    row = r;
            }
            if (row < 0) {
                qWarning("value change: no description row");
                return false;
            }
            QWidget *viewport = table()->viewport();
            const QModelIndex cell = table()->model()->index(row, 0);
            table()->scrollTo(cell);
            const QPoint at = table()->visualRect(cell).center();
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
            QTest::mouseClick(viewport, Qt::RightButton, {}, at);
            QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &click);
            QMenu *menu = nullptr;
            if (!QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); },
                                 backstopMs)
                || !test::AttributeTableDriver::clickThrough(menu, {QStringLiteral("Edit")})) {
                qWarning("value change: no Edit in the table's menu");
                return false;
            }
            QLineEdit *editor = nullptr;
            if (!QTest::qWaitFor(
                    [&] {
                        for (QLineEdit *e : viewport->findChildren<QLineEdit *>()) {
                            if (e->isVisible())
                                editor = e;
                        }
                        return editor != nullptr;
                    },
                    backstopMs)) {
                qWarning("value change: no editor");
                return false;
            }
            typeOver(editor, argument);
            QTest::keyClick(editor, Qt::Key_Return);
            return true;
        }
        return false;
    }

    // The organizational unit as ldapsearch reads it: one line "<dn>|<attribute>: <value>" per
    // value, the DN without the unit's own, the DC's own counters and times left out.
    QSet<QString> directoryLines() const
    {
        const test::ProcessResult result = ad.runLdapTool(
            QStringLiteral("ldapsearch"),
            ad.adminBindArgs() + QStringList{"-LLL", "-o", "ldif-wrap=no", "-b", writes(), "(objectClass=*)"});
        QSet<QString> lines;
        if (result.exitCode != 0) {
            lines.insert(QStringLiteral("ldapsearch failed: ") + QString::fromUtf8(result.err));
            return lines;
        }
        QString dn;
        const QString suffix = QLatin1Char(',') + ad.ouDn();
        for (const QString &line : QString::fromUtf8(result.out).split(QLatin1Char('\n'))) {
            if (line.isEmpty())
                continue;
            if (line.startsWith(QLatin1String("dn: "))) {
                dn = line.mid(4);
                if (dn.endsWith(suffix, Qt::CaseInsensitive))
                    dn.chop(suffix.size());
                continue;
            }
            const QString attribute = line.section(QLatin1Char(':'), 0, 0);
            if (!volatileAttributes.contains(attribute, Qt::CaseInsensitive))
                lines.insert(dn + QLatin1Char('|') + QString(line).replace(ad.ouDn(), QStringLiteral("<ou>")));
        }
        return lines;
    }

    // The values of one attribute of the entry as ldapsearch reads them.
    QStringList valuesOf(const QString &dn, const QString &attribute) const
    {
        const test::ProcessResult result = ad.runLdapTool(
            QStringLiteral("ldapsearch"), ad.adminBindArgs() + QStringList{"-LLL", "-o", "ldif-wrap=no", "-b", dn, "-s",
                                                                          "base", "(objectClass=*)", attribute});
        if (result.exitCode != 0)
            return {QStringLiteral("ldapsearch failed: ") + QString::fromUtf8(result.err)};
        QStringList values;
        const QString prefix = attribute + QStringLiteral(": ");
        for (const QString &line : QString::fromUtf8(result.out).split(QLatin1Char('\n'))) {
            if (line.startsWith(prefix, Qt::CaseInsensitive))
                values << line.mid(prefix.size());
        }
        return values;
    }

    static QStringList difference(const QSet<QString> &before, const QSet<QString> &after)
    {
        QStringList changed;
        for (const QString &line : before - after)
            changed << QLatin1Char('-') + line;
        for (const QString &line : after - before)
            changed << QLatin1Char('+') + line;
        changed.sort();
        return changed;
    }

    // Whether a simple bind with the password succeeds.
    bool binds(const QString &dn, const QString &password) const
    {
        const test::ProcessResult r =
            ad.runLdapTool(QStringLiteral("ldapsearch"),
                           {"-x", "-H", ad.ldapsUrl(), "-D", dn, "-w", password, "-b", dn, "-s", "base", "cn"});
        if (r.exitCode != 0)
            qInfo("bind as %s: %s", qPrintable(dn), r.err.constData());
        return r.exitCode == 0;
    }

    void add(const QByteArray &ldif)
    {
        const test::ProcessResult r = ad.runLdapTool(QStringLiteral("ldapadd"), ad.adminBindArgs(), ldif);
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }

    void addUser(const QByteArray &cn, const QByteArray &sam)
    {
        const QString quoted = QLatin1Char('"') + startPassword + QLatin1Char('"');
        const QByteArray utf16(reinterpret_cast<const char *>(quoted.utf16()), quoted.size() * 2);
        add("dn: CN=" + cn + "," + writes().toUtf8() + "\nobjectClass: user\nsAMAccountName: " + sam
            + "\nunicodePwd:: " + utf16.toBase64() + "\nuserAccountControl: 512\n\n");
    }

    // Closes the windows a command opened and leaves open (the properties window).
    static void closeCommandWindows()
    {
        for (auto *dialog : test::shownWindows<EntryPropertiesDialog>())
            dialog->close();
    }

    bool quiet() const
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != window.get() && w->isVisible() && !qobject_cast<QMenu *>(w))
                return false;
        }
        return !view->runningLevelLoad() && !view->runningEntryRead();
    }

    OmbrelBrowserView *openTab(const std::shared_ptr<connection::ConnectionDO> &definition, int *index)
    {
        auto conn = connection::OmbrelConnection().CreateLdapConnection(definition, {});
        auto tab = browser::OmbrelBrowser::create(definition, conn, false, false);
        tab->loadSchema();
        *index = window->openBrowserTab(tab);
        view = window->currentFrame()->browserView();
        if (!QTest::qWaitFor([this] { return model()->rowCount() >= 1; }, backstopMs))
            return nullptr;
        return view;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        home.pinPemFile(ad.certFile(), ad.host(), ad.ldapsPort());
        ReadWriteFileSingleton::resetForTesting();
        shell::OmbrelMainApp::updateMaximumText(QStringLiteral("1000"));
        // The program's own boxes answer, as in the running program.
        messagebox::ui::DialogInteraction::install();
        browser::ui::registerBrowserCommands();
        browser::properties::ui::registerPropertyDialogs();
        editors::add::ui::registerAttributeDialogs();
        ReadWriteFileSingleton::preferences().confirmDelete = true;
        // Entries move on the domain controller through the directory's own move (the tree's
        // Cut is offered where that is available).
        shell::OmbrelMainApp::entryMovesAvailable = true;

        add("dn: " + writes().toUtf8() + "\nobjectClass: organizationalUnit\n\n");
        for (const char *cn : {"Gen", "Org", "Ren", "Taken"})
            add("dn: CN=" + QByteArray(cn) + "," + writes().toUtf8() + "\nobjectClass: contact\n\n");
        add("dn: CN=Val\\, Comma," + writes().toUtf8() + "\nobjectClass: contact\ndescription: before\n\n");
        add("dn: OU=Leaves," + writes().toUtf8() + "\nobjectClass: organizationalUnit\n\n");
        for (const char *cn : {"Leaf1", "Leaf2"})
            add("dn: CN=" + QByteArray(cn) + ",OU=Leaves," + writes().toUtf8() + "\nobjectClass: contact\n\n");
        add("dn: CN=Crew," + writes().toUtf8() + "\nobjectClass: group\nsAMAccountName: crew\n\n");
        add("dn: OU=Kept," + writes().toUtf8() + "\nobjectClass: organizationalUnit\n\n");
        add("dn: OU=Dest," + writes().toUtf8() + "\nobjectClass: organizationalUnit\n\n");
        add("dn: CN=Mover," + writes().toUtf8() + "\nobjectClass: contact\ndescription: moves\n\n");
        add("dn: CN=Leaf3,OU=Kept," + writes().toUtf8() + "\nobjectClass: contact\n\n");
        addUser("Pat Reset", "patreset");
        addUser("Sam Refuse", "samrefuse");
        addUser("Nina New", "ninanew");
        add("dn: CN=WS02," + writes().toUtf8()
            + "\nobjectClass: computer\nsAMAccountName: WS02$\nuserAccountControl: 4096\n\n");

        window = std::make_unique<OmbrelMainAppWindow>(OmbrelMainAppWindow::shellHeading);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        userView = openTab(test::adDefinition(ad, QStringLiteral("Alice"), true, ad.userDn(), ad.userPassword()),
                           &userTab);
        QVERIFY(userView);
        QVERIFY(expandDownTo(writes()));
        adminView = openTab(ad.adminOverLdaps(QStringLiteral("AD")), &adminTab);
        QVERIFY(adminView);
        QVERIFY(expandDownTo(writes()));
        QVERIFY(expand(in(QStringLiteral("OU=Leaves"))));
    }
    void cleanup()
    {
        closeCommandWindows();
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);
    }
    void cleanupTestCase()
    {
        window.reset();
        progressmonitor::TreeOperations::clear();
    }

    void commandWritesWhatWasChosen_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("subject");   // under OU=Writes
        QTest::addColumn<QString>("argument");  // the fields typed, the new name or value, the password
        QTest::addColumn<QStringList>("changed");

        QTest::newRow("user tab: description and telephone")
            << "tab  User" << "CN=Pat Reset" << "descriptionText=Front desk;telephoneNumberText=+1 555 0101"
            << QStringList{"+CN=Pat Reset,OU=Writes|description: Front desk",
                           "+CN=Pat Reset,OU=Writes|telephoneNumber: +1 555 0101"};
        QTest::newRow("organization tab: title and department")
            << "tab Organization" << "CN=Org" << "titleText=Chief;departmentText=Sales"
            << QStringList{"+CN=Org,OU=Writes|department: Sales", "+CN=Org,OU=Writes|title: Chief"};
        QTest::newRow("group tab: description")
            << "tab Group" << "CN=Crew" << "descriptionText=Night crew"
            << QStringList{"+CN=Crew,OU=Writes|description: Night crew"};
        QTest::newRow("value change, DN with a comma")
            << "value change" << "CN=Val\\, Comma" << "after"
            << QStringList{"+CN=Val\\, Comma,OU=Writes|description: after",
                           "-CN=Val\\, Comma,OU=Writes|description: before"};
        QTest::newRow("reset password") << "reset password" << "CN=Pat Reset" << "Fresh#Pass2" << QStringList{};
    }

    // The command changes exactly what the row names.
    void commandWritesWhatWasChosen()
    {
        QFETCH(QString, command);
        QFETCH(QString, subject);
        QFETCH(QString, argument);
        QFETCH(QStringList, changed);
        QVERIFY(front(adminTab));
        changed.sort();
        const QSet<QString> before = directoryLines();
        test::Confirmer confirmer;
        // What the command tells at its end is read and closed as the user does.
        QStringList told;
        QTimer reader;
        connect(&reader, &QTimer::timeout, this, [&told] {
            if (auto *box = test::shownWindow<QMessageBox>()) {
                told << box->text();
                box->accept();
            }
        });
        reader.start(5);
        QVERIFY2(press(command, in(subject), argument), "the command could not be pressed");
        if (command == QLatin1String("reset password")) {
            QTRY_COMPARE_WITH_TIMEOUT(told, QStringList{"The password for " + in(subject) + " has been changed"},
                                      backstopMs);
            QVERIFY(binds(in(subject), argument));
            QVERIFY(!binds(in(subject), startPassword));
        }
        QTRY_COMPARE_WITH_TIMEOUT(difference(before, directoryLines()), changed, backstopMs);
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownWindow<EntryOperationWindow>(), backstopMs);
        QCOMPARE(test::shownWindow<ErrorDialog>(), nullptr);
        closeCommandWindows();
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);
        QCOMPARE(difference(before, directoryLines()), changed);
    }

    void accountTabWritesNoLockoutTime_data()
    {
        QTest::addColumn<QString>("subject");  // under OU=Writes
        QTest::addColumn<QString>("box");      // the one box clicked
        QTest::addColumn<QStringList>("changed");
        QTest::newRow("new user") << "CN=Nina New" << "Password never expires (DONT_EXPIRE_PASSWD)"
                                  << QStringList{"+CN=Nina New,OU=Writes|userAccountControl: 66048",
                                                 "-CN=Nina New,OU=Writes|userAccountControl: 512"};
        QTest::newRow("computer") << "CN=WS02" << "Account is disabled (ACCOUNTDISABLE)"
                                  << QStringList{"+CN=WS02,OU=Writes|userAccountControl: 4098",
                                                 "-CN=WS02,OU=Writes|userAccountControl: 4096"};
    }

    // The Account tab's Apply on an account that was never locked out, with one option box
    // clicked: the flags change and nothing else; no lockoutTime is written to an account that
    // holds none.
    void accountTabWritesNoLockoutTime()
    {
        QFETCH(QString, subject);
        QFETCH(QString, box);
        QFETCH(QStringList, changed);
        QVERIFY(front(adminTab));
        const QString dn = in(subject);
        QCOMPARE(valuesOf(dn, QStringLiteral("lockoutTime")), QStringList());
        const QSet<QString> before = directoryLines();
        QVERIFY2(press(QStringLiteral("tab Account"), dn, QStringLiteral("tick=") + box),
                 "the command could not be pressed");
        QTRY_COMPARE_WITH_TIMEOUT(difference(before, directoryLines()), changed, backstopMs);
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownWindow<EntryOperationWindow>(), backstopMs);
        QCOMPARE(test::shownWindow<ErrorDialog>(), nullptr);
        closeCommandWindows();
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);
        QCOMPARE(valuesOf(dn, QStringLiteral("lockoutTime")), QStringList());
        QCOMPARE(difference(before, directoryLines()), changed);
    }

    // The tree's Rename and Delete: the entries' every line goes (and, renamed, comes back under
    // the new name with the DC's naming attributes rewritten).
    void treeCommandsWriteWhatWasChosen()
    {
        QVERIFY(front(adminTab));
        QSet<QString> before = directoryLines();
        test::Confirmer confirmer;
        QVERIFY2(press(QStringLiteral("rename"), in(QStringLiteral("CN=Ren")), QStringLiteral("CN=Renamed")),
                 "rename could not be pressed");
        QStringList changed;
        for (const QString &line : std::as_const(before)) {
            if (!line.startsWith(QLatin1String("CN=Ren,OU=Writes|")))
                continue;
            changed << QLatin1Char('-') + line;
            QString moved = line;
            moved.replace(QLatin1String("CN=Ren,"), QLatin1String("CN=Renamed,"));
            moved.replace(QLatin1String("|cn: Ren"), QLatin1String("|cn: Renamed"));
            moved.replace(QLatin1String("|name: Ren"), QLatin1String("|name: Renamed"));
            changed << QLatin1Char('+') + moved;
        }
        changed.sort();
        QVERIFY(changed.size() > 4);
        QTRY_COMPARE_WITH_TIMEOUT(difference(before, directoryLines()), changed, backstopMs);
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);

        before = directoryLines();
        QVERIFY2(press(QStringLiteral("delete"), in(QStringLiteral("OU=Leaves")), QString()), "delete could not be pressed");
        changed.clear();
        for (const QString &line : std::as_const(before)) {
            if (line.section(QLatin1Char('|'), 0, 0).endsWith(QLatin1String("OU=Leaves,OU=Writes")))
                changed << QLatin1Char('-') + line;
        }
        changed.sort();
        QTRY_COMPARE_WITH_TIMEOUT(difference(before, directoryLines()), changed, backstopMs);
        QVERIFY(!confirmer.asked.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);
        QCOMPARE(test::shownWindow<ErrorDialog>(), nullptr);
    }

    void refusalStaysOnTheScreen_data()
    {
        QTest::addColumn<QString>("as");  // the tab pressed in
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("reason");  // in the box's text

        const QString denied = QStringLiteral("Insufficient Access Rights");
        QTest::newRow("user tab, another's entry")
            << "user" << "tab  User" << "CN=Pat Reset" << "descriptionText=Mine now" << denied;
        QTest::newRow("organization tab, another's entry")
            << "user" << "tab Organization" << "CN=Org" << "titleText=Boss" << denied;
        QTest::newRow("group tab, a name the domain holds")
            << "admin" << "tab Group" << "CN=Crew" << "groupNameText=all-staff" << "";
        QTest::newRow("value change, DN with a comma, another's entry")
            << "user" << "value change" << "CN=Val\\, Comma" << "mine" << denied;
        QTest::newRow("reset password, another's account")
            << "user" << "reset password" << "CN=Sam Refuse" << "Other#Pass3" << denied;
        QTest::newRow("rename to a name the unit holds")
            << "admin" << "rename" << "CN=Gen" << "CN=Taken" << "Already Exists";
        QTest::newRow("delete, another's entry") << "user" << "delete" << "CN=Leaf3,OU=Kept" << "" << denied;
    }

    // The server refuses: its reason stays on the screen until the user closes the box, and
    // nothing changed.
    void refusalStaysOnTheScreen()
    {
        QFETCH(QString, as);
        QFETCH(QString, command);
        QFETCH(QString, subject);
        QFETCH(QString, argument);
        QFETCH(QString, reason);
        QVERIFY(front(as == QLatin1String("user") ? userTab : adminTab));
        const QSet<QString> before = directoryLines();
        test::Confirmer confirmer;
        test::RefusalWatch watch;
        QVERIFY2(press(command, in(subject), argument), "the command could not be pressed");
        QTRY_VERIFY_WITH_TIMEOUT(watch.done, backstopMs + test::RefusalWatch::staysMs);
        QVERIFY2(watch.sawBox, "no error box");
        QVERIFY2(watch.boxText.contains(reason, Qt::CaseInsensitive), qPrintable(watch.boxText));
        QVERIFY2(watch.boxStayed, watch.sawProgress ? "the box went with the progress window"
                                                    : "the box went before the user closed it");
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownWindow<EntryOperationWindow>() && !test::shownWindow<QMessageBox>(),
                                 backstopMs);
        closeCommandWindows();
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);
        QCOMPARE(difference(before, directoryLines()), QStringList());
        if (command == QLatin1String("reset password"))
            QVERIFY(binds(in(subject), startPassword));
    }

    // A cut and paste on the domain controller (the directory's own move): a result tab whose
    // search (the whole unit, contacts) still finds the contact lists it under its new DN, a
    // report of the unit's direct contacts drops it; both count what their own search finds.
    void moveFollowsEachViewsSearch()
    {
        QVERIFY(front(adminTab));
        const QString filter = QStringLiteral("(objectClass=contact)");
        search::SearchRun::Request request;
        request.base = writes();
        request.scope = 2;
        request.filter = filter;
        request.attributes = {QStringLiteral("*")};
        QPointer<search::ui::SearchResultTab> wide =
            search::ui::SearchResults::open(view->browser(), QStringLiteral("Contacts"), request);
        QVERIFY(wide);
        QTRY_VERIFY_WITH_TIMEOUT(wide->isFinished(), backstopMs);
        sql::SqlStatementRunner::SelectRequest select;
        select.title = QStringLiteral("Direct Contacts");
        select.statement = QStringLiteral("select cn,description from ") + writes();
        select.scope = 1;
        select.base = writes();
        select.filter = filter;
        select.attributes = {QStringLiteral("cn"), QStringLiteral("description")};
        QPointer<browser::ui::ReportTab> direct = browser::ui::ReportTab::createTabItemForReports(*view, select);
        QVERIFY(direct);
        QSignalSpy ran(direct.data(), &browser::ui::ReportTab::runEnded);
        QVERIFY(ran.wait(backstopMs));
        // The result tab shows in the connection's results window (no tab frame hosts it here).
        const auto closeViews = qScopeGuard([&] {
            search::ui::SearchResults::closeAll();
            if (direct) {
                view->tabFolder()->removeTab(view->tabFolder()->indexOf(direct));
                delete direct.data();
            }
        });
        const QString mover = in(QStringLiteral("CN=Mover"));
        const QString moved = QStringLiteral("CN=Mover,") + in(QStringLiteral("OU=Dest"));
        const int line = direct->reportTable()->rowsModel()->rowOfDn(mover);
        QVERIFY(line >= 0);
        QCOMPARE(direct->reportTable()->rowsModel()->row(line).getEntryType(), QStringLiteral("contact"));

        // The Table View in front, the contact cut and pasted on OU=Dest with the tree's menu.
        QTabBar *inner = view->tabFolder()->tabBar();
        for (int i = 0; i < view->tabFolder()->count(); ++i)
            if (view->tabFolder()->tabText(i) == OmbrelBrowserView::tableViewCaption)
                QTest::mouseClick(inner, Qt::LeftButton, {}, inner->tabRect(i).center());
        QTRY_VERIFY_WITH_TIMEOUT(tree()->isVisible(), backstopMs);
        QVERIFY(clickEntry(mover));
        QVERIFY(pressInTreeMenu(QStringLiteral("Cut")));
        QVERIFY(clickEntry(in(QStringLiteral("OU=Dest"))) && pressInTreeMenu(QStringLiteral("Paste")));
        const auto dnsOf = [this, &filter](const QString &scope) {
            const test::ProcessResult r = ad.runLdapTool(
                QStringLiteral("ldapsearch"),
                ad.adminBindArgs() + QStringList{"-LLL", "-o", "ldif-wrap=no", "-b", writes(), "-s", scope, filter, "1.1"});
            QStringList dns;
            for (const QString &l : QString::fromUtf8(r.out).split(QLatin1Char('\n')))
                if (l.startsWith(QLatin1String("dn: ")))
                    dns << l.mid(4).toLower();
            dns.sort();
            return dns;
        };
        QTRY_VERIFY_WITH_TIMEOUT(dnsOf(QStringLiteral("sub")).contains(moved.toLower())
                                     && !dnsOf(QStringLiteral("sub")).contains(mover.toLower()),
                                 backstopMs);
        const auto resultDns = [&] {
            QStringList dns;
            for (int r = 0; r < wide->model()->rowCount(wide->rootItem()); ++r)
                dns << wide->model()->itemData(wide->model()->index(r, 0, wide->rootItem()), QStringLiteral("childDn")).toString().toLower();
            dns.sort();
            return dns;
        };
        const auto reportDns = [&] {
            QStringList dns;
            for (int r = 0; r < direct->reportTable()->rowsModel()->rowCount(); ++r)
                dns << direct->reportTable()->rowsModel()->row(r).getDn().toLower();
            dns.sort();
            return dns;
        };
        const QStringList sub = dnsOf(QStringLiteral("sub"));
        const QStringList one = dnsOf(QStringLiteral("one"));
        QTRY_COMPARE_WITH_TIMEOUT(resultDns(), sub, backstopMs);
        QTRY_COMPARE_WITH_TIMEOUT(reportDns(), one, backstopMs);
        const int n = int(sub.size());
        QCOMPARE(wide->model()->text(wide->rootItem()), QStringLiteral("Contacts (%1)").arg(n));
        QTabWidget *results = search::ui::SearchResults::tabFolder(view->browser()->connectionName());
        QVERIFY(results);
        QCOMPARE(results->tabText(results->indexOf(wide)), QStringLiteral("  Contacts (%1)  ").arg(n));
        QCOMPARE(direct->numberOfRecordsText()->text(),
                 QStringLiteral("  Rows Returned:%1   Columns Returned:%2")
                     .arg(one.size())
                     .arg(direct->reportTable()->input().columnCount));
        QCOMPARE(view->tabFolder()->tabText(view->tabFolder()->indexOf(direct)),
                 QStringLiteral("  Direct Contacts (%1)  ").arg(one.size()));
        QVERIFY(wide->findDn(moved).isValid());
    }
};

QTEST_MAIN(tst_WindowWritesAd)
#include "tst_WindowWritesAd.moc"
