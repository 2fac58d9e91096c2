/*
 * Checks that the axis labels of the measurement pages' charts are drawn whole, even where the
 * charts are short. A table row gives a page's name, logic code and factory; the fixture puts the
 * logic code into a data model, and the test builds the page from that model anew for each
 * language. The page is shown on its curve tab with its curve boxes switched on, then examined
 * twice, before and after a click on the pane button. The examination compares the text items in a
 * chart's scene with the labels the frame reports, so a shortened text stands out as one that is
 * in neither label list.
 */
#include "TFormMeasure0431.h"
#include "TFormMeasure0432.h"
#include "TFormMeasure800518.h"
#include "TFormMeasure800523.h"
#include "TFormMeasure826400.h"

#include "CGraph.h"
#include "TBaseChartFrm.h"

#include "../common/CPageFormFixture.h"

#include "CCustomData.h"
#include "CEditValue.h"
#include "NSDataConst.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace
{
using FMakePage = std::function<std::unique_ptr<TBaseFormMeasureTool>(CCustomData *data)>;

// Wraps a page class in a function object so that pages of different types fit one table column.
// The page gets a null device and works on the data model alone.
template <typename T>
FMakePage factory()
{
    return [](CCustomData *data) { return std::make_unique<T>(nullptr, nullptr, data); };
}

struct sPageCase
{
    // Becomes the suffix of the generated test name, so it has to be unique in the table and made
    // of letters, digits and underscores.
    const char *name;
    int logicCode;
    FMakePage make;
};

const sPageCase PAGES[] = {
    {"m0431", 21800431, factory<TFormMeasure0431>()},
    {"m0432", 21800432, factory<TFormMeasure0432>()},
    {"m800518", 21800518, factory<TFormMeasure800518>()},
    {"m800523", 21800523, factory<TFormMeasure800523>()},
    {"m826400", 21826400, factory<TFormMeasure826400>()},
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failure would print
// the struct as raw bytes.
void PrintTo(const sPageCase &c, std::ostream *out)
{
    *out << c.name;
}

/// The last label of the bottom axis as it is drawn, in the scene; null when none shows.
const QGraphicsTextItem *lastBottomLabel(const TBaseChartFrm &frame)
{
    const QStringList labels = frame.bottomAxisLabels();
    if (labels.isEmpty())
        return nullptr;
    // plotArea() is in the chart's coordinates and the text items are compared in the scene's,
    // hence the mapping. Requiring the item to start at or below this edge keeps out a left axis
    // label with the same text, such as a 0 on both axes.
    const double plotBottom = frame.chart()->mapRectToScene(frame.chart()->plotArea()).bottom();
    const QGraphicsTextItem *last = nullptr;
    for (const QGraphicsItem *item : frame.scene()->items()) {
        const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
        // The text has to match in full, so a shortened last label gives null here. Of several
        // matches the rightmost wins, because items() promises no order from left to right.
        if (text && text->isVisible() && text->toPlainText() == labels.last()
            && text->sceneBoundingRect().top() >= plotBottom
            && (!last || text->sceneBoundingRect().left() > last->sceneBoundingRect().left()))
            last = text;
    }
    return last;
}

/// The texts the chart shows around its plot, but the title beside the left axis.
QStringList shownLabels(const TBaseChartFrm &frame)
{
    QStringList texts;
    for (const QGraphicsItem *item : frame.scene()->items()) {
        const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
        // simplified() folds line breaks and repeated blanks, so a title wrapped inside its item
        // still equals leftAxisTitle().
        if (text && text->isVisible() && !text->toPlainText().isEmpty()
            && text->toPlainText().simplified() != frame.leftAxisTitle())
            texts << text->toPlainText();
    }
    return texts;
}

// A measurement page at its default size with every graph it has shown, so its charts are as
// short as they get, with the control pane folded and open, in every language.
class TFormMeasureChartLabels : public CPageFormFixture,
                                public testing::WithParamInterface<sPageCase>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("MeasureTool")));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        ASSERT_EQ(m_data.initDataBase(), 0);
        ASSERT_EQ(m_data.setData(E_WDU_LOGIC_CODE, CEditValue(GetParam().logicCode)), 0);
    }

    /// Every chart shows and its labels are whole, the bottom axis's and the left axis's.
    static void expectWholeLabels(const TBaseFormMeasureTool &page)
    {
        // A failed ASSERT leaves just this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        for (int graph = 0; graph < page.graphCount(); ++graph) {
            const TBaseChartFrm *frame = page.graphs()->frame(graph);
            ASSERT_NE(frame, nullptr);
            // isVisible() also needs visible parents, so the page must be shown with its curve tab
            // in front before this call.
            ASSERT_TRUE(frame->isVisible()) << graph;
            SCOPED_TRACE(frame->leftAxisTitle().toStdString());
            const QStringList labels = frame->bottomAxisLabels() + frame->leftAxisLabels();
            const QStringList shown = shownLabels(*frame);
            for (const QString &text : shown)
                EXPECT_TRUE(labels.contains(text)) << "cut to " << text.toStdString();
            // the left axis of a short chart has room for one label
            EXPECT_GE(shown.size(), 3) << shown.join(u' ').toStdString() << " of "
                                       << labels.join(u' ').toStdString();
            // the last bottom label sits on the plot's right end, half of it beyond
            const QGraphicsTextItem *last = lastBottomLabel(*frame);
            ASSERT_NE(last, nullptr) << frame->bottomAxisLabels().join(u' ').toStdString();
            // The viewport rectangle is mapped to the scene, so that it can be compared with the
            // label's scene rectangle.
            const QRectF view = frame->mapToScene(frame->viewport()->rect()).boundingRect();
            EXPECT_TRUE(view.contains(last->sceneBoundingRect()))
                << last->toPlainText().toStdString() << " reaches "
                << last->sceneBoundingRect().right() << " of " << view.right();
        }
    }

    // Declared before m_data, whose initialiser uses it; members are initialised in the order of
    // their declaration.
    EUserLevel m_level = 0;
    CCustomData m_data{m_level};
};

TEST_P(TFormMeasureChartLabels, EveryChartShowsItsAxisLabelsWhole)
{
    for (const char *language : {".ger", ".eng", ".jpn", ".chs"}) {
        SCOPED_TRACE(language);
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        // Made after the language is set and destroyed at the end of the round, so no page carries
        // its texts into the next language.
        const std::unique_ptr<TBaseFormMeasureTool> page = GetParam().make(&m_data);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        page->PageCtrlCurve->setCurrentWidget(page->TabSheetCurve);
        // A box the page hides is passed over, and a checked one is left alone because a click
        // would switch its curve off.
        for (QCheckBox *box : {page->CheckCurve1, page->CheckCurve2, page->CheckCurve3,
                               page->CheckCurve4, page->CheckCurve5})
            if (!box->isHidden() && !box->isChecked())
                box->click();
        QCoreApplication::processEvents();
        {
            SCOPED_TRACE("control pane folded");
            ASSERT_NO_FATAL_FAILURE(expectWholeLabels(*page));
        }
        // The click toggles the pane, so the order of the two examinations relies on the page
        // starting folded.
        page->findChild<QToolButton *>(QStringLiteral("BtnPaneCtrl"))->click();
        QCoreApplication::processEvents();
        {
            SCOPED_TRACE("control pane open");
            ASSERT_NO_FATAL_FAILURE(expectWholeLabels(*page));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, TFormMeasureChartLabels, testing::ValuesIn(PAGES),
                         [](const testing::TestParamInfo<sPageCase> &info) {
                             return std::string(info.param.name);
                         });
} // namespace
