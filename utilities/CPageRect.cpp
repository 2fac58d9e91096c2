/*
 * Turns millimetres on a printed sheet into canvas pixels and keeps the border rectangle in those
 * pixels. The sheet size is derived first, from the printer's pixels and resolution; the borders
 * are then set against it, the right and bottom ones measured back from the far edge. Setting a
 * page size resets the borders of that axis, so custom borders must be set afterwards.
 */
#include "CPageRect.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace
{
// 25.4 mm to the inch, as a ratio of integers so that halves are exact
constexpr qint64 TENTHS_MM_PER_INCH = 254;
constexpr qint64 TENTHS_PER_MM = 10;
constexpr int DEFAULT_BORDER_MM = static_cast<int>(CPageRect::DEFAULT_BORDER);

/// numerator / denominator (both positive) to the nearest whole number, halves to even.
qint64 roundedRatio(qint64 numerator, qint64 denominator)
{
    const qint64 quotient = numerator / denominator;
    // Doubling the remainder avoids halving an odd denominator. A tie goes to the even neighbour:
    // 5 / 2 stays at 2, while 7 / 2 goes from 3 to 4.
    const qint64 twiceRemainder = 2 * (numerator % denominator);
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0))
        return quotient + 1;
    return quotient;
}

// 4960 pixels at 600 dpi are 4960 * 254 / 6000 = 209.97, so 210 mm. A negative pixel count is
// taken as 0.
int sheetMillimetres(int pixels, int dpi)
{
    return static_cast<int>(roundedRatio(qint64(std::max(0, pixels)) * TENTHS_MM_PER_INCH,
                                         qint64(dpi) * TENTHS_PER_MM));
}

/// mm (not negative) in device pixels.
qint64 devicePixels(int mm, int dpi)
{
    return roundedRatio(qint64(mm) * dpi * TENTHS_PER_MM, TENTHS_MM_PER_INCH);
}
} // namespace

CPageRect::CPageRect()
{
    setPageWidth(static_cast<int>(PAGE_WIDTH_A4));
    setPageHeight(static_cast<int>(PAGE_HEIGHT_A4));
    setDefaultBorder();
}

CPageRect::CPageRect(const sPrinterMetrics &printer)
    : m_hasPrinter(true)
    , m_printer(printer)
{
    if (printer.dpiX > 0 && printer.dpiY > 0) {
        setPageWidth(sheetMillimetres(printer.sheetWidth, printer.dpiX));
        setPageHeight(sheetMillimetres(printer.sheetHeight, printer.dpiY));
    } else {
        // Cleared before the setters below run, so that their border conversions give -1 instead
        // of using the printer's resolution.
        m_hasPrinter = false;
        setPageWidth(static_cast<int>(PAGE_WIDTH_A4));
        setPageHeight(static_cast<int>(PAGE_HEIGHT_A4));
    }
    setDefaultBorder();
}

CPageRect::~CPageRect() = default;

std::unique_ptr<CPageRect> CPageRect::fromPrinter(const CPrinterDevice &printer)
{
    sPrinterMetrics metrics;
    // Rejecting a missing resolution here means that this path never ends in the constructor's A4
    // fallback.
    if (!printer.metrics(metrics) || metrics.dpiX <= 0 || metrics.dpiY <= 0)
        return nullptr;
    return std::make_unique<CPageRect>(metrics);
}

int CPageRect::getHPixel(int mm) const
{
    if (!m_hasPrinter)
        return -1;
    return _toPixel(mm, m_printer.dpiX, m_printer.offsetX, m_printer.pageWidth);
}

int CPageRect::getVPixel(int mm) const
{
    if (!m_hasPrinter)
        return -1;
    return _toPixel(mm, m_printer.dpiY, m_printer.offsetY, m_printer.pageHeight);
}

int CPageRect::getVDistance(int mm) const
{
    if (!m_hasPrinter || mm < 0)
        return -1;
    const qint64 pixels = devicePixels(mm, m_printer.dpiY);
    // A length has no printable area to stay within, so only the range of int limits it.
    return pixels > std::numeric_limits<int>::max() ? -1 : static_cast<int>(pixels);
}

void CPageRect::setLeftBorder(int mm)
{
    m_left = getHPixel(mm);
    // Each horizontal setter refreshes the width, so it is final only once both edges are set.
    m_width = m_right - m_left;
}

void CPageRect::setRightBorder(int mm)
{
    m_right = getHPixel(m_pageWidth - mm);
    m_width = m_right - m_left;
}

void CPageRect::setTopBorder(int mm)
{
    m_top = getVPixel(mm);
    m_height = m_bottom - m_top;
}

void CPageRect::setBottomBorder(int mm)
{
    m_bottom = getVPixel(m_pageHeight - mm);
    m_height = m_bottom - m_top;
}

void CPageRect::setBorder(int left, int right, int top, int bottom)
{
    setLeftBorder(left);
    setRightBorder(right);
    setTopBorder(top);
    setBottomBorder(bottom);
}

void CPageRect::setDefaultBorder()
{
    setBorder(DEFAULT_BORDER_MM, DEFAULT_BORDER_MM, DEFAULT_BORDER_MM, DEFAULT_BORDER_MM);
}

int CPageRect::setPageWidth(int mm)
{
    m_pageWidth = mm;
    setLeftBorder(DEFAULT_BORDER_MM);
    setRightBorder(DEFAULT_BORDER_MM);
    return m_pageWidth;
}

int CPageRect::setPageHeight(int mm)
{
    m_pageHeight = mm;
    setTopBorder(DEFAULT_BORDER_MM);
    setBottomBorder(DEFAULT_BORDER_MM);
    return m_pageHeight;
}

int CPageRect::_toPixel(int mm, int dpi, int offset, int limit)
{
    if (mm < 0)
        return -1;
    // 25 mm at 600 dpi are 150000 / 254, rounded to 591; an offset of 100 makes that canvas pixel
    // 491.
    const qint64 pixel = devicePixels(mm, dpi) - offset;
    if (pixel > limit || pixel < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(pixel);
}
