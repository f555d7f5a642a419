#include "SafeSaveDialog.h"

#include "messagebox/ui/DialogAnswer.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace ombrel::parser::ui {

SafeSaveDialog::SafeSaveDialog(QWidget *parent)
    : m_parent(parent)
    , dlg(new QFileDialog(parent))
{
    dlg->setAcceptMode(QFileDialog::AcceptSave);
    dlg->setFileMode(QFileDialog::AnyFile);
    // The question about an existing file is this dialog's own.
    dlg->setOption(QFileDialog::DontConfirmOverwrite, true);
}

SafeSaveDialog::~SafeSaveDialog()
{
    delete dlg;
}

std::optional<QString> SafeSaveDialog::open()
{
    for (;;) {
        if (!messagebox::ui::execConfirmed(*dlg) || dlg->selectedFiles().isEmpty())
            return std::nullopt;
        const QString name = QDir::toNativeSeparators(dlg->selectedFiles().constFirst());
        if (!QFileInfo::exists(name))
            return name;
        QMessageBox box(QMessageBox::Warning, QString(),
                        name + QStringLiteral(" already exists. Do you want to replace it?"),
                        QMessageBox::Yes | QMessageBox::No, m_parent);
        if (box.exec() == QMessageBox::Yes)
            return name;
    }
}

QString SafeSaveDialog::getFileName() const
{
    const QStringList files = dlg->selectedFiles();
    return files.isEmpty() ? QString() : QFileInfo(files.constFirst()).fileName();
}

QStringList SafeSaveDialog::getFileNames() const
{
    QStringList names;
    for (const QString &file : dlg->selectedFiles())
        names.append(QFileInfo(file).fileName());
    return names;
}

QString SafeSaveDialog::getFilterPath() const
{
    return QDir::toNativeSeparators(dlg->directory().absolutePath());
}

QString SafeSaveDialog::getText() const
{
    return dlg->windowTitle();
}

void SafeSaveDialog::setFileName(const QString &name)
{
    dlg->selectFile(name);
}

void SafeSaveDialog::setFilterExtensions(const QStringList &extensions)
{
    m_extensions = extensions;
    applyFilters();
}

void SafeSaveDialog::setFilterNames(const QStringList &names)
{
    m_names = names;
    applyFilters();
}

void SafeSaveDialog::setFilterPath(const QString &path)
{
    dlg->setDirectory(path);
}

void SafeSaveDialog::setText(const QString &text)
{
    dlg->setWindowTitle(text);
}

void SafeSaveDialog::applyFilters()
{
    QStringList filters;
    for (qsizetype i = 0; i < m_extensions.size(); ++i) {
        QString patterns = m_extensions.at(i);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString name = i < m_names.size() ? m_names.at(i) : patterns;
        filters.append(name.contains(QLatin1Char('(')) ? name : QStringLiteral("%1 (%2)").arg(name, patterns));
    }
    dlg->setNameFilters(filters);
}

} // namespace ombrel::parser::ui
