#include "valueeditor/ui/DNDialog.h"

#include "browser/OmbrelBrowser.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/CommandUnavailable.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/SWTResourceManager.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ombrel::valueeditor::ui {

namespace {

DNDialog::BrowseHandler &browseHandler()
{
    static DNDialog::BrowseHandler handler;
    return handler;
}

} // namespace

void DNDialog::setBrowseHandler(BrowseHandler handler) { browseHandler() = std::move(handler); }

DNDialog::DNDialog(QWidget *parent, const QString &dn)
    : DialogBase(parent)
    , m_searchBase(new QComboBox(dialogArea()))
    , m_value(dn)
{
    setWindowTitle(QStringLiteral("DN Editor"));
    setWindowIcon(util::ui::SWTResourceManager::getImage(QString(), QStringLiteral("images/DnEditor_16x16.gif")));
    setSizeGripEnabled(true);
    auto *grid = new QGridLayout(dialogArea());
    grid->setContentsMargins(0, 10, 0, 0);
    m_searchBase->setObjectName(QStringLiteral("searchBase"));
    m_searchBase->setEditable(true);
    m_searchBase->setInsertPolicy(QComboBox::NoInsert);
    m_searchBase->setMinimumWidth(412);
    if (const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser())
        m_searchBase->addItems(singletons::ReadWriteFileSingleton::getSearchBase(browser->connectionName()));
    m_searchBase->setEditText(dn);
    grid->addWidget(m_searchBase, 0, 0);
    auto *browseButton = new QPushButton(QStringLiteral("Browse.."), dialogArea());
    browseButton->setAutoDefault(false);
    connect(browseButton, &QPushButton::clicked, this, &DNDialog::browse);
    grid->addWidget(browseButton, 0, 1);
    grid->setColumnStretch(0, 1);

    createButton(CLEAR_BUTTON_ID, QStringLiteral("Clear"), false);
    // OK is the default button: Return in a field gives the value back, as Return in a cell does.
    createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
}

void DNDialog::setSearchBaseText()
{
    if (m_searchBase)
        m_value = m_searchBase->currentText();
}

void DNDialog::browse()
{
    if (browseHandler())
        browseHandler()(this, m_searchBase);
    else
        shell::ui::showCommandUnavailable(this, QStringLiteral("Browse.."));
}

void DNDialog::buttonPressed(int id)
{
    if (id == CLEAR_BUTTON_ID) {
        m_searchBase->setEditText(QString());
    } else if (id == OK) {
        setSearchBaseText();
        done(OK);
    } else {
        DialogBase::buttonPressed(id);
    }
}

} // namespace ombrel::valueeditor::ui
