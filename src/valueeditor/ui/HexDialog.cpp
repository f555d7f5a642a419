#include "valueeditor/ui/HexDialog.h"

#include "messagebox/Messages.h"
#include "util/AtomicFileWriter.h"
#include "util/UiThread.h"
#include "util/WorkerPool.h"
#include "util/ui/SWTResourceManager.h"
#include "valueeditor/common/BinaryValueTexts.h"
#include "valueeditor/common/ImageTexts.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ombrel::valueeditor::ui {

using common::BinaryValueTexts;

// The rows of the dump, each made when the view asks for it.
class HexDumpModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void setBytes(const QByteArray &bytes)
    {
        beginResetModel();
        m_bytes = bytes;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(BinaryValueTexts::formattedHexLineCount(m_bytes.size()));
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        return BinaryValueTexts::formattedHexLine(m_bytes, index.row());
    }

private:
    QByteArray m_bytes;
};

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

// The dump's view: copying takes the selected rows as text, as from the text it shows.
class DumpView : public QListView
{
public:
    using QListView::QListView;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event != QKeySequence::Copy) {
            QListView::keyPressEvent(event);
            return;
        }
        QModelIndexList rows = selectionModel()->selectedRows();
        std::sort(rows.begin(), rows.end());
        QStringList lines;
        for (const QModelIndex &row : std::as_const(rows))
            lines.append(row.data().toString());
        if (!lines.isEmpty())
            QApplication::clipboard()->setText(lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
    }
};

} // namespace

void HexDialog::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

HexDialog::HexDialog(QWidget *parent, const std::optional<QByteArray> &data)
    : HexDialog(parent, data, QStringLiteral("File/Hex Dialog"))
{
}

HexDialog::HexDialog(QWidget *parent, const std::optional<QByteArray> &data, const QString &title)
    : DialogBase(parent)
    , m_currentData(data)
    , m_hexText(new DumpView(dialogArea()))
    , m_dump(new HexDumpModel(this))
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
    m_hexText->setModel(m_dump);
    m_hexText->setUniformItemSizes(true);
    m_hexText->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_hexText->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_hexText->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_hexText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_hexText->setMinimumSize(500, 200);
    layout->addWidget(m_hexText, 1);
    layout->addWidget(m_forms);
    m_forms->hide();
    showData();

    createButton(LOAD_BUTTON_ID, QStringLiteral("Load From File.."), false);
    createButton(SAVE_BUTTON_ID, QStringLiteral("Save to File.."), false);
    createButton(CLEAR_BUTTON_ID, QStringLiteral("Clear"), false);
    createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
}

QString HexDialog::toFormattedHex(const QByteArray &bytes)
{
    return BinaryValueTexts::toFormattedHex(bytes);
}

QString HexDialog::dumpText() const
{
    QStringList lines;
    for (int row = 0; row < m_dump->rowCount(); ++row)
        lines.append(m_dump->index(row).data().toString());
    return lines.join(QLatin1Char('\n'));
}

void HexDialog::showData()
{
    m_dump->setBytes(m_currentData.value_or(QByteArray()));
}

void HexDialog::buttonPressed(int id)
{
    // While a file is read only Cancel (and the close box) act: the bytes are not known yet.
    if (m_loading && id != CANCEL)
        return;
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
        m_currentData.reset();
        showData();
        setDataValues(m_currentData);
        break;
    default:
        m_returnData.reset();
        DialogBase::buttonPressed(id);
        break;
    }
}

void HexDialog::setLoading(bool loading)
{
    m_loading = loading;
    for (int id : {LOAD_BUTTON_ID, SAVE_BUTTON_ID, CLEAR_BUTTON_ID, int(OK)}) {
        if (QPushButton *button = getButton(id))
            button->setEnabled(!loading);
    }
}

void HexDialog::load()
{
    const QString path = chooseFile(this, QStringLiteral("Load Data"), false);
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    if (info.isFile() && info.size() > LARGE_FILE_BYTES) {
        const int answer = messagebox::Messages::current()->ask(
            QStringLiteral("Load Data"),
            QStringLiteral("The file %1 is %2. Loading and showing a file this large takes a while. Load it?")
                .arg(path, common::ImageTexts::getSizeString(info.size())),
            {QStringLiteral("Yes"), QStringLiteral("No")});
        if (answer != 0) {
            Q_EMIT loadFinished();
            return;
        }
    }
    setLoading(true);
    // The read may wait (a slow or remote file system): it runs on a worker, never here.
    QPointer<HexDialog> guard(this);
    util::startOnWorker([guard, path] {
        QFile file(path);
        std::optional<QByteArray> bytes;
        QString error;
        if (!file.open(QIODevice::ReadOnly)) {
            error = file.errorString();
        } else {
            bytes = file.readAll();
            if (file.error() != QFileDevice::NoError) {
                error = file.errorString();
                bytes.reset();
            }
        }
        util::postToUi(guard, [guard, path, bytes = std::move(bytes), error] {
            if (guard)
                guard->loaded(path, bytes, error);
        });
    });
}

void HexDialog::loaded(const QString &path, const std::optional<QByteArray> &bytes, const QString &error)
{
    setLoading(false);
    if (!bytes) {
        tellError(QStringLiteral("Can't read file %1: %2").arg(path, error));
    } else {
        m_currentData = bytes;
        showData();
        setDataValues(m_currentData);
    }
    Q_EMIT loadFinished();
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
