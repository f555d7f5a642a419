#include "LdapCopyPasteEntryProgress.h"

#include "CopySourceReader.h"
#include "EntryDnRewriter.h"
#include "EntryTreePort.h"
#include "JobMonitor.h"

#include "browser/OmbrelBrowser.h"
#include "editors/add/util/CreateAttributeList.h"
#include "ldap/CancelScope.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPDN.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/Messages.h"
#include "messagebox/NewNamePrompt.h"
#include "messagebox/OverwritePrompt.h"
#include "novell/CopyContainerThread.h"
#include "novell/DeleteContainerThread.h"
#include "novell/SubtreeReads.h"
#include "util/OmbrelException.h"

#include <ldap.h>

#include <QScopeGuard>

#include <deque>
#include <functional>

namespace ombrel::progressmonitor {

using editors::add::EntryDO;
using ldap::LDAPException;

namespace {

// Reads of the entries of a walk: alias and referral objects are read as themselves (an alias
// read with dereferencing would give the aliased entry's attributes under the alias's name).
ldap::LDAPSearchConstraints unlimited(const ldap::LDAPConnection &connection)
{
    return connection.getSearchConstraints().forSubtreeWalk();
}

// The attribute values an RDN names (type -> value), as libldap parses it.
QList<QPair<QString, QByteArray>> rdnValues(const QString &rdn)
{
    QList<QPair<QString, QByteArray>> out;
    const QByteArray utf8 = rdn.toUtf8();
    ::LDAPDN parsed = nullptr;
    if (utf8.contains('\0') || ldap_str2dn(utf8.constData(), &parsed, LDAP_DN_FORMAT_LDAPV3) != LDAP_SUCCESS)
        return out;
    const auto release = qScopeGuard([parsed] { ldap_dnfree(parsed); });
    if (!parsed || !parsed[0])
        return out;
    for (int a = 0; parsed[0][a]; ++a) {
        const LDAPAVA *ava = parsed[0][a];
        if (ava->la_flags & LDAP_AVA_BINARY)
            continue;
        out.append({QString::fromUtf8(ava->la_attr.bv_val, qsizetype(ava->la_attr.bv_len)),
                    QByteArray(ava->la_value.bv_val, qsizetype(ava->la_value.bv_len))});
    }
    return out;
}

bool sameValue(const QByteArray &a, const QByteArray &b)
{
    // The same bytes are the same value without decoding either (the usual case: the RDN
    // value as the entry holds it).
    return a == b || QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

// The source's attributes under the new DN. An entry that got another RDN loses the values
// its old RDN named and gets those of the new one, as a rename does: a copy named user13
// must not answer to user12 as well.
ldap::LDAPEntry entryUnder(const QString &newDn, const ldap::LDAPEntry &source)
{
    QList<ldap::LDAPAttribute> attributes = source.getAttributeSet();
    const QString oldRdn = EntryDnRewriter::firstRdn(source.getDN());
    const QString newRdn = EntryDnRewriter::firstRdn(newDn);
    if (!EntryDnRewriter::sameRdn(oldRdn, newRdn)) {
        for (const auto &[type, value] : rdnValues(oldRdn)) {
            for (qsizetype i = attributes.size() - 1; i >= 0; --i) {
                if (attributes.at(i).getBaseName().compare(type, Qt::CaseInsensitive) != 0)
                    continue;
                QList<QByteArray> kept;
                for (const QByteArray &v : attributes.at(i).getByteValueArray()) {
                    if (!sameValue(v, value))
                        kept.append(v);
                }
                if (kept.isEmpty())
                    attributes.removeAt(i);
                else
                    attributes[i] = ldap::LDAPAttribute(attributes.at(i).getName(), kept);
            }
        }
    }
    for (const auto &[type, value] : rdnValues(newRdn)) {
        bool present = false;
        // Read through a const view: the list stays shared with the source entry unless a
        // value is added.
        for (qsizetype i = 0; i < attributes.size(); ++i) {
            const ldap::LDAPAttribute &attribute = std::as_const(attributes).at(i);
            if (attribute.getBaseName().compare(type, Qt::CaseInsensitive) != 0)
                continue;
            present = true;
            bool has = false;
            for (const QByteArray &v : attribute.getByteValueArray())
                has = has || sameValue(v, value);
            if (!has)
                attributes[i].addValue(value);
        }
        if (!present)
            attributes.append(ldap::LDAPAttribute(type, QList<QByteArray>{value}));
    }
    return ldap::LDAPEntry(newDn, attributes);
}

QString identityOf(const ldap::LDAPEntry &entry)
{
    for (const char *name : {"entryUUID", "objectGUID", "nsUniqueId", "GUID"}) {
        if (const ldap::LDAPAttribute *a = entry.getAttribute(QLatin1String(name)); a && a->size() > 0)
            return QLatin1String(name) + QLatin1Char('=') + QString::fromLatin1(a->getByteValueArray().first().toHex());
    }
    return {};
}

const QStringList identityAttributes{QStringLiteral("entryUUID"), QStringLiteral("objectGUID"),
                                     QStringLiteral("nsUniqueId"), QStringLiteral("GUID")};

} // namespace

EntryOperationJob::Texts LdapCopyPasteEntryProgress::defaultTexts()
{
    return {QStringLiteral("Copy Entry"), QStringLiteral("Copy Operation in progress, please wait..."),
            QStringLiteral("Error occured while copying entry(es)")};
}

LdapCopyPasteEntryProgress::LdapCopyPasteEntryProgress(EntryOperationTarget target, EntryOperationTarget source,
                                                       Texts texts, QList<Selected> selected, QString pasteDn,
                                                       std::shared_ptr<EntryTreePort> targetTree)
    : SuperProgressBar(std::move(target), std::move(texts)),
      m_source(std::move(source)),
      m_selected(std::move(selected)),
      m_pasteDn(std::move(pasteDn)),
      m_targetTree(std::move(targetTree))
{
    setMaximum(100);
}

LdapCopyPasteEntryProgress::~LdapCopyPasteEntryProgress() = default;

void LdapCopyPasteEntryProgress::addToEntryVector(const EntryDO &entry)
{
    // Each DN once, at its first place (exact text, as the records compare).
    if (m_entryDns.contains(entry.dn))
        return;
    m_entryDns.insert(entry.dn);
    m_entryVector.append(entry);
}

void LdapCopyPasteEntryProgress::readSources()
{
    setStatus(QStringLiteral("Reading entry(ies), please wait...."));
    for (const Selected &s : std::as_const(m_selected)) {
        if (cancelled())
            return;
        if (!readsEntries())
            continue;
        novell::CopyContainerThread(*m_source.session, s.dn, *this, s.parentDn).run();
    }
}

void LdapCopyPasteEntryProgress::work()
{
    if (!m_source.session || !m_target.session)
        throw LDAPException::withMessage(LDAPException::CONNECT_ERROR,
                                         QStringLiteral("The connection the entries were copied from is not open"));
    m_pasteItemExpanded = m_targetTree && m_targetTree->isExpanded(m_pasteDn);
    for (const Selected &s : std::as_const(m_selected))
        addToEntryVector(EntryDO(s.dn, s.parentDn));
    readSources();
    setMaximum(int(m_entryVector.size()));
    setStatus(QStringLiteral("Copying entry(ies), please wait...."));
    m_sameConnection = m_source.sameServer(m_target);
    copyEntries();
    publishBuffer();
    updateTree();
    reportOutcome();
}

void LdapCopyPasteEntryProgress::copyEntries()
{
    if (readsEntries()) {
        // "ref" is operational: a referral object is copied with it or not at all.
        QStringList attributes{QStringLiteral("*"), QStringLiteral("ref")};
        attributes += identityAttributes;
        m_sourceReader = std::make_unique<CopySourceReader>(*m_source.session, unlimited(*m_source.session),
                                                            std::move(attributes), m_entryDns);
    }
    // The searches still running end with the copy.
    const auto endReads = qScopeGuard([this] { m_sourceReader.reset(); });
    if (!addsAhead()) {
        for (int i = 0; i < m_entryVector.size(); ++i) {
            if (cancelled() || m_failed)
                return;
            copyEntry(m_entryVector.at(i), i);
        }
        return;
    }
    // Each add waits a round trip for the server; siblings do not depend on each other, so a
    // few of them are sent before the first result is waited for. An entry is sent only when
    // no entry of the window could be above it (the window holds children of one parent
    // only), so a parent is always in place before its children are sent. Results are taken
    // in the order the adds were sent: the log, the counts and the questions asked about an
    // existing entry come in the same order as one add at a time.
    struct InFlight
    {
        CopyStep step;
        ldap::LDAPConnection::PendingAdd add;
    };
    std::deque<InFlight> inFlight;
    QString windowParent;
    const auto completeFront = [&] {
        InFlight f = std::move(inFlight.front());
        inFlight.pop_front();
        // An add that was sent gets a short grace after a Cancel (which stops sending more),
        // shared by the adds sent ahead: the count, the log and the tree then say what the
        // server made, and what it left unanswered is named.
        const ldap::CancelShield answerComes;
        // Once the server has left an add unanswered it is not answering: the adds sent with
        // it get a short grace each, not a bound of their own one after the other, so that
        // the summary comes within one bound.
        static const std::atomic<bool> notAnswering{true};
        std::optional<ldap::CancelScope> brief;
        if (requestsLeftUnanswered())
            brief.emplace(&notAnswering);
        if (m_failed) {
            // After a failure nothing new is sent; what was sent ahead is still counted and
            // logged before the failure is reported, and a second failure is not reported.
            completeCopy(f.step, [&] {
                try {
                    f.add.finish();
                    return true;
                } catch (const LDAPException &e) {
                    noteFailure(e, *m_target.session, QStringLiteral("the add of ") + f.step.newDn);
                    return false;
                }
            });
            return;
        }
        completeCopy(f.step, [&] {
            try {
                f.add.finish();
                return true;
            } catch (const LDAPException &e) {
                // A parent that was not in place yet cannot be, as the window is built; the add
                // is sent once more on its own rather than be failed on an ordering question.
                if (e.getResultCode() != LDAPException::NO_SUCH_OBJECT || cancelled())
                    throw;
            }
            return createStep(f.step);
        });
    };
    const auto drain = [&] {
        while (!inFlight.empty())
            completeFront();
    };
    m_holdFailure = true;
    const auto reportHeld = qScopeGuard([this] {
        m_holdFailure = false;
        if (m_heldFailure) {
            const auto [dn, failure] = *std::exchange(m_heldFailure, std::nullopt);
            reportCopyFailure(dn, failure);
        }
    });
    for (int i = 0; i < m_entryVector.size(); ++i) {
        if (cancelled() || m_failed)
            break;
        const EntryDO &entry = m_entryVector.at(i);
        const QString parent = EntryDnRewriter::parentDn(entry.dn);
        if (parent != windowParent)
            drain();
        else if (inFlight.size() >= kAddsAhead)
            completeFront();
        windowParent = parent;
        if (cancelled() || m_failed)
            break;
        auto step = prepareCopy(entry, i);
        if (!step)
            continue;
        std::optional<ldap::LDAPConnection::PendingAdd> add;
        try {
            // ManageDsaIT: a referral object is created as the entry it is.
            add.emplace(m_target.session->startAdd(entryUnder(step->newDn, *step->source),
                                                   {ldap::LDAPControl::manageDsaIT()}));
        } catch (const LDAPException &) {
            // Not sent: handled as one add at a time, its failure reported as such.
            drain();
            completeCopy(*step, [&] { return createStep(*step); });
            continue;
        }
        inFlight.push_back(InFlight{std::move(*step), std::move(*add)});
    }
    drain();
}

bool LdapCopyPasteEntryProgress::skipped(const QString &sourceDn) const
{
    for (const QString &no : m_noList) {
        if (EntryDnRewriter::isSameOrBelow(sourceDn, no))
            return true;
    }
    return false;
}

QString LdapCopyPasteEntryProgress::newDnFor(const EntryDO &entry) const
{
    // A renamed entry takes everything below it along: the deepest renamed ancestor decides.
    const QPair<QString, QString> *best = nullptr;
    int bestDepth = -1;
    for (const auto &pair : m_changedDN) {
        if (!EntryDnRewriter::isSameOrBelow(entry.dn, pair.first))
            continue;
        const int depth = int(EntryDnRewriter::rdns(pair.first).size());
        if (depth > bestDepth) {
            best = &pair;
            bestDepth = depth;
        }
    }
    if (best)
        return EntryDnRewriter::rebase(entry.dn, best->first, best->second).value_or(entry.dn);
    return EntryDnRewriter::rebase(entry.dn, entry.parentDn, m_pasteDn)
        .value_or(EntryDnRewriter::firstRdn(entry.dn) + QLatin1Char(',') + m_pasteDn);
}

std::optional<QString> LdapCopyPasteEntryProgress::askNewName(const QString &dn)
{
    if (cancelled())
        return std::nullopt;
    messagebox::NewNamePrompt::Question q;
    q.labelText = QStringLiteral("Enter a new name for entry DN: '") + dn + QLatin1Char('\'');
    q.textString = QStringLiteral("Copy of ") + EntryDnRewriter::firstRdnValue(dn);
    q.firstPart = EntryDnRewriter::firstRdnType(dn);
    q.parentDn = EntryDnRewriter::parentDn(dn);
    q.beforeDn = dn;
    q.cancelAllButtonString = cancelAllButton();
    const auto answer = messagebox::NewNamePrompt::current()->askNewName(q);
    if (answer == messagebox::NewNamePrompt::NewNameAnswer::Ok && !q.newDn.isEmpty())
        return q.newDn;
    if (answer == messagebox::NewNamePrompt::NewNameAnswer::CancelAll)
        monitor().cancel();
    return std::nullopt;
}

bool LdapCopyPasteEntryProgress::confirmDelete(const QString &dn, ldap::LDAPConnection &connection)
{
    if (cancelled())
        return true;
    try {
        return editors::add::util::CreateAttributeList::confirmEntryInDirectory(dn, connection, false);
    } catch (const LDAPException &) {
        return true;
    }
}

bool LdapCopyPasteEntryProgress::isSameEntryId(const QString &targetDn)
{
    const QString sourceId = m_sourceIdentity;
    if (sourceId.isEmpty())
        return false;
    try {
        const ldap::LDAPSearchConstraints c = unlimited(*m_target.session);
        return identityOf(m_target.session->read(targetDn, identityAttributes, &c)) == sourceId;
    } catch (const LDAPException &) {
        return false;
    }
}

bool LdapCopyPasteEntryProgress::add(const QString &newDn, const ldap::LDAPEntry &source)
{
    // Its answer gets a short grace after a Cancel, as every request that was sent.
    // ManageDsaIT: a referral object is created as the entry it is.
    const ldap::CancelShield answerComes;
    m_target.session->add(entryUnder(newDn, source), {ldap::LDAPControl::manageDsaIT()});
    return true;
}

std::optional<QString> LdapCopyPasteEntryProgress::sourceInside(const QString &targetDn) const
{
    if (!m_sameConnection)
        return std::nullopt;
    for (const Selected &s : m_selected) {
        if (EntryDnRewriter::isSameOrBelow(s.dn, targetDn))
            return s.dn;
    }
    for (const EntryDO &e : m_entryVector) {
        if (EntryDnRewriter::isSameOrBelow(e.dn, targetDn))
            return e.dn;
    }
    return std::nullopt;
}

void LdapCopyPasteEntryProgress::refuseOverwrite(const QString &targetDn, const QString &sourceDn)
{
    const QString text = QStringLiteral("Cannot overwrite entry DN:") + targetDn + QStringLiteral("\nIt holds the entry DN:")
                         + sourceDn + QStringLiteral(" that is to be ") + pastTense()
                         + QStringLiteral("; nothing was deleted.");
    messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error, texts().heading, text);
    // The entry the user asked to be overwritten was not: the run does not end as a success.
    monitor().reportError(std::make_exception_ptr(util::OmbrelException(text, text)));
}

bool LdapCopyPasteEntryProgress::wantsOverwrite(const QString &newDn)
{
    using Answer = messagebox::OverwritePrompt::OverwriteAnswer;
    Answer answer = Answer::Cancel;
    if (m_yesToAll) {
        answer = Answer::Yes;
    } else if (m_noToAll) {
        answer = Answer::No;
    } else if (!cancelled()) {
        answer = messagebox::OverwritePrompt::current()->askOverwrite(QStringLiteral("Ldap entry DN:") + newDn
                                                                      + QStringLiteral(" already exists, Overwrite?"));
        if (answer == Answer::YesToAll)
            m_yesToAll = true;
        if (answer == Answer::NoToAll)
            m_noToAll = true;
    }
    if (answer != Answer::Yes && answer != Answer::YesToAll)
        return false;
    // Deleting a target that holds a source would destroy what is being copied or moved.
    if (const auto inside = sourceInside(newDn)) {
        refuseOverwrite(newDn, *inside);
        return false;
    }
    return true;
}

bool LdapCopyPasteEntryProgress::overwrite(const QString &newDn)
{
    m_deletingItem = newDn;
    novell::DeleteContainerThread(*m_target.session, newDn, *this).run();
    if (confirmDelete(newDn, *m_target.session))
        return false;  // the old entry is still there: nothing is added, the tree keeps it
    if (m_targetTree)
        m_targetTree->removeItem(newDn);
    m_deletingItem.clear();
    return true;
}

bool LdapCopyPasteEntryProgress::createInTarget(const EntryDO &, const std::optional<ldap::LDAPEntry> &source,
                                                const QString &newDn, const QString &)
{
    return source && add(newDn, *source);
}

std::optional<LdapCopyPasteEntryProgress::CopyStep> LdapCopyPasteEntryProgress::prepareCopy(const EntryDO &entry,
                                                                                          int i)
{
    const QString &src = entry.dn;
    m_sourceIdentity.clear();
    if (skipped(src))
        return std::nullopt;
    CopyStep step;
    step.index = i;
    step.entry = entry;
    step.topLevel = std::any_of(m_selected.cbegin(), m_selected.cend(), [&](const Selected &s) { return s.dn == src; });
    step.progressText = QStringLiteral("Copied Entry#: ") + QString::number(i) + QStringLiteral(" DN:") + src;
    step.logText = QStringLiteral("Copied Entry ") + src + QStringLiteral(" from ") + entry.parentDn
                   + QStringLiteral(" to ") + m_pasteDn;
    step.newDn = newDnFor(entry);

    // Read the source entry, all user attributes and the identity for the clash test.
    if (m_sourceReader) {
        try {
            // A selected entry is read on its own: its container's other entries are not copied.
            ldap::LDAPEntry read =
                m_sourceReader->read(src, step.topLevel ? QString() : EntryDnRewriter::parentDn(src));
            QList<ldap::LDAPAttribute> user;
            for (const ldap::LDAPAttribute &a : read.getAttributeSet()) {
                if (!identityAttributes.contains(a.getBaseName(), Qt::CaseInsensitive))
                    user.append(a);
            }
            step.sourceIdentity = identityOf(read);
            step.source = ldap::LDAPEntry(read.getDN(), user);
        } catch (const LDAPException &e) {
            noteFailure(e, *m_source.session);
            // An entry that can no longer be read is told, never skipped unseen.
            ++m_skipped;
            if (reportErrorOrAbort(QStringLiteral("Copy Error"), e, src))
                setWorkerCancelled();
            addToNoList(src);
            return std::nullopt;
        }
    }

    // Pasting an entry where it already is: ask for a new name.
    if (m_sameConnection && EntryDnRewriter::sameDn(step.newDn, src)) {
        const auto chosen = askNewName(step.newDn);
        if (!chosen) {
            addToNoList(src);
            return std::nullopt;
        }
        rename(step, *chosen);
    }
    return step;
}

void LdapCopyPasteEntryProgress::rename(CopyStep &step, const QString &chosen)
{
    // An entry under a new name takes its subtree along and is logged with its new DN.
    m_changedDN.append({step.entry.dn, chosen});
    step.newDn = chosen;
    step.logText = QStringLiteral("Copied Entry ") + step.entry.dn + QStringLiteral(" from ") + step.entry.parentDn
                   + QStringLiteral(" to ") + step.newDn;
}

bool LdapCopyPasteEntryProgress::createStep(const CopyStep &step)
{
    return createInTarget(step.entry, step.source, step.newDn, EntryDnRewriter::firstRdn(step.newDn));
}

void LdapCopyPasteEntryProgress::copyEntry(const EntryDO &entry, int i)
{
    if (auto step = prepareCopy(entry, i))
        completeCopy(*step, [&] { return createStep(*step); });
}

void LdapCopyPasteEntryProgress::completeCopy(CopyStep &step, const std::function<bool()> &create)
{
    const QString &src = step.entry.dn;
    m_sourceIdentity = step.sourceIdentity;
    bool created = false;
    bool skip = false;
    try {
        try {
            created = create();
        } catch (const LDAPException &e) {
            if (e.getResultCode() != LDAPException::ENTRY_ALREADY_EXISTS || !step.source)
                throw;
            // The existing entry is the source itself (another name for the same server):
            // overwriting it would delete the source, so a new name is asked instead.
            if (!m_sourceIdentity.isEmpty() && isSameEntryId(step.newDn)) {
                const auto chosen = askNewName(step.newDn);
                if (!chosen) {
                    addToNoList(src);
                    return;
                }
                rename(step, *chosen);
                created = createStep(step);
            } else {
                if (wantsOverwrite(step.newDn)) {
                    if (overwrite(step.newDn))
                        created = createStep(step);
                } else {
                    addToNoList(src);
                    skip = true;
                    step.progressText = QStringLiteral("Skipping Entry#: ") + QString::number(step.index)
                                        + QStringLiteral(" DN:") + step.newDn;
                    step.logText = QStringLiteral("Skipping Entry ") + step.newDn;
                }
            }
        }
    } catch (const LDAPException &e) {
        // An add whose answer never came is not counted; the summary names it.
        noteFailure(e, *m_target.session, QStringLiteral("the add of ") + step.newDn);
        // Cancel broke off the wait for this add: the copy stops there, which is no failure;
        // the summary counts what was copied.
        if (isUserCancel(e))
            return;
        if (m_holdFailure) {
            // Adds sent ahead of this one are still to be counted: the report waits for them.
            m_failed = true;
            m_heldFailure.emplace(src, e);
            return;
        }
        reportCopyFailure(src, e);
        return;
    }
    if (created) {
        ++m_copied;
        m_createdSources.insert(src);
    }
    if (skip)
        ++m_skipped;
    if (step.topLevel && (created || !m_deletingItem.isEmpty()) && !m_newEntryList.contains(step.newDn))
        m_newEntryList.append(step.newDn);
    if (created || skip)
        appendLog(step.logText);
    if (step.index % 25 == 1) {
        setProgress(step.index);
        setStatus(step.progressText);
        publishBuffer();
    }
}

void LdapCopyPasteEntryProgress::reportCopyFailure(const QString &sourceDn, const LDAPException &failure)
{
    m_failed = true;
    m_failedDn = sourceDn;
    const QString reason = failure.getResultCode() == LDAPException::ENTRY_ALREADY_EXISTS
                               ? QStringLiteral("Error Occured, while copying entry(ies)")
                               : LDAPException::resultCodeToString(failure.getResultCode());
    reportError(failure, QStringLiteral("Error Occured while copying entry DN:") + sourceDn + QLatin1Char('\n') + reason
                             + QStringLiteral("\n%1 of %2 entries copied").arg(m_copied).arg(m_entryVector.size())
                             + unansweredLines(),
                sourceDn, false);
}

void LdapCopyPasteEntryProgress::reportOutcome()
{
    // A failure the error report told is the run's last word; after a Cancel that report is
    // only logged, and the summary still comes.
    if (m_failed && !cancelled())
        return;
    if (!cancelled() && m_skipped == 0 && !hasUnanswered())
        return;
    const bool userStop = cancelled() && !stoppedByLostConnection();
    messagebox::Messages::current()->notify(
        messagebox::Messages::Severity::Information, texts().heading,
        QStringLiteral("%1 of %2 entries copied%3")
                .arg(m_copied)
                .arg(m_entryVector.size())
                .arg(userStop ? QStringLiteral("; the copy was cancelled.") : QStringLiteral("."))
            + unansweredLines());
}

void LdapCopyPasteEntryProgress::addEntryToTree(const QString &dn)
{
    try {
        const ldap::LDAPSearchConstraints c = unlimited(*m_target.session);
        const ldap::LDAPEntry e = m_target.session->read(
            dn,
            {QStringLiteral("hasSubordinates"), QStringLiteral("objectclass"), QStringLiteral("entryFlags"),
             QStringLiteral("userAccountControl"), QStringLiteral("lockouttime")},
            &c);
        std::optional<QString> hasChild;
        if (const auto *flags = e.getAttribute(QStringLiteral("entryFlags")); flags && flags->size() > 0) {
            hasChild = (flags->getStringValue().toLongLong() & 4) ? QStringLiteral("true") : QStringLiteral("false");
        } else if (const auto *sub = e.getAttribute(QStringLiteral("hasSubordinates")); sub && sub->size() > 0) {
            hasChild = sub->getStringValue().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                           ? QStringLiteral("true")
                           : QStringLiteral("false");
        }
        std::optional<QString> objectClass;
        if (const auto *oc = e.getAttribute(QStringLiteral("objectclass")); oc && oc->size() > 0)
            objectClass = oc->getStringValueArray().constLast();
        const auto *uac = e.getAttribute(QStringLiteral("userAccountControl"));
        const bool disabled = uac && (uac->getStringValue().toLongLong() & 2);
        const auto *lock = e.getAttribute(QStringLiteral("lockouttime"));
        const bool locked = lock && lock->getStringValue().toLongLong() > 0;
        m_targetTree->appendChild(m_pasteDn,
                                  util::misc::LdapItem(EntryDnRewriter::parentDn(e.getDN()), e.getDN(), hasChild,
                                                       browser::OmbrelBrowser::getSingleEntryType(objectClass, disabled,
                                                                                                  locked)));
    } catch (const LDAPException &) {
        // An entry that cannot be read back is left out of the tree; it shows on the next load.
    }
}

void LdapCopyPasteEntryProgress::updateTree()
{
    if (!m_targetTree)
        return;
    if (!m_pasteItemExpanded) {
        if (!m_newEntryList.isEmpty())
            m_targetTree->markForReload(m_pasteDn, collapsesPasteItem());
        return;
    }
    QStringList shown;
    for (const QString &dn : std::as_const(m_newEntryList)) {
        if (dn == m_deletingItem)
            continue;
        addEntryToTree(dn);
        shown.append(dn);
    }
    if (!shown.isEmpty()) {
        m_targetTree->selectItems(shown);
        m_targetTree->showEntry(shown.constLast());
    }
}

} // namespace ombrel::progressmonitor
