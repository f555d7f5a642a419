#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

namespace ombrel::util {
template<typename R>
class JsonFields;
}

namespace ombrel::preferences {

// The PDF page setup of exports, one program-wide record kept in the settings. The
// bracketed tokens are replaced by the PDF writer.
class PdfExportPreferences
{
public:
    QString print_header_left = QStringLiteral("[ConnectionName]");
    QString print_header_middle = QStringLiteral("");
    QString print_header_right = QStringLiteral("[Date]");
    QString print_footer_left = QStringLiteral("[VelmironImage]");
    QString print_footer_middle = QStringLiteral("Confidential");
    QString print_footer_right = QStringLiteral("[PageNum]");
    int print_margin_top = 35;
    int print_margin_left = 15;
    int print_margin_right = 15;
    int print_margin_bottom = 25;
    int text_size = 9;
    int heading_text_size = 10;
    QString pageSize = QStringLiteral("_11X17");
    bool print_portrait = false;
    bool print_landscape = true;
    bool showHeader = true;
    bool showFooter = true;

    QJsonObject toJson() const;
    // Throws util::SettingsFormatException for a missing field or one of the wrong type.
    static std::shared_ptr<PdfExportPreferences> fromJson(const QJsonObject &object, const QString &where);
    static const util::JsonFields<PdfExportPreferences> &jsonFields();
};

} // namespace ombrel::preferences
