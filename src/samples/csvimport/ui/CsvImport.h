#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QTableWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::samples::csvimport::ui {

// "CSV Import": picks the container that would receive the records and the file they would
// come from, both remembered for the connection; its Tools menu opens the header generator.
// It imports nothing: the row table and the lower pane stay empty.
class CsvImport : public QDialog
{
    Q_OBJECT
public:
    CsvImport(const std::shared_ptr<browser::OmbrelBrowser> &browser, QWidget *parent = nullptr);

    QComboBox *importToContainer() const { return m_container; }
    QComboBox *csvFileName() const { return m_file; }
    // The save chooser (tests put a function in its place): the chosen path, empty on cancel;
    // it is given the proposed file name.
    void setFileChooser(std::function<QString(const QString &proposed)> chooser) { m_chooser = std::move(chooser); }

    // The file button, OK and "Generate Csv Header".
    void chooseFile();
    void okPressed();
    void generateCsvHeader();

    // Opens the window for the connection in front (the sample entry).
    static int main();

private:
    QString connectionName() const;

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QComboBox *m_container = nullptr;
    QComboBox *m_file = nullptr;
    QTableWidget *m_table = nullptr;
    std::function<QString(const QString &)> m_chooser;
};

} // namespace ombrel::samples::csvimport::ui
