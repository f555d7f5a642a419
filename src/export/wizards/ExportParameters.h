#pragma once

#include "export/wizards/ExportWizardMember.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::export_::wizards {

// What an export wizard page shows, read once: the texts as they stand (not trimmed, limits
// not parsed) and the switches.
struct ExportPageValues
{
    QString fileName;
    QString searchBase;
    QString filter;
    QString returningAttributes;
    QString countLimit = QStringLiteral("1000");
    QString timeLimit = QStringLiteral("0");
    bool baseScope = false;
    bool oneLevelScope = false;
    bool subtreeScope = true;
    bool referrals = true;
    bool replaceFile = false;
    // CSV and statement pages.
    QString delimiter = QStringLiteral(",");
    bool quoting = true;
    // Excel: several values of an attribute separated by a new line (else by "|").
    bool excelNewLine = true;
};

// What the returning-attribute text asks for. The four "All User Attributes" texts are
// compared exactly (letter case counts); any other text is a comma-separated list of names.
struct AttributeChoice
{
    bool allUserAttributes = false;
    bool exportDN = false;
    bool operational = false;

    static AttributeChoice of(const QString &text);
    // One of the four "All User Attributes" texts.
    static bool isAllUserText(const QString &text);
};

// The export parameters of a page: a connection definition in its export role (the returning
// text in `protocol`, the delimiter in `hostName`, quoting in `ssl`, "Replace File if Exists"
// in `savePassword`), built for the job a Finish starts, for the last-used values remembered
// per connection and search base, and for a scheduled task.
class ExportParameters
{
public:
    using ConnectionDOPtr = std::shared_ptr<connection::ConnectionDO>;

    // The text split at every ",": no blank trimmed, empty names between two commas kept,
    // empty names at the end dropped; a text without a comma is one name.
    static QStringList splitAtCommas(const QString &text);
    // The names of the text, followed, with the operational switch, by the connection's
    // operational attribute names (duplicates kept).
    static QStringList createAttributesArray(const QString &text, bool operational, const QString &connectionName);

    // The parameters a Finish hands to the job: the connection's own settings with the
    // page's search, the attribute flags and list, and the file name.
    static ConnectionDOPtr forFinish(const ExportWizardMember &member, const ExportPageValues &values,
                                     const connection::ConnectionDO &connection, const QString &connectionName);
    // The last-used values remembered for the connection and search base (before the
    // attribute list, the attribute flags and the file name are set). Carries no password.
    static ConnectionDOPtr forRemembering(const ExportWizardMember &member, const ExportPageValues &values,
                                          const connection::ConnectionDO &connection);
    // The export parameters of a scheduled task made from the page. The bind password is
    // kept only in protected form, and only where the record keeps one at all.
    static ConnectionDOPtr forSchedule(const ExportWizardMember &member, const ExportPageValues &values,
                                       const connection::ConnectionDO &connection, const QString &connectionName);
    // Writes the page into a saved task's export parameters; the task's connection fields
    // (name, port, bind values, dereferencing and referral choices) stay as they are.
    static void writeIntoTask(const ExportWizardMember &member, const ExportPageValues &values,
                              connection::ConnectionDO &task, const QString &connectionName);
    // The separator a task keeps: CSV and statements the delimiter as typed, Excel a line
    // feed or "|", PDF a line feed, LDIF ",".
    static QString taskSeparator(const ExportWizardMember &member, const ExportPageValues &values);

    // Why a job cannot be made of these parameters (a count or time limit that is no number
    // an export can use); nothing when it can.
    static std::optional<QString> whyNoJob(const connection::ConnectionDO &parameters);

    // A file name as typed, made absolute by util::userFilePath: a relative name lies in
    // `folder` (the folder last chosen in the wizard) or, without one, in the user's home
    // folder, never in the program's working folder; "~" and "~/..." name the home folder.
    // Empty stays empty.
    static QString absoluteFileName(const QString &typed, const QString &folder = QString());
    // The folder last chosen in a wizard: that of the newest remembered file name (newest
    // first) that is absolute and whose folder exists; empty when none.
    static QString lastFolder(const QStringList &rememberedFileNames);

private:
    static void setSearch(connection::ConnectionDO &d, const ExportPageValues &values);
    static void setAttributes(connection::ConnectionDO &d, const ExportWizardMember &member,
                              const ExportPageValues &values, const QString &connectionName);
};

} // namespace ombrel::export_::wizards
