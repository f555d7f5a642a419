#pragma once

#include "export/ExportSource.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSearchConstraints.h"
#include "progressmonitor/Job.h"
#include "util/AtomicFileWriter.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::progressmonitor {
class JobMonitor;
}
namespace ombrel::sql {
class PageObject;
}

namespace ombrel::export_ {

// The search of an export: a base (absent, empty or exactly "RootDSE": every naming context
// of the server, one after another, into the same file), scope, filter, attributes, the entry
// count limit (decimal text; 0 or no number: none) and the OIDs of controls sent critical
// without a value.
struct ExportSearch
{
    std::optional<QString> base;
    int scope = 2;
    QString filter = QStringLiteral("(objectClass=*)");
    QStringList attributes;
    QString entryCountLimit = QStringLiteral("0");
    QStringList controlOids;
    // Sends the show-deleted control (critical) before the paging control.
    bool showDeleted = false;

    bool searchesNamingContexts() const;
    int limit() const;
    // Whether the entries read may carry password values: the attributes ask for every user
    // attribute (none named, or "*") or name a password attribute (userPassword, unicodePwd
    // and those bound to a password editor). A file of such an export is its owner's alone.
    bool mayHoldPasswords() const;

    // The page size an export reads with: the settings' when paging is on, 0 (one piece)
    // when it is off or the server is eDirectory.
    static int pageSize(bool eDirectory);
    // The constraints of one page: the entry count limit, no referral followed, aliases not
    // dereferenced, the controls (critical, without a value), then the paging control with
    // the cookie when pageSize is not 0.
    ldap::LDAPSearchConstraints pageConstraints(int pageSize, const QByteArray &cookie) const;

    // The search of an export wizard: the definition's base, scope flags, filter, attribute
    // names and entry count limit.
    static ExportSearch fromConnectionDO(const connection::ConnectionDO &definition);
    // The search of a SELECT statement with the entry count limit and the OIDs of its
    // "add ldapcontrols(...)" clause (markers taken out), sent on every road. A saved task
    // (unattended) also sends the show-deleted control when the filter holds "isDeleted="
    // (exactly so) and the OIDs do not name it. A FROM of "RootDSE" searches every naming
    // context, on a connection with a base DN too.
    static ExportSearch fromPageObject(const sql::PageObject &page, const QString &entryCountLimit,
                                       const QStringList &controlOids, bool unattended);
};

// The shape every export shares: open the output, search (paged with a control of the search's
// own, page size from the settings, none against eDirectory), hand each entry to the format,
// then finish the file. The file is written beside the target and takes its place only when
// complete: a cancel or a failure leaves an existing target untouched and no partial file.
// A file that cannot be written (a full disk) fails the job at once, with the target, the
// system's cause and the number of entries lost ("Cannot write /x/a.ldif: No space left on
// device. 22 entries were not written; the old file was left as it was.").
//
// How a search ends decides the export's outcome, here and nowhere else, for every format and
// for the window and the unattended run alike:
// - the search ran to its end, or stopped at the export's own entry count limit: the export
//   did what was asked; the file is written and no error is kept;
// - a limit of the server (size or time limit, an administrative limit) ended it before: the
//   file is written with the entries received and directoryError() holds the server's text;
// - a base that does not exist (32) or a refused critical control (12) on the first page ends
//   that base's search quietly (a file of the header alone when nothing else is found);
// - any other directory error is a refused search: the export fails with the server's
//   reason, nothing it received reaches the file and an existing target stays as it was;
// - a lost connection (server down, connect error, or a server silent for longer than the
//   reply bound) fails it likewise ("The connection to 127.0.0.1:389 was lost after 329
//   entries.").
// Progress goes to the listener, from the worker thread.
class ExportJob : public progressmonitor::Job
{
public:
    struct Listener
    {
        // The search starts; the bar's maximum.
        std::function<void(int maximum)> started;
        // "Processing Entry #n : <dn>" for entries 1, 301, 601 ...
        std::function<void(const QString &text)> progress;
        // The search is over and the file is being finished.
        std::function<void()> finalizing;
        // The bar's maximum changes while the search runs (a format that writes a page at
        // its end sets it to the entries of the page); not called once a cancel was asked.
        std::function<void(int maximum)> maximum;
    };

