#pragma once

#include "certhelpers/X509Certificate.h"
#include "messagebox/ui/DialogBase.h"

#include <QByteArray>

#include <functional>
#include <optional>

class QCheckBox;

namespace ombrel::valueeditor::dialog::certificate::ui {

class CertificateInfoComposite;

// "Certificate Editor": the value in the certificate view, "Load Certificate..." (PEM or DER;
// a file that is no certificate disables OK), "Save Certificate...", and the option that
// makes the editor append ";binary" to the attribute name. OK hands back the DER of the
// certificate shown (or the initial bytes when they never parsed). Files that cannot be read
// or written are named in an error box with the reason.
class CertificateDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT

public:
    static constexpr int LOAD_BUTTON_ID = 9998;
    static constexpr int SAVE_BUTTON_ID = 9999;
    // The window title: the catalogue's text for "CertificateDialog.CertificateDialog", read once.
    static const QString &DIALOG_TITLE();

    using FileChooser = std::function<QString(QWidget *parent, const QString &title, bool save)>;
    static void setFileChooser(FileChooser chooser);

    CertificateDialog(QWidget *parent, const std::optional<QByteArray> &data);

    std::optional<QByteArray> getData() const { return m_returnData; }
    bool isBinarySelected() const { return m_binarySelected; }
    CertificateInfoComposite *view() const { return m_view; }
    QCheckBox *binaryCheckBox() const { return m_binary; }

protected:
    void buttonPressed(int id) override;

private:
    bool updateInput();

    std::optional<QByteArray> m_currentData;
    std::optional<QByteArray> m_returnData;
    certhelpers::X509Certificate m_currentCertificate;
    CertificateInfoComposite *m_view;
    QCheckBox *m_binary;
    bool m_binarySelected = false;
};

} // namespace ombrel::valueeditor::dialog::certificate::ui
