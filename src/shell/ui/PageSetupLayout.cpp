/*
 * Builds the widgets the page set-up windows have in common and hands back the ones a window must
 * connect itself. A window first fills its tabs through the add functions, which put the stored
 * values into the controls, and then passes the finished tabs to frame(), which adopts them and
 * installs the outer layout. Because the values are set before the window connects its handlers,
 * the initial set-up writes nothing to the edited record. Nothing is kept between calls; Qt's
 * parent-child tree owns the widgets.
 */
#include "PageSetupLayout.h"

#include "shell/OmbrelMainApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ombrel::shell::ui {

namespace {

// A sheet outline in the given size with a few lines of "text" on it.
QPixmap pageSetupSketch(int width, int height, int margin)
{
    QPixmap pixmap(width, height);
    // A new pixmap holds undefined pixels, so it has to be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    // A one-pixel outline covers one pixel more than the given width and height, so the minus 1
    // keeps the right and bottom edges inside the pixmap.
    p.drawRect(0, 0, width - 1, height - 1);
    p.setPen(QColor(49, 106, 197));
    // With height 31 and margin 4 the lines fall at y = 5, 8, ... 26, eight in all.
    for (int y = margin + 1; y < height - margin; y += 3)
        p.drawLine(margin, y, width - 1 - margin, y);
    return pixmap;
}

} // namespace

QSize PageSetupLayout::initialSize()
{
    // frame() fixes the window at this size, so the contents of every tab have to fit into it.
    return OmbrelMainApp::windowsPlatform() ? QSize(500, 467) : QSize(600, 567);
}

QColor PageSetupLayout::headingColour()
{
    return QColor(49, 106, 197);
}

QWidget *PageSetupLayout::sectionHeading(const QString &text, const QColor &colour, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text, row);
    QPalette palette = label->palette();
    // WindowText is the role a label draws its text with; the other palette roles stay as
    // inherited.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    auto *line = new QFrame(row);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(label);
    // The stretch gives the separator all the width the label leaves over.
    layout->addWidget(line, 1);
    return row;
}

QPixmap PageSetupLayout::portraitPicture()
{
    return pageSetupSketch(25, 31, 4);
}

QPixmap PageSetupLayout::landscapePicture()
{
    return pageSetupSketch(31, 23, 4);
}

QPixmap PageSetupLayout::marginsPicture()
{
    QPixmap pixmap = pageSetupSketch(92, 126, 14);
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(200, 60, 60), 1, Qt::DashLine));
    // The dashed frame spans x 12 to 79 and y 12 to 113, which leaves 12 pixels on every side of
    // the 92 x 126 picture and 2 pixels between it and the ends of the text lines.
    p.drawRect(12, 12, 92 - 25, 126 - 25);
    return pixmap;
}

QLabel *PageSetupLayout::pictureLabel(const QPixmap &pixmap, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap);
    // Pinned to the picture's size so that a layout cannot stretch the label.
    label->setFixedSize(pixmap.size());
    return label;
}

