#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QFileDialog;
class QWidget;

namespace ombrel::parser::ui {

// A save-file dialog that asks before it returns the name of a file that exists already:
// "<full name> already exists. Do you want to replace it?" (warning, Yes and No, no title).
// No shows the file dialog again; Cancel in the file dialog gives nothing.
class SafeSaveDialog
{
public:
    explicit SafeSaveDialog(QWidget *parent);
    ~SafeSaveDialog();
    SafeSaveDialog(const SafeSaveDialog &) = delete;
    SafeSaveDialog &operator=(const SafeSaveDialog &) = delete;

    // The chosen full path, or nothing when the user cancelled.
    std::optional<QString> open();

    // The file dialog's settings. File names are without their folder, which the filter path
    // holds; extensions are patterns such as "*.sql" (several joined by ";"), shown with the
    // filter name of the same position.
    QString getFileName() const;
    QStringList getFileNames() const;
    QStringList getFilterExtensions() const { return m_extensions; }
    QStringList getFilterNames() const { return m_names; }
    QString getFilterPath() const;
    QWidget *getParent() const { return m_parent; }
    QString getText() const;
    void setFileName(const QString &name);
    void setFilterExtensions(const QStringList &extensions);
    void setFilterNames(const QStringList &names);
    void setFilterPath(const QString &path);
    void setText(const QString &text);

private:
    void applyFilters();

    QWidget *m_parent;
    QFileDialog *dlg;
    QStringList m_extensions;
    QStringList m_names;
};

} // namespace ombrel::parser::ui
