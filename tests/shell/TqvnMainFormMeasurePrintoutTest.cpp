#include "CDriveMainFormFixture.h"

#include "../CFullFileSystem.h"
#include "../utilities/CFakePrinterDevice.h"

#include "CNavPage.h"
#include "CPageFactory.h"
#include "EPageIDs.h"

#include "TBaseFormMeasureTool.h"
#include "TBaseFormMotorPar0.h"

#include "TKQIntEdit.h"
#include "TKQStringEdit.h"

#include "CCustomData.h"
#include "NSMD_UNI.h"

#include "CQtPrinterDevice.h"

#include "NSystem.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

#include <cerrno>
#include <ostream>
#include <string>

using namespace NMainFormTest;

namespace
{
constexpr int TOOLS_TAB = 2;
const QString NOT_PRINTED_CAPTION = QStringLiteral("Printout");
const QString NOT_PRINTED
    = QStringLiteral("The report could not be printed. Check the printer and try again.");
const QString FILE_NOT_WRITTEN = QStringLiteral(
    "The printout could not be written to the file \"%1\" (%2). An existing file of that name "
    "is unchanged.");

/// The texts printed, sheet after sheet.
QStringList printedTexts(const CFakePrinterDevice &printer)
{
    QStringList texts;
    for (const CFakePrinterDevice::sPage &page : printer.pages()) {
        for (const CFakePrinterDevice::sText &text : page.texts)
            texts << text.text;
    }
    return texts;
}

/// A printer that takes the whole document and then loses it without a reason, as a spooler
/// that went away.
class CLosingPrinterDevice : public CFakePrinterDevice
{
public:
    bool endDoc() override
    {
        (void)CFakePrinterDevice::endDoc();
        return false;
    }
};

// The extended printout of the measurement page of an offline window on a series-80 type-71
// data set, as the main window prints it: on the printer the test hands to the page's job.
class TqvnMainFormMeasurePrintoutTest : public CDriveMainFormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CDriveMainFormFixture::SetUp());
        (void)makeShownAs(DRIVES[4].article, DRIVES[4].logicCode);
    }

    TBaseFormMeasureTool *measurePage()
    {
        form().navigation()->pageControl()->setCurrentIndex(TOOLS_TAB);
        (void)form().navigation()->toolsTree()->setActiveNode(0, PAGE_MEASURE, 0);
        QCoreApplication::processEvents();
        auto *page = form().navigation()->pageArea()->findChild<TBaseFormMeasureTool *>();
        EXPECT_TRUE(page && page->isVisible());
        return page && page->isVisible() ? page : nullptr;
    }

    /// The extended printout from the page's menu, its print dialog answered with the printer.
    static void printExtended(TBaseFormMeasureTool &page, CPrinterDevice &printer)
    {
        page.setPrinterChooser([&printer](const TBaseFormMeasureTool::FPrintJob &job) {
            (void)job(printer);
        });
        page.AcPrintAdvDlg->trigger();
    }

    static QByteArray contentsOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The motor section of the printout is that of the set the curves were recorded with; the
// motor page, which held another set, holds it still and shows that set's values, and the
// data set is not marked modified. A motor page the printout has to make holds its first set.
struct sMotorPageCase
{
    const char *name;
    int shownSet;               ///< -1: the page is not made before the printout
    int keptSet;
};

class MotorPageOfThePrintout : public TqvnMainFormMeasurePrintoutTest,
                               public testing::WithParamInterface<sMotorPageCase>
{
protected:
    TBaseFormMotorPar0 *motorPage()
    {
        CNavPage *held = form().navigation()->page(CPageFactory::EPage::MotorParam);
        return held ? qobject_cast<TBaseFormMotorPar0 *>(held->widget()) : nullptr;
    }
};

void PrintTo(const sMotorPageCase &c, std::ostream *out)
{
    *out << c.name;
}

