/*
 * Builds the one page that the export wizards share, fills it from several sources and keeps its
 * completeness up to date. Member flags decide which optional controls exist and which of those
 * are visible, so the other methods test a control's pointer before using it. The constructor
 * creates the controls, fills them, connects the signals and then evaluates once. From then on a
 * change runs evaluate(), which sets the message, the Schedule button and the state behind Finish,
 * and writes into the saved task if the page edits one. values() is the snapshot from which
 * Finish, scheduling and task editing all build their parameters.
 */
#include "ExportWizardPage1.h"

#include "ExportWizardHooks.h"
#include "messagebox/ui/DialogAnswer.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/CsvFileWriter.h"
#include "preferences/Preferences.h"
#include "search/ui/BrowseAttributeList2.h"
#include "search/ui/BrowseSearchBase.h"
#include "search/ui/FilterDialog.h"
#include "shell/StaticVersion.h"
#include "shell/ui/FieldGuards.h"
#include "shell/ui/HelpLinks.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/CommonUtil.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/LinkLabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizard>

namespace ombrel::export_::wizards::ui {

namespace {

using Store = singletons::ReadWriteFileSingleton;

// An entry of the attribute list that acts as a command: choosing it opens the attribute picker,
// and evaluate() does not accept it as a choice of attributes.
const QString pageSelectFromList = QStringLiteral("Select from the List ........");
const QString pageWithDn = QStringLiteral("All User Attributes with DN");
const QString pageDefaultFilter = QStringLiteral("(objectclass=*)");

QIcon exportPageIcon(const char *path)
{
    return QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                        QString::fromLatin1(path)));
}

QComboBox *exportPageCombo(const QString &name)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(true);
    // Return in the field must not add the typed text to the list, since the lists are filled from
    // the stored history.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(321);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return combo;
}

// Replaces the drop-down list and leaves the text as given.
void pageSetItemsKeepingText(QComboBox *combo, const QStringList &items, const QString &text)
{
    // Clearing the list and adding to an empty one both change the edit text, so the wanted text
    // has to be set last.
    combo->clear();
    combo->addItems(items);
    combo->setEditText(text);
}

} // namespace

// The order of the calls at the end is fixed: the values need the controls, and the signals are
// connected after the values are in, so that filling the page does not set off its own reactions.
// evaluate() returns at once while m_building is set, hence the flag is cleared just before it.
ExportWizardPage1::ExportWizardPage1(const Setup &setup, QWidget *parent)
    : QWizardPage(parent),
      m_member(ExportWizardMember::of(setup.kind)),
      m_parentShell(setup.parentShell),
      m_browser(setup.browser),
      m_showCurrentDN(setup.showCurrentDN),
      m_currentDn(setup.currentDn),
      m_savedDO(setup.savedDO),
      m_preset(setup.preset)
{
    setObjectName(m_member.pageClassName);
    setTitle(m_member.title);
    setSubTitle(m_member.description);
    setPixmap(QWizard::LogoPixmap, util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                                         QStringLiteral("images/export_wiz.png")));
    setProperty("pageName", m_member.pageName);
    createControls();
    setInitialValues();
    connectReactions();
    m_building = false;
    evaluate();
}

ExportWizardPage1::~ExportWizardPage1() = default;

// Used as the key of the stored histories; it is empty when the page has no browser tab.
QString ExportWizardPage1::connectionName() const
{
    return m_browser ? m_browser->connectionName() : QString();
}

