#include "ModificationJob.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "messagebox/ErrorStatus.h"
#include "progressmonitor/JobMonitor.h"
#include "util/PasswordValueMasker.h"

namespace ombrel::valueeditor {

ModificationJob::ModificationJob(std::shared_ptr<ldap::LDAPConnection> session, ModificationRequest request)
    : m_session(std::move(session))
    , m_request(std::move(request))
{
}

void ModificationJob::run(progressmonitor::JobMonitor &monitor)
{
    monitor.beginTask(m_request.titles.message, 1);
    if (m_request.modifications.isEmpty())
        return;
    const auto registration = monitor.onCancel([session = m_session] { session->cancel(); });
    m_session->modify(m_request.dn, m_request.modifications);
}

void ModificationJob::reportFailure(std::exception_ptr failure)
{
    const QString title = m_request.titles.errorTitle;
    try {
        std::rethrow_exception(failure);
    } catch (const ldap::LDAPException &e) {
        messagebox::ErrorStatus::report(title, e, nullptr, messagebox::ErrorStatus::LostConnection::OfferReconnect,
                                        QStringLiteral("%1: %2").arg(m_request.dn, e.getMessage()));
    } catch (const std::exception &e) {
        messagebox::ErrorStatus::report(title, e, nullptr,
                                        QStringLiteral("%1: %2").arg(m_request.dn, util::messageOf(e)));
    } catch (...) {
        messagebox::ErrorStatus::report(title, std::runtime_error("Unknown error"));
    }
}

QStringList ModificationJob::describeForLog(const QList<ldap::LDAPModification> &modifications,
                                            const QStringList &maskedAttributes)
{
    static const char *kOps[] = {"add", "delete", "replace"};
    QStringList masked = maskedAttributes + util::PasswordValueMasker::builtInPasswordAttributes();
    QStringList lines;
    for (const ldap::LDAPModification &m : modifications) {
        const QString name = m.getAttribute().getName();
        const QString baseName = name.section(QLatin1Char(';'), 0, 0);
        bool hide = false;
        for (const QString &a : masked)
            hide = hide || a.compare(baseName, Qt::CaseInsensitive) == 0;
        const QString head = QString::fromLatin1(kOps[int(m.getOp())]) + QStringLiteral(": ") + name;
        if (m.getAttribute().getByteValueArray().isEmpty())
            lines << head;
        for (const QByteArray &v : m.getAttribute().getByteValueArray())
            lines << head + QStringLiteral(": ") + (hide ? util::PasswordValueMasker::mask : QString::fromUtf8(v));
    }
    return lines;
}

} // namespace ombrel::valueeditor
