#pragma once

#include "ValueEditorsPage.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::preferences::ui {

class PreferencePage;

// The frame of the two reduced preference windows that nothing in the program opens (they
// are reached as samples): title "Preferences", 710 x 530, a tree at the left, one page at
// the right and a bar of buttons below. Like the Preferences window they edit the settings
// record; Apply and OK hand it to the settings store's writer.
class StandAlonePreferenceWindow : public QWidget
{
    Q_OBJECT
public:
    QTreeWidget *tree() const { return m_tree; }
    PreferencePage *page() const { return m_page; }

    void applyPage();
    void okPressed();
    void cancelPressed();
    void restoreDefaultsPressed();

    // Shows the window and returns when it is gone (0); 1 without an application object.
    static int runUntilClosed(StandAlonePreferenceWindow *window);

protected:
    StandAlonePreferenceWindow(QWidget *parentShell, std::shared_ptr<browser::OmbrelBrowser> browser,
                               const QString &name);
    // Puts the page into the page area; its Apply button applies it.
    void setPage(PreferencePage *page);
    QWidget *pageArea() const { return m_pageArea; }
    QHBoxLayout *bar() const { return m_bar; }
    // Adds a push button to the bar.
    QPushButton *addBarButton(const QString &text, std::function<void()> run);
    // Drops the working copies of the editor maps before the window goes.
    void closeAll();

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    ValueEditorsPage::WindowState m_valueEditors;

private:
    QTreeWidget *m_tree = nullptr;
    QWidget *m_pageArea = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    QHBoxLayout *m_bar = nullptr;
    QPointer<PreferencePage> m_page;
};

} // namespace ombrel::preferences::ui
