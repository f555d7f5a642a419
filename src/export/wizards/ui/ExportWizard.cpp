/*
 * Runs one export from its page to its job. The constructor wraps a single ExportWizardPage1,
 * whose member decides captions, help and export kind. Pressing Finish reaches accept(), which
 * closes the wizard when performFinish() has read the page, stored the last-used values and posted
 * the job. The job start is queued on the application's event loop with its own copy of what it
 * needs, so it does not touch the wizard, which may be gone by then.
 */
#include "ExportWizard.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/ExcelExportProgress.h"
#include "export/PdfExportProgress.h"
#include "export/ui/ExcelExportProgressWindow.h"
#include "export/ui/ExportJobStarters.h"
#include "export/ui/PdfExportProgressWindow.h"
#include "messagebox/ErrorStatus.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/LogCategories.h"
#include "util/OmbrelException.h"
#include "util/ui/ReturnKeptFromButtons.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace ombrel::export_::wizards::ui {

namespace {

using WizardStore = singletons::ReadWriteFileSingleton;

// What the posted job start needs, taken at Finish: it runs after the wizard has closed.
struct ExportWizardJobStart
{
    // The shared pointers keep the parameters and the browser alive until the queued start has
    // run, even if the wizard is deleted first.
    ExportKind kind;
    std::shared_ptr<connection::ConnectionDO> parameters;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    QString delimiter;
    bool quote;
    bool operational;
    // Turns null by itself when the window is destroyed between Finish and the queued start.
    QPointer<QWidget> parent;
};

// Dereferences `parameters`, so they must be set; performFinish() fills them before it calls
// startJob().
void startExportWizardJob(const ExportWizardJobStart &s)
{
    QWidget *parent = s.parent.data();
    switch (s.kind) {
    case ExportKind::Csv:
        export_::ui::startCsvExport(*s.parameters, s.browser, s.delimiter, s.quote, s.operational, parent);
        break;
    case ExportKind::Excel:
        export_::ui::startExcelExport(ExcelExportProgress::Settings::forDefinition(*s.parameters, s.operational),
                                      s.browser, parent);
        break;
    case ExportKind::Pdf:
        export_::ui::startPdfExport(PdfExportProgress::Settings::forDefinition(*s.parameters, s.operational),
                                    s.browser, parent);
        break;
    case ExportKind::Ldif:
        export_::ui::startLdifExport(*s.parameters, s.browser, parent);
        break;
    // The three statement kinds share one starter and differ in the format kind handed to it.
    case ExportKind::SqlInsert:
        export_::ui::startStatementExport(SqlStatementFormat::Kind::Insert, *s.parameters, s.browser, parent);
        break;
    case ExportKind::SqlUpdate:
        export_::ui::startStatementExport(SqlStatementFormat::Kind::Update, *s.parameters, s.browser, parent);
        break;
    case ExportKind::SqlDelete:
        export_::ui::startStatementExport(SqlStatementFormat::Kind::Delete, *s.parameters, s.browser, parent);
        break;
    }
}

} // namespace

ExportWizard::ExportWizard(const ExportWizardPage1::Setup &setup, QWidget *parent)
    : QWizard(parent), m_browser(setup.browser), m_parentShell(setup.parentShell ? setup.parentShell : parent)
{
    // The PDF and .xls writers load what they need while the user fills the wizard in.
    PdfExportProgress::startPreparing();
    // The page gets a copy of the setup with the resolved shell: with no parentShell and a parent
    // W, both the page and the job use W.
    ExportWizardPage1::Setup pageSetup = setup;
    pageSetup.parentShell = m_parentShell;
    // Must exist before the calls below, because member() reads through m_page1.
    m_page1 = new ExportWizardPage1(pageSetup);
    setObjectName(m_page1->member().wizardName);
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage, true);
    setOption(QWizard::HaveHelpButton, m_page1->member().helpButton);
    // Not modal, resizable: the main window stays usable while it is open.
    setWindowModality(Qt::NonModal);
    setSizeGripEnabled(true);
    // The wizard takes ownership of the page here.
    addPage(m_page1);
    connect(this, &QWizard::helpRequested, m_page1, &ExportWizardPage1::performHelp);
    // Return in a field is that field's: only a press of Finish starts the export.
    util::ui::ReturnKeptFromButtons::install(this, {qobject_cast<QPushButton *>(button(QWizard::FinishButton))});
}

