#include "PageSetupDialog.h"

#include "preferences/Preferences.h"
#include "shell/OmbrelMainApp.h"
#include "shell/PrintLayout.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/SWTResourceManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ombrel::shell::ui {

using preferences::Preferences;
using singletons::ReadWriteFileSingleton;

namespace {

// Margins are kept in hundredths of a centimetre and shown in centimetres. A margin of
// more than 10 cm leaves no printable area on the smaller papers, so every side, the bottom
// included, stops there.
constexpr int kMaxMarginHundredths = 1000;
constexpr int kMarginStepHundredths = 25;

} // namespace

QLabel *PageSetupDialog::pictureLabel(const QPixmap &pixmap, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setFixedSize(pixmap.size());
    return label;
}

namespace {

// A sheet outline in the given size with a few lines of "text" on it.
QPixmap pageSketch(int width, int height, int margin)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(0, 0, width - 1, height - 1);
    p.setPen(QColor(49, 106, 197));
    for (int y = margin + 1; y < height - margin; y += 3)
        p.drawLine(margin, y, width - 1 - margin, y);
    return pixmap;
}

} // namespace

const QStringList &PageSetupDialog::paperNames()
{
    static const QStringList names{QStringLiteral("A5"), QStringLiteral("A4"), QStringLiteral("A3"),
                                   QStringLiteral("Legal"), QStringLiteral("Tabloid")};
    return names;
}

const QStringList &PageSetupDialog::placeholders()
{
    static const QStringList names{QStringLiteral("[ConnectionName]"), QStringLiteral("[TabName]"),
                                   QStringLiteral("[Date]"), QStringLiteral("[PageNum]")};
    return names;
}

double PageSetupDialog::getPaperWidthInCm(const QString &paperName)
{
    return PrintLayout::paperSizeCm(paperName).width();
}

double PageSetupDialog::getPaperHeightInCm(const QString &paperName)
{
    return PrintLayout::paperSizeCm(paperName).height();
}

QSize PageSetupDialog::initialSize()
{
    return OmbrelMainApp::windowsPlatform() ? QSize(500, 467) : QSize(600, 567);
}

QColor PageSetupDialog::headingColour()
{
    return QColor(49, 106, 197);
}

QWidget *PageSetupDialog::sectionHeading(const QString &text, const QColor &colour, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text, row);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    auto *line = new QFrame(row);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(label);
    layout->addWidget(line, 1);
    return row;
}

QPixmap PageSetupDialog::portraitPicture()
{
    return pageSketch(25, 31, 4);
}

QPixmap PageSetupDialog::landscapePicture()
{
    return pageSketch(31, 23, 4);
}

QPixmap PageSetupDialog::marginsPicture()
{
    QPixmap pixmap = pageSketch(92, 126, 14);
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(200, 60, 60), 1, Qt::DashLine));
    p.drawRect(12, 12, 92 - 25, 126 - 25);
    return pixmap;
}

PageSetupDialog::PageSetupDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    const Preferences &p = ReadWriteFileSingleton::preferences();
    m_snapshot = Snapshot{
        .print_portrait = p.print_portrait,
        .print_landscape = p.print_landscape,
        .print_scaling = p.print_scaling,
        .pageSize = p.pageSize,
        .print_margin_top = p.print_margin_top,
        .print_margin_right = p.print_margin_right,
        .print_margin_bottom = p.print_margin_bottom,
        .print_margin_left = p.print_margin_left,
        .print_header = p.print_header,
        .print_footer = p.print_footer,
        .print_header_left = p.print_header_left,
        .print_header_middle = p.print_header_middle,
        .print_header_right = p.print_header_right,
        .print_footer_left = p.print_footer_left,
        .print_footer_middle = p.print_footer_middle,
        .before_footer_right = p.print_footer_right,
        .header_on_all_pages = p.headerOnAllPages,
        .footer_on_all_pages = p.footerOnAllPages,
    };

    setWindowTitle(QStringLiteral("Page Setup"));
    setModal(false);
    setFixedSize(initialSize());

    auto *tabs = new QTabWidget(this);
    tabs->addTab(createPageTab(), QStringLiteral("Page"));
    tabs->addTab(createMarginsTab(), QStringLiteral("Margins"));
    tabs->addTab(createHeaderFooterTab(), QStringLiteral("Header/Footer"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addWidget(buttons);
}

PageSetupDialog::~PageSetupDialog() = default;

QWidget *PageSetupDialog::printButtonColumn(const QString &suffix, QPushButton *extra)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *print = new QPushButton(QStringLiteral("Print...."), column);
    print->setObjectName(QStringLiteral("printButton") + suffix);
    print->setIcon(QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                                QStringLiteral("images/Print_16x16.gif"))));
    print->setAutoDefault(false);
    auto *preview = new QPushButton(QStringLiteral("Print Preview"), column);
    preview->setObjectName(QStringLiteral("printPreviewButton") + suffix);
    preview->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, [this] { Q_EMIT printRequested(true); });
    connect(preview, &QPushButton::clicked, this, [this] { Q_EMIT printRequested(false); });
    layout->addWidget(print);
    layout->addWidget(preview);
    if (extra) {
        extra->setParent(column);
        extra->setAutoDefault(false);
        layout->addWidget(extra);
    }
    layout->addStretch(1);
    return column;
}

