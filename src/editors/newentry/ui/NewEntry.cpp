/*
 * Runs a wizard window whose pages (kind, object classes, distinguished name, attributes) are
 * built one at a time into the same area. Building a page deletes the one in front of it, so typed
 * text travels in saved strings. The rows of the kind or template wait in m_attributeArray; the
 * attribute page derives m_latestAttributeArray from them with the RDN added, and Finish creates
 * entries from that. A screen name lets a caller start on a later page. While a template read, an
 * existence check or a create run is under way, setBusy() holds the page buttons.
 */
#include "NewEntry.h"

#include "CreateADComputerScreen.h"
#include "CreateADContactScreen.h"
#include "CreateADContainerScreen.h"
#include "CreateADGroupScreen.h"
#include "CreateADSharedFolderScreen.h"
#include "CreateADUserScreen.h"
#include "browser/EntryReader.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "editors/add/ui/AttributeValueTable.h"
#include "editors/add/util/CreateAttributeList.h"
#include "editors/newentry/CheckForAdUserAttributes.h"
#include "export/WritableAttributes.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/Messages.h"
#include "progressmonitor/CreateEntryProgress.h"
#include "progressmonitor/DirectoryServices.h"
#include "progressmonitor/EntryOperationTarget.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "progressmonitor/ui/WaitWithProgress.h"
#include "search/ui/BrowseSearchBase.h"
#include "shell/StaticVersion.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "util/UiThread.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/LinkLabel.h"
#include "util/ui/WindowKeys.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <variant>

namespace ombrel::editors::newentry::ui {

using add::util::CreateAttributeList;
using browser::OmbrelAttribute;

// One radio button of the kind page. The texts point at string literals, so nothing here needs
// freeing. toolTip may be null, and firstPage() tests it before use.
struct NewEntry::KindChoice
{
    const char *name;
    const char *text;
    const char *toolTip;
    EntryKind kind;
};

namespace {


QLabel *linkLabel(const QString &text, std::function<void()> action, QWidget *parent, const QString &name)
{
    QLabel *link = util::ui::makeLinkLabel(text, std::move(action), parent);
    link->setObjectName(name);
    return link;
}

QFont headingFont()
{
    QFont f;
    f.setPointSize(10);
    f.setBold(true);
    return f;
}

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The rows of a template as its table shows them, without the empty rows of attributes the
// entry could take but does not have.
QList<OmbrelAttribute> valuedRows(const QList<OmbrelAttribute> &rows)
{
    // A row stays when it has non-empty text or a binary value. Binary data counts by being
    // present, so a picture whose text value is empty is kept.
    QList<OmbrelAttribute> kept;
    for (const OmbrelAttribute &row : rows) {
        if ((row.value && !row.value->isEmpty()) || row.binaryValue)
            kept.append(row);
    }
    return kept;
}

// The list has one element for each possible RDN row, used or not, with an empty string for an
// unset one. That keeps positions aligned: element 1 of the types and element 1 of the values
// describe the same row.
QStringList textsOf(const std::array<std::optional<QString>, NewEntryRules::maxRdnRows> &texts)
{
    QStringList out;
    for (const auto &t : texts)
        out.append(t.value_or(QString()));
    return out;
}

} // namespace

// The order of this list is part of its meaning. firstPage() creates the buttons in this order and
// getFirstPageError() maps button i back to choice i. The first element must stay the
// existing-entry choice, which creates the search base field and is the default, and the earlier
// form offers the first 13, which end with Computer.
const QList<NewEntry::KindChoice> &NewEntry::kindChoices()
{
    static const QList<KindChoice> choices = {
        {"useExistingEntryButton", "Use existing Entry as template", nullptr, EntryKind::ExistingEntry},
        {"createAnEntryFromScratchButton", "Create an Entry from scratch",
         "Create an entry from scratch,\nThis option will let you choose \nthe object classes of the new entry\n",
         EntryKind::FromScratch},
        {"creatASimpleUserButton", "Create a User",
         "Create a simple User Object, This option \n will automatically select the correct objectClasses  \n for the "
         "user object from the schema  \n objectClasses: \n      top \n      person\n       organizationalPerson\n       "
         "inetOrgPerson\n       ",
         EntryKind::SimpleUser},
        {"createASimpleGroupButton", "Create a Group",
         "This option will create \n a group Ldap Object, using the available \n group attributes from schema ",
         EntryKind::SimpleGroup},
        {"createADynamicGroupButton", "Create a Dynamic Group", "This option will create \n a dynamic group Ldap Object\n",
         EntryKind::DynamicGroup},
        {"createAPersonButton", "Create a Person (LDAP Person Object)",
         "Create a LDAP Person Object \n objectClasses: \n      top \n      person\n      ", EntryKind::Person},
        {"createOrganizationalPersonButton", "Create an Organizational Person (LDAP Organizational Person Object)",
         "Create a LDAP Organizational Person Object \n objectClasses: \n      top \n      organizationalPerson\n      "
         "person\n      ",
         EntryKind::OrganizationalPerson},
        {"createAddressBookEntryButton", "Address Book Entry (LDAP Internet Organizational Person Object)",
         "Create a LDAP Internet Organizational Person Object \n objectClasses: \n      top \n      "
         "organizationalPerson\n       person\n       inetOrgPerson\n      ",
         EntryKind::AddressBookEntry},
        {"createOrganizationButton", "Organization (LDAP Organization Object)",
         "Create a LDAP Organization Object \n objectClasses:\n    top \n    organization\n", EntryKind::Organization},
        {"createOrganizationUnitButton", "Organizational Unit (LDAP Organizational Unit Object)",
         "Create a LDAP Organizational Unit Object \n objectClasses: \n      top \n      organizationalUnit\n       ",
         EntryKind::OrganizationUnit},
        {"createUniqueGroupButton", "Unique Group (LDAP Group of Unique Names Object)",
         "Create a LDAP Group of Unique Names Object \n objectClasses: \n      top \n      groupOfUniqueNames\n       ",
         EntryKind::UniqueGroup},
        {"createContainerButton", "Container (Active Directory Container Object)",
         "Create an Active Directory Container Object \n objectClasses: \n      top \n      container\n       ",
         EntryKind::Container},
        {"createComputerButton", "Computer (Active Directory Computer Object)",
         "Create an Active Directory Computer Object \n objectClasses: \n      top \n      organizationalPerson\n       "
         "person\n       user\n       computer\n      ",
         EntryKind::Computer},
        {"createContactButton", "Contact (Active Directory Contact Object)",
         "Create an Active Directory Contact Object \n objectClasses: \n      top \n      organizationalPerson\n       "
         "person\n       contact\n             ",
         EntryKind::Contact},
        {"createSharedFolderButton", "Shared Folder (Active Directory Shared Folder Object)",
         "Create an Active Directory Shared Folder Object \n objectClasses: \n      top \n      leaf\n       "
         "connectionPoint\n       volume\n             ",
         EntryKind::SharedFolder},
        {"createInetOrgPersonButton", "InetOrgPerson (Active Directory InetOrgPerson Object)",
         "Create an Active Directory InetOrgPerson Object \n objectClasses: \n      top \n      person\n       "
         "organizationalPerson\n       inetOrgPerson\n       user\n             ",
         EntryKind::InetOrgPerson},
    };
    return choices;
}

// =======================================================================================
// Window and page flow

NewEntry::NewEntry(QWidget *parent, BrowserPtr browser, std::optional<Rows> attributeArray, const QString &currentDn,
                   const QString &parentDn, const QString &whichScreen)
    : NewEntry(parent, std::move(browser), std::move(attributeArray), currentDn, QString(), whichScreen, false,
               Form::Current)
{
    // The parent handed in plays no part: the distinguished-name page works out its default parent
    // from the search base, the current DN or the paste target.
    Q_UNUSED(parentDn);
}

NewEntry::NewEntry(QWidget *parent, BrowserPtr browser, std::optional<Rows> attributeArray, const QString &currentDn,
                   const QString &pasteDn, const QString &whichScreen, bool copyCommand)
    : NewEntry(parent, std::move(browser), std::move(attributeArray), currentDn, pasteDn, whichScreen, copyCommand,
               Form::Current)
{
}

NewEntry *NewEntry::createEarlierForm(QWidget *parent, BrowserPtr browser, std::optional<Rows> attributeArray,
                                      const QString &currentDn, const QString &parentDn)
{
    Q_UNUSED(parentDn);
    // The caller gets a plain pointer but need not delete it, because the window deletes itself
    // when it closes.
    return new NewEntry(parent, std::move(browser), std::move(attributeArray), currentDn, QString(), QString(), false,
                        Form::Earlier);
}

NewEntry::NewEntry(QWidget *parent, BrowserPtr browser, std::optional<Rows> attributeArray, const QString &currentDn,
                   const QString &pasteDn, const QString &whichScreen, bool copyCommand, Form form)
    : QWidget(parent, Qt::Window), m_browser(std::move(browser)), m_form(form), m_whichScreen(whichScreen),
      m_pasteDn(pasteDn), m_copyCommand(copyCommand), m_attributeArray(attributeArray.value_or(Rows()))
{
    // Closing destroys the object. Work that can outlast the window, such as the create run in
    // finish(), must therefore reach it through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("NewEntry"));
    // An empty DN leaves m_currentDn unset, so later code can tell "no entry selected" from a text
    // and falls back with value_or().
    if (!currentDn.isEmpty())
        m_currentDn = currentDn;
    if (m_form == Form::Earlier) {
        // It opens on its attribute page: the rows handed over are shown at once.
        m_thirdPageDN.reset();
        setWindowModality(Qt::ApplicationModal);
        setWindowIcon(QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                                   QStringLiteral("images/NewWindow_16x16.gif"))));
    } else {
        setWindowIcon(QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                                   shell::StaticVersion::windowIconPath)));
    }
    // This builds the frame, starts the first page and shows the window, so every member the pages
    // read has to be set before it.
    createContents();
}

NewEntry::~NewEntry() = default;

// Without a browser both this and activeDirectory() answer false, so the pages then behave as they
// do for a general LDAP server.
bool NewEntry::adam() const
{
    return m_browser && m_browser->checkIfADAMDirectory();
}

bool NewEntry::activeDirectory() const
{
    return m_browser && m_browser->checkIfActiveDirectory();
}

