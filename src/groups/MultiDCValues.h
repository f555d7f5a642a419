#pragma once

#include "browser/OmbrelAttribute.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::groups {

// One attribute of one entry as every domain controller holds it: each controller is read
// through a session of its own (made from a copy of the tab's definition with the controller
// as host), so the tab's session and definition are never touched. One row per controller
// that holds the entry: reportingAttribute = the controller, attribute = the name as
// returned, value = the value texts joined with "|", binaryValue = their time texts joined
// with "|" (UTF-8; absent when no value has one). A controller that cannot be reached gives
// the row "Connect Error!!", another directory failure of the connect or the search request
// its server message (or, without one, the result code's text) followed by "!!".
class MultiDCValues
{
public:
    using SessionPtr = std::shared_ptr<ldap::LDAPConnection>;

    struct Request
    {
        QString entryDn;
        QString attributeName;
        // The controllers' host names (the caption "--Domain Controllers--" left out).
        QStringList controllers;
        // A bound session to one controller; throws ldap::LDAPException (91: not reachable).
        std::function<SessionPtr(const QString &controller)> openSession;
        // The value-editor name of an attribute (the tab's maps).
        std::function<QString(const QString &attribute)> editorOf;
        QString connectionName;
        const std::atomic<bool> *cancel = nullptr;
        // Before each controller: its index from 1.
        std::function<void(int index)> progress;
    };

    static const QString connectError;  // "Connect Error!!"

    static QList<browser::OmbrelAttribute> read(const Request &request);

    // The text the Value column shows: the time text for a time editor (or createTimeStamp,
    // modifyTimeStamp in any case) when there is one, else the values.
    static QString valueText(const browser::OmbrelAttribute &row, const QString &editorName);
    // One controller's rows from its own session.
    static QList<browser::OmbrelAttribute> ChildListForReports(const SessionPtr &session, const Request &request,
                                                               const QString &controller);
};

} // namespace ombrel::groups
