#include "RunScheduler.h"

#include "SendEmail.h"
#include "UnAttendedExportDO.h"
#include "UnattendedVariantJobs.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "export/CsvExportProgress.h"
#include "export/ExportCount.h"
#include "export/ExcelExportProgressDirect.h"
#include "export/ExportJob.h"
#include "export/ExportProgressDirect.h"
#include "export/ExportSource.h"
#include "export/LdifExportProgress.h"
#include "export/PdfExportProgressDirect.h"
#include "export/SQLStatementExportProgress.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "log/SchedulerLogListener.h"
#include "search/QueryParameters.h"
#include "singletons/LoadSchemaForUnattended.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SettingsFile.h"
#include "singletons/SchemaSingleton.h"
#include "singletons/UnattendedExportSingleton.h"
#include "sql/JdbcLdapSelect.h"
#include "sql/JndiLdapConnection.h"
#include "sql/PageObject.h"
#include "sql/RetrieveResults.h"
#include "sql/SqlStatementRunner.h"
#include "sql/SqlText.h"
#include "util/Clock.h"
#include "util/JavaDateFormat.h"
#include "util/OmbrelException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ombrel::schedulerjobs::scheduler {

namespace {

using Store = singletons::ReadWriteFileSingleton;
using Kind = export_::SQLStatementExportProgress::Kind;
using Format = UnattendedVariantJobs::Format;

QMutex &runSchedulerNameMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &runSchedulerConnectionName()
{
    static QString name;
    return name;
}

// A failure of a step that the run reports: on standard error, and as "Error Occured: " with
// the run's error text in the log and on standard output.
class RunSchedulerStepFailure : public util::OmbrelException
{
public:
    using util::OmbrelException::OmbrelException;
};

// A failure that the export job has reported already (its "Error: " line in the log, on
// standard output and on standard error): the run only adds it to the mail's error text, so
// that a failure (a full disk, a lost server) is told once in each place.
class RunSchedulerReportedFailure : public util::OmbrelException
{
public:
    using util::OmbrelException::OmbrelException;
};

// The run's error text as a log line: without the line break it starts with (each failure
// adds one before its text, for the mail), and with the breaks inside it (a server's message
// below its result code) as "; ", so that the one line the log stamps holds the whole text.
QString runSchedulerOneLine(const QString &errorMessage)
{
    QStringList parts = errorMessage.split(QLatin1Char('\n'));
    for (QString &part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    return parts.join(QStringLiteral("; "));
}

// Throws for an export job that did not complete.
void runSchedulerCheck(const export_::ExportProgressDirect::Result &result)
{
    if (result.succeeded)
        return;
    if (result.error.isEmpty())
        throw RunSchedulerStepFailure(QStringLiteral("The export did not complete."));
    throw RunSchedulerReportedFailure(result.error);
}

// The codes in the order they are compared, each with its step: plain steps for the export
// wizards' codes, statement steps for the SQL export page's.
const QStringList &runSchedulerPlainCodes()
{
    static const QStringList codes = {
        QStringLiteral("EXCELEXPORT"),     QStringLiteral("CSVEXPORT"),       QStringLiteral("PDFEXPORT"),
        QStringLiteral("LDIFEXPORT"),      QStringLiteral("SQLUPDATEEXPORT"), QStringLiteral("SQLINSERTEXPORT"),
        QStringLiteral("SQLDELETEEXPORT"),
    };
    return codes;
}

const QStringList &runSchedulerSqlCodes()
{
    static const QStringList codes = {
        QStringLiteral("SQL Export in Excel Format"),      QStringLiteral("SQL Export in CSV Format"),
        QStringLiteral("SQL Export in LDIF Format"),       QStringLiteral("SQL Export in PDF Format"),
        QStringLiteral("SQL Export as Update Statements"), QStringLiteral("SQL Export as Insert Statements"),
        QStringLiteral("SQL Export as Delete Statements"),
    };
    return codes;
}

void runSchedulerClose(const std::shared_ptr<ldap::LDAPConnection> &session)
{
    if (session)
        connection::OmbrelConnection::closeConnection(session);
}

// The answers of a server that refuses the bind user its schema (the subschema entry hidden
// by an access rule reads as no such object): the run goes on without the schema.
bool runSchedulerSchemaRefused(int code)
{
    using ldap::LDAPException;
    return code == LDAPException::NO_SUCH_ATTRIBUTE || code == LDAPException::NO_SUCH_OBJECT
           || code == LDAPException::INSUFFICIENT_ACCESS_RIGHTS || code == LDAPException::UNWILLING_TO_PERFORM;
}

// Refuses a FROM that names no DN the server can take, before any search and before a file
// is decided, with the words the SQL pane, the runner and the export wizard use.
void runSchedulerCheckBase(const sql::JdbcLdapSelect &select, singletons::SchemaSingleton *schema)
{
    if (const QString problem = sql::SqlStatementRunner::searchBaseProblem(select.getStatementBase().trimmed(), schema);
        !problem.isEmpty())
        throw RunSchedulerStepFailure(problem);
}

// The server of a connection definition as the log names it: "host:port".
QString runSchedulerServer(const connection::ConnectionDO &definition)
{
    return definition.getHostName() + QLatin1Char(':') + definition.getPort();
}

// The time limit of a definition in seconds, 0 for none.
int runSchedulerTimeLimit(const connection::ConnectionDO &definition)
{
    bool ok = false;
    const int seconds = definition.getTimeout().trimmed().toInt(&ok);
    return ok && seconds > 0 ? seconds : 0;
}

// Why a server that libldap could not connect to is out of reach, found by opening a plain
// TCP connection to it (libldap tells only "Connect Error"): empty when it takes one.
QString runSchedulerWhyUnreachable(const connection::ConnectionDO &definition)
{
    const QString server = runSchedulerServer(definition);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(definition.getHostName().toUtf8().constData(), definition.getPort().trimmed().toUtf8().constData(),
                      &hints, &found)
            != 0
        || !found)
        return QStringLiteral("the server name %1 was not found").arg(definition.getHostName());
    const auto release = qScopeGuard([found] { ::freeaddrinfo(found); });
    const int limitSeconds = runSchedulerTimeLimit(definition) > 0 ? runSchedulerTimeLimit(definition) : 10;
    int cause = 0;
    for (addrinfo *at = found; at; at = at->ai_next) {
        const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0) {
            cause = errno;
            continue;
        }
        const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
        if (::connect(fd, at->ai_addr, at->ai_addrlen) == 0)
            return {};
        if (errno != EINPROGRESS) {
            cause = errno;
            continue;
        }
        pollfd watch{fd, POLLOUT, 0};
        const int ready = ::poll(&watch, 1, limitSeconds * 1000);
        if (ready == 0) {
            cause = ETIMEDOUT;
            continue;
        }
        int error = 0;
        socklen_t size = sizeof error;
        if (ready < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            error = errno;
        if (error == 0)
            return {};
        cause = error;
    }
    if (cause == ECONNREFUSED)
        return QStringLiteral("the server %1 refused the connection").arg(server);
    if (cause == ETIMEDOUT)
        return QStringLiteral("the server %1 did not answer within %2 s").arg(server).arg(limitSeconds);
    return QStringLiteral("the server %1 could not be reached: %2")
        .arg(server, QString::fromLocal8Bit(std::strerror(cause)));
}

// What the run was doing when the server failed it: a count of entries read by the search
// that ended, or one of these.
constexpr int runSchedulerConnecting = -1;
constexpr int runSchedulerReading = -2;  // some other read (the schema, the root entry)

// A failure to reach or keep the server, told by its result code's bare text ("Connect
// Error", "LDAP Timeout"), with the server and the cause beside that text. `entries`: what
// the search had read when it ended, or runSchedulerConnecting / runSchedulerReading. Other
// texts say enough already.
QString runSchedulerExplain(const QString &error, int code, const connection::ConnectionDO &definition, int entries)
{
    using ldap::LDAPException;
    const bool lost = code == LDAPException::CONNECT_ERROR || code == LDAPException::SERVER_DOWN;
    if ((!lost && code != LDAPException::TIMEOUT) || error != LDAPException::resultCodeToString(code))
        return error;
    const QString server = runSchedulerServer(definition);
    QString cause;
    if (lost && entries == runSchedulerConnecting) {
        cause = runSchedulerWhyUnreachable(definition);
        if (cause.isEmpty())
            cause = QStringLiteral("the server %1 took the connection, but the LDAP connection failed").arg(server);
    } else if (lost && entries < 0) {
        cause = QStringLiteral("the connection to the server %1 was lost").arg(server);
    } else if (lost) {
        cause = QStringLiteral("the connection to the server %1 was lost after %2 %3")
                    .arg(server)
                    .arg(entries)
                    .arg(entries == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
    } else if (const int seconds = runSchedulerTimeLimit(definition); seconds > 0) {
        cause = QStringLiteral("the time limit of %1 s was reached on the server %2").arg(seconds).arg(server);
    } else {
        cause = QStringLiteral("the server %1 did not answer in time").arg(server);
    }
    return error + QStringLiteral(": ") + cause;
}

// The result code of a job's error text, where the text is a bare result-code text.
int runSchedulerCodeOf(const QString &error)
{
    using ldap::LDAPException;
    for (const int code : {int(LDAPException::CONNECT_ERROR), int(LDAPException::SERVER_DOWN), int(LDAPException::TIMEOUT)}) {
        if (error == LDAPException::resultCodeToString(code))
            return code;
    }
    return -1;
}

// While it lives, the errors of the run's export jobs name the server and the cause.
class RunSchedulerExplainedJobs
{
public:
    explicit RunSchedulerExplainedJobs(std::shared_ptr<connection::ConnectionDO> definition)
        : m_scope([definition](const QString &error, const export_::ExportJob &job) {
              return runSchedulerExplain(error, runSchedulerCodeOf(error), *definition, std::max(0, job.exported()));
          })
    {
    }

private:
    export_::ExportProgressDirect::ExplainScope m_scope;
};

} // namespace

RunScheduler::RunScheduler(const QString &jobName)
{
    run(jobName);
}

RunScheduler::~RunScheduler() = default;

RunScheduler::Outcome RunScheduler::outcome() const
{
    if (!m_found)
        return Outcome::NoSuchTask;
    if (m_exportFailed)
        return Outcome::ExportFailed;
    if (m_mailFailed)
        return Outcome::MailFailed;
    return Outcome::Completed;
}

void RunScheduler::writeOutput(const QString &text)
{
    log::SchedulerLogListener::instance().publishMessage(text);
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString RunScheduler::schedulerConnectionName()
{
    QMutexLocker lock(&runSchedulerNameMutex());
    return runSchedulerConnectionName();
}

bool RunScheduler::isTaskCode(const QString &code)
{
    return runSchedulerPlainCodes().contains(code) || runSchedulerSqlCodes().contains(code);
}

QString RunScheduler::temporaryFolder()
{
    return QDir::homePath() + QStringLiteral("/ombrelTempExport");
}

bool RunScheduler::isCountStatement(const QString &statement)
{
    return sql::SqlText::countColumn(statement).has_value();
}

RunScheduler::ControlClause RunScheduler::splitControlClause(const QString &statement)
{
    return sql::SqlText::splitControls(statement);
}

RunScheduler::ReadStatement RunScheduler::readStatement(const QString &statement)
{
    return sql::SqlText::readStatement(statement);
}

RunScheduler::AttributeChoice RunScheduler::readAttributeChoice(const QString &choice)
{
    if (choice == QLatin1String("All User Attributes with DN"))
        return {true, true, false};
    if (choice == QLatin1String("All User Attributes without DN"))
        return {false, true, false};
    if (choice == QLatin1String("All User Attributes with DN and Operational Attributes"))
        return {true, true, true};
    if (choice == QLatin1String("All User Attributes without DN, with Operational Attributes"))
        return {false, true, true};
    return {};
}

void RunScheduler::checkResult(const export_::ExportProgressDirect::Result &result)
{
    m_leftOut = result.leftOut;
    runSchedulerCheck(result);
}

void RunScheduler::fail(const QString &text)
{
    m_errorMessage += QLatin1Char('\n') + text;
    writeOutput(QStringLiteral("Error Occured: ") + runSchedulerOneLine(m_errorMessage));
    m_exportFailed = true;
}

void RunScheduler::run(const QString &jobName)
{
    m_errorMessage.clear();
    m_leftOut.clear();
    m_scope = -1;
    singletons::ReadWriteFileSingleton::instance();
    singletons::UnattendedExportSingleton &store = singletons::UnattendedExportSingleton::instance();
    m_jobName = jobName;
    log::SchedulerLogListener &log = log::SchedulerLogListener::instance();
    log.publishNewParagraph();
    // Settings the run could not read (a damaged file kept aside, a newer version's left in
    // place) are told here, in one stamped line: the run goes on with what it could read.
    if (const QString notice = singletons::ReadWriteFileSingleton::loadNotice(); !notice.isEmpty()) {
        QString line;
        for (const QString &sentence : notice.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            line = singletons::SettingsFile::withSentence(line, sentence);
        writeOutput(QStringLiteral("Warning: ") + line);
    }
    if (const auto list = store.scheduleJobsDO()) {
        UnAttendedExportDO probe;
        probe.setStage3_jobName(jobName);
        for (const auto &task : list->unattendedExportDOList) {
            if (task && task->equals(probe)) {
                // The run works on its own copy: a stored task is never changed by a run.
                m_task = task->deepCopy();
                break;
            }
        }
    }
    if (!m_task) {
        // The log's own line for a name no task has, which the user's tools look for: on the
        // standard output and in the log only (cron mails both outputs; one copy is enough).
        // Lists kept aside earlier may hold the task: their note follows. No end rule.
        writeOutput(QStringLiteral("NO TASK EXIST WITH THE NAME: ") + jobName);
        if (const QString keptAside = store.keptAsideNote(); !keptAside.isEmpty())
            writeOutput(keptAside);
        log.closeLogFile();
        return;
    }
    m_found = true;
    writeOutput(QStringLiteral("RUNNING TASK: ") + jobName);

    int count = -1;
    try {
        count = callAppropriateExportProcess();
    } catch (const RunSchedulerReportedFailure &failure) {
        m_errorMessage += QLatin1Char('\n') + util::messageOf(failure);
        m_exportFailed = true;
        count = -1;
    } catch (const std::exception &failure) {
        QString text = util::messageOf(failure);
        const auto *directory = dynamic_cast<const ldap::LDAPException *>(&failure);
        const auto definition = m_sessionDefinition ? m_sessionDefinition : m_task->getConnectionDO();
        if (directory && definition)
            text = runSchedulerExplain(text, directory->getResultCode(), *definition, runSchedulerReading);
        // The reason once on the error output too, in the words of the log's line.
        std::fprintf(stderr, "%s\n", runSchedulerOneLine(text).toLocal8Bit().constData());
        fail(text);
        count = -1;
    }

    // A file that is only mailed is the user's alone, like its folder.
    if (!m_task->stage1_writeToFile && !m_file.isEmpty() && QFileInfo::exists(m_file))
        QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    if (m_task->stage2_sendEmail) {
        // A failed export has no result to attach (a partial file is no result): the mail
        // still goes out, with the error text and without the attachment.
        SendEmail mail(*m_task, count, m_errorMessage, m_exportFailed ? QString() : m_file, m_exportFailed, m_leftOut);
        m_mailFailed = !mail.sendMessage();
    }
    if (!m_task->stage1_writeToFile && !m_file.isEmpty() && QFileInfo::exists(m_file)) {
        writeOutput(QStringLiteral("Deleting Temp file :") + QFileInfo(m_file).absoluteFilePath());
        QFile::remove(m_file);
    }
    log.publicEndNewParagraph();
}

QString RunScheduler::createFileName()
{
    const UnAttendedExportDO &task = *m_task;
    const QDateTime now = util::Clock::currentDateTime();
    const auto stamp = [&](const QString &pattern) {
        // The sentence is the failure's whole text: the run tells it once, in its "Error
        // Occured: " line, on the error output and in the mail.
        if (!util::JavaDateFormat::checkPattern(pattern).isEmpty())
            throw RunSchedulerStepFailure(QStringLiteral("Task Failed: Date Format Not Supported"));
        // A file name is read by programs too: the names in it do not follow the user's locale.
        // Its hours count the whole day, so that a morning's and an evening's run keep two
        // files (the stored pattern stays as the user chose it).
        return util::JavaDateFormat(util::JavaDateFormat::withDayClock(pattern), QLocale::c()).format(now);
    };
    QString folder;
    if (task.stage1_writeToFile) {
        m_fileName = task.stage1_fileName;
        if (task.stage1_appendDate)
            m_fileName = stamp(task.stage1_dateFormat) + m_fileName;
        folder = task.stage1_directoryName;
    } else {
        folder = temporaryFolder();
        // Only the user reads what is mailed: the folder is the user's alone.
        if (!QFileInfo::exists(folder) && !QDir().mkdir(folder))
            throw RunSchedulerStepFailure(QStringLiteral("The folder %1 could not be created.").arg(folder));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_file = reserveTemporaryFile(folder, now);
        m_fileName = QFileInfo(m_file).fileName();
        return m_file;
    }
    m_file = QDir(folder).absoluteFilePath(m_fileName);
    if (QFileInfo::exists(m_file) && !task.stage1_replaceFile) {
        const QString text = QStringLiteral("Task Failed: File: ") + m_file
                             + QStringLiteral(" already exists - to give overwrite permission ")
                             + QStringLiteral("\n edit the scheduled task and on 'Write to a File?' page check the ")
                             + QStringLiteral("Replace File if Exists");
        // A file that is not the run's own is never deleted as a temporary.
        m_file.clear();
        // Told once, as the date pattern's refusal above.
        throw RunSchedulerStepFailure(text);
    }
    return m_file;
}

QString RunScheduler::reserveTemporaryFile(const QString &folder, const QDateTime &now)
{
    // Two runs of one task at once (cron overlapping a hand run or a slow earlier run) would
    // take the same seconds-stamped name, and one would delete the file the other is mailing.
    // The name is taken by creating the file exclusively; a name another run holds gives way
    // to the next second's stamp, so every run mails and deletes only its own file.
    for (int step = 0; step < 3600; ++step) {
        const QString name = util::JavaDateFormat(QStringLiteral("MMddyyhhmmss"), QLocale::c()).format(now.addSecs(step))
                             + m_task->stage2_fileName;
        const QString path = QDir(folder).absoluteFilePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST)
            throw RunSchedulerStepFailure(QStringLiteral("The temporary file %1 could not be created: %2")
                                              .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    throw RunSchedulerStepFailure(QStringLiteral("No free temporary file name in %1").arg(folder));
}

std::shared_ptr<singletons::SchemaSingleton> RunScheduler::loadRunSchema(ldap::LDAPConnection &session)
{
    auto &loader = singletons::LoadSchemaForUnattended::instance();
    try {
        loader.loadSchema(session);
    } catch (const ldap::LDAPException &e) {
        if (!runSchedulerSchemaRefused(e.getResultCode()))
            throw;
        // As a tab does, the run goes on with a warning: what needs no schema still runs. The
        // server's own text, when it sent one, says why it refused.
        QString why = util::messageOf(e);
        if (const QString server = e.getLDAPErrorMessage().trimmed(); !server.isEmpty() && !why.contains(server))
            why += QStringLiteral(": ") + server;
        const QString text = QStringLiteral("Warning: Unable to read schema (%1): the task runs without it; bind "
                                            "with an account which has access to schema. Some functions may not "
                                            "work correctly due to this.")
                                 .arg(runSchedulerOneLine(why));
        m_errorMessage += QLatin1Char('\n') + text;
        writeOutput(text);
        loader.keepEmpty();
    }
    return loader.loaded();
}

std::shared_ptr<ldap::LDAPConnection>
RunScheduler::openSession(const std::shared_ptr<connection::ConnectionDO> &definition)
{
    // No prompt can be shown: an untrusted certificate or a missing password fails here.
    connection::OmbrelConnection connector;
    m_sessionDefinition = definition;
    try {
        return connector.CreateLdapConnection(definition, {});
    } catch (const ldap::LDAPException &e) {
        const QString explained =
            runSchedulerExplain(e.getMessage(), e.getResultCode(), *definition, runSchedulerConnecting);
        if (explained == e.getMessage())
            throw;
        throw ldap::LDAPException::withMessage(e.getResultCode(), explained, e.getLDAPErrorMessage());
    }
}

int RunScheduler::callAppropriateExportProcess()
{
    {
        QMutexLocker lock(&runSchedulerNameMutex());
        runSchedulerConnectionName() = m_task->connectionName;
    }
    const QString code = m_task->exportType;
    if (runSchedulerPlainCodes().contains(code)) {
        exportPlain(code);
        return -1;
    }
    if (runSchedulerSqlCodes().contains(code))
        return exportSql(code);
    const QString text = QStringLiteral("NO PROCESS FOUND FOR THE TASK NAME: ") + m_jobName;
    writeOutput(text);
    fail(text);
    return -1;
}

void RunScheduler::exportPlain(const QString &code)
{
    const auto connectionDO = m_task->getConnectionDO();
    const auto exportDO = m_task->getExportDO();
    if (!connectionDO || !exportDO)
        throw RunSchedulerStepFailure(QStringLiteral("The task holds no connection or no export settings."));

    // The job's record: where to connect from the task's connection, what to search from the
    // export's settings.
    auto record = connectionDO->clone();
    record->setBaseDn(exportDO->getBaseDn());
    record->setEntryCountLimit(exportDO->getEntryCountLimit());
    record->setTimeout(exportDO->getTimeout());
    record->setFilter(exportDO->getFilter());
    record->setEnableReferals(exportDO->isEnableReferals());
    record->setBaseSearch(exportDO->isBaseSearch());
    record->setOnelevelSearch(exportDO->isOnelevelSearch());
    record->setSubTreeSearch(exportDO->isSubTreeSearch());
    record->setBatchSize(0);

    const QString separatorText = exportDO->getHostName();
    const QString delimiter = separatorText.isEmpty() ? QStringLiteral(",") : separatorText;
    const bool quote = exportDO->isSsl();
    const QString choiceText = exportDO->getProtocol();
    const AttributeChoice choice = readAttributeChoice(choiceText);
    const QString connectionName = m_task->connectionName;
    const bool ldif = code == QLatin1String("LDIFEXPORT");

    QStringList attributes;
    if (ldif) {
        // Every user attribute, and the connection's operational ones where the choice names
        // them, as for the other formats.
        if (choice.allUserAttributes)
            attributes = choice.operational ? Store::getAllUserAttr(connectionName) : QStringList{QStringLiteral("*")};
        else
            attributes = choiceText.split(QLatin1Char(','));
    } else {
        attributes = choiceText.split(QLatin1Char(','));
        if (choice.operational)
            attributes += Store::getAllOperationalAttr(connectionName);
    }
    record->setExportFileName(createFileName());
    if (!ldif) {
        record->setAllUserAttributes(choice.allUserAttributes);
        if (choice.allUserAttributes)
            attributes = choice.operational ? Store::getAllUserAttr(connectionName) : browser::OmbrelBrowser::onlyUserAttr;
        record->setExportDN(choice.withDn);
    }
    record->setSearchAttributes(attributes);

    const auto session = openSession(record);
    const auto closeSession = qScopeGuard([&] { runSchedulerClose(session); });
    const RunSchedulerExplainedJobs explained(record);
    loadRunSchema(*session);
    const bool formatDates = Store::formatDates();
    export_::ExportProgressDirect::Result result;
    const auto source = [&] { return export_::ExportSource::forSession(session, connectionName); };
    if (code == QLatin1String("CSVEXPORT")) {
        export_::CsvExportProgress job(record->getExportFileName(), export_::ExportSearch::fromConnectionDO(*record),
                                       source(),
                                       export_::CsvExportProgress::Options::forDefinition(*record, delimiter, quote,
                                                                                          choice.operational));
        result = export_::ExportProgressDirect::run(job);
    } else if (code == QLatin1String("EXCELEXPORT")) {
        export_::ExcelExportProgressDirect job(*record, session, separatorText, formatDates, choice.operational);
        result = job.result();
    } else if (code == QLatin1String("PDFEXPORT")) {
        export_::PdfExportProgressDirect job(*record, session, separatorText, formatDates, choice.operational);
        result = job.result();
    } else if (ldif) {
        export_::LdifExportProgress job(record->getExportFileName(), export_::ExportSearch::fromConnectionDO(*record),
                                        source());
        result = export_::ExportProgressDirect::run(job);
    } else {
        const Kind kind = code == QLatin1String("SQLINSERTEXPORT")   ? Kind::Insert
                          : code == QLatin1String("SQLUPDATEEXPORT") ? Kind::Update
                                                                     : Kind::Delete;
        export_::SQLStatementExportProgress job(kind, record->getExportFileName(),
                                                export_::ExportSearch::fromConnectionDO(*record), source());
        result = export_::ExportProgressDirect::run(job);
    }
    checkResult(result);
}

int RunScheduler::exportSql(const QString &code)
{
    const auto connectionDO = m_task->getConnectionDO();
    const auto exportDO = m_task->getExportDO();
    if (!connectionDO || !exportDO)
        throw RunSchedulerStepFailure(QStringLiteral("The task holds no connection or no export settings."));
    const QString stored = exportDO->getFilter();
    // A text the statement grammar refuses is refused before anything is counted or sent.
    if (const QString refusal = sql::SqlText::refusalOf(readStatement(stored)); !refusal.isEmpty())
        throw RunSchedulerStepFailure(QStringLiteral("Task Failed: ") + refusal);
    if (isCountStatement(stored))
        return checkForCount(stored);
    // LDIF and the statement formats write what the server sends for the statement as it
    // stands: a controls clause would reach the parser as a condition (statements) or leave a
    // merge or nested variant unapplied (LDIF). Such a task is refused before anything is
    // sent or any file decided, naming the format and the clause.
    if (const QString clause = search::QueryParameters::controlClause(stored);
        !clause.isEmpty()
        && (code == QLatin1String("SQL Export in LDIF Format") || code.startsWith(QLatin1String("SQL Export as")))) {
        throw RunSchedulerStepFailure(
            QStringLiteral("Task Failed: the format \"%1\" cannot export a statement with the clause \"%2\": edit the "
                           "task and choose the Excel, CSV or PDF format, or remove the clause")
                .arg(code, clause));
    }

    const ReadStatement parts = readStatement(stored);
    m_scope = parts.scope;
    QString statement = parts.text;
    const bool statementFile = code.startsWith(QLatin1String("SQL Export as"));
    QStringList controls;
    if (!statementFile) {
        const auto read = export_::reports::ReportMarkers::removeSortControls(parts.identifiers);
        m_flags = read.flags;
        // No marker ever reaches the server, whichever one chose the variant.
        controls = export_::reports::ReportMarkers::stripMarkers(read.additionalControls.value_or(QStringList()));
    }
    statement = sql::SqlText::timeWordsInLowerCase(statement);
    const QString limitText = exportDO->getEntryCountLimit().trimmed();
    const int countLimit =
        limitText.isEmpty() ? 0 : connection::OmbrelConnection::parseDecimalInteger(limitText, "the size limit");
    const bool operational = exportDO->isEnableReferals();
    const QString connectionName = m_task->connectionName;
    const int scope = m_scope >= 0 && m_scope <= 2 ? m_scope : 2;

    const auto definition = connectionDO->clone();
    const auto session = openSession(definition);
    const auto closeSession = qScopeGuard([&] { runSchedulerClose(session); });
    const RunSchedulerExplainedJobs explained(definition);
    const auto schema = loadRunSchema(*session);
    sql::JndiLdapConnection engine(session);
    engine.setScope(QStringLiteral("subTreeScope"));
    engine.setBaseDN(connectionDO->getBaseDn());
    engine.setConnectionName(connectionName);
    sql::JdbcLdapSelect select;
    if (code == QLatin1String("SQL Export in LDIF Format"))
        select.init(&engine, statement);
    else
        // A statement file carries no operational attributes, whatever an older task kept.
        select.initForExport(&engine, statement, operational && !statementFile, connectionName);
    runSchedulerCheckBase(select, schema.get());
    const sql::PageObject page = sql::RetrieveResults::searchUpInsJldapQueueForExport(select, scope, select, countLimit);

    auto record = std::make_shared<connection::ConnectionDO>();
    record->setConnectionName(connectionName);
    record->setEntryCountLimit(QString::number(countLimit));
    record->setExportFileName(createFileName());
    record->setExportDN(exportDO->isExportDN());

    const QString separatorText = exportDO->getHostName();
    const QString delimiter = separatorText.isEmpty() ? QStringLiteral(",") : separatorText;
    const bool quote = exportDO->isSsl();
    const bool formatDates = Store::formatDates();
    const bool csv = code == QLatin1String("SQL Export in CSV Format");
    const bool excel = code == QLatin1String("SQL Export in Excel Format");
    const bool pdf = code == QLatin1String("SQL Export in PDF Format");

    if ((csv || excel || pdf) && (m_flags.mergesControllers() || m_flags.nestedMembership())) {
        const Format format = csv ? Format::Csv : excel ? Format::Excel : Format::Pdf;
        UnattendedVariantJobs::Input input;
        input.flags = m_flags;
        input.exportOperationalAttributes = operational;
        input.connectionDO = connectionDO;
        input.countLimit = countLimit;
        input.controls = controls;
        input.quote = quote;
        input.delimiter = csv ? delimiter : separatorText;
        input.formatDates = formatDates;
        input.session = session;
        input.jobRecord = record;
        input.page = &page;
        input.statement = stored;
        checkResult(UnattendedVariantJobs::run(format, input));
        return -25;
    }

    export_::ExportProgressDirect::Result result;
    const QString limit = record->getEntryCountLimit();
    const auto source = [&] { return export_::ExportSource::forSession(session, connectionName); };
    const auto search = [&] { return export_::ExportSearch::fromPageObject(page, limit, controls, true); };
    if (csv) {
        export_::CsvExportProgress::Options options;
        options.delimiter = delimiter;
        options.quoteValues = quote;
        options.exportDN = record->isExportDN();
        options.exportOperationalAttributes = operational;
        options.requestedAttributes = page.getSearchAttribs();
        export_::CsvExportProgress job(record->getExportFileName(), search(), source(), options);
        result = export_::ExportProgressDirect::run(job);
    } else if (excel) {
        export_::ExcelExportProgressDirect job(page, *record, session, separatorText, formatDates, operational,
                                               controls);
        result = job.result();
    } else if (pdf) {
        export_::PdfExportProgressDirect job(page, *record, session, separatorText, formatDates, stored, operational,
                                             controls);
        result = job.result();
    } else if (code == QLatin1String("SQL Export in LDIF Format")) {
        export_::LdifExportProgress job(record->getExportFileName(), search(), source());
        result = export_::ExportProgressDirect::run(job);
    } else {
        const Kind kind = code.endsWith(QLatin1String("Insert Statements"))   ? Kind::Insert
                          : code.endsWith(QLatin1String("Update Statements")) ? Kind::Update
                                                                               : Kind::Delete;
        export_::SQLStatementExportProgress job(kind, record->getExportFileName(), search(), source());
        result = export_::ExportProgressDirect::run(job);
    }
    checkResult(result);
    return -25;
}

int RunScheduler::checkForCount(const QString &stored)
{
    // The statement is read as its export reads it: a controls clause is split off before the
    // parser sees it (a marker chooses a variant of the same entries), and the controls go
    // out as the export sends them.
    const ReadStatement parts = readStatement(stored);
    m_scope = parts.scope;
    const auto read = export_::reports::ReportMarkers::removeSortControls(parts.identifiers);
    const QStringList controls =
        export_::reports::ReportMarkers::stripMarkers(read.additionalControls.value_or(QStringList()));
    const QString statement = sql::SqlText::timeWordsInLowerCase(parts.text);
    const auto connectionDO = m_task->getConnectionDO();
    const int scope = m_scope >= 0 && m_scope <= 2 ? m_scope : 2;

    const auto definition = connectionDO->clone();
    const auto session = openSession(definition);
    const auto closeSession = qScopeGuard([&] { runSchedulerClose(session); });
    const auto schema = loadRunSchema(*session);
    sql::JndiLdapConnection engine(session);
    engine.setScope(QStringLiteral("subTreeScope"));
    engine.setBaseDN(connectionDO->getBaseDn());
    engine.setConnectionName(m_task->connectionName);
    sql::JdbcLdapSelect select;
    select.init(&engine, statement);
    runSchedulerCheckBase(select, schema.get());
    // The count is what the export of the same statement would write: the same search (every
    // naming context for "RootDSE", as the SQL pane lists it), the same controls, references
    // passed over, and no entry count limit: a count is a count.
    const sql::PageObject page = sql::RetrieveResults::searchUpInsJldapQueueForExport(select, scope, select, 0);
    const export_::ExportSearch search = export_::ExportSearch::fromPageObject(page, QStringLiteral("0"), controls, true);
    const bool eDirectory = export_::ExportSource::forSession(session, m_task->connectionName).eDirectory;
    qint64 count = 0;
    try {
        export_::ExportCount::run(*session, search, eDirectory, nullptr, &count);
    } catch (const ldap::LDAPException &e) {
        // A count the read broke off has no total: the entries counted until then are no
        // answer to the statement, so none is printed or mailed, only the failure and how far
        // the read came.
        QString text;
        if (e.getResultCode() == 4) {
            text = QStringLiteral("Error Occured: Size Limit Exceeded: ") + QString::number(count)
                   + QStringLiteral(" \n Please increase the ") + QStringLiteral("limit using the 'Max Results' text box");
        } else {
            text = QStringLiteral("Error Occured: ")
                   + runSchedulerExplain(util::messageOf(e), e.getResultCode(), *definition, int(count));
        }
        text += QStringLiteral("\nThe count failed after %1: no total was counted.")
                    .arg(count == 1 ? QStringLiteral("1 entry was read")
                                    : QStringLiteral("%1 entries were read").arg(count));
        m_errorMessage += QLatin1Char('\n') + text;
        writeOutput(runSchedulerOneLine(text));
        m_exportFailed = true;
        return -1;
    }
    writeOutput(QStringLiteral("Total Count : ") + QString::number(count));
    return int(count);
}

} // namespace ombrel::schedulerjobs::scheduler