void ExportWizardPage1::createControls()
{
    const bool csv = m_member.kind == ExportKind::Csv;
    auto *outer = new QVBoxLayout(this);
    m_messageLabel = new QLabel;
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setWordWrap(true);
    outer->addWidget(m_messageLabel);

    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    int row = 0;
    // Adds one label, combo and button row and advances `row`. The label is handed back through
    // `labelOut` for rows that may have to be hidden later.
    const auto fieldRow = [&](const QString &label, QComboBox *combo, QPushButton *button, QLabel **labelOut = nullptr) {
        auto *l = new QLabel(label);
        grid->addWidget(l, row, 0);
        grid->addWidget(combo, row, 1);
        grid->addWidget(button, row, 2);
        if (labelOut)
            *labelOut = l;
        ++row;
    };

    // The file row; its combo and button are named as each member names them.
    const auto [fileField, fileButton] = [this]() -> std::pair<const char *, const char *> {
        // The INSERT, UPDATE and DELETE kinds share the default names.
        switch (m_member.kind) {
        case ExportKind::Csv: return {"csvFileName", "selectFileButton"};
        case ExportKind::Excel: return {"excelFileName", "selectFileNameButton"};
        case ExportKind::Pdf: return {"pdfFileName", "selectFileNameButton"};
        case ExportKind::Ldif: return {"ldifFileName", "ldifFileButton"};
        default: return {"fileName", "selectFileButton"};
        }
    }();
    m_fileName = exportPageCombo(QString::fromLatin1(fileField));
    m_selectFileButton = new QPushButton(exportPageIcon("images/Icon_OpenFolder_16x16.gif"), QString());
    m_selectFileButton->setObjectName(QString::fromLatin1(fileButton));
    if (csv)
        m_selectFileButton->setFixedWidth(60);
    fieldRow(m_member.fileLabel, m_fileName, m_selectFileButton, &m_fileLabel);
    m_fileLabel->setObjectName(QStringLiteral("searchBaseLabel"));

    m_searchBase = exportPageCombo(QStringLiteral("searchBase"));
    m_searchBaseButton = new QPushButton(exportPageIcon("images/Search_16x16.gif"), QString());
    m_searchBaseButton->setObjectName(QStringLiteral("searchBaseButton"));
    fieldRow(QStringLiteral("Search Base:"), m_searchBase, m_searchBaseButton);

    m_filterText = exportPageCombo(QStringLiteral("filterText"));
    m_filterButton = new QPushButton(exportPageIcon("images/Filter_16x16.png"), QString());
    m_filterButton->setObjectName(csv || m_member.isStatement() ? QStringLiteral("selectFilterButton")
                                                                : QStringLiteral("filterButton"));
    fieldRow(QStringLiteral("Filter:"), m_filterText, m_filterButton);

    m_returningAttributes = exportPageCombo(QStringLiteral("returningAttributes"));
    m_browseButton = new QPushButton(QStringLiteral("Browse.."));
    m_browseButton->setObjectName(m_member.kind == ExportKind::Excel || m_member.kind == ExportKind::Pdf
                                      ? QStringLiteral("browsAttributeButton")
                                      : QStringLiteral("browseButton"));
    fieldRow(QStringLiteral("Returning Attributes:"), m_returningAttributes, m_browseButton, &m_returningLabel);
    // The controls are hidden rather than left out, so evaluate() and values() can read the
    // attribute text for each member without a null check.
    if (!m_member.showsReturningAttributes()) {
        m_returningLabel->hide();
        m_returningAttributes->hide();
        m_browseButton->hide();
    }

    // Scope and limits side by side, referrals below.
    auto *groups = new QHBoxLayout;
    // The three radio buttons exclude each other because they share this group box as parent; no
    // button group is needed.
    auto *scope = new QGroupBox(QStringLiteral("Search Scope"));
    auto *scopeGrid = new QGridLayout(scope);
    m_baseButton = new QRadioButton(QStringLiteral("Base"));
    m_baseButton->setObjectName(QStringLiteral("baseButton"));
    m_oneLevelButton = new QRadioButton(QStringLiteral("One Level"));
    m_oneLevelButton->setObjectName(QStringLiteral("oneLevelButton"));
    m_subtreeButton = new QRadioButton(QStringLiteral("Subtree"));
    m_subtreeButton->setObjectName(QStringLiteral("subtreeButton"));
    scopeGrid->addWidget(m_baseButton, 0, 0);
    scopeGrid->addWidget(m_oneLevelButton, 0, 1);
    scopeGrid->addWidget(m_subtreeButton, 1, 0);
    auto *limits = new QGroupBox(QStringLiteral("Search Limits"));
    auto *limitGrid = new QGridLayout(limits);
    m_countLimitText = new QLineEdit;
    m_countLimitText->setObjectName(QStringLiteral("countLimitText"));
    m_timeLimit = new QLineEdit;
    m_timeLimit->setObjectName(QStringLiteral("timeLimit"));
    for (QLineEdit *field : {m_countLimitText, m_timeLimit}) {
        field->setFixedWidth(73);
        field->setValidator(new shell::ui::DigitsOnlyValidator(field));
    }
    limitGrid->addWidget(new QLabel(QStringLiteral("Count Limit:")), 0, 0);
    limitGrid->addWidget(m_countLimitText, 0, 1);
    limitGrid->addWidget(new QLabel(QStringLiteral("Time Limit:")), 1, 0);
    limitGrid->addWidget(m_timeLimit, 1, 1);
    setTabOrder(m_countLimitText, m_timeLimit);
    groups->addWidget(scope);
    groups->addWidget(limits);
    grid->addLayout(groups, row++, 0, 1, 3);
    m_enableReferralsButton = new QCheckBox(QStringLiteral("Enable Referrals"));
    m_enableReferralsButton->setObjectName(QStringLiteral("enableReferralsButton"));
    grid->addWidget(m_enableReferralsButton, row++, 0, 1, 3);
    m_replaceFileButton = new QCheckBox(QStringLiteral("Replace File if Exists"));
    m_replaceFileButton->setObjectName(QStringLiteral("replaceFileButton"));
    grid->addWidget(m_replaceFileButton, row++, 0, 1, 3);

    // hasDateRow() decides whether the controls exist, showsDateRow() whether the user sees them.
    // A hidden check box still takes part in the code that tests its pointer.
    if (m_member.hasDateRow()) {
        auto *dateRow = new QHBoxLayout;
        m_formatDateWhileButton = new QCheckBox(QStringLiteral("Format DateTime"));
        m_formatDateWhileButton->setObjectName(QStringLiteral("formatDateWhileButton"));
        m_dateTimeFormatLink = util::ui::makeLinkLabel(QStringLiteral("DateTime Format"),
                                                       [this] { openDateTimeFormatPreferences(m_browser, window()); });
        m_dateTimeFormatLink->setObjectName(QStringLiteral("dateTimeFormatLink"));
        dateRow->addWidget(m_formatDateWhileButton);
        dateRow->addWidget(m_dateTimeFormatLink);
        dateRow->addStretch();
        grid->addLayout(dateRow, row++, 0, 1, 3);
        if (!m_member.showsDateRow()) {
            m_formatDateWhileButton->hide();
            m_dateTimeFormatLink->hide();
        }
    }
    // A member can have the delimiter without showing it. The hidden field then still supplies its
    // text and the quoting switch to values(), but evaluate() does not check it.
    if (m_member.hasDelimiter()) {
        auto *options = new QHBoxLayout;
        m_delimitStringContainingButton =
            new QCheckBox(QStringLiteral("Delimit Strings containing delimiter with double quotes"));
        m_delimitStringContainingButton->setObjectName(QStringLiteral("delimitStringContainingButton"));
        m_delimiterLabel = new QLabel(QStringLiteral("Delimiter Character:"));
        m_delimiterText = new QLineEdit;
        m_delimiterText->setObjectName(QStringLiteral("delimiterText"));
        m_delimiterText->setFixedWidth(30);
        options->addWidget(m_delimitStringContainingButton);
        options->addWidget(m_delimiterLabel);
        options->addWidget(m_delimiterText);
        options->addStretch();
        grid->addLayout(options, row++, 0, 1, 3);
        if (!m_member.showsDelimiter()) {
            m_delimitStringContainingButton->hide();
            m_delimiterLabel->hide();
            m_delimiterText->hide();
        }
    }
    if (m_member.hasSeparatorRadios()) {
        auto *separators = new QHBoxLayout;
        separators->addWidget(new QLabel(QStringLiteral("Seperate Multiple Attribute Values With:    ")));
        m_newLineCharacterButton = new QRadioButton(QStringLiteral("New Line Delimiter"));
        m_newLineCharacterButton->setObjectName(QStringLiteral("newLineCharacterButton"));
        m_pipeButton = new QRadioButton(QStringLiteral("Pipe Delimiter ( | )"));
        m_pipeButton->setObjectName(QStringLiteral("pipeButton"));
        // The group ties these two radio buttons together, so that checking one unchecks the other
        // and listening to one of them is enough.
        auto *pair = new QButtonGroup(this);
        pair->addButton(m_newLineCharacterButton);
        pair->addButton(m_pipeButton);
        separators->addWidget(m_newLineCharacterButton);
        separators->addWidget(m_pipeButton);
        separators->addStretch();
        grid->addLayout(separators, row++, 0, 1, 3);
    }

    // The three buttons of equal width at the bottom right.
    auto *buttons = new QVBoxLayout;
    m_scheduleButton = new QPushButton(m_member.scheduleCaption);
    m_scheduleButton->setObjectName(QStringLiteral("scheduleButton"));
    m_viewSavedButton = new QPushButton(m_member.viewSavedCaption);
    m_viewSavedButton->setObjectName(QStringLiteral("editSavedForScheduling"));
    m_resetButton = new QPushButton(m_member.restoreCaption);
    m_resetButton->setObjectName(QStringLiteral("resetButton"));
    for (QPushButton *b : {m_scheduleButton, m_viewSavedButton, m_resetButton}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Otherwise Return in one of the page's fields could press one of these buttons, as a
        // dialog does with its auto-default buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *foot = new QHBoxLayout;
    foot->addStretch();
    foot->addLayout(buttons);
    grid->addLayout(foot, row++, 0, 1, 3);
    outer->addStretch();
}

// An index outside the list, such as -1, makes no selection here. A combo that was empty then
// shows its first item by itself, so the callers that pass -1 set the text they want afterwards.
void ExportWizardPage1::setReturningItems(const QStringList &items, int selected)
{
    m_returningAttributes->clear();
    m_returningAttributes->addItems(items);
    if (selected >= 0 && selected < items.size())
        m_returningAttributes->setCurrentIndex(selected);
}

// Fills the page in layers, each overwriting the one before: stored histories and fixed defaults,
// the last-used settings of the search base, the saved task, and last the preset of a search.
// Moving a layer changes which source wins.
void ExportWizardPage1::setInitialValues()
{
    const QString connection = connectionName();
    // File name: the remembered names, the newest selected.
    const QStringList files = m_member.fileNames(connection);
    m_fileName->addItems(files);
    if (!files.isEmpty())
        m_fileName->setCurrentIndex(0);
    // Search base: the remembered bases with the tab's current entry as text.
    pageSetItemsKeepingText(m_searchBase, Store::getSearchBase(connection), m_currentDn);
    // Filter: the member's history, "(objectclass=*)" stored first when it holds none.
    QStringList filters = m_member.filters(connection);
    // A list with one empty string counts as no history. The default is stored and the list read
    // again, so that the drop-down shows what the store now holds.
    if (filters.isEmpty() || (filters.size() == 1 && filters.first().isEmpty())) {
        m_member.saveFilter(connection, pageDefaultFilter, pageDefaultFilter);
        filters = m_member.filters(connection);
    }
    m_filterText->addItems(filters);
    if (!filters.isEmpty())
        m_filterText->setCurrentIndex(0);
    // Replaces the newest remembered filter in the field; the history stays in the drop-down.
    if (m_showCurrentDN)
        m_filterText->setEditText(pageDefaultFilter);
    // Returning attributes.
    if (m_member.isStatement()) {
        // Two or more entries select the first one. With one entry or none, the fixed text "All
        // User Attributes with DN" is shown instead.
        const QStringList items = util::CommonUtil::getFieldsForSQLExport(connection);
        setReturningItems(items, items.size() > 1 ? 0 : -1);
        if (items.size() <= 1)
            m_returningAttributes->setEditText(pageWithDn);
    } else {
        const QStringList items = Store::getReturningAttributes(connection);
        if (m_member.kind == ExportKind::Ldif) {
            setReturningItems(items, 0);
            m_returningAttributes->setEditText(pageWithDn);
        } else {
            // Selects the third entry when there is one: five entries give index 2, while two
            // entries give -1 and the fixed text.
            setReturningItems(items, items.size() > 2 ? 2 : -1);
            if (items.size() <= 2)
                m_returningAttributes->setEditText(pageWithDn);
        }
    }
    // The command entry may be what the selection above landed on. Left in the field, it would
    // make evaluate() refuse a page the user has not touched yet.
    if (m_returningAttributes->currentText() == pageSelectFromList)
        m_returningAttributes->setEditText(pageWithDn);
    // The defaults of the remaining controls.
    m_subtreeButton->setChecked(true);
    m_countLimitText->setText(QStringLiteral("1000"));
    m_timeLimit->setText(QStringLiteral("0"));
    m_enableReferralsButton->setChecked(true);
    m_replaceFileButton->setChecked(false);
    if (m_formatDateWhileButton)
        m_formatDateWhileButton->setChecked(Store::formatDates());
    if (m_delimiterText) {
        m_delimitStringContainingButton->setChecked(true);
        m_delimiterText->setText(QStringLiteral(","));
    }
    // Skipped for a saved task, whose separator initializeFields() takes from the task itself. New
    // line needs its own flag on and the other one off; with both flags off the pipe is chosen.
    if (m_newLineCharacterButton && !m_savedDO) {
        const QString key = separatorConnectionName();
        // Two radios of one group: the pipe choice when it is remembered, else new line.
        if (Store::getExcelSeprateByTab(key) || !Store::getExcelSeprateByNewLine(key))
            m_pipeButton->setChecked(true);
        else
            m_newLineCharacterButton->setChecked(true);
    }
    // The last-used settings of this search base.
    if (const auto saved = Store::getExportConnectionDO(connection, m_searchBase->currentText()))
        setConnectionDO(*saved);
    // Comes after the last-used settings so that the task's own values replace them.
    if (m_savedDO)
        initializeFields();
    if (m_preset)
        setValueForTabSearch();
    // Each source above may leave the base empty, so this fallback has to follow them all.
    if (m_searchBase->currentText().isEmpty())
        m_searchBase->setEditText(QStringLiteral("RootDSE"));
    // Statement pages show one wording: another text that AttributeChoice counts as all user
    // attributes is replaced by the one with DN.
    if (m_member.isStatement()) {
        const QString text = m_returningAttributes->currentText();
        if (AttributeChoice::isAllUserText(text) && text != pageWithDn)
            m_returningAttributes->setEditText(pageWithDn);
    }
    // Placed last so that no source above can put a limit back. For an Active Directory tab the
    // field is locked at 0; a saved task keeps its own limit and stays editable.
    if (!m_savedDO && m_browser && m_browser->checkIfActiveDirectory()) {
        m_countLimitText->setText(QStringLiteral("0"));
        m_countLimitText->setEnabled(false);
    }
}

// Scope, referral and replace buttons are connected by clicked, which setChecked() in code does
// not emit, so filling them later causes no evaluation. The text signals do fire for changes made
// in code.
void ExportWizardPage1::connectReactions()
{
    const auto reevaluate = [this] { evaluate(); };
    // editTextChanged covers typing, picking from the list and texts set by a dialog alike.
    for (QComboBox *combo : {m_fileName, m_searchBase, m_filterText, m_returningAttributes})
        connect(combo, &QComboBox::editTextChanged, this, reevaluate);
    for (QLineEdit *field : {m_countLimitText, m_timeLimit})
        connect(field, &QLineEdit::textChanged, this, reevaluate);
    // Every member re-evaluates on each of these, LDIF's "Enable Referrals" included.
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             m_baseButton, m_oneLevelButton, m_subtreeButton, m_enableReferralsButton, m_replaceFileButton})
        connect(button, &QAbstractButton::clicked, this, reevaluate);
    if (m_delimiterText) {
        connect(m_delimitStringContainingButton, &QAbstractButton::clicked, this, reevaluate);
        // The one-character rule holds on the CSV page; the statement pages keep the field
        // hidden and without it.
        if (m_member.showsDelimiter())
            shell::ui::addCsvListener(m_delimiterText);
        connect(m_delimiterText, &QLineEdit::textChanged, this, reevaluate);
    }
    if (m_formatDateWhileButton) {
        // Writes straight into the shared preferences, so the choice outlives this page and needs
        // no Finish; other pages read it back through Store::formatDates().
        connect(m_formatDateWhileButton, &QCheckBox::clicked, this, [this](bool on) {
            Store::preferences().variable_4 = on;
            evaluate();
        });
    }
    if (m_newLineCharacterButton) {
        // One radio button is enough: a switch in either direction toggles it. toggled also fires
        // for changes made in code, which is why storeSeparatorChoice() checks m_building.
        connect(m_newLineCharacterButton, &QRadioButton::toggled, this, [this] {
            storeSeparatorChoice();
            evaluate();
        });
    }
    connect(m_selectFileButton, &QPushButton::clicked, this, &ExportWizardPage1::chooseFile);
    connect(m_searchBaseButton, &QPushButton::clicked, this, &ExportWizardPage1::chooseSearchBase);
    connect(m_filterButton, &QPushButton::clicked, this, &ExportWizardPage1::buildFilter);
    connect(m_browseButton, &QPushButton::clicked, this, &ExportWizardPage1::pickAttributes);
    // activated is emitted for a choice by the user and not for an index set in code, so filling
    // the list cannot open the picker.
    connect(m_returningAttributes, &QComboBox::activated, this, [this](int index) {
        if (m_returningAttributes->itemText(index) == pageSelectFromList)
            pickAttributes();
    });
    connect(m_scheduleButton, &QPushButton::clicked, this, &ExportWizardPage1::schedule);
    connect(m_viewSavedButton, &QPushButton::clicked, this, &ExportWizardPage1::viewSaved);
    connect(m_resetButton, &QPushButton::clicked, this, &ExportWizardPage1::restoreDefaults);
}

