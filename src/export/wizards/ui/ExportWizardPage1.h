#pragma once

#include "export/wizards/ExportParameters.h"
#include "export/wizards/ExportWizardMember.h"

#include <QString>
#include <QStringList>
#include <QWizardPage>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::export_::wizards::ui {

// The one page of every export wizard (CSV, Excel, PDF, LDIF and the three statement
// wizards; the member record says how they differ): output file, search base, filter,
// returning attributes, scope, count and time limits, referrals, replace-file, date and
// format options. It starts from the values remembered for the connection (and for the
// search base shown), keeps Finish and Schedule in step with its completeness, and, when it
// edits a saved task, copies every complete state back into the task's export parameters.
//
// The page keeps the browser tab it was made for: its memory, pickers and exports use that
// tab whichever tab is in front later.
class ExportWizardPage1 : public QWizardPage
{
    Q_OBJECT
public:
    // The search of a search-result tree the export starts from.
    struct SearchPreset
    {
        QString baseDn;
        int scope = 2;
        QString searchFilter;
        QStringList searchAttributes;
        int maxCount = 0;
    };
    struct Setup
    {
        ExportKind kind = ExportKind::Csv;
        // Owner of the dialogs opened from the page.
        QWidget *parentShell = nullptr;
        std::shared_ptr<browser::OmbrelBrowser> browser;
        // Opened for the entry selected in the tab: the filter starts at "(objectclass=*)".
        bool showCurrentDN = false;
        // The DN of the entry selected in the tab's tree ("" when none).
        QString currentDn;
        // The export parameters of a saved task being edited (task editing).
        std::shared_ptr<connection::ConnectionDO> savedDO;
        std::optional<SearchPreset> preset;
    };

    explicit ExportWizardPage1(const Setup &setup, QWidget *parent = nullptr);
    ~ExportWizardPage1() override;

    const ExportWizardMember &member() const { return m_member; }
    std::shared_ptr<browser::OmbrelBrowser> currentOmbrelBrowser() const { return m_browser; }
    QWidget *parentShell() const { return m_parentShell; }
    QString connectionName() const;

    bool isComplete() const override;
    // The information message of the completeness rule ("" when complete).
    QString message() const { return m_message; }
    // Runs the completeness rule: message, Schedule button, copy into a saved task; tells
    // the wizard to update its buttons.
    void evaluate();

    // The page as it stands; the file name made absolute (a relative name lies in the
    // folder last chosen in this wizard, or the home folder).
    ExportPageValues values() const;
    // The folder a relative file name lies in and the file chooser opens in: the folder last
    // chosen in this wizard for the connection, else the user's home folder.
    QString fileFolder() const;

    // Fills the page from remembered export parameters (never the file name; the delimiter
    // only when shorter than two characters).
    void setConnectionDO(const connection::ConnectionDO &saved);
    // Fills the page from the saved task and hides the file row and the three buttons.
    void initializeFields();
    // Applies the search of a search-result tree.
    void setValueForTabSearch();
    // The export parameters of a scheduled task made from the page.
    std::shared_ptr<connection::ConnectionDO> createConnectionDOForSchedule() const;
    // With a saved task: writes the page into its export parameters; nothing without.
    void setFieldsForSavedExports();
    // "Restore Defaults".
    void restoreDefaults();
    // The page's help topic through the help launcher.
    void performHelp();

    // The reactions of the buttons.
    void chooseFile();
    void chooseSearchBase();
    void buildFilter();
    void pickAttributes();
    void schedule();
    void viewSaved();

