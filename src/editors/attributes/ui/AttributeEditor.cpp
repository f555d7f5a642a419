#include "AttributeEditor.h"

#include "editors/add/ui/DialogPlacement.h"

#include "ValueEditorBindingTable.h"
#include "browser/OmbrelBrowser.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace ombrel::editors::attributes::ui {

using singletons::ReadWriteFileSingleton;
using util::tableeditor::EditorDescription;

namespace {

void place(QWidget *w, int left, int top, int right, int bottom)
{
    w->setGeometry(left, top, right - left, bottom - top);
}

} // namespace

AttributeEditor::AttributeEditor(QWidget *parent, ValueEditorBindingTable *tableViewer, const EditorDescription &binding,
                                 const QString &kind, std::shared_ptr<browser::OmbrelBrowser> browser)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_table(tableViewer), m_binding(binding), m_attribute(kind == QLatin1String("attribute"))
{
    setObjectName(QStringLiteral("attributeEditor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Edit Value Editor"));
    // As in the Add window: the labels' column is as wide as its longest text, the controls to
    // its right move with it, and each label is as high as the field it names.
    const QString nameText = m_attribute ? QStringLiteral("Attribute:") : QStringLiteral("Syntax OID:");
    const QString editorText = QStringLiteral("Value Editor:");
    const int shift = std::max(0, add::ui::labelColumnRight(this, 10, {nameText, editorText}) + 5 - 80);
    setFixedSize(305 + shift, 138);

    place(new QLabel(nameText, this), 10, 10, 75 + shift, 30);
    place(new QLabel(editorText, this), 10, 34, 75 + shift, 55);
    if (m_attribute) {
        auto *combo = new QComboBox(this);
        combo->setEditable(true);
        if (browser) {
            if (const auto schema = browser->getSchemaSingleton())
                combo->addItems(schema->getAttributeList());
        }
        combo->setEditText(m_binding.getSyntax());
        m_nameField = combo;
    } else {
        m_nameField = new QLineEdit(m_binding.getSyntax(), this);
    }
    m_nameField->setObjectName(QStringLiteral("nameField"));
    m_nameField->setEnabled(false);
    place(m_nameField, 80 + shift, 10, 283 + shift, 30);
    m_editor = new QComboBox(this);
    m_editor->setObjectName(QStringLiteral("editorField"));
    m_editor->addItems(ReadWriteFileSingleton::valueEditors);
    const int at = m_editor->findText(m_binding.getValueEditors());
    if (at >= 0)
        m_editor->setCurrentIndex(at);
    place(m_editor, 80 + shift, 34, 283 + shift, 55);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    place(ok, 150 + shift, 72, 213 + shift, 95);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    place(cancel, 220 + shift, 72, 283 + shift, 95);
    connect(ok, &QPushButton::clicked, this, &AttributeEditor::okPressed);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    add::ui::centreOnPrimaryMonitor(this);
    show();
}

QString AttributeEditor::nameText() const
{
    if (auto *combo = qobject_cast<QComboBox *>(m_nameField))
        return combo->currentText();
    return static_cast<QLineEdit *>(m_nameField)->text();
}

void AttributeEditor::okPressed()
{
    const QString chosen = m_editor->currentText();
    if (chosen != m_binding.getValueEditors()) {
        m_binding.setValueEditors(chosen);
        if (m_table)
            m_table->refresh(m_binding);
        if (m_attribute)
            ReadWriteFileSingleton::putAttributeEditor(m_binding.getSyntax().toLower(), m_binding);
        else
            ReadWriteFileSingleton::putSyntaxEditor(m_binding.getSyntax(), m_binding);
    }
    accept();
}

} // namespace ombrel::editors::attributes::ui