// Builds the parts that stay for the life of the window: heading, page area and button bar. The
// pages change the texts and the button handlers but never recreate these widgets.
void NewEntry::createContents()
{
    setWindowTitle(QStringLiteral("New Entry Wizard"));
    resize(m_form == Form::Earlier ? QSize(514, 558) : QSize(790, 850));
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    auto *heading = new QWidget(this);
    heading->setObjectName(QStringLiteral("composite_2"));
    heading->setAutoFillBackground(true);
    QPalette white = heading->palette();
    white.setColor(QPalette::Window, Qt::white);
    heading->setPalette(white);
    auto *headingGrid = new QGridLayout(heading);
    m_topLabel = new QLabel(QStringLiteral("Object Classes"), heading);
    m_topLabel->setObjectName(QStringLiteral("topLabel"));
    m_topLabel->setFont(headingFont());
    m_topLabel_1 = new QLabel(QStringLiteral("Please select object classes of the new entry. Select at least one object class."),
                              heading);
    m_topLabel_1->setObjectName(QStringLiteral("topLabel_1"));
    m_topLabel_1->setWordWrap(true);
    // The earlier form is 514 pixels wide: its text wraps sooner, so that the text and the
    // 48-pixel title image keep that width.
    m_topLabel_1->setMinimumWidth(m_form == Form::Earlier ? 400 : 480);
    auto *image = new QLabel(heading);
    image->setPixmap(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                            QStringLiteral("/com/velmiron/images/NewEntryNew_48x48.gif")));
    headingGrid->addWidget(m_topLabel, 0, 0);
    headingGrid->addWidget(image, 0, 1, 2, 1, Qt::AlignRight);
    headingGrid->addWidget(m_topLabel_1, 1, 0);
    headingGrid->setColumnStretch(0, 1);
    m_body->addWidget(heading);
    m_body->addWidget(separator(this));
    // A placeholder at position 2 of the layout, after the heading and the first separator.
    // replacePage() deletes it and relies on that position for the real page.
    m_pageArea = new QWidget(this);
    m_body->addWidget(m_pageArea, 1);
    m_body->addWidget(separator(this));
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->addStretch(1);
    const auto button = [this, buttons](const char *name, const char *text) {
        auto *b = new QPushButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    m_backButton = button("backButton", "   < Back   ");
    m_nextButton = button("nextButton", "   Next >   ");
    m_finishButton = button("finishButton", "   Finish   ");
    m_cancelButton = button("cancelButton", "   Cancel   ");
    m_body->addLayout(buttons);
    // Cancel is wired once, here. It is not passed to resetButton(), so it keeps working on every
    // page and while the wizard is busy.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { closeWizard(); });
    // Escape cancels; Enter is left to the page's fields (which of Next and Finish is meant
    // depends on the page).
    util::ui::WindowKeys::install(this, nullptr, m_cancelButton);

    // Comes after the button bar is complete, because each page starts by resetting and
    // reconnecting those buttons.
    startPage();
    // Centred on the primary screen, not on the parent window.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    show();
}

// Picks the first page from the screen name. The earlier form ignores that name and goes straight
// to the attribute page, with the current DN as its search base.
void NewEntry::startPage()
{
    if (m_form == Form::Earlier) {
        m_searchBaseText = m_currentDn;
        attributePageOrThirdPage();
        return;
    }
    if (m_whichScreen == NewEntryRules::selection_screen)
        firstPage();
    else if (m_whichScreen == NewEntryRules::scratch_screen)
        createScratch();
    else if (m_whichScreen == NewEntryRules::existing_screen)
        existingEntry();
    else if (NewEntryRules::kindOfScreen(m_whichScreen) != EntryKind::None)
        directStart(m_whichScreen);
}

// Each page builder calls this first. It nulls the pointers into the old page, deletes that page
// at once and returns an empty widget to fill. Text the user typed must have been saved before the
// call, and the call must not come from a signal of a widget on the old page, since that widget
// would be destroyed inside its own handler.
QWidget *NewEntry::replacePage(Page page)
{
    // The widgets of the page in front go with it.
    m_kindButtons.clear();
    m_kindGroup = nullptr;
    m_searchBase = nullptr;
    m_availableClassesList = m_selectedClassesList = nullptr;
    m_availableClassesFilter = m_selectedClassesFilter = nullptr;
    m_availableLabel = m_selectedLabel = nullptr;
    m_selectionAttributeList = m_availableAttributeList = nullptr;
    m_moveRight = m_moveLeft = nullptr;
    m_grid = nullptr;
    m_composite_4 = nullptr;
    m_instruction = nullptr;
    m_parentCombo = nullptr;
    m_rdn_Label.fill(nullptr);
    m_comboArray.fill(nullptr);
    m_equal_Label.fill(nullptr);
    m_cText.fill(nullptr);
    m_addLink.fill(nullptr);
    m_removeLink.fill(nullptr);
    m_previewRow.clear();
    m_previewText = nullptr;
    m_multipleRow.clear();
    m_noOfEntries = nullptr;
    m_prefixText = nullptr;
    m_removeMultipleEntries = nullptr;
    m_multipleLink = nullptr;
    m_dnLabel = nullptr;
    m_tableViewer = nullptr;
    m_screenInUse = nullptr;
    // Deleting the area takes its children along, the widgets of an AdScreen included. The
    // AdScreen objects themselves are owned by the wizard and survive, ready to build their
    // widgets again.
    delete m_pageArea;
    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(QStringLiteral("composite_3"));
    // With the old area gone the layout holds heading, separator, separator, buttons at 0 to 3.
    // Inserting at 2 puts the page between the two separators again.
    m_body->insertWidget(2, m_pageArea, 1);
    m_page = page;
    return m_pageArea;
}

// Drops each clicked handler that an earlier page connected with the wizard as receiver. Without
// this, handlers would pile up and one press of Next would run the steps of several pages. A page
// must therefore connect its own handler after this call.
void NewEntry::resetButton(QPushButton *button, bool enabled)
{
    disconnect(button, &QPushButton::clicked, this, nullptr);
    button->setEnabled(enabled);
}

// Calls have to come in pairs. A second call with true would record the buttons as already
// disabled, and the matching call with false would then leave them off.
void NewEntry::setBusy(bool busy)
{
    m_busy = busy;
    setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
    for (QPushButton *b : {m_backButton, m_nextButton, m_finishButton}) {
        // Disabling keeps the page's own state for afterwards.
        b->setProperty("enabledBeforeWait", busy ? b->isEnabled() : b->property("enabledBeforeWait"));
        b->setEnabled(busy ? false : b->property("enabledBeforeWait").toBool());
    }
}

void NewEntry::closeWizard()
{
    close();
}

// The rows and screens are dropped here, at the moment of closing, instead of when the object is
// deleted later. m_screenInUse goes first because it points into one of the screens released
// below.
void NewEntry::closeEvent(QCloseEvent *event)
{
    // A closed wizard holds nothing: passwords and rows go with it.
    m_screenInUse = nullptr;
    m_latestAttributeArray.clear();
    m_attributeArray.reset();
    m_fieldsAttributeArray.reset();
    m_createADUserScreen.reset();
    m_createADGroupScreen.reset();
    m_createADComputerScreen.reset();
    m_createADContactScreen.reset();
    m_createADContainerScreen.reset();
    m_createADSharedFolderScreen.reset();
    event->accept();
}

// =======================================================================================
// Kind page and direct starts

QRadioButton *NewEntry::kindButton(const QString &name) const
{
    // The list is emptied by replacePage(), so on any page but the kind page this finds nothing
    // and returns null.
    for (QRadioButton *b : m_kindButtons) {
        if (b->objectName() == name)
            return b;
    }
    return nullptr;
}

QStringList NewEntry::kindButtonNames() const
{
    QStringList names;
    for (QRadioButton *b : m_kindButtons)
        names.append(b->objectName());
    return names;
}

void NewEntry::setKind(EntryKind kind)
{
    m_kind = kind;
}

// Builds the radio buttons from kindChoices() and the search base under the first of them. Coming
// back from a later page (m_next) restores the earlier kind and search base, and a closing
// getFirstPageError() brings the status, m_kind and Next into line with them.
void NewEntry::firstPage()
{
    if (m_form == Form::Current)
        m_topLabel->setText(QStringLiteral("New Entry"));
    QWidget *page = replacePage(Page::Kind);
    resetButton(m_backButton, false);
    connect(m_backButton, &QPushButton::clicked, this, [this] { m_next = false; });
    resetButton(m_nextButton, true);
    connect(m_nextButton, &QPushButton::clicked, this, [this] { kindPageNext(); });
    resetButton(m_finishButton, false);

    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(10, 10, 10, 10);
    m_kindGroup = new QButtonGroup(page);
    // The earlier form stops after 13 of the 16 choices, so Contact, Shared Folder and
    // InetOrgPerson are not on its page.
    const int offered = m_form == Form::Earlier ? 13 : int(kindChoices().size());
    int r = 0;
    for (int i = 0; i < offered; ++i) {
        const KindChoice &c = kindChoices().at(i);
        auto *b = new QRadioButton(QLatin1String(c.text), page);
        b->setObjectName(QLatin1String(c.name));
        if (m_form == Form::Current && c.toolTip)
            b->setToolTip(QLatin1String(c.toolTip));
        if (m_form == Form::Earlier && c.kind == EntryKind::Organization)
            b->setToolTip(QStringLiteral("Create an organizational Person Object \n objectClasses: \n\t  top \n\t  organizationalUnit"));
        m_kindGroup->addButton(b);
        m_kindButtons.append(b);
        grid->addWidget(b, r++, 0, 1, 2);
        // The search base is created together with this choice, and code further down uses it
        // without a null test. The choice must therefore be among those offered in both forms.
        if (c.kind == EntryKind::ExistingEntry) {
            m_searchBase = new QComboBox(page);
            m_searchBase->setObjectName(QStringLiteral("searchBase"));
            m_searchBase->setEditable(true);
            if (m_browser)
                m_searchBase->addItems(singletons::ReadWriteFileSingleton::getSearchBase(m_browser->connectionName()));
            m_searchBase->setCurrentText(m_currentDn.value_or(QString()));
            auto *search = new QPushButton(page);
            search->setIcon(QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                                        QStringLiteral("images/Search_16x16.gif"))));
            grid->addWidget(m_searchBase, r, 0);
            grid->addWidget(search, r++, 1);
            connect(search, &QPushButton::clicked, this, [this] {
                search::ui::BrowseSearchBase picker(m_searchBase, this, m_browser);
                picker.exec();
            });
        }
        if (c.kind == EntryKind::DynamicGroup) {
            // Dynamic groups are not offered.
            b->setVisible(false);
            grid->addWidget(separator(page), r++, 0, 1, 2);
        }
        // One click toggles two buttons of the group, the old one off and the new one on. Reacting
        // to the second alone handles each choice once. m_selectionChanged makes the attribute
        // page rebuild its rows even when the DN turns out the same.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (!on)
                return;
            m_selectionChanged = true;
            getFirstPageError();
        });
    }
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(0, 1);
    connect(m_searchBase, &QComboBox::currentTextChanged, this, [this] { getFirstPageError(); });

    // Entered again from a later page: the earlier choice and search base come back. Only the
    // user's own clicks count as a new choice.
    {
        // QSignalBlocker cannot be copied, so the list holds shared pointers to the blockers. They
        // release the signals at the closing brace. Without them, restoring the old choice would
        // set m_selectionChanged and throw away what was entered on the attribute page.
        QList<std::shared_ptr<QSignalBlocker>> blockers;
        for (QRadioButton *b : std::as_const(m_kindButtons))
            blockers.append(std::make_shared<QSignalBlocker>(b));
        if (m_next) {
            for (int i = 0; i < m_kindButtons.size(); ++i)
                m_kindButtons.at(i)->setChecked(kindChoices().at(i).kind == m_kind);
        }
        // On the first visit nothing is checked yet, so the existing-entry choice becomes the
        // default.
        if (!m_kindGroup->checkedButton())
            m_kindButtons.first()->setChecked(true);
    }
    if (m_next && m_searchBaseText)
        m_searchBase->setCurrentText(*m_searchBaseText);
    // The blocked signals did not run this check, so it is called directly; it also sets m_kind
    // for the default choice.
    getFirstPageError();
    Q_EMIT pageBuilt(m_page);
}

