#pragma once

#include "editors/add/LdapModificationSuper.h"
#include "editors/add/ObjectClassModifications.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace ombrel::log {
class LogListener;
}

namespace ombrel::editors::add::ui {

// "Add/Remove objectClass": the user moves classes between the classes the entry could take
// and those it has. When the resulting classes require attributes without a value, a second
// page asks for them. Submit applies everything as one modify request through the entry
// modification operation, which refreshes the tab and, on success, closes the dialog.
//
// The same object also removes classes without showing itself (the attribute table's Delete
// on objectClass values), together with the attributes only those classes allowed.
//
// Before attributes are deleted with a class the user is told which ones and asked to go on.
class AddRemoveObjectClassesDialog : public QDialog, public LdapModificationSuper
{
    Q_OBJECT
public:
    using Rows = ObjectClassModifications::Rows;
    using Modifications = ObjectClassModifications::Modifications;

    static inline const QString title = QStringLiteral("Add/Remove objectClass");
    static inline const QString errorTitle = QStringLiteral("Error Adding/Removing Object Classes");

    // Where the dialog applies its request and what it refreshes afterwards.
    struct Context
    {
        QString dn;
        // The operation log for the class changes; none: the browser's own (its tab's).
        log::LogListener *log = nullptr;
        // Shows the entry again after an apply (successful or not).
        std::function<void(const QString &dn)> refresh;
    };

    // The dialog of the menus and the tool bar; shown by the caller.
    AddRemoveObjectClassesDialog(QWidget *parent, Rows attributeArray, std::shared_ptr<browser::OmbrelBrowser> browser,
                                 Context context);
    // The windowless removal: removes the classes with the attributes only they allowed and
    // the caller's pending modifications in one request. Returns whether a request was started
    // (false when the user declined or nothing was to change).
    static bool removeWithoutWindow(QWidget *parent, Rows attributeArray,
                                    std::shared_ptr<browser::OmbrelBrowser> browser, Context context,
                                    const QStringList &classes, const Modifications &pending = {});

    // The shared value table (also used by the new-entry wizard).
    static void createMainTable(QTableView *table, std::shared_ptr<browser::OmbrelBrowser> browser);
    static void setTableColumnWidth(QWidget *composite, QTableView *table, bool threeColumns);
    static void controlResized2(QWidget *composite, QTableView *table, bool threeColumns);

    void close() override;

    ObjectClassModifications &state() { return m_state; }
    bool isSecondPage() const { return m_secondPage; }
    QLabel *titleLabel() const { return m_objectclassesLabel; }
    QLabel *instructionLabel() const { return m_inOrderToLabel; }
    QListWidget *availableList() const { return m_list; }
    QListWidget *selectedList() const { return m_list_2; }
    QListWidget *availableAttributes() const { return m_list_3; }
    QListWidget *selectedAttributes() const { return m_list_4; }
    QLabel *availableClassesLabel() const { return m_availableClassesLabel; }
    QLabel *selectedClassesLabel() const { return m_availableClassesLabel_1; }
    QPushButton *moveRightButton() const { return m_rightButton; }
    QPushButton *moveLeftButton() const { return m_leftButton; }
    QPushButton *resetButton() const { return m_resetButton; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *backButton() const { return m_backButton; }
    QPushButton *submitButton() const { return m_submitButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QTableView *valueTable() const { return m_table; }

    // The request of the last Submit that was started.
    const Modifications &lastRequest() const { return m_lastRequest; }

Q_SIGNALS:
    // An apply ended (true: applied).
    void applyFinished(bool applied);

private:
    void buildHeader();
    void clearPage();
    void firstPage();
    void secondPage();
    void refreshCountsAndCaption();
    void moveSelected(QListWidget *from, bool toSelected);
    void showAttributes(QListWidget *classes, QListWidget *attributes);
    void reset();
    void submitFirstPage();
    void submitSecondPage();
    // Asks before attributes go with removed classes; true to go on.
    bool confirmAttributeDeletions() const;
    // Starts the apply; false when there was nothing to send.
    bool commitChanges(const Modifications &request);

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    Context m_context;
    ObjectClassModifications m_state;
    Modifications m_pending;
    Modifications m_lastRequest;
    bool m_next = false;
    bool m_secondPage = false;
    bool m_closed = false;

    QVBoxLayout *m_layout = nullptr;
    QLabel *m_objectclassesLabel = nullptr;
    QLabel *m_inOrderToLabel = nullptr;
    QWidget *m_page = nullptr;
    QListWidget *m_list = nullptr;
    QListWidget *m_list_2 = nullptr;
    QListWidget *m_list_3 = nullptr;
    QListWidget *m_list_4 = nullptr;
    QLabel *m_availableClassesLabel = nullptr;
    QLabel *m_availableClassesLabel_1 = nullptr;
    QPushButton *m_rightButton = nullptr;
    QPushButton *m_leftButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_submitButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QTableView *m_table = nullptr;
};

} // namespace ombrel::editors::add::ui
