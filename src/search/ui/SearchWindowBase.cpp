/*
 * Builds the frame both search windows share and passes a finished request on to a result tab. A
 * derived window calls addFilterTabs and addButtonRow while it lays itself out; these fill the
 * pointers the other methods use, so builderRefuses must not run before addFilterTabs. A click
 * then reaches the derived class through the virtual search() and restoreDefaults(). The browser
 * given to the constructor is kept for the base picker and for openResults.
 */
#include "SearchWindowBase.h"

#include "BrowseSearchBase.h"
#include "FilterBuilder.h"
#include "SearchResultTab.h"

#include "browser/OmbrelBrowser.h"
#include "messagebox/Messages.h"
#include "preferences/Preferences.h"
#include "shell/ui/HelpLinks.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/connectionpreferences/ConnectionPreferences.h"
#include "util/ui/WindowKeys.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ombrel::search::ui {

using singletons::ReadWriteFileSingleton;

// The name is read from m_browser, not from the parameter, which std::move has emptied by then;
// this relies on m_browser being declared before m_connectionName. A null browser gives an empty
// name.
SearchWindowBase::SearchWindowBase(std::shared_ptr<browser::OmbrelBrowser> browser, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_browser(std::move(browser))
    , m_connectionName(m_browser ? m_browser->connectionName() : QString())
{
    // Closing ends in the window's deletion, so instances must be created with new and not used
    // after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Search"));
}

// The window's size at the time of the call counts, so size it first: 800x600 on a 1920x1080
// screen at 0,0 goes to 560,240.
void SearchWindowBase::showCentred(QWidget *window)
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window->move(area.x() + (area.width() - window->width()) / 2, area.y() + (area.height() - window->height()) / 2);
    }
    window->show();
}

void SearchWindowBase::addFilterTabs(QVBoxLayout *layout, FilterBuilder *builder, QPlainTextEdit *text)
{
    m_builder = builder;
    m_text = text;
    m_tabFolder = new QTabWidget;
    // The order gives the pages the indexes of enum Tab: builder 0, text 1.
    m_tabFolder->addTab(m_builder, QStringLiteral("Build Filter"));
    m_tabFolder->addTab(m_text, QStringLiteral("Text Filter"));
    layout->addWidget(m_tabFolder, 1);
}

QHBoxLayout *SearchWindowBase::addButtonRow(QVBoxLayout *layout, QWidget *help, const QString &searchText,
                                            const QString &cancelText)
{
    auto *buttons = new QHBoxLayout;
    m_restoreButton = new QPushButton(QStringLiteral("Restore Defaults"));
    m_searchButton = new QPushButton(searchText);
    m_cancelButton = new QPushButton(cancelText);
    buttons->addWidget(help);
    buttons->addWidget(m_restoreButton);
    buttons->addStretch();
    buttons->addWidget(m_searchButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);
    connect(m_restoreButton, &QPushButton::clicked, this, [this] { restoreDefaults(); });
    connect(m_searchButton, &QPushButton::clicked, this, [this] { search(); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::close);
    util::ui::WindowKeys::install(this, m_searchButton, m_cancelButton);
    return buttons;
}

void SearchWindowBase::showHelp()
{
    shell::ui::HelpLinks::openHelpUrl(QStringLiteral("complexsearch.html"), this);
}

void SearchWindowBase::pickSearchBase(QComboBox *searchBase)
{
    BrowseSearchBase picker(searchBase, this, m_browser);
    picker.exec();
}

bool SearchWindowBase::builderRefuses()
{
    const QString why = m_builder->refusal();
    if (why.isEmpty())
        return false;
    messagebox::Messages::current()->notify(messagebox::Messages::Severity::Warning, QStringLiteral("Search"), why);
    return true;
}

// The request is a copy, so replacing its attributes leaves the caller's request as it was.
void SearchWindowBase::openResults(SearchRun::Request request)
{
    request.attributes = ReadWriteFileSingleton::allUserAttr;
    SearchResults::open(m_browser, QStringLiteral("Search Results"), request);
}

void SearchWindowBase::resetReturningAttributes()
{
    auto &map = ReadWriteFileSingleton::preferences().connectionSpecificMap;
    auto it = map.find(m_connectionName);
    // A connection without a record is left alone; none is created here.
    if (it == map.end() || !it.value())
        return;
    auto &record = *it.value();
    record.clearCsvFormData();
    for (const char *choice : {"All User Attributes with DN", "All User Attributes without DN",
                               "All User Attributes with DN and Operational Attributes",
                               "All User Attributes without DN, with Operational Attributes",
                               "Select from the List ........"})
        record.addToReturningAttributes(QString::fromLatin1(choice));
}

} // namespace ombrel::search::ui
