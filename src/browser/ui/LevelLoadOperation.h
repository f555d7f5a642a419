#pragma once

#include "browser/LevelReader.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ombrel::util::ui {
class ThrottledLabelText;
}

namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::browser::ui {

class EntryTreeModel;

// Reads one level of the entry tree below an item on a worker and adds it in one batch:
// the children of the item's DN, or the naming contexts for "RootDSE". A small window
// ("Reading Entries..") with a Cancel button shows only when the read takes longer than the
// delay. Cancel keeps the entries read so far; with none the item gets its placeholder back
// and can be expanded again.
class LevelLoadOperation : public QDialog
{
    Q_OBJECT
public:
    // What the operation tells the main window's status bar.
    struct Status
    {
        std::function<void(const QString &)> right;               // "n Items"
        std::function<void(const QString &, bool red)> left;      // the size-limit notice
    };

    LevelLoadOperation(QWidget *parent, std::shared_ptr<OmbrelBrowser> browser, EntryTreeModel *model,
                       const QModelIndex &item, LevelReader::Request request, int delayMs, Status status = {});
    ~LevelLoadOperation() override;

    // Starts the read; the window deletes itself when it has ended.
    void start();
    // Reads the naming contexts (cached on the browser) instead of a level.
    void setRootDSE(bool useCache) { m_rootDSE = true; m_useCache = useCache; }

    // Items expanded while this level is read wait for its end, in the order they came;
    // the item being read and items already waiting are not added again.
    void addWaiting(const QModelIndex &item);
    const QList<QPersistentModelIndex> &waiting() const { return m_waiting; }
    // Whether the level was read to its end: not cancelled, no failure (known once
    // finished() has been emitted).
    bool completed() const { return m_completed; }
    QLabel *entryLine() const { return m_entryLine; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Every text given to the entry line, in order (it shows the latest at most every
    // lineInterval ms).
    const QStringList &entryLines() const { return m_lines; }
    static constexpr int lineInterval = 50;

Q_SIGNALS:
    // The level has been added (or the item reset); children: the item's child count.
    void finished(const QPersistentModelIndex &item, int children);

protected:
    void reject() override;

private:
    void progress(int index, const QString &dn);
    void done(const LevelReader::Result &result, const QString &otherFailure);
    void markSizeLimit(int count);

    std::shared_ptr<OmbrelBrowser> m_browser;
    QPointer<EntryTreeModel> m_model;
    QPersistentModelIndex m_item;
    LevelReader::Request m_request;
    int m_delayMs;
    Status m_status;
    bool m_rootDSE = false;
    bool m_useCache = false;
    bool m_ended = false;
    bool m_completed = false;
    std::shared_ptr<LevelReader> m_reader;
    // The tab's session when the read started: a failure after the tab moved to another
    // session (a reconnect) belongs to the closed one and is not reported.
    std::shared_ptr<ldap::LDAPConnection> m_sessionAtStart;
    QLabel *m_message;
    QProgressBar *m_bar;
    QLabel *m_entryLine;
    QPushButton *m_cancel;
    QStringList m_lines;
    util::ui::ThrottledLabelText *m_lineShown;
    QList<QPersistentModelIndex> m_waiting;
};

} // namespace ombrel::browser::ui
