#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ombrel::preferences::ui {

// One page of a preference window: a bold heading, a separator line, the page's controls
// and its own Apply button at the lower right. Every page is built from the settings record
// as it stands, so a page built again shows the stored values and loses what was typed.
//
// The window around it owns the shared buttons: its Apply, OK and Cancel call apply() and
// cancel(), its "Restore Defaults" calls restoreDefaults().
class PreferencePage : public QWidget
{
    Q_OBJECT
public:
    // The caption of the pages' Apply buttons, blanks included.
    static inline const QString paddedApply = QStringLiteral("   Apply   ");

    // The page identifier ("createGeneralTab" ...).
    virtual QString id() const = 0;
    // Stores the controls into the settings record. False when the input is refused: the
    // page says why and nothing is stored.
    virtual bool apply() = 0;
    // Sets the controls to the page's defaults; stores nothing unless the page says so.
    virtual void restoreDefaults() {}
    // The window is cancelled while this page is shown.
    virtual void cancel() {}

    QPushButton *applyButton() const { return m_apply; }

Q_SIGNALS:
    // The page's own Apply button was pressed.
    void applyRequested();

protected:
    PreferencePage(const QString &heading, const QString &applyCaption, QWidget *parent);
    // Where the page puts its controls, below the separator.
    QVBoxLayout *body() const { return m_body; }
    // Ends the page with the Apply button at the right: below a stretch, or directly below
    // the controls when they take the page's free height (tables).
    void finish(bool bodyTakesSpace = false);

private:
    QVBoxLayout *m_body = nullptr;
    QPushButton *m_apply = nullptr;
};

// A label in the bold 10 point heading style of the pages.
QLabel *headingLabel(const QString &text, QWidget *parent = nullptr);
// A horizontal separator line.
QWidget *separatorLine(QWidget *parent = nullptr);

} // namespace ombrel::preferences::ui
