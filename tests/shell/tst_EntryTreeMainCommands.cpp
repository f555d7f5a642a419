// test-labels: gui ldap
// The main window's Refresh, Up and Copy Entry as Ldif against a real slapd: they act only with
// the tab's "    Table View   " in front, ask for a selected entry, and do their work on the tree.
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "DialogDriver.h"

#include "browser/OmbrelBrowser.h"
#include "browser/properties/ui/EntryPropertiesDialog.h"
#include "browser/properties/ui/PropertyDialogCommands.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/FrontView.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using shell::ui::OmbrelMainAppWindow;

// Runs the main window's tree commands against one tab that initTestCase opens on a live directory
// server and that the tests then share through window and view. Each test puts the entry tree into
// a known state, fires a command by its action name through trigger(), and reads the result from
// the tree, the clipboard, a dialog title or the messages recorded by interaction. Qt Test runs
// the slots in the order they are declared, so selection and expanded rows carry over from one to
// the next, and each test sets the state it needs first.
class tst_EntryTreeMainCommands : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    OmbrelMainAppWindow *window = nullptr;
    browser::ui::OmbrelBrowserView *view = nullptr;

    // The command as its menu item runs it (the window keeps entry commands off without a
    // selection; the command still guards itself).
    void trigger(const char *name)
    {
        // The name must be one the window knows, as the result is used without a null check.
        // QAction::trigger() does nothing on an explicitly disabled action, so the action is
        // enabled first.
        QAction *action = window->action(QString::fromLatin1(name));
        action->setEnabled(true);
        action->trigger();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        interaction = bed.sharedInteraction();
        window = &bed.mainWindow();
        view = bed.openTab(bed.definition(QStringLiteral("Tree")));
        QVERIFY(view);
    }
    void cleanupTestCase() { bed.finish(); }

    void withoutSelectionAsksForOne()
    {
        // clearSelection() leaves the tree's current index as it was, so only the selection is
        // gone here.
        view->entryTree()->clearSelection();
        // Drops messages recorded earlier, so that the comparison below sees exactly one message
        // per command, in order.
        interaction->clear();
        trigger("upTreeOperationAction");
        trigger("copyEntryAsLdifAction");
        QCOMPARE(interaction->told(), (QStringList{QStringLiteral("Select an Entry: Please select an Entry"),
                                                   QStringLiteral("Select an Entry: Please select an Entry")}));
    }

    void upCopyAndRefreshWorkOnTheTree()
    {
        QTreeView *tree = view->entryTree();
        const QModelIndex root = tree->model()->index(0, 0);
        tree->expand(root);
        QTRY_VERIFY(tree->model()->rowCount(root) > 0);
        const QModelIndex child = tree->model()->index(0, 0, root);
        tree->setCurrentIndex(child);
        // Must be checked before trigger(), which switches the action on itself and would hide a
        // command the window left disabled.
        QTRY_VERIFY(window->action(QStringLiteral("refreshAction"))->isEnabled());
        trigger("refreshAction");
        QTRY_VERIFY(tree->model()->rowCount(root) > 0);

        // Looked up afresh from the model, because a plain QModelIndex is not meant to be kept
        // across model changes.
        tree->setCurrentIndex(tree->model()->index(0, 0, tree->model()->index(0, 0)));
        trigger("upTreeOperationAction");
        QCOMPARE(tree->currentIndex(), tree->model()->index(0, 0));

        // Emptied first so that text left from before cannot pass the check. Up has just moved to
        // the top row, hence the expected dc=example,dc=com.
        QGuiApplication::clipboard()->clear();
        trigger("copyEntryAsLdifAction");
        QTRY_VERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("dn: dc=example,dc=com")));
    }

    void propertiesOfTheSelectedEntry()
    {
        browser::properties::ui::registerPropertyDialogs();
        QTreeView *tree = view->entryTree();
        tree->setCurrentIndex(tree->model()->index(0, 0));
        QString title;
        // The handler is set before the trigger, so it is already waiting if the dialog runs its
        // own event loop and holds up trigger().
        test::whenShown<browser::properties::ui::EntryPropertiesDialog>(
            [&title](browser::properties::ui::EntryPropertiesDialog *dialog) {
                title = dialog->windowTitle();
                dialog->close();
            });
        trigger("viewPropertiesTreeOperationAction");
        QTRY_VERIFY2(title.contains(QStringLiteral("dc=example,dc=com")), qPrintable(title));
    }

    // Another inner tab in front: the commands do nothing.
    void otherInnerTabDoesNothing()
    {
        QTabWidget *folder = view->tabFolder();
        // Ends as the index of the last tab with another caption, or stays -1 when there is none.
        int other = -1;
        for (int i = 0; i < folder->count(); ++i) {
            if (folder->tabText(i) != browser::ui::OmbrelBrowserView::tableViewCaption)
                other = i;
        }
        if (other < 0)
            QSKIP("the tab has no other inner tab");
        folder->setCurrentIndex(other);
        // With nothing selected the command would ask for an entry if it got past its check of the
        // front tab, so an empty message list shows that it stopped there.
        view->entryTree()->clearSelection();
        interaction->clear();
        trigger("upTreeOperationAction");
        QVERIFY(interaction->told().isEmpty());
        folder->setCurrentIndex(0);
    }
};

QTEST_MAIN(tst_EntryTreeMainCommands)
#include "tst_EntryTreeMainCommands.moc"