QWidget *PageSetupDialog::createPageTab()
{
    Preferences &p = ReadWriteFileSingleton::preferences();
    auto *tab = new QWidget;
    auto *outer = new QHBoxLayout(tab);
    auto *content = new QVBoxLayout;
    outer->addLayout(content, 1);

    content->addWidget(sectionHeading(QStringLiteral("Orientation"), palette().color(QPalette::Highlight), tab));
    auto *orientation = new QGridLayout;
    portraitButton = new QRadioButton(QStringLiteral("Portrait"), tab);
    portraitButton->setObjectName(QStringLiteral("portraitButton"));
    landscapeButton = new QRadioButton(QStringLiteral("Landscape"), tab);
    landscapeButton->setObjectName(QStringLiteral("landscapeButton"));
    orientation->addWidget(pictureLabel(portraitPicture(), tab), 0, 0, Qt::AlignBottom | Qt::AlignHCenter);
    orientation->addWidget(pictureLabel(landscapePicture(), tab), 0, 1, Qt::AlignBottom | Qt::AlignHCenter);
    orientation->addWidget(portraitButton, 1, 0);
    orientation->addWidget(landscapeButton, 1, 1);
    orientation->setColumnStretch(2, 1);
    content->addLayout(orientation);
    // Both buttons share one parent, so one clears the other; a record with neither set
    // shows neither.
    portraitButton->setChecked(p.print_portrait);
    landscapeButton->setChecked(p.print_landscape && !p.print_portrait);
    connect(portraitButton, &QRadioButton::toggled, this,
            [] (bool on) { ReadWriteFileSingleton::preferences().print_portrait = on; });
    connect(landscapeButton, &QRadioButton::toggled, this,
            [] (bool on) { ReadWriteFileSingleton::preferences().print_landscape = on; });

    content->addWidget(sectionHeading(QStringLiteral("Scaling"), headingColour(), tab));
    auto *scaling = new QHBoxLayout;
    scalingSpinner = new QSpinBox(tab);
    scalingSpinner->setObjectName(QStringLiteral("scalingSpinner"));
    scalingSpinner->setRange(20, 100);
    scalingSpinner->setSingleStep(5);
    scalingSpinner->setValue(p.print_scaling);
    connect(scalingSpinner, &QSpinBox::valueChanged, this,
            [] (int v) { ReadWriteFileSingleton::preferences().print_scaling = v; });
    scaling->addWidget(new QLabel(QStringLiteral("Adjust to:"), tab));
    scaling->addWidget(scalingSpinner);
    scaling->addWidget(new QLabel(QStringLiteral("% normal size"), tab));
    scaling->addStretch(1);
    content->addLayout(scaling);

    content->addWidget(sectionHeading(QStringLiteral("Paper size"), headingColour(), tab));
    auto *paper = new QHBoxLayout;
    paperSizeCombo = new QComboBox(tab);
    paperSizeCombo->setObjectName(QStringLiteral("paperSizeCombo"));
    paperSizeCombo->addItems(paperNames());
    paperSizeCombo->setCurrentIndex(paperNames().indexOf(p.pageSize));
    connect(paperSizeCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            ReadWriteFileSingleton::preferences().pageSize = paperSizeCombo->itemText(index);
    });
    paper->addWidget(new QLabel(QStringLiteral("Paper size:"), tab));
    paper->addWidget(paperSizeCombo);
    paper->addStretch(1);
    content->addLayout(paper);
    content->addStretch(1);

    outer->addWidget(printButtonColumn(QString()));
    return tab;
}

