#include "LdapModificationProgress.h"

#include "ldap/CancelScope.h"
#include "ldap/LDAPConnection.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/CommonUtil.h"
#include "util/PasswordValueMasker.h"

#include <QStringDecoder>

#include <algorithm>

namespace ombrel::progressmonitor {

namespace {

// A value's text in a log line: text values as they are; bytes that are no text (an image, a
// certificate, bytes that are not UTF-8 or that hold control characters) as the table shows
// them, "{Binary Data}", so that the log file stays a text file.
QString logValueText(const QByteArray &value)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(value);
    if (utf8.hasError())
        return util::CommonUtil::binaryData;
    const bool control = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control && c != QLatin1Char('\t') && c != QLatin1Char('\n')
               && c != QLatin1Char('\r');
    });
    return control ? util::CommonUtil::binaryData : text;
}

} // namespace

EntryOperationJob::Texts LdapModificationProgress::modifyTexts()
{
    return {QStringLiteral("Modifying Attribute"), QStringLiteral("Modifying Attribute, please wait...."),
            QStringLiteral("Error occured while modifying attribute(s)")};
}

EntryOperationJob::Texts LdapModificationProgress::deleteTexts()
{
    return {QStringLiteral("Deleting Attribute(s)"), QStringLiteral("Deleting Attribute(s), please wait...."),
            QStringLiteral("Error occured while deleting attribute(s)")};
}

LdapModificationProgress::LdapModificationProgress(EntryOperationTarget target, Texts texts,
                                                   QList<ldap::LDAPModification> modList, QString dnToUpdate,
                                                   Finished finished)
    : EntryOperationJob(std::move(target), std::move(texts)),
      m_modList(std::move(modList)),
      m_dnToUpdate(std::move(dnToUpdate)),
      m_finished(std::move(finished))
{
    setMaximum(2);
}

QString LdapModificationProgress::attributeText(const ldap::LDAPAttribute &attribute)
{
    QString text = QStringLiteral("Attribute '") + attribute.getName() + QLatin1Char('\'');
    const QList<QByteArray> &values = attribute.getByteValueArray();
    if (!values.isEmpty()) {
        // A password never reaches a log: its values are shown masked, also those of an
        // attribute the user bound to a password editor.
        const bool secret = singletons::ReadWriteFileSingleton::passwordAttributes().contains(attribute.getBaseName(),
                                                                                             Qt::CaseInsensitive);
        QStringList shown;
        for (const QByteArray &v : values)
            shown.append(secret ? util::PasswordValueMasker::mask : logValueText(v));
        text += (values.size() == 1 ? QStringLiteral(", value '") : QStringLiteral(", values '"))
                + shown.join(QStringLiteral("', '")) + QLatin1Char('\'');
    }
    return text;
}

QString LdapModificationProgress::logText(const ldap::LDAPModification &modification, const QString &dn)
{
    const QString a = attributeText(modification.getAttribute());
    switch (modification.getOp()) {
    case ldap::LDAPModification::ADD:
        return QStringLiteral("Added : ") + a + QStringLiteral(" to Entry ") + dn;
    case ldap::LDAPModification::DELETE:
        return QStringLiteral("Deleted : ") + a + QStringLiteral(" from Entry ") + dn;
    case ldap::LDAPModification::REPLACE:
        break;
    }
    return QStringLiteral("Replaced : ") + a + QStringLiteral(" of Entry ") + dn;
}

void LdapModificationProgress::work()
{
    setProgress(1);
    if (!m_modList.isEmpty()) {
        // A Cancel before the request went out sends nothing.
        if (cancelled()) {
            if (m_finished)
                m_finished(false);
            return;
        }
        try {
            if (!m_target.session)
                throw ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR);
            // Once sent, the request cannot be withdrawn: its answer gets a short grace after a
            // Cancel (the window is gone then), so that the log and the caller's refresh show
            // what the server did rather than nothing; one held longer is told as unanswered.
            const ldap::CancelShield answerComes;
            m_target.session->modify(m_dnToUpdate, m_modList);
        } catch (const ldap::LDAPException &e) {
            if (e.isUnanswered()) {
                // The server may have changed the entry: the caller reads it again as after
                // any failure, and the user is told the answer never came.
                if (m_finished)
                    m_finished(false);
                reportUnanswered(e, QStringLiteral("the modify of ") + m_dnToUpdate);
                return;
            }
            const QString message = e.getResultCode() == ldap::LDAPException::ENTRY_ALREADY_EXISTS
                                        ? QStringLiteral("Entry already exists")
                                        : ldap::LDAPException::resultCodeToString(e.getResultCode());
            if (m_finished)
                m_finished(false);
            reportError(e, message, m_dnToUpdate);
            return;
        }
        for (const ldap::LDAPModification &m : std::as_const(m_modList))
            appendLog(logText(m, m_dnToUpdate));
        publishBuffer();
    }
    setProgress(2);
    if (m_finished)
        m_finished(true);
}

} // namespace ombrel::progressmonitor