// Does more than look for errors: it turns the checked button into m_kind, switches the search
// base and Next on or off, and detects a change of kind. It runs after each choice and each edit
// of the search base.
void NewEntry::getFirstPageError()
{
    if (m_page != Page::Kind)
        return;
    for (int i = 0; i < m_kindButtons.size(); ++i) {
        if (!m_kindButtons.at(i)->isChecked())
            continue;
        // Valid because buttons and choices were created in the same order; see kindChoices().
        const KindChoice &c = kindChoices().at(i);
        if (m_form == Form::Earlier && c.kind != EntryKind::ExistingEntry && c.kind != EntryKind::FromScratch
            && c.kind != EntryKind::SimpleGroup && c.kind != EntryKind::DynamicGroup && c.kind != EntryKind::SimpleUser)
            return;  // the earlier form does not look at its other kinds
        setKind(c.kind);
        if (c.kind == EntryKind::ExistingEntry) {
            m_searchBase->setEnabled(true);
            const bool empty = m_searchBase->currentText().isEmpty();
            m_topLabel_1->setText(empty ? QStringLiteral("Please provide an exisiting entry")
                                        : QStringLiteral("Please Click Next to continue"));
            // An existing entry needs a DN to read, so Next waits for text in the search base. The
            // other kinds can go on at once.
            m_nextButton->setEnabled(!empty);
        } else {
            m_topLabel_1->setText(QStringLiteral("Please click Next to continue"));
            m_searchBase->setEnabled(false);
            m_nextButton->setEnabled(true);
        }
        m_optionSelected = QLatin1String(c.name);
        break;
    }
    if (m_form == Form::Earlier)
        return;
    // The first look at the page has nothing to compare with. Taking the current choice as the
    // previous one keeps it from counting as a change.
    if (m_previousOptionSelected.isEmpty())
        m_previousOptionSelected = m_optionSelected;
    if (m_optionSelected != m_previousOptionSelected) {
        // Another kind: the distinguished-name page starts afresh.
        m_count = 0;
        // newUserPageOrSecondPage() takes this flag to mean one fresh RDN row with default values
        // instead of the rows built before.
        m_firstTime = true;
        m_previousOptionSelected = m_optionSelected;
    }
}

// Gives the starting rows for kinds that have a fixed set of object classes. An existing entry and
// a new entry from scratch get their rows elsewhere, so they fall through to the empty list.
QList<OmbrelAttribute> NewEntry::rowsOfKind(EntryKind kind, const QString &screen) const
{
    switch (kind) {
    case EntryKind::SimpleUser: return CreateAttributeList::createSimpleUserAttributes(m_browser);
    case EntryKind::SimpleGroup: return CreateAttributeList::createSimpleGroupAttributes(m_browser);
    case EntryKind::Person: return CreateAttributeList::createPersonObject(m_browser);
    case EntryKind::OrganizationalPerson: return CreateAttributeList::createOrganizationalPersonObject(m_browser);
    case EntryKind::AddressBookEntry: return CreateAttributeList::createAddressBookObject(m_browser);
    case EntryKind::Organization: return CreateAttributeList::createOrganization(m_browser);
    case EntryKind::OrganizationUnit: return CreateAttributeList::createOrganizationalUnit(m_browser);
    // This kind covers three group layouts, told apart by the screen name of a direct start. The
    // kind page passes an empty name and so gets the unique group.
    case EntryKind::UniqueGroup:
        if (screen == NewEntryRules::edirectoryNestedGroup_screen)
            return CreateAttributeList::createEdirNestedGroup(m_browser);
        if (screen == NewEntryRules::groupOfUrls_screen)
            return CreateAttributeList::createGroupOfUrls(m_browser);
        return CreateAttributeList::createUniqueGroup(m_browser);
    case EntryKind::Container: return CreateAttributeList::createContainer(m_browser);
    case EntryKind::Computer: return CreateAttributeList::createComputerObject(m_browser);
    case EntryKind::Contact: return CreateAttributeList::createContactObject(m_browser);
    case EntryKind::SharedFolder: return CreateAttributeList::createSharedFolderObject(m_browser);
    case EntryKind::InetOrgPerson: return CreateAttributeList::createInetOrgPersonObject(m_browser);
    default: return {};
    }
}

// Branches by kind: an existing entry is read first, from scratch goes to the object-class page,
// and the rest get their rows here and go on to the distinguished-name page.
void NewEntry::kindPageNext()
{
    // Read now because the next page deletes the combo box.
    m_searchBaseText = m_searchBase->currentText();
    m_next = true;
    if (m_kind == EntryKind::ExistingEntry) {
        // False means that no object-class page lies between: Back on the distinguished-name page
        // then leads to the kind page. It also makes a later object-class page start from the
        // schema again.
        m_scratchNext = false;
        readTemplate(*m_searchBaseText, false);
        return;
    }
    if (m_kind == EntryKind::FromScratch) {
        // The rows held so far move to m_fieldsAttributeArray, from which the RDN types are
        // offered. m_attributeArray is emptied because the chosen classes will fill it in
        // classPageNext().
        m_fieldsAttributeArray = m_attributeArray;
        m_attributeArray.reset();
        createCustomClasses();
        return;
    }
    m_scratchNext = false;
    m_attributeArray = rowsOfKind(m_kind, QString());
    // The two lists serve different pages: m_attributeArray becomes the new entry's rows, while
    // this prepared one supplies the RDN types on the next page.
    m_fieldsAttributeArray = CreateAttributeList::prepareNewAttributeList(m_browser, *m_attributeArray);
    newUserPageOrSecondPage();
}

// Reads the template entry on a worker (with the progress window and its Cancel once the read
// takes a moment); the DN page follows. A failed read shows "Ldap Error" and leaves the kind
// page (or, for a direct start, closes the window: there is nothing to show without the
// template); so does a cancelled one, without a message.
void NewEntry::readTemplate(const QString &dn, bool closeOnError)
{
    setBusy(true);
    // The worker gets its own shared pointer and a ready list of attribute names, so it has no
    // need to touch members of the window from its thread.
    const BrowserPtr browser = m_browser;
    const QStringList attributes =
        browser ? singletons::ReadWriteFileSingleton::getAllUserAttr(browser->connectionName()) : QStringList();
    progressmonitor::runReadWithProgress(
        this,
        {.title = QStringLiteral("New Entry"),
         .message = QStringLiteral("Reading ") + dn,
         .withoutResult =
             [this, closeOnError] {
                 // This path and the result handler below each end the busy state, so whichever
                 // way the read ends the page buttons come back.
                 setBusy(false);
                 if (closeOnError)
                     closeWizard();
             }},
        [browser, dn, attributes]() -> browser::EntryReader::Result {
            // A missing connection is turned into a result with an error, so that it takes the
            // same reporting path as a failed read.
            if (!browser) {
                browser::EntryReader::Result failed;
                failed.error = ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR);
                return failed;
            }
            // The exception is caught on the worker and carried back as data, since it cannot
            // cross threads by itself and the message has to be shown by the window.
            try {
                return browser::EntryReader::read(browser, dn, attributes, std::nullopt, 0);
            } catch (const ldap::LDAPException &e) {
                browser::EntryReader::Result failed;
                failed.error = e;
                return failed;
            }
        },
        [this, closeOnError](const browser::EntryReader::Result &result) {
            // Comes before anything else because the next page sets the button states anew. Ending
            // the busy state after that would overwrite them with the old page's states.
            setBusy(false);
            if (result.error) {
                messagebox::ErrorStatus::report(QStringLiteral("Ldap Error"), *result.error,
                                                m_browser ? m_browser->logListener() : nullptr,
                                                messagebox::ErrorStatus::LostConnection::ShowError);
                if (closeOnError)
                    closeWizard();
                return;
            }
            // Only rows with a value are taken over. Here the same list serves both as the new
            // entry's rows and as the source of the RDN types.
            m_attributeArray = valuedRows(result.rows);
            m_fieldsAttributeArray = m_attributeArray;
            newUserPageOrSecondPage();
        });
}

