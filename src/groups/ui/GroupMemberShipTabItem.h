#pragma once

#include "MembershipTable.h"

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::groups::ui {

// The members of one group ("View/Edit Members"): every value of its member, uniqueMember
// and memberURL attributes as a row, in the server's order (a DN held in two attributes gives
// two rows). The read runs on a worker ("Stop Fetching" stops it; the button then reads
// "Add"); "Add" puts the entries picked in the directory tree into the group, one change and
// progress window each; a row's "Delete" link takes that member out. The tab of the entry
// properties, the View/Edit Members dialog and the members prototype show this body.
class GroupMemberShipTabItem : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        bool multiSelection = true;  // Add picks several entries (the prototype window: one)
        bool nestedLink = true;      // "View Nested Members" opens the nested view
    };

    GroupMemberShipTabItem(std::shared_ptr<browser::OmbrelBrowser> browser, const QString &groupDn, QWidget *parent,
                           Options options);
    GroupMemberShipTabItem(std::shared_ptr<browser::OmbrelBrowser> browser, const QString &groupDn, QWidget *parent)
        : GroupMemberShipTabItem(std::move(browser), groupDn, parent, Options{})
    {
    }

    QString groupDN() const { return m_groupDn; }
    MembershipTable *table() const { return m_table; }
    QPushButton *button() const { return m_button; }
    QProgressBar *progressBar() const { return m_progress; }
    QLineEdit *entryDnText() const { return m_entryDnText; }
    QLabel *nestedLink() const { return m_nestedLink; }
    bool isReading() const { return m_reading; }

    // "Stop Fetching" or "Add", by the button's caption.
    void buttonPressed();
    void add();
    void deleteMember(const RowPtr &row);
    void openNestedMembers();
    // The copy commands (nothing without a selected row).
    void copyEntryName();
    void copyDn();
    void copyAllText();

Q_SIGNALS:
    // The read ended (rows in, or the failure reported).
    void readFinished();

private:
    void startRead();
    void readDone();

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QString m_groupDn;
    Options m_options;
    QLineEdit *m_entryDnText = nullptr;
    QLabel *m_nestedLink = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_button = nullptr;
    MembershipTable *m_table = nullptr;
    bool m_reading = false;
    int m_generation = 0;
};

} // namespace ombrel::groups::ui
