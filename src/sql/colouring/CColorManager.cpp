/*
 * Fills a hash with a fixed palette on construction and answers lookups by key. CTextTools asks
 * for its colours with the same literal strings, so a key renamed here must be renamed there too,
 * or its text loses that colour.
 */
#include "sql/colouring/CColorManager.h"

#include <stdexcept>

namespace ombrel::sql::colouring {

CColorManager::CColorManager()
{
    bindColor(QStringLiteral("c_multi_line_comment"), QColor(63, 127, 95));
    bindColor(QStringLiteral("c_single_line_comment"), QColor(63, 127, 95));
    bindColor(QStringLiteral("c_keyword"), QColor(0, 0, 153));
    bindColor(QStringLiteral("c_type"), QColor(255, 128, 64));
    bindColor(QStringLiteral("c_string"), QColor(153, 0, 0));
    bindColor(QStringLiteral("c_operators"), QColor(0, 0, 0));
    bindColor(QStringLiteral("c_braces"), QColor(0, 0, 0));
    bindColor(QStringLiteral("c_numbers"), QColor(204, 0, 51));
    bindColor(QStringLiteral("c_default"), QColor(0, 0, 0));
    bindColor(QStringLiteral("c_string_background"), QColor(255, 255, 204));
    bindColor(QStringLiteral("c_number_background"), QColor(240, 240, 255));
    bindColor(QStringLiteral("error_color"), QColor(255, 0, 0));
    bindColor(QStringLiteral("successfull_color"), QColor(63, 127, 95));
    bindColor(QStringLiteral("warning_color"), QColor(255, 190, 34));
}

void CColorManager::bindColor(const QString &key, const QColor &rgb)
{
    // QHash::insert would silently replace the old value, so this check is what makes a second
    // binding fail. To change a colour, unbind its key first.
    if (m_keyTable.contains(key))
        throw std::logic_error("colour key bound twice: " + key.toStdString());
    m_keyTable.insert(key, rgb);
}

void CColorManager::unbindColor(const QString &key)
{
    m_keyTable.remove(key);
}

QColor CColorManager::getColor(const QString &key) const
{
    // A missing key gives a default QColor, whose isValid() is false; CTextTools::format tests for
    // exactly that.
    return m_keyTable.value(key);
}

} // namespace ombrel::sql::colouring