void PageSetupLayout::frame(QDialog *window, const QString &title, QWidget *pageTab, QWidget *marginsTab,
                            QWidget *headerFooterTab)
{
    window->setWindowTitle(title);
    // Holds for a window opened with show(); exec() would make it modal all the same.
    window->setModal(false);
    window->setFixedSize(initialSize());

    auto *tabs = new QTabWidget(window);
    // addTab() reparents the page, so the tabs may be created without a parent.
    tabs->addTab(pageTab, QStringLiteral("Page"));
    tabs->addTab(marginsTab, QStringLiteral("Margins"));
    tabs->addTab(headerFooterTab, QStringLiteral("Header/Footer"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, window);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // accept() is virtual, so a window that overrides it gets its own version called and can
    // refuse to close.
    QObject::connect(buttons, &QDialogButtonBox::accepted, window, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::reject);

    auto *layout = new QVBoxLayout(window);
    layout->addWidget(tabs, 1);
    layout->addWidget(buttons);
}

PageSetupLayout::Orientation PageSetupLayout::addOrientation(QVBoxLayout *content, QWidget *tab,
                                                             const QColor &headingColour, bool portrait,
                                                             bool landscape)
{
    content->addWidget(sectionHeading(QStringLiteral("Orientation"), headingColour, tab));
    auto *grid = new QGridLayout;
    Orientation buttons;
    buttons.portrait = new QRadioButton(QStringLiteral("Portrait"), tab);
    buttons.portrait->setObjectName(QStringLiteral("portraitButton"));
    buttons.landscape = new QRadioButton(QStringLiteral("Landscape"), tab);
    buttons.landscape->setObjectName(QStringLiteral("landscapeButton"));
    grid->addWidget(pictureLabel(portraitPicture(), tab), 0, 0, Qt::AlignBottom | Qt::AlignHCenter);
    grid->addWidget(pictureLabel(landscapePicture(), tab), 0, 1, Qt::AlignBottom | Qt::AlignHCenter);
    grid->addWidget(buttons.portrait, 1, 0);
    grid->addWidget(buttons.landscape, 1, 1);
    // Column 2 is empty and soaks up the spare width, keeping both choices at the left.
    grid->setColumnStretch(2, 1);
    content->addLayout(grid);
    buttons.portrait->setChecked(portrait);
    // Portrait wins when a record has both flags set: checking Landscape as well would clear
    // Portrait, since the two exclude each other.
    buttons.landscape->setChecked(landscape && !portrait);
    return buttons;
}

QComboBox *PageSetupLayout::addPaperSize(QVBoxLayout *content, QWidget *tab, const QString &heading,
                                         const QStringList &names, const QString &current)
{
    content->addWidget(sectionHeading(heading, headingColour(), tab));
    auto *row = new QHBoxLayout;
    auto *combo = new QComboBox(tab);
    combo->setObjectName(QStringLiteral("paperSizeCombo"));
    // A stored name cannot start with a digit, so the 11 x 17 inch paper is stored "_11X17";
    // the list shows it without the underscore.
    for (const QString &name : names)
        combo->addItem(name.startsWith(QLatin1Char('_')) ? name.mid(1) : name, name);
    // Items are added in the order of the names, so an index in the list is also the index in the
    // combo box. An unknown name gives -1, which clears the selection that adding the first item
    // made.
    combo->setCurrentIndex(names.indexOf(current));
    row->addWidget(new QLabel(QStringLiteral("Paper size:"), tab));
    row->addWidget(combo);
    row->addStretch(1);
    content->addLayout(row);
    return combo;
}

void PageSetupLayout::addMargins(QGridLayout *grid, QWidget *tab, QWidget *top, QWidget *right, QWidget *bottom,
                                 QWidget *left)
{
    // The returned box has no parent yet. Adding it to the tab's grid hands over the layout and
    // makes the tab the parent of the field inside, which the caller may have created without one.
    const auto labelled = [tab](const QString &text, QWidget *field) {
        auto *box = new QVBoxLayout;
        box->addWidget(new QLabel(text, tab));
        box->addWidget(field);
        return box;
    };
    grid->addLayout(labelled(QStringLiteral("Top:"), top), 0, 1, Qt::AlignHCenter);
    grid->addLayout(labelled(QStringLiteral("Left:"), left), 1, 0, Qt::AlignVCenter);
    grid->addWidget(pictureLabel(marginsPicture(), tab), 1, 1, Qt::AlignCenter);
    grid->addLayout(labelled(QStringLiteral("Right:"), right), 1, 2, Qt::AlignVCenter);
    grid->addLayout(labelled(QStringLiteral("Bottom:"), bottom), 2, 1, Qt::AlignHCenter);
    // The empty row 3 takes the spare height, so the margin block stays at the top.
    grid->setRowStretch(3, 1);
}

void PageSetupLayout::addHeaderFooter(QVBoxLayout *content, QWidget *tab, const QString &heading, QLineEdit *left,
                                      QLineEdit *middle, QLineEdit *right, QCheckBox *check)
{
    content->addWidget(sectionHeading(heading, headingColour(), tab));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Left:"), tab), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Middle:"), tab), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Right:"), tab), 0, 2);
    grid->addWidget(left, 1, 0);
    grid->addWidget(middle, 1, 1);
    grid->addWidget(right, 1, 2);
    // One row, three columns wide, so a long check box text does not widen the first column.
    grid->addWidget(check, 2, 0, 1, 3);
    content->addLayout(grid);
}

} // namespace ombrel::shell::ui
