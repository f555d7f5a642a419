#pragma once

#include "export/wizards/ui/ExportWizardPage1.h"

#include <QString>
#include <QWizard>

#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::export_::wizards::ui {

// One export wizard of the family (CSV, Excel, PDF, LDIF, INSERT, UPDATE or DELETE
// statements, by the member of its setup): one page, Finish, and the help button of the
// member. Finish turns the page into export parameters, remembers the last-used values for
// the connection (before the overwrite question, so that a declined overwrite keeps them),
// checks that the job can be made, asks before an existing file is replaced, and starts the
// member's export job on the wizard's own browser tab once the wizard has closed.
class ExportWizard : public QWizard
{
    Q_OBJECT
public:
    explicit ExportWizard(const ExportWizardPage1::Setup &setup, QWidget *parent = nullptr);
    ~ExportWizard() override;

    ExportWizardPage1 *page1() const { return m_page1; }
    const ExportWizardMember &member() const { return m_page1->member(); }
    std::shared_ptr<browser::OmbrelBrowser> currentOmbrelBrowser() const { return m_browser; }

    // The export parameters of the last Finish (none before one).
    std::shared_ptr<connection::ConnectionDO> connectionDO() const { return m_connectionDO; }
    // The one-character separator and the quoting switch handed to a CSV job (CSV and
    // statement wizards); the operational-attributes flag (CSV, Excel, PDF).
    QString delimiterText() const { return m_delimiterText; }
    bool delimitCharacterWithQuotes() const { return m_delimitCharacterWithQuotes; }
    bool operationAttributes() const { return m_operationAttributes; }

    // True when the export job has been posted and the wizard may close; false when it
    // stays open (overwrite declined, or a job that cannot be made, which was shown).
    bool performFinish();
    void accept() override;

private:
    void startJob() const;

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QWidget *m_parentShell;
    ExportWizardPage1 *m_page1;
    std::shared_ptr<connection::ConnectionDO> m_connectionDO;
    QString m_delimiterText = QStringLiteral(",");
    bool m_delimitCharacterWithQuotes = true;
    bool m_operationAttributes = false;
};

} // namespace ombrel::export_::wizards::ui
