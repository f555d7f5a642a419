#include "valueeditor/dialog/certificate/ui/CertificateDialog.h"

#include "messagebox/Messages.h"
#include "util/AtomicFileWriter.h"
#include "util/ui/SWTResourceManager.h"
#include "valueeditor/dialog/certificate/Messages.h"
#include "valueeditor/dialog/certificate/ui/CertificateInfoComposite.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::valueeditor::dialog::certificate::ui {

namespace {

CertificateDialog::FileChooser &fileChooser()
{
    static CertificateDialog::FileChooser chooser;
    return chooser;
}

QString chooseFile(QWidget *parent, const QString &title, bool save)
{
    if (fileChooser())
        return fileChooser()(parent, title, save);
    return save ? QFileDialog::getSaveFileName(parent, title) : QFileDialog::getOpenFileName(parent, title);
}

void tellError(const QString &text)
{
    messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error, QStringLiteral("Error"), text);
}

} // namespace

void CertificateDialog::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

const QString &CertificateDialog::DIALOG_TITLE()
{
    static const QString title = Messages::getString(QStringLiteral("CertificateDialog.CertificateDialog"));
    return title;
}

CertificateDialog::CertificateDialog(QWidget *parent, const std::optional<QByteArray> &data)
    : DialogBase(parent)
    , m_currentData(data)
    , m_view(new CertificateInfoComposite(dialogArea()))
    , m_binary(new QCheckBox(
          QStringLiteral("Force binary when saving to directory (This option will append ;binary to the attribute name)"),
          dialogArea()))
{
    setWindowTitle(DIALOG_TITLE());
    setWindowIcon(util::ui::SWTResourceManager::getImage(QString(), QStringLiteral("images/Certificate_16x16.gif")));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(dialogArea());
    m_view->setMinimumSize(600, 450);
    layout->addWidget(m_view, 1);
    m_binary->setObjectName(QStringLiteral("forceBinary"));
    m_binary->setToolTip(QStringLiteral(
        "Some directories require ;binary added to the attribute name \nfor e.g 'userCertificate;binary' if you are "
        "getting an error \nwhile loading certificate to directory try again with this \noption selected."));
    connect(m_binary, &QCheckBox::toggled, this, [this](bool on) { m_binarySelected = on; });
    layout->addWidget(m_binary);
    if (m_currentData && !m_currentData->isEmpty())
        updateInput();

    createButton(LOAD_BUTTON_ID, Messages::getString(QStringLiteral("CertificateDialog.LoadCertificateButton")), false);
    createButton(SAVE_BUTTON_ID, Messages::getString(QStringLiteral("CertificateDialog.SaveCertificateButton")), false);
    createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
}

bool CertificateDialog::updateInput()
{
    bool parsed = false;
    try {
        const certhelpers::X509Certificate cert = certhelpers::X509Certificate::fromData(m_currentData.value_or(QByteArray()));
        if (!cert.isNull()) {
            m_currentCertificate = cert;
            m_currentData = cert.getEncoded();
            m_view->setInput({cert});
            parsed = true;
        }
    } catch (const std::exception &) {
        parsed = false;
    }
    if (QPushButton *ok = getButton(OK))
        ok->setEnabled(parsed);
    return parsed;
}

void CertificateDialog::buttonPressed(int id)
{
    if (id == OK) {
        m_returnData = m_currentData;
        done(OK);
    } else if (id == LOAD_BUTTON_ID) {
        const QString path = chooseFile(this, Messages::getString(QStringLiteral("CertificateDialog.LoadCertificate")), false);
        if (path.isEmpty())
            return;
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            tellError(QStringLiteral("Can't read file %1: %2")
                          .arg(path, file.errorString().isEmpty() ? QStringLiteral("not a file") : file.errorString()));
            return;
        }
        m_currentData = file.readAll();
        updateInput();
    } else if (id == SAVE_BUTTON_ID) {
        const QString path = chooseFile(this, Messages::getString(QStringLiteral("CertificateDialog.SaveCertificate")), true);
        if (path.isEmpty())
            return;
        QFileInfo(path).dir().mkpath(QStringLiteral("."));
        QString cause;
        if (!util::AtomicFileWriter::write(path, m_currentData.value_or(QByteArray()), &cause))
            tellError(QStringLiteral("Can't write to file %1: %2").arg(path, cause));
    } else {
        m_returnData.reset();
        DialogBase::buttonPressed(id);
    }
}

} // namespace ombrel::valueeditor::dialog::certificate::ui
