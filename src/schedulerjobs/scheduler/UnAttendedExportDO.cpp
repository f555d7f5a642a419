#include "UnAttendedExportDO.h"

#include "connection/ConnectionDO.h"
#include "util/JsonRecord.h"
#include "util/encrypter/EncryptDecrypt.h"

namespace ombrel::schedulerjobs::scheduler {

using util::JsonRecord;
using util::encrypter::EncryptDecrypt;

QString UnAttendedExportDO::getStage2_defaultUserpasswordString() const
{
    if (EncryptDecrypt::isProtected(stage2_defaultUserpasswordString))
        return EncryptDecrypt::decryptPassword(stage2_defaultUserpasswordString);
    return stage2_defaultUserpasswordString;
}

void UnAttendedExportDO::setStage2_defaultUserpasswordString(const QString &clearText)
{
    stage2_defaultUserpasswordString = clearText.isEmpty() ? clearText : EncryptDecrypt::encryptPassword(clearText);
}

bool UnAttendedExportDO::equals(const UnAttendedExportDO &other) const
{
    if (&other == this)
        return true;
    if (stage3_jobName.isNull() || other.stage3_jobName.isNull())
        return false;
    return stage3_jobName.compare(other.stage3_jobName, Qt::CaseInsensitive) == 0;
}

QJsonObject UnAttendedExportDO::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("stage3_jobName"), JsonRecord::textValue(stage3_jobName));
    o.insert(QStringLiteral("connectionDO"), connectionDO ? QJsonValue(connectionDO->toJson()) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("exportDO"), exportDO ? QJsonValue(exportDO->toJson()) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("stage2_defaultUserpasswordString"), JsonRecord::textValue(stage2_defaultUserpasswordString));
    return o;
}

std::shared_ptr<UnAttendedExportDO> UnAttendedExportDO::fromJson(const QJsonObject &object, const QString &where)
{
    const JsonRecord r(object, where);
    auto task = std::make_shared<UnAttendedExportDO>();
    task->stage3_jobName = r.text(QStringLiteral("stage3_jobName"));
    if (const auto c = r.object(QStringLiteral("connectionDO")))
        task->connectionDO = connection::ConnectionDO::fromJson(*c, where + QStringLiteral(": connectionDO"));
    if (const auto e = r.object(QStringLiteral("exportDO")))
        task->exportDO = connection::ConnectionDO::fromJson(*e, where + QStringLiteral(": exportDO"));
    task->stage2_defaultUserpasswordString = r.text(QStringLiteral("stage2_defaultUserpasswordString"));
    return task;
}

} // namespace ombrel::schedulerjobs::scheduler