// Apart from the file name, the texts are passed on as they stand in the fields, limits included.
// Members without a delimiter or separator choice leave those values at the defaults of
// ExportPageValues.
ExportPageValues ExportWizardPage1::values() const
{
    ExportPageValues v;
    // A relative name is placed under fileFolder(): "users.csv" with the folder /data becomes
    // /data/users.csv.
    v.fileName = ExportParameters::absoluteFileName(m_fileName->currentText(), fileFolder());
    v.searchBase = m_searchBase->currentText();
    v.filter = m_filterText->currentText();
    v.returningAttributes = m_returningAttributes->currentText();
    v.countLimit = m_countLimitText->text();
    v.timeLimit = m_timeLimit->text();
    v.baseScope = m_baseButton->isChecked();
    v.oneLevelScope = m_oneLevelButton->isChecked();
    v.subtreeScope = m_subtreeButton->isChecked();
    v.referrals = m_enableReferralsButton->isChecked();
    v.replaceFile = m_replaceFileButton->isChecked();
    if (m_delimiterText) {
        v.delimiter = m_delimiterText->text();
        v.quoting = m_delimitStringContainingButton->isChecked();
    }
    if (m_newLineCharacterButton)
        v.excelNewLine = m_newLineCharacterButton->isChecked();
    return v;
}

