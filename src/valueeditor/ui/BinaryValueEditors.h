#pragma once

#include "valueeditor/ui/DialogCellEditor.h"

namespace ombrel::valueeditor::ui {

// Cell editors whose value is the attribute-table row (browser::OmbrelAttribute in the
// QVariant): the dialog edits the row's bytes and the cell shows the row's text form. A
// value that is no row is handed back unchanged without a dialog.
class RowValueEditor : public DialogCellEditor
{
    Q_OBJECT

public:
    explicit RowValueEditor(QWidget *parent = nullptr, bool border = false);

protected:
    void updateContents(const QVariant &value) override;
    std::optional<QVariant> openDialogBox(QWidget *cellWindow) override;
    // The cell text of the row's bytes.
    virtual QString textOf(const std::optional<QByteArray> &bytes) const = 0;
    // Opens the dialog on the bytes (with showDialog); Ok with *result set, Cancel for no change.
    virtual DialogEnd editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes,
                           std::optional<QByteArray> *result) = 0;
};

// "File/Hex Dialog": "{Binary Data}" when the row has bytes.
class HexValueEditor : public RowValueEditor
{
    Q_OBJECT
public:
    using RowValueEditor::RowValueEditor;

protected:
    QString textOf(const std::optional<QByteArray> &bytes) const override;
    DialogEnd editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes, std::optional<QByteArray> *result) override;
};

// "AD SID Editor": the SID text form.
class SidValueEditor : public RowValueEditor
{
    Q_OBJECT
public:
    using RowValueEditor::RowValueEditor;

protected:
    QString textOf(const std::optional<QByteArray> &bytes) const override;
    DialogEnd editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes, std::optional<QByteArray> *result) override;
};

// "AD GUID Editor": the braced GUID text.
class GuidValueEditor : public RowValueEditor
{
    Q_OBJECT
public:
    using RowValueEditor::RowValueEditor;

protected:
    QString textOf(const std::optional<QByteArray> &bytes) const override;
    DialogEnd editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes, std::optional<QByteArray> *result) override;
};

// "Password Editor": a description of the stored value ("SSHA hashed password"), never the
// value itself. Empty bytes from the dialog change nothing.
class PasswordValueEditor : public RowValueEditor
{
    Q_OBJECT
public:
    using RowValueEditor::RowValueEditor;
    static QString getDisplayValue(const std::optional<QByteArray> &bytes);
    static QString getHashMethodName(const QString &word);

protected:
    QString textOf(const std::optional<QByteArray> &bytes) const override;
    DialogEnd editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes, std::optional<QByteArray> *result) override;
};

// "Image Editor": the one-line description of the image ("JPEG-Image (96x96 Pixel, n Bytes)");
// OK stores the new image as JPEG.
class ImageValueEditor : public RowValueEditor
{
    Q_OBJECT
public:
    using RowValueEditor::RowValueEditor;
    static constexpr int imageType = 4;

protected:
    QString textOf(const std::optional<QByteArray> &bytes) const override;
    DialogEnd editBytes(QWidget *cellWindow, const std::optional<QByteArray> &bytes, std::optional<QByteArray> *result) override;
};

// "Certificate Editor": "X.509v3: <subject>" or "Invalid Certificate"; OK stores the DER and,
// when asked, appends ";binary" to the row's attribute name (once).
class CertificateValueEditor : public RowValueEditor
{
    Q_OBJECT
public:
    using RowValueEditor::RowValueEditor;

protected:
    QString textOf(const std::optional<QByteArray> &bytes) const override;
    std::optional<QVariant> openDialogBox(QWidget *cellWindow) override;
    DialogEnd editBytes(QWidget *, const std::optional<QByteArray> &, std::optional<QByteArray> *) override
    {
        return DialogEnd::Cancel;
    }
};

} // namespace ombrel::valueeditor::ui
