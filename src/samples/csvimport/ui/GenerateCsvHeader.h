#pragma once

#include "samples/csvimport/CsvGenerateHeaderList.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;

namespace ombrel::samples::csvimport::ui {

class CsvHeaderListContentProvider;

// "Csv Header Generator": ticks attributes of a user import file (or lets the option buttons
// tick them for the kind of operation), shows the header line and writes it to a file.
class GenerateCsvHeader : public QDialog
{
    Q_OBJECT
public:
    explicit GenerateCsvHeader(QWidget *parent = nullptr);
    ~GenerateCsvHeader() override;

    QString headerText() const;
    CsvGenerateHeaderList &attributeTaskList() { return m_list; }
    QTableView *tableView() const { return m_view; }
    QRadioButton *optionButton(const QString &text) const;
    QCheckBox *displaySelectedOnly() const { return m_selectedOnly; }
    QPushButton *openFileButton() const { return m_openFile; }
    QString selected() const { return m_selected; }

    // The save chooser (tests put a function in its place): the chosen path, empty on cancel.
    void setFileChooser(std::function<QString()> chooser) { m_chooser = std::move(chooser); }

    // "Create Csv" and "Open File".
    void createCsv();
    void openFile();
    // Toggles the "Select" cell of a view row.
    void toggleRow(int viewRow);

private:
    void computeHeader();
    void optionChosen(const QString &button);

    CsvGenerateHeaderList m_list;
    CsvHeaderListContentProvider *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    QTableView *m_view = nullptr;
    QCheckBox *m_selectedOnly = nullptr;
    QPlainTextEdit *m_bottomText = nullptr;
    QPushButton *m_openFile = nullptr;
    QList<QRadioButton *> m_options;
    QString m_selected;
    std::function<QString()> m_chooser;
};

} // namespace ombrel::samples::csvimport::ui