// Enters the wizard with the kind already decided by the screen name. It does what kindPageNext()
// does for such a kind, without ever building the kind page.
void NewEntry::directStart(const QString &screen)
{
    setWindowTitle(NewEntryRules::titleOfScreen(screen));
    m_searchBaseText = m_currentDn;
    // Must come before the rows are fetched below, which depend on m_kind.
    setKind(NewEntryRules::kindOfScreen(screen));
    m_scratchNext = false;
    // There is no earlier page in a direct start, so Back on the distinguished-name page is
    // switched off.
    m_enableSecondScreenBackButton = false;
    m_attributeArray = rowsOfKind(m_kind, screen);
    m_fieldsAttributeArray = CreateAttributeList::prepareNewAttributeList(m_browser, *m_attributeArray);
    newUserPageOrSecondPage();
}

// Starts from an entry that is already chosen, either with rows handed over by a paste or by
// reading the current DN.
void NewEntry::existingEntry()
{
    setWindowTitle(NewEntryRules::titleOfScreen(NewEntryRules::existing_screen));
    setKind(EntryKind::ExistingEntry);
    m_scratchNext = false;
    m_enableSecondScreenBackButton = false;
    m_searchBaseText = m_currentDn;
    // Both conditions are needed: a copy without rows still has to read its template, and rows
    // without the copy flag are not taken as one.
    if (m_copyCommand && m_attributeArray && !m_attributeArray->isEmpty()) {
        // A paste hands over the rows of the copied entry, read on its own connection.
        m_attributeArray = valuedRows(*m_attributeArray);
        m_fieldsAttributeArray = m_attributeArray;
        newUserPageOrSecondPage();
        return;
    }
    // True because no page is built yet: after a failed or cancelled read there would be nothing
    // to go back to.
    readTemplate(m_currentDn.value_or(QString()), true);
}

void NewEntry::createScratch()
{
    setWindowTitle(NewEntryRules::titleOfScreen(NewEntryRules::scratch_screen));
    m_searchBaseText = m_currentDn;
    m_fieldsAttributeArray = m_attributeArray;
    m_attributeArray.reset();
    setKind(EntryKind::FromScratch);
    // The window opened on the object-class page, so that page has no kind page to return to.
    m_enableCustonBackButton = false;
    createCustomClasses();
}

// =======================================================================================
// Object-class page

void NewEntry::createCustomClasses()
{
    QWidget *page = replacePage(Page::ObjectClasses);
    resetButton(m_backButton, m_enableCustonBackButton);
    // Setting m_scratchNext keeps the current selection. If the user picks "from scratch" again,
    // the page comes back with the same classes instead of a fresh schema list.
    connect(m_backButton, &QPushButton::clicked, this, [this] {
        m_scratchNext = true;
        firstPage();
    });
    resetButton(m_nextButton, false);
    connect(m_nextButton, &QPushButton::clicked, this, [this] { classPageNext(); });
    resetButton(m_finishButton, false);

    auto *grid = new QGridLayout(page);
    const QIcon filterIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                                  QStringLiteral("images/Filter_16x16.gif")));
    const auto filterRow = [&](QLineEdit *&filter, const char *name, const QString &tip, int column) {
        filter = new QLineEdit(page);
        filter->setObjectName(QLatin1String(name));
        auto *icon = new QLabel(page);
        icon->setPixmap(filterIcon.pixmap(16, 16));
        icon->setToolTip(tip);
        auto *row = new QHBoxLayout;
        row->addWidget(filter);
        row->addWidget(icon);
        grid->addLayout(row, 1, column);
    };
    const auto classList = [&](const char *name) {
        auto *list = new QListWidget(page);
        list->setObjectName(QLatin1String(name));
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return list;
    };
    const auto attributeList = [&](const char *name) {
        auto *list = new QListWidget(page);
        list->setObjectName(QLatin1String(name));
        if (m_form == Form::Current)
            list->setFixedHeight(140);
        return list;
    };
    m_availableLabel = new QLabel(page);
    m_selectedLabel = new QLabel(page);
    grid->addWidget(m_availableLabel, 0, 0);
    grid->addWidget(m_selectedLabel, 0, 2);
    filterRow(m_availableClassesFilter, "availableClassesFilter", QStringLiteral("Filter the available classes"), 0);
    filterRow(m_selectedClassesFilter, "selectedClassesFilter", QStringLiteral("Filter the selected classes"), 2);
    m_availableClassesList = classList("availableClassesList");
    m_selectedClassesList = classList("selectedClassesList");
    grid->addWidget(m_availableClassesList, 2, 0);
    grid->addWidget(m_selectedClassesList, 2, 2);
    auto *moves = new QVBoxLayout;
    m_moveRight = new QPushButton(QStringLiteral(">>"), page);
    m_moveLeft = new QPushButton(QStringLiteral("<<"), page);
    moves->addStretch(1);
    moves->addWidget(m_moveRight);
    moves->addWidget(m_moveLeft);
    moves->addStretch(1);
    grid->addLayout(moves, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Selection Attribute List:"), page), 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Selection Attribute List:"), page), 3, 2);
    m_selectionAttributeList = attributeList("selectionAttributeList");
    m_availableAttributeList = attributeList("availableAttributeList");
    grid->addWidget(m_selectionAttributeList, 4, 0);
    grid->addWidget(m_availableAttributeList, 4, 2);

    // The two Temp lists hold the complete contents of the class lists, independent of any filter
    // and of the widgets. They carry the page's state over to its next visit.
    if (m_scratchNext) {
        m_availableClassesList->addItems(m_availableClassesTemp);
        m_selectedClassesList->addItems(m_selectedClassesTemp);
    } else {
        // A first visit, or one after another kind was chosen: the available classes come from the
        // schema and nothing is selected. Without a schema the list stays empty and Next stays
        // off.
        const auto schema = m_browser ? m_browser->getSchemaSingleton() : nullptr;
        m_availableClassesTemp = schema ? schema->getObjectClassList() : QStringList();
        m_selectedClassesTemp.clear();
        m_availableClassesList->addItems(m_availableClassesTemp);
    }
    setClassCounts();
    m_nextButton->setEnabled(!m_selectedClassesTemp.isEmpty());

    connect(m_moveRight, &QPushButton::clicked, this, [this] { moveClasses(true); });
    connect(m_moveLeft, &QPushButton::clicked, this, [this] { moveClasses(false); });
    connect(m_availableClassesFilter, &QLineEdit::textChanged, this,
            [this](const QString &text) { filterList(m_availableClassesList, m_availableClassesTemp, text); });
    connect(m_selectedClassesFilter, &QLineEdit::textChanged, this,
            [this](const QString &text) { filterList(m_selectedClassesList, m_selectedClassesTemp, text); });
    connect(m_availableClassesList, &QListWidget::itemSelectionChanged, this,
            [this] { showClassAttributes(m_availableClassesList, m_selectionAttributeList); });
    connect(m_selectedClassesList, &QListWidget::itemSelectionChanged, this,
            [this] { showClassAttributes(m_selectedClassesList, m_availableAttributeList); });
    Q_EMIT pageBuilt(m_page);
}

// Rebuilds the widget from the backing list and not from what it shows, so shortening or clearing
// the filter brings the hidden names back.
void NewEntry::filterList(QListWidget *list, const QStringList &backing, const QString &filter)
{
    list->clear();
    for (const QString &name : backing) {
        // As typed: "per" and "PER" keep "person", "Per" keeps nothing in lower case.
        if (filter.isEmpty() || name.toLower().startsWith(filter) || name.toUpper().startsWith(filter))
            list->addItem(name);
    }
}

void NewEntry::setClassCounts()
{
    m_availableLabel->setText(QStringLiteral("Available Classes (%1) :").arg(m_availableClassesList->count()));
    m_selectedLabel->setText(QStringLiteral("Selected Classes (%1) :").arg(m_selectedClassesList->count()));
}

// Moves the marked classes in the widgets and in the Temp lists together. Both must change in
// step, since the filters and classPageNext() read the Temp lists and not the widgets.
void NewEntry::moveClasses(bool right)
{
    QListWidget *from = right ? m_availableClassesList : m_selectedClassesList;
    QListWidget *to = right ? m_selectedClassesList : m_availableClassesList;
    QStringList &fromTemp = right ? m_availableClassesTemp : m_selectedClassesTemp;
    QStringList &toTemp = right ? m_selectedClassesTemp : m_availableClassesTemp;
    // The names are collected before anything is removed, because deleting an item shifts the
    // positions of those after it.
    QStringList moved;
    for (int i = 0; i < from->count(); ++i) {
        if (from->item(i)->isSelected())
            moved.append(from->item(i)->text());
    }
    for (const QString &name : moved) {
        // value(0) gives null when no item matches, and deleting null does nothing.
        delete from->findItems(name, Qt::MatchExactly).value(0);
        fromTemp.removeOne(name);
        to->addItem(name);
        toTemp.append(name);
    }
    if (right) {
        // Compared without regard to case, because a schema may spell the class "Top". The check
        // applies to moves to the right and makes sure that the first class selected brings "top"
        // with it.
        const bool hasTop = m_selectedClassesTemp.contains(QStringLiteral("top"), Qt::CaseInsensitive);
        if (!hasTop && !m_selectedClassesTemp.isEmpty()) {
            // Every entry is a "top": it goes first.
            m_selectedClassesList->insertItem(0, QStringLiteral("top"));
            m_selectedClassesTemp.append(QStringLiteral("top"));
            for (QListWidgetItem *item : m_availableClassesList->findItems(QStringLiteral("top"), Qt::MatchFixedString))
                delete item;
            // Removed here as well as from the widget above; otherwise the next filter change
            // would show "top" among the available classes again.
            m_availableClassesTemp.removeIf(
                [](const QString &n) { return n.compare(QLatin1String("top"), Qt::CaseInsensitive) == 0; });
        }
    }
    setClassCounts();
    m_nextButton->setEnabled(!m_selectedClassesTemp.isEmpty());
}

// Lists the attributes of all marked classes, the required ones of a class ahead of its optional
// ones. With several classes marked, an attribute they share appears once for each.
void NewEntry::showClassAttributes(QListWidget *classes, QListWidget *attributes)
{
    attributes->clear();
    const auto schema = m_browser ? m_browser->getSchemaSingleton() : nullptr;
    if (!schema)
        return;
    for (int i = 0; i < classes->count(); ++i) {
        if (!classes->item(i)->isSelected())
            continue;
        attributes->addItems(schema->getObjectClassAttributes(classes->item(i)->text(), QStringLiteral("Required")));
        attributes->addItems(schema->getObjectClassAttributes(classes->item(i)->text(), QStringLiteral("Optional")));
    }
}

