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

// The code points that Unicode (15.0) marks as default ignorable: they
// are drawn as nothing, so a name holding one looks the same as the name without it. Most are
// format characters or unassigned, which the rule refuses anyway; the rest are variation
// selectors, joiners and the Hangul fillers.
constexpr struct {
    char32_t first;
    char32_t last;
} defaultIgnorable[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

// Whether a code point shows as nothing, or as nothing a reader can tell apart: the default
// ignorable ones, the Braille blank (drawn as an empty cell), noncharacters, private-use code
// points (their look is whatever a font makes of them) and code points not assigned yet.
bool showsAsNothingKnown(char32_t c)
{
    for (const auto &range : defaultIgnorable) {
        if (c >= range.first && c <= range.last)
            return true;
    }
    const QChar::Category category = QChar::category(c);
    return c == 0x2800 || QChar::isNonCharacter(c) || category == QChar::Other_PrivateUse
           || category == QChar::Other_NotAssigned;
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

bool ScheduledTaskStore::nameTaken(const QString &name, const UnAttendedExportDO *except)
{
    const auto *list = scheduledTaskList();
    if (!list)
        return false;
    for (const auto &task : *list) {
        if (task && task.get() != except && UnAttendedExportDO::sameName(task->getStage3_jobName(), name))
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

bool ScheduledTaskStore::refusedInName(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    const bool separator = category == QChar::Separator_Line || category == QChar::Separator_Paragraph
                           || (category == QChar::Separator_Space && c != U' ');
    return c == U'"' || c == U'`' || c == U'$' || c == U'\\' || c == U'!' || c == U'%'
           || category == QChar::Other_Control || category == QChar::Other_Format || separator
           || showsAsNothingKnown(c);
}

QString ScheduledTaskStore::nameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Task Name must be specified");
    // The name goes into a command line that the user pastes into a shell and into cron: its
    // quoting keeps the shell away from the name, yet cron turns % into a line end wherever it
    // stands, and ", `, $, \ and ! are read by a shell inside the double quotes of the lines
    // that earlier releases showed, which crontabs still hold. Control, format and separator
    // characters (other than the plain blank) break or hide parts of the shown line (U+2028 is
    // a line end to many editors, U+202E turns the text around), and so do characters that
    // show as nothing ("Nightly" and "Nightly" with a variation selector would look alike in
    // the task list and in the cron line). The name is read by code point, so that format
    // characters beyond the basic plane (tag letters, musical beams) count as format characters
    // too; a lone surrogate is no character and is refused like one that hides.
    //
    // The rule holds for the name as typed and for the name as the store keeps it, its
    // composed form, which is also the form the cron line shows: composing can turn a
    // character the rule lets pass into one it refuses (U+1FEF, Greek varia, composes to the
    // back quote).
    for (const QString &form : {name, UnAttendedExportDO::normalizedName(name)}) {
        const auto units = QStringView(form);
        for (qsizetype i = 0; i < units.size(); ++i) {
            char32_t c = units.at(i).unicode();
            bool lone = false;
            if (QChar::isHighSurrogate(c) && i + 1 < units.size() && units.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(units.at(i), units.at(i + 1));
                ++i;
            } else if (QChar::isSurrogate(c))
                lone = true;
            if (lone || refusedInName(c))
                return QStringLiteral("Task Name must not hold \", `, $, \\, !, %, control characters, separators "
                                      "other than the blank, or characters that show as nothing or are not known");
        }
    }
    return {};
}

QString ScheduledTaskStore::shellWord(const QString &text)
{
    // Between single quotes a shell reads no character at all; a single quote itself ends the
    // quoted part, is given escaped, and a new quoted part starts: ' becomes '\''.
    QString word = text;
    word.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + word + QLatin1Char('\'');
}

QString ScheduledTaskStore::schedulerCommand(const QString &taskName, const QString &programPath)
{
    const QString dashes(122, QLatin1Char('-'));
    return dashes + QStringLiteral("\n")
           + QStringLiteral("Please copy the text after this header, click 'Finish' to save this task, open a ")
           + QStringLiteral("terminal window") + QStringLiteral(", paste the ")
           + QStringLiteral("text and make sure that it runs fine. When you are satisfied with ")
           + QStringLiteral("the results create a scheduler task using ") + QStringLiteral("cron") + QStringLiteral("\n")
           + dashes + QStringLiteral("\n\n") + shellWord(programPath) + QLatin1Char(' ')
           + shellWord(QStringLiteral("EXPORT")) + QLatin1Char(' ') + shellWord(taskName);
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
    if (!list->removeOne(task))
        list->removeIf([&task](const auto &other) { return other && task && other->equals(*task); });
    scheduledTaskWrite(before);
}

} // namespace ombrel::schedulerjobs::scheduler