// The folder comes from the member's remembered file names; the home folder stands in when they
// yield none.
QString ExportWizardPage1::fileFolder() const
{
    const QString last = ExportParameters::lastFolder(m_member.fileNames(connectionName()));
    return last.isEmpty() ? QDir::homePath() : last;
}

void ExportWizardPage1::setStatus(const QString &message)
{
    m_message = message;
    m_messageLabel->setText(message);
}

// Reports the first problem found, in the order of the checks: with both file name and filter
// empty, the message is about the file name. An empty failure text means the page is complete, so
// each check must set a text that is not empty.
void ExportWizardPage1::evaluate()
{
    if (m_building)
        return;
    QString failure;
    if (m_fileName->currentText().isEmpty())
        failure = m_member.fileMissing;
    else if (m_searchBase->currentText().isEmpty())
        failure = QStringLiteral("Search Base must be specified");
    else if (m_filterText->currentText().isEmpty())
        failure = QStringLiteral("Filter must be specified");
    else if (m_countLimitText->text().isEmpty())
        failure = QStringLiteral("Count limit must be specified");
    else if (m_timeLimit->text().isEmpty())
        failure = QStringLiteral("Time limit must be specified");
    else if (m_returningAttributes->currentText().isEmpty() || m_returningAttributes->currentText() == pageSelectFromList)
        failure = QStringLiteral("Please select the returning attributes");
    else if (m_delimiterText && m_member.showsDelimiter())
        failure = CsvFileWriter::delimiterFieldRefusal(m_delimiterText->text());
    const bool complete = failure.isEmpty();
    m_scheduleButton->setEnabled(complete);
    // The saved task is updated from complete states alone, so it keeps its last complete settings
    // while a field is being retyped.
    if (complete)
        setFieldsForSavedExports();
    setStatus(failure);
    // The wizard answers completeChanged by asking isComplete(), so m_complete has to be updated
    // before the signal goes out. Emitting on a real change alone avoids needless updates with
    // each key pressed.
    if (complete != m_complete) {
        m_complete = complete;
        Q_EMIT completeChanged();
    }
}

