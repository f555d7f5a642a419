/*
 * Builds a three-tab dialog for page, margin, header and footer settings that edits the shared
 * Preferences object directly. The constructor first copies the current values into m_snapshot,
 * then builds the tabs, whose controls write each change straight into Preferences through their
 * signals. A print or preview request raised while the window is open therefore finds the edits
 * already in place. On leaving, done() either writes the controls' values once more or puts the
 * snapshot back. A new setting has to be added to the snapshot, to a control, to saveSettings and
 * to restoreInitialSettings, or Cancel and OK will treat it differently from the rest.
 */
#include "PageSetupDialog.h"

#include "PageSetupLayout.h"

#include "preferences/Preferences.h"
#include "shell/PrintLayout.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/SWTResourceManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ombrel::shell::ui {

using preferences::Preferences;
using singletons::ReadWriteFileSingleton;

namespace {

// Margins are kept in hundredths of a centimetre and shown in centimetres. A margin of
// more than 10 cm leaves no printable area on the smaller papers, so every side, the bottom
// included, stops there.
constexpr int kMaxMarginHundredths = 1000;
// One click of a margin spinner's arrow moves the margin by 25 hundredths, shown as 0.25 cm.
constexpr int kMarginStepHundredths = 25;

} // namespace

const QStringList &PageSetupDialog::paperNames()
{
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid for callers.
    static const QStringList names{QStringLiteral("A5"), QStringLiteral("A4"), QStringLiteral("A3"),
                                   QStringLiteral("Legal"), QStringLiteral("Tabloid")};
    return names;
}

// The order is part of the contract: restoreDefaults picks these texts by position 0 to 3, so
// inserting or moving an entry changes which field receives which text.
const QStringList &PageSetupDialog::placeholders()
{
    static const QStringList names{QStringLiteral("[ConnectionName]"), QStringLiteral("[TabName]"),
                                   QStringLiteral("[Date]"), QStringLiteral("[PageNum]")};
    return names;
}

// The size table lives in PrintLayout, so this window and the printout work from the same
// measurements; what an unlisted name yields is decided there too.
double PageSetupDialog::getPaperWidthInCm(const QString &paperName)
{
    return PrintLayout::paperSizeCm(paperName).width();
}

double PageSetupDialog::getPaperHeightInCm(const QString &paperName)
{
    return PrintLayout::paperSizeCm(paperName).height();
}

PageSetupDialog::PageSetupDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    const Preferences &p = ReadWriteFileSingleton::preferences();
    // Taken before any control exists, because once connected the controls overwrite Preferences.
    // The designated initialisers must follow the order in which Snapshot declares its members.
    // print_header and print_footer have no control in this window but are saved and restored with
    // the others.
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

    // Each builder fills the member pointers that saveSettings reads without a null check, so all
    // three tabs must be built before the dialog can finish.
    QWidget *pageTab = createPageTab();
    QWidget *marginsTab = createMarginsTab();
    QWidget *headerFooterTab = createHeaderFooterTab();
    PageSetupLayout::frame(this, QStringLiteral("Page Setup"), pageTab, marginsTab, headerFooterTab);
}

PageSetupDialog::~PageSetupDialog() = default;

