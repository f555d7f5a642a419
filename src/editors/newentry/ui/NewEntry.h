#pragma once

#include "browser/OmbrelAttribute.h"
#include "editors/newentry/NewEntryRules.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class QVBoxLayout;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::editors::newentry::ui {

class AdScreen;

// The new-entry wizard: one window with a heading, a page area that every step builds anew and
// a row of four buttons. The steps are the kind page (what the entry is built from), the
// object-class page (only for an entry from scratch), the distinguished-name page (parent and
// RDN rows, optionally several numbered entries) and the attribute page (the generic table, or
// on Active Directory and AD LDS one of the Active Directory screens). Finish hands the rows
// to the entry creation, which closes the wizard after success and leaves it open after an
// error, with everything the user typed.
//
// The wizard works on the browser it was opened for. The reads it needs (the template entry,
// whether a DN is taken) run on a worker while the window waits with its buttons disabled.
//
// The earlier form of the window (Form::Earlier) is the same wizard with fewer kinds: it is
// modal, opens on its attribute page, has no direct starts, no Active Directory screens and no
// check that a DN is new.
class NewEntry : public QWidget
{
    Q_OBJECT
public:
    using Rows = QList<browser::OmbrelAttribute>;
    using BrowserPtr = std::shared_ptr<browser::OmbrelBrowser>;

    enum class Form { Current, Earlier };
    enum class Page { None, Kind, ObjectClasses, DistinguishedName, Attributes };

    // The usual wizard. The parent DN is accepted and not used.
    NewEntry(QWidget *parent, BrowserPtr browser, std::optional<Rows> attributeArray, const QString &currentDn,
             const QString &parentDn, const QString &whichScreen);
    // Copy mode: the parent DN of the new entry starts as pasteDn.
    NewEntry(QWidget *parent, BrowserPtr browser, std::optional<Rows> attributeArray, const QString &currentDn,
             const QString &pasteDn, const QString &whichScreen, bool copyCommand);
    // The earlier form (opens on its attribute page).
    static NewEntry *createEarlierForm(QWidget *parent, BrowserPtr browser, std::optional<Rows> attributeArray,
                                       const QString &currentDn, const QString &parentDn);
    ~NewEntry() override;

    // Closes the window and drops everything it holds.
    void closeWizard();

    // ---- what the pages and the Active Directory screens share ----
    Rows &latestAttributeArray() { return m_latestAttributeArray; }
    const BrowserPtr &browser() const { return m_browser; }
    bool adam() const;
    bool activeDirectory() const;
    Page page() const { return m_page; }
    Form form() const { return m_form; }
    EntryKind kind() const { return m_kind; }
    // Waiting for a read of the directory (buttons disabled).
    bool busy() const { return m_busy; }
    QString previewString() const { return m_previewString; }
    int numberOfEntries() const { return m_nofEntries; }

