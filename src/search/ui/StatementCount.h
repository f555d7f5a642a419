#pragma once

#include "search/StatementSearch.h"

#include <QString>

#include <memory>

class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::search::ui {

// The count of a count(*) statement (StatementSearch::count), made as a job on the browser's
// session while the progress window "SQL count(*)" shows and offers Cancel: the window keeps
// answering however long the server takes. Returns once the count has ended.
class StatementCount
{
public:
    struct Result : StatementSearch::Counted
    {
        bool cancelled = false;  // the user cancelled: nothing is shown or recorded
    };

    static Result run(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                      const SearchRun::Request &request);

    // The count and what follows it: a lost connection goes to the browser's error display
    // (the reconnect prompt), any other failure is a box "SQL count(*)" with the server's
    // words; a count is recorded in the statement history and shown in the box "SQL count(*)"
    // ("Total item(s) found: N"). Nothing when cancelled. True when a count was shown.
    static bool runAndShow(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                           const SearchRun::Request &request, const QString &statement);
};

} // namespace ombrel::search::ui
