#include "FirstTabWarmUp.h"

#include "singletons/ReadWriteFileSingleton.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>

#include <optional>

namespace ombrel::browser::ui {

using singletons::ReadWriteFileSingleton;

void warmUpFirstTab()
{
    const QFont base = QApplication::font();
    QList<QFont> fonts{base};
    // The headers' sections and the members list's bold rows.
    QFont bold = base;
    bold.setBold(true);
    fonts << bold;
    // The attribute table's name column: one font for each kind of row, at the height the
    // table asks for (see AttributeTableModel::data).
    const int height = qRound(base.pointSizeF() > 0 ? base.pointSizeF() : 9);
    const QStringList operational = ReadWriteFileSingleton::getAllOperationalAttr(QString());
    const std::optional<QFont> rowFonts[] = {
        ReadWriteFileSingleton::GetFontForAttribute(QStringLiteral("objectClass"), height, false, false, QString()),
        operational.isEmpty() ? std::nullopt
                              : ReadWriteFileSingleton::GetFontForAttribute(operational.first(), height, false,
                                                                            false, QString()),
        ReadWriteFileSingleton::GetFontForAttribute(QString(), height, true, false, QString()),
        ReadWriteFileSingleton::GetFontForAttribute(QString(), height, false, true, QString()),
        ReadWriteFileSingleton::GetFontForAttribute(QString(), height, false, false, QString()),
        ReadWriteFileSingleton::GetFontForSizeLimit(height),
    };
    for (const std::optional<QFont> &font : rowFonts) {
        if (font && !fonts.contains(*font))
            fonts << *font;
    }
    // The red markers beside the members lists' links name a family of their own.
    QFont marker = bold;
    marker.setFamilies({QStringLiteral("Tahoma")});
    fonts << marker;
    // The characters of names, DNs and values, drawn as the views draw (the raster engine on
    // an image of the backing store's kind), so that their glyphs are rendered and cached.
    static const QString sample = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 =,.;:-_()[]/@+*#&'\"!?%");
    QImage image(QSize(1024, 32), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const QFont &font : std::as_const(fonts)) {
        painter.setFont(font);
        painter.drawText(QPointF(0, 24), sample);
    }
}

} // namespace ombrel::browser::ui