// Turns each selected class into one objectclass row and makes these the entry's rows. It reads
// the Temp list, so classes hidden by a filter are included.
void NewEntry::classPageNext()
{
    const QString type = m_browser ? m_browser->getAttributeType(QStringLiteral("objectClass")) : QString();
    Rows rows;
    for (const QString &c : std::as_const(m_selectedClassesTemp)) {
        OmbrelAttribute row(QStringLiteral("objectclass"), c, true);
        row.attributeType = type;
        // The size is the length of the class name, for example 6 for "person".
        row.size = int(c.size());
        rows.append(row);
    }
    m_attributeArray = rows;
    // Tells the distinguished-name page that its Back leads here, and tells this page to restore
    // its lists when it is built again.
    m_scratchNext = true;
    newUserPageOrSecondPage();
}

// =======================================================================================
// Distinguished-name page

void NewEntry::initializeUserPage()
{
    m_rdn_Label.fill(nullptr);
    m_comboArray.fill(nullptr);
    m_equal_Label.fill(nullptr);
    m_cText.fill(nullptr);
    m_addLink.fill(nullptr);
    m_removeLink.fill(nullptr);
}

// No value means that there are no rows to choose from, while an empty list means that there were
// rows but none of them writable. rdnChoices() is given that difference.
std::optional<NewEntry::Rows> NewEntry::rdnTypeRows() const
{
    if (!m_fieldsAttributeArray)
        return std::nullopt;
    export_::WritableAttributes writable(m_browser->getSchemaSingleton());
    Rows rows;
    for (const browser::OmbrelAttribute &row : *m_fieldsAttributeArray) {
        if (writable.isWritable(row.attribute))
            rows.append(row);
    }
    return rows;
}

// Called as much for its side effects as for its result: it stores the type and value of the
// search base's first RDN, which createRDNRows() uses as defaults.
QStringList NewEntry::getAttributeListForExisting()
{
    const NewEntryRules::FirstRdn first = NewEntryRules::firstRdn(m_searchBaseText);
    m_rdnSelect = first.type;
    m_rdnValueText = first.value;
    return NewEntryRules::rdnChoices(m_rdnSelect, rdnTypeRows(), m_form == Form::Current);
}

// Builds the page with the parent, the RDN rows and the preview. The first time it makes one
// default row; on a return it creates as many rows as before and fills them from the saved
// strings. The name of the new entry is decided here and kept in m_previewString.
void NewEntry::newUserPageOrSecondPage()
{
    QWidget *page = replacePage(Page::DistinguishedName);
    initializeUserPage();
    // Back is offered if there is a page in front. The earlier form started on the attribute page
    // and can go back from here to the kind page in any case.
    resetButton(m_backButton, m_enableSecondScreenBackButton || m_form == Form::Earlier);
    connect(m_backButton, &QPushButton::clicked, this, [this] { dnPageBack(); });
    resetButton(m_nextButton, true);
    connect(m_nextButton, &QPushButton::clicked, this, [this] { dnPageNext(); });
    resetButton(m_finishButton, false);
    m_topLabel->setText(QStringLiteral("Distinguished Name"));

    auto *column = new QVBoxLayout(page);
    const bool adOrAdam = activeDirectory() || adam();
    m_instruction = new QLabel(page);
    m_instruction->setWordWrap(true);
    if (m_form == Form::Earlier)
        m_instruction->setText(QStringLiteral(
            "Please select parent of the entry and enter the RDN (example: cn=jdoe or uid=jdoe). For multivalued RDN "
            "like uid=jdoe,cn=manager click on the Add Link to add more rows."));
    else if (adOrAdam)
        m_instruction->setText(QStringLiteral(
            "Please select parent of the entry and enter the RDN (examples: cn=jdoe or cn=John Doe). For multivalued RDN "
            "like cn=jdoe,cn=chicago click on the Add Link to add more rows."));
    else
        m_instruction->setText(QStringLiteral(
            "Please select parent of the entry and enter the RDN (examples: cn=jdoe or uid=jdoe). For multivalued RDN "
            "like uid=jdoe,cn=manager click on the Add Link to add more rows."));
    column->addWidget(m_instruction);
    m_composite_4 = new QWidget(page);
    m_grid = new QGridLayout(m_composite_4);
    m_grid->setColumnStretch(3, 1);
    column->addWidget(m_composite_4);
    m_grid->addWidget(new QLabel(QStringLiteral("Parent:   "), m_composite_4), 0, 0);
    m_parentCombo = new QComboBox(m_composite_4);
    m_parentCombo->setObjectName(QStringLiteral("parentCombo"));
    m_parentCombo->setEditable(true);
    m_parentCombo->setMinimumWidth(323);
    pressNextOnReturn(m_parentCombo->lineEdit());
    m_grid->addWidget(m_parentCombo, 0, 1, 1, 4);
    auto *browse = new QPushButton(QStringLiteral("Browse"), m_composite_4);
    browse->setObjectName(QStringLiteral("browseButton"));
    m_grid->addWidget(browse, 0, 5, 1, 2);
    connect(browse, &QPushButton::clicked, this, [this] { browseParent(); });
    // In the current form the link for several entries is left out for Active Directory and ADAM,
    // so m_multipleLink can be null and has to be tested before use.
    if (m_form == Form::Earlier || !adOrAdam) {
        m_multipleLink = linkLabel(QStringLiteral("Create Multiple Entries like This Entry"), [this] {
            if (m_showMultiple)
                return;
            disposeMultiple();
            showMultiple();
            m_multipleLink->setEnabled(false);
        }, page, QStringLiteral("multipleLink"));
        column->addWidget(m_multipleLink);
    }
    column->addStretch(1);

    // The default parent: the paste target, else the template's parent (template and
    // scratch), else the selected entry itself.
    std::optional<QString> defaultParent;
    if (m_copyCommand) {
        // A paste puts the new entry under the chosen target, whatever parent the template had.
        defaultParent = m_pasteDn;
    } else if (m_searchBaseText && !m_searchBaseText->isEmpty()) {
        if (m_form == Form::Earlier || m_kind == EntryKind::ExistingEntry || m_kind == EntryKind::FromScratch)
            defaultParent = CreateAttributeList::subStringParentDn(*m_searchBaseText);
        else
            defaultParent = m_currentDn;
    }
    // Applied only when a default was found, so that a missing one does not clear the field.
    const auto applyParent = [this, &defaultParent] {
        if (defaultParent)
            m_parentCombo->setCurrentText(*defaultParent);
    };
    // The template's RDN type and value, for the rows' defaults.
    getAttributeListForExisting();
    if (m_firstTime) {
        // createRDNRows() numbers its rows from m_count, so it has to start at zero for a new
        // page.
        m_count = 0;
        m_showMultiple = false;
        createRDNRows(true);
        applyParent();
    } else {
        // The old count is saved before it is reset. After three rows, m_count goes to 0 and three
        // calls bring it back to 3; at least one row is made in any case.
        const int rows = std::max(1, m_count);
        // Remembered and cleared as well, because createRDNRows() would otherwise rebuild the row
        // for several entries with each RDN row. It is added once, after the loop.
        const bool multiple = m_showMultiple;
        m_count = 0;
        m_showMultiple = false;
        for (int i = 0; i < rows; ++i)
            createRDNRows(false);
        if (multiple) {
            showMultiple();
            if (m_multipleLink)
                m_multipleLink->setEnabled(false);
        }
        // The default goes in first and setUserPage() last, so a parent the user chose earlier
        // replaces the default.
        applyParent();
        showHideAddRemoveLinks();
        setUserPage();
    }
    // Connected after the field is filled, and the two calls further down then bring preview and
    // status up to date once.
    connect(m_parentCombo, &QComboBox::currentTextChanged, this, [this] {
        setPreviewText();
        secondPageError();
    });
    m_finishButton->setEnabled(false);
    // From now on a return to this page restores it, until another kind is chosen.
    m_firstTime = false;
    setPreviewText();
    secondPageError();
    Q_EMIT pageBuilt(m_page);
}

// The user's way to add a row. It tests the limit itself so that it can report failure, and then
// refreshes the preview, which a new row rebuilds empty.
bool NewEntry::addRdnRow()
{
    if (m_count >= NewEntryRules::maxRdnRows) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Information,
                                                QStringLiteral("Exceeded maximum RDN allowed depth"),
                                                QStringLiteral("Maximum RDN allowed depth is: ")
                                                    + QString::number(NewEntryRules::maxRdnRows));
        return false;
    }
    createRDNRows(true);
    setPreviewText();
    return true;
}

