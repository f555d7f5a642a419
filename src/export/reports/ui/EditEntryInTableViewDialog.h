#pragma once

#include "browser/OmbrelAttribute.h"
#include "export/reports/ReportsDO.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;
class QRadioButton;

namespace ombrel::browser::ui {
class AttributeTableView;
class ReportTable;
}

namespace ombrel::export_::reports::ui {

// "Edit/View Entry": the entry of one report row in the browser's attribute table, where its
// values are viewed and edited with the value editors. The table shows either only the
// attributes the row carries as columns or every attribute; the choice is kept per
// connection. However the window is closed (Close, the close box, Escape), the entry is read
// again on the report's session and the report's line for that DN is replaced; a row that is
// no longer found keeps its line. Not modal; deletes itself when closed.
class EditEntryInTableViewDialog : public QDialog
{
    Q_OBJECT
public:
    static inline const QString titleText = QStringLiteral("Edit/View Entry");
    static inline const QString messageText = QStringLiteral(
        "To Edit Attribute double click the attribute value or select Edit from the right click context menu");
    static constexpr int initialWidth = 724;
    static constexpr int initialHeight = 779;

    // report: the table the row belongs to (its host tab, session and connection).
    EditEntryInTableViewDialog(QWidget *parent, const QString &searchFilter, const QStringList &attributes,
                               const ReportsDO &row, const QStringList &additionalControls,
                               browser::ui::ReportTable *report);
    ~EditEntryInTableViewDialog() override;

    QRadioButton *displayedOnlyButton() const { return m_displayedOnly; }
    QRadioButton *allAttributesButton() const { return m_all; }
    QPushButton *closeButton() const { return m_close; }
    browser::ui::AttributeTableView *table() const { return m_table; }
    const ReportsDO &reportsDO() const { return m_row; }
    // The report whose row this window edits (null once the report is gone).
    browser::ui::ReportTable *report() const;

    // Whether a row of the entry is shown: every row with "Show All Available Attributes",
    // else only rows of an attribute the report row carries (exact name).
    static bool showsRow(const ReportsDO &reportRow, const browser::OmbrelAttribute &row, bool displayedOnly);

    void done(int result) override;

    // The white band at the top of the report dialogs: bold title, message, image at the right.
    static QWidget *buildTitleArea(const QString &title, const QString &message, const QString &imagePath);

Q_SIGNALS:
    // The entry's rows are in the table.
    void entryRead();

private:
    void readEntry();
    void showRows();
    void chooseDisplayedOnly(bool displayedOnly);

    QString m_searchFilter;
    QStringList m_attributes;
    ReportsDO m_row;
    QStringList m_additionalControls;
    QPointer<browser::ui::ReportTable> m_report;
    QString m_connectionName;
    QRadioButton *m_displayedOnly = nullptr;
    QRadioButton *m_all = nullptr;
    QPushButton *m_close = nullptr;
    browser::ui::AttributeTableView *m_table = nullptr;
    QList<browser::OmbrelAttribute> m_allRows;
    bool m_reReadStarted = false;
};

} // namespace ombrel::export_::reports::ui