// Builds the column of buttons at the right of a tab. The suffix keeps object names apart between
// tabs: an empty one gives "printButton", "_1" gives "printButton_1". The extra button may be
// null; otherwise it is reparented to the column and placed under the other two.
QWidget *PageSetupDialog::printButtonColumn(const QString &suffix, QPushButton *extra)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *print = new QPushButton(QStringLiteral("Print...."), column);
    print->setObjectName(QStringLiteral("printButton") + suffix);
    print->setIcon(QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                                QStringLiteral("images/Print_16x16.gif"))));
    // Push buttons in a QDialog are auto-default unless told otherwise, so without this Enter
    // pressed in a field could start a print.
    print->setAutoDefault(false);
    auto *preview = new QPushButton(QStringLiteral("Print Preview"), column);
    preview->setObjectName(QStringLiteral("printPreviewButton") + suffix);
    preview->setAutoDefault(false);
    // The signal's argument tells the two buttons apart: true for Print, false for Print Preview.
    // The dialog does no printing itself and stays open.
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

    const PageSetupLayout::Orientation orientation = PageSetupLayout::addOrientation(
        content, tab, palette().color(QPalette::Highlight), p.print_portrait, p.print_landscape);
    portraitButton = orientation.portrait;
    landscapeButton = orientation.landscape;
    // Portrait and landscape are two separate flags, each written by its own button. toggled also
    // fires when a button goes off, which clears that button's flag as the other one is chosen.
    connect(portraitButton, &QRadioButton::toggled, this,
            [] (bool on) { ReadWriteFileSingleton::preferences().print_portrait = on; });
    connect(landscapeButton, &QRadioButton::toggled, this,
            [] (bool on) { ReadWriteFileSingleton::preferences().print_landscape = on; });

    content->addWidget(
        PageSetupLayout::sectionHeading(QStringLiteral("Scaling"), PageSetupLayout::headingColour(), tab));
    auto *scaling = new QHBoxLayout;
    scalingSpinner = new QSpinBox(tab);
    scalingSpinner->setObjectName(QStringLiteral("scalingSpinner"));
    // The range comes before the value: a QSpinBox starts with 0 to 99, so a stored 100 would be
    // cut to 99 if the value were set first.
    scalingSpinner->setRange(20, 100);
    scalingSpinner->setSingleStep(5);
    scalingSpinner->setValue(p.print_scaling);
    // Connected after the value is set, so opening the window writes nothing. A stored 10 is shown
    // as 20, yet the setting stays 10 until the user changes it or presses OK.
    connect(scalingSpinner, &QSpinBox::valueChanged, this,
            [] (int v) { ReadWriteFileSingleton::preferences().print_scaling = v; });
    scaling->addWidget(new QLabel(QStringLiteral("Adjust to:"), tab));
    scaling->addWidget(scalingSpinner);
    scaling->addWidget(new QLabel(QStringLiteral("% normal size"), tab));
    scaling->addStretch(1);
    content->addLayout(scaling);

    paperSizeCombo =
        PageSetupLayout::addPaperSize(content, tab, QStringLiteral("Paper size"), paperNames(), p.pageSize);
    // What gets stored is the item's data, not its visible label. Index -1 means no selection and
    // leaves the stored paper alone.
    connect(paperSizeCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            ReadWriteFileSingleton::preferences().pageSize = paperSizeCombo->itemData(index).toString();
    });
    content->addStretch(1);

    outer->addWidget(printButtonColumn(QString()));
    return tab;
}

// Creates a spinner that shows hundredths of a centimetre as centimetres, so 250 appears as 2.50,
// and writes changes back through the setting pointer. That pointer is kept by the connection and
// must stay valid as long as the spinner lives.
QDoubleSpinBox *PageSetupDialog::marginSpinner(const QString &name, int hundredths, int maxHundredths, int *setting)
{
    auto *spinner = new QDoubleSpinBox;
    spinner->setObjectName(name);
    spinner->setDecimals(2);
    // A stored value above the maximum is shown at the maximum: 1200 appears as 10.00. Since the
    // signal is connected later, the setting itself changes only with an edit or OK.
    spinner->setRange(0.0, maxHundredths / 100.0);
    spinner->setSingleStep(kMarginStepHundredths / 100.0);
    spinner->setValue(hundredths / 100.0);
    // Rounding matters because decimal fractions are inexact in a double: 0.29 * 100 comes out
    // just below 29, and plain truncation would store 28.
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

    // Each margin is passed twice, once as the starting value and once as the address to write to;
    // both must name the same field.
    topMargin = marginSpinner(QStringLiteral("topMargin"), p.print_margin_top, kMaxMarginHundredths, &p.print_margin_top);
    rightMargin = marginSpinner(QStringLiteral("rightMargin"), p.print_margin_right, kMaxMarginHundredths,
                                &p.print_margin_right);
    bottomMargin = marginSpinner(QStringLiteral("bottomMargin"), p.print_margin_bottom, kMaxMarginHundredths,
                                 &p.print_margin_bottom);
    leftMargin = marginSpinner(QStringLiteral("leftMargin"), p.print_margin_left, kMaxMarginHundredths,
                               &p.print_margin_left);

    PageSetupLayout::addMargins(grid, tab, topMargin, rightMargin, bottomMargin, leftMargin);

    outer->addWidget(printButtonColumn(QStringLiteral("_1")));
    return tab;
}

