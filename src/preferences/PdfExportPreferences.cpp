#include "PdfExportPreferences.h"

#include "util/JsonRecord.h"

namespace ombrel::preferences {

using util::JsonRecord;

QJsonObject PdfExportPreferences::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("print_header_left"), JsonRecord::textValue(print_header_left));
    o.insert(QStringLiteral("print_header_middle"), JsonRecord::textValue(print_header_middle));
    o.insert(QStringLiteral("print_header_right"), JsonRecord::textValue(print_header_right));
    o.insert(QStringLiteral("print_footer_left"), JsonRecord::textValue(print_footer_left));
    o.insert(QStringLiteral("print_footer_middle"), JsonRecord::textValue(print_footer_middle));
    o.insert(QStringLiteral("print_footer_right"), JsonRecord::textValue(print_footer_right));
    o.insert(QStringLiteral("print_margin_top"), print_margin_top);
    o.insert(QStringLiteral("print_margin_left"), print_margin_left);
    o.insert(QStringLiteral("print_margin_right"), print_margin_right);
    o.insert(QStringLiteral("print_margin_bottom"), print_margin_bottom);
    o.insert(QStringLiteral("text_size"), text_size);
    o.insert(QStringLiteral("heading_text_size"), heading_text_size);
    o.insert(QStringLiteral("pageSize"), JsonRecord::textValue(pageSize));
    o.insert(QStringLiteral("print_portrait"), print_portrait);
    o.insert(QStringLiteral("print_landscape"), print_landscape);
    o.insert(QStringLiteral("showHeader"), showHeader);
    o.insert(QStringLiteral("showFooter"), showFooter);
    return o;
}

std::shared_ptr<PdfExportPreferences> PdfExportPreferences::fromJson(const QJsonObject &object, const QString &where)
{
    const JsonRecord r(object, where);
    auto p = std::make_shared<PdfExportPreferences>();
    p->print_header_left = r.text(QStringLiteral("print_header_left"));
    p->print_header_middle = r.text(QStringLiteral("print_header_middle"));
    p->print_header_right = r.text(QStringLiteral("print_header_right"));
    p->print_footer_left = r.text(QStringLiteral("print_footer_left"));
    p->print_footer_middle = r.text(QStringLiteral("print_footer_middle"));
    p->print_footer_right = r.text(QStringLiteral("print_footer_right"));
    p->print_margin_top = r.integer(QStringLiteral("print_margin_top"));
    p->print_margin_left = r.integer(QStringLiteral("print_margin_left"));
    p->print_margin_right = r.integer(QStringLiteral("print_margin_right"));
    p->print_margin_bottom = r.integer(QStringLiteral("print_margin_bottom"));
    p->text_size = r.integer(QStringLiteral("text_size"));
    p->heading_text_size = r.integer(QStringLiteral("heading_text_size"));
    p->pageSize = r.text(QStringLiteral("pageSize"));
    p->print_portrait = r.flag(QStringLiteral("print_portrait"));
    p->print_landscape = r.flag(QStringLiteral("print_landscape"));
    p->showHeader = r.flag(QStringLiteral("showHeader"));
    p->showFooter = r.flag(QStringLiteral("showFooter"));
    return p;
}

} // namespace ombrel::preferences
