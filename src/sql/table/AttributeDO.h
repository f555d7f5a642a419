#pragma once

#include <QString>

namespace ombrel::sql::table {

// One row of a statement or import status table: the statement, its status and error,
// its kind ("INSERT", "UPDATE" or "DELETE"), its number and whether it is ticked.
class AttributeDO
{
public:
    // Every constructor that does not set the status starts it as "" (no mark), never absent.
    AttributeDO() = default;
    explicit AttributeDO(const QString &attributeName) : attributeName(attributeName) {}
    AttributeDO(const QString &attributeName, const QString &modificationType)
        : attributeName(attributeName), modificationType(modificationType)
    {
    }
    AttributeDO(const QString &attributeName, const QString &status, const QString &errorMessage,
                const QString &modificationType)
        : attributeName(attributeName), status(status), errorMessage(errorMessage), modificationType(modificationType)
    {
    }
    AttributeDO(const QString &attributeName, const QString &status, const QString &errorMessage,
                const QString &modificationType, bool selected, int lineNumber)
        : attributeName(attributeName), status(status), errorMessage(errorMessage), modificationType(modificationType),
          lineNumber(lineNumber), selected(selected)
    {
    }

    QString getAttributeName() const { return attributeName; }
    void setAttributeName(const QString &v) { attributeName = v; }
    QString getStatus() const { return status; }
    void setStatus(const QString &v) { status = v; }
    QString getErrorMessage() const { return errorMessage; }
    void setErrorMessage(const QString &v) { errorMessage = v; }
    QString getModificationType() const { return modificationType; }
    void setModificationType(const QString &v) { modificationType = v; }
    int getLineNumber() const { return lineNumber; }
    void setLineNumber(int v) { lineNumber = v; }
    bool isSelected() const { return selected; }
    void setSelected(bool v) { selected = v; }
    // The lines of its file that the statement was read from (0: not read from a file).
    int getFirstLine() const { return firstLine; }
    int getLastLine() const { return lastLine; }
    void setFileLines(int first, int last)
    {
        firstLine = first;
        lastLine = last;
    }
    // False for the statement a file ends in before anything ends it: it is shown, never run.
    bool isEnded() const { return ended; }
    void setEnded(bool v) { ended = v; }

private:
    QString attributeName;
    QString status = QStringLiteral("");
    QString errorMessage;
    QString modificationType;
    int lineNumber = 0;
    bool selected = false;
    int firstLine = 0;
    int lastLine = 0;
    bool ended = true;
};

} // namespace ombrel::sql::table
