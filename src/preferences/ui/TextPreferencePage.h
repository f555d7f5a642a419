#pragma once

#include <QFont>
#include <QWidget>

class QLabel;
class QPushButton;

namespace ombrel::preferences {
class FontPreferenceStore;
}

namespace ombrel::preferences::ui {

// The font dialog's only page, "Text": one font field ("Font:", the font's name, "&Change..."
// and a preview of the word "Font"), with "Restore &Defaults" and "&Apply". It edits the
// "font" key of the font store.
class TextPreferencePage : public QWidget
{
    Q_OBJECT
public:
    explicit TextPreferencePage(FontPreferenceStore &store, QWidget *parent = nullptr);

    // Stores the field: a chosen font that differs from the stored one is put into the store
    // (which tells the SQL panes); after "Restore &Defaults" the key is removed.
    void performOk();
    void performDefaults();
    // A font as if chosen in the font chooser.
    void setChosenFont(const QFont &font);

    bool showsDefault() const { return m_default; }
    QFont shownFont() const { return m_font; }
    QLabel *fontNameLabel() const { return m_name; }
    QLabel *preview() const { return m_preview; }

private:
    void display(const QFont &font);
    void chooseFont();

    FontPreferenceStore &m_store;
    QFont m_font;
    bool m_default = true;
    bool m_changed = false;
    QLabel *m_name = nullptr;
    QLabel *m_preview = nullptr;
};

} // namespace ombrel::preferences::ui
