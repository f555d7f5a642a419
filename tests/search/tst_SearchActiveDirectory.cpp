// test-labels: gui ad
// The search windows against a Samba AD domain controller: the tree picker's search row
// starts with sAMAccountName, and result tabs show what the server finds.
#include "AdFixture.h"
#include "CreatedBetween.h"
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "search/ui/BrowseSearchBase.h"
#include "search/ui/SearchResultTab.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

using namespace ombrel;
using search::ui::BrowseSearchBase;
using search::ui::SearchResults;
using search::ui::SearchResultTab;

// Checks account lookup, creation-time filtering and result counting against one live directory.
// The set-up slot builds a single administrator browser over LDAPS, and all three cases work
// through it, so none of them connects for itself. The expected values come from the fixture's
// test unit and its users, not from fixed numbers. Searches that run in the background are polled
// until they finish before their results are read.
class tst_SearchActiveDirectory : public QObject
{
    Q_OBJECT

    test::AdFixture ad;
    test::KeyStoreHome home;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    std::shared_ptr<browser::OmbrelBrowser> browser;

private Q_SLOTS:
    void initTestCase()
    {
        // Skipping here skips every case, so a machine without the domain controller reports a
        // skip and not a failure.
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        interaction = test::ScriptedInteraction::install();
        // The answer is in place before the LDAPS connection is made, so a certificate question
        // raised while connecting needs no user.
        interaction->setDefaultCertificateAnswer(messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
        singletons::ReadWriteFileSingleton::resetForTesting();
        auto definition = ad.adminOverLdaps(QStringLiteral("AD"));
        auto conn = connection::OmbrelConnection().CreateLdapConnection(definition, {});
        browser = browser::OmbrelBrowser::create(definition, conn, false, false);
        browser->loadSchema();
        QVERIFY(browser->checkIfActiveDirectory());
    }

    void cleanupTestCase()
    {
        SearchResults::closeAll();
        shell::OmbrelMainApp::reset();
    }

    // Find Now with the defaults sends (sAMAccountName=*) and lists the accounts found.
    void pickerFindsAccounts()
    {
        BrowseSearchBase picker(nullptr, nullptr, browser);
        QCOMPARE(picker.lookForCombo()->currentText(), QStringLiteral("sAMAccountName"));
        // The picker may still be loading after it is built. Waiting that out first makes the
        // second wait belong to the search alone.
        QTRY_VERIFY(!picker.isLoading());
        picker.findNow();
        QCOMPARE(picker.lastSearchFilter(), QStringLiteral("(sAMAccountName=*)"));
        QTRY_VERIFY(!picker.isLoading());
        // The search's results are read from the last top-level item, whose children carry their
        // DN in the user role of column 0.
        QTreeWidgetItem *results = picker.tree()->topLevelItem(picker.tree()->topLevelItemCount() - 1);
        QStringList dns;
        for (int i = 0; i < results->childCount(); ++i)
            dns << results->child(i)->data(0, Qt::UserRole).toString();
        // The filter matches any entry with an account name, so extra results are fine; only a
        // missing test user fails.
        for (const QString &dn : ad.userDns())
            QVERIFY2(dns.contains(dn, Qt::CaseInsensitive), qPrintable(dn));
    }

    // Created > Between around today lists the unit made just now: the window writes times the
    // controller compares rightly (UTC with "Z"); a window in the past lists none of it.
    void createdBetweenListsWhatWasMadeToday()
    {
        const QString ou = QStringLiteral("OU=Made Between,") + ad.ouDn();
        browser->getConn()->add(
            ldap::LDAPEntry(ou, {ldap::LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("organizationalUnit"))}));
        // One instant anchors both windows. The day on either side of it leaves room for clock
        // differences with the controller.
        const QDateTime now = QDateTime::currentDateTime();
        const QStringList today = test::createdBetween(browser->getConn(), browser->connectionName(), ad.ouDn(), true,
                                                       now.addDays(-1), now.addDays(1));
        QVERIFY2(today.contains(ou.toLower()), qPrintable(today.join('\n')));
        // This window closed 19 years ago, so an empty list proves that the bounds really filter;
        // the first check alone would also pass if they were ignored.
        const QStringList past = test::createdBetween(browser->getConn(), browser->connectionName(), ad.ouDn(), true,
                                                      now.addYears(-20), now.addYears(-19));
        QVERIFY2(past.isEmpty(), qPrintable(past.join('\n')));
    }

    // A result tab over the domain: the users of the test OU, counted.
    void resultTab()
    {
        search::SearchRun::Request request;
        request.base = ad.ouDn();
        request.scope = 2;
        // Computer accounts in Active Directory also carry the user class, so they are excluded
        // explicitly.
        request.filter = QStringLiteral("(&(objectClass=user)(!(objectClass=computer)))");
        request.attributes = {QStringLiteral("*")};
        SearchResultTab *tab = SearchResults::open(browser, QStringLiteral("Search Results"), request);
        QTRY_VERIFY(tab->isFinished());
        QVERIFY2(tab->outcome().error.isEmpty(), qPrintable(tab->outcome().error));
        // The unit may hold more users than the fixture lists, so this is a lower bound.
        QVERIFY(tab->outcome().entries.size() >= ad.userDns().size());
        QCOMPARE(tab->statusLabel()->text(), SearchResultTab::countText(tab->outcome().entries.size(), false));
    }
};

QTEST_MAIN(tst_SearchActiveDirectory)
#include "tst_SearchActiveDirectory.moc"
