#include "PreferenceDialogExtend.h"

#include "TextPreferencePage.h"
#include "preferences/FontPreferenceStore.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ombrel::preferences::ui {

PreferenceDialogExtend::PreferenceDialogExtend(QWidget *parent, FontPreferenceStore &store)
    : QDialog(parent), m_store(store)
{
    setObjectName(QStringLiteral("PreferenceDialogExtend"));
    setWindowTitle(QStringLiteral("Preferences"));
    setModal(true);
    setMinimumSize(400, 400);

    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *nodes = new QTreeWidget(this);
    nodes->setObjectName(QStringLiteral("nodeTree"));
    nodes->header()->hide();
    auto *text = new QTreeWidgetItem(nodes, {QStringLiteral("Text")});
    text->setData(0, Qt::UserRole, QStringLiteral("text"));
    nodes->setCurrentItem(text);
    nodes->setMaximumWidth(160);
    row->addWidget(nodes);
    m_page = new TextPreferencePage(store, this);
    row->addWidget(m_page, 1);
    column->addLayout(row, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &PreferenceDialogExtend::okPressed);
    buttons->addWidget(ok);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
}

void PreferenceDialogExtend::okPressed()
{
    m_page->performOk();
    handleSave();
    accept();
}

void PreferenceDialogExtend::handleSave()
{
    if (!m_store.needsSaving())
        return;
    QString error;
    if (!m_store.saveFontFile(&error)) {
        QMessageBox::critical(this, QStringLiteral("Problem Saving Preferences"),
                              QStringLiteral("A problem was encountered saving the page Text.\n") + error);
    }
}

int openFontPreferences(QWidget *parent)
{
    PreferenceDialogExtend dialog(parent, FontPreferenceStore::instance());
    return dialog.exec();
}

} // namespace ombrel::preferences::ui
