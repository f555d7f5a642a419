#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace ombrel::shell::ui {

// The widget set-up the two page set-up windows (printing and PDF) share: the window's frame
// with its three tabs, the section headings and pictures, and the sections both tabs show
// alike. Each window connects the controls to the record it edits.
class PageSetupLayout
{
public:
    PageSetupLayout() = delete;

    // The window's fixed size.
    static QSize initialSize();
    // A section heading with its separator line.
    static QWidget *sectionHeading(const QString &text, const QColor &colour, QWidget *parent);
    static QColor headingColour();
    // The pictures of the orientations and of a page with margins.
    static QPixmap portraitPicture();
    static QPixmap landscapePicture();
    static QPixmap marginsPicture();
    static QLabel *pictureLabel(const QPixmap &pixmap, QWidget *parent);

    // Title, not modal, the fixed size, the tabs "Page", "Margins" and "Header/Footer", and
    // OK (the default button) and Cancel.
    static void frame(QDialog *window, const QString &title, QWidget *pageTab, QWidget *marginsTab,
                      QWidget *headerFooterTab);

    // The "Orientation" section: a picture above each of "Portrait" and "Landscape", checked
    // as the record says (both buttons share one parent, so one clears the other; a record
    // with neither set shows neither).
    struct Orientation
    {
        QRadioButton *portrait = nullptr;
        QRadioButton *landscape = nullptr;
    };
    static Orientation addOrientation(QVBoxLayout *content, QWidget *tab, const QColor &headingColour, bool portrait,
                                      bool landscape);
    // A paper section: its heading, then "Paper size:" and a drop-down of the names with
    // `current` selected (none when it is not among them). Each item shows its name as a
    // user reads it ("_11X17" as "11X17") and keeps the stored name as its data: read the
    // choice with currentData(), never with currentText().
    static QComboBox *addPaperSize(QVBoxLayout *content, QWidget *tab, const QString &heading,
                                   const QStringList &names, const QString &current);
    // The margins around the picture of a page: top above, left and right beside, bottom below.
    static void addMargins(QGridLayout *grid, QWidget *tab, QWidget *top, QWidget *right, QWidget *bottom,
                           QWidget *left);
    // A header or footer section: its heading, "Left:", "Middle:" and "Right:" over the three
    // fields, and the check box under them.
    static void addHeaderFooter(QVBoxLayout *content, QWidget *tab, const QString &heading, QLineEdit *left,
                                QLineEdit *middle, QLineEdit *right, QCheckBox *check);
};

} // namespace ombrel::shell::ui
