#pragma once

#include "search/SearchRun.h"

#include <QString>

#include <memory>

class QWidget;

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::search::ui {

// The count of a count(*) statement, made as a job on the session given while the progress
// window "SQL count(*)" shows and offers Cancel: the window keeps answering however long the
// server takes. Returns once the count has ended.
class StatementCount
{
public:
    struct Result
    {
        bool cancelled = false;  // the user cancelled: nothing is shown or recorded
        qint64 count = -1;       // -1 when the search failed (see error)
        QString error;
    };

    static Result run(QWidget *parent, const std::shared_ptr<ldap::LDAPConnection> &session,
                      const SearchRun::Request &request);
};

} // namespace ombrel::search::ui
