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
    if (value.metaType() == QMetaType::fromType<OmbrelAttribute>())
        label()->setText(textOf(value.value<OmbrelAttribute>().binaryValue));
}

std::optional<QVariant> RowValueEditor::openDialogBox(QWidget *cellWindow)
{
    const QVariant value = currentValue();
    if (!value.isValid())
        return std::nullopt;
    if (value.metaType() != QMetaType::fromType<OmbrelAttribute>())
        return value;
    OmbrelAttribute row = value.value<OmbrelAttribute>();
    std::optional<QByteArray> result;
    if (editBytes(cellWindow, row.binaryValue, &result)) {
        row.binaryValue = result;
        row.value = textOf(result);
    }
    return QVariant::fromValue(row);
}

QString HexValueEditor::textOf(const std::optional<QByteArray> &bytes) const
{
    return bytes ? QStringLiteral("{Binary Data}") : QString();
}

bool HexValueEditor::editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes,
                               std::optional<QByteArray> *result)
{
    HexDialog dialog(cellWindow, bytes);
    if (dialog.exec() != HexDialog::OK)
        return false;
    *result = dialog.getData();
    return true;
}

QString SidValueEditor::textOf(const std::optional<QByteArray> &bytes) const
{
    return BinaryValueTexts::sidText(bytes);
}

bool SidValueEditor::editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes,
                               std::optional<QByteArray> *result)
{
    SidHexDialog dialog(cellWindow, bytes);
    if (dialog.exec() != HexDialog::OK)
        return false;
    *result = dialog.getData();
    return true;
}

QString GuidValueEditor::textOf(const std::optional<QByteArray> &bytes) const
{
    return BinaryValueTexts::guidText(bytes);
}

bool GuidValueEditor::editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes,
                                std::optional<QByteArray> *result)
{
    GuidHexDialog dialog(cellWindow, bytes);
    if (dialog.exec() != HexDialog::OK)
        return false;
    *result = dialog.getData();
    return true;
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

bool PasswordValueEditor::editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes,
                                    std::optional<QByteArray> *result)
{
    PasswordDialog dialog(cellWindow, bytes);
    if (dialog.exec() != PasswordDialog::OK)
        return false;
    const std::optional<QByteArray> chosen = dialog.getNewPassword();
    if (!chosen || chosen->isEmpty())
        return false;
    *result = chosen;
    return true;
}

QString ImageValueEditor::textOf(const std::optional<QByteArray> &bytes) const
{
    return bytes ? common::ImageTexts::getImageInfo(bytes) : QString();
}

bool ImageValueEditor::editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes,
                                 std::optional<QByteArray> *result)
{
    ImageDialog dialog(cellWindow, bytes, imageType);
    // No new image is no change: the stored one is kept.
    if (dialog.exec() != ImageDialog::OK || !dialog.getNewImageRawData())
        return false;
    *result = dialog.getNewImageRawData();
    return true;
}

QString CertificateValueEditor::textOf(const std::optional<QByteArray> &bytes) const
{
    return bytes ? dialog::certificate::CertificateTexts::summary(*bytes) : QString();
}

std::optional<QVariant> CertificateValueEditor::openDialogBox(QWidget *cellWindow)
{
    const QVariant value = currentValue();
    if (!value.isValid())
        return std::nullopt;
    if (value.metaType() != QMetaType::fromType<OmbrelAttribute>())
        return value;
    OmbrelAttribute row = value.value<OmbrelAttribute>();
    dialog::certificate::ui::CertificateDialog dialog(cellWindow, row.binaryValue);
    if (dialog.exec() != dialog::certificate::ui::CertificateDialog::OK)
        return QVariant::fromValue(row);
    if (dialog.isBinarySelected())
        row.attribute = dialog::certificate::CertificateTexts::withBinaryOption(row.attribute);
    row.binaryValue = dialog.getData();
    row.value = textOf(row.binaryValue);
    return QVariant::fromValue(row);
}

} // namespace ombrel::valueeditor::ui
