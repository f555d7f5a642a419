#pragma once

#include <QDialog>

namespace ombrel::preferences {
class FontPreferenceStore;
}

namespace ombrel::preferences::ui {

class TextPreferencePage;

// The font dialog of the SQL panes ("Preferences", one node "Text"). Modal. OK stores the
// page into the font store, whose signal reaches every SQL pane at once, and then writes the
// font settings file when the store holds a change; Cancel writes nothing (an earlier Apply
// stays in use until the program ends).
class PreferenceDialogExtend : public QDialog
{
    Q_OBJECT
public:
    PreferenceDialogExtend(QWidget *parent, FontPreferenceStore &store);

    TextPreferencePage *page() const { return m_page; }
    void okPressed();

private:
    // Writes "ombrelfont.properties" when the store holds a change.
    void handleSave();

    FontPreferenceStore &m_store;
    TextPreferencePage *m_page = nullptr;
};

// Opens the font dialog on the program's font store, parented to the window given, and
// returns when it closes (the dialog's result).
int openFontPreferences(QWidget *parent);

} // namespace ombrel::preferences::ui
