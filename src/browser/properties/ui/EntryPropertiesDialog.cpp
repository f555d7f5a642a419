#include "EntryPropertiesDialog.h"

#include "PropertyDialogCommands.h"
#include "PropertyTabs.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "groups/ui/GroupCommands.h"
#include "progressmonitor/ui/WaitWithProgress.h"
#include "util/DateConverter.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/UserText.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

using Facts = util::EntryPropertiesFacts;

namespace {

const QString propertiesAnchor = QStringLiteral("ombrel::shell::OmbrelMainApp");

QFrame *propertiesSeparator()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

EntryPropertiesDialog::EntryPropertiesDialog(QWidget *parent, Entry entry, std::shared_ptr<OmbrelBrowser> browser)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_entry(std::move(entry)), m_browser(std::move(browser))
{
    setObjectName(QStringLiteral("entryPropertiesDialog"));
    setWindowTitle(m_entry.dn.isNull() ? QStringLiteral("Entry Properties")
                                       : QStringLiteral("Entry Properties - ") + ombrel::util::ui::dnTitle(m_entry.dn));
    resize(703, 785);
    setSizeGripEnabled(true);
    setAttribute(Qt::WA_DeleteOnClose, false);

    createEntryPropertiesDO();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    m_tabFolder = new QTabWidget;
    m_tabFolder->setObjectName(QStringLiteral("tabFolder"));
    m_tabFolder->addTab(createGeneralTab(), QStringLiteral("General"));
    layout->addWidget(m_tabFolder, 1);

    // The property tabs behind "General" by the kind of directory and the entry's type.
    Facts::TabChoice choice;
    choice.entryType = m_entry.entryType;
    if (m_browser) {
        choice.activeDirectory = m_browser->checkIfActiveDirectory();
        if (choice.activeDirectory && !m_browser->adDomainNamesRead()) {
            // The domain names are read once per tab, as a job (a cancelled read leaves none).
            const auto tab = m_browser;
            progressmonitor::waitWithProgress(parentWidget(), QStringLiteral("Entry Properties"),
                                              QStringLiteral("Reading the domain names..."),
                                              [tab](progressmonitor::JobMonitor &) { tab->getADDomainNameArray(); });
        }
        choice.domainHead = choice.activeDirectory && m_browser->checkADDomain(m_entry.dn);
        choice.samba = m_browser->checkIfSambaDirectory();
    }
    for (const OmbrelAttribute &row : m_entry.attributeArray)
        choice.hasSambaAcctFlags = choice.hasSambaAcctFlags || row.getAttribute() == QLatin1String("sambaAcctFlags");
    m_propertyTabs = Facts::propertyTabs(choice);
    addPropertyTabs();

    auto *buttons = new QDialogButtonBox;
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    close->setDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void EntryPropertiesDialog::addPropertyTabs()
{
    PropertyTabContext context{m_entry.dn, m_entry.attributeArray, m_browser, m_entry.refreshView,
                               m_entry.refreshTreeItem, {}};
    QPointer<EntryPropertiesDialog> self(this);
    context.openEntryProperties = [self, browser = m_browser, refresh = m_entry.refreshView](const QString &dn) {
        if (self)
            openEntryPropertiesOf(self, browser, dn, refresh);
    };
    // The tabs in the order the entry's kind gives them; the membership tabs ("View/Edit
    // Members" of a group, "Member of") come from the group views.
    for (const QString &tab : std::as_const(m_propertyTabs)) {
        if (QWidget *page = PropertyTabs::createTabItem(tab, context))
            m_tabFolder->addTab(page, Facts::tabCaption(tab, m_entry.entryType));
        else
            groups::ui::addMembershipTab(tab, m_tabFolder, this, m_browser, m_entry.dn, m_entry.primaryGroupId,
                                         m_entry.attributeArray);
    }
}

void EntryPropertiesDialog::createEntryPropertiesDO()
{
    Facts::Address address;
    if (m_browser) {
        if (const auto definition = m_browser->getConnectionDO()) {
            address.host = definition->getHostName();
            address.port = definition->getPort();
            address.ldaps = definition->isSsl();
        }
    }
    m_record = Facts::createEntryPropertiesDO(m_entry.attributeArray, m_entry.subEntries, m_entry.counts, address,
                                              m_entry.dn);
}

QWidget *EntryPropertiesDialog::createGeneralTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("generalTab"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(10);
    int row = 0;

    auto *image = new QLabel;
    image->setPixmap(ombrel::util::ui::SWTResourceManager::getImage(propertiesAnchor, QStringLiteral("images/Entry_Properties_32x32.png")));
    auto *dnText = new QLineEdit(m_entry.dn);
    dnText->setObjectName(QStringLiteral("dnText"));
    grid->addWidget(image, row, 0);
    grid->addWidget(dnText, row++, 1);
    grid->addWidget(propertiesSeparator(), row++, 0, 1, 2);

    const auto field = [&](const QString &caption, const std::optional<QString> &value, const char *name) {
        auto *text = new QLineEdit(value.value_or(QString()));
        text->setObjectName(QString::fromLatin1(name));
        text->setReadOnly(true);
        text->setFrame(false);
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(text, row++, 1);
        m_fields.append({caption, text});
    };
    const QString connectionName = m_browser ? m_browser->connectionName() : QString();
    const auto session = m_browser ? m_browser->getConn() : nullptr;
    const auto date = [&](const char *attribute, const std::optional<QString> &value) -> std::optional<QString> {
        if (!value)
            return std::nullopt;
        return ombrel::util::DateConverter::convertDates(QString::fromLatin1(attribute), value, false, false, session,
                                                         connectionName);
    };
    field(QStringLiteral("Create Timestamp:"), date("createTimeStamp", m_record.getCreateTimestamp()),
          "createTimeStampText");
    field(QStringLiteral("Creator's Name:"), m_record.getCreatorsName(), "creatorsNameText");
    field(QStringLiteral("Modify Timestamp:"), date("modifyTimeStamp", m_record.getModifyTimestamp()),
          "modifyTimeStampText");
    field(QStringLiteral("Modifier's Name"), m_record.getModifiersName(), "modifiersNameText");
    grid->addWidget(propertiesSeparator(), row++, 0, 1, 2);
    field(QStringLiteral("Entry Size:"), m_record.getEntrySize().value_or(QString()) + QStringLiteral(" bytes"),
          "entrySizeText");
    field(QStringLiteral("Subentries:"), m_record.getSubentries(), "subEntriesText");
    field(QStringLiteral("No. of Req. Attributes:"), m_record.getNoOfRequiredAttributes(), "numberOfReqAttributesText");
    field(QStringLiteral("No. of Opt. Attributes:"), m_record.getNoOfOptionalAttributes(),
          "numberOfOptionalAttributesText");
    field(QStringLiteral("Total No. of Attributes:"), m_record.getTotalNoofAttributes(), "totalNumberOfAttributesText");
    grid->addWidget(propertiesSeparator(), row++, 0, 1, 2);

    auto *url = new QLineEdit(QStringLiteral("URL:  ") + m_record.getUrl().value_or(QString()));
    url->setObjectName(QStringLiteral("urlText"));
    url->setReadOnly(true);
    url->setFrame(false);
    url->setCursorPosition(0);
    grid->addWidget(url, row++, 0, 1, 2);
    m_fields.append({QStringLiteral("URL:"), url});
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    return page;
}

QString EntryPropertiesDialog::fieldText(const QString &caption) const
{
    for (const auto &[name, field] : m_fields) {
        if (name == caption)
            return field->text();
    }
    return QString();
}

} // namespace ombrel::browser::properties::ui
