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
    // Kept in the name's composed form (normalizedName), so that the store and the cron line
    // hold one spelling of a name however its letters were typed.
    void setStage3_jobName(const QString &v) { stage3_jobName = normalizedName(v); }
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

    // Same task name ignoring letter case (sameName).
    bool equals(const UnAttendedExportDO &other) const;

    // A task name in Unicode normalization form C: "Cafe" + U+0301 and "Caf\u00E9", "A" + U+0308
    // and "\u00C4" are one name each, since they show and print alike. A null text stays null.
    static QString normalizedName(const QString &name);
    // Whether two task names are one name: their composed forms are equal, letter case aside
    // unless `caseSensitivity` says otherwise. Names read from a file written before names were
    // composed compare by the same rule, so an old decomposed name is still found.
    static bool sameName(const QString &a, const QString &b,
                         Qt::CaseSensitivity caseSensitivity = Qt::CaseInsensitive);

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