bool ExportWizardPage1::isComplete() const
{
    return m_complete;
}

// Export settings travel in fields of ConnectionDO that are named for other things: getProtocol()
// holds the returning attributes, isSavePassword() the replace switch, getHostName() the delimiter
// and isSsl() the quoting switch. initializeFields() reads the same mapping, so the two have to
// change together. The file name is not taken from here.
void ExportWizardPage1::setConnectionDO(const connection::ConnectionDO &saved)
{
    m_searchBase->setEditText(saved.getBaseDn());
    m_countLimitText->setText(saved.getEntryCountLimit());
    m_timeLimit->setText(saved.getTimeout());
    m_filterText->setEditText(saved.getFilter());
    m_enableReferralsButton->setChecked(saved.isEnableReferals());
    // Radio buttons of one group: set the one that is on last so that it stays on.
    m_baseButton->setChecked(saved.isBaseSearch());
    // Unchecking the checked button of an exclusive set has no effect in Qt. If all three flags
    // are off, the scope shown before therefore stays.
    m_oneLevelButton->setChecked(saved.isOnelevelSearch());
    m_subtreeButton->setChecked(saved.isSubTreeSearch());
    m_returningAttributes->setEditText(saved.getProtocol());
    m_replaceFileButton->setChecked(saved.isSavePassword());
    if (m_delimiterText && m_member.hasDelimiter()) {
        const QString separator = saved.getHostName();
        // A text of one character or none is taken as it is; a longer one is replaced, so ";"
        // stays ";" and "||" becomes ",".
        m_delimiterText->setText(separator.size() < 2 ? separator : QStringLiteral(","));
        m_delimitStringContainingButton->setChecked(saved.isSsl());
    }
}

