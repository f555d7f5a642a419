#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::export_ {
class AuditExportJob;
class AuditExportRun;
}

namespace ombrel::export_::audit {
class AuditControllerErrors;
}

namespace ombrel::export_::ui {

struct AuditDialogListenerGuard;

// The canned audit exports of one connection, as PDF files or Excel workbooks: the catalogue
// as check boxes on nine tabs, a search base and a folder. Export makes a new dated sub-folder
// and runs one audit export per ticked box, one after another as one job on the job layer,
// reporting in the strip at the bottom. The dialog is Ready again (Export enabled) only when
// every export it started has ended, also after a statement that could not be prepared.
// Each dialog owns its runs, so two open dialogs never share counts. A relative folder is
// taken under the user's home folder.
class AuditExportDialogPdf : public QDialog
{
    Q_OBJECT
public:
    AuditExportDialogPdf(QWidget *parent, bool pdfExport, std::shared_ptr<browser::OmbrelBrowser> browser);
    ~AuditExportDialogPdf() override;

    // The main window's audit commands: the dialog over the connection in front, not modal,
    // 1110 x 940, deleted when closed.
    static AuditExportDialogPdf *openFromMainWindow(QWidget *parent, bool pdfExport);

    static inline const QString informationMessage = QStringLiteral(
        "These are non customizable exports. Please use Reports menu (Application Menu) for customizable reports. "
        "Reports menu contains a lot of other reports not available here. ");
    static inline const QString helpTopic = QStringLiteral("auditexport.html");

    // The current local time as a sub-folder name: "yyyy-MM-dd-HHmmss".
    static QString getFolderTimeStampName();

    void exportPressed();
    void openHelp();

    QComboBox *searchBaseCombo() const { return m_searchBaseCombo; }
    QComboBox *fileNameCombo() const { return m_fileNameCombo; }
    QPushButton *exportButton() const { return m_exportButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    QCheckBox *checkAllBox() const { return m_checkAll; }
    QTabWidget *tabFolder() const { return m_tabs; }
    const QList<QCheckBox *> &allCheckList() const { return m_allCheckList; }
    QString informationText() const;
    QString errorText() const;
    bool isProcessing() const { return m_processing; }
    QString directoryPath() const { return m_directoryPath; }
    // The strip's widgets; null while the strip is not shown.
    QLabel *resultLabel() const { return m_resultLabel; }
    QPushButton *openFolderButton() const { return m_openFolder; }
    QLabel *label() const { return m_label; }
    QLabel *label_1() const { return m_label_1; }
    QProgressBar *progressBar_1() const { return m_progressBar_1; }
    std::shared_ptr<AuditExportRun> run() const { return m_run; }

protected:
    void reject() override;

private:
    void buildTitleArea(QVBoxLayout *layout);
    void buildLocationGroup(QVBoxLayout *layout);
    void buildTabs(QVBoxLayout *layout);
    // Puts the statements for this many domain controllers on the rows that still hold the
    // statement of a single one (a statement set otherwise stays).
    void applyControllerCount(int controllers);
    void setSelectedList();
    bool checkForErrors();
    void updateStatus(const QString &text = QString());
    void updateErrorStatus(const QString &text);
    void runExports();
    std::shared_ptr<AuditExportJob> processSql(int position, QCheckBox *box, bool lastElement);
    void failRun(const QString &message, const std::exception *failure);
    void reportRunFailure(const QString &message, const std::exception *failure);
    // The run's exports have all ended: the dialog is Ready.
    void exportsEnded();
    void addProgressBarComposite();
    void addStatusComposite(const QString &status);
    void removeStatusComposite();
    void detachRun();

    bool m_pdfExport;
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QString m_searchBase = QStringLiteral("RootDSE");
    QString m_directoryPath;
    bool m_processing = false;
    bool m_errorOccured = false;
    // A statement failed after earlier exports had started: back to Ready once they end.
    bool m_failedAfterStart = false;
    int m_startedJobs = 0;
    QList<QCheckBox *> m_allCheckList;
    QList<QCheckBox *> m_checkedItemList;
    std::shared_ptr<AuditExportRun> m_run;
    std::shared_ptr<audit::AuditControllerErrors> m_controllerErrors;
    std::shared_ptr<AuditDialogListenerGuard> m_guard;

    QLabel *m_titleLabel = nullptr;
    QLabel *m_messageLabel = nullptr;
    QLabel *m_errorLabel = nullptr;
    QComboBox *m_searchBaseCombo = nullptr;
    QComboBox *m_fileNameCombo = nullptr;
    QCheckBox *m_checkAll = nullptr;
    QTabWidget *m_tabs = nullptr;
    QVBoxLayout *m_stripLayout = nullptr;
    QWidget *m_strip = nullptr;
    QLabel *m_label = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_label_1 = nullptr;
    QProgressBar *m_progressBar_1 = nullptr;
    QLabel *m_resultLabel = nullptr;
    QPushButton *m_openFolder = nullptr;
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace ombrel::export_::ui
