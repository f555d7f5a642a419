#include "valueeditor/ui/ImageDialog.h"

#include "messagebox/Messages.h"
#include "util/AtomicFileWriter.h"
#include "valueeditor/common/ImageTexts.h"
#include "valueeditor/common/Messages.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ombrel::valueeditor::ui {

using common::ImageTexts;
using common::Messages;

namespace {

// The dialog's text under "ImageDialog." + name in the value-editor catalogue.
QString imageDialogText(const char *name)
{
    return Messages::getString(QStringLiteral("ImageDialog.") + QLatin1String(name));
}

ImageDialog::FileChooser &imageFileChooser()
{
    static ImageDialog::FileChooser chooser;
    return chooser;
}

QLineEdit *infoText(QWidget *parent, const QString &name)
{
    auto *text = new QLineEdit(parent);
    text->setObjectName(name);
    text->setReadOnly(true);
    text->setFrame(false);
    return text;
}

void clearGroup(QLabel *image, const QString &label, QLineEdit *type, const QString &typeText,
                QLineEdit *size, const QString &sizeText, QLineEdit *width, QLineEdit *height)
{
    image->setPixmap(QPixmap());
    image->setText(label);
    type->setText(typeText);
    size->setText(sizeText);
    width->setText(QStringLiteral("-"));
    height->setText(QStringLiteral("-"));
}

} // namespace

void ImageDialog::setFileChooser(FileChooser chooser) { imageFileChooser() = std::move(chooser); }

ImageDialog::ImageDialog(QWidget *parent, const std::optional<QByteArray> &current, int requiredImageType)
    : DialogBase(parent)
    , m_currentImageRawData(current)
    , m_requiredImageType(requiredImageType)
    , m_tabFolder(new QTabWidget(dialogArea()))
{
    setWindowTitle(imageDialogText("ImageEditor"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(dialogArea());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabFolder->setObjectName(QStringLiteral("tabFolder"));
    layout->addWidget(m_tabFolder);

    if (m_currentImageRawData && !m_currentImageRawData->isEmpty()) {
        QWidget *page = createTab(imageDialogText("CurrentImage"), QStringLiteral("currentImage"), &m_current);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        m_currentImageSaveButton = new QPushButton(imageDialogText("Save"), page);
        m_currentImageSaveButton->setObjectName(QStringLiteral("currentImageSaveButton"));
        m_currentImageSaveButton->setAutoDefault(false);
        connect(m_currentImageSaveButton, &QPushButton::clicked, this, &ImageDialog::saveCurrent);
        row->addWidget(m_currentImageSaveButton);
        static_cast<QVBoxLayout *>(page->layout())->addLayout(row);
    }
    QWidget *page = createTab(imageDialogText("NewImage"), QStringLiteral("newImage"), &m_new);
    auto *row = new QHBoxLayout;
    m_newImageFilenameText = new QLineEdit(page);
    m_newImageFilenameText->setObjectName(QStringLiteral("newImageFilenameText"));
    row->addWidget(m_newImageFilenameText, 1);
    m_newImageBrowseButton = new QPushButton(imageDialogText("Browse"), page);
    m_newImageBrowseButton->setObjectName(QStringLiteral("newImageBrowseButton"));
    m_newImageBrowseButton->setAutoDefault(false);
    row->addWidget(m_newImageBrowseButton);
    static_cast<QVBoxLayout *>(page->layout())->addLayout(row);
    connect(m_newImageFilenameText, &QLineEdit::textChanged, this, &ImageDialog::updateNewImageGroup);
    connect(m_newImageBrowseButton, &QPushButton::clicked, this, &ImageDialog::browse);

    // OK is the default button: Return in a field gives the value back, as Return in a cell does.
    m_okButton = createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    connect(m_tabFolder, &QTabWidget::currentChanged, this, [this] {
        updateCurrentImageGroup();
        updateNewImageGroup();
    });
    updateCurrentImageGroup();
    updateNewImageGroup();
    if (!m_currentImageSaveButton)
        m_newImageBrowseButton->setFocus();
}

QWidget *ImageDialog::createTab(const QString &title, const QString &prefix, Group *group)
{
    auto *page = new QWidget(m_tabFolder);
    auto *layout = new QVBoxLayout(page);
    group->image = new QLabel(page);
    group->image->setObjectName(prefix + QStringLiteral("Label"));
    group->image->setAlignment(Qt::AlignCenter);
    group->image->setFrameShape(QFrame::Box);
    group->image->setMinimumSize(ImageTexts::MAX_WIDTH + 12, ImageTexts::MAX_HEIGHT + 12);
    layout->addWidget(group->image, 1);
    auto *grid = new QGridLayout;
    const QStringList labels = {imageDialogText("ImageType"), imageDialogText("ImageSize"),
                                imageDialogText("ImageWidth"), imageDialogText("ImageHeight")};
    QLineEdit **fields[] = {&group->type, &group->size, &group->width, &group->height};
    const QStringList names = {QStringLiteral("TypeText"), QStringLiteral("SizeText"), QStringLiteral("WidthText"),
                               QStringLiteral("HeightText")};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(labels[i], page), i, 0);
        *fields[i] = infoText(page, prefix + names[i]);
        grid->addWidget(*fields[i], i, 1);
    }
    layout->addLayout(grid);
    m_tabFolder->addTab(page, title);
    return page;
}

