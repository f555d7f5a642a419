#pragma once

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPException.h"
#include "util/misc/LdapItem.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
class LDAPSearchResults;
class ValueList;
}

namespace ombrel::browser {

class OmbrelBrowser;

// Reads one level of the entry tree on a worker thread: the children of a base (a paged
// search with a paged-results control of its own, read entry by entry and sorted once) or
// the naming contexts of the root DSE. Everything runs on the session of the browser that
// started the read, never on the tab in front.
class LevelReader
{
public:
    struct Request
    {
        QString base;
        int scope = 1;
        QString filter = QStringLiteral("(objectClass=*)");
        QStringList attributes;
        // The most entries asked of the server (0: no limit).
        int maxResults = 1000;
        // Page size; 0 reads without paging.
        int pageSize = 0;
        std::optional<QStringList> controlOids;
    };

    struct Result
    {
        QList<util::misc::LdapItem> items;
        // Entries read when the server's size limit stopped the search.
        std::optional<int> sizeLimitAt;
        // Read errors worth reporting (neither the size limit nor quiet ones).
        QList<ldap::LDAPException> readErrors;
        // The error that ended the read outside the entries (the request itself failed).
        std::optional<ldap::LDAPException> failure;
        bool cancelled = false;
    };

    // Called for the first entry and for every entry whose index i (from 0) has i % 50 == 1.
    using Progress = std::function<void(int index, const QString &dn)>;

    // What the level read takes of one entry read in place, its attributes handed over one by
    // one (LDAPSearchResults::nextInPlace): the item's child flag as DCEUtil::childFlag gives
    // it and what getEntryType decides the type from, the objectClass values copied into a
    // buffer of its own that the next entry reuses. The first attribute of each name counts,
    // as LDAPEntry::getAttribute finds it; names are compared without letter case.
    class ItemFacts
    {
    public:
        // Which account attributes count: those of Active Directory or of AD LDS.
        ItemFacts(bool activeDirectory, bool adam) : m_activeDirectory(activeDirectory), m_adam(adam) {}
        ItemFacts(const ItemFacts &) = delete;
        ItemFacts &operator=(const ItemFacts &) = delete;

        // Before each entry.
        void start();
        void take(const QString &name, const ldap::ValueList &values);
        std::optional<QString> childFlag() const;
        // Valid until the next start().
        OmbrelBrowser::EntryTypeFacts facts;

    private:
        const bool m_activeDirectory;
        const bool m_adam;
        std::optional<bool> m_flagsContainer;         // what "entryFlags" says, when carried
        std::optional<bool> m_subordinatesContainer;  // what "hasSubordinates" says
        QByteArray m_classBytes;
        // The names as the entries so far spelled them.
        QString m_flagsName;
        QString m_subordinatesName;
        QString m_classesName;
        bool m_uacSeen = false;
        bool m_lockoutSeen = false;
        bool m_disabledSeen = false;
        bool m_autoLockedSeen = false;
    };

    explicit LevelReader(std::shared_ptr<OmbrelBrowser> browser);

    // The entries one level below the base, in LdapItem order, each with its child flag and
    // entry type.
    Result readLevel(const Request &request, const Progress &progress = {});
    // The naming contexts of the root DSE with the empty text as parent, in LdapItem order.
    // With useCache, a list read before on this browser is returned without a search, and a
    // complete read is stored for next time.
    Result readNamingContexts(bool useCache, const Progress &progress = {});

    // Stops the read from another thread: the running search is broken off and the reader
    // returns what it has read.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

    // The text of the maximum-results field as a number; throws std::invalid_argument for a
    // text that is no decimal number.
    static int parseMaxResults(const QString &text);
    // The first RDN of a DN for the tree (escaped commas shown as plain commas); DNs without a
    // comma unchanged.
    static QString displayName(const QString &dn);
    // Puts the items in LdapItem order (DNs compared ignoring letter case, then as they are
    // written), exactly as sorting them with that order does, ties included. The part of each
    // DN that usually decides is case-folded once beforehand instead of at every comparison.
    static void sortItems(QList<util::misc::LdapItem> &items);

private:
    std::shared_ptr<ldap::LDAPConnection> session() const;

    std::shared_ptr<OmbrelBrowser> m_browser;
    std::atomic<bool> m_cancelled{false};
    mutable QMutex m_sessionMutex;
    std::shared_ptr<ldap::LDAPConnection> m_running;
};

} // namespace ombrel::browser
