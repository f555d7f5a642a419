#pragma once

#include "editors/add/LdapModificationSuper.h"
#include "editors/add/ObjectClassModifications.h"

#include <QDialog>

#include <memory>

class QListWidget;
class QPushButton;
class QTableView;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::editors::add::ui {

// Partial copies of the object-class dialog that no command opens; the live one is
// AddRemoveObjectClassesDialog. Their Submit only builds the modification list; the
// argument-less commitChanges (called by nothing) would send it for the DN given.

// The class-moving page only.
class AddRemoveObjectClasses1 : public QDialog, public LdapModificationSuper
{
    Q_OBJECT
public:
    AddRemoveObjectClasses1(QWidget *parent, ObjectClassModifications::Rows attributeArray,
                            std::shared_ptr<browser::OmbrelBrowser> browser, QString dn);
    ObjectClassModifications &state() { return m_state; }
    QListWidget *availableList() const { return m_list; }
    QListWidget *selectedList() const { return m_list_2; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *moveLeftButton() const { return m_leftButton; }
    // Merges the pending deletions into the list; returns its size. Nothing is sent.
    int commitChanges(bool merge);
    // Sends the list as one modify request for the DN, on the calling thread.
    void commitChanges();
    void close() override;

private:
    void move(QListWidget *from, QListWidget *to, bool toSelected);
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QString m_dn;
    ObjectClassModifications m_state;
    QListWidget *m_list = nullptr;
    QListWidget *m_list_2 = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_leftButton = nullptr;
};

// The required-attributes page only (shown at once); its Cancel closes nothing.
class AddRemoveObjectClasses2 : public QDialog, public LdapModificationSuper
{
    Q_OBJECT
public:
    AddRemoveObjectClasses2(QWidget *parent, ObjectClassModifications::Rows attributeArray,
                            std::shared_ptr<browser::OmbrelBrowser> browser, QString dn);
    ObjectClassModifications &state() { return m_state; }
    QTableView *valueTable() const { return m_table; }
    QPushButton *submitButton() const { return m_submitButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    int commitChanges(bool merge);
    void commitChanges();
    void close() override {}

private:
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QString m_dn;
    ObjectClassModifications m_state;
    QTableView *m_table = nullptr;
    QPushButton *m_submitButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace ombrel::editors::add::ui
