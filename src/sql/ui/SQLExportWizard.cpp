/*
 * Runs the SQL export as a one-page wizard window and connects the main window's export command to
 * it. The constructor hands the request to the page, and Finish reaches accept(), which leaves the
 * work to the page and closes the window only when the page reports success. The command handler
 * looks up the request and the current tab each time it is triggered, then either asks that tab's
 * visible SQL pane to open the export or opens a wizard from the request's own values.
 */
#include "SQLExportWizard.h"

#include "SQLExportPage.h"
#include "SqlPane.h"

#include "browser/OmbrelBrowser.h"
#include "export/wizards/ExportWizardMember.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/HelpLinks.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "messagebox/ErrorStatus.h"
#include "sql/SqlErrorReport.h"
#include "util/ui/ReturnKeptFromButtons.h"

#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <exception>

namespace ombrel::sql::ui {

SQLExportWizard::SQLExportWizard(std::shared_ptr<browser::OmbrelBrowser> browser, const QString &format,
                                 const QString &sql, const QString &searchScope, int sizeLimit, QWidget *parent)
    : QWizard(parent)
{
    setObjectName(QStringLiteral("SQLExportWizard"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::HaveHelpButton, true);
    setOption(QWizard::NoBackButtonOnLastPage, true);
    // The page is created without a parent because addPage() gives it to the wizard, so m_page
    // stays valid as long as the wizard does.
    m_page = new SQLExportPage(std::move(browser), format, sql, searchScope, sizeLimit);
    addPage(m_page);
    connect(this, &QWizard::helpRequested, this,
            [this] { shell::ui::HelpLinks::openHelpUrl(QStringLiteral("exportingdatausingsql.html"), this); });
    // Return in a field is that field's: only a press of Finish starts the export.
    util::ui::ReturnKeptFromButtons::install(this, {qobject_cast<QPushButton *>(button(QWizard::FinishButton))});
}

void SQLExportWizard::accept()
{
    // Qt calls accept() from its event handling, which an exception must not pass through, so
    // every std::exception ends here and becomes a message.
    try {
        // False means the user declined to overwrite the file; returning before QWizard::accept()
        // keeps the window and its fields open.
        if (!m_page->finishPressed())
            return;
    } catch (const std::exception &e) {
        // The box and the tab's log say why, in the engine's own words.
        const QString reason = statementFailureReason(e);
        std::fprintf(stderr, "SQL export: %s\n", qPrintable(reason));
        if (const auto browser = m_page->browser(); browser && browser->logListener())
            messagebox::ErrorStatus::logError(*browser->logListener(), reason);
        QMessageBox::critical(this, QStringLiteral("Error occured while creating entry"), reason);
        return;
    }
    QWizard::accept();
}

SQLExportWizard *openSqlExportWizard(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &format,
                                     const QString &sql, const QString &searchScope, int sizeLimit, QWidget *parent)
{
    auto *wizard = new SQLExportWizard(browser, format, sql, searchScope, sizeLimit, parent);
    // The flags are set before show() because changing them on a visible window hides it.
    wizard->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->setWindowModality(Qt::NonModal);
    wizard->setWindowTitle(QStringLiteral("SQL Export"));
    wizard->resize(760, 860);
    wizard->show();
    return wizard;
}

void registerSqlExportCommand()
{
    shell::ui::registerCommand(QStringLiteral("sqlExportWizard"), [](shell::ui::OmbrelMainAppWindow &window) {
        const auto request = window.lastSqlExportRequest();
        const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
        if (!request || !browser)
            return;
        const QStringList &formats = export_::wizards::ExportWizardMember::sqlExportFormats();
        // value() gives an empty string for an index outside the list, and the page takes an empty
        // format as the connection's remembered one.
        const QString format = formats.value(request->format);
        if (request->fromSqlTab) {
            // The SQL tab exports its own statement (selection or whole text, with its scope).
            for (SqlPane *pane : window.findChildren<SqlPane *>()) {
                // The window can hold several SQL panes, so the pane must belong to the current
                // tab and also be on screen.
                if (pane->browser() == browser && pane->isVisible()) {
                    pane->openSQLExportDialog(false, format);
                    return;
                }
            }
            // With no such pane the command ends here; the request's own statement is not used as
            // a substitute.
            return;
        }
        openSqlExportWizard(browser, format, request->statement.value_or(QString()), request->scope,
                            request->sizeLimit, &window);
    });
}

} // namespace ombrel::sql::ui