ExportWizard::~ExportWizard() = default;

// The order matters: the values are stored before either check can return false, so a refused or
// declined Finish still leaves them remembered.
bool ExportWizard::performFinish()
{
    const ExportWizardMember &m = member();
    // Read once, so the parameters, the stored values and the file check all work from the same
    // state of the page.
    const ExportPageValues values = m_page1->values();
    const auto definition = m_browser ? m_browser->getConnectionDO() : nullptr;
    // A copy of the tab's definition, or a blank one when there is no tab or the tab has no
    // definition.
    const connection::ConnectionDO connection = definition ? *definition : connection::ConnectionDO();
    const QString tabConnection = m_page1->connectionName();

    m_connectionDO = ExportParameters::forFinish(m, values, connection, tabConnection);
    WizardStore::saveExportConnectionDO(tabConnection, ExportParameters::forRemembering(m, values, connection));
    // An empty field keeps the earlier separator, which is a comma at first; a longer text is cut
    // to its first character, so ";;" gives ";".
    if (m.hasDelimiter()) {
        if (!values.delimiter.isEmpty())
            m_delimiterText = values.delimiter.left(1);
        m_delimitCharacterWithQuotes = values.quoting;
    }
    const AttributeChoice choice = AttributeChoice::of(values.returningAttributes);
    if (m.passesOperationalFlag())
        m_operationAttributes = choice.operational;

    // The last-used values, before the overwrite question.
    const QString name = m_connectionDO->getConnectionName();
    // These entries are filed under the name carried by the built parameters, while the filter and
    // the remembered parameters are filed under the tab's connection name.
    WizardStore::saveSearchBase(name, values.searchBase);
    m.saveFileName(name, values.fileName);
    WizardStore::saveReturningAttributes(name, values.returningAttributes);
    m.saveFilter(tabConnection, values.filter, values.filter);

    if (const auto reason = ExportParameters::whyNoJob(*m_connectionDO)) {
        messagebox::ErrorStatus::report(QStringLiteral("Error Occured"), util::OmbrelException(*reason));
        return false;
    }
    // The name comes from values(), which has already resolved it against the page's folder.
    if (!values.replaceFile && QFileInfo::exists(values.fileName)) {
        QMessageBox question(QMessageBox::Warning, QStringLiteral("overwrite?"),
                             QStringLiteral("File exists, do you want to overwrite?"),
                             QMessageBox::Yes | QMessageBox::No, this);
        question.setObjectName(QStringLiteral("overwriteQuestion"));
        if (question.exec() != QMessageBox::Yes)
            return false;
    }
    startJob();
    return true;
}

void ExportWizard::startJob() const
{
    // Designated initialisers have to follow the order in which the struct declares its fields.
    ExportWizardJobStart start{
        .kind = member().kind,
        .parameters = m_connectionDO,
        .browser = m_browser,
        .delimiter = m_delimiterText,
        .quote = m_delimitCharacterWithQuotes,
        .operational = m_operationAttributes,
        .parent = m_parentShell,
    };
    // The job's progress window opens after the wizard has closed.
    QMetaObject::invokeMethod(
        qApp,
        [start] {
            // This runs straight from the event loop, where no caller could handle an exception,
            // so a failure ends in the log.
            try {
                startExportWizardJob(start);
            } catch (const std::exception &failure) {
                qCWarning(util::lcMessage).noquote() << "The export could not be started:" << failure.what();
            }
        },
        Qt::QueuedConnection);
}

// QWizard calls this for Finish; without the override the wizard would close before anything was
// checked or posted.
void ExportWizard::accept()
{
    if (performFinish())
        QWizard::accept();
}

} // namespace ombrel::export_::wizards::ui
