#include "AttributesMainPreferences.h"

#include "GeneralPage.h"
#include "MainPreferences.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/HelpLinks.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/LinkLabel.h"
#include "util/ui/WindowKeys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>

namespace ombrel::preferences::ui {

using singletons::ReadWriteFileSingleton;

AttributesMainPreferences::AttributesMainPreferences(QWidget *parentShell,
                                                     std::shared_ptr<browser::OmbrelBrowser> browser)
    : StandAlonePreferenceWindow(parentShell, std::move(browser), QStringLiteral("AttributesMainPreferences"))
{
    // The two-item tree of this window; choosing an item changes nothing.
    new QTreeWidgetItem(tree(), {QStringLiteral("Value Editors")});
    new QTreeWidgetItem(tree(), {QStringLiteral("Attributes")});
    setPage(new GeneralPage({.standAlone = true}, pageArea()));

    auto *help = util::ui::makeLinkLabel(QStringLiteral("Help"), [this] {
        shell::ui::HelpLinks::openHelpUrl(QStringLiteral("preferences.html"), this);
    }, this);
    help->setObjectName(QStringLiteral("helpLink"));
    bar()->addWidget(help);
    bar()->addStretch(1);
    addBarButton(QStringLiteral("Restore Defaults"), [this] { restoreDefaultsPressed(); });
    addBarButton(QStringLiteral("Restore Reporting Attributes to Defaults"), [this] { restoreReportingAttributes(); });
    QPushButton *ok = addBarButton(MainPreferences::okCaption, [this] { okPressed(); });
    QPushButton *cancel = addBarButton(MainPreferences::cancelCaption, [this] { cancelPressed(); });
    util::ui::WindowKeys::install(this, ok, cancel);
}

GeneralPage *AttributesMainPreferences::generalPage() const
{
    return static_cast<GeneralPage *>(page());
}

void AttributesMainPreferences::restoreReportingAttributes()
{
    // The connection map is made when the settings have none yet.
    ReadWriteFileSingleton::getNewConnectionsMap();
    ReadWriteFileSingleton::resetReportsAttributes();
}

int runAttributesMainPreferencesSample(const QStringList &args)
{
    Q_UNUSED(args);
    return StandAlonePreferenceWindow::runUntilClosed(new AttributesMainPreferences(nullptr, shell::OmbrelMainApp::currentOmbrelBrowser()));
}

} // namespace ombrel::preferences::ui
