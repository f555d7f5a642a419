/*
 * Lets one font be picked and writes it to the font store only in performOk(). Two flags carry the
 * state: m_changed tells whether a choice was made since the page was built, m_default whether
 * that choice is "no stored font" or the font in m_font. setChosenFont() and performDefaults() set
 * both flags and refresh the display; performOk() reads them.
 */
#include "TextPreferencePage.h"

#include "preferences/FontPreferenceStore.h"

#include <QApplication>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::preferences::ui {

TextPreferencePage::TextPreferencePage(FontPreferenceStore &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("TextPreferencePage"));
    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Text"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Font:"), this), 0, 0);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("fontName"));
    grid->addWidget(m_name, 0, 1);
    auto *change = new QPushButton(QStringLiteral("&Change..."), this);
    connect(change, &QPushButton::clicked, this, &TextPreferencePage::chooseFont);
    grid->addWidget(change, 0, 2);
    m_preview = new QLabel(QStringLiteral("Font"), this);
    m_preview->setObjectName(QStringLiteral("fontPreview"));
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setMinimumHeight(40);
    grid->addWidget(m_preview, 1, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *defaults = new QPushButton(QStringLiteral("Restore &Defaults"), this);
    connect(defaults, &QPushButton::clicked, this, &TextPreferencePage::performDefaults);
    buttons->addWidget(defaults);
    auto *apply = new QPushButton(QStringLiteral("&Apply"), this);
    connect(apply, &QPushButton::clicked, this, &TextPreferencePage::performOk);
    buttons->addWidget(apply);
    column->addLayout(buttons);

    // m_changed stays false in both branches, so opening the page and pressing OK stores nothing,
    // even when the application font is shown for want of a stored one.
    if (const auto stored = m_store.font()) {
        m_default = false;
        display(*stored);
    } else {
        display(QApplication::font());
    }
}

void TextPreferencePage::display(const QFont &font)
{
    m_font = font;
    // A 10.5 point Courier New reads "Courier New 10.5"; pointSizeF() keeps the fraction.
    m_name->setText(QStringLiteral("%1 %2").arg(font.family()).arg(font.pointSizeF()));
    m_preview->setFont(font);
}

void TextPreferencePage::chooseFont()
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, m_font, window());
    // A cancelled chooser still returns a font, so ok has to decide; otherwise cancelling would
    // count as a change.
    if (ok)
        setChosenFont(chosen);
}

void TextPreferencePage::setChosenFont(const QFont &font)
{
    m_default = false;
    m_changed = true;
    display(font);
}

void TextPreferencePage::performDefaults()
{
    m_default = true;
    m_changed = true;
    display(QApplication::font());
}

void TextPreferencePage::performOk()
{
    if (!m_changed)
        return;
    // Default means removing the entry, not storing the application font on display, so a page
    // built later shows whatever the application font is then.
    if (m_default)
        m_store.setToDefault(FontPreferenceStore::FONT);
    else
        m_store.setValue(FontPreferenceStore::FONT, FontPreferenceStore::toStoredForm(m_font));
}

} // namespace ombrel::preferences::ui
