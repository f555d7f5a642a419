#pragma once

#include "messagebox/ui/DialogBase.h"

#include <functional>

class QComboBox;

namespace ombrel::valueeditor::ui {

// "DN Editor": an editable field whose list holds the recent search bases of the connection
// in front, "Browse.." to pick an entry from the directory tree, "Clear" (9997), OK and
// Cancel. OK returns the field's text as typed (no syntax check).
class DNDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT
public:
    static constexpr int CLEAR_BUTTON_ID = 9997;

    // What "Browse.." does: open the directory-tree picker over the dialog, modally, for the
    // connection in front, and put the chosen DN into the field. The picker is registered at
    // start-up; without it "Browse.." reports the set-up fault (showCommandUnavailable).
    using BrowseHandler = std::function<void(QWidget *dialog, QComboBox *target)>;
    static void setBrowseHandler(BrowseHandler handler);

    DNDialog(QWidget *parent, const QString &dn);

    QString getValue() const { return m_value; }
    void setSearchBaseText();
    QComboBox *searchBase() const { return m_searchBase; }

protected:
    void buttonPressed(int id) override;

private:
    void browse();

    QComboBox *m_searchBase;
    QString m_value;
};

} // namespace ombrel::valueeditor::ui
