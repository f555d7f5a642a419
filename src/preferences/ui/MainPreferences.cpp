#include "MainPreferences.h"

#include "AttributesPage.h"
#include "ConfirmationsPage.h"
#include "GeneralPage.h"
#include "LoggingPage.h"
#include "RenameEntryPage.h"
#include "StartupPage.h"
#include "TestConnectionsPage.h"
#include "preferences/FactoryReset.h"
#include "preferences/Preferences.h"
#include "shell/OmbrelMainApp.h"
#include "shell/StaticVersion.h"
#include "shell/ui/HelpLinks.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/LinkLabel.h"
#include "util/ui/WindowKeys.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace ombrel::preferences::ui {

using singletons::ReadWriteFileSingleton;

const QStringList MainPreferences::screens{CREATE_VALUE_EDITORS_SCREEN, CREATE_ATTRIBUTE_SCREEN,
                                           CREATE_RENAMEENTRY_SCREEN,   CREATE_GENERAL_SCREEN,
                                           CREATE_CONFIRMATION_SCREEN,  CREATE_STARTUP_SCREEN,
                                           CREATE_TEST_CONNECTIONSCREEN, CREATE_LOG_SCREEN};
const QStringList MainPreferences::labels{
    QStringLiteral("Value Editors"), QStringLiteral("Attributes"),       QStringLiteral("Rename Entry"),
    QStringLiteral("General"),       QStringLiteral("Confirmations"),    QStringLiteral("Startup"),
    QStringLiteral("Test Connections"), QStringLiteral("Logging")};

void storePreferences()
{
    ReadWriteFileSingleton::serializePreferences();
}

MainPreferences::MainPreferences(QWidget *parentShell, std::shared_ptr<browser::OmbrelBrowser> browser,
                                 const QString &screen)
    : QWidget(parentShell, Qt::Window), m_parentShell(parentShell), m_browser(std::move(browser))
{
    setObjectName(QStringLiteral("MainPreferences"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_valueEditors.working = EditorMapsCopy::takeFromStore();
    setWindowIcon(QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::preferences::MainPreferences"),
                                                                QStringLiteral("images/Configuration_16x16.gif"))));
    setWindowTitle(QStringLiteral("Preferences"));
    if (shell::OmbrelMainApp::windowsPlatform())
        resize(800, 600);
    else
        resize(1000, 700);

    auto *column = new QVBoxLayout(this);
    m_sash = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(m_sash);
    m_tree->setObjectName(QStringLiteral("preferencesTree"));
    m_tree->header()->hide();
    const auto item = [this](QTreeWidgetItem *parent, int index) {
        auto *i = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        i->setText(0, labels.at(index));
        i->setData(0, Qt::UserRole, screens.at(index));
        return i;
    };
    item(nullptr, 0);
    item(nullptr, 1);
    item(nullptr, 2);
    QTreeWidgetItem *general = item(nullptr, 3);
    for (int i = 4; i < 8; ++i)
        item(general, i);
    general->setExpanded(true);
    m_pageArea = new QWidget(m_sash);
    m_pageLayout = new QVBoxLayout(m_pageArea);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_sash->setStretchFactor(0, 164);
    m_sash->setStretchFactor(1, 607);
    m_sash->setSizes({164 * width() / 771, 607 * width() / 771});
    column->addWidget(m_sash, 1);
    column->addWidget(separatorLine(this));

    auto *bar = new QHBoxLayout;
    auto *help = util::ui::makeLinkLabel(QStringLiteral("Help"), [this] { helpPressed(); }, this);
    help->setObjectName(QStringLiteral("helpLink"));
    bar->addWidget(help);
    bar->addStretch(1);
    const auto button = [this, bar](const QString &text, void (MainPreferences::*run)()) {
        auto *b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, run);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("Factory Reset"), &MainPreferences::factoryResetPressed);
    button(QStringLiteral("Restore Defaults"), &MainPreferences::restoreDefaultsPressed);
    QPushButton *ok = button(okCaption, &MainPreferences::okPressed);
    QPushButton *cancel = button(cancelCaption, &MainPreferences::cancelPressed);
    util::ui::WindowKeys::install(this, ok, cancel);
    column->addLayout(bar);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (current && !m_switching)
            showPage(current->data(0, Qt::UserRole).toString());
    });

    // The identifier is stored as given, also when it names no page.
    ReadWriteFileSingleton::preferences().lastPreferenceScreen = screen;
    const QString shown = screens.contains(screen) ? screen : CREATE_VALUE_EDITORS_SCREEN;
    showPage(shown);
    ReadWriteFileSingleton::preferences().lastPreferenceScreen = screen;
}

