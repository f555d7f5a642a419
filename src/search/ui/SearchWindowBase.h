#pragma once

#include "search/SearchRun.h"

#include <QString>
#include <QWidget>

#include <memory>

class QComboBox;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::search::ui {

class FilterBuilder;

// What the two "Search" windows of a browser tab share: a window that deletes itself when
// closed, the filter tabs ("Build Filter" with the builder, "Text Filter" with a typed
// filter), the button row (help, "Restore Defaults", the search and cancel buttons), the
// search-base picker, the result tab a search opens, and the returning-attribute choices
// "Restore Defaults" puts back for the connection.
class SearchWindowBase : public QWidget
{
    Q_OBJECT
public:
    enum Tab { BuildFilterTab = 0, TextFilterTab = 1 };

    // Runs the search of the tab in front and closes the window.
    virtual void search() = 0;
    virtual void restoreDefaults() = 0;

    FilterBuilder *builder() const { return m_builder; }
    QTabWidget *tabFolder() const { return m_tabFolder; }
    QPlainTextEdit *textFilter() const { return m_text; }
    QPushButton *searchButton() const { return m_searchButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *restoreButton() const { return m_restoreButton; }

protected:
    SearchWindowBase(std::shared_ptr<browser::OmbrelBrowser> browser, QWidget *parent);

    // Centres the window on the primary screen and shows it.
    static void showCentred(QWidget *window);
    // The tabs around the builder and the text, stretched in the layout.
    void addFilterTabs(QVBoxLayout *layout, FilterBuilder *builder, QPlainTextEdit *text);
    // The button row: `help` and "Restore Defaults" on the left, the search and cancel buttons
    // on the right, connected to restoreDefaults, search and close.
    QHBoxLayout *addButtonRow(QVBoxLayout *layout, QWidget *help, const QString &searchText,
                              const QString &cancelText);
    // The help page of the search windows.
    void showHelp();
    // "Browse Directory Tree" for the search-base drop-down.
    void pickSearchBase(QComboBox *searchBase);
    // A condition of the builder that makes no filter: the user is told why, and true.
    bool builderRefuses();
    // Opens "Search Results" with every user attribute.
    void openResults(SearchRun::Request request);
    // The connection's returning-attribute choices as they were at first.
    void resetReturningAttributes();

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QString m_connectionName;
    FilterBuilder *m_builder = nullptr;
    QTabWidget *m_tabFolder = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_restoreButton = nullptr;
};

} // namespace ombrel::search::ui