// The starting text goes in through the constructor, before the connection, so creating the field
// does not write to the setting. As with the margins, the setting pointer must outlive the field.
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

    PageSetupLayout::addHeaderFooter(content, tab, QStringLiteral("Header"), leftHeader, middleHeader, rightHeader,
                                     headerOnAllPages);
    PageSetupLayout::addHeaderFooter(content, tab, QStringLiteral("Footer"), leftFooter, middleFooter, rightFooter,
                                     footerOnAllPages);
    content->addStretch(1);

    auto *restore = new QPushButton(QStringLiteral("Restore Defaults"));
    // Has to differ from "printPreviewButton_2", the name printButtonColumn gives the preview
    // button on this same tab.
    restore->setObjectName(QStringLiteral("printPreviewButton_2_1"));
    connect(restore, &QPushButton::clicked, this, &PageSetupDialog::restoreDefaults);
    outer->addWidget(printButtonColumn(QStringLiteral("_2"), restore));
    return tab;
}

// Works through setText, whose textChanged signal carries each new text into Preferences at once.
// Cancel still undoes it, since the snapshot is left untouched.
void PageSetupDialog::restoreDefaults()
{
    // The outer four fields only; the middle fields and the check boxes keep what they show.
    leftHeader->setText(placeholders().at(0));
    rightHeader->setText(placeholders().at(1));
    leftFooter->setText(placeholders().at(2));
    rightFooter->setText(placeholders().at(3));
}

// Reads every control again although most values were already written as they changed. This also
// stores values the controls had limited on opening, such as a scaling of 10 that is shown, and
// now saved, as 20.
void PageSetupDialog::saveSettings()
{
    Preferences &p = ReadWriteFileSingleton::preferences();
    p.print_footer_right = rightFooter->text();
    p.print_footer_middle = middleFooter->text();
    p.print_footer_left = leftFooter->text();
    p.print_header_left = leftHeader->text();
    p.print_header_middle = middleHeader->text();
    p.print_header_right = rightHeader->text();
    // Converts the centimetres shown back to stored hundredths, with the same rounding as
    // marginSpinner: 2.54 becomes 254.
    p.print_margin_top = qRound(topMargin->value() * 100);
    p.print_margin_left = qRound(leftMargin->value() * 100);
    p.print_margin_right = qRound(rightMargin->value() * 100);
    p.print_margin_bottom = qRound(bottomMargin->value() * 100);
    p.print_landscape = landscapeButton->isChecked();
    p.print_portrait = portraitButton->isChecked();
    // A stored paper outside the list shows no selection; it is kept rather than blanked.
    if (paperSizeCombo->currentIndex() >= 0)
        p.pageSize = paperSizeCombo->currentData().toString();
    p.print_scaling = scalingSpinner->value();
    p.headerOnAllPages = headerOnAllPages->isChecked();
    p.footerOnAllPages = footerOnAllPages->isChecked();
}

// Resets Preferences only; the controls keep showing the edited values, so this suits a window
// that is about to close.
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
    // Called last, so that the settings are already final when the base class hides the window and
    // emits finished, accepted or rejected.
    QDialog::done(result);
}

} // namespace ombrel::shell::ui
