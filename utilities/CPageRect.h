#pragma once

#include "CPrinterDevice.h"
#include "torvibase_export.h"

#include <memory>

// One printed sheet: its size in whole millimetres, the printable area inside borders given
// in millimetres, and millimetres from the sheet's edges turned into the printer's canvas
// pixels (origin at the top-left corner of the area the device can print). The values are
// taken once from the printer; a new object is made for every job.
class TORVIBASE_EXPORT CPageRect
{
public:
    static constexpr double PAGE_WIDTH_A4 = 210.0;
    static constexpr double PAGE_HEIGHT_A4 = 297.0;
    static constexpr double DEFAULT_BORDER = 25.0;

    /// No printer: an A4 sheet on which every conversion to pixels gives -1.
    CPageRect();
    explicit CPageRect(const sPrinterMetrics &printer);
    ~CPageRect();

    /// Null when the printer cannot tell its values.
    static std::unique_ptr<CPageRect> fromPrinter(const CPrinterDevice &printer);

    /// Millimetres from the sheet's left edge in canvas pixels: -1 for a negative distance,
    /// one beyond the printable area or without a printer; negative inside the left margin.
    int getHPixel(int mm) const;
    /// The same from the sheet's top edge.
    int getVPixel(int mm) const;
    /// A vertical length in canvas pixels, wherever it is measured from; -1 when negative
    /// or without a printer.
    int getVDistance(int mm) const;

    // Each border measured from its own edge of the sheet.
    void setLeftBorder(int mm);
    void setRightBorder(int mm);
    void setTopBorder(int mm);
    void setBottomBorder(int mm);
    void setBorder(int left, int right, int top, int bottom);
    void setDefaultBorder();
    /// Stores the sheet's width and puts the left and right borders back to the default.
    int setPageWidth(int mm);
    /// Stores the sheet's height and puts the top and bottom borders back to the default.
    int setPageHeight(int mm);

    int getLeft() const { return m_left; }
    int getRight() const { return m_right; }
    int getTop() const { return m_top; }
    int getBottom() const { return m_bottom; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getPageWidth() const { return m_pageWidth; }
    int getPageHeight() const { return m_pageHeight; }

private:
    static int _toPixel(int mm, int dpi, int offset, int limit);

    bool m_hasPrinter = false;
    sPrinterMetrics m_printer;
    // the page record
    int m_top = 0;
    int m_bottom = 0;
    int m_left = 0;
    int m_right = 0;
    int m_width = 0;
    int m_height = 0;
    int m_pageWidth = 0;          // mm
    int m_pageHeight = 0;         // mm
};
