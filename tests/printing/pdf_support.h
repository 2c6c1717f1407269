#pragma once
// Reading printed PDF files back: page count, words with their places in
// millimetres, and pages as pixels (poppler-utils).
#include "core/helpers.h"

#include <QImage>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace {

constexpr double Dpi = 600; // the PDF queue's resolution
constexpr double PtPerMm = 72 / 25.4;

int Dots(double mm)
{
    return qRound(mm / 25.4 * Dpi);
}

QString Tool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PageCount(const QString &pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Tool("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

struct Word
{
    int page;
    QString text;
    double left, bottom; // millimetres from the paper's bottom-left corner
};

QList<Word> Words(const QString &pdf)
{
    QList<Word> words;
    const QString xml = Tool("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression tag(QStringLiteral(
        "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|"
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = 0;
    double height = 0;
    for (auto it = tag.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(2).isEmpty()) {
            ++page;
            height = m.captured(2).toDouble();
        } else {
            words.append({page, m.captured(7), m.captured(3).toDouble() / PtPerMm,
                          (height - m.captured(6).toDouble()) / PtPerMm});
        }
    }
    return words;
}

// A page of the file as pixels, at 150 dots per inch without smoothing.
QImage Render(const QString &pdf, int page, const QString &prefix)
{
    Tool("pdftoppm", {"-f", QString::number(page), "-l", QString::number(page), "-r", "150", "-aa", "no",
                     "-aaVector", "no", "-singlefile", pdf, prefix});
    return QImage(prefix + QStringLiteral(".ppm"));
}

// A box of a page as pixels at Dpi dots per inch, smoothed as the screen
// smooths text; Left and Top in millimetres from the paper's top-left corner.
QImage RenderBox(const QString &pdf, int page, const QRectF &mm, int dpi, const QString &prefix)
{
    const auto px = [dpi](double v) { return QString::number(qRound(v / 25.4 * dpi)); };
    Tool("pdftoppm", {"-f", QString::number(page), "-l", QString::number(page), "-r", QString::number(dpi), "-x",
                     px(mm.left()), "-y", px(mm.top()), "-W", px(mm.width()), "-H", px(mm.height()), "-singlefile",
                     pdf, prefix});
    return QImage(prefix + QStringLiteral(".ppm"));
}

// The rendered pixel of a printer dot (canvas units, origin bottom left).
QRgb PixelAt(const QImage &img, int deviceHeight, int x, int y)
{
    const double k = 150 / Dpi;
    return img.pixel(int((x + 0.5) * k), int((deviceHeight - 1 - y + 0.5) * k)) & 0xFFFFFF;
}


} // namespace
