#include "UnAttendedExportDO.h"

#include "connection/ConnectionDO.h"
#include "util/JsonRecord.h"
#include "util/encrypter/EncryptDecrypt.h"

namespace ombrel::schedulerjobs::scheduler {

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

const util::JsonFields<UnAttendedExportDO> &UnAttendedExportDO::jsonFields()
{
    using U = UnAttendedExportDO;
    static const util::JsonFields<U> fields({
        {"stage3_jobName", &U::stage3_jobName},
        {"connectionDO", &U::connectionDO},
        {"exportDO", &U::exportDO},
        {"stage2_defaultUserpasswordString", &U::stage2_defaultUserpasswordString},
    });
    return fields;
}

QJsonObject UnAttendedExportDO::toJson() const
{
    return util::writeRecord(*this);
}

std::shared_ptr<UnAttendedExportDO> UnAttendedExportDO::fromJson(const QJsonObject &object, const QString &where)
{
    auto task = std::make_shared<UnAttendedExportDO>();
    util::readRecord(*task, object, where);
    return task;
}

} // namespace ombrel::schedulerjobs::scheduler