// Shows the preview and facts of image bytes. An image too large to decode says so with its
// size in the preview's place; its type, size and pixel counts are shown all the same.
void ImageDialog::showImage(Group &group, const QByteArray &bytes, const QString &typeSuffixFor)
{
    const std::optional<ImageTexts::ImageFacts> facts = ImageTexts::readImage(bytes);
    if (!facts) {
        clearGroup(group.image, imageDialogText("UnsupportedFormatSpaces"), group.type,
                   imageDialogText("UnsupportedFormat"), group.size, ImageTexts::getSizeString(bytes.size()), group.width, group.height);
        return;
    }
    if (facts->tooLarge) {
        group.image->setPixmap(QPixmap());
        group.image->setText(ImageTexts::tooLargeText(facts->size));
    } else {
        const QSize preview = ImageTexts::previewSize(facts->image.size());
        group.image->setText(QString());
        group.image->setPixmap(
            QPixmap::fromImage(facts->image.scaled(preview, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }
    QString typeText = ImageTexts::getImageType(facts->type);
    if (!typeSuffixFor.isEmpty())
        typeText += Messages::format(QStringLiteral("ImageDialog.WillBeConverted"), {typeSuffixFor});
    group.type->setText(typeText);
    group.size->setText(ImageTexts::getSizeString(bytes.size()));
    group.width->setText(Messages::format(QStringLiteral("ImageDialog.Pixel"), {QString::number(facts->size.width())}));
    group.height->setText(Messages::format(QStringLiteral("ImageDialog.Pixel"), {QString::number(facts->size.height())}));
}

void ImageDialog::updateCurrentImageGroup()
{
    if (!m_currentImageSaveButton)
        return;
    showImage(m_current, *m_currentImageRawData, QString());
    m_currentImageSaveButton->setEnabled(!m_currentImageRawData->isEmpty());
}

void ImageDialog::updateNewImageGroup()
{
    m_newImageShown = false;
    const QString path = m_newImageFilenameText->text();
    if (path.isEmpty()) {
        m_newImageRawData.reset();
        clearGroup(m_new.image, imageDialogText("NoImageSelected"), m_new.type, QStringLiteral("-"), m_new.size,
                   QStringLiteral("-"), m_new.width, m_new.height);
    } else {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            m_newImageRawData.reset();
            clearGroup(m_new.image, imageDialogText("ErrorFileNotFound"), m_new.type, QStringLiteral("-"),
                       m_new.size, QStringLiteral("-"), m_new.width, m_new.height);
        } else {
            m_newImageRawData = file.readAll();
            if (file.error() != QFileDevice::NoError) {
                clearGroup(m_new.image, Messages::format(QStringLiteral("ImageDialog.CantReadFile"), {file.errorString()}),
                           m_new.type, QStringLiteral("-"), m_new.size, QStringLiteral("-"), m_new.width, m_new.height);
                m_newImageRawData.reset();
            } else if (!m_newImageRawData->isEmpty()) {
                const std::optional<ImageTexts::ImageFacts> facts = ImageTexts::readImage(*m_newImageRawData);
                const bool converted = facts && facts->type != m_requiredImageType;
                showImage(m_new, *m_newImageRawData,
                          converted ? ImageTexts::getImageType(m_requiredImageType) : QString());
                // An image too large to decode can be stored only as it is, in the required format.
                m_newImageShown = facts && (!facts->tooLarge || !converted);
            } else {
                clearGroup(m_new.image, imageDialogText("UnsupportedFormatSpaces"), m_new.type,
                           imageDialogText("UnsupportedFormat"), m_new.size, ImageTexts::getSizeString(0), m_new.width,
                           m_new.height);
            }
        }
    }
    m_okButton->setEnabled(m_newImageShown);
}

void ImageDialog::saveCurrent()
{
    const QString path = imageFileChooser() ? imageFileChooser()(this, imageDialogText("SaveImage"), true)
                                       : QFileDialog::getSaveFileName(this, imageDialogText("SaveImage"), QString(),
                                                                      QStringLiteral("*.jpg"));
    if (path.isEmpty() || !m_currentImageRawData)
        return;
    QString cause;
    if (!util::AtomicFileWriter::write(path, *m_currentImageRawData, &cause)) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error,
                                                imageDialogText("CantWriteFile"),
                                                QStringLiteral("%1: %2").arg(path, cause));
    }
}

void ImageDialog::browse()
{
    const QString path = imageFileChooser() ? imageFileChooser()(this, imageDialogText("SelectImage"), false)
                                       : QFileDialog::getOpenFileName(this, imageDialogText("SelectImage"),
                                                                      m_newImageFilenameText->text());
    if (!path.isEmpty())
        m_newImageFilenameText->setText(path);
}

void ImageDialog::buttonPressed(int id)
{
    if (id == OK) {
        if (!m_newImageRawData || !m_newImageShown)
            return;
        const std::optional<QByteArray> converted = ImageTexts::toRequiredFormat(*m_newImageRawData, m_requiredImageType);
        if (!converted) {
            // Nothing is stored: the user is told and may choose another file or cancel.
            messagebox::Messages::current()->notify(
                messagebox::Messages::Severity::Error, imageDialogText("ImageEditor"),
                QStringLiteral("The image %1 cannot be converted to %2.")
                    .arg(m_newImageFilenameText->text(), ImageTexts::getImageType(m_requiredImageType)));
            return;
        }
        m_newImageRawDataInRequiredFormat = converted;
        done(OK);
        return;
    }
    m_newImageRawDataInRequiredFormat.reset();
    DialogBase::buttonPressed(id);
}

} // namespace ombrel::valueeditor::ui
