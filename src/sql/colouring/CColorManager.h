#pragma once

#include <QColor>
#include <QHash>
#include <QString>

namespace ombrel::sql::colouring {

// The colours of the text colouring by key. A manager binds its fourteen keys when made;
// the colours are fixed, no setting changes them.
class CColorManager
{
public:
    CColorManager();

    // Binds a key to a colour; a key bound already throws std::logic_error and keeps its
    // colour.
    void bindColor(const QString &key, const QColor &rgb);
    void unbindColor(const QString &key);
    // The key's colour; invalid for a key without one.
    QColor getColor(const QString &key) const;

private:
    QHash<QString, QColor> m_keyTable;
};

} // namespace ombrel::sql::colouring
