#pragma once

#include "util/ui/TitleFit.h"

#include "DialogBase.h"
#include "messagebox/Status.h"

#include <QString>

#include <optional>

class QGridLayout;
class QLabel;
class QListWidget;

namespace ombrel::messagebox::ui {

// The error dialog: the severity's icon and the message, "OK" (default) and, when the status
// is a multi-status or carries an exception, "&Details >>", which shows or hides a list of
// the details (with a "&Copy" menu item). Nothing is shown, and exec() returns 0 at once,
// when the status does not match the display mask (see shouldDisplay).
//
// Return codes: 0 "OK" (or nothing shown), 1 Escape or the close box.
class ErrorDialog : public DialogBase
{
    Q_OBJECT
public:
    static constexpr int DETAILS = 13;
    static constexpr int defaultDisplayMask = Status::INFO | Status::WARNING | Status::ERROR;
    static inline const QString NESTING_INDENT = QStringLiteral("  ");
    static constexpr int LIST_ITEM_COUNT = 7;
    // Room beside a title for the title bar's icon, buttons and margins, in pixels.
    static constexpr int titleBarRoom = util::ui::titleBarRoom;

    // Title absent: "Problem Occurred". Message absent: the status's message; otherwise the
    // message, an empty line, "Reason:" and the status's message.
    ErrorDialog(QWidget *parent, const std::optional<QString> &title, const std::optional<QString> &message,
                const Status &status, int displayMask = defaultDisplayMask);

    static int openError(QWidget *parent, const std::optional<QString> &title,
                         const std::optional<QString> &message, const Status &status,
                         int displayMask = defaultDisplayMask);
    // A status without children is shown when it matches the mask; one with children when
    // any direct child matches.
    static bool shouldDisplay(const Status &status, int mask);

    int exec() override;

    std::optional<QString> getMessage() const { return m_message; }
    const Status &getStatus() const { return m_status; }
    // The details list while it is shown, else nullptr.
    QListWidget *detailsList() const { return m_list; }
    // The text "&Copy" puts on the clipboard: the status's message and everything below it.
    QString copyText() const;
    void copyToClipboard();

protected:
    virtual void createButtonsForButtonBar();
    bool shouldShowDetailsButton() const;
    void buttonPressed(int id) override;
    void toggleDetailsArea();

private:
    void create();
    void createDropDownList();
    void populateList(QListWidget *list, const Status &status, int nesting, bool includeStatus);
    void populateCopyBuffer(const Status &status, QString &buffer, int nesting) const;

    std::optional<QString> m_message;
    Status m_status;
    int m_displayMask;
    bool m_created = false;
    bool shouldIncludeTopLevelErrorInDetails = false;
    QGridLayout *m_grid = nullptr;
    QListWidget *m_list = nullptr;
};

} // namespace ombrel::messagebox::ui
