#pragma once

#include "util/OmbrelException.h"

#include <QString>
#include <QTextDocument>

#include <optional>

namespace ombrel::parser {

// The text document of a text pane (SQL and LDIF panes, import and history dialogs): the
// file it belongs to and whether its text changed since it was last loaded or saved. A
// QPlainTextEdit shows it after setDocumentLayout(new QPlainTextDocumentLayout(doc)).
//
// Line ends: the document keeps lines apart, not their end characters; it remembers the
// line end after each line of the file it loaded ("\r\n", "\r", "\n" ...), so a file with
// mixed line ends is written back as it was read. Lines added while editing get the file's
// first line end ("\n" for a new document).
//
// Only UTF-8 text is opened: a file with other bytes is refused with a message naming it,
// so a save never changes bytes the document could not hold.
//
// Saving is safe: the text goes to a temporary file beside the target, which replaces the
// target only when it is complete; an existing file stays untouched by a failed save.
class PersistentDocument : public QTextDocument
{
    Q_OBJECT
public:
    // A file operation that failed: the message names the file and the reason.
    class FileError : public util::OmbrelException
    {
    public:
        explicit FileError(const QString &message);
    };

    explicit PersistentDocument(QObject *parent = nullptr);

    std::optional<QString> getFileName() const { return m_fileName; }
    void setFileName(const std::optional<QString> &fileName) { m_fileName = fileName; }
    bool isDirty() const { return m_dirty; }

    // The text as it goes to a file: lines joined by the remembered line end.
    QString get() const;
    // The text with "\n" between lines, as searching sees it (one character per position).
    QString text() const;

    // Replaces the text with the file's whole content (UTF-8). Throws std::logic_error
    // ("Can't open file with null name") without a file name, FileError when it cannot read
    // it or it is not UTF-8 (the text stays as it was then).
    void open();
    // Writes the whole text to the file (UTF-8, the remembered line ends). Throws
    // std::logic_error ("Can't save file with null name") without a file name, FileError when
    // it cannot write; the changed flag then stays as it was.
    void save();
    // Empties the text; the file name becomes "" and the changed flag false.
    void clear() override;

private:
    void documentChanged();

    std::optional<QString> m_fileName;
    QString m_lineEnd = QStringLiteral("\n");
    bool m_dirty = false;
    bool m_loading = false;
};

} // namespace ombrel::parser
