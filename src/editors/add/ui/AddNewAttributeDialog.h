#pragma once

#include "editors/add/AddNewAttributeLists.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QTableWidget;
class QVBoxLayout;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::ldap {
class LDAPException;
}

namespace ombrel::editors::add::ui {

// "Add New Attributes": gives new attributes to one entry. Page 1 chooses names from the
// schema, page 2 asks their values when the entry's classes allow them all, page 3 confirms
// the classes to add (a red drop-down where several can bring an attribute) and asks the
// values, the new classes' required ones included. Submit sends everything as one modify
// request on the tab's session, on a worker while the dialog waits, then refreshes the entry
// and closes; a failure leaves the dialog on its page.
class AddNewAttributeDialog : public QDialog
{
    Q_OBJECT
public:
    using Rows = AddNewAttributeLists::Rows;
    static inline const QString title = QStringLiteral("Add New Attributes");
    static inline const QString errorTitle = QStringLiteral("Error Adding New Attributes");

    enum class Page { Choose, Values, ClassesAndValues };

    // attributeArray: the entry's rows as the tab shows them; dn: the entry.
    AddNewAttributeDialog(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser, Rows attributeArray,
                          QString dn);

    // Runs after a successful Submit, before the dialog closes (the tab shows the entry again).
    void setRefresh(std::function<void(const QString &dn)> refresh) { m_refresh = std::move(refresh); }

    Page page() const { return m_page; }
    // Page 1.
    QListWidget *availableList() const { return m_availableList; }
    QListWidget *newList() const { return list2; }
    QLineEdit *availableFilter() const { return text; }
    QLineEdit *newFilter() const { return text_2; }
    QLabel *availableAttributesLabel() const { return m_availableAttributesLabel; }
    QLabel *selectedAttributesLabel() const { return m_selectedAttributesLabel; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *removeButton() const { return m_removeButton; }
    QPushButton *resetButton() const { return m_resetButton; }
    QPushButton *nextButton() const { return m_nextButton; }
    // Pages 2 and 3.
    QTableWidget *classTable() const { return table_1; }
    QTableView *valueTable() const { return tableViewer; }
    QPushButton *backButton() const { return m_backButton; }
    QPushButton *submitButton() const { return m_submitButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QLabel *instructionLabel() const { return m_instruction; }
    // The chosen names (absent after Reset).
    const std::optional<QStringList> &selectedList() const { return m_selectedList; }
    // Whether a Submit's request is on its way.
    bool isWaiting() const { return m_waiting; }

    // The rows of the value table as the user filled them.
    Rows valueRows() const;
    // The confirmed class of each row of the class table.
    QStringList confirmedClasses() const;

Q_SIGNALS:
    // A Submit's request ended (true: applied).
    void submitFinished(bool applied);

protected:
    // While a request is on its way the dialog stays, so that its outcome can be shown.
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void clearContent();
    void page1();
    void page2();
    void page3();
    QWidget *buttonBar(bool firstPage);
    void updateLabels();
    void moveToNew();
    void moveBack();
    void reset();
    void next();
    void back();
    void removeClassRow(const QString &attribute);
    void submit();
    void showError(const ldap::LDAPException &failure, const QString &message);

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    Rows m_attributeArray;
    QString m_currentDn;
    std::function<void(const QString &)> m_refresh;

    Page m_page = Page::Choose;
    std::optional<QStringList> m_selectedList;
    std::optional<QString> m_selectedString;
    bool m_next = false;
    bool m_waiting = false;
    AddNewAttributeLists::Split m_split;
    QStringList m_schemaNames;

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    QListWidget *m_availableList = nullptr;
    QListWidget *list2 = nullptr;
    QLineEdit *text = nullptr;
    QLineEdit *text_2 = nullptr;
    QLabel *m_availableAttributesLabel = nullptr;
    QLabel *m_selectedAttributesLabel = nullptr;
    QLabel *m_instruction = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_submitButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QTableWidget *table_1 = nullptr;
    QTableView *tableViewer = nullptr;
};

} // namespace ombrel::editors::add::ui
