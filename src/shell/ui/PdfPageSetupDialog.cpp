/*
 * Edits the PDF export preferences on a private copy and publishes a new record when OK is
 * accepted. The constructor copies the current preferences into m_edit, builds the three tabs from
 * that copy and lets PageSetupLayout assemble the window. Orientation, paper, margins and texts
 * are written to the copy as they change, while the font sizes and check boxes are read from their
 * controls at saving. accept() calls saveSettings(), which checks sizes and margins first and
 * hands the record to the singleton last, so a refused or cancelled dialog leaves the shared
 * preferences as they were.
 */
#include "PdfPageSetupDialog.h"

#include "PageSetupLayout.h"

#include "messagebox/Messages.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/CommonUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ombrel::shell::ui {

using preferences::PdfExportPreferences;
using singletons::ReadWriteFileSingleton;

namespace {

// Font sizes the PDF writer can lay out sensibly: below 1 point nothing is legible, above
// 72 a single line no longer fits a row of the smaller pages.
constexpr int kMinFontSize = 1;
// Both limits are inclusive and also appear in the message shown for a bad size.
constexpr int kMaxFontSize = 72;
// Limits one margin by itself. Two margins of 100 can still leave too little room on a narrow
// page, which saveSettings() checks against the chosen paper.
constexpr int kMaxMarginPoints = 100;
// The smallest text area the margins must leave, each way: one inch.
constexpr int kMinTextAreaPoints = 72;

} // namespace

// The suggestions in both size lists, "5" to "17". They are not the limits: the boxes are
// editable, and parseSize() decides what is accepted. The list is built on the first call and
// shared afterwards.
const QStringList &PdfPageSetupDialog::sizeNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (int size = 5; size <= 17; ++size)
            list << QString::number(size);
        return list;
    }();
    return names;
}

// restoreDefaults() picks these by position: left header, right header, left footer, middle
// footer, right footer. Changing the order here would put texts into the wrong boxes; the middle
// header has no entry.
const QStringList &PdfPageSetupDialog::defaultTexts()
{
    static const QStringList texts{QStringLiteral("[ConnectionName]"), QStringLiteral("[Date]"),
                                   QStringLiteral("[VelmironImage]"), QStringLiteral("Confidential"),
                                   QStringLiteral("[PageNum]")};
    return texts;
}

// Turns what was typed in a size box into a font size, or gives no value when it is not a whole
// number from 1 to 72. "12" gives 12 and "007" gives 7, while an empty box, "9.5", "0" and "73"
// give nothing.
std::optional<int> PdfPageSetupDialog::parseSize(const QString &text)
{
    // Plain decimal digits only: no blanks, no plus sign, no fraction (QString::toInt alone
    // would accept blanks around the number and a plus sign).
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,9}$"));
    // At most nine digits pass, so the largest number, 999999999, still fits an int and toInt()
    // cannot overflow. A minus sign gets through here, but the range test below turns it down.
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int value = text.toInt();
    if (value < kMinFontSize || value > kMaxFontSize)
        return std::nullopt;
    return value;
}

// The tabs need m_edit, so it is filled in the initialiser list; the singleton must already have
// preferences to copy. Handlers made for the margins and text fields hold plain pointers into
// *m_edit, so it has to stay the same object for as long as the controls live. With
// CustomizeWindowHint the title bar gets just the listed parts, a title and a close button.
PdfPageSetupDialog::PdfPageSetupDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_edit(std::make_shared<PdfExportPreferences>(*ReadWriteFileSingleton::getPdfPreferences()))
{
    QWidget *pageTab = createPageTab();
    QWidget *marginsTab = createMarginsTab();
    QWidget *headerFooterTab = createHeaderFooterTab();
    // Comes last because it takes the three finished, still parentless tabs into the window.
    PageSetupLayout::frame(this, QStringLiteral("PDF Page Setup"), pageTab, marginsTab, headerFooterTab);
}

PdfPageSetupDialog::~PdfPageSetupDialog() = default;