// Turns the page into the editor of a saved task: it shows the task's values, then hides the file
// row and the three buttons at the bottom. The hidden file name is still filled in, because
// evaluate() requires one and values() passes it on.
void ExportWizardPage1::initializeFields()
{
    if (!m_savedDO)
        return;
    const connection::ConnectionDO &d = *m_savedDO;
    m_fileName->setEditText(d.getExportFileName());
    m_searchBase->setEditText(d.getBaseDn());
    m_filterText->setEditText(d.getFilter());
    m_returningAttributes->setEditText(d.getProtocol());
    m_baseButton->setChecked(d.isBaseSearch());
    m_oneLevelButton->setChecked(d.isOnelevelSearch());
    m_subtreeButton->setChecked(d.isSubTreeSearch());
    m_countLimitText->setText(d.getEntryCountLimit());
    m_timeLimit->setText(d.getTimeout());
    m_enableReferralsButton->setChecked(d.isEnableReferals());
    m_replaceFileButton->setChecked(d.isSavePassword());
    if (m_delimiterText) {
        m_delimitStringContainingButton->setChecked(d.isSsl());
        m_delimiterText->setText(d.getHostName());
    }
    if (m_newLineCharacterButton) {
        // In an Excel task the host name field carries the separator: "|" selects the pipe, and
        // any other text, an empty one included, selects new line.
        const bool pipe = d.getHostName() == QLatin1String("|");
        m_pipeButton->setChecked(pipe);
        m_newLineCharacterButton->setChecked(!pipe);
    }
    // This switch is read from the preferences, not from the task.
    if (m_formatDateWhileButton)
        m_formatDateWhileButton->setChecked(Store::formatDates());
    // The scheduler asks for the output file on a page of its own.
    for (QWidget *w : std::initializer_list<QWidget *>{m_scheduleButton, m_viewSavedButton, m_fileLabel, m_fileName,
                                                        m_selectFileButton, m_resetButton})
        w->hide();
    // The three pickers work on the page's tab, so they are enabled just when its connection name
    // and port match the task's. A task for port 389 with the tab on 636 disables them, while the
    // text fields can still be edited.
    const auto definition = m_browser ? m_browser->getConnectionDO() : nullptr;
    if (d.getConnectionName() != connectionName() || !definition || d.getPort() != definition->getPort()) {
        m_searchBaseButton->setEnabled(false);
        m_filterButton->setEnabled(false);
        m_browseButton->setEnabled(false);
    }
}

