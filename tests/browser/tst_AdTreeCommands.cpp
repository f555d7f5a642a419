// test-labels: gui ad
// The entry tree's in-place rename on a Samba domain controller, with names the DC writes with
// its own escapes (a leading "\#", "\+", "\,", a trailing "\ "): F2 and the typed keys rename
// to the value the text means, read back with ldapsearch; the editor starts from the RDN as it
// reads back, and the name written is the one ldapmodrdn writes for the same text.
#include "AdFixture.h"
#include "KeyStoreHome.h"
#include "ReadBack.h"
#include "ScriptedInteraction.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPDN.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "progressmonitor/ui/TreeOperations.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QLineEdit>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::EntryTreeModel;
using browser::ui::OmbrelBrowserView;
using shell::ui::OmbrelMainAppWindow;

// Renames entries by keyboard in the real main window and judges the result with the OpenLDAP
// command line tools, so a mistake in the program's own DN handling cannot hide itself.
// initTestCase() creates the contacts, opens one browser tab and expands the tree down to them;
// the tests share that window and tree. Renames run in the background, so the tests poll the
// server for the new name, and cleanup() waits for the operation windows to close before the next
// row starts. Each data row uses up the contact made for it, so a row cannot run twice on the same
// entries.
class tst_AdTreeCommands : public QObject
{
    Q_OBJECT

    test::AdFixture ad;
    test::KeyStoreHome home;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    std::unique_ptr<OmbrelMainAppWindow> window;
    // Points into the window and is not owned here; it must not be used after cleanupTestCase()
    // has reset the window.
    OmbrelBrowserView *view = nullptr;

    // Values that a name reads differently when its escapes are undone twice.
    static QList<QByteArray> hardNames()
    {
        // These are C++ literals, so "dir\\41b" is the value dir\41b. Undoing escapes once too
        // often would read \41 as "A" and give dirAb; in Share\2024 the \20 would become a blank.
        // The others cover a comma, backslashes alone and at the end, and a leading blank.
        return {"bs,x", "dir\\41b", "Share\\2024", "\\\\", "back\\", " lead"};
    }