QWidget *PdfPageSetupDialog::createPageTab()
{
    PdfExportPreferences &r = *m_edit;
    auto *tab = new QWidget;
    auto *content = new QVBoxLayout(tab);

    // This heading takes the palette's highlight colour, while the other sections use the fixed
    // heading colour.
    const PageSetupLayout::Orientation orientation = PageSetupLayout::addOrientation(
        content, tab, palette().color(QPalette::Highlight), r.print_portrait, r.print_landscape);
    portraitButton = orientation.portrait;
    landscapeButton = orientation.landscape;
    // Switching the choice fires both handlers. Clicking Landscape while Portrait is checked sets
    // print_landscape to true and print_portrait to false, so the two flags follow the buttons
    // together.
    connect(portraitButton, &QRadioButton::toggled, this, [this](bool on) { m_edit->print_portrait = on; });
    connect(landscapeButton, &QRadioButton::toggled, this, [this](bool on) { m_edit->print_landscape = on; });

    content->addWidget(
        PageSetupLayout::sectionHeading(QStringLiteral("Font Size"), PageSetupLayout::headingColour(), tab));
    // Makes an editable size box that shows the stored value even if the list lacks it, for
    // example 20. No handler is connected: the typed text may be half finished, so it is judged
    // and stored by saveSettings() alone.
    const auto sizeCombo = [tab](const QString &name, int value) {
        auto *combo = new QComboBox(tab);
        combo->setObjectName(name);
        combo->setEditable(true);
        // Pressing Enter on a typed size must not add it to the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(10);
        combo->addItems(sizeNames());
        // Adding items selects the first one; this clears that choice before the stored value is
        // shown.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString::number(value));
        return combo;
    };
    textSizeCombo = sizeCombo(QStringLiteral("textSizeCombo"), r.text_size);
    headingSizeCombo = sizeCombo(QStringLiteral("headingSizeCombo"), r.heading_text_size);
    auto *sizes = new QGridLayout;
    sizes->addWidget(new QLabel(QStringLiteral("Text Size"), tab), 0, 0);
    sizes->addWidget(textSizeCombo, 0, 1);
    sizes->addWidget(new QLabel(QStringLiteral("Heading Size"), tab), 1, 0);
    sizes->addWidget(headingSizeCombo, 1, 1);
    sizes->setColumnStretch(2, 1);
    content->addLayout(sizes);

    paperSizeCombo = PageSetupLayout::addPaperSize(content, tab, QStringLiteral("Paper Size"),
                                                   util::CommonUtil::pdfPageSizeNames(), r.pageSize);
    // Index -1 means no selection and is skipped, so the stored paper name is not replaced by an
    // empty one. The item's data is read because the visible text may lack the leading underscore.
    connect(paperSizeCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_edit->pageSize = paperSizeCombo->itemData(index).toString();
    });
    content->addStretch(1);
    return tab;
}

// Makes a spin box for one margin in whole points, tied to a field of m_edit. It has no parent
// until addMargins() places it in the tab.
QSpinBox *PdfPageSetupDialog::marginSpinner(const QString &name, int *field)
{
    auto *spinner = new QSpinBox;
    spinner->setObjectName(name);
    // Must come before setValue(): a spin box starts with a maximum of 99, which would cut a
    // stored 100 to 99. A stored value above 100 shows as 100, and that is what gets saved on OK.
    spinner->setRange(0, kMaxMarginPoints);
    spinner->setSingleStep(1);
    spinner->setValue(*field);
    // Connected after the stored value is set, so opening the dialog changes nothing in the copy.
    // The field pointer stays valid because m_edit is not replaced.
    connect(spinner, &QSpinBox::valueChanged, this, [field](int v) { *field = v; });
    return spinner;
}

QWidget *PdfPageSetupDialog::createMarginsTab()
{
    PdfExportPreferences &r = *m_edit;
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    topMargin = marginSpinner(QStringLiteral("topMargin"), &r.print_margin_top);
    rightMargin = marginSpinner(QStringLiteral("rightMargin"), &r.print_margin_right);
    bottomMargin = marginSpinner(QStringLiteral("bottomMargin"), &r.print_margin_bottom);
    leftMargin = marginSpinner(QStringLiteral("leftMargin"), &r.print_margin_left);
    PageSetupLayout::addMargins(grid, tab, topMargin, rightMargin, bottomMargin, leftMargin);
    // The empty column 3 takes the spare width to the right of the margins.
    grid->setColumnStretch(3, 1);
    return tab;
}

// Makes a text box bound to one string of m_edit. A locked box still shows its stored text and is
// still saved; the lock stops the user, not the program, so restoreDefaults() can set the left
// footer through setText().
QLineEdit *PdfPageSetupDialog::textField(const QString &name, QString *field, bool editable)
{
    auto *edit = new QLineEdit(*field);
    edit->setObjectName(name);
    if (!editable) {
        // The export prints its own content in this place (the report's heading, the logo).
        edit->setReadOnly(true);
        // Greys the box out and keeps the focus away from it, which read-only alone would not do.
        edit->setEnabled(false);
    }
    connect(edit, &QLineEdit::textChanged, this, [field](const QString &text) { *field = text; });
    return edit;
}

