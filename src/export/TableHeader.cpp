#include "TableHeader.h"

#include "PdfCanvas.h"
#include "preferences/PdfExportPreferences.h"
#include "util/Clock.h"
#include "util/JavaDateFormat.h"

#include <algorithm>
#include <cmath>

namespace ombrel::export_ {

const QString TableHeader::logoResource = QStringLiteral(":/images/velmironicon.jpg");

namespace {

constexpr int tableHeaderHeadingLength = 50;

// The header and footer span the space between the margins less 12 points.
double tableHeaderTextWidth(const PdfCanvas &canvas, const QMarginsF &margins)
{
    return canvas.pageSize().width() - margins.left() - margins.right() - 12;
}

QList<double> tableHeaderWidths(const QList<double> &relative, double total)
{
    double sum = 0;
    for (double r : relative)
        sum += r;
    QList<double> widths;
    for (double r : relative)
        widths.append(total * r / sum);
    return widths;
}

// The header's date, as written in the header of every page.
QString tableHeaderDateText(const QDateTime &now)
{
    return util::JavaDateFormat(QStringLiteral("EEE, d MMM yyyy HH:mm:ss z")).format(now);
}

// The logo, read once per process (a copy shares its pixels).
QImage tableHeaderLogo()
{
    static const QImage logo(TableHeader::logoResource);
    return logo;
}

} // namespace

TableHeader::TableHeader(const QString &connectionName, const QString &mainWindowTitle)
    : TableHeader(Options{
          .connectionName = [connectionName] { return connectionName; },
          .footerTitle = mainWindowTitle,
          .logo = tableHeaderLogo(),
      })
{
}

TableHeader::TableHeader(Options options) : m_options(std::move(options)) {}

QString TableHeader::headingOf(const QString &statement)
{
    QString heading = statement;
    heading.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (heading.size() > tableHeaderHeadingLength)
        heading = heading.left(tableHeaderHeadingLength) + QStringLiteral("...");
    return heading;
}

TableHeader::Texts TableHeader::textsOf(const preferences::PdfExportPreferences &setup, int page) const
{
    Texts texts;
    if (setup.print_header_left == QLatin1String("[ConnectionName]"))
        texts.left = m_options.connectionName ? m_options.connectionName() : QString();
    else
        texts.left = setup.print_header_left;
    texts.middle = m_middleHeading;
    if (setup.print_header_right == QLatin1String("[Date]")) {
        // Reading the clock and formatting it looks up the local time zone, which costs more
        // than the rest of a page's header and footer: it is done once per painter, that is
        // once per document, and every page shows the time its document was begun.
        if (m_dateText.isEmpty())
            m_dateText = tableHeaderDateText(util::Clock::currentDateTime());
        texts.right = m_dateText;
    } else {
        texts.right = setup.print_header_right;
    }
    texts.footerTitle = m_options.footerTitle;
    texts.footerMiddle = setup.print_footer_middle;
    if (setup.print_footer_right == QLatin1String("[PageNum]")) {
        texts.footerPage = QStringLiteral("Page %1 of").arg(page);
        texts.footerCount = true;
    } else {
        texts.footerPage = setup.print_footer_right;
    }
    return texts;
}

void TableHeader::onEndPage(PdfCanvas &canvas, const preferences::PdfExportPreferences &setup,
                            const QMarginsF &margins, int page) const
{
    const Texts texts = textsOf(setup, page);
    if (setup.showHeader)
        paintHeader(canvas, setup, margins, texts);
    if (setup.showFooter)
        paintFooter(canvas, setup, margins, texts);
}

void TableHeader::paintHeader(PdfCanvas &canvas, const preferences::PdfExportPreferences &setup,
                              const QMarginsF &margins, const Texts &texts) const
{
    const PdfTextStyle textFont{.size = double(setup.text_size)};
    const PdfTextStyle headingFont{.size = 12, .bold = true, .colour = QColor(57, 140, 182)};
    const QList<double> widths = tableHeaderWidths({8, 24, 8}, tableHeaderTextWidth(canvas, margins));
    const auto row = PdfCanvas::layoutRow(
        {
            PdfCell{.text = texts.left, .style = textFont},
            PdfCell{.text = texts.middle, .style = headingFont, .align = PdfCell::Align::Centre},
            PdfCell{.text = texts.right, .style = textFont, .align = PdfCell::Align::Right},
        },
        widths);
    canvas.drawRow(row, margins.left(), canvas.pageSize().height() - 5);
}

void TableHeader::paintFooter(PdfCanvas &canvas, const preferences::PdfExportPreferences &setup,
                              const QMarginsF &margins, const Texts &texts) const
{
    const PdfTextStyle textFont{.size = double(setup.text_size)};
    QList<double> widths = tableHeaderWidths({7, 3, 4, 1}, tableHeaderTextWidth(canvas, margins));
    const auto middle = PdfCell::VAlign::Middle;
    QList<PdfCell> cells{
        PdfCell{.text = texts.footerTitle, .style = textFont, .valign = middle},
        PdfCell{.text = texts.footerMiddle, .style = textFont, .valign = middle},
        PdfCell{.text = texts.footerPage, .style = textFont, .align = PdfCell::Align::Right, .valign = middle},
        // The total sits 2 points into its own space, on the line of "Page n of".
        PdfCell{.text = QString(), .style = textFont, .valign = middle, .padding = 4, .pageCount = texts.footerCount},
    };
    // The logo goes first in the first cell, at its own size; the title follows it.
    const QImage &logo = m_options.logo;
    const double logoSpace = logo.isNull() ? 0 : std::min(widths.first() / 2, double(logo.width()) + 2);
    if (logoSpace > 0) {
        widths.first() -= logoSpace;
        widths.prepend(logoSpace);
        cells.prepend(PdfCell{.text = QString(), .style = textFont});
    }
    auto row = PdfCanvas::layoutRow(cells, widths);
    const double top = 25;
    if (logoSpace > 0) {
        const double logoHeight = logo.height() * (logoSpace - 2) / logo.width();
        // A logo taller than the text makes the row as tall as the logo.
        const int lines = std::max(row.lineCount(), int(std::ceil(logoHeight / row.lineHeight)));
        const double height = row.heightOf(lines);
        canvas.drawImage(logo, margins.left() + 2, top - height / 2 - logoHeight / 2, logoSpace - 2, logoHeight);
        row.minimumLines = lines;
    }
    canvas.drawRow(row, margins.left(), top);
}

} // namespace ombrel::export_