    // The editor opened with F2 over the item, or nullptr.
    QLineEdit *openEditor(const QModelIndex &at)
    {
        QTreeView *tree = view->entryTree();
        // F2 edits the current item, so the item has to be made current first.
        tree->setCurrentIndex(at);
        QTest::keyClick(tree, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        // The view puts its editor into the viewport. One from an earlier rename may still be
        // there waiting for its deletion, so only a visible editor counts.
        for (QLineEdit *e : tree->viewport()->findChildren<QLineEdit *>()) {
            if (e->isVisibleTo(tree))
                editor = e;
        }
        return editor;
    }

    // The entries below the OU whose cn is the value, as ldapsearch reads them from the DC.
    QByteArray entriesNamed(const char *name, const QByteArray &cn) const
    {
        QByteArray filterValue;
        for (const char c : cn)
            filterValue += QByteArray("()*\\").contains(c) ? "\\" + QByteArray(1, c).toHex() : QByteArray(1, c);
        // With -LLL the tool prints no comments, so an empty output means that no entry matched.
        // The tests use that as their check for absence.
        return ad.runLdapTool(QStringLiteral("ldapsearch"), ad.adminBindArgs() + QStringList{"-LLL", "-b", ou(name), "-s",
                                                                                               "one", "(cn=" + filterValue + ")", "cn"})
            .out;
    }

    QString ou(const char *name) const { return QStringLiteral("OU=%1,").arg(QLatin1String(name)) + ad.ouDn(); }
    EntryTreeModel *model() const { return view->entryModel(); }

    // The item of the entry, its DN compared as a DN (the tree keeps the DC's spelling).
    QModelIndex item(const QString &dn, const QModelIndex &from = {}) const
    {
        // Searches depth first through the rows the model holds now and loads nothing itself. An
        // entry below a node that was not expanded is therefore not found, and the result is an
        // invalid index.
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

    void expand(const QString &dn)
    {
        const QModelIndex at = item(dn);
        QVERIFY2(at.isValid(), qPrintable(dn));
        view->treeExpandItem(at);
        // The item is looked up anew on each try, because an index taken before the children
        // arrived may no longer be valid.
        QTRY_VERIFY_WITH_TIMEOUT(model()->itemData(item(dn), QStringLiteral("AlreadyExpanded")).toBool(), 20000);
    }

    // The path from the tree's top down to dn, expanded level by level.
    void expandDownTo(const QString &dn)
    {
        // Cuts one RDN off per round and puts the rest in front, so the list starts at the top:
        // for OU=Names,DC=a,DC=b it holds DC=b, then DC=a,DC=b, then the whole DN. It splits at
        // every comma, so the DNs passed here must not contain an escaped one.
        QStringList chain;
        for (QString d = dn; !d.isEmpty(); d = d.section(QLatin1Char(','), 1))
            chain.prepend(d);
        for (const QString &d : std::as_const(chain)) {
            // Suffixes above the tree's root, like DC=b, have no item and are passed over. The
            // order from the top matters, since a level can be found only after its parent was
            // expanded.
            if (item(d).isValid())
                expand(d);
        }
    }

    // The cn values of the entry as ldapsearch reads them from the DC; empty when it is absent.
    QList<QByteArray> cnOf(const QString &dn) const
    {
        const test::ProcessResult r = ad.runLdapTool(
            QStringLiteral("ldapsearch"), ad.adminBindArgs() + QStringList{"-LLL", "-b", dn, "-s", "base", "cn"});
        return test::ldifValues(r.out, "cn");
    }

    void addContact(const QString &parent, const QByteArray &cn)
    {
        // Escapes by hand, so these entries do not depend on the program's own escapeValue(). It
        // covers what the names passed here need: #pre becomes \#pre and pre+plus becomes
        // pre\+plus.
        QByteArray rdn = cn;
        rdn.replace(',', "\\,").replace('+', "\\+");
        if (rdn.startsWith('#'))
            rdn.prepend('\\');
        // The backslash goes in front of the last blank, since an unescaped blank at the end of a
        // value would be dropped.
        if (rdn.endsWith(' '))
            rdn.insert(rdn.size() - 1, '\\');
        // The double colon announces base64, which keeps the LDIF reader from altering blanks or
        // special characters in the name.
        const QByteArray ldif = "dn:: " + ("CN=" + rdn + "," + parent.toUtf8()).toBase64()
                                + "\nobjectClass: contact\ncn:: " + cn.toBase64() + "\n\n";
        const test::ProcessResult r = ad.runLdapTool(QStringLiteral("ldapadd"), ad.adminBindArgs(), ldif);
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        interaction = test::ScriptedInteraction::install();
        // This test pins no certificate, so the answer has to be set before the connection below
        // is made.
        interaction->setDefaultCertificateAnswer(messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
        singletons::ReadWriteFileSingleton::resetForTesting();
        browser::ui::registerBrowserCommands();

        // "Names" holds the contacts for renameTyped(). "R1" and "R2" hold equal twins: the
        // program renames the one, ldapmodrdn the other.
        for (const char *name : {"Names", "R1", "R2"}) {
            const QByteArray ldif = "dn: " + ou(name).toUtf8() + "\nobjectClass: organizationalUnit\n\n";
            const test::ProcessResult r = ad.runLdapTool(QStringLiteral("ldapadd"), ad.adminBindArgs(), ldif);
            QVERIFY2(r.exitCode == 0, r.err.constData());
        }
        for (const QByteArray &cn : QList<QByteArray>{"#pre", "pre+plus", "esc", "trail", "comma"})
            addContact(ou("Names"), cn);
        for (const QByteArray &cn : hardNames()) {
            for (const char *twin : {"R1", "R2"}) {
                // The same value may exist in both OUs, because a name has to be unique only below
                // its parent.
                const QByteArray ldif = "dn:: "
                                        + ("CN=" + ldap::LDAPDN::escapeValue(QString::fromUtf8(cn)) + "," + ou(twin))
                                              .toUtf8()
                                              .toBase64()
                                        + "\nobjectClass: contact\ncn:: " + cn.toBase64() + "\n\n";
                const test::ProcessResult r = ad.runLdapTool(QStringLiteral("ldapadd"), ad.adminBindArgs(), ldif);
                QVERIFY2(r.exitCode == 0, r.err.constData());
            }
        }

        window = std::make_unique<OmbrelMainAppWindow>(OmbrelMainAppWindow::shellHeading);
        auto definition = ad.adminOverLdaps(QStringLiteral("AD"));
        auto conn = connection::OmbrelConnection().CreateLdapConnection(definition, {});
        auto tab = browser::OmbrelBrowser::create(definition, conn, false, false);
        tab->loadSchema();
        window->openBrowserTab(tab);
        view = window->currentFrame()->browserView();
        // The tree fills in the background; expanding can start only when its first row is there.
        QTRY_VERIFY_WITH_TIMEOUT(model()->rowCount() >= 1, 20000);
        expandDownTo(ou("Names"));
        // R1 lies beside "Names", so its parent is already open. R2 stays closed, as only the
        // command line tools touch it.
        expand(ou("R1"));
        // expandDownTo() silently passes over levels it cannot find, so this confirms that the
        // path was really opened.
        QVERIFY(item(ou("Names")).isValid());
    }
    void cleanup()
    {
        // The lambda is evaluated anew on each try. A finished operation window may remain as a
        // hidden child of the main window, so visibility decides, not existence.
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                for (auto *w : window->findChildren<progressmonitor::EntryOperationWindow *>())
                    if (w->isVisible())
                        return false;
                return true;
            }(),
            30000);
    }
    void cleanupTestCase()
    {
        window.reset();
        progressmonitor::TreeOperations::clear();
    }

    // F2, the keys, Enter: the DC holds the value the typed text means.
    void renameTyped_data()
    {
        QTest::addColumn<QString>("rdn");
        QTest::addColumn<bool>("append");  // typed after the shown name, else over it
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("newRdn");
        QTest::addColumn<QByteArray>("cn");
        QTest::newRow("leading hash, one added") << "CN=\\#pre" << true << "2" << "CN=\\#pre2" << QByteArray("#pre2");
        QTest::newRow("plus, one added") << "CN=pre\\+plus" << true << "2" << "CN=pre\\+plus2"
                                         << QByteArray("pre+plus2");
        // The typed text is a whole RDN in DN syntax, so a comma that belongs to the value needs
        // its backslash. The last column is the plain value without it.
        QTest::newRow("escaped comma typed") << "CN=esc" << false << "CN=Esc\\, Name" << "CN=Esc\\, Name"
                                             << QByteArray("Esc, Name");
        QTest::newRow("escaped trailing blank typed") << "CN=trail" << false << "CN=tail\\ " << "CN=tail\\ "
                                                      << QByteArray("tail ");
        // \2C is the hex form of a comma. The new DN is written with "\," here, yet means the same
        // value.
        QTest::newRow("hex pair typed") << "CN=comma" << false << "CN=Comma\\2C Name" << "CN=Comma\\, Name"
                                        << QByteArray("Comma, Name");
    }
    void renameTyped()
    {
        QFETCH(QString, rdn);
        QFETCH(bool, append);
        QFETCH(QString, keys);
        QFETCH(QString, newRdn);
        QFETCH(QByteArray, cn);
        QTreeView *tree = view->entryTree();
        const QString oldDn = rdn + QLatin1Char(',') + ou("Names");
        QVERIFY2(item(oldDn).isValid(), qPrintable(oldDn));
        tree->setCurrentIndex(item(oldDn));
        QTest::keyClick(tree, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : tree->viewport()->findChildren<QLineEdit *>()) {
            if (e->isVisibleTo(tree))
                editor = e;
        }
        QVERIFY(editor);
        // End drops the selection and puts the cursor behind the shown name, so the keys are
        // added. Ctrl+A selects the whole text, so the keys replace it, including the "CN=".
        QTest::keyClick(editor, append ? Qt::Key_End : Qt::Key_A, append ? Qt::NoModifier : Qt::ControlModifier);
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
        const QString newDn = newRdn + QLatin1Char(',') + ou("Names");
        QTRY_VERIFY_WITH_TIMEOUT(!cnOf(newDn).isEmpty(), 20000);
        // Exactly one value is expected: the old cn must go with the old name and not stay as a
        // second value.
        QCOMPARE(cnOf(newDn), QList<QByteArray>{cn});
        // The old DN must be gone, which shows that the entry was renamed and not copied.
        QVERIFY(cnOf(oldDn).isEmpty());
    }

    // F2, "2" added to the editor's text, Enter: the DC holds the name that ldapmodrdn gives the
    // twin entry for the same text, which is the name the user meant (the value with "2").
    void renameAsLdapmodrdn_data()
    {
        QTest::addColumn<QByteArray>("cn");
        for (const QByteArray &cn : hardNames())
            QTest::newRow(cn.constData()) << cn;
    }
    void renameAsLdapmodrdn()
    {
        QFETCH(QByteArray, cn);
        const QString rdn = QStringLiteral("CN=") + ldap::LDAPDN::escapeValue(QString::fromUtf8(cn));
        const QModelIndex at = item(rdn + QLatin1Char(',') + ou("R1"));
        QVERIFY2(at.isValid(), qPrintable(rdn));
        QLineEdit *editor = openEditor(at);
        QVERIFY(editor);
        // Taken before Enter closes the editor. It is the full text the program will commit,
        // escapes included, and is later handed to ldapmodrdn unchanged.
        const QString typed = editor->text() + QStringLiteral("2");
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_2);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!entriesNamed("R1", cn + "2").isEmpty(), 20000);
        QVERIFY(entriesNamed("R1", cn).isEmpty());

