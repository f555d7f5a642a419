#pragma once

#include <QString>
#include <QWizard>

#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::sql::ui {

class SQLExportPage;

// The one-page SQL export wizard. Finish runs the page's finish; a failure is shown as
// "Error occured while creating entry" and the wizard stays open with everything as it was.
class SQLExportWizard : public QWizard
{
    Q_OBJECT

public:
    // `format` is one of the seven format titles, or empty for the connection's remembered one.
    SQLExportWizard(std::shared_ptr<browser::OmbrelBrowser> browser, const QString &format, const QString &sql,
                    const QString &searchScope, int sizeLimit, QWidget *parent = nullptr);

    SQLExportPage *page1() const { return m_page; }
    void accept() override;

private:
    SQLExportPage *m_page = nullptr;
};

// Opens the wizard, titled "SQL Export", 760 x 860, without modality; it deletes itself when
// closed.
SQLExportWizard *openSqlExportWizard(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &format,
                                     const QString &sql, const QString &searchScope, int sizeLimit,
                                     QWidget *parent);

// Hands the main window's SQL export command (Export menu take-over) to this wizard.
void registerSqlExportCommand();

} // namespace ombrel::sql::ui