    ExportJob(const QString &title, const QString &fileName, const ExportSearch &search, const ExportSource &source);

    QString name() const override { return m_title; }
    // The title of the box that shows a failure of the export.
    virtual QString errorTitle() const { return QStringLiteral("Error Occured"); }
    void run(progressmonitor::JobMonitor &monitor) override;
    // The window shows the outcome itself.
    void reportFailure(std::exception_ptr) override {}

    void setListener(const Listener &listener) { m_listener = listener; }
    // Set before the job starts; a window adds to what another set.
    const Listener &listener() const { return m_listener; }

    QString fileName() const { return m_fileName; }
    // How every format writes the export's file: its folders made, and for the owner alone
    // when the search may read password values.
    util::AtomicFileWriter::Options fileOptions() const;
    int count() const { return m_count.load(); }
    // The records that reached the file (a format may leave found entries out).
    virtual int exported() const { return count(); }
    // What did not reach the file although the export succeeded, named for the user; empty
    // when everything was written. Read after the job has ended.
    virtual QString leftOutNote() const { return {}; }
    // The message of the limit that ended the search early (the server's, or a format's own
    // such as a full sheet); empty when none.
    QString directoryError() const;
    // Its result code; 0 when none.
    int directoryErrorCode() const;
    // Whether the search ended at the export's own entry count limit: the file is whole, and
    // a status line may still say that more entries were there.
    bool stoppedAtEntryCountLimit() const { return m_stoppedAtEntryCountLimit.load(); }
    bool fileCreated() const { return m_created.load(); }
    const ExportSource &source() const { return m_source; }
    const ExportSearch &search() const { return m_search; }

    static constexpr const char *SHOW_DELETED_OID = "1.2.840.113556.1.4.417";

protected:
    // Opens the output (first step of the worker).
    // A file that cannot be written throws util::AtomicFileWriter::Failure from open(),
    // write() and commit().
    virtual void open() = 0;
    virtual void write(const ldap::LDAPEntry &entry) = 0;
    // A page of results has been handed to write() (every page, also the only one of a search
    // without paging); called once more after the last base, before the file is finished,
    // also when a directory error ended the search early. Not called once a cancel was asked.
    // A format that collects a page before it writes it writes it here. An LDAPException
    // thrown here ends the search like a directory error (the rows written stay).
    virtual void pageEnd() {}
    // Tells the listener the bar's new maximum, unless a cancel was asked.
    void reportMaximum(int maximum);
    // Finishes the file at its place.
    virtual void commit() = 0;
    // Removes what was written.
    virtual void discard() = 0;
    // The search is over and the file is about to be finished: tells the listener. A format
    // that does more work before it writes (reads other servers, walks memberships) calls
    // it itself when it starts writing, and overrides this to do nothing.
    virtual void finalizing();
    // Whether a statement over the whole directory reads the server's naming contexts; a
    // format that gives no rows for it says false.
    virtual bool readsNamingContexts() const { return true; }
    // Whether a lost connection or a refused search fails the job (see above); a stage that
    // reads rows for a caller that judges them itself says false, and gets either as a
    // directory error.
    virtual bool failsOnBrokenSearch() const { return true; }
    // The failure of an export whose connection was lost: a connect error (91) whose message
    // names the server and the entries received; the silence bound's own failure as it is.
    ldap::LDAPException connectionLost(const ldap::LDAPException &cause) const;

private:
    // False when the export is to stop (cancelled or a directory error).
    bool searchBase(const QString &base, progressmonitor::JobMonitor &monitor);
    // pageEnd(), a file that cannot take more failing the export as for write().
    void endPage();
    // The failure of a file that lost `notWritten` entries.
    util::OmbrelException lostEntries(const util::AtomicFileWriter::Failure &failure, int notWritten) const;

    QString m_title;
    QString m_fileName;
    ExportSearch m_search;
    ExportSource m_source;
    Listener m_listener;
    // The monitor of the run in progress (worker thread only); null outside run().
    progressmonitor::JobMonitor *m_monitor = nullptr;
    std::atomic<int> m_count{0};
    std::atomic<bool> m_created{false};
    mutable QMutex m_mutex;
    QString m_directoryError;
    int m_directoryErrorCode = 0;
    std::atomic<bool> m_stoppedAtEntryCountLimit{false};
};

} // namespace ombrel::export_
