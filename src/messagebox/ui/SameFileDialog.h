#pragma once

#include "DialogBase.h"

class QLabel;
class QLineEdit;

namespace ombrel::messagebox::ui {

// "DN Conflict": asks for a new RDN value when an entry would land on its own DN, with a
// live preview of the resulting DN: firstPart "=" value "," parentDn, the value escaped as a
// DN value (RFC 4514). Editing the value disables OK with "Names cannot be empty" for an
// empty value and with "You must use a different name" when the preview equals the taken DN
// exactly; OK starts enabled. Return codes: "OK" 0 (default), "Cancel" 1 (also Escape and
// the close box), the third button (labelled by the caller) 7.
class SameFileDialog : public DialogBase
{
    Q_OBJECT
public:
    static constexpr int CANCEL_ALL = 7;

    SameFileDialog(QWidget *parent, const QString &cancelAllButtonString);

    // Set by the caller before the dialog opens.
    void setLabelText(const QString &text) { labelText = text; }
    void setTextString(const QString &text) { textString = text; }
    void setFirstPart(const QString &text) { firstPart = text; }
    void setParentDn(const QString &text) { parentDn = text; }
    void setBeforeDn(const QString &text) { beforeDn = text; }
    // After the dialog closed: the value entered and the DN it gives.
    QString getTextString() const { return textString; }
    QString getPreviewString() const { return previewString; }

    int exec() override;

    void showDnPreview();
    void disableEnableOkButton();

private:
    void create();

    QString cancelAllButtonString;
    QString labelText = QStringLiteral("");
    QString textString = QStringLiteral("");
    QString firstPart = QStringLiteral("");
    QString parentDn = QStringLiteral("");
    QString beforeDn = QStringLiteral("");
    QString previewString = QStringLiteral("");
    QLineEdit *text = nullptr;
    QLineEdit *text_1 = nullptr;
    QLabel *errorLabel = nullptr;
};

} // namespace ombrel::messagebox::ui