// Takes over the search the wizard was started from; it runs last among the sources, so its values
// win over remembered ones.
void ExportWizardPage1::setValueForTabSearch()
{
    if (!m_preset)
        return;
    const SearchPreset &p = *m_preset;
    const auto definition = m_browser ? m_browser->getConnectionDO() : nullptr;
    // The base is the preset's, else that of the tab's definition, else "RootDSE".
    if (!p.baseDn.isEmpty())
        m_searchBase->setEditText(p.baseDn);
    else if (definition && !definition->getBaseDn().isEmpty())
        m_searchBase->setEditText(definition->getBaseDn());
    else
        m_searchBase->setEditText(QStringLiteral("RootDSE"));
    // 0 is base, 1 is one level and 2 is subtree; another number leaves the scope as the earlier
    // sources set it.
    if (p.scope == 0)
        m_baseButton->setChecked(true);
    else if (p.scope == 1)
        m_oneLevelButton->setChecked(true);
    else if (p.scope == 2)
        m_subtreeButton->setChecked(true);
    m_filterText->setEditText(p.searchFilter);
    m_countLimitText->setText(QString::number(p.maxCount));
    // A search that asked for the connection's all-user list shows the matching choice; any
    // other list leaves the page's value.
    if (p.searchAttributes == Store::getAllUserAttr(connectionName()))
        m_returningAttributes->setEditText(m_member.isStatement()
                                               ? pageWithDn
                                               : QStringLiteral("All User Attributes with DN and Operational Attributes"));
}

// Builds a separate parameter object from the current page, unlike setFieldsForSavedExports(),
// which changes the saved task in place. Without a tab definition it starts from a blank one.
std::shared_ptr<connection::ConnectionDO> ExportWizardPage1::createConnectionDOForSchedule() const
{
    const auto definition = m_browser ? m_browser->getConnectionDO() : nullptr;
    return ExportParameters::forSchedule(m_member, values(), definition ? *definition : connection::ConnectionDO(),
                                         connectionName());
}

// Writes into the object shared with the schedule wizard, so the edits reach the task without a
// Finish on this page. Does nothing when no saved task is being edited.
void ExportWizardPage1::setFieldsForSavedExports()
{
    if (!m_savedDO)
        return;
    ExportParameters::writeIntoTask(m_member, values(), *m_savedDO, connectionName());
    // Shows the replace switch as the task now holds it. The page listens to clicked, which
    // setChecked() does not emit, so this does not start another evaluation.
    m_replaceFileButton->setChecked(m_savedDO->isSavePassword());
}

// m_building holds back evaluate() and the storing of the separator while the fields change one by
// one; a single evaluation follows at the end. The result is not the state of a new page: "Replace
// File" is on here and off there. As the file name ends up empty, the page is incomplete until one
// is entered.
void ExportWizardPage1::restoreDefaults()
{
    m_building = true;
    m_replaceFileButton->setChecked(true);
    m_enableReferralsButton->setChecked(true);
    m_timeLimit->setText(QStringLiteral("0"));
    m_countLimitText->setText(QStringLiteral("1000"));
    // Statement pages have a list of their own and select its first entry; of the common list,
    // LDIF selects the first entry and the others the third.
    if (m_member.isStatement())
        setReturningItems(shell::StaticVersion::attributeReturnArray, 0);
    else
        setReturningItems(Store::attributeReturnArray, m_member.kind == ExportKind::Ldif ? 0 : 2);
    // Drops the histories from the drop-downs as well as the texts.
    for (QComboBox *combo : {m_searchBase, m_filterText, m_fileName}) {
        combo->clear();
        combo->setEditText(QString());
    }
    m_filterText->setEditText(pageDefaultFilter);
    m_baseButton->setChecked(false);
    m_oneLevelButton->setChecked(false);
    // This is the call that switches the scope, since checking Subtree unchecks the other two.
    m_subtreeButton->setChecked(true);
    if (m_delimiterText) {
        m_delimitStringContainingButton->setChecked(true);
        m_delimiterText->setText(QStringLiteral(","));
    }
    // Goes beyond the page: it also clears stored data of this connection.
    if (!m_member.isStatement())
        Store::clearCsvData(connectionName());
    // The radio button's own handler is held back by m_building, so both flags are stored here
    // directly.
    if (m_newLineCharacterButton) {
        m_newLineCharacterButton->setChecked(true);
        const QString key = separatorConnectionName();
        Store::setExcelSeperateByNewLine(key, true);
        Store::setExcelSeperateByTab(key, false);
    }
    // Has to come before evaluate(), which would otherwise return without updating the message and
    // the buttons.
    m_building = false;
    evaluate();
}

