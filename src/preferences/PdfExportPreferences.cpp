#include "PdfExportPreferences.h"

#include "util/JsonRecord.h"

namespace ombrel::preferences {


const util::JsonFields<PdfExportPreferences> &PdfExportPreferences::jsonFields()
{
    using P = PdfExportPreferences;
    static const util::JsonFields<P> fields({
        {"print_header_left", &P::print_header_left},
        {"print_header_middle", &P::print_header_middle},
        {"print_header_right", &P::print_header_right},
        {"print_footer_left", &P::print_footer_left},
        {"print_footer_middle", &P::print_footer_middle},
        {"print_footer_right", &P::print_footer_right},
        {"print_margin_top", &P::print_margin_top},
        {"print_margin_left", &P::print_margin_left},
        {"print_margin_right", &P::print_margin_right},
        {"print_margin_bottom", &P::print_margin_bottom},
        {"text_size", &P::text_size},
        {"heading_text_size", &P::heading_text_size},
        {"pageSize", &P::pageSize},
        {"print_portrait", &P::print_portrait},
        {"print_landscape", &P::print_landscape},
        {"showHeader", &P::showHeader},
        {"showFooter", &P::showFooter},
    });
    return fields;
}

QJsonObject PdfExportPreferences::toJson() const
{
    return util::writeRecord(*this);
}

std::shared_ptr<PdfExportPreferences> PdfExportPreferences::fromJson(const QJsonObject &object, const QString &where)
{
    auto p = std::make_shared<PdfExportPreferences>();
    util::readRecord(*p, object, where);
    return p;
}

} // namespace ombrel::preferences
