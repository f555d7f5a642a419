/*
 * Supplies the saved search filters, the confirmation and tip switches, and the colours and fonts
 * for attribute rows. A row is first classified by rowKind, and that class then selects a position
 * in the colour list or a pair of bold and italic flags. The classification asks
 * getAllOperationalAttr for the connection's own list, so colour and font follow the same
 * attribute lists that a tab shows. Missing or unusable settings fall back to defaults instead of
 * failing.
 */
#include "ReadWriteFileSingletonInternals.h"

#include <QColor>
#include <QFont>

// The settings store: the saved search filters and the display and behaviour settings
// (sizes, colours and fonts of the attribute rows, the attribute lists a tab shows).

namespace ombrel::singletons {

using namespace settingsstore;
using preferences::Preferences;

// ---------------------------------------------------------------------------------------
// Search filters

void ReadWriteFileSingleton::saveConnectionFilter(const QString &connectionName, const QString &filter,
                                                  const QString &rawFilter)
{
    // Held across both additions so that a reader cannot see the filter without its raw form;
    // connectionPreferencesForSave takes the same lock again inside.
    QMutexLocker lock(&recordsLock);
    ConnectionPreferences &record = connectionPreferencesForSave(connectionName);
    record.addToFilter(filter);
    record.addToRawFilter(rawFilter);
}

// An unknown connection gives nullArray and no record is created, unlike the saving side.
QStringList ReadWriteFileSingleton::getConnectionFilter(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences(connectionName);
    return record ? record->getFitler() : nullArray;
}

QStringList ReadWriteFileSingleton::getRawFilter(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences(connectionName);
    return record ? record->getRawFitler() : nullArray;
}

// The getter and setter of a setting must name the same setting constant, otherwise a saved value
// would not be read back.
QString ReadWriteFileSingleton::getTextConnectionFilter(const QString &connectionName) { return readSetting(connectionName, setting::textFilter); }
void ReadWriteFileSingleton::saveTextConnectionFilter(const QString &connectionName, const QString &v) { writeSetting(connectionName, setting::textFilter, v); }
QString ReadWriteFileSingleton::getMonitorFilter(const QString &connectionName) { return readSetting(connectionName, setting::monitorFilter); }
void ReadWriteFileSingleton::saveMonitorFilter(const QString &connectionName, const QString &v) { writeSetting(connectionName, setting::monitorFilter, v); }

// ---------------------------------------------------------------------------------------
// Display and behaviour

bool ReadWriteFileSingleton::getConfirmElementCopy() { return preferences().confirmCopy; }
// The setters in this group change the preferences in memory only; writing them to disk is a
// separate step that the caller has to start.
void ReadWriteFileSingleton::setConfirmElementCopy(bool v) { preferences().confirmCopy = v; }
bool ReadWriteFileSingleton::getConfirmElementDelete() { return preferences().confirmDelete; }
void ReadWriteFileSingleton::setConfirmElementDelete(bool v) { preferences().confirmDelete = v; }
bool ReadWriteFileSingleton::getConfirmElementMove() { return preferences().confirmMove; }
void ReadWriteFileSingleton::setConfirmElementMove(bool v) { preferences().confirmMove = v; }
bool ReadWriteFileSingleton::getConfirmAttributeDelete() { return preferences().confirmDeleteAttribute; }
void ReadWriteFileSingleton::setConfirmAttributeDelete(bool v) { preferences().confirmDeleteAttribute = v; }
bool ReadWriteFileSingleton::getReadOnlyMode() { return preferences().readOnlyMode; }
void ReadWriteFileSingleton::setReadOnlyMode(bool v) { preferences().readOnlyMode = v; }
bool ReadWriteFileSingleton::getEditBorder() { return true; }
void ReadWriteFileSingleton::setEditBorder(bool v) { preferences().showEditBorder = v; }
bool ReadWriteFileSingleton::getShowSSLTip() { return preferences().showSSLTip; }
void ReadWriteFileSingleton::setShowSSLTip(bool v) { preferences().showSSLTip = v; }
bool ReadWriteFileSingleton::getShowLdifTip() { return preferences().showLdifTip; }
void ReadWriteFileSingleton::setShowLdifTip(bool v) { preferences().showLdifTip = v; }
bool ReadWriteFileSingleton::getAddressRawDataFlag() { return preferences().addressEditorRawValue; }
void ReadWriteFileSingleton::saveAddressRawDataFlag(bool v) { preferences().addressEditorRawValue = v; }
bool ReadWriteFileSingleton::formatDates() { return preferences().variable_4; }
bool ReadWriteFileSingleton::getLdapPagedResultControlFlag() { return preferences().variable_5; }
QString ReadWriteFileSingleton::getFormatDate() { return preferences().string_variable_2; }

// The limit is stored as text. A text of 250 gives 250, while one that is not a decimal integer is
// replaced in the preferences by 1000, so this getter can change the settings. No range is checked
// here.
int ReadWriteFileSingleton::getPageSizeLimit()
{
    Preferences &p = preferences();
    int value = 0;
    if (isDecimalInteger(p.string_variable_4, &value))
        return value;
    p.string_variable_4 = QStringLiteral("1000");
    return 1000;
}

// Works like getPageSizeLimit with its own field and a default of 300.
int ReadWriteFileSingleton::getGroupSearchTimeLimit()
{
    Preferences &p = preferences();
    int value = 0;
    if (isDecimalInteger(p.string_variable_5, &value))
        return value;
    p.string_variable_5 = QStringLiteral("300");
    return 300;
}

QList<QColor> ReadWriteFileSingleton::getAttributeColorArray()
{
    return preferences().attributeColorArray;
}

// The position in the list carries the meaning: 0 object class, 1 required, 2 optional, 3
// operational, 4 new, 5 size limit. Reordering the list recolours the rows; a shorter one is
// accepted, because colorAt covers the missing positions.
void ReadWriteFileSingleton::setAttributeColorArray(const QList<QColor> &colors)
{
    d->preferences->attributeColorArray = colors;
}

namespace {
// The classes shared by the colour and font look-ups; a new class needs a case in both switches.
enum class RowKind { ObjectClass, Operational, Required, New, Optional };

// The order of the tests is the precedence. A required objectClass counts as ObjectClass, and an
// operational attribute that is also new counts as Operational. Names are compared without regard
// to case, and required and isNew matter only when neither name test matches.
RowKind rowKind(const QString &attribute, bool required, bool isNew, const QString &connectionName)
{
    if (attribute.compare(QLatin1String("objectclass"), Qt::CaseInsensitive) == 0)
        return RowKind::ObjectClass;
    if (ReadWriteFileSingleton::getAllOperationalAttr(connectionName).contains(attribute, Qt::CaseInsensitive))
        return RowKind::Operational;
    if (required)
        return RowKind::Required;
    if (isNew)
        return RowKind::New;
    return RowKind::Optional;
}

// Positions past the end of the stored list give black, so a list saved with five colours still
// works for position 5. The position must not be negative.
QColor colorAt(int position)
{
    const QList<QColor> &colors = ReadWriteFileSingleton::preferences().attributeColorArray;
    return position < colors.size() ? colors.at(position) : QColor(0, 0, 0);
}

// Gives no font when neither style is wanted, which leaves the choice of font to the caller.
// Otherwise the flags pick one of three names: bold alone takes boldName, both together take
// boldItalicName. The height is in points and must be above zero for QFont to accept it.
std::optional<QFont> fontFor(bool bold, bool italic, const QString &boldItalicName, const QString &boldName,
                             const QString &italicName, int height)
{
    if (!bold && !italic)
        return std::nullopt;
    const QString name = bold && italic ? boldItalicName : bold ? boldName : italicName;
    QFont font(name);
    font.setPointSize(height);
    // Set explicitly so that the style follows the flags even if Qt substitutes another family for
    // the name.
    font.setBold(bold);
    font.setItalic(italic);
    font.setStrikeOut(false);
    font.setUnderline(false);
    return font;
}
} // namespace

// Optional leaves the switch and shares the final return, so a value is returned on every path.
QColor ReadWriteFileSingleton::getAttributeColor(const QString &attribute, bool required, bool isNew,
                                                 const QString &connectionName)
{
    switch (rowKind(attribute, required, isNew, connectionName)) {
    case RowKind::ObjectClass: return colorAt(0);
    case RowKind::Operational: return colorAt(3);
    case RowKind::Required: return colorAt(1);
    case RowKind::New: return colorAt(4);
    case RowKind::Optional: break;
    }
    return colorAt(2);
}

QColor ReadWriteFileSingleton::getNewAttributeColor()
{
    return colorAt(4);
}

QColor ReadWriteFileSingleton::getSizeLimitColor()
{
    return colorAt(5);
}

// Uses the same classification as getAttributeColor, so both must be given the same arguments for
// a row to get a matching colour and font. An empty result means that the row's class has neither
// bold nor italic set.
std::optional<QFont> ReadWriteFileSingleton::GetFontForAttribute(const QString &attribute, int height, bool required,
                                                                 bool isNew, const QString &connectionName)
{
    const Preferences &p = preferences();
    switch (rowKind(attribute, required, isNew, connectionName)) {
    case RowKind::ObjectClass:
        return fontFor(p.objectClassAttributeBold, p.objectClassAttributeItalic,
                       QStringLiteral("objectClassBoldItalicFont"), QStringLiteral("objectClassBoldFont"),
                       QStringLiteral("objectClassBoldItalic"), height);
    case RowKind::Operational:
        return fontFor(p.operationalAttributeBold, p.operationalAttributeItalic,
                       QStringLiteral("operationalAttributeBoldItalicFont"),
                       QStringLiteral("operationalAttributeBoldFont"), QStringLiteral("operationalAttributeBoldItalic"),
                       height);
    case RowKind::Required:
        return fontFor(p.requiredAttributeBold, p.requiredAttributeItalic,
                       QStringLiteral("requiredAttributeBoldItalicFont"), QStringLiteral("requiredAttributeBoldFont"),
                       QStringLiteral("requiredAttributeBoldItalic"), height);
    case RowKind::New:
        return fontFor(p.newAttributeBold, p.newAttributeItalic, QStringLiteral("newAttributeBoldItalicFont"),
                       QStringLiteral("newAttributeBoldFont"), QStringLiteral("newAttributeBoldItalic"), height);
    case RowKind::Optional: break;
    }
    return fontFor(p.optionalAttributeBold, p.optionalAttributeItalic, QStringLiteral("optionalAttributeBoldItalicFont"),
                   QStringLiteral("optionalAttributeBoldFont"), QStringLiteral("optionalAttributeBoldItalic"), height);
}

std::optional<QFont> ReadWriteFileSingleton::GetFontForSizeLimit(int height)
{
    const Preferences &p = preferences();
    return fontFor(p.errorSizeLimitBold, p.errorSizeLimitItalic, QStringLiteral("sizelimitBoldItalicFont"),
                   QStringLiteral("sizelimitBoldFont"), QStringLiteral("sizelimitItalicFont"), height);
}

// Element 0 of variable_7_list holds the user attributes and element 1 the operational ones. The
// built-in list is used only when the connection has no stored lists; a stored element 0 that is
// itself empty is returned as it is.
QStringList ReadWriteFileSingleton::getAllUserAttr(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences2(connectionName);
    if (record && record->variable_7_list && !record->variable_7_list->isEmpty())
        return record->variable_7_list->at(0);
    return allUserAttr;
}

QStringList ReadWriteFileSingleton::getAllOperationalAttr(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences2(connectionName);
    // Two elements are needed here: a list holding only element 0 serves getAllUserAttr, while
    // this method still returns the built-in operational attributes.
    if (record && record->variable_7_list && record->variable_7_list->size() >= 2)
        return record->variable_7_list->at(1);
    return operationalAttr;
}

} // namespace ombrel::singletons