        // -r removes the old RDN value, so the twin too ends up with a single cn and the two
        // results can be compared.
        const test::ProcessResult theirs = ad.runLdapTool(
            QStringLiteral("ldapmodrdn"), ad.adminBindArgs() + QStringList{"-r", rdn + QLatin1Char(',') + ou("R2"), typed});
        QVERIFY2(theirs.exitCode == 0, theirs.err.constData());
        const QByteArray program = entriesNamed("R1", cn + "2");
        const QByteArray tool = entriesNamed("R2", cn + "2");
        // Checked against the expected value first, then against the tool; agreement alone would
        // also pass if both had stored a wrong name.
        QCOMPARE(test::ldifValues(program, "cn"), QList<QByteArray>{cn + "2"});
        QCOMPARE(test::ldifValues(program, "cn"), test::ldifValues(tool, "cn"));
        const QString newDn = QString::fromUtf8(test::ldifValues(program, "dn").value(0));
        const QString toolDn = QString::fromUtf8(test::ldifValues(tool, "dn").value(0));
        // Only the RDNs are compared, since the parents differ (R1 and R2), and in normalized
        // form, so that two spellings of the same escape count as equal.
        QCOMPARE(ldap::LDAPDN::normalize(ldap::LDAPDN::rdnText(newDn)), ldap::LDAPDN::normalize(ldap::LDAPDN::rdnText(toolDn)));
        // The tree names the entry by its new DN.
        QTRY_VERIFY_WITH_TIMEOUT(item(newDn).isValid(), 20000);
    }
};

QTEST_MAIN(tst_AdTreeCommands)
#include "tst_AdTreeCommands.moc"
