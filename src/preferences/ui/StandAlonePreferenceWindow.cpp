/*
 * Runs a reduced preference window around one page. It copies the editor maps first, lets the page
 * edit, and on Apply or OK calls the page's apply() before having the settings written. Cancel
 * goes to the page's cancel(), which may need that copy, so the copy is emptied only afterwards.
 * The window deletes itself on close, and runUntilClosed() waits for exactly that.
 */
#include "StandAlonePreferenceWindow.h"

#include "PreferencePage.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/SWTResourceManager.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ombrel::preferences::ui {

StandAlonePreferenceWindow::StandAlonePreferenceWindow(QWidget *parentShell,
                                                       std::shared_ptr<browser::OmbrelBrowser> browser,
                                                       const QString &name)
    : QWidget(parentShell, Qt::Window), m_browser(std::move(browser))
{
    setObjectName(name);
    // runUntilClosed() depends on this: its loop ends when the window is destroyed, not when it is
    // hidden.
    setAttribute(Qt::WA_DeleteOnClose);
    m_valueEditors.working = EditorMapsCopy::takeFromStore();
    setWindowIcon(QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::preferences::MainPreferences"),
                                                                QStringLiteral("images/Configuration_16x16.gif"))));
    setWindowTitle(QStringLiteral("Preferences"));
    resize(710, 530);

    auto *column = new QVBoxLayout(this);
    auto *sash = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(sash);
    m_tree->header()->hide();
    m_pageArea = new QWidget(sash);
    m_pageLayout = new QVBoxLayout(m_pageArea);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    sash->setStretchFactor(0, 164);
    sash->setStretchFactor(1, 607);
    // The resize above makes width() 710, so the sizes come to 164 * 710 / 771 = 151 and 607 * 710
    // / 771 = 558.
    sash->setSizes({164 * width() / 771, 607 * width() / 771});
    column->addWidget(sash, 1);
    column->addWidget(separatorLine(this));
    m_bar = new QHBoxLayout;
    column->addLayout(m_bar);
}

void StandAlonePreferenceWindow::setPage(PreferencePage *page)
{
    m_page = page;
    m_pageLayout->addWidget(page);
    connect(page, &PreferencePage::applyRequested, this, &StandAlonePreferenceWindow::applyPage);
}

QPushButton *StandAlonePreferenceWindow::addBarButton(const QString &text, std::function<void()> run)
{
    auto *b = new QPushButton(text, this);
    connect(b, &QPushButton::clicked, this, std::move(run));
    m_bar->addWidget(b);
    return b;
}

void StandAlonePreferenceWindow::applyPage()
{
    if (m_page && m_page->apply())
        singletons::ReadWriteFileSingleton::serializePreferences();
}

void StandAlonePreferenceWindow::okPressed()
{
    // A page that refuses its input keeps the window open with nothing written; without a page the
    // record is written as it stands.
    if (m_page && !m_page->apply())
        return;
    singletons::ReadWriteFileSingleton::serializePreferences();
    closeAll();
    close();
}

void StandAlonePreferenceWindow::cancelPressed()
{
    if (m_page)
        m_page->cancel();
    closeAll();
    close();
}

void StandAlonePreferenceWindow::restoreDefaultsPressed()
{
    if (m_page)
        m_page->restoreDefaults();
}

void StandAlonePreferenceWindow::closeAll()
{
    m_valueEditors.working = {};
}

} // namespace ombrel::preferences::ui

namespace ombrel::preferences::ui {

int StandAlonePreferenceWindow::runUntilClosed(StandAlonePreferenceWindow *window)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        delete window;
        return 1;
    }
    // Covers a window deleted during show(): its destroyed signal would come before the loop runs,
    // and exec() would then wait for a quit that never arrives.
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    if (guard)
        loop.exec();
    return 0;
}

} // namespace ombrel::preferences::ui