QWidget *PdfPageSetupDialog::createHeaderFooterTab()
{
    PdfExportPreferences &r = *m_edit;
    auto *tab = new QWidget;
    auto *outer = new QHBoxLayout(tab);
    auto *content = new QVBoxLayout;
    outer->addLayout(content, 1);

    // The middle header and the left footer are the two locked places; the other four can be
    // edited.
    leftHeader = textField(QStringLiteral("leftHeader"), &r.print_header_left, true);
    middleHeader = textField(QStringLiteral("middleHeader"), &r.print_header_middle, false);
    rightHeader = textField(QStringLiteral("rightHeader"), &r.print_header_right, true);
    leftFooter = textField(QStringLiteral("leftFooter"), &r.print_footer_left, false);
    middleFooter = textField(QStringLiteral("middleFooter"), &r.print_footer_middle, true);
    rightFooter = textField(QStringLiteral("rightFooter"), &r.print_footer_right, true);

    showHeaderButton = new QCheckBox(QStringLiteral("Show Header"), tab);
    showHeaderButton->setObjectName(QStringLiteral("showHeaderButton"));
    // The check boxes have no handler; saveSettings() reads their state.
    showHeaderButton->setChecked(r.showHeader);
    showFooterButton = new QCheckBox(QStringLiteral("Show Footer"), tab);
    showFooterButton->setObjectName(QStringLiteral("showFooterButton"));
    showFooterButton->setChecked(r.showFooter);

    PageSetupLayout::addHeaderFooter(content, tab, QStringLiteral("Header"), leftHeader, middleHeader, rightHeader,
                                     showHeaderButton);
    PageSetupLayout::addHeaderFooter(content, tab, QStringLiteral("Footer"), leftFooter, middleFooter, rightFooter,
                                     showFooterButton);
    auto *note = new QLabel(QStringLiteral("Please Enter any Text in the above boxes, you want to display in the "
                                           "header and footer of the pdf files\n"),
                            tab);
    note->setObjectName(QStringLiteral("note"));
    note->setWordWrap(true);
    content->addWidget(note);
    content->addStretch(1);

    auto *column = new QVBoxLayout;
    auto *restore = new QPushButton(QStringLiteral("Restore Defaults"), tab);
    restore->setObjectName(QStringLiteral("restoreDefaultsButton"));
    // Push buttons in a dialog are auto-default, so with the focus here Enter would restore the
    // defaults instead of pressing OK.
    restore->setAutoDefault(false);
    connect(restore, &QPushButton::clicked, this, &PdfPageSetupDialog::restoreDefaults);
    column->addWidget(restore);
    column->addStretch(1);
    outer->addLayout(column);
    return tab;
}

// Resets the controls, whose handlers carry the texts, orientation and paper into m_edit. The
// shared preferences change only if OK follows, so Cancel still undoes a restore.
void PdfPageSetupDialog::restoreDefaults()
{
    // The middle header, the margins and the two check boxes keep what they show.
    const QStringList &texts = defaultTexts();
    leftHeader->setText(texts.at(0));
    rightHeader->setText(texts.at(1));
    leftFooter->setText(texts.at(2));
    middleFooter->setText(texts.at(3));
    rightFooter->setText(texts.at(4));
    textSizeCombo->setEditText(QStringLiteral("9"));
    headingSizeCombo->setEditText(QStringLiteral("10"));
    // Landscape has to be checked first. That already clears Portrait, whereas the checked button
    // of an exclusive pair ignores an attempt to uncheck it directly.
    landscapeButton->setChecked(true);
    portraitButton->setChecked(false);
    // Selects the first name of the PDF page size list, so that list's order decides the default
    // paper.
    paperSizeCombo->setCurrentIndex(0);
}

