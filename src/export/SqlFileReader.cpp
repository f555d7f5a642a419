#include "SqlFileReader.h"

#include "sql/SqlText.h"
#include "sql/SqlTokens.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace ombrel::export_ {

namespace {

// Whether the line ends the statement read so far (`text`, the line included): it ends with
// ";" outside quotes, and for an UPDATE or DELETE the statement holds a scope word outside
// quotes, wherever it stands, as the SQL pane reads it. A line that ends inside a quoted value
// ends nothing, whatever it holds.
bool endsStatement(const QString &text, const QString &lowerLine, bool insert)
{
    // As ever, a blank after the ";" keeps the statement open.
    if (!lowerLine.endsWith(QLatin1Char(';')) && !lowerLine.startsWith(QLatin1String("basescope;")))
        return false;
    const sql::SqlTokens tokens(text);
    if (tokens.unclosed())
        return false;
    if (insert)
        return true;
    const sql::SqlText::Statement read = sql::SqlText::readStatement(text);
    return read.scope >= 0 || read.scopeBeforeControls >= 0;
}

} // namespace

QList<sql::table::AttributeDO> SqlFileReader::readLines(const QString &fileName, QString *error)
{
    QList<sql::table::AttributeDO> rows;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 cannot be opened: %2").arg(fileName, file.errorString());
        return rows;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("%1 cannot be read: %2").arg(fileName, file.errorString());
        return rows;
    }
    file.close();

    // The statements must reach the import as written: a file in another encoding is
    // refused with a message, never read with replaced characters (or, for UTF-16, as text
    // in which no statement is found).
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) {
        if (error)
            *error = QStringLiteral("%1 is a UTF-16 text file; save it as UTF-8 to import it").arg(fileName);
        return rows;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        if (error)
            *error = QStringLiteral("%1 is not a valid UTF-8 text file; save it as UTF-8 to import it").arg(fileName);
        return rows;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);  // a byte-order mark is no part of the first statement

    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the break after the last line ends it, it starts no line

    QString buffer;
    bool update = false, insert = false, remove = false, started = false;
    int firstLine = 0;
    // The row of the statement read into buffer, from firstLine to lastLine.
    const auto rowOfBuffer = [&](int lastLine) {
        sql::table::AttributeDO row;
        row.setAttributeName(buffer);
        row.setStatus(QStringLiteral(""));
        row.setErrorMessage(QStringLiteral(""));
        row.setModificationType(update ? QStringLiteral("UPDATE") : remove ? QStringLiteral("DELETE")
                                                                           : QStringLiteral("INSERT"));
        row.setLineNumber(int(rows.size()) + 1);
        row.setSelected(true);
        row.setFileLines(firstLine, lastLine);
        return row;
    };
    for (qsizetype number = 1; number <= lines.size(); ++number) {
        const QString &line = lines.at(number - 1);
        if (line.startsWith(QLatin1String("//")))
            continue;
        const QString lower = line.toLower();
        // A statement's first word may follow blanks; its kind is that word's.
        const QString first = line.trimmed().toLower();
        if (first.startsWith(QLatin1String("update"))) {
            started = true;
            update = true, insert = false, remove = false;
        } else if (first.startsWith(QLatin1String("insert"))) {
            started = true;
            update = false, insert = true, remove = false;
        } else if (first.startsWith(QLatin1String("delete"))) {
            started = true;
            update = false, insert = false, remove = true;
        }
        const bool ends = endsStatement(buffer.isEmpty() ? line : buffer + QLatin1Char('\n') + line, lower, insert);
        // The lines of one statement are joined with their line breaks: a value or a word
        // that ends one line never runs into the next.
        const auto append = [&](const QString &text) {
            if (firstLine == 0)
                firstLine = int(number);
            if (!buffer.isEmpty())
                buffer += QLatin1Char('\n');
            buffer += text;
        };
        if (ends) {
            append(line);
            rows.append(rowOfBuffer(int(number)));
            buffer.clear();
            firstLine = 0;
            update = insert = remove = started = false;
        } else if (started) {
            append(line);
        }
    }
    // A statement the file ends in: no ";" ends it, or an UPDATE or DELETE without a scope word.
    // It is shown in the table so that the import can say it was not run.
    if (started && !buffer.trimmed().isEmpty()) {
        sql::table::AttributeDO row = rowOfBuffer(int(lines.size()));
        row.setEnded(false);
        rows.append(row);
    }
    return rows;
}

} // namespace ombrel::export_
