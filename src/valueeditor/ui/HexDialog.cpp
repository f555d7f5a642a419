#include "valueeditor/ui/HexDialog.h"

#include "messagebox/Messages.h"
#include "util/AtomicFileWriter.h"
#include "util/ui/SWTResourceManager.h"
#include "valueeditor/common/BinaryValueTexts.h"

#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace ombrel::valueeditor::ui {

namespace {

HexDialog::FileChooser &fileChooser()
{
    static HexDialog::FileChooser chooser;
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

void HexDialog::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

HexDialog::HexDialog(QWidget *parent, const std::optional<QByteArray> &data)
    : HexDialog(parent, data, QStringLiteral("File/Hex Dialog"))
{
}

HexDialog::HexDialog(QWidget *parent, const std::optional<QByteArray> &data, const QString &title)
    : DialogBase(parent)
    , m_currentData(data)
    , m_hexText(new QPlainTextEdit(dialogArea()))
    , m_forms(new QWidget(dialogArea()))
{
    setWindowTitle(title);
    setWindowIcon(util::ui::SWTResourceManager::getImage(QString(), QStringLiteral("images/FileEditor_16x16.gif")));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(dialogArea());
    auto *intro = new QLabel(
        QStringLiteral("Please use this editor to upload/download the file data. Ldap stores the file data in bytes, "
                       "this editor converts the file data into bytes for upload and bytes to files for download."),
        dialogArea());
    intro->setWordWrap(true);
    intro->setMinimumWidth(469);
    layout->addWidget(intro);
    m_hexText->setObjectName(QStringLiteral("hexText"));
    m_hexText->setReadOnly(true);
    m_hexText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_hexText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_hexText->setMinimumSize(500, 200);
    if (m_currentData)
        m_hexText->setPlainText(toFormattedHex(*m_currentData));
    layout->addWidget(m_hexText, 1);
    layout->addWidget(m_forms);
    m_forms->hide();

    createButton(LOAD_BUTTON_ID, QStringLiteral("Load From File.."), false);
    createButton(SAVE_BUTTON_ID, QStringLiteral("Save to File.."), false);
    createButton(CLEAR_BUTTON_ID, QStringLiteral("Clear"), false);
    createButton(OK, QStringLiteral("OK"), false);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
}

QString HexDialog::toFormattedHex(const QByteArray &bytes)
{
    return common::BinaryValueTexts::toFormattedHex(bytes);
}

void HexDialog::buttonPressed(int id)
{
    switch (id) {
    case OK:
        m_returnData = m_currentData;
        done(OK);
        break;
    case LOAD_BUTTON_ID:
        load();
        break;
    case SAVE_BUTTON_ID:
        save();
        break;
    case CLEAR_BUTTON_ID:
        m_hexText->setPlainText(QString());
        m_currentData.reset();
        break;
    default:
        m_returnData.reset();
        DialogBase::buttonPressed(id);
        break;
    }
}

void HexDialog::load()
{
    const QString path = chooseFile(this, QStringLiteral("Load Data"), false);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tellError(QStringLiteral("Can't read file %1: %2").arg(path, file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        tellError(QStringLiteral("Can't read file %1: %2").arg(path, file.errorString()));
        return;
    }
    m_currentData = bytes;
    m_hexText->setPlainText(toFormattedHex(bytes));
    setDataValues(m_currentData);
}

void HexDialog::save()
{
    const QString path = chooseFile(this, QStringLiteral("Save Data"), true);
    if (path.isEmpty())
        return;
    QString cause;
    if (!util::AtomicFileWriter::write(path, m_currentData.value_or(QByteArray()), &cause)) {
        tellError(QStringLiteral("Can't write to file %1: %2").arg(path, cause));
        return;
    }
}

} // namespace ombrel::valueeditor::ui