// Adds row number m_count and moves what stands below it. Pass true for a single row; a caller
// that adds several passes false and calls showHideAddRemoveLinks() once at the end.
void NewEntry::createRDNRows(bool first)
{
    if (m_count >= NewEntryRules::maxRdnRows) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Information,
                                                QStringLiteral("Exceeded maximum RDN allowed depth"),
                                                QStringLiteral("Maximum RDN allowed depth is: ")
                                                    + QString::number(m_count));
        return;
    }
    // The row for several entries and the preview stand just below the last RDN row, where the new
    // one has to go. Both are removed first and built again one row lower.
    const bool multipleShown = m_showMultiple;
    if (multipleShown)
        disposeMultiple();
    qDeleteAll(m_previewRow);
    m_previewRow.clear();
    m_previewText = nullptr;

    const int i = m_count;
    // Grid row 0 holds the parent. The first RDN row (i = 0) goes to grid row 1, with the preview
    // at 2 and the row for several entries at 3; a second RDN row takes 2 and pushes those to 3
    // and 4.
    const int gridRow = i + 1;
    const QStringList choices = NewEntryRules::rdnChoices(m_rdnSelect, rdnTypeRows(), m_form == Form::Current);
    m_rdn_Label[i] = new QLabel(QStringLiteral("RDN:   "), m_composite_4);
    m_comboArray[i] = new QComboBox(m_composite_4);
    m_comboArray[i]->setObjectName(QStringLiteral("rdnType%1").arg(i));
    m_comboArray[i]->setEditable(true);
    m_comboArray[i]->setMaxVisibleItems(8);
    m_comboArray[i]->addItems(choices);
    // The current form picks its default type by kind and directory, while the earlier one takes
    // the template's type or else the first choice.
    if (m_form == Form::Current) {
        m_comboArray[i]->setMinimumWidth(55);
        if (!choices.isEmpty())
            m_comboArray[i]->setCurrentText(NewEntryRules::defaultRdnType(m_kind, adam(), m_rdnSelect.value_or(QString())));
    } else {
        if (m_rdnSelect)
            m_comboArray[i]->setCurrentText(*m_rdnSelect);
        else if (!choices.isEmpty())
            m_comboArray[i]->setCurrentIndex(0);
    }
    m_equal_Label[i] = new QLabel(QStringLiteral("="), m_composite_4);
    m_equal_Label[i]->setAlignment(Qt::AlignCenter);
    m_cText[i] = new QLineEdit(m_composite_4);
    m_cText[i]->setObjectName(QStringLiteral("rdnValue%1").arg(i));
    m_cText[i]->setMinimumWidth(236);
    // A value is proposed for the first row alone; further rows of a multivalued RDN start empty.
    // It is set before the field is connected, so it triggers no check on a half-built row.
    if (i == 0 && m_form == Form::Current)
        m_cText[i]->setText(NewEntryRules::proposedRdnValue(m_kind, m_copyCommand, m_rdnValueText));
    m_addLink[i] = linkLabel(QStringLiteral("Add"), [this] { addRdnRow(); }, m_composite_4, QStringLiteral("addLink%1").arg(i));
    m_removeLink[i] = linkLabel(QStringLiteral("Remove"), [this] {
        removeRDNRows();
        setPreviewText();
    }, m_composite_4, QStringLiteral("removeLink%1").arg(i));
    m_grid->addWidget(m_rdn_Label[i], gridRow, 0);
    m_grid->addWidget(m_comboArray[i], gridRow, 1);
    m_grid->addWidget(m_equal_Label[i], gridRow, 2);
    m_grid->addWidget(m_cText[i], gridRow, 3, 1, 2);
    m_grid->addWidget(m_addLink[i], gridRow, 5);
    m_grid->addWidget(m_removeLink[i], gridRow, 6);
    // A change of type affects the preview but not the check, since secondPageError() looks at the
    // parent and the first value.
    connect(m_comboArray[i], &QComboBox::currentTextChanged, this, [this] { setPreviewText(); });
    connect(m_cText[i], &QLineEdit::textChanged, this, [this] {
        setPreviewText();
        secondPageError();
    });
    pressNextOnReturn(m_cText[i]);
    // Raised before the preview is built, because createPreviewRow() and showMultiple() compute
    // their places from the new count.
    ++m_count;
    createPreviewRow();
    if (multipleShown) {
        showMultiple();
        if (m_multipleLink)
            m_multipleLink->setEnabled(false);
    }
    if (first)
        showHideAddRemoveLinks();
}

void NewEntry::pressNextOnReturn(QLineEdit *field)
{
    // Return in a field of the distinguished-name page goes on as Next does (the page writes
    // nothing; the existence check and the attribute page come next). The press waits for the
    // key to end: going on replaces the page, the field with it.
    connect(field, &QLineEdit::returnPressed, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The conditions are tested when the queued call runs, not when the key was
                // pressed. By then the page may have changed, a read may have begun or Next may be
                // off.
                if (m_page == Page::DistinguishedName && !m_busy && m_nextButton->isVisible()
                    && m_nextButton->isEnabled())
                    m_nextButton->click();
            },
            Qt::QueuedConnection);
    });
}

// Places the preview directly below the last RDN row. The four widgets are kept in one list so
// that createRDNRows() can delete the complete row.
void NewEntry::createPreviewRow()
{
    const int gridRow = m_count + 1;
    auto *label = new QLabel(QStringLiteral("Dn Preview:"), m_composite_4);
    m_previewText = new QLineEdit(m_composite_4);
    m_previewText->setObjectName(QStringLiteral("previewText"));
    m_previewText->setReadOnly(true);
    auto *empty1 = new QLabel(m_composite_4);
    auto *empty2 = new QLabel(m_composite_4);
    m_grid->addWidget(label, gridRow, 0);
    m_grid->addWidget(m_previewText, gridRow, 1, 1, 4);
    m_grid->addWidget(empty1, gridRow, 5);
    m_grid->addWidget(empty2, gridRow, 6);
    m_previewRow = {label, m_previewText, empty1, empty2};
}

// Removes the last RDN row. The first one stays, since an entry needs an RDN, so nothing is
// deleted while m_count is 1.
void NewEntry::removeRDNRows()
{
    if (m_count >= 2) {
        const int i = m_count - 1;
        for (QWidget *w : std::initializer_list<QWidget *>{m_rdn_Label[i], m_comboArray[i], m_equal_Label[i], m_cText[i],
                                                           m_addLink[i], m_removeLink[i]})
            delete w;
        m_rdn_Label[i] = nullptr;
        m_comboArray[i] = nullptr;
        m_equal_Label[i] = nullptr;
        m_cText[i] = nullptr;
        m_addLink[i] = nullptr;
        m_removeLink[i] = nullptr;
        // The saved texts go with the row. Finish passes all saved RDN texts on, so a leftover
        // would still name an RDN value the user has removed.
        m_rdnString[i].reset();
        m_cString[i].reset();
        --m_count;
    }
    showHideAddRemoveLinks();
}

// Rows can be added and removed at the end only, so just the last row shows links. With three rows
// these are the links of row 2; with one row Add is shown and Remove is hidden.
void NewEntry::showHideAddRemoveLinks()
{
    for (int i = 0; i < m_count; ++i) {
        const bool last = i == m_count - 1;
        if (m_addLink[i])
            m_addLink[i]->setVisible(last);
        if (m_removeLink[i])
            m_removeLink[i]->setVisible(last && m_count > 1);
    }
}

// Adds the count and prefix fields below the preview and sets m_showMultiple, which makes the row
// come back when RDN rows are added or the page is built again.
void NewEntry::showMultiple()
{
    const int gridRow = m_count + 2;
    auto *label = new QLabel(QStringLiteral("#Entries:"), m_composite_4);
    label->setFont(headingFont());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_noOfEntries = new QComboBox(m_composite_4);
    m_noOfEntries->setObjectName(QStringLiteral("noOfEntries"));
    m_noOfEntries->setEditable(true);
    m_noOfEntries->setMaxVisibleItems(8);
    m_noOfEntries->addItems(NewEntryRules::entriesArray());
    m_noOfEntries->setCurrentIndex(0);
    auto *prefixLabel = new QLabel(QStringLiteral("Prefix:"), m_composite_4);
    prefixLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_prefixText = new QLineEdit(m_composite_4);
    m_prefixText->setObjectName(QStringLiteral("prefixText"));
    auto *count = new QLabel(QStringLiteral("+ Count"), m_composite_4);
    count->setAlignment(Qt::AlignCenter);
    m_removeMultipleEntries = linkLabel(QStringLiteral("Remove"), [this] {
        disposeMultiple();
        m_showMultiple = false;
        // One entry again: the saved count and prefix go too.
        m_noOfEntriesString.reset();
        m_prefixString.reset();
        // Set directly because attributePageOrThirdPage() and finish() update the number only if a
        // saved count exists, and that has just been cleared.
        m_nofEntries = 1;
    }, m_composite_4, QStringLiteral("removeMultipleEntries"));
    m_grid->addWidget(label, gridRow, 0);
    m_grid->addWidget(m_noOfEntries, gridRow, 1);
    m_grid->addWidget(prefixLabel, gridRow, 2);
    m_grid->addWidget(m_prefixText, gridRow, 3);
    m_grid->addWidget(count, gridRow, 4);
    m_grid->addWidget(m_removeMultipleEntries, gridRow, 5);
    m_multipleRow = {label, m_noOfEntries, prefixLabel, m_prefixText, count, m_removeMultipleEntries};
    m_showMultiple = true;
}

// Deletes the row but leaves m_showMultiple alone. createRDNRows() uses this to rebuild the row,
// while the Remove link clears the flag itself.
void NewEntry::disposeMultiple()
{
    qDeleteAll(m_multipleRow);
    m_multipleRow.clear();
    m_noOfEntries = nullptr;
    m_prefixText = nullptr;
    m_removeMultipleEntries = nullptr;
    if (m_multipleLink)
        m_multipleLink->setEnabled(true);
}

// Composes the DN from the types, the values and the parent. The result is more than a display:
// m_previewString is what the existence check looks up, what decides whether the attribute rows
// are rebuilt and what Finish creates.
void NewEntry::setPreviewText()
{
    // Signals can arrive when this page is not in front. Without the test the DN would be
    // recomputed from missing fields and the good one lost.
    if (m_page != Page::DistinguishedName)
        return;
    QList<NewEntryRules::RdnRow> rows;
    for (int i = 0; i < NewEntryRules::maxRdnRows; ++i) {
        if (m_comboArray[i] && m_cText[i])
            rows.append({m_comboArray[i]->currentText(), m_cText[i]->text()});
    }
    m_previewString = NewEntryRules::previewDn(rows, m_parentCombo ? m_parentCombo->currentText() : QString());
    if (m_previewText)
        m_previewText->setText(m_previewString);
}

// Judges the parent and the first RDN value and lets Next follow the outcome. The message is shown
// in both cases, so a corrected mistake also clears its text.
void NewEntry::secondPageError()
{
    if (m_page != Page::DistinguishedName || !m_parentCombo)
        return;
    const std::optional<QString> first = m_cText[0] ? std::optional(m_cText[0]->text()) : std::nullopt;
    const NewEntryRules::Check check = NewEntryRules::secondPageError(m_parentCombo->currentText(), first);
    m_nextButton->setEnabled(check.ok);
    m_topLabel_1->setText(check.message);
}

