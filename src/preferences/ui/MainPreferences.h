#pragma once

#include "ValueEditorsPage.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::preferences::ui {

class PreferencePage;

// The program's "Preferences" window: the page tree at the left, the page in front at the
// right, the shared buttons below ("Help", "Factory Reset", "Restore Defaults", OK, Cancel).
// Not modal: the caller shows it and returns. Every page is built afresh from the settings
// when it is selected, so what was typed and not applied is dropped on a page switch.
//
// Apply and OK store the page into the settings record and hand the record to the settings
// store's writer at once; Cancel stores nothing (an earlier Apply stays), except that the
// Value Editors page takes its edits back. The page on screen is remembered as the settings'
// last page and opens first the next time the window is opened on it.
class MainPreferences : public QWidget
{
    Q_OBJECT
public:
    static inline const QString CREATE_VALUE_EDITORS_SCREEN = QStringLiteral("createValueEditors");
    static inline const QString CREATE_ATTRIBUTE_SCREEN = QStringLiteral("createAttributesPreferences");
    static inline const QString CREATE_RENAMEENTRY_SCREEN = QStringLiteral("createRenameEntry");
    static inline const QString CREATE_GENERAL_SCREEN = QStringLiteral("createGeneralTab");
    static inline const QString CREATE_CONFIRMATION_SCREEN = QStringLiteral("createConfirmation");
    static inline const QString CREATE_STARTUP_SCREEN = QStringLiteral("createStartupElement");
    static inline const QString CREATE_TEST_CONNECTIONSCREEN = QStringLiteral("createTestConnectionElement");
    static inline const QString CREATE_LOG_SCREEN = QStringLiteral("createLogTab");

    static inline const QString okCaption = QStringLiteral("   OK   ");
    static inline const QString cancelCaption = QStringLiteral("   Cancel   ");

    // The eight page identifiers and their tree labels, in tree order.
    static const QStringList screens;
    static const QStringList labels;

    // Builds the window on the page `screen` (any other text: Value Editors) and stores
    // `screen` as the last page. Does not show it.
    MainPreferences(QWidget *parentShell, std::shared_ptr<browser::OmbrelBrowser> browser, const QString &screen);
    ~MainPreferences() override;

    // Builds the window on `screen`, centres it over the reference window (on the screen
    // when there is none) and shows it.
    static MainPreferences *open(QWidget *parentShell, std::shared_ptr<browser::OmbrelBrowser> browser,
                                 const QString &screen);

    QTreeWidget *tree() const { return m_tree; }
    QTreeWidgetItem *treeItem(const QString &screen) const;
    QTreeWidgetItem *testConnectionTreeItem() const { return treeItem(CREATE_TEST_CONNECTIONSCREEN); }
    PreferencePage *page() const { return m_page; }
    // Shows the page (as a selection in the tree does).
    void showPage(const QString &screen);

    // The shared buttons.
    void applyPage();
    void okPressed();
    void cancelPressed();
    void restoreDefaultsPressed();
    void factoryResetPressed();
    void helpPressed();

    const ValueEditorsPage::WindowState &valueEditorState() const { return m_valueEditors; }

private:
    PreferencePage *createPage(const QString &screen);
    // Drops the working copies before the window goes.
    void closeAll();

    QPointer<QWidget> m_parentShell;
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    ValueEditorsPage::WindowState m_valueEditors;
    QTreeWidget *m_tree = nullptr;
    QSplitter *m_sash = nullptr;
    QWidget *m_pageArea = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    QPointer<PreferencePage> m_page;
    bool m_switching = false;
};

// Writes the settings record now, through the settings store's one writer.
void storePreferences();

} // namespace ombrel::preferences::ui
