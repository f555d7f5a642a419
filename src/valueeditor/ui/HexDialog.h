#pragma once

#include "messagebox/ui/DialogBase.h"

#include <QByteArray>

#include <functional>
#include <optional>

class QListView;

namespace ombrel::valueeditor::ui {

class HexDumpModel;

// "File/Hex Dialog": the bytes of a binary value as a read-only hex dump, with "Load From
// File..", "Save to File..", "Clear", OK and Cancel. OK hands back the current bytes
// (none after Clear), Cancel nothing. A file that cannot be read or written is named in an
// error box with the reason; the bytes stay as they were. The SID and GUID dialogs add their
// converted forms below the dump.
//
// The dump of a large value is never built whole: the view asks for the rows it shows. A file
// is read on a worker while the dialog stays usable (its buttons other than Cancel wait for
// the read); a file over LARGE_FILE_BYTES is loaded only after a question that names its size.
class HexDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT

public:
    static constexpr int LOAD_BUTTON_ID = 9998;
    static constexpr int SAVE_BUTTON_ID = 9999;
    static constexpr int CLEAR_BUTTON_ID = 9997;
    static constexpr qint64 LARGE_FILE_BYTES = 16 * 1024 * 1024;

    // Asks for a file (title "Load Data"/"Save Data"); "" for none. Tests set their own.
    using FileChooser = std::function<QString(QWidget *parent, const QString &title, bool save)>;
    static void setFileChooser(FileChooser chooser);

    HexDialog(QWidget *parent, const std::optional<QByteArray> &data);

    // The bytes to store after OK; none after Cancel and before a button closed the dialog.
    std::optional<QByteArray> getData() const { return m_returnData; }
    std::optional<QByteArray> currentData() const { return m_currentData; }
    // The dump: one row of the view per 16 bytes (the rows of toFormattedHex without CR LF).
    QListView *hexText() const { return m_hexText; }
    // The dump as the view shows it, rows joined by "\n" (for small values: it builds it whole).
    QString dumpText() const;
    // Whether a file is being read.
    bool isLoading() const { return m_loading; }

    static QString toFormattedHex(const QByteArray &bytes);

Q_SIGNALS:
    // A file read has ended (loaded, failed, or refused).
    void loadFinished();

protected:
    // Builds the dialog; the SID and GUID dialogs call it with their title and forms.
    HexDialog(QWidget *parent, const std::optional<QByteArray> &data, const QString &title);
    void buttonPressed(int id) override;
    // Fills the converted-form fields (none here).
    virtual void setDataValues(const std::optional<QByteArray> &) {}
    // The area under the dump where the converted forms go.
    QWidget *formsArea() const { return m_forms; }

private:
    void load();
    void loaded(const QString &path, const std::optional<QByteArray> &bytes, const QString &error);
    void save();
    void setLoading(bool loading);
    void showData();

    std::optional<QByteArray> m_currentData;
    std::optional<QByteArray> m_returnData;
    QListView *m_hexText;
    HexDumpModel *m_dump;
    QWidget *m_forms;
    bool m_loading = false;
};

} // namespace ombrel::valueeditor::ui
