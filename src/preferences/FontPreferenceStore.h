#pragma once

#include <QFont>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace ombrel::preferences {

// The font store of the SQL panes: the keys of "ombrelfont.properties" in the settings
// folder ("font", the stored form of the chosen font list, and "wrap"). The main window
// and every SQL pane listen to fontChanged; the font dialog is the only writer of the file.
//
// The stored form of a font list is each font's Qt description followed by ";". Values
// written by earlier versions ("1|<face>|<height>|<style>|...") are read too; a value that
// neither form describes gives no font, so the panes keep their default.
//
// UI thread only.
class FontPreferenceStore : public QObject
{
    Q_OBJECT
public:
    static inline const QString FONT = QStringLiteral("font");
    static inline const QString WRAP = QStringLiteral("wrap");

    // The process-wide store, loaded from fileName() on first use.
    static FontPreferenceStore &instance();
    // home/.ombrelAdminRep/ombrelfont.properties
    static QString fileName();

    // A store bound to a file of its own (tests); loads it.
    explicit FontPreferenceStore(const QString &file, QObject *parent = nullptr);

    QString file() const { return m_file; }
    // Reads the file again (standard properties syntax, UTF-8). A missing or unreadable file
    // leaves the store empty. Clears the changed mark.
    void load();

    bool contains(const QString &key) const { return m_values.contains(key); }
    // The text stored under the key; empty when absent.
    QString getString(const QString &key) const { return m_values.value(key); }
    bool getBoolean(const QString &key) const;

    // Puts the text under the key. A text that differs from the stored one marks the store
    // as changed and, for "font", fires fontChanged.
    void setValue(const QString &key, const QString &text);
    // Removes the key. When the store held it, the store is marked as changed and, for
    // "font", fontChanged fires with no font.
    void setToDefault(const QString &key);
    // Whether a change is waiting to be written. Writing the font file does not clear it:
    // after the first change every OK of the font dialog writes the file again.
    bool needsSaving() const { return m_changed; }

    // Replaces the file with exactly "font=" followed by the stored font text (empty when
    // absent), without a line end, UTF-8, atomically. False with *error set on failure; the
    // old file then stays as it was.
    bool saveFontFile(QString *error);

    // The first font of the stored list, or none.
    std::optional<QFont> font() const;

    static QString toStoredForm(const QFont &font);
    // The first font of a stored font list, or none when it cannot be read.
    static std::optional<QFont> fromStoredForm(const QString &text);
    // The key/value pairs of a properties text (comments, continuation lines, escapes).
    static QHash<QString, QString> parseProperties(const QString &text);

Q_SIGNALS:
    // The font of the SQL panes changed: the new font, or none for the panes' default.
    void fontChanged(const std::optional<QFont> &font);

private:
    QString m_file;
    QHash<QString, QString> m_values;
    bool m_changed = false;
};

} // namespace ombrel::preferences
