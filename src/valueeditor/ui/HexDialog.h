#pragma once

#include "messagebox/ui/DialogBase.h"

#include <QByteArray>

#include <functional>
#include <optional>

class QPlainTextEdit;

namespace ombrel::valueeditor::ui {

// "File/Hex Dialog": the bytes of a binary value as a read-only hex dump, with "Load From
// File..", "Save to File..", "Clear", OK and Cancel. OK hands back the current bytes
// (none after Clear), Cancel nothing. A file that cannot be read or written is named in an
// error box with the reason; the bytes stay as they were. The SID and GUID dialogs add their
// converted forms below the dump.
class HexDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT

public:
    static constexpr int LOAD_BUTTON_ID = 9998;
    static constexpr int SAVE_BUTTON_ID = 9999;
    static constexpr int CLEAR_BUTTON_ID = 9997;

    // Asks for a file (title "Load Data"/"Save Data"); "" for none. Tests set their own.
    using FileChooser = std::function<QString(QWidget *parent, const QString &title, bool save)>;
    static void setFileChooser(FileChooser chooser);

    HexDialog(QWidget *parent, const std::optional<QByteArray> &data);

    // The bytes to store after OK; none after Cancel and before a button closed the dialog.
    std::optional<QByteArray> getData() const { return m_returnData; }
    std::optional<QByteArray> currentData() const { return m_currentData; }
    QPlainTextEdit *hexText() const { return m_hexText; }

    static QString toFormattedHex(const QByteArray &bytes);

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
    void save();

    std::optional<QByteArray> m_currentData;
    std::optional<QByteArray> m_returnData;
    QPlainTextEdit *m_hexText;
    QWidget *m_forms;
};

} // namespace ombrel::valueeditor::ui