QDoubleSpinBox *PageSetupDialog::marginSpinner(const QString &name, int hundredths, int maxHundredths, int *setting)
{
    auto *spinner = new QDoubleSpinBox;
    spinner->setObjectName(name);
    spinner->setDecimals(2);
    spinner->setRange(0.0, maxHundredths / 100.0);
    spinner->setSingleStep(kMarginStepHundredths / 100.0);
    spinner->setValue(hundredths / 100.0);
    connect(spinner, &QDoubleSpinBox::valueChanged, this, [setting](double cm) { *setting = qRound(cm * 100); });
    return spinner;
}

QWidget *PageSetupDialog::createMarginsTab()
{
    Preferences &p = ReadWriteFileSingleton::preferences();
    auto *tab = new QWidget;
    auto *outer = new QHBoxLayout(tab);
    auto *grid = new QGridLayout;
    outer->addLayout(grid, 1);

    topMargin = marginSpinner(QStringLiteral("topMargin"), p.print_margin_top, kMaxMarginHundredths, &p.print_margin_top);
    rightMargin = marginSpinner(QStringLiteral("rightMargin"), p.print_margin_right, kMaxMarginHundredths,
                                &p.print_margin_right);
    bottomMargin = marginSpinner(QStringLiteral("bottomMargin"), p.print_margin_bottom, kMaxMarginHundredths,
                                 &p.print_margin_bottom);
    leftMargin = marginSpinner(QStringLiteral("leftMargin"), p.print_margin_left, kMaxMarginHundredths,
                               &p.print_margin_left);

    const auto labelled = [tab](const QString &text, QWidget *field) {
        auto *box = new QVBoxLayout;
        box->addWidget(new QLabel(text, tab));
        box->addWidget(field);
        return box;
    };
    grid->addLayout(labelled(QStringLiteral("Top:"), topMargin), 0, 1, Qt::AlignHCenter);
    grid->addLayout(labelled(QStringLiteral("Left:"), leftMargin), 1, 0, Qt::AlignVCenter);
    grid->addWidget(pictureLabel(marginsPicture(), tab), 1, 1, Qt::AlignCenter);
    grid->addLayout(labelled(QStringLiteral("Right:"), rightMargin), 1, 2, Qt::AlignVCenter);
    grid->addLayout(labelled(QStringLiteral("Bottom:"), bottomMargin), 2, 1, Qt::AlignHCenter);
    grid->setRowStretch(3, 1);

    outer->addWidget(printButtonColumn(QStringLiteral("_1")));
    return tab;
}

QLineEdit *PageSetupDialog::textField(const QString &name, QString *setting)
{
    auto *field = new QLineEdit(*setting);
    field->setObjectName(name);
    // Every change counts, typed or set by "Restore Defaults".
    connect(field, &QLineEdit::textChanged, this, [setting](const QString &text) { *setting = text; });
    return field;
}

