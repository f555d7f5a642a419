#pragma once

#include "messagebox/ui/DialogBase.h"

#include <QByteArray>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ombrel::valueeditor::ui {

// "Image Editor": the stored image on "Current Image" (with "Save..."), a new one chosen on
// "New Image" (file name field and "Browse..."), both previewed within 400 x 400 with type,
// size, width and height. OK hands back the new image in the required format (JPEG): a JPEG
// file byte for byte, any other image re-encoded. A conversion that fails is reported and the
// dialog stays open.
class ImageDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT

public:
    static constexpr int CURRENT_TAB = 0;
    static constexpr int NEW_TAB = 1;

    // Asks for a file (title "Select Image" or "Save Image"); "" for none. Tests set their own.
    using FileChooser = std::function<QString(QWidget *parent, const QString &title, bool save)>;
    static void setFileChooser(FileChooser chooser);

    ImageDialog(QWidget *parent, const std::optional<QByteArray> &current, int requiredImageType);

    std::optional<QByteArray> getNewImageRawData() const { return m_newImageRawDataInRequiredFormat; }

    void updateCurrentImageGroup();
    void updateNewImageGroup();

protected:
    void buttonPressed(int id) override;

private:
    struct Group
    {
        QLabel *image = nullptr;
        QLineEdit *type = nullptr;
        QLineEdit *size = nullptr;
        QLineEdit *width = nullptr;
        QLineEdit *height = nullptr;
    };
    QWidget *createTab(const QString &title, const QString &prefix, Group *group);
    void showImage(Group &group, const QByteArray &bytes, const QString &typeSuffixFor);
    void saveCurrent();
    void browse();

    std::optional<QByteArray> m_currentImageRawData;
    int m_requiredImageType;
    std::optional<QByteArray> m_newImageRawData;
    std::optional<QByteArray> m_newImageRawDataInRequiredFormat;
    bool m_newImageShown = false;

    QTabWidget *m_tabFolder;
    Group m_current;
    Group m_new;
    QPushButton *m_currentImageSaveButton = nullptr;
    QLineEdit *m_newImageFilenameText = nullptr;
    QPushButton *m_newImageBrowseButton = nullptr;
    QPushButton *m_okButton = nullptr;
};

} // namespace ombrel::valueeditor::ui