MainPreferences::~MainPreferences() = default;

MainPreferences *MainPreferences::open(QWidget *parentShell, std::shared_ptr<browser::OmbrelBrowser> browser,
                                       const QString &screen)
{
    auto *dialog = new MainPreferences(parentShell, std::move(browser), screen);
    const QRect reference = parentShell ? parentShell->window()->frameGeometry()
                                        : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                                            : QRect(0, 0, 1024, 768));
    dialog->move(reference.x() + (reference.width() - dialog->width()) / 2,
                 reference.y() + (reference.height() - dialog->height()) / 2);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

QTreeWidgetItem *MainPreferences::treeItem(const QString &screen) const
{
    QTreeWidgetItemIterator it(m_tree);
    for (; *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == screen)
            return *it;
    }
    return nullptr;
}

PreferencePage *MainPreferences::createPage(const QString &screen)
{
    if (screen == CREATE_ATTRIBUTE_SCREEN)
        return new AttributesPage(m_pageArea);
    if (screen == CREATE_RENAMEENTRY_SCREEN)
        return new RenameEntryPage(m_pageArea);
    if (screen == CREATE_GENERAL_SCREEN)
        return new GeneralPage({}, m_pageArea);
    if (screen == CREATE_CONFIRMATION_SCREEN)
        return new ConfirmationsPage(PreferencePage::paddedApply, m_pageArea);
    if (screen == CREATE_STARTUP_SCREEN)
        return new StartupPage(m_pageArea);
    if (screen == CREATE_TEST_CONNECTIONSCREEN)
        return new TestConnectionsPage(m_pageArea);
    if (screen == CREATE_LOG_SCREEN)
        return new LoggingPage(m_pageArea);
    return new ValueEditorsPage(m_browser, &m_valueEditors, {}, m_pageArea);
}

void MainPreferences::showPage(const QString &screen)
{
    const QString shown = screens.contains(screen) ? screen : CREATE_VALUE_EDITORS_SCREEN;
    if (m_page)
        delete m_page.data();
    m_page = createPage(shown);
    m_pageLayout->addWidget(m_page);
    connect(m_page.data(), &PreferencePage::applyRequested, this, &MainPreferences::applyPage);
    m_switching = true;
    if (QTreeWidgetItem *item = treeItem(shown)) {
        m_tree->setCurrentItem(item);
        item->setSelected(true);
    }
    m_switching = false;
    ReadWriteFileSingleton::preferences().lastPreferenceScreen = shown;
}

void MainPreferences::applyPage()
{
    if (m_page && m_page->apply())
        storePreferences();
}

void MainPreferences::okPressed()
{
    if (m_page && !m_page->apply())
        return;  // the page said why; the window stays
    storePreferences();
    closeAll();
    close();
}

void MainPreferences::cancelPressed()
{
    if (m_page)
        m_page->cancel();
    closeAll();
    close();
}

void MainPreferences::restoreDefaultsPressed()
{
    if (m_page)
        m_page->restoreDefaults();
}

void MainPreferences::factoryResetPressed()
{
    const QString product = shell::StaticVersion::productDisplayName;
    QMessageBox ask(QMessageBox::Warning, QStringLiteral("Confirm Factory Reset"),
                    QStringLiteral("This will reset ") + product
                        + QStringLiteral(" to factory settings. A manual restart of the application is required to "
                                         "reset, are you sure you want to continue?"),
                    QMessageBox::Yes | QMessageBox::No, m_parentShell ? m_parentShell.data() : this);
    if (ask.exec() != QMessageBox::Yes)
        return;
    FactoryReset::scheduleAtExit();
    QMessageBox done(QMessageBox::Information, QStringLiteral("Please restart"),
                     QStringLiteral("Please close all application windows and manually restart (Close and Start) ")
                         + product + QStringLiteral(" in order to restore the application to factory settings."),
                     QMessageBox::Ok, m_parentShell ? m_parentShell.data() : this);
    done.exec();
}

void MainPreferences::helpPressed()
{
    shell::ui::HelpLinks::openHelpUrl(QStringLiteral("preferences.html"), this);
}

void MainPreferences::closeAll()
{
    m_valueEditors.working = {};
}

} // namespace ombrel::preferences::ui
