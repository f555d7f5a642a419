#include "ViewPrinter.h"

#include "preferences/Preferences.h"
#include "shell/PrintLayout.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

namespace ombrel::shell::ui {

namespace {

// One printed row of the content: a line of text, or the cells of a table row.
struct Row
{
    QStringList cells;
    bool header = false;
};

double pxPerCm(const QPrinter &printer)
{
    return printer.resolution() / 2.54;
}

// Breaks one paragraph into lines that fit the width.
QStringList wrap(const QString &paragraph, const QFont &font, QPaintDevice *device, double width)
{
    if (paragraph.isEmpty())
        return {QString()};
    QStringList lines;
    QTextLayout layout(paragraph, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

class Document
{
public:
    Document(QPrinter &printer, const preferences::Preferences &settings, const ViewPrinter::Job &job)
        : m_printer(printer), m_settings(settings), m_job(job),
          m_font(QStringLiteral("Arial"), 10), m_scale(PrintLayout::scale(settings.print_scaling))
    {
        if (m_scale <= 0)
            m_scale = 1;
    }

    void run()
    {
        QPainter painter;
        if (!painter.begin(&m_printer))
            return;
        painter.setFont(m_font);
        painter.scale(m_scale, m_scale);
        const QRectF page = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
        m_width = page.width() / m_scale;
        m_height = page.height() / m_scale;
        const QFontMetricsF fm(m_font, &m_printer);
        m_lineHeight = fm.height();
        const QList<Row> rows = contentRows(fm);

        int pageNumber = 1;
        qsizetype next = 0;
        do {
            if (pageNumber > 1)
                m_printer.newPage();
            double top = 0;
            double bottom = m_height;
            if (pageNumber == 1 || m_settings.headerOnAllPages)
                top = drawHeader(painter, pageNumber);
            if (pageNumber == 1 || m_settings.footerOnAllPages)
                bottom = drawFooter(painter, pageNumber);
            next = drawRows(painter, rows, next, top, bottom);
            ++pageNumber;
        } while (next < rows.size() && pageNumber < 10000);
        painter.end();
    }

private:
    // Lengths are laid out before the document scale, as every other length.
    double cm(double v) const { return v * pxPerCm(m_printer); }

    QString box(const QString &setting, int pageNumber) const
    {
        return PrintLayout::boxText(setting, m_job.connectionName, m_job.tabName, m_job.date, pageNumber);
    }

    void drawBoxes(QPainter &p, double y, const QString &l, const QString &m, const QString &r, int pageNumber)
    {
        const QRectF line(0, y, m_width, m_lineHeight);
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, box(l, pageNumber));
        p.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, box(m, pageNumber));
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, box(r, pageNumber));
    }

    void drawLine(QPainter &p, double y, double thicknessCm)
    {
        p.save();
        p.setPen(QPen(Qt::black, cm(thicknessCm)));
        p.drawLine(QPointF(0, y), QPointF(m_width, y));
        p.restore();
    }

    // The header: the three boxes, 0.1 cm, a black line 0.02 cm thick, 0.5 cm. Returns the
    // top of the content.
    double drawHeader(QPainter &p, int pageNumber)
    {
        drawBoxes(p, 0, m_settings.print_header_left, m_settings.print_header_middle, m_settings.print_header_right,
                  pageNumber);
        double y = m_lineHeight + cm(0.1);
        drawLine(p, y, 0.02);
        return y + cm(0.5);
    }

    // The footer at the bottom: 0.4 cm, a line 0.01 cm thick, 0.4 cm, the three boxes.
    // Returns the bottom of the content.
    double drawFooter(QPainter &p, int pageNumber)
    {
        const double boxes = m_height - m_lineHeight;
        drawBoxes(p, boxes, m_settings.print_footer_left, m_settings.print_footer_middle,
                  m_settings.print_footer_right, pageNumber);
        const double line = boxes - cm(0.4);
        drawLine(p, line, 0.01);
        return line - cm(0.4);
    }