QWidget *PageSetupDialog::createHeaderFooterTab()
{
    Preferences &p = ReadWriteFileSingleton::preferences();
    auto *tab = new QWidget;
    auto *outer = new QHBoxLayout(tab);
    auto *content = new QVBoxLayout;
    outer->addLayout(content, 1);

    leftHeader = textField(QStringLiteral("leftHeader"), &p.print_header_left);
    middleHeader = textField(QStringLiteral("middleHeader"), &p.print_header_middle);
    rightHeader = textField(QStringLiteral("rightHeader"), &p.print_header_right);
    leftFooter = textField(QStringLiteral("leftFooter"), &p.print_footer_left);
    middleFooter = textField(QStringLiteral("middleFooter"), &p.print_footer_middle);
    rightFooter = textField(QStringLiteral("rightFooter"), &p.print_footer_right);

    headerOnAllPages = new QCheckBox(QStringLiteral("Header on all pages"), tab);
    headerOnAllPages->setObjectName(QStringLiteral("headerOnAllPages"));
    headerOnAllPages->setChecked(p.headerOnAllPages);
    connect(headerOnAllPages, &QCheckBox::toggled, this,
            [] (bool on) { ReadWriteFileSingleton::preferences().headerOnAllPages = on; });
    footerOnAllPages = new QCheckBox(QStringLiteral("Footer on all pages"), tab);
    footerOnAllPages->setObjectName(QStringLiteral("footerOnAllPages"));
    footerOnAllPages->setChecked(p.footerOnAllPages);
    connect(footerOnAllPages, &QCheckBox::toggled, this,
            [] (bool on) { ReadWriteFileSingleton::preferences().footerOnAllPages = on; });

    const auto section = [&](const QString &heading, QLineEdit *left, QLineEdit *middle, QLineEdit *right,
                             QCheckBox *allPages) {
        content->addWidget(sectionHeading(heading, headingColour(), tab));
        auto *grid = new QGridLayout;
        grid->addWidget(new QLabel(QStringLiteral("Left:"), tab), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Middle:"), tab), 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Right:"), tab), 0, 2);
        grid->addWidget(left, 1, 0);
        grid->addWidget(middle, 1, 1);
        grid->addWidget(right, 1, 2);
        grid->addWidget(allPages, 2, 0, 1, 3);
        content->addLayout(grid);
    };
    section(QStringLiteral("Header"), leftHeader, middleHeader, rightHeader, headerOnAllPages);
    section(QStringLiteral("Footer"), leftFooter, middleFooter, rightFooter, footerOnAllPages);
    content->addStretch(1);

    auto *restore = new QPushButton(QStringLiteral("Restore Defaults"));
    restore->setObjectName(QStringLiteral("printPreviewButton_2_1"));
    connect(restore, &QPushButton::clicked, this, &PageSetupDialog::restoreDefaults);
    outer->addWidget(printButtonColumn(QStringLiteral("_2"), restore));
    return tab;
}

void PageSetupDialog::restoreDefaults()
{
    // The outer four fields only; the middle fields and the check boxes keep what they show.
    leftHeader->setText(placeholders().at(0));
    rightHeader->setText(placeholders().at(1));
    leftFooter->setText(placeholders().at(2));
    rightFooter->setText(placeholders().at(3));
}

void PageSetupDialog::saveSettings()
{
    Preferences &p = ReadWriteFileSingleton::preferences();
    p.print_footer_right = rightFooter->text();
    p.print_footer_middle = middleFooter->text();
    p.print_footer_left = leftFooter->text();
    p.print_header_left = leftHeader->text();
    p.print_header_middle = middleHeader->text();
    p.print_header_right = rightHeader->text();
    p.print_margin_top = qRound(topMargin->value() * 100);
    p.print_margin_left = qRound(leftMargin->value() * 100);
    p.print_margin_right = qRound(rightMargin->value() * 100);
    p.print_margin_bottom = qRound(bottomMargin->value() * 100);
    p.print_landscape = landscapeButton->isChecked();
    p.print_portrait = portraitButton->isChecked();
    // A stored paper outside the list shows no selection; it is kept rather than blanked.
    if (paperSizeCombo->currentIndex() >= 0)
        p.pageSize = paperSizeCombo->currentText();
    p.print_scaling = scalingSpinner->value();
    p.headerOnAllPages = headerOnAllPages->isChecked();
    p.footerOnAllPages = footerOnAllPages->isChecked();
}

void PageSetupDialog::restoreInitialSettings()
{
    Preferences &p = ReadWriteFileSingleton::preferences();
    const Snapshot &s = m_snapshot;
    p.print_header_left = s.print_header_left;
    p.print_header_middle = s.print_header_middle;
    p.print_header_right = s.print_header_right;
    p.print_footer_left = s.print_footer_left;
    p.print_footer_middle = s.print_footer_middle;
    p.print_footer_right = s.before_footer_right;
    p.print_margin_top = s.print_margin_top;
    p.print_margin_left = s.print_margin_left;
    p.print_margin_right = s.print_margin_right;
    p.print_margin_bottom = s.print_margin_bottom;
    p.print_header = s.print_header;
    p.print_footer = s.print_footer;
    p.print_scaling = s.print_scaling;
    p.pageSize = s.pageSize;
    p.print_portrait = s.print_portrait;
    p.print_landscape = s.print_landscape;
    p.headerOnAllPages = s.header_on_all_pages;
    p.footerOnAllPages = s.footer_on_all_pages;
}

void PageSetupDialog::done(int result)
{
    // OK keeps what the window shows; every other way out (Cancel, the close box, Escape)
    // undoes the changes made while it was open.
    if (result == QDialog::Accepted)
        saveSettings();
    else
        restoreInitialSettings();
    QDialog::done(result);
}

} // namespace ombrel::shell::ui
