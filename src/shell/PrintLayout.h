#pragma once

#include <QDate>
#include <QSizeF>
#include <QString>

namespace ombrel::preferences {
class Preferences;
}

namespace ombrel::shell {

// The page of a printout as the print settings describe it: paper, orientation, margins,
// scale, and the texts of the header and footer boxes.
class PrintLayout
{
public:
    // The paper in centimetres, portrait (width by height): the ISO sizes A3, A4, A5 and the
    // US sizes Legal and Tabloid. A name outside the table gives A4; the stored name is kept.
    static QSizeF paperSizeCm(const QString &name);
    // The page for the settings: the paper, turned when landscape is set.
    static QSizeF pageSizeCm(const preferences::Preferences &p);
    // Margins and scale are stored in hundredths (of a centimetre, of the size).
    static double cm(int hundredths) { return hundredths / 100.0; }
    static double scale(int percent) { return percent / 100.0; }

    // The text one header or footer box prints for its setting: the connection's name for
    // "[ConnectionName]", the inner tab's text for "[TabName]", the date ("EEE, MMM d, ''yy")
    // for "[Date]", the page number for "[PageNum]", otherwise the setting itself.
    static QString boxText(const QString &setting, const QString &connectionName, const QString &tabName,
                           const QDate &date, int pageNumber);

    // The inner tabs whose content the printout treats apart.
    static inline const QString welcomeTab = QStringLiteral("  Welcome");
    static inline const QString sqlTab = QStringLiteral("   SQL   ");
};

} // namespace ombrel::shell