    // The controls.
    QComboBox *fileNameCombo() const { return m_fileName; }
    QComboBox *searchBase() const { return m_searchBase; }
    QComboBox *filterText() const { return m_filterText; }
    QComboBox *returningAttributes() const { return m_returningAttributes; }
    QPushButton *selectFileButton() const { return m_selectFileButton; }
    QPushButton *searchBaseButton() const { return m_searchBaseButton; }
    QPushButton *filterButton() const { return m_filterButton; }
    QPushButton *browseButton() const { return m_browseButton; }
    QRadioButton *baseButton() const { return m_baseButton; }
    QRadioButton *oneLevelButton() const { return m_oneLevelButton; }
    QRadioButton *subtreeButton() const { return m_subtreeButton; }
    QLineEdit *countLimitText() const { return m_countLimitText; }
    QLineEdit *timeLimit() const { return m_timeLimit; }
    QCheckBox *enableReferralsButton() const { return m_enableReferralsButton; }
    QCheckBox *replaceFileButton() const { return m_replaceFileButton; }
    // nullptr on the LDIF page.
    QCheckBox *formatDateWhileButton() const { return m_formatDateWhileButton; }
    QLabel *dateTimeFormatLink() const { return m_dateTimeFormatLink; }
    // nullptr on the Excel, PDF and LDIF pages.
    QCheckBox *delimitStringContainingButton() const { return m_delimitStringContainingButton; }
    QLineEdit *delimiterText() const { return m_delimiterText; }
    // nullptr except on the Excel page.
    QRadioButton *newLineCharacterButton() const { return m_newLineCharacterButton; }
    QRadioButton *pipeButton() const { return m_pipeButton; }
    QPushButton *scheduleButton() const { return m_scheduleButton; }
    QPushButton *viewSavedButton() const { return m_viewSavedButton; }
    QPushButton *resetButton() const { return m_resetButton; }
    QLabel *messageLabel() const { return m_messageLabel; }
    QLabel *fileLabel() const { return m_fileLabel; }

private:
    void createControls();
    void setInitialValues();
    void connectReactions();
    // The connection the Excel separator choice is stored under: the saved task's, else the
    // tab's definition's.
    QString separatorConnectionName() const;
    void storeSeparatorChoice();
    void setReturningItems(const QStringList &items, int selected);
    void setStatus(const QString &message);

    const ExportWizardMember &m_member;
    QWidget *m_parentShell;
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    bool m_showCurrentDN;
    QString m_currentDn;
    std::shared_ptr<connection::ConnectionDO> m_savedDO;
    std::optional<SearchPreset> m_preset;
    bool m_complete = false;
    QString m_message;
    // Set while the page fills its own controls: no evaluation until it is built.
    bool m_building = true;

    QLabel *m_messageLabel = nullptr;
    QLabel *m_fileLabel = nullptr;
    QComboBox *m_fileName = nullptr;
    QPushButton *m_selectFileButton = nullptr;
    QComboBox *m_searchBase = nullptr;
    QPushButton *m_searchBaseButton = nullptr;
    QComboBox *m_filterText = nullptr;
    QPushButton *m_filterButton = nullptr;
    QLabel *m_returningLabel = nullptr;
    QComboBox *m_returningAttributes = nullptr;
    QPushButton *m_browseButton = nullptr;
    QRadioButton *m_baseButton = nullptr;
    QRadioButton *m_oneLevelButton = nullptr;
    QRadioButton *m_subtreeButton = nullptr;
    QLineEdit *m_countLimitText = nullptr;
    QLineEdit *m_timeLimit = nullptr;
    QCheckBox *m_enableReferralsButton = nullptr;
    QCheckBox *m_replaceFileButton = nullptr;
    QCheckBox *m_formatDateWhileButton = nullptr;
    QLabel *m_dateTimeFormatLink = nullptr;
    QCheckBox *m_delimitStringContainingButton = nullptr;
    QLabel *m_delimiterLabel = nullptr;
    QLineEdit *m_delimiterText = nullptr;
    QRadioButton *m_newLineCharacterButton = nullptr;
    QRadioButton *m_pipeButton = nullptr;
    QPushButton *m_scheduleButton = nullptr;
    QPushButton *m_viewSavedButton = nullptr;
    QPushButton *m_resetButton = nullptr;
};

} // namespace ombrel::export_::wizards::ui