    QList<Row> contentRows(const QFontMetricsF &fm)
    {
        QList<Row> rows;
        if (m_job.tabName == PrintLayout::sqlTab) {
            const double indent = cm(0.3);
            for (const QString &paragraph : m_job.sqlText.split(QLatin1Char('\n')))
                for (const QString &line : wrap(paragraph, m_font, &m_printer, m_width - indent))
                    rows << Row{{line}, false};
            return rows;
        }
        const QAbstractItemModel *model = m_job.table.data();
        if (!model)
            return rows;
        const int columns = model->columnCount();
        m_columnWidths.fill(0, columns);
        Row header{{}, true};
        for (int c = 0; c < columns; ++c) {
            header.cells << model->headerData(c, Qt::Horizontal).toString();
            m_columnWidths[c] = fm.horizontalAdvance(header.cells.last());
        }
        rows << header;
        for (int r = 0; r < model->rowCount(); ++r) {
            Row row;
            for (int c = 0; c < columns; ++c) {
                row.cells << model->index(r, c).data().toString();
                m_columnWidths[c] = qMax(m_columnWidths[c], fm.horizontalAdvance(row.cells.last()));
            }
            rows << row;
        }
        // Columns share the width in proportion to their widest text.
        double total = 0;
        for (double w : std::as_const(m_columnWidths))
            total += w + m_lineHeight;
        for (double &w : m_columnWidths)
            w = total > 0 ? (w + m_lineHeight) * m_width / total : 0;
        return rows;
    }

    qsizetype drawRows(QPainter &p, const QList<Row> &rows, qsizetype from, double top, double bottom)
    {
        const bool sql = m_job.tabName == PrintLayout::sqlTab;
        double y = top;
        qsizetype i = from;
        // At least one row per page, so that a page too small for a row still ends.
        for (; i < rows.size() && (i == from || y + m_lineHeight <= bottom); ++i) {
            const Row &row = rows.at(i);
            if (sql) {
                p.drawText(QPointF(cm(0.3), y + QFontMetricsF(m_font, &m_printer).ascent()), row.cells.value(0));
            } else {
                double x = 0;
                QFont f = m_font;
                f.setBold(row.header);
                p.setFont(f);
                for (int c = 0; c < row.cells.size(); ++c) {
                    const QRectF cell(x, y, m_columnWidths.value(c), m_lineHeight);
                    p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                               QFontMetricsF(f, &m_printer).elidedText(row.cells.at(c), Qt::ElideRight,
                                                                        cell.width() - 4));
                    p.drawRect(cell);
                    x += cell.width();
                }
                p.setFont(m_font);
            }
            y += m_lineHeight;
        }
        return i;
    }

    QPrinter &m_printer;
    const preferences::Preferences &m_settings;
    const ViewPrinter::Job &m_job;
    QFont m_font;
    double m_scale = 1;
    double m_width = 0;
    double m_height = 0;
    double m_lineHeight = 0;
    QList<double> m_columnWidths;
};

} // namespace

bool ViewPrinter::printsSomething(const Job &job)
{
    return job.tabName != PrintLayout::welcomeTab;
}

void ViewPrinter::configure(QPrinter &printer, const preferences::Preferences &settings, const Job &job)
{
    const QSizeF paper = PrintLayout::paperSizeCm(settings.pageSize);
    const QPageSize size(QSizeF(paper.width() * 10, paper.height() * 10), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    const QMarginsF margins(PrintLayout::cm(settings.print_margin_left) * 10,
                            PrintLayout::cm(settings.print_margin_top) * 10,
                            PrintLayout::cm(settings.print_margin_right) * 10,
                            PrintLayout::cm(settings.print_margin_bottom) * 10);
    printer.setPageLayout(QPageLayout(size, settings.print_landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      margins, QPageLayout::Millimeter));
    printer.setDocName(job.connectionName);
    printer.setCreator(QStringLiteral("Ombrel Admin & Reports"));
}

void ViewPrinter::print(QPrinter &printer, const preferences::Preferences &settings, const Job &job)
{
    if (!printsSomething(job))
        return;
    Document(printer, settings, job).run();
}

} // namespace ombrel::shell::ui