TEST_P(MotorPageOfThePrintout, KeepsItsSetAndShowsItsValues)
{
    const sMotorPageCase &c = GetParam();
    constexpr int RECORDED_SET = 1;
    const QString keptName = QStringLiteral("Pump");
    const QString recordedName = QStringLiteral("Fan");
    constexpr int KEPT_SPEED = 2345;
    constexpr int RECORDED_SPEED = 1234;
    ASSERT_EQ(data().setUniData(NSMD_UNI::NAME, CEditValue(keptName), c.keptSet), 0);
    ASSERT_EQ(data().setUniData(NSMD_UNI::NAME, CEditValue(recordedName), RECORDED_SET), 0);
    ASSERT_EQ(data().setUniData(NSMD_UNI::NMAX, CEditValue(KEPT_SPEED), c.keptSet), 0);
    ASSERT_EQ(data().setUniData(NSMD_UNI::NMAX, CEditValue(RECORDED_SPEED), RECORDED_SET), 0);
    ASSERT_EQ(data().setData(E_WDU_MODIFIED, CEditValue(0)), 0);
    if (c.shownSet >= 0) {
        auto *shown = choose<TBaseFormMotorPar0>(PAGE_MOTOR_PARAM + PAGE_MOTOR_STEP * c.shownSet);
        ASSERT_NE(shown, nullptr);
        auto *name = shown->findChild<TKQStringEdit *>(QStringLiteral("EditName"));
        ASSERT_NE(name, nullptr);
        ASSERT_EQ(name->GetString(), keptName);
    }

    TBaseFormMeasureTool *page = measurePage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(motorPage() != nullptr, c.shownSet >= 0);
    ASSERT_EQ(data().setRntData(E_RNT_MOTOR_SET, CEditValue(RECORDED_SET)), 0);
    page->BtnStartClick();
    page->BtnStopClick();
    ASSERT_EQ(data().setRntData(E_RNT_MOTOR_SET, CEditValue(c.keptSet)), 0);
    CFakePrinterDevice printer;
    printExtended(*page, printer);

    const QStringList texts = printedTexts(printer);
    const auto printedNumber = [&texts](int number) {
        return !texts.filter(QRegularExpression(QStringLiteral("^%1\\b").arg(number))).isEmpty();
    };
    EXPECT_TRUE(texts.contains(QStringLiteral("Motor %1").arg(RECORDED_SET + 1)));
    EXPECT_FALSE(texts.contains(QStringLiteral("Motor %1").arg(c.keptSet + 1)));
    EXPECT_TRUE(printedNumber(RECORDED_SPEED)) << "the recorded set's rated speed";
    EXPECT_FALSE(printedNumber(KEPT_SPEED));
    EXPECT_FALSE(texts.contains(keptName));
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();

    TBaseFormMotorPar0 *motor = motorPage();
    ASSERT_NE(motor, nullptr);
    auto *name = motor->findChild<TKQStringEdit *>(QStringLiteral("EditName"));
    auto *speed = motor->findChild<TKQIntEdit *>(QStringLiteral("EditRatedSpeed"));
    ASSERT_TRUE(name && speed);
    EXPECT_EQ(motor->getMotorNum(), c.keptSet);
    EXPECT_EQ(name->GetString(), keptName);
    EXPECT_EQ(speed->GetValue(), KEPT_SPEED);
    EXPECT_EQ(data().getData(E_WDU_MODIFIED).getInt(), 0);
    EXPECT_EQ(data().getUniData(NSMD_UNI::NMAX, c.keptSet).getInt(), KEPT_SPEED);
    EXPECT_EQ(data().getUniData(NSMD_UNI::NMAX, RECORDED_SET).getInt(), RECORDED_SPEED);
}