// Copies the page's input into the saved strings. It has to run before the page is replaced, and
// not just for a return: the attribute page and finish() read the RDN types and values, the
// parent, the count and the prefix from here.
void NewEntry::prepareForUserPageBack()
{
    for (int i = 0; i < NewEntryRules::maxRdnRows; ++i) {
        if (m_cText[i])
            m_cString[i] = m_cText[i]->text();
        if (m_comboArray[i])
            m_rdnString[i] = m_comboArray[i]->currentText();
    }
    if (m_parentCombo)
        m_parentComboString = m_parentCombo->currentText();
    // These two fields exist together or not at all, so one test covers both.
    if (m_noOfEntries) {
        m_noOfEntriesString = m_noOfEntries->currentText();
        m_prefixString = m_prefixText->text();
    }
}

// The counterpart of prepareForUserPageBack(). It fills a field only if both the widget and a
// saved text exist, so it has to run after all rows have been created.
void NewEntry::setUserPage()
{
    for (int i = 0; i < NewEntryRules::maxRdnRows; ++i) {
        if (m_cText[i] && m_cString[i])
            m_cText[i]->setText(*m_cString[i]);
        if (m_comboArray[i] && m_rdnString[i])
            m_comboArray[i]->setCurrentText(*m_rdnString[i]);
    }
    if (m_parentCombo && m_parentComboString)
        m_parentCombo->setCurrentText(*m_parentComboString);
    if (m_noOfEntries && m_noOfEntriesString)
        m_noOfEntries->setCurrentText(*m_noOfEntriesString);
    if (m_prefixText && m_prefixString)
        m_prefixText->setText(*m_prefixString);
}

void NewEntry::browseParent()
{
    prepareForUserPageBack();
    search::ui::BrowseSearchBase picker(m_parentCombo, this, m_browser);
    picker.exec();
}

void NewEntry::dnPageBack()
{
    prepareForUserPageBack();
    m_next = true;
    // Returns to the page the user came from: the object classes for an entry from scratch, the
    // kind page for the others.
    if (m_scratchNext)
        createCustomClasses();
    else
        firstPage();
}

// Next: an existing DN is refused; only "no such object" counts as free. The check runs on a
// worker while the window waits.
void NewEntry::dnPageNext()
{
    // Saves the input first, because a successful check replaces this page.
    prepareForUserPageBack();
    m_next = true;
    if (m_form == Form::Earlier) {
        // The earlier form has no existence check: the server refuses a taken DN on Finish.
        attributePageOrThirdPage();
        return;
    }
    // The DN and the session are copied here, so the worker uses no widget or member and the
    // message below names the same DN that was looked up.
    const QString dn = m_previewString;
    const auto session = m_browser ? m_browser->getConn() : nullptr;
    setBusy(true);
    // The progress window and its Cancel show once the check takes a moment; a cancelled check
    // stays on the DN page.
    progressmonitor::runReadWithProgress(
        this,
        {.title = QStringLiteral("New Entry"),
         .message = QStringLiteral("Reading ") + dn,
         .withoutResult = [this] { setBusy(false); }},
        [dn, session]() -> std::variant<bool, ldap::LDAPException> {
            // The worker answers with either a bool, true when the entry exists, or the exception.
            // The window's thread then decides what to show.
            try {
                if (!session)
                    return ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR);
                return CreateAttributeList::confirmEntryInDirectory(dn, *session, false);
            } catch (const ldap::LDAPException &e) {
                return e;
            }
        },
        [this, dn](const std::variant<bool, ldap::LDAPException> &answer) {
            // Runs ahead of all three outcomes. On an error or a taken name the user stays on this
            // page and needs working buttons to correct the RDN.
            setBusy(false);
            if (const auto *failure = std::get_if<ldap::LDAPException>(&answer)) {
                messagebox::ErrorStatus::report(QStringLiteral("Ldap Error"), *failure,
                                                m_browser ? m_browser->logListener() : nullptr,
                                                messagebox::ErrorStatus::LostConnection::ShowError);
                return;
            }
            if (std::get<bool>(answer)) {
                messagebox::Messages::current()->notify(
                    messagebox::Messages::Severity::Error, QStringLiteral("Entry already exists"),
                    QStringLiteral("Entry: ") + dn + QStringLiteral("\nalready exists, please modify the RDN and try again"));
                return;
            }
            attributePageOrThirdPage();
        });
}

// =======================================================================================
// Attribute page and Finish

namespace {

// The screen of the kind (or of the template's entry type), and its row test.
enum class ScreenKind { None, User, Group, Computer, Container, Contact, SharedFolder };

// The chosen kind decides first. A template has the kind ExistingEntry, so there the entry type
// read from its rows decides: a template of type "groupDisabled" gets the group screen. A type is
// compared only for templates.
ScreenKind screenKindOf(EntryKind kind, bool useExisting, const QString &templateType)
{
    if (kind == EntryKind::SimpleUser || kind == EntryKind::InetOrgPerson)
        return ScreenKind::User;
    if (useExisting && (templateType == QLatin1String("user") || templateType == QLatin1String("userDisabled")
                        || templateType == QLatin1String("userLockedOut")))
        return ScreenKind::User;
    if (kind == EntryKind::SimpleGroup
        || (useExisting && (templateType == QLatin1String("group") || templateType == QLatin1String("groupDisabled"))))
        return ScreenKind::Group;
    if (kind == EntryKind::Computer
        || (useExisting && (templateType == QLatin1String("computer") || templateType == QLatin1String("computerDisabled"))))
        return ScreenKind::Computer;
    if (kind == EntryKind::Container || (useExisting && templateType == QLatin1String("container")))
        return ScreenKind::Container;
    if (kind == EntryKind::Contact
        || (useExisting && (templateType == QLatin1String("contact") || templateType == QLatin1String("contactDisabled"))))
        return ScreenKind::Contact;
    if (kind == EntryKind::SharedFolder || (useExisting && templateType == QLatin1String("sharedFolder")))
        return ScreenKind::SharedFolder;
    // Kinds without a screen of their own, such as Person or Organization, end here and get the
    // attribute table.
    return ScreenKind::None;
}

// Names the test that decides which of a template's rows a screen keeps. Contacts share the test
// of users.
CheckForAdUserAttributes::Test rowTestOf(ScreenKind kind)
{
    switch (kind) {
    case ScreenKind::User:
    case ScreenKind::Contact: return &CheckForAdUserAttributes::checkUserAttributes;
    case ScreenKind::Group: return &CheckForAdUserAttributes::checkGroupAttributes;
    case ScreenKind::Computer: return &CheckForAdUserAttributes::checkComputerAttributes;
    case ScreenKind::Container: return &CheckForAdUserAttributes::checkContainerAttributes;
    case ScreenKind::SharedFolder: return &CheckForAdUserAttributes::checkSharedFolderAttributes;
    case ScreenKind::None: break;
    }
    return {};
}

} // namespace

// Finds the Active Directory screen for the current rows, or null when the table is to be used.
// With create false it returns the stored screen and changes nothing. With create true it narrows
// a template's rows and builds the screen, or puts an existing one into the new page. The wizard
// keeps ownership of the pointer returned.
AdScreen *NewEntry::screenForRows(bool create, bool rebuilt, QWidget *area)
{
    if (m_form == Form::Earlier || !(activeDirectory() || adam()))
        return nullptr;
    const bool useExisting = m_kind == EntryKind::ExistingEntry;
    // The type comes from m_latestAttributeArray, so those rows have to be complete before this is
    // called. It is determined ahead of the narrowing below, which may drop rows.
    const QString templateType = useExisting ? CreateAttributeList::getEntryTypeFromAttributeArray(m_latestAttributeArray)
                                             : QString();
    const ScreenKind kind = screenKindOf(m_kind, useExisting, templateType);
    if (kind == ScreenKind::None)
        return nullptr;
    // May return null if the screen was never created; callers test for that.
    if (!create) {
        switch (kind) {
        case ScreenKind::User: return m_createADUserScreen.get();
        case ScreenKind::Group: return m_createADGroupScreen.get();
        case ScreenKind::Computer: return m_createADComputerScreen.get();
        case ScreenKind::Container: return m_createADContainerScreen.get();
        case ScreenKind::Contact: return m_createADContactScreen.get();
        case ScreenKind::SharedFolder: return m_createADSharedFolderScreen.get();
        case ScreenKind::None: break;
        }
        return nullptr;
    }
    if (useExisting)
        m_latestAttributeArray = CheckForAdUserAttributes::narrow(m_latestAttributeArray, rowTestOf(kind));
    // Points at the owning member, so the code below can create, replace or reuse any of the
    // screens in the same way.
    std::unique_ptr<AdScreen> *slot = nullptr;
    switch (kind) {
    case ScreenKind::User: slot = &m_createADUserScreen; break;
    case ScreenKind::Group: slot = &m_createADGroupScreen; break;
    case ScreenKind::Computer: slot = &m_createADComputerScreen; break;
    case ScreenKind::Container: slot = &m_createADContainerScreen; break;
    case ScreenKind::Contact: slot = &m_createADContactScreen; break;
    case ScreenKind::SharedFolder: slot = &m_createADSharedFolderScreen; break;
    case ScreenKind::None: return nullptr;
    }
    // A new screen is made on the first visit or when the rows were rebuilt, because an old one
    // holds input for the former DN or kind. Otherwise the old screen is kept and shows its saved
    // input again.
    if (!*slot || rebuilt) {
        switch (kind) {
        case ScreenKind::User:
            // The screen shows the domain's password policy: read first as a job (once per
            // tab; a cancelled read leaves the defaults).
            if (const auto tab = browser(); tab && !tab->adPasswordPolicyRead()) {
                progressmonitor::waitWithProgress(this, QStringLiteral("New Entry"),
                                                  QStringLiteral("Reading the domain's password policy..."),
                                                  [tab](progressmonitor::JobMonitor &) { tab->getADPasswordLength(); });
            }
            // Its constructor builds the widgets and applies the password rules at once, which is
            // why the policy is read above and not later.
            slot->reset(new CreateADUserScreen(this, m_topLabel_1, m_finishButton, m_topLabel, area, rebuilt));
            if (useExisting)
                (*slot)->setFieldsForSameEntry();
            break;
        case ScreenKind::Group:
            slot->reset(new CreateADGroupScreen(this, m_topLabel_1, m_finishButton, m_topLabel, area, rebuilt));
            break;
        case ScreenKind::Computer:
            slot->reset(new CreateADComputerScreen(this, m_topLabel_1, m_finishButton, m_topLabel, area, rebuilt));
            break;
        case ScreenKind::Container:
            slot->reset(new CreateADContainerScreen(this, m_topLabel_1, m_finishButton, m_topLabel, area, rebuilt));
            break;
        case ScreenKind::Contact:
            slot->reset(new CreateADContactScreen(this, m_topLabel_1, m_finishButton, m_topLabel, area, rebuilt));
            (*slot)->setFieldsForSameEntry();
            break;
        case ScreenKind::SharedFolder:
            slot->reset(new CreateADSharedFolderScreen(this, m_topLabel_1, m_finishButton, m_topLabel, area, rebuilt));
            break;
        case ScreenKind::None: break;
        }
    } else {
        (*slot)->createComposite(area, m_finishButton);
        (*slot)->userDialogChanged();
    }
    return slot->get();
}

