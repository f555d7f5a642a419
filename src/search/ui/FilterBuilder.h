#pragma once

#include "search/FilterTable.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QTableWidget;
class QToolBar;

namespace ombrel::search::ui {

// The filter builder that the search dialogs carry: the "Not" check box and the tool bar
// ("Add Join", "Open", "Save") above a table of condition rows, and the read-only preview of
// the composed filter below it. The rows live in a FilterTable; the widgets mirror it.
class FilterBuilder : public QWidget
{
    Q_OBJECT
public:
    // Asks for a file to open (save false) or to save to; empty for a cancelled dialog.
    using FileChooser = std::function<QString(QWidget *parent, bool save, const QString &startPath,
                                              const QString &defaultName, const QString &title)>;

    // What differs between the dialogs that carry a builder.
    struct Options
    {
        QString addJoinToolTip = QStringLiteral("Add Join");
        QString openCaption = QStringLiteral("Open");
        QString openToolTip = QStringLiteral("Filter History");
        QString openTitle = QStringLiteral("Open");
        QString saveToolTip = QStringLiteral("Save");
        // The name the Save dialog proposes.
        std::function<QString()> defaultFileName = [] { return QStringLiteral("ldapfilter.txt"); };
        // Attribute drop-downs that also take a typed attribute description.
        bool editableAttributes = false;
        // Tool bar "Add Join", "Save", "Open" without a separator (the export filter window).
        bool saveBeforeOpen = false;
    };

    // `attributes`: the schema's attribute names, sorted.
    FilterBuilder(const QStringList &attributes, const Options &options, QWidget *parent = nullptr);
    FilterBuilder(const QStringList &attributes, const QString &defaultFileName, QWidget *parent = nullptr);

    FilterTable &table() { return m_table; }
    QString filter() const;
    // Why the rows make no filter (a condition that needs a value has none); empty when the
    // filter is whole. The dialogs refuse to search or take the filter while it is not.
    QString refusal() const;
    QString saveAsString() const { return m_table.saveAsString(); }
    // Replaces the rows by a saved text (a remembered raw filter); false when a line stopped
    // the loading (the rows before it stay), which a warning names once the window shows.
    bool buildTableFromString(const QString &text);
    // The initial content again (Restore Defaults); the join word is kept.
    void restoreDefaults();

    // Reads or writes a saved filter file; failures are told to the user with the file name,
    // and the table changes only after a successful read.
    bool openFile(const QString &path);
    bool saveFile(const QString &path);

    QCheckBox *notButton() const { return m_notButton; }
    QToolBar *toolBar() const { return m_toolBar; }
    QTableWidget *tableWidget() const { return m_tableWidget; }
    QPlainTextEdit *preview() const { return m_bottomText; }
    QAction *addJoinAction() const { return m_addJoin; }

    // Tests replace the file dialogs.
    static void setFileChooser(FileChooser chooser);

Q_SIGNALS:
    void filterChanged(const QString &filter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    // Sets the column widths for the table's width and layout.
    void resizeColumns();
    void recompose();
    void chooseAndOpen();
    void chooseAndSave();
    QWidget *conditionCell(int row, int column);

    FilterTable m_table;
    Options m_options;
    QCheckBox *m_notButton = nullptr;
    QToolBar *m_toolBar = nullptr;
    QAction *m_addJoin = nullptr;
    QTableWidget *m_tableWidget = nullptr;
    QPlainTextEdit *m_bottomText = nullptr;
    // The wide column layout (with row operators) is in force.
    bool m_wideLayout = false;
};

} // namespace ombrel::search::ui
