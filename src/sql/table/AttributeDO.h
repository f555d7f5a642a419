#pragma once

#include <QString>

namespace ombrel::sql::table {

// One row of a statement or import status table: the statement, its status and error,
// its kind ("INSERT", "UPDATE" or "DELETE"), its number and whether it is ticked.
class AttributeDO
{
public:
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

private:
    QString attributeName;
    QString status;
    QString errorMessage;
    QString modificationType;
    int lineNumber = 0;
    bool selected = false;
};

} // namespace ombrel::sql::table