// Builds the last page. The rows are worked out again if the DN or the kind has changed; otherwise
// they are kept with all edits. Then either a screen or the table is put into the content area.
void NewEntry::attributePageOrThirdPage()
{
    m_topLabel->setText(QStringLiteral("Attributes"));
    QWidget *page = replacePage(Page::Attributes);
    resetButton(m_backButton, true);
    connect(m_backButton, &QPushButton::clicked, this, [this] { attributePageBack(); });
    resetButton(m_nextButton, false);
    // Comes before the screen is built, because the screen is handed this button and sets its
    // state from its own checks. Resetting it later would undo that.
    resetButton(m_finishButton, true);
    auto *column = new QVBoxLayout(page);
    m_dnLabel = new QLabel(QStringLiteral("DN:") + m_previewString, page);
    m_dnLabel->setObjectName(QStringLiteral("dnLabel"));
    m_dnLabel->setWordWrap(true);
    column->addWidget(m_dnLabel);
    auto *area = new QWidget(page);
    area->setObjectName(QStringLiteral("contentArea"));
    auto *areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area, 1);

    bool rebuilt = false;
    // Going Back and Next without a change keeps the DN equal to m_thirdPageDN, and the rows stay
    // as edited. Changing cn=a to cn=b, or clicking another kind, starts again from
    // m_attributeArray and drops the edits.
    if (!(m_thirdPageDN && m_previewString == *m_thirdPageDN) || m_selectionChanged) {
        m_testRequired.clear();
        m_thirdPageDN = m_previewString;
        QStringList values = textsOf(m_cString);
        QStringList types = textsOf(m_rdnString);
        // Starts from the unchanged m_attributeArray each time, so the RDN values of an earlier
        // attempt do not pile up in the rows.
        m_latestAttributeArray = CreateAttributeList::getAttributeListWithRdn(
            types, values, m_browser, m_attributeArray.value_or(Rows()), m_testRequired, false,
            m_kind == EntryKind::ExistingEntry);
        m_selectionChanged = false;
        rebuilt = true;
    }
    // Kept for finish(), which asks this screen to write its fields into the rows. It stays null
    // when the table is used.
    m_screenInUse = screenForRows(true, rebuilt, area);
    if (!m_screenInUse) {
        if (!(m_form == Form::Earlier && m_kind == EntryKind::SimpleUser))
            createTableComposite(area);
        const bool requiredMessage = m_form == Form::Earlier || !(activeDirectory() || adam());
        if (requiredMessage && !m_testRequired.isEmpty() && m_testRequired.first())
            m_topLabel_1->setText(QStringLiteral(
                "Please provide value for the attributes. Enter at least the required attributes (In Red)."));
    }
    // Without a saved count the number stays as it was, which is one entry after the row for
    // several entries was removed.
    if (m_noOfEntriesString)
        m_nofEntries = NewEntryRules::numberOfEntries(m_noOfEntriesString);
    connect(m_finishButton, &QPushButton::clicked, this, [this] { finish(); });
    Q_EMIT pageBuilt(m_page);
}

// Shows m_latestAttributeArray in the table. Edits stay in the table's model until syncTableRows()
// copies them back.
void NewEntry::createTableComposite(QWidget *area)
{
    m_tableViewer = new QTableView(area);
    m_tableViewer->setObjectName(QStringLiteral("tableViewer"));
    area->layout()->addWidget(m_tableViewer);
    add::ui::AttributeValueTable::createMainTable(m_tableViewer, m_browser);
    m_tableViewer->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableViewer->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableViewer->setShowGrid(true);
    // Rows 4/3 of the font high (14/10 in the earlier form).
    const int fontHeight = m_tableViewer->fontMetrics().height();
    // Whole-number arithmetic: a font height of 15 gives 15 * 14 / 10 = 21 pixels in the earlier
    // form and 15 * 8 / 6 = 20 in the current one. Multiplying first keeps the fraction from being
    // lost.
    m_tableViewer->verticalHeader()->setDefaultSectionSize(m_form == Form::Earlier ? fontHeight * 14 / 10
                                                                                   : fontHeight * 8 / 6);
    add::ui::AttributeValueTable::setRows(m_tableViewer, m_latestAttributeArray);
    if (m_form == Form::Current)
        m_tableViewer->scrollToTop();
    add::ui::AttributeValueTable::setTableColumnWidth(area, m_tableViewer, m_kind != EntryKind::SimpleUser);
}

// Must run before the page goes or the rows are used, or the latest edits are missing. With an
// AdScreen there is no table and the rows are left as they are.
void NewEntry::syncTableRows()
{
    if (!m_tableViewer)
        return;
    if (const auto *model = add::ui::AttributeValueTable::modelOf(m_tableViewer))
        m_latestAttributeArray = model->rows();
}

// Saves what was entered before the page is deleted: table edits into the rows, screen input into
// the screen's own strings. If the DN is not changed, both are shown again on the next visit.
void NewEntry::attributePageBack()
{
    syncTableRows();
    if (AdScreen *screen = screenForRows(false, false, nullptr))
        screen->setUserFields();
    newUserPageOrSecondPage();
}

// Checks the input, gathers the rows from the table or the screen, works out the entries and hands
// them to a job. The window stays open until the job reports success, so a failure leaves
// everything in place for another try.
void NewEntry::finish()
{
    // Guards the start itself, beside the disabled button, so that one run at a time is under way.
    if (m_busy)
        return;
    if (m_noOfEntriesString)
        m_nofEntries = NewEntryRules::numberOfEntries(m_noOfEntriesString);
    if (m_form == Form::Earlier && m_previewString.isEmpty()) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error, QStringLiteral("New Entry"),
                                                QStringLiteral("Please provide the DN of the new entry"));
        return;
    }
    // Refused here because a count below one would produce no entry, and the user would get no
    // explanation.
    if (m_nofEntries <= 0) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error, QStringLiteral("#Entries"),
                                                QStringLiteral("Please enter a number of entries of at least 1"));
        return;
    }
    // The rows are brought up to date first, and the copy further down is taken after both steps.
    // Taking it earlier would create the entry without the last input.
    syncTableRows();
    if (m_screenInUse)
        m_screenInUse->copyUserAttributeToLatestAttribute();
    // A working copy, so that the wizard's own rows stay as they are for another try if the run
    // fails.
    Rows rows = m_latestAttributeArray;
    std::optional<CreateAttributeList::NewEntries> created;
    // Errors in building the list are reported before any job exists, and the busy state has not
    // begun, so a plain return leaves the page usable.
    try {
        created = CreateAttributeList::createEntryList(rows, m_previewString, m_nofEntries,
                                                       m_prefixString.value_or(QString()), textsOf(m_rdnString),
                                                       textsOf(m_cString), m_parentComboString.value_or(QString()));
    } catch (const ldap::LDAPException &e) {
        messagebox::ErrorStatus::report(QStringLiteral("Ldap Error"), e, m_browser ? m_browser->logListener() : nullptr,
                                        messagebox::ErrorStatus::LostConnection::ShowError);
        return;
    } catch (const std::exception &e) {
        messagebox::ErrorStatus::report(QStringLiteral("Ldap Error"), e, m_browser ? m_browser->logListener() : nullptr);
        return;
    }
    if (!created || created->entries.isEmpty())
        return;
    const auto target = progressmonitor::EntryOperationTarget::forBrowser(
        m_browser, m_browser ? m_browser->logListener() : nullptr);
    const auto *view = m_browser ? browser::ui::OmbrelBrowserView::findView(m_browser->connectionName()) : nullptr;
    // The user can close the window during the run, and closing deletes it. The handlers below
    // turn to this guarded pointer instead of this.
    QPointer<NewEntry> self(this);
    // The Table View's tree shows the new entry itself; the connection's other views (a result
    // tab that read the parent's level) read that level again.
    const std::weak_ptr<browser::OmbrelBrowser> written = m_browser;
    // Kept as a bare address that marks where the change came from; it is compared, not used to
    // reach the tree.
    const void *tableViewTree = view ? static_cast<const void *>(view->entryTree()) : nullptr;
    const QString parentDn = created->parentDn;
    auto job = std::make_shared<progressmonitor::CreateEntryProgress>(
        target, created->entries, created->entryType, created->parentDn, view ? view->treePort() : nullptr,
        progressmonitor::DirectoryServices::forSession(target.session),
        [self, written, tableViewTree, parentDn](const QString &, bool succeeded) {
            // After a failure nothing is announced and the window stays open; the handler given to
            // the operation window ends the busy state.
            if (!succeeded)
                return;
            // The weak pointer keeps this handler from holding the connection open. If the browser
            // is gone by now, no view is left to tell.
            if (const auto b = written.lock(); b && !parentDn.isEmpty())
                b->announceWrites({.changedLevels = {parentDn}, .origin = tableViewTree});
            // Closing is posted to the user interface thread, since widgets may be used from that
            // thread alone and the job may report from another.
            util::postToUi(self, [self] { self->closeWizard(); });
        });
    // Finish (and the page buttons) stay off while the run goes on: a second press would
    // start a second run of the same entries. A run that failed or was refused gives them
    // back with every typed value in place.
    setBusy(true);
    progressmonitor::EntryOperationWindow::start(parentWidget() ? parentWidget() : this, job, false, this,
                                                 [self](const progressmonitor::JobRun &) {
                                                     // After a successful run the window may already be
                                                     // closed and deleted, so the pointer is tested
                                                     // before the buttons are given back.
                                                     if (self)
                                                         self->setBusy(false);
                                                 });
}

} // namespace ombrel::editors::newentry::ui
