/*
 * Turns a task's stored fields into what callers use and back: the mail password, the task name,
 * the JSON form and independent copies. The JSON table points straight at the members, so reading
 * and writing a record bypasses the setters. The password therefore passes through in its stored
 * form, and a name read from a file may still be uncomposed. For that reason the password getter
 * accepts both forms, and name comparison composes both sides first.
 */
#include "UnAttendedExportDO.h"

#include "connection/ConnectionDO.h"
#include "util/JsonRecord.h"
#include "util/encrypter/EncryptDecrypt.h"

namespace ombrel::schedulerjobs::scheduler {

using util::encrypter::EncryptDecrypt;

QString UnAttendedExportDO::getStage2_defaultUserpasswordString() const
{
    // The stored text itself tells which form it has. A plain value stays plain in the record
    // until the setter runs again.
    if (EncryptDecrypt::isProtected(stage2_defaultUserpasswordString))
        return EncryptDecrypt::decryptPassword(stage2_defaultUserpasswordString);
    return stage2_defaultUserpasswordString;
}

void UnAttendedExportDO::setStage2_defaultUserpasswordString(const QString &clearText)
{
    // Encryption finishes before the assignment, so when it throws, the record keeps its previous
    // password.
    stage2_defaultUserpasswordString = clearText.isEmpty() ? clearText : EncryptDecrypt::encryptPassword(clearText);
}

bool UnAttendedExportDO::equals(const UnAttendedExportDO &other) const
{
    // Comes before the null test so that a task without a name still equals itself.
    if (&other == this)
        return true;
    // Two different unnamed tasks are not the same task. Without this test their null names would
    // compare as equal.
    if (stage3_jobName.isNull() || other.stage3_jobName.isNull())
        return false;
    return sameName(stage3_jobName, other.stage3_jobName);
}

QString UnAttendedExportDO::normalizedName(const QString &name)
{
    // Null is passed through because equals() tells a missing name from an empty one by isNull().
    return name.isNull() ? name : name.normalized(QString::NormalizationForm_C);
}

bool UnAttendedExportDO::sameName(const QString &a, const QString &b, Qt::CaseSensitivity caseSensitivity)
{
    return normalizedName(a).compare(normalizedName(b), caseSensitivity) == 0;
}

const util::JsonFields<UnAttendedExportDO> &UnAttendedExportDO::jsonFields()
{
    using U = UnAttendedExportDO;
    // Built once, on the first call. The key texts are the file format, so renaming one cuts off
    // the values already saved under it. A new member needs an entry here to be stored.
    static const util::JsonFields<U> fields({
        {"stage3_jobName", &U::stage3_jobName},
        {"connectionDO", &U::connectionDO},
        {"exportDO", &U::exportDO},
        {"stage2_defaultUserpasswordString", &U::stage2_defaultUserpasswordString},
        // Fields of the task's stages and export; files written before them lack them.
        {"stage1_writeToFile", &U::stage1_writeToFile, util::Presence::Optional},
        {"stage1_directoryName", &U::stage1_directoryName, util::Presence::Optional},
        {"stage1_fileName", &U::stage1_fileName, util::Presence::Optional},
        {"stage1_appendDate", &U::stage1_appendDate, util::Presence::Optional},
        {"stage1_dateFormat", &U::stage1_dateFormat, util::Presence::Optional},
        {"stage1_replaceFile", &U::stage1_replaceFile, util::Presence::Optional},
        {"stage2_sendEmail", &U::stage2_sendEmail, util::Presence::Optional},
        {"stage2_serverName", &U::stage2_serverName, util::Presence::Optional},
        {"smtpPortNumberString", &U::smtpPortNumberString, util::Presence::Optional},
        {"useTLS", &U::useTLS, util::Presence::Optional},
        {"stage2_defaultUsernameString", &U::stage2_defaultUsernameString, util::Presence::Optional},
        {"stage2_fromEmail", &U::stage2_fromEmail, util::Presence::Optional},
        {"stage2_toEmail", &U::stage2_toEmail, util::Presence::Optional},
        {"stage2_ccEmail", &U::stage2_ccEmail, util::Presence::Optional},
        {"stage2_subject", &U::stage2_subject, util::Presence::Optional},
        {"stage2_emailAppendDate", &U::stage2_emailAppendDate, util::Presence::Optional},
        {"stage2_emailDateFormat", &U::stage2_emailDateFormat, util::Presence::Optional},
        {"stage2_message", &U::stage2_message, util::Presence::Optional},
        {"stage2_appendSystemAndError", &U::stage2_appendSystemAndError, util::Presence::Optional},
        {"stage2_attachFileToEmail", &U::stage2_attachFileToEmail, util::Presence::Optional},
        {"stage2_fileName", &U::stage2_fileName, util::Presence::Optional},
        {"stage2_appendDateTime", &U::stage2_appendDateTime, util::Presence::Optional},
        {"stage2_filedateFormat", &U::stage2_filedateFormat, util::Presence::Optional},
        {"stage3_saveThisJob", &U::stage3_saveThisJob, util::Presence::Optional},
        {"connectionName", &U::connectionName, util::Presence::Optional},
        {"exportType", &U::exportType, util::Presence::Optional},
    });
    return fields;
}

std::shared_ptr<UnAttendedExportDO> UnAttendedExportDO::deepCopy() const
{
    // The copy constructor copies only the pointers, so at this point both tasks share their
    // connection records. The clones below end that; a null record stays null.
    auto copy = std::make_shared<UnAttendedExportDO>(*this);
    if (connectionDO)
        copy->connectionDO = connectionDO->clone();
    if (exportDO)
        copy->exportDO = exportDO->clone();
    return copy;
}

QJsonObject UnAttendedExportDO::toJson() const
{
    return util::writeRecord(*this);
}

std::shared_ptr<UnAttendedExportDO> UnAttendedExportDO::fromJson(const QJsonObject &object, const QString &where)
{
    // Filled in place, starting from a record whose switches are false and whose texts are null.
    auto task = std::make_shared<UnAttendedExportDO>();
    util::readRecord(*task, object, where);
    return task;
}

} // namespace ombrel::schedulerjobs::scheduler
