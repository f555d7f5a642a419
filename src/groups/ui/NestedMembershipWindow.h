#pragma once

#include "MembershipTable.h"
#include "groups/NestedMembershipWalk.h"

#include <QDialog>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::groups::ui {

// "Member Of (Nested)" and "Members (Nested)": every group an entry belongs to (or every
// member of a group), directly or through nested groups, with the chain of groups each is
// inherited through. The walk runs on a worker; each walk has a generation, so the results of
// one superseded by refresh are dropped, and a window closed before its walk ends is never
// touched. "Stop" ends the walk without posting.
class NestedMembershipWindow : public QDialog
{
    Q_OBJECT
public:
    using Kind = NestedMembershipWalk::Kind;

    NestedMembershipWindow(Kind kind, std::shared_ptr<browser::OmbrelBrowser> browser, const QString &dn,
                           std::optional<QString> adPrimaryGroup, QWidget *parent);
    ~NestedMembershipWindow() override;

    Kind kind() const { return m_kind; }
    QString currentDN() const { return m_dn; }
    MembershipTable *table() const { return m_table; }
    QLabel *countLabel() const { return m_countLabel; }
    QRadioButton *onePathButton() const { return m_onePath; }
    QRadioButton *allPathsButton() const { return m_allPaths; }
    QPushButton *stopButton() const { return m_stop; }
    QProgressBar *progressBar() const { return m_progress; }
    QLineEdit *entryDnText() const { return m_entryDnText; }
    bool isWalking() const { return m_walking; }

    // A new walk for that entry in this window (the member-of view reads its primary group
    // again).
    void refresh(const QString &dn);
    void refresh();
    void stop();
    // The rows as text, from a snapshot of the last completed walk.
    QString copyText(QChar separator) const;
    void copyAllText(QChar separator);
    void openEditLink();

Q_SIGNALS:
    void walkFinished();

private:
    void startWalk();
    void showResult(const NestedMembershipWalk::Result &result);
    void updateCount();

    Kind m_kind;
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QString m_dn;
    std::optional<QString> m_adPrimaryGroup;
    std::shared_ptr<std::atomic<bool>> m_token;
    int m_generation = 0;
    bool m_walking = false;
    QList<util::MemberOfDONested> m_walkOrder;
    int m_totalCount = 0;
    int m_filteredCount = 0;

    QLineEdit *m_entryDnText = nullptr;
    QLabel *m_countLabel = nullptr;
    QRadioButton *m_onePath = nullptr;
    QRadioButton *m_allPaths = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_stop = nullptr;
    MembershipTable *m_table = nullptr;
};

} // namespace ombrel::groups::ui
