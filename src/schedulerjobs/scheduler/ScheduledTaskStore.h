#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace ombrel::schedulerjobs::scheduler {

class UnAttendedExportDO;

// What the schedule wizard and the saved-tasks dialog do with the saved-task list: starting
// values, the name proposal and its checks, the text for cron, saving and deleting.
class ScheduledTaskStore
{
public:
    // The nine date patterns the wizard offers, "MMddyyhhmmss" first.
    static const QStringList dateFormatsArray;

    // The last saved task (the starting values of a new task), or nullptr.
    static std::shared_ptr<UnAttendedExportDO> lastTask();
    // The distinct values of one text of all saved tasks, in list order, first occurrence kept.
    enum class Field { DirectoryName, FileName, ServerName, AttachmentName };
    static QStringList distinctValues(Field field);

    // "New Task " and the smallest n from 1 that no saved task bears, letter case aside.
    static QString proposeName();
    // Whether a saved task other than `except` bears the name, letter case and the way its
    // letters are composed aside (UnAttendedExportDO::sameName).
    static bool nameTaken(const QString &name, const UnAttendedExportDO *except = nullptr);
    // Why a task name cannot be used, empty when it can: "Task Name must be specified", or a
    // name holding a character that a shell or cron would change or that hides part of the
    // shown command line (", `, $, \, !, %, a control or format character, a line or
    // paragraph separator, a space other than the blank). The name as typed and its composed
    // form, which the store keeps and the command line shows, are both checked. The one rule
    // of the wizard's page and of save().
    static QString nameProblem(const QString &name);
    // Whether nameProblem refuses a name holding this code point.
    static bool refusedInName(char32_t c);

    // The instructions for cron: a 122-dash line, the sentence, the dash line, an empty line
    // and the one command line `'<program>' 'EXPORT' '<name>'`, without a final line feed.
    static QString schedulerCommand(const QString &taskName, const QString &programPath);
    // A text as one word of a shell's command line that the shell reads nothing of: between
    // single quotes, each single quote of the text given as '\''.
    static QString shellWord(const QString &text);
    // The absolute path of the running program.
    static QString programPath();

    // Replaces a task of the same name (letter case and composition aside) by `task` at the end
    // of the list and writes the file. A name that nameProblem refuses is not stored
    // (util::OmbrelException with its text). A failed write puts the list back as it was and throws
    // util::OmbrelException with the cause.
    static void save(const std::shared_ptr<UnAttendedExportDO> &task);
    // Removes the task and writes the file; throws as save does, with the list put back. The
    // record itself when the list holds it (a file written before names were composed may hold
    // two names that look alike: only the one chosen goes), otherwise the task of its name.
    static void remove(const std::shared_ptr<UnAttendedExportDO> &task);
};

} // namespace ombrel::schedulerjobs::scheduler