    QLabel *topLabel() const { return m_topLabel; }
    QLabel *messageLabel() const { return m_topLabel_1; }
    QPushButton *backButton() const { return m_backButton; }
    QPushButton *nextButton() const { return m_nextButton; }
    QPushButton *finishButton() const { return m_finishButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    // Kind page.
    QRadioButton *kindButton(const QString &name) const;
    QStringList kindButtonNames() const;
    QComboBox *searchBaseCombo() const { return m_searchBase; }
    // Object-class page.
    QListWidget *availableClassesList() const { return m_availableClassesList; }
    QListWidget *selectedClassesList() const { return m_selectedClassesList; }
    QLineEdit *availableClassesFilter() const { return m_availableClassesFilter; }
    QLineEdit *selectedClassesFilter() const { return m_selectedClassesFilter; }
    QLabel *availableClassesLabel() const { return m_availableLabel; }
    QLabel *selectedClassesLabel() const { return m_selectedLabel; }
    QListWidget *selectionAttributeList() const { return m_selectionAttributeList; }
    QListWidget *availableAttributeList() const { return m_availableAttributeList; }
    QPushButton *moveRightButton() const { return m_moveRight; }
    QPushButton *moveLeftButton() const { return m_moveLeft; }
    // Distinguished-name page.
    QComboBox *parentCombo() const { return m_parentCombo; }
    int rdnRowCount() const { return m_count; }
    QComboBox *rdnTypeCombo(int row) const { return m_comboArray.at(row); }
    QLineEdit *rdnValueText(int row) const { return m_cText.at(row); }
    QLabel *addLink(int row) const { return m_addLink.at(row); }
    QLabel *removeLink(int row) const { return m_removeLink.at(row); }
    QLineEdit *previewText() const { return m_previewText; }
    QLabel *instructionLabel() const { return m_instruction; }
    QLabel *multipleLink() const { return m_multipleLink; }
    QComboBox *entriesCombo() const { return m_noOfEntries; }
    QLineEdit *prefixText() const { return m_prefixText; }
    QLabel *removeMultipleLink() const { return m_removeMultipleEntries; }
    // Attribute page.
    QLabel *dnLabel() const { return m_dnLabel; }
    QTableView *attributeTable() const { return m_tableViewer; }
    AdScreen *adScreen() const { return m_screenInUse; }

    // Appends an RDN row (the Add link); false with the most rows already there.
    bool addRdnRow();

Q_SIGNALS:
    // A page was built (tests wait for the reads behind Next).
    void pageBuilt(Page page);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct KindChoice;
    NewEntry(QWidget *parent, BrowserPtr browser, std::optional<Rows> attributeArray, const QString &currentDn,
             const QString &pasteDn, const QString &whichScreen, bool copyCommand, Form form);
    void createContents();
    void startPage();
    QWidget *replacePage(Page page);
    void resetButton(QPushButton *button, bool enabled);
    void setBusy(bool busy);

    // Kind page and direct starts.
    static const QList<KindChoice> &kindChoices();
    void firstPage();
    void getFirstPageError();
    void setKind(EntryKind kind);
    void kindPageNext();
    void directStart(const QString &screen);
    void existingEntry();
    void createScratch();
    void readTemplate(const QString &dn, bool closeOnError);
    Rows rowsOfKind(EntryKind kind, const QString &screen) const;

    // Object-class page.
    void createCustomClasses();
    void filterList(QListWidget *list, const QStringList &backing, const QString &filter);
    void moveClasses(bool right);
    void setClassCounts();
    void showClassAttributes(QListWidget *classes, QListWidget *attributes);
    void classPageNext();

    // Distinguished-name page.
    void newUserPageOrSecondPage();
    void initializeUserPage();
    // The rows whose names may be an RDN type: the attributes a client may write (a template's
    // createTimestamp, entryCSN, entryUUID ... are kept by the server and never name an entry).
    std::optional<Rows> rdnTypeRows() const;
    QStringList getAttributeListForExisting();
    void createRDNRows(bool first);
    void removeRDNRows();
    void showHideAddRemoveLinks();
    // Return in the field presses Next while the distinguished-name page is shown.
    void pressNextOnReturn(QLineEdit *field);
    void createPreviewRow();
    void showMultiple();
    void disposeMultiple();
    void setPreviewText();
    void secondPageError();
    void prepareForUserPageBack();
    void setUserPage();
    void browseParent();
    void dnPageNext();
    void dnPageBack();

    // Attribute page.
    void attributePageOrThirdPage();
    AdScreen *screenForRows(bool create, bool rebuilt, QWidget *area);
    void createTableComposite(QWidget *area);
    void attributePageBack();
    void finish();
    void syncTableRows();

    BrowserPtr m_browser;
    Form m_form = Form::Current;
    QString m_whichScreen;
    std::optional<QString> m_currentDn;
    QString m_pasteDn;
    bool m_copyCommand = false;
    std::optional<Rows> m_attributeArray;
    std::optional<Rows> m_fieldsAttributeArray;
    Rows m_latestAttributeArray;
    QList<bool> m_testRequired;
    EntryKind m_kind = EntryKind::None;
    QString m_optionSelected;
    QString m_previousOptionSelected;
    std::optional<QString> m_searchBaseText;
    std::optional<QString> m_rdnValueText;
    std::optional<QString> m_rdnSelect;
    int m_count = 0;
    std::array<std::optional<QString>, NewEntryRules::maxRdnRows> m_cString;
    std::array<std::optional<QString>, NewEntryRules::maxRdnRows> m_rdnString;
    std::optional<QString> m_parentComboString;
    QString m_previewString;
    std::optional<QString> m_thirdPageDN = QString();
    std::optional<QString> m_noOfEntriesString;
    std::optional<QString> m_prefixString;
    int m_nofEntries = 1;
    QStringList m_availableClassesTemp;
    QStringList m_selectedClassesTemp;
    bool m_next = false;
    bool m_scratchNext = false;
    bool m_firstTime = true;
    bool m_selectionChanged = false;
    bool m_showMultiple = false;
    bool m_enableSecondScreenBackButton = true;
    bool m_enableCustonBackButton = true;
    bool m_busy = false;
    Page m_page = Page::None;

    // The Active Directory screens, kept between visits of the attribute page.
    std::unique_ptr<AdScreen> m_createADUserScreen;
    std::unique_ptr<AdScreen> m_createADGroupScreen;
    std::unique_ptr<AdScreen> m_createADComputerScreen;
    std::unique_ptr<AdScreen> m_createADContactScreen;
    std::unique_ptr<AdScreen> m_createADContainerScreen;
    std::unique_ptr<AdScreen> m_createADSharedFolderScreen;
    AdScreen *m_screenInUse = nullptr;

    // Widgets: the frame, then those of the page in front (null on other pages).
    QVBoxLayout *m_body = nullptr;
    QLabel *m_topLabel = nullptr;
    QLabel *m_topLabel_1 = nullptr;
    QWidget *m_pageArea = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_finishButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QButtonGroup *m_kindGroup = nullptr;
    QList<QRadioButton *> m_kindButtons;
    QComboBox *m_searchBase = nullptr;
    QListWidget *m_availableClassesList = nullptr;
    QListWidget *m_selectedClassesList = nullptr;
    QLineEdit *m_availableClassesFilter = nullptr;
    QLineEdit *m_selectedClassesFilter = nullptr;
    QLabel *m_availableLabel = nullptr;
    QLabel *m_selectedLabel = nullptr;
    QListWidget *m_selectionAttributeList = nullptr;
    QListWidget *m_availableAttributeList = nullptr;
    QPushButton *m_moveRight = nullptr;
    QPushButton *m_moveLeft = nullptr;
    QGridLayout *m_grid = nullptr;
    QWidget *m_composite_4 = nullptr;
    QLabel *m_instruction = nullptr;
    QComboBox *m_parentCombo = nullptr;
    std::array<QLabel *, NewEntryRules::maxRdnRows> m_rdn_Label{};
    std::array<QComboBox *, NewEntryRules::maxRdnRows> m_comboArray{};
    std::array<QLabel *, NewEntryRules::maxRdnRows> m_equal_Label{};
    std::array<QLineEdit *, NewEntryRules::maxRdnRows> m_cText{};
    std::array<QLabel *, NewEntryRules::maxRdnRows> m_addLink{};
    std::array<QLabel *, NewEntryRules::maxRdnRows> m_removeLink{};
    QList<QWidget *> m_previewRow;
    QLineEdit *m_previewText = nullptr;
    QList<QWidget *> m_multipleRow;
    QComboBox *m_noOfEntries = nullptr;
    QLineEdit *m_prefixText = nullptr;
    QLabel *m_removeMultipleEntries = nullptr;
    QLabel *m_multipleLink = nullptr;
    QLabel *m_dnLabel = nullptr;
    QTableView *m_tableViewer = nullptr;
};

} // namespace ombrel::editors::newentry::ui
