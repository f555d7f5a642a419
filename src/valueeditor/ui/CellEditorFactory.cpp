#include "valueeditor/ui/CellEditorFactory.h"

#include "valueeditor/ui/ADDateTimeValueEditor.h"
#include "valueeditor/ui/BinaryValueEditors.h"
#include "valueeditor/ui/CComboBoxCellEditor.h"
#include "valueeditor/ui/CDateTimeValueEditor.h"
#include "valueeditor/ui/DNValueEditor.h"
#include "valueeditor/ui/GroupTypeEditor.h"
#include "valueeditor/ui/IntegerValueEditor.h"
#include "valueeditor/ui/Nano100NumberEditor.h"
#include "valueeditor/ui/PrimaryGroupIdEditor.h"
#include "valueeditor/ui/PwdPropertiesValueEditor.h"
#include "valueeditor/ui/SamAccountTypeEditor.h"
#include "valueeditor/ui/SambaAcctFlagEditor.h"
#include "valueeditor/ui/UnixDateTimeValueEditor.h"
#include "valueeditor/ui/UserAccountControlValueEditor.h"

#include <functional>

namespace ombrel::valueeditor::ui {

namespace {

using Maker = std::function<CellEditor *(QWidget *parent, bool border)>;

template<typename E> Maker make()
{
    return [](QWidget *parent, bool border) -> CellEditor * { return new E(parent, border); };
}

const QList<std::pair<QString, Maker>> &makers()
{
    static const QList<std::pair<QString, Maker>> table{
        {QStringLiteral("Boolean Editor"),
         [](QWidget *parent, bool border) -> CellEditor * {
             return new CComboBoxCellEditor(parent, CellEditorFactory::booleanItems(), border);
         }},
        {QStringLiteral("Generalized Time Editor"), make<CDateTimeValueEditor>()},
        {QStringLiteral("AD Time Editor"), make<ADDateTimeValueEditor>()},
        {QStringLiteral("Unix Time Editor"), make<UnixDateTimeValueEditor>()},
        {QStringLiteral("Nano 100 Editor"), make<Nano100NumberEditor>()},
        {QStringLiteral("AD UserAccountControl Editor"), make<UserAccountControlValueEditor>()},
        {QStringLiteral("AD SAMAccountType Editor"), make<SamAccountTypeEditor>()},
        {QStringLiteral("Group Type Editor"), make<GroupTypeEditor>()},
        {QStringLiteral("Primary Group Id Editor"), make<PrimaryGroupIdEditor>()},
        {QStringLiteral("Password Properties Editor"), make<PwdPropertiesValueEditor>()},
        {QStringLiteral("Samba Account Flags"), make<SambaAcctFlagEditor>()},
        {QStringLiteral("Integer Editor"), make<IntegerValueEditor>()},
        {QStringLiteral("DN Editor"), make<DNValueEditor>()},
        {QStringLiteral("Password Editor"), make<PasswordValueEditor>()},
        {QStringLiteral("Password Text Editor"), make<PasswordValueEditor>()},
        {QStringLiteral("File/Hex Dialog"), make<HexValueEditor>()},
        {QStringLiteral("AD SID Editor"), make<SidValueEditor>()},
        {QStringLiteral("AD GUID Editor"), make<GuidValueEditor>()},
        {QStringLiteral("Image Editor"), make<ImageValueEditor>()},
        {QStringLiteral("Certificate Editor"), make<CertificateValueEditor>()},
    };
    return table;
}

} // namespace

CellEditor *CellEditorFactory::createCellEditor(const QString &editorName, QWidget *parent, bool border)
{
    for (const auto &[name, maker] : makers()) {
        if (name == editorName)
            return maker(parent, border);
    }
    return nullptr;
}

QStringList CellEditorFactory::editorNames()
{
    QStringList names;
    for (const auto &entry : makers())
        names.append(entry.first);
    return names;
}

QStringList CellEditorFactory::booleanItems()
{
    return {QString(QLatin1String("")), QStringLiteral("TRUE"), QStringLiteral("FALSE")};
}

int CellEditorFactory::booleanIndexOf(const QString &valueText)
{
    if (valueText.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return 1;
    if (valueText.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return 2;
    return 0;
}

std::optional<QString> CellEditorFactory::booleanTextOf(int index)
{
    if (index == 1)
        return QStringLiteral("TRUE");
    if (index == 2)
        return QStringLiteral("FALSE");
    return std::nullopt;
}

} // namespace ombrel::valueeditor::ui
