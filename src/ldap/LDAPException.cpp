/*
 * Turns result codes into the failures that users read. A code is looked up in a fixed table of
 * texts, and the constructor takes the text found as the short message. describe() then builds the
 * full text from that message and the stored code, server message and matched DN, and setTexts()
 * stores the two together. The factories start from a constructed exception and replace both
 * texts, so the fields have to be in place before describe() runs. Negative libldap codes have no
 * entry in the table and need fromLibldapCode() first.
 */
#include "LDAPException.h"

#include <ldap.h>

#include <QHash>

namespace ombrel::ldap {

namespace {

// Texts shown to users for each result code.
const QHash<int, QString> &resultTexts()
{
    // Built on the first call and shared from then on; the language makes that first
    // initialisation safe between threads. describe() compares the end of a message with these
    // texts, so a changed wording also changes when the name is added to the full text.
    static const QHash<int, QString> texts = {
        {0, QStringLiteral("Success")},
        {1, QStringLiteral("Operations Error")},
        {2, QStringLiteral("Protocol Error")},
        {3, QStringLiteral("Timelimit Exceeded")},
        {4, QStringLiteral("Sizelimit Exceeded")},
        {5, QStringLiteral("Compare False")},
        {6, QStringLiteral("Compare True")},
        {7, QStringLiteral("Authentication Method Not Supported")},
        {8, QStringLiteral("Strong Authentication Required")},
        {9, QStringLiteral("Partial Results")},
        {10, QStringLiteral("Referral")},
        {11, QStringLiteral("Administrative Limit Exceeded")},
        {12, QStringLiteral("Unavailable Critical Extension")},
        {13, QStringLiteral("Confidentiality Required")},
        {14, QStringLiteral("SASL Bind In Progress")},
        {16, QStringLiteral("No Such Attribute")},
        {17, QStringLiteral("Undefined Attribute Type")},
        {18, QStringLiteral("Inappropriate Matching")},
        {19, QStringLiteral("Constraint Violation")},
        {20, QStringLiteral("Attribute Or Value Exists")},
        {21, QStringLiteral("Invalid Attribute Syntax")},
        {32, QStringLiteral("No Such Object")},
        {33, QStringLiteral("Alias Problem")},
        {34, QStringLiteral("Invalid DN Syntax")},
        {35, QStringLiteral("Is Leaf")},
        {36, QStringLiteral("Alias Dereferencing Problem")},
        {48, QStringLiteral("Inappropriate Authentication")},
        {49, QStringLiteral("Invalid Credentials")},
        {50, QStringLiteral("Insufficient Access Rights")},
        {51, QStringLiteral("Busy")},
        {52, QStringLiteral("Unavailable")},
        {53, QStringLiteral("Unwilling To Perform")},
        {54, QStringLiteral("Loop Detect")},
        {64, QStringLiteral("Naming Violation")},
        {65, QStringLiteral("Object Class Violation")},
        {66, QStringLiteral("Not Allowed On Non-leaf")},
        {67, QStringLiteral("Not Allowed On RDN")},
        {68, QStringLiteral("Entry Already Exists")},
        {69, QStringLiteral("Objectclass Modifications Prohibited")},
        {71, QStringLiteral("Affects Multiple DSAs")},
        {80, QStringLiteral("Other")},
        {81, QStringLiteral("Server Down")},
        {82, QStringLiteral("Local Error")},
        {83, QStringLiteral("Encoding Error")},
        {84, QStringLiteral("Decoding Error")},
        {85, QStringLiteral("LDAP Timeout")},
        {86, QStringLiteral("Authentication Unknown")},
        {87, QStringLiteral("Filter Error")},
        {88, QStringLiteral("User Cancelled")},
        {89, QStringLiteral("Parameter Error")},
        {90, QStringLiteral("No Memory")},
        {91, QStringLiteral("Connect Error")},
        {92, QStringLiteral("LDAP Not Supported")},
        {93, QStringLiteral("Control Not Found")},
        {94, QStringLiteral("No Results Returned")},
        {95, QStringLiteral("More Results To Return")},
        {96, QStringLiteral("Client Loop")},
        {97, QStringLiteral("Referral Limit Exceeded")},
        {100, QStringLiteral("Invalid Response")},
        {101, QStringLiteral("Ambiguous Response")},
        {112, QStringLiteral("TLS not supported")},
        {113, QStringLiteral("SSL Handshake Failed")},
        {114, QStringLiteral("SSL Provider Not Found")},
    };
    return texts;
}

} // namespace

// The base class gets the short text first. The full text has to wait for the constructor's body,
// because describe() reads the three members initialised after the base.
LDAPException::LDAPException(int resultCode, const QString &serverMessage, const QString &matchedDN)
    : util::OmbrelException(resultCodeToString(resultCode))
    , m_resultCode(resultCode)
    , m_serverMessage(serverMessage)
    , m_matchedDN(matchedDN)
{
    setTexts(message(), describe(message()));
}

LDAPException LDAPException::withMessage(int resultCode, const QString &message,
                                         const QString &serverMessage)
{
    // The matched DN stays empty here. describe() is called on e, not on another exception, so
    // that the code and server message it adds are those just stored.
    LDAPException e(resultCode, serverMessage);
    e.setTexts(message, e.describe(message));
    return e;
}

LDAPException LDAPException::atReferredServer(const QString &url) const
{
    // The copy also keeps the unanswered mark. The full text is built anew from the short message,
    // since adding the URL to the old full text would put it after the server message and matched
    // DN.
    LDAPException e = *this;
    const QString text = message() + QStringLiteral(" at the referred server ") + url;
    e.setTexts(text, e.describe(text));
    return e;
}

int LDAPException::fromLibldapCode(int code)
{
    // Zero and positive values are already in the program's numbering, including ones the table
    // doesn't know; only libldap's own negative codes go through the switch.
    if (code >= 0)
        return code;
    switch (code) {
    // Both become 91, so a caller has one code to test for a lost or failed connection:
    // LDAP_SERVER_DOWN, which is -1, gives 91 and not 81.
    case LDAP_SERVER_DOWN:          // cannot contact the server, or the connection was lost
    case LDAP_CONNECT_ERROR:
        return CONNECT_ERROR;
    case LDAP_LOCAL_ERROR:          return LOCAL_ERROR;
    case LDAP_ENCODING_ERROR:       return ENCODING_ERROR;
    case LDAP_DECODING_ERROR:       return DECODING_ERROR;
    case LDAP_TIMEOUT:              return TIMEOUT;
    case LDAP_AUTH_UNKNOWN:         return AUTH_UNKNOWN;
    case LDAP_FILTER_ERROR:         return FILTER_ERROR;
    case LDAP_USER_CANCELLED:       return USER_CANCELLED;
    case LDAP_PARAM_ERROR:          return PARAM_ERROR;
    case LDAP_NO_MEMORY:            return NO_MEMORY;
    case LDAP_NOT_SUPPORTED:        return NOT_SUPPORTED;
    case LDAP_CONTROL_NOT_FOUND:    return CONTROL_NOT_FOUND;
    case LDAP_NO_RESULTS_RETURNED:  return NO_RESULTS_RETURNED;
    case LDAP_MORE_RESULTS_TO_RETURN: return MORE_RESULTS_TO_RETURN;
    case LDAP_CLIENT_LOOP:          return CLIENT_LOOP;
    case LDAP_REFERRAL_LIMIT_EXCEEDED: return REFERRAL_LIMIT_EXCEEDED;
    default:                        return OTHER;
    }
}

QString LDAPException::resultCodeToString(int resultCode)
{
    const auto &texts = resultTexts();
    const auto it = texts.constFind(resultCode);
    // A code outside the table still gets a readable text: 70 gives "Unknown error (70)".
    if (it != texts.constEnd())
        return *it;
    return QStringLiteral("Unknown error (%1)").arg(resultCode);
}

LDAPException LDAPException::refusedByProgram(const QString &message)
{
    // describe() is left out on purpose: it would add "(1) Operations Error" to a refusal that no
    // server made.
    LDAPException e(1);
    e.setTexts(message, message + QLatin1Char('\n') + refusedByProgramText);
    return e;
}

QString LDAPException::describe(const QString &message) const
{
    // Users read this text (error details, import logs, mails): it names no class. The code
    // follows the message's first line; the code's name is added only where that line does not
    // end with it already ("Entry Already Exists (68)", not the name twice), and the server's
    // message only where the message does not carry that line itself (a TLS set-up failure
    // holds it below its sentence, for the unattended run's one line).
    const QString name = resultCodeToString(m_resultCode);
    // The rest keeps its leading line break, so the search for the server line, which starts with
    // one too, also finds it directly below the first line.
    const qsizetype lineEnd = message.indexOf(QLatin1Char('\n'));
    const QString head = lineEnd < 0 ? message : message.left(lineEnd);
    const QString rest = lineEnd < 0 ? QString() : message.mid(lineEnd);
    QString text = QStringLiteral("%1 (%2)").arg(head).arg(m_resultCode);
    // With code 68, "Import stopped" becomes "Import stopped (68) Entry Already Exists".
    if (!head.endsWith(name))
        text += QLatin1Char(' ') + name;
    text += rest;
    const QString serverLine = QStringLiteral("\nServer Message: ") + m_serverMessage;
    if (!m_serverMessage.isEmpty() && !rest.contains(serverLine))
        text += serverLine;
    if (!m_matchedDN.isEmpty())
        text += QStringLiteral("\nMatched DN: ") + m_matchedDN;
    return text;
}

} // namespace ombrel::ldap
