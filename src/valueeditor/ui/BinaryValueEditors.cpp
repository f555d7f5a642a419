/*
 * Shows and edits binary attribute values through one shared flow: RowValueEditor unpacks the row
 * from the cell's QVariant, editBytes runs the subclass's dialog on its bytes, and textOf turns
 * the outcome into cell text. Bytes and text are replaced together, so that the cell describes
 * what the row holds, and Cancel returns the row as it came. Certificates replace the flow itself,
 * since their dialog can also alter the row's attribute name. In both flows an editor that went
 * away while its dialog was open yields no value.
 */
#include "valueeditor/ui/BinaryValueEditors.h"

#include "browser/OmbrelAttribute.h"
#include "valueeditor/common/BinaryValueTexts.h"
#include "valueeditor/common/ImageTexts.h"
#include "valueeditor/dialog/certificate/CertificateTexts.h"
#include "valueeditor/dialog/certificate/ui/CertificateDialog.h"
#include "valueeditor/ui/HexDialog.h"
#include "valueeditor/ui/ImageDialog.h"
#include "valueeditor/ui/PasswordDialog.h"
#include "valueeditor/ui/SidGuidHexDialogs.h"

#include <QLabel>

namespace ombrel::valueeditor::ui {

using browser::OmbrelAttribute;
using common::BinaryValueTexts;

RowValueEditor::RowValueEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

void RowValueEditor::updateContents(const QVariant &value)
{
    // A value of another type leaves the label as it was.
    if (value.metaType() == QMetaType::fromType<OmbrelAttribute>())
        label()->setText(textOf(value.value<OmbrelAttribute>().binaryValue));
}

std::optional<QVariant> RowValueEditor::openDialogBox(QWidget *cellWindow)
{
    const QVariant value = currentValue();
    if (!value.isValid())
        return std::nullopt;
    // Reading a row out of an unrelated type would give a default-constructed one, so the type is
    // tested first and the value goes back untouched.
    if (value.metaType() != QMetaType::fromType<OmbrelAttribute>())
        return value;
    OmbrelAttribute row = value.value<OmbrelAttribute>();
    std::optional<QByteArray> result;
    const DialogEnd end = editBytes(cellWindow, row.binaryValue, &result);
    if (end == DialogEnd::EditorGone)
        return std::nullopt;
    if (end == DialogEnd::Ok) {
        // The optional is copied whole: an Ok that leaves it unset strips the row of its bytes,
        // and textOf then gets nullopt too.
        row.binaryValue = result;
        row.value = textOf(result);
    }
    return QVariant::fromValue(row);
}

QString HexValueEditor::textOf(const std::optional<QByteArray> &bytes) const
{
    // Presence counts, not length: a zero-length array still shows {Binary Data}, and only nullopt
    // gives an empty text.
    return bytes ? QStringLiteral("{Binary Data}") : QString();
}

DialogCellEditor::DialogEnd HexValueEditor::editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes,
                               std::optional<QByteArray> *result)
{
    HexDialog dialog(cellWindow, bytes);
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::Ok)
        *result = dialog.getData();
    return end;
}

QString SidValueEditor::textOf(const std::optional<QByteArray> &bytes) const
{
    return BinaryValueTexts::sidText(bytes);
}

DialogCellEditor::DialogEnd SidValueEditor::editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes,
                               std::optional<QByteArray> *result)
{
    SidHexDialog dialog(cellWindow, bytes);
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::Ok)
        *result = dialog.getData();
    return end;
}

QString GuidValueEditor::textOf(const std::optional<QByteArray> &bytes) const
{
    return BinaryValueTexts::guidText(bytes);
}

DialogCellEditor::DialogEnd GuidValueEditor::editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes,
                                std::optional<QByteArray> *result)
{
    GuidHexDialog dialog(cellWindow, bytes);
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::Ok)
        *result = dialog.getData();
    return end;
}

QString PasswordValueEditor::getDisplayValue(const std::optional<QByteArray> &bytes)
{
    return BinaryValueTexts::passwordDisplayValue(bytes);
}

QString PasswordValueEditor::getHashMethodName(const QString &word)
{
    return BinaryValueTexts::hashMethodName(word);
}

QString PasswordValueEditor::textOf(const std::optional<QByteArray> &bytes) const
{
    return getDisplayValue(bytes);
}

DialogCellEditor::DialogEnd PasswordValueEditor::editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes,
                                    std::optional<QByteArray> *result)
{
    PasswordDialog dialog(cellWindow, bytes);
    const DialogEnd end = showDialog(dialog);
    if (end != DialogEnd::Ok)
        return end;
    const std::optional<QByteArray> chosen = dialog.getNewPassword();
    // Ok with nothing chosen is turned into Cancel; passed on as Ok, it would replace the stored
    // password with no bytes.
    if (!chosen || chosen->isEmpty())
        return DialogEnd::Cancel;
    *result = chosen;
    return DialogEnd::Ok;
}

QString ImageValueEditor::textOf(const std::optional<QByteArray> &bytes) const
{
    return bytes ? common::ImageTexts::getImageInfo(bytes) : QString();
}

DialogCellEditor::DialogEnd ImageValueEditor::editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes,
                                 std::optional<QByteArray> *result)
{
    ImageDialog dialog(cellWindow, bytes, imageType);
    // No new image is no change: the stored one is kept.
    const DialogEnd end = showDialog(dialog);
    if (end != DialogEnd::Ok)
        return end;
    // Reported as Cancel so that openDialogBox leaves binaryValue alone; Ok with an unset result
    // would erase the image.
    if (!dialog.getNewImageRawData())
        return DialogEnd::Cancel;
    *result = dialog.getNewImageRawData();
    return DialogEnd::Ok;
}

QString CertificateValueEditor::textOf(const std::optional<QByteArray> &bytes) const
{
    return bytes ? dialog::certificate::CertificateTexts::summary(*bytes) : QString();
}

// Overridden as a whole because editBytes can hand back bytes alone, while OK here may also change
// the attribute name. The type checks of the base are therefore repeated, and this class's
// editBytes is not called on this path.
std::optional<QVariant> CertificateValueEditor::openDialogBox(QWidget *cellWindow)
{
    const QVariant value = currentValue();
    if (!value.isValid())
        return std::nullopt;
    if (value.metaType() != QMetaType::fromType<OmbrelAttribute>())
        return value;
    OmbrelAttribute row = value.value<OmbrelAttribute>();
    dialog::certificate::ui::CertificateDialog dialog(cellWindow, row.binaryValue);
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::EditorGone)
        return std::nullopt;
    if (end == DialogEnd::Cancel)
        return QVariant::fromValue(row);
    if (dialog.isBinarySelected())
        row.attribute = dialog::certificate::CertificateTexts::withBinaryOption(row.attribute);
    row.binaryValue = dialog.getData();
    // Computed from the bytes just stored, so it must follow the line above; otherwise the text
    // would describe the previous certificate.
    row.value = textOf(row.binaryValue);
    return QVariant::fromValue(row);
}

} // namespace ombrel::valueeditor::ui
