#pragma once

#include "search/AttributeSelection.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::search::ui {

// "Select Attributes": the schema's attribute names with a tick each. OK writes the ticked
// names, joined by ",", into the caller's drop-down (and the connection's recent returning
// attributes) or appends them to the caller's statement text.
class BrowseAttributeList2 : public QDialog
{
    Q_OBJECT
public:
    // Asks for a file (save true: to write); empty for a cancelled dialog.
    using FileChooser = std::function<QString(QWidget *parent, bool save, const QString &startPath)>;

    BrowseAttributeList2(QComboBox *returningAttributes, QWidget *parent,
                         const std::shared_ptr<browser::OmbrelBrowser> &browser, QPlainTextEdit *statement);

    AttributeSelection &selection() { return m_selection; }
    QString createText() const { return m_selection.createText(); }
    void setTicked(const QString &name, bool ticked);

    QTableWidget *table() const { return m_table; }
    QLineEdit *filterBox() const { return m_filter; }
    QCheckBox *selectAllBox() const { return m_selectAll; }
    QAction *showAllAction() const { return m_showAll; }
    QAction *saveAction() const { return m_save; }
    QAction *openAction() const { return m_open; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    static void setFileChooser(FileChooser chooser);

private:
    void refresh();
    void ok();

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QComboBox *m_returning;
    QPlainTextEdit *m_statement;
    AttributeSelection m_selection;
    QString m_filterString;
    bool m_tickedOnly = false;
    QTableWidget *m_table = nullptr;
    QLineEdit *m_filter = nullptr;
    QCheckBox *m_selectAll = nullptr;
    QAction *m_showAll = nullptr;
    QAction *m_save = nullptr;
    QAction *m_open = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace ombrel::search::ui
