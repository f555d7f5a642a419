#pragma once

#include "LDAPControl.h"

#include <optional>

namespace ombrel::ldap {

// The simple paged-results control (1.2.840.113556.1.4.319): the request asks for a page of
// `size` entries from where `cookie` left off; the response carries the cookie of the next
// page (empty when the last page has been sent) and the server's estimate of the total.
class LDAPPagedResultsControl
{
public:
    static constexpr const char *OID = "1.2.840.113556.1.4.319";

    LDAPPagedResultsControl(int size, const QByteArray &cookie = {}, bool critical = false);
    // The request control ready to be sent.
    LDAPControl toControl() const;

    struct Response
    {
        int size = 0;        // the server's estimate of the result size (0: unknown)
        QByteArray cookie;   // empty: no further page
    };
    // Finds and decodes the response control among a result's controls.
    static std::optional<Response> findResponse(const LDAPControls &controls);

private:
    int m_size;
    QByteArray m_cookie;
    bool m_critical;
};

} // namespace ombrel::ldap
