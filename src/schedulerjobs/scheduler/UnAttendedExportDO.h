#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::util {
template<typename R>
class JsonFields;
}

namespace ombrel::schedulerjobs::scheduler {

// One saved task: its name, the connection its run opens, the export's own settings and
// the mail password. A new record holds nothing (null texts, no records).
//
// The mail password is kept only in protected form: the setter protects it, the getter
// reads it back; a value stored plain by an earlier release is taken as it is.
class UnAttendedExportDO
{
public:
    QString getStage3_jobName() const { return stage3_jobName; }
    void setStage3_jobName(const QString &v) { stage3_jobName = v; }
    std::shared_ptr<connection::ConnectionDO> getConnectionDO() const { return connectionDO; }
    void setConnectionDO(const std::shared_ptr<connection::ConnectionDO> &v) { connectionDO = v; }
    std::shared_ptr<connection::ConnectionDO> getExportDO() const { return exportDO; }
    void setExportDO(const std::shared_ptr<connection::ConnectionDO> &v) { exportDO = v; }

    // The clear mail password; throws util::encrypter::EncrypterException when a protected
    // value cannot be read back (never an empty password in its place).
    QString getStage2_defaultUserpasswordString() const;
    // Stores the protected form (a null or empty text is kept as it is); throws
    // EncrypterException when the password cannot be protected.
    void setStage2_defaultUserpasswordString(const QString &clearText);
    // The form kept in the record and the file.
    QString storedMailPassword() const { return stage2_defaultUserpasswordString; }

    // Same task name ignoring letter case.
    bool equals(const UnAttendedExportDO &other) const;

    QJsonObject toJson() const;
    static std::shared_ptr<UnAttendedExportDO> fromJson(const QJsonObject &object, const QString &where);
    static const util::JsonFields<UnAttendedExportDO> &jsonFields();

    // A copy that owns copies of the two connection records (two tasks never share them).
    std::shared_ptr<UnAttendedExportDO> deepCopy() const;

    // Output file.
    bool stage1_writeToFile = false;
    QString stage1_directoryName;
    QString stage1_fileName;
    bool stage1_appendDate = false;
    QString stage1_dateFormat;
    bool stage1_replaceFile = false;
    // Result mail.
    bool stage2_sendEmail = false;
    QString stage2_serverName;
    QString smtpPortNumberString;
    bool useTLS = false;
    QString stage2_defaultUsernameString;
    QString stage2_fromEmail;
    QString stage2_toEmail;
    QString stage2_ccEmail;
    QString stage2_subject;
    bool stage2_emailAppendDate = false;
    QString stage2_emailDateFormat;
    QString stage2_message;
    bool stage2_appendSystemAndError = false;
    bool stage2_attachFileToEmail = false;
    QString stage2_fileName;
    bool stage2_appendDateTime = false;
    QString stage2_filedateFormat;
    // Reserved; always false.
    bool stage3_saveThisJob = false;
    // The connection the task was made for, and the task code.
    QString connectionName;
    QString exportType;

private:
    QString stage3_jobName;
    std::shared_ptr<connection::ConnectionDO> connectionDO;
    std::shared_ptr<connection::ConnectionDO> exportDO;
    QString stage2_defaultUserpasswordString;
};

} // namespace ombrel::schedulerjobs::scheduler
