/*
 * Assembles a window with a single Value Editors page on the StandAlonePreferenceWindow frame. The
 * base class has already copied the editor maps into m_valueEditors when the page receives its
 * address, and the page and the inherited button handlers then share that state.
 */
#include "ValueEditorMainPreferences.h"

#include "shell/OmbrelMainApp.h"
#include "shell/ui/HelpLinks.h"
#include "util/ui/LinkLabel.h"
#include "util/ui/WindowKeys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>

namespace ombrel::preferences::ui {

ValueEditorMainPreferences::ValueEditorMainPreferences(QWidget *parentShell,
                                                       std::shared_ptr<browser::OmbrelBrowser> browser)
    : StandAlonePreferenceWindow(parentShell, std::move(browser), QStringLiteral("ValueEditorMainPreferences"))
{
    auto *item = new QTreeWidgetItem(tree(), {QStringLiteral("Value Editors")});
    tree()->setCurrentItem(item);
    // Uses m_browser because the parameter was moved into the base class and is empty by now.
    setPage(new ValueEditorsPage(m_browser, &m_valueEditors, {.standAlone = true}, pageArea()));

    auto *help = util::ui::makeLinkLabel(QStringLiteral("Help"), [this] {
        shell::ui::HelpLinks::openHelpUrl(QStringLiteral("preferences.html"), this);
    }, this);
    help->setObjectName(QStringLiteral("helpLink"));
    bar()->addWidget(help);
    bar()->addStretch(1);
    addBarButton(QStringLiteral("Restore Defaults"), [this] { restoreDefaultsPressed(); });
    QPushButton *ok = addBarButton(QStringLiteral("OK"), [this] { okPressed(); });
    QPushButton *cancel = addBarButton(QStringLiteral("Cancel"), [this] { cancelPressed(); });
    util::ui::WindowKeys::install(this, ok, cancel);
}

ValueEditorsPage *ValueEditorMainPreferences::valueEditorsPage() const
{
    // The cast relies on the constructor setting no other type of page; the result is null once
    // the page is gone.
    return static_cast<ValueEditorsPage *>(page());
}

int runValueEditorMainPreferencesSample(const QStringList &args)
{
    Q_UNUSED(args);
    // No delete is needed here: the window deletes itself on close, or runUntilClosed() deletes
    // it.
    return StandAlonePreferenceWindow::runUntilClosed(new ValueEditorMainPreferences(nullptr, shell::OmbrelMainApp::currentOmbrelBrowser()));
}

} // namespace ombrel::preferences::ui