// Checks the input, then publishes it; returns false after a warning, with the preferences
// untouched. A bad text size is reported before a bad heading size, and the margins are looked at
// once both sizes are good.
bool PdfPageSetupDialog::saveSettings()
{
    const std::optional<int> textSize = parseSize(textSizeCombo->currentText());
    const std::optional<int> headingSize = parseSize(headingSizeCombo->currentText());
    const auto refuse = [](const QString &field) {
        messagebox::Messages::current()->notify(
            messagebox::Messages::Severity::Warning, QStringLiteral("PDF Page Setup"),
            QStringLiteral("%1 must be a whole number from %2 to %3.").arg(field).arg(kMinFontSize).arg(kMaxFontSize));
    };
    if (!textSize) {
        refuse(QStringLiteral("Text Size"));
        return false;
    }
    if (!headingSize) {
        refuse(QStringLiteral("Heading Size"));
        return false;
    }
    // Margins that leave (almost) no text area would give a page per character.
    const QString paper =
        paperSizeCombo->currentIndex() >= 0 ? paperSizeCombo->currentData().toString() : m_edit->pageSize;
    // A name without a known size is checked as a page of 792 x 1224 points. When no paper is
    // selected, the name is the one kept in m_edit.
    QSizeF page = util::CommonUtil::pdfPageSizeOf(paper).value_or(QSizeF(792, 1224));
    // Swaps the sides, so 792 x 1224 becomes 1224 x 792 and the left and right margins are
    // measured against the longer side. With neither button checked the page stays as it is.
    if (landscapeButton->isChecked() && !portraitButton->isChecked())
        page.transpose();
    // Dropping the fraction makes the page slightly smaller, never larger, so the check errs on
    // the strict side.
    const int width = int(page.width());
    const int height = int(page.height());
    QStringList tooWide;
    // On a page 250 points wide, margins of 100 and 80 leave 70, less than 72, so the message
    // names 178 as the most they may add up to. The lower bound of 0 keeps that figure from going
    // negative on a page narrower than 72 points.
    if (width - leftMargin->value() - rightMargin->value() < kMinTextAreaPoints)
        tooWide << QStringLiteral("Left + Right may be at most %1 points (now %2 + %3)")
                       .arg(std::max(0, width - kMinTextAreaPoints))
                       .arg(leftMargin->value())
                       .arg(rightMargin->value());
    if (height - topMargin->value() - bottomMargin->value() < kMinTextAreaPoints)
        tooWide << QStringLiteral("Top + Bottom may be at most %1 points (now %2 + %3)")
                       .arg(std::max(0, height - kMinTextAreaPoints))
                       .arg(topMargin->value())
                       .arg(bottomMargin->value());
    // Both directions are tested before this point, so one message can name both problems, joined
    // by a semicolon.
    if (!tooWide.isEmpty()) {
        // The orientation word follows the page's shape after any swap, not the buttons; a square
        // page reads as Portrait.
        messagebox::Messages::current()->notify(
            messagebox::Messages::Severity::Warning, QStringLiteral("PDF Page Setup"),
            QStringLiteral("The margins leave less than %1 points for text on a %2 page (%3 x %4 points, %5): %6.")
                .arg(kMinTextAreaPoints)
                .arg(paper)
                .arg(width)
                .arg(height)
                .arg(page.width() > page.height() ? QStringLiteral("Landscape") : QStringLiteral("Portrait"))
                .arg(tooWide.join(QStringLiteral("; "))));
        return false;
    }

    // Starts from the copy, so anything the controls do not cover keeps its value. The new record
    // is separate from m_edit, which the handlers go on writing to.
    auto record = std::make_shared<PdfExportPreferences>(*m_edit);
    record->print_footer_right = rightFooter->text();
    record->print_footer_middle = middleFooter->text();
    record->print_footer_left = leftFooter->text();
    record->print_header_left = leftHeader->text();
    record->print_header_middle = middleHeader->text();
    record->print_header_right = rightHeader->text();
    record->print_margin_top = topMargin->value();
    record->print_margin_left = leftMargin->value();
    record->print_margin_right = rightMargin->value();
    record->print_margin_bottom = bottomMargin->value();
    // Taken from the buttons, so a record that had both flags set is saved with Portrait alone. If
    // neither button is checked, both flags are stored as false.
    record->print_landscape = landscapeButton->isChecked();
    record->print_portrait = portraitButton->isChecked();
    // A stored name outside the list shows no selection; it is kept rather than blanked.
    if (paperSizeCombo->currentIndex() >= 0)
        record->pageSize = paperSizeCombo->currentData().toString();
    // Both values are present here, since the early returns above dealt with the missing ones.
    record->text_size = *textSize;
    record->heading_text_size = *headingSize;
    record->showHeader = showHeaderButton->isChecked();
    record->showFooter = showFooterButton->isChecked();
    // The record is handed over once it is complete, so a partly filled one is not passed on.
    ReadWriteFileSingleton::setPdfPreferences(record);
    return true;
}

// Reached from the OK button, which Enter also presses by default. When saving is refused the base
// class is not called, so the window stays open with everything typed still in place to be
// corrected.
void PdfPageSetupDialog::accept()
{
    if (saveSettings())
        QDialog::accept();
}

} // namespace ombrel::shell::ui