INSTANTIATE_TEST_SUITE_P(
    MotorPages, MotorPageOfThePrintout,
    testing::Values(sMotorPageCase{"shownOnTheFourthSet", 3, 3},
                    sMotorPageCase{"notMadeYet", -1, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// A printout that fails is told once: by the main window when the printer gives no reason, by
// the measurement page's print job when the printer says why its file was not written.
enum class EPrinterFault
{
    UnreadableMetrics,          ///< the job cannot be set up
    RefusedDocument,            ///< beginDoc fails
    LostDocument,               ///< endDoc fails without a reason
    FileNotWritten,             ///< endDoc fails, documentError says why
};

struct sFailureCase
{
    const char *name;
    EPrinterFault fault;
    bool toldByTheMainWindow;   ///< else by the page, with the printer's reason
};

void PrintTo(const sFailureCase &c, std::ostream *out)
{
    *out << c.name;
}

class FailedMeasurePrintout : public TqvnMainFormMeasurePrintoutTest,
                              public testing::WithParamInterface<sFailureCase>
{
};

TEST_P(FailedMeasurePrintout, IsToldOnce)
{
    const sFailureCase &c = GetParam();
    TBaseFormMeasureTool *page = measurePage();
    ASSERT_NE(page, nullptr);
    const QString pdf = m_base + QStringLiteral("measure.pdf");
    const QString reason = NSystem::errorText(ENOSPC);
    CLosingPrinterDevice losing;
    CFakePrinterDevice fake;
    CFakePrinterDevice &printer = c.fault == EPrinterFault::LostDocument ? losing : fake;
    printer.unreadableMetrics = c.fault == EPrinterFault::UnreadableMetrics;
    printer.failBegin = c.fault == EPrinterFault::RefusedDocument;
    if (c.fault == EPrinterFault::FileNotWritten) {
        printer.endError = reason;
        printer.pdfFile = pdf;
    }
    printExtended(*page, printer);

    ASSERT_EQ(m_boxes.count(), 1) << m_boxes.texts().join(u'|').toStdString();
    const sMessageBox box = m_boxes.last();
    EXPECT_EQ(box.icon, EMsgIcon::Error);
    EXPECT_EQ(box.buttons, EMsgButtons::Ok);
    if (c.toldByTheMainWindow) {
        EXPECT_EQ(box.caption, NOT_PRINTED_CAPTION);
        EXPECT_EQ(box.text, NOT_PRINTED);
    } else {
        EXPECT_EQ(box.text, FILE_NOT_WRITTEN.arg(pdf, reason));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedMeasurePrintout,
    testing::Values(sFailureCase{"unreadableMetrics", EPrinterFault::UnreadableMetrics, true},
                    sFailureCase{"refusedDocument", EPrinterFault::RefusedDocument, true},
                    sFailureCase{"lostDocument", EPrinterFault::LostDocument, true},
                    sFailureCase{"fileNotWritten", EPrinterFault::FileNotWritten, false}),
    [](const auto &info) { return std::string(info.param.name); });

// On a full disk the printout's PDF is not written: one box says so and an earlier file of
// that name stays as it was. With room again it is printed over it, without a box.
TEST_F(TqvnMainFormMeasurePrintoutTest, APdfThatCannotBeWrittenIsToldOnceAndKeepsTheEarlierFile)
{
    CFullFileSystem disk(m_base + QStringLiteral("disk"));
    ASSERT_TRUE(disk.isMade());
    const QString pdf = disk.path(QStringLiteral("measure.pdf"));
    const QByteArray earlier("%PDF-1.4 an earlier printout\n");
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    ASSERT_TRUE(disk.fill());
    TBaseFormMeasureTool *page = measurePage();
    ASSERT_NE(page, nullptr);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    {
        CQtPrinterDevice device(printer, pdf);
        printExtended(*page, device);
    }
    ASSERT_EQ(m_boxes.count(), 1) << m_boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(m_boxes.last().text,
              FILE_NOT_WRITTEN.arg(pdf, NSystem::errorText(CFullFileSystem::FULL_ERROR)));
    EXPECT_TRUE(contentsOf(pdf) == earlier) << contentsOf(pdf).size() << " bytes";
    EXPECT_EQ(disk.fileNames(), QStringList{QStringLiteral("measure.pdf")});

    disk.free();
    m_boxes.clear();
    {
        CQtPrinterDevice device(printer, pdf);
        printExtended(*page, device);
    }
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(contentsOf(pdf).startsWith("%PDF-"));
    EXPECT_NE(contentsOf(pdf), earlier);
}
} // namespace
