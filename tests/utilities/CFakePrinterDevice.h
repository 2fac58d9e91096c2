#pragma once

#include "CPrinterDevice.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// Recording CPrinterDevice with fixed metrics: an A4 sheet of 4961 x 7016 pixels at 600 dpi
// whose printable area begins 100 pixels from the left and top edges. Every font's line is
// 10 pixels per point high and every character 5 pixels per point wide, a 'W' twice that
// (so "H!" in the 10-point body font is 100 pixels high and "h" 50 wide). pages() holds
// what was drawn, page by page; anything drawn outside beginDoc/endDoc counts as stray.
// Faults: unreadableMetrics, zeroLineHeight, zeroWidthOfH ("h" alone measures 0), failBegin,
// endError (endDoc fails and documentError gives it, as a PDF file that was not written).
class CFakePrinterDevice : public CPrinterDevice
{
public:
    struct sText
    {
        int x = 0;
        int y = 0;
        QString text;
        QFont font;
    };
    struct sLine
    {
        int x1 = 0;
        int y1 = 0;
        int x2 = 0;
        int y2 = 0;
    };
    struct sImage
    {
        QRect target;
        QSize size;
    };
    struct sPage
    {
        QList<sText> texts;
        QList<sLine> lines;
        QList<sImage> images;
    };

    static constexpr int PIXELS_PER_POINT_HIGH = 10;
    static constexpr int PIXELS_PER_POINT_WIDE = 5;

    sPrinterMetrics values{600, 600, 4961, 7016, 100, 100, 4761, 6816};
    int copies = 1;
    bool collate = false;
    int firstPage = 0;
    int lastPage = 0;
    bool unreadableMetrics = false;
    bool zeroLineHeight = false;
    bool zeroWidthOfH = false;
    bool failBegin = false;
    QString endError;
    QString pdfFile;            ///< pdfFileName(): where the document goes

    bool metrics(sPrinterMetrics &metrics) const override
    {
        if (unreadableMetrics)
            return false;
        metrics = values;
        return true;
    }
    int copyCount() const override { return copies; }
    bool collateCopies() const override { return collate; }
    int fromPage() const override { return firstPage; }
    int toPage() const override { return lastPage; }

    void setJobTitle(const QString &title) override { m_jobTitle = title; }
    bool beginDoc() override
    {
        ++m_beginCount;
        if (failBegin)
            return false;
        m_open = true;
        m_pages = {sPage()};
        return true;
    }
    bool newPage() override
    {
        if (!m_open)
            return false;
        m_pages.append(sPage());
        return true;
    }
    bool endDoc() override
    {
        const bool wasOpen = m_open;
        m_open = false;
        m_documentError = wasOpen ? endError : QString();
        return wasOpen && endError.isEmpty();
    }
    QString pdfFileName() const override { return pdfFile; }
    QString documentError() const override { return m_documentError; }

    void setFont(const QFont &font) override { m_font = font; }
    QFont font() const override { return m_font; }
    int textHeight(const QString &) const override
    {
        return zeroLineHeight ? 0 : m_font.pointSize() * PIXELS_PER_POINT_HIGH;
    }
    int textWidth(const QString &text) const override
    {
        if (zeroWidthOfH && text == QStringLiteral("h"))
            return 0;
        int width = 0;
        for (const QChar character : text)
            width += m_font.pointSize() * PIXELS_PER_POINT_WIDE * (character == u'W' ? 2 : 1);
        return width;
    }
    void drawText(int x, int y, const QString &text) override
    {
        if (_page())
            _page()->texts.append({x, y, text, m_font});
    }
    void drawLine(int x1, int y1, int x2, int y2) override
    {
        if (_page())
            _page()->lines.append({x1, y1, x2, y2});
    }
    void drawImage(const QRect &target, const QImage &image) override
    {
        if (_page())
            _page()->images.append({target, image.size()});
    }

    const QList<sPage> &pages() const { return m_pages; }
    QString jobTitle() const { return m_jobTitle; }
    int beginCount() const { return m_beginCount; }
    int strayDrawings() const { return m_stray; }
    bool isOpen() const { return m_open; }

private:
    sPage *_page()
    {
        if (!m_open || m_pages.isEmpty()) {
            ++m_stray;
            return nullptr;
        }
        return &m_pages.last();
    }

    QList<sPage> m_pages;
    QFont m_font;
    QString m_jobTitle;
    QString m_documentError;
    int m_beginCount = 0;
    int m_stray = 0;
    bool m_open = false;
};
