#pragma once

#include "progressmonitor/Job.h"
#include "valueeditor/AttributeModifications.h"

#include <memory>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::valueeditor {

// Applies one modification request over a session on the job layer: the message while
// working is the request's, Cancel abandons the request, and a failure is reported under the
// request's error title with the entry's DN and the server's message. Values of password
// attributes never appear in a report.
class ModificationJob : public progressmonitor::Job
{
public:
    ModificationJob(std::shared_ptr<ldap::LDAPConnection> session, ModificationRequest request);

    QString name() const override { return m_request.titles.message; }
    void run(progressmonitor::JobMonitor &monitor) override;
    void reportFailure(std::exception_ptr failure) override;

    // One line per modification for a log: "replace: description: text"; values of the
    // listed attributes (ignoring case) shown as the mask.
    static QStringList describeForLog(const QList<ldap::LDAPModification> &modifications,
                                      const QStringList &maskedAttributes);

private:
    std::shared_ptr<ldap::LDAPConnection> m_session;
    ModificationRequest m_request;
};

} // namespace ombrel::valueeditor
