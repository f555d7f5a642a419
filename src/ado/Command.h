#pragma once

#include "Dispatch.h"

namespace ombrel::ado {

class Connection;
class Recordset;

// "ADODB.Command": a text command run over its active connection.
class Command : public Dispatch
{
public:
    Command();  // a new "ADODB.Command"
    explicit Command(Dispatch &reference) : Dispatch(reference) {}

    void setActiveConnection(const Connection &connection);
    void setCommandType(int type);
    int getCommandType() const;
    void setCommandText(const QString &text);
    QString getCommandText() const;
    // Sends one argument, the empty value (the records-affected slot).
    Recordset Execute();
    void Cancel();
    bool getPrepared() const;
    void setPrepared(bool prepared);
};

} // namespace ombrel::ado