// The key of the two separator flags. While a task is edited it is the task's connection, so that
// a change is not stored for whichever tab happens to be current; otherwise it is the name in the
// tab's definition, or empty without one.
QString ExportWizardPage1::separatorConnectionName() const
{
    if (m_savedDO)
        return m_savedDO->getConnectionName();
    const auto definition = m_browser ? m_browser->getConnectionDO() : nullptr;
    return definition ? definition->getConnectionName() : QString();
}

void ExportWizardPage1::storeSeparatorChoice()
{
    if (m_building)
        return;
    const QString key = separatorConnectionName();
    // Both flags are written each time, so a stored pair has one on and one off, which is the form
    // setInitialValues() reads back.
    Store::setExcelSeperateByNewLine(key, m_newLineCharacterButton->isChecked());
    Store::setExcelSeperateByTab(key, m_pipeButton->isChecked());
}

void ExportWizardPage1::performHelp()
{
    shell::ui::HelpLinks::openHelpUrl(m_member.helpTopic, window());
}

void ExportWizardPage1::chooseFile()
{
    QFileDialog dialog(m_parentShell ? m_parentShell : window(), QStringLiteral("Save"));
    dialog.setObjectName(QStringLiteral("exportSaveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The chooser does not ask about an existing file, because the wizard does so at Finish, where
    // a typed name is covered too.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters({m_member.fileFilterName, QStringLiteral("All Files (*.*)")});
    // The chooser opens where the file would be written: the folder of the name shown (a
    // relative one under the wizard's folder), else the folder last chosen here, else home.
    const QString current = m_fileName->currentText();
    const QFileInfo proposed(ExportParameters::absoluteFileName(current.isEmpty() ? m_member.defaultFileName : current,
                                                                fileFolder()));
    // A folder that does not exist falls back to fileFolder(), while the proposed file name is
    // kept.
    dialog.setDirectory(proposed.absoluteDir().exists() ? proposed.absolutePath() : fileFolder());
    dialog.selectFile(proposed.fileName());
    if (!messagebox::ui::execConfirmed(dialog) || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    if (path.isEmpty())
        return;
    const QString connection = connectionName();
    // The list is read before the new path is saved, and the path itself is set as the text.
    // Setting the text also triggers evaluate() through editTextChanged.
    pageSetItemsKeepingText(m_fileName, m_member.fileNames(connection), path);
    m_member.saveFileName(connection, path);
    // Statement pages record the path in a second place in addition to the member's own history.
    if (m_member.isStatement())
        Store::saveSqlStatementFileName(connection, path);
}

void ExportWizardPage1::chooseSearchBase()
{
    // The picker is given the combo itself, so there is no result to fetch here; a text it sets
    // reaches evaluate() through editTextChanged. The filter and attribute dialogs below work the
    // same way.
    search::ui::BrowseSearchBase picker(m_searchBase, m_parentShell ? m_parentShell : window(), m_browser);
    picker.exec();
}

void ExportWizardPage1::buildFilter()
{
    search::ui::FilterDialog builder(m_browser, m_parentShell ? m_parentShell : window(), m_filterText);
    builder.exec();
}

void ExportWizardPage1::pickAttributes()
{
    search::ui::BrowseAttributeList2 picker(m_returningAttributes, m_parentShell ? m_parentShell : window(), m_browser,
                                            nullptr);
    picker.exec();
}

void ExportWizardPage1::schedule()
{
    // Reached through a button that evaluate() enables for a complete page alone, so the required
    // fields are filled when the parameters are built.
    openScheduleForWizard(window(), values().fileName, createConnectionDOForSchedule(), m_member);
}

void ExportWizardPage1::viewSaved()
{
    openSavedTasks(window());
}

} // namespace ombrel::export_::wizards::ui
