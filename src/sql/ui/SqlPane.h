#pragma once

#include "browser/OmbrelAttribute.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::parser {
class PersistentDocument;
}

namespace ombrel::progressmonitor {
class ProgressOperation;
}

namespace ombrel::sql {
class SqlStatementRunner;
}

namespace ombrel::sql::ui {

class SQLExportWizard;

// "Font" of the SQL editor and the main window: the font settings of the preferences.
void openFontSettings(QWidget *parent);

// The "   SQL   " pane of a connection tab: the statement editor (SQL colouring, its own
// document with a file name and a changed flag) above the controls that choose how a
// statement runs (search level, maximum results, result layout), the word and operator
// lists, an entry tree of the connection with the attribute and value lists of the chosen
// entry, and the buttons Run, Export and Show History. Everything picked goes into the
// editor at the caret, after a blank when the editor holds text.
//
// Statements run through the tab's statement runner, which asks this pane for the text (the
// selection, or the whole text) and the search level.
class SqlPane : public QWidget
{
    Q_OBJECT
public:
    static inline const QString hintText = QStringLiteral("Double Click, Right Click or Drag to add to the SQL Pane");
    static inline const QString resultTitle = QStringLiteral("SQL Search Results");
    static const QStringList sqlStringWords;  // the 15 words of the word list
    static const QStringList sqlOperators;    // the 26 entries of the operator list
    static const QStringList filterNames;     // "Sql Files (*.sql)", "All Files (*.*)"

    SqlPane(std::shared_ptr<browser::OmbrelBrowser> browser, std::function<SqlStatementRunner *()> runner,
            QWidget *parent = nullptr);
    ~SqlPane() override;

    QPlainTextEdit *editor() const { return m_editor; }
    parser::PersistentDocument *document() const { return m_document; }
    QRadioButton *baseLevelButton() const { return m_baseLevel; }
    QRadioButton *oneLevelButton() const { return m_oneLevel; }
    QRadioButton *subTreeButton() const { return m_subTree; }
    QLineEdit *maxLimitText() const { return m_maxLimit; }
    QRadioButton *spreadsheetButton() const { return m_spreadsheet; }
    QRadioButton *traditionalButton() const { return m_traditional; }
    QListWidget *wordList() const { return m_words; }
    QListWidget *operatorList() const { return m_operators; }
    QTreeWidget *entryTree() const { return m_tree; }
    QListWidget *attributeList() const { return m_attributes; }
    QListWidget *valueList() const { return m_values; }
    QAction *undoToolItem() const { return m_undo; }
    QAction *redoToolItem() const { return m_redo; }
    QAction *runToolItem() const { return m_run; }
    QAction *openToolItem() const { return m_open; }
    QAction *saveToolItem() const { return m_save; }
    // The editor's pop-up menu (enabled anew each time it is about to show).
    QMenu *editorMenu() const { return m_editorMenu; }
    // The attribute rows of the entry chosen in the pane's tree.
    const QList<browser::OmbrelAttribute> &sqlOmbrelAttribute() const { return m_rows; }

    // Follows the inner tab folder that holds the pane: while the pane is in front the main
    // window's SQL commands and SQL tool bar are on, otherwise off.
    void followFolder(QTabWidget *folder);
    // Puts the pane's items on the tab's two SQL tool bars (undo, redo, open, save; run).
    void createSqlTabFolderToolBar(QToolBar *toolBar8, QToolBar *toolBar_1);
    // Undo Typing and Redo Typing (here and in the main window) as the editor can undo and
    // redo; Run SQL while the editor holds text.
    void sqlUndo();
    // 1 for One Level, else 0 for Base Only, else 2.
    int returnIntScope() const;
    // Runs the editor's statement in the connection's stored result layout.
    void runSql();
    // The statement to export: the selection, or the whole text (then selected), with a line
    // break and the scope word of the radio buttons when it names none.
    QString exportStatement();
    static QString withScopeWord(const QString &statement, int scope);
    // "Export": the statement to export, then the SQL export wizard (in `format`, one of the
    // format titles, or the connection's remembered format when empty; size limit from Max
    // Results). Returns the wizard, which deletes itself when closed.
    SQLExportWizard *openSQLExportDialog(bool flag, const QString &format = QString());
    const std::shared_ptr<browser::OmbrelBrowser> &browser() const { return m_browser; }
    // "Show History": the SQL history dialog for this editor.
    void openSQLHistory();

    // ---- statement files ----
    // Whether the editor text may be replaced: asks "Are you sure?" when it has unsaved
    // changes.
    bool checkOverwrite();
    // Whether the editor holds typed text that is not saved.
    bool holdsUnsavedText() const;
    void openFile(const QString &fileName);
    // Saves to the document's file, or asks for one first.
    void saveFile();
    void saveFileAs(const QString &fileName);
    // A file-open or file-save dialog with the statement-file filters; "" when cancelled. The
    // save dialog asks before replacing a file, and "No" shows the dialog again.
    static QString askOpenPath(QWidget *parent);
    static QString askSavePath(QWidget *parent);

    // Inserts picked text into the editor (after a blank when it holds text).
    void insertText(const QString &text);
    // A value as it goes into a statement: between apostrophes, or "Base64Encoded('...')"
    // of its UTF-8 bytes when it holds an apostrophe or a backslash.
    static QString quotedValue(const QString &value);
    // "Add to the SQL" of a list: the items joined by ", " with one blank after the last,
    // each value quoted.
    static QString joinedItems(const QStringList &items, bool values);

    // Reads the level below a tree item (first expansion).
    void expandItem(QTreeWidgetItem *item);

Q_SIGNALS:
    // The entry chosen in the pane's tree has been read (its names are in the list).
    void entryRead();

private:
    QWidget *createPanel();
    void createEditorMenu();
    void updateEditorMenu();
    void chooseEntry();
    void fillValues();
    void addListMenu(QListWidget *list, bool values);
    void addTreeMenu();
    void storeLayout();

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    std::function<SqlStatementRunner *()> m_runner;
    QPlainTextEdit *m_editor = nullptr;
    parser::PersistentDocument *m_document = nullptr;
    QMenu *m_editorMenu = nullptr;
    QRadioButton *m_baseLevel = nullptr;
    QRadioButton *m_oneLevel = nullptr;
    QRadioButton *m_subTree = nullptr;
    QLineEdit *m_maxLimit = nullptr;
    // Set while the field shows a limit changed elsewhere: showing it changes nothing.
    bool m_showingMaxLimit = false;
    QRadioButton *m_spreadsheet = nullptr;
    QRadioButton *m_traditional = nullptr;
    QListWidget *m_words = nullptr;
    QListWidget *m_operators = nullptr;
    QTreeWidget *m_tree = nullptr;
    QListWidget *m_attributes = nullptr;
    QListWidget *m_values = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QAction *m_open = nullptr;
    QAction *m_save = nullptr;
    QAction *m_run = nullptr;
    QAction *m_notVisible = nullptr;
    QList<browser::OmbrelAttribute> m_rows;
    quint64 m_readNumber = 0;
    // The entry's read in progress; a later choice cancels it.
    QPointer<progressmonitor::ProgressOperation> m_entryRead;
};

} // namespace ombrel::sql::ui
