#include "ValueEditorMainPreferences.h"

#include "shell/OmbrelMainApp.h"
#include "shell/ui/HelpLinks.h"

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
    setPage(new ValueEditorsPage(m_browser, &m_valueEditors, {.standAlone = true}, pageArea()));

    auto *help = new QLabel(QStringLiteral("<a href=\"#help\">Help</a>"), this);
    help->setObjectName(QStringLiteral("helpLink"));
    help->setTextFormat(Qt::RichText);
    connect(help, &QLabel::linkActivated, this,
            [this] { shell::ui::HelpLinks::openHelpUrl(QStringLiteral("preferences.html"), this); });
    bar()->addWidget(help);
    bar()->addStretch(1);
    addBarButton(QStringLiteral("Restore Defaults"), [this] { restoreDefaultsPressed(); });
    addBarButton(QStringLiteral("OK"), [this] { okPressed(); });
    addBarButton(QStringLiteral("Cancel"), [this] { cancelPressed(); });
}

ValueEditorsPage *ValueEditorMainPreferences::valueEditorsPage() const
{
    return static_cast<ValueEditorsPage *>(page());
}

int runValueEditorMainPreferencesSample(const QStringList &args)
{
    Q_UNUSED(args);
    return StandAlonePreferenceWindow::runUntilClosed(new ValueEditorMainPreferences(nullptr, shell::OmbrelMainApp::currentOmbrelBrowser()));
}

} // namespace ombrel::preferences::ui
