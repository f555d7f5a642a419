#include "NewAttributeEditor.h"

#include "editors/add/ui/DialogPlacement.h"

#include "ValueEditorBindingTable.h"
#include "browser/OmbrelBrowser.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "util/ui/SWTResourceManager.h"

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

void placeField(QWidget *w, int left, int top, int right, int bottom)
{
    w->setGeometry(left, top, right - left, bottom - top);
}

} // namespace

NewAttributeEditor::NewAttributeEditor(QWidget *parent, ValueEditorBindingTable *tableViewer, const QString &kind,
                                       std::shared_ptr<browser::OmbrelBrowser> browser)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_table(tableViewer), m_attribute(kind == QLatin1String("attribute"))
{
    setObjectName(QStringLiteral("newAttributeEditor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Add"));
    // The controls keep their places, except that the labels' column is as wide as its longest
    // text in this font: where it must grow, the fields and buttons move right by as much and
    // the window grows with them. Each label is as high as the field it names, its text in the
    // middle, so that no letter is cut.
    const QString nameText = m_attribute ? QStringLiteral("Attribute:") : QStringLiteral("Syntax OID:");
    const QString descriptionText = QStringLiteral("Description:");
    const QString editorText = QStringLiteral("Value Editor:");
    const int shift =
        std::max(0, add::ui::labelColumnRight(this, 10, {nameText, descriptionText, editorText}) + 8 - 80);
    setFixedSize(299 + shift, 170);

    auto *nameLabel = new QLabel(nameText, this);
    placeField(nameLabel, 10, 9, 72 + shift, 28);
    if (m_attribute) {
        m_attributeCombo = new QComboBox(this);
        m_attributeCombo->setObjectName(QStringLiteral("nameField"));
        m_attributeCombo->setEditable(true);
        if (browser) {
            if (const auto schema = browser->getSchemaSingleton())
                m_attributeCombo->addItems(schema->getAttributeList());
        }
        if (m_attributeCombo->count() > 0)
            m_attributeCombo->setCurrentIndex(0);
        placeField(m_attributeCombo, 80 + shift, 9, 283 + shift, 28);
    } else {
        m_syntaxField = new QLineEdit(this);
        m_syntaxField->setObjectName(QStringLiteral("nameField"));
        placeField(m_syntaxField, 80 + shift, 9, 283 + shift, 28);
    }
    placeField(new QLabel(descriptionText, this), 10, 34, 72 + shift, 53);
    m_description = new QLineEdit(QStringLiteral(" "), this);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    placeField(m_description, 80 + shift, 34, 283 + shift, 53);
    placeField(new QLabel(editorText, this), 10, 58, 72 + shift, 77);
    m_editor = new QComboBox(this);
    m_editor->setObjectName(QStringLiteral("editorField"));
    m_editor->addItems(ReadWriteFileSingleton::valueEditors);
    m_editor->setCurrentIndex(0);
    placeField(m_editor, 80 + shift, 58, 283 + shift, 77);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("errorLine"));
    QPalette red = m_error->palette();
    red.setColor(QPalette::WindowText, ombrel::util::ui::SWTResourceManager::getColor(255, 0, 0));
    m_error->setPalette(red);
    m_error->hide();
    placeField(m_error, 10, 87, 283 + shift, 107);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    placeField(ok, 150 + shift, 107, 213 + shift, 130);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    placeField(cancel, 220 + shift, 107, 283 + shift, 130);

    // While the error line shows, a name that is no longer empty hides it.
    const auto nameChanged = [this](const QString &text) {
        if (!text.isEmpty() && m_error->isVisible())
            m_error->hide();
    };
    if (m_attributeCombo)
        connect(m_attributeCombo, &QComboBox::editTextChanged, this, nameChanged);
    else
        connect(m_syntaxField, &QLineEdit::textChanged, this, nameChanged);
    connect(ok, &QPushButton::clicked, this, &NewAttributeEditor::okPressed);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    add::ui::centreOnPrimaryMonitor(this);
    show();
}

QString NewAttributeEditor::nameText() const
{
    return m_attributeCombo ? m_attributeCombo->currentText() : m_syntaxField->text();
}

void NewAttributeEditor::setNameText(const QString &text)
{
    if (m_attributeCombo)
        m_attributeCombo->setEditText(text);
    else
        m_syntaxField->setText(text);
}

void NewAttributeEditor::okPressed()
{
    const QString name = nameText();
    if (name.isEmpty()) {
        m_error->setText(QStringLiteral("Please enter the Syntax OID"));
        m_error->show();
        return;
    }
    const EditorDescription binding(m_description->text(), name, m_editor->currentText(), true);
    if (m_table)
        m_table->insertFirst(binding);
    if (m_attribute)
        ReadWriteFileSingleton::putAttributeEditor(name.toLower(), binding);
    else
        ReadWriteFileSingleton::putSyntaxEditor(name.toLower(), binding);
    accept();
}

} // namespace ombrel::editors::attributes::ui
