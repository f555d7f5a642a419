#include "ScheduledTaskStore.h"

#include "ScheduleJobsDO.h"
#include "UnAttendedExportDO.h"

#include "singletons/UnattendedExportSingleton.h"
#include "util/OmbrelException.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ombrel::schedulerjobs::scheduler {

namespace {

QList<std::shared_ptr<UnAttendedExportDO>> *scheduledTaskList()
{
    const auto jobs = singletons::UnattendedExportSingleton::instance().scheduleJobsDO();
    return jobs ? &jobs->unattendedExportDOList : nullptr;
}

void scheduledTaskWrite(const QList<std::shared_ptr<UnAttendedExportDO>> &before)
{
    QString error;
    if (singletons::UnattendedExportSingleton::instance().serializeExportDO(&error))
        return;
    // The running program keeps the list the file still holds.
    if (auto *list = scheduledTaskList())
        *list = before;
    throw util::OmbrelException(error.isEmpty() ? QStringLiteral("The saved tasks could not be written.") : error);
}

} // namespace

const QStringList ScheduledTaskStore::dateFormatsArray = {
    QStringLiteral("MMddyyhhmmss"),      QStringLiteral("ddMMyyhhmmss"), QStringLiteral("MM-dd-yy-hh-mm-ss"),
    QStringLiteral("dd-MM-yy-hh-mm-ss"), QStringLiteral("dd-MM-yy"),     QStringLiteral("ddMMyy"),
    QStringLiteral("MM-dd-yy"),          QStringLiteral("MMddyy"),       QStringLiteral("EEE-MMM-dd-yyyy-HH-mm-ss-'GMT'Z"),
};

std::shared_ptr<UnAttendedExportDO> ScheduledTaskStore::lastTask()
{
    const auto *list = scheduledTaskList();
    return list && !list->isEmpty() ? list->last() : nullptr;
}

QStringList ScheduledTaskStore::distinctValues(Field field)
{
    QStringList out;
    const auto *list = scheduledTaskList();
    if (!list)
        return out;
    for (const auto &task : *list) {
        if (!task)
            continue;
        const QString value = field == Field::DirectoryName  ? task->stage1_directoryName
                              : field == Field::FileName     ? task->stage1_fileName
                              : field == Field::ServerName   ? task->stage2_serverName
                                                             : task->stage2_fileName;
        if (!value.isNull() && !out.contains(value))
            out << value;
    }
    return out;
}

bool ScheduledTaskStore::nameTaken(const QString &name)
{
    const auto *list = scheduledTaskList();
    if (!list)
        return false;
    for (const auto &task : *list) {
        if (task && task->getStage3_jobName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString ScheduledTaskStore::proposeName()
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("New Task ") + QString::number(n);
        if (!nameTaken(name))
            return name;
    }
}

QString ScheduledTaskStore::nameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Task Name must be specified");
    // The name goes between double quotes into a command line that the user pastes into a
    // shell and into cron: inside double quotes a shell still expands ", `, $ and \, an
    // interactive one expands ! (history: "bang!!word" runs the previous command), and cron
    // turns % into a line end. Control, format and separator characters (other than the
    // plain blank) break or hide parts of the shown line (U+2028 is a line end to many
    // editors, U+202E turns the text around). The name is read by code point, so that format
    // characters beyond the basic plane (tag letters, musical beams) count as format
    // characters too; a lone surrogate is no character and is refused like one that hides.
    const auto units = QStringView(name);
    for (qsizetype i = 0; i < units.size(); ++i) {
        char32_t c = units.at(i).unicode();
        bool lone = false;
        if (QChar::isHighSurrogate(c) && i + 1 < units.size() && units.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(units.at(i), units.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(c))
            lone = true;
        const QChar::Category category = QChar::category(c);
        const bool separator = category == QChar::Separator_Line || category == QChar::Separator_Paragraph
                               || (category == QChar::Separator_Space && c != U' ');
        if (c == U'"' || c == U'`' || c == U'$' || c == U'\\' || c == U'!' || c == U'%' || lone
            || category == QChar::Other_Control || category == QChar::Other_Format || separator)
            return QStringLiteral("Task Name must not hold \", `, $, \\, !, %, control characters or separators "
                                  "other than the blank");
    }
    return {};
}

QString ScheduledTaskStore::schedulerCommand(const QString &taskName, const QString &programPath)
{
    const QString dashes(122, QLatin1Char('-'));
    return dashes + QStringLiteral("\n")
           + QStringLiteral("Please copy the text after this header, click 'Finish' to save this task, open a ")
           + QStringLiteral("terminal window") + QStringLiteral(", paste the ")
           + QStringLiteral("text and make sure that it runs fine. When you are satisfied with ")
           + QStringLiteral("the results create a scheduler task using ") + QStringLiteral("cron") + QStringLiteral("\n")
           + dashes + QStringLiteral("\n\n") + QLatin1Char('"') + programPath + QStringLiteral("\" \"EXPORT\" \"")
           + taskName + QLatin1Char('"');
}

QString ScheduledTaskStore::programPath()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
}

void ScheduledTaskStore::save(const std::shared_ptr<UnAttendedExportDO> &task)
{
    // The store keeps only names that the command line shows safely, whoever saves.
    if (!task)
        throw util::OmbrelException(QStringLiteral("No task to save."));
    if (const QString problem = nameProblem(task->getStage3_jobName()); !problem.isEmpty())
        throw util::OmbrelException(problem);
    auto *list = scheduledTaskList();
    if (!list)
        throw util::OmbrelException(QStringLiteral("The saved tasks could not be read."));
    const auto before = *list;
    list->removeIf([&task](const auto &other) { return other && other->equals(*task); });
    list->append(task);
    scheduledTaskWrite(before);
}

void ScheduledTaskStore::remove(const std::shared_ptr<UnAttendedExportDO> &task)
{
    auto *list = scheduledTaskList();
    if (!list)
        return;
    const auto before = *list;
    list->removeIf([&task](const auto &other) { return other && other->equals(*task); });
    scheduledTaskWrite(before);
}

} // namespace ombrel::schedulerjobs::scheduler
