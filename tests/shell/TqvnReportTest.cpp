/*
 * Checks the parameter report that the navigation assembles from its pages, as a list of lines
 * that is then printed or saved as HTML. Most tests set the device and the options or text files
 * first, make the form, ask for a list and compare it with the lines the pages write on their own.
 * That order matters, because the form is made from the state it finds. The later tests follow the
 * list into the HTML file and onto a fake printer, look for unreplaced placeholders in four
 * languages, and print from the main window into a PDF file on a full disk.
 */
#include "CMainFormFixture.h"
#include "CPageSetFixture.h"

#include "TDlgPrintForm.h"
#include "sDataSelect.h"

#include "TBaseFormMotorPar0.h"

#include "NSMD_UNI.h"

#include "../CFullFileSystem.h"
#include "../utilities/CFakePrinterDevice.h"
#include "../utilities/CSuppliedReportTexts.h"
#include "CHtmlFile.h"
#include "CPrint.h"
#include "NReportList.h"
#include "NShippedTexts.h"

#include "NSystem.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <initializer_list>
#include <ostream>
#include <tuple>
#include <vector>

using NSTypeDef::sDataSelect;

namespace
{
// With a single set the report holds motor 1 and the speed table, whichever motor flags are given.
// With eight sets it holds the selected motors and no speed table.
constexpr int CONFIG_SINGLE_SET = 0x01;
constexpr int CONFIG_EIGHT_SETS = 0x00;
// Number of lines before the first section. It has to match the title block that the empty
// selection gives.
constexpr int TITLE_LINES = 4;
const QString PLACEHOLDER = QStringLiteral("<#");
// An article number belongs to the logic code of the same type; setDevice() takes the two
// together.
constexpr const char *ARTICLE_0523 = "047.80.7113A";
constexpr const char *ARTICLE_0431 = "047.80.5013A";

// Each value is an index into the flags: 0 is the basic device, 1 the drive behaviour, 2 to 9 the
// motors 1 to 8, and 10 the analog inputs. The order of the values is lost, as they only mark
// entries. They are not checked against the size of the array.
sDataSelect selectionOf(std::initializer_list<int> flags)
{
    sDataSelect selection;
    for (const int flag : flags)
        selection.flags[flag] = sDataSelect::SELECTED;
    return selection;
}

/// The headings of the sections after the title block, as the pages write them.
QStringList sectionTitles(const QStringList &report)
{
    QStringList titles;
    // The title block has to be skipped because its "Printed on" line is a Title_1 line as well
    // and would be taken for a section heading.
    for (const QString &line : report.mid(TITLE_LINES)) {
        if (NReportList::lineValue(line) == NReportList::TITLE_1)
            titles << NReportList::lineName(line);
    }
    return titles;
}

// The navigation with the program's pages on a data set of the test's logic code, without a
// polling thread: the report lists it assembles from its pages.
class TqvnReportTest : public CPageSetFixture
{
protected:
    void SetUp() override
    {
        // A failed ASSERT only leaves the function it stands in, so the base's failure has to be
        // passed on here or the setup would go on without a data set.
        ASSERT_NO_FATAL_FAILURE(CPageSetFixture::SetUp());
        // The default device. A test that needs another one calls setDevice() again before it
        // makes the form.
        setDevice(ARTICLE_0523, CODE_0523);
    }

    /// A device of the catalogue: the basic-device section needs one.
    void setDevice(const char *article, int logicCode)
    {
        (void)m_data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QString::fromLatin1(article)));
        setLogicCode(logicCode);
    }

    void setConfigWord(int word)
    {
        ASSERT_EQ(m_data->setData(E_WDU_CONFIG_WORD, CEditValue(word)), 0);
        // Read back so that a word that was not stored as given fails here and not as a puzzling
        // report later.
        ASSERT_EQ(m_data->getData(E_WDU_CONFIG_WORD).getInt(), word);
    }

    int report(QStringList &list, std::initializer_list<int> flags)
    {
        return m_form->getExportList(&list, selectionOf(flags));
    }

    /// What a page writes into a report of its own.
    QStringList sectionOf(EPage slot)
    {
        // Asking the page itself for the expected lines keeps the tests free of its texts. The
        // page must already exist: an empty slot fails the test and gives an empty list. EXPECT is
        // used because ASSERT cannot stand in a function that returns a value.
        QStringList own;
        CNavPage *held = m_form->page(slot);
        EXPECT_NE(held, nullptr);
        if (held) {
            EXPECT_EQ(held->getParamExportList(&own), 0);
        }
        return own;
    }

    /// The motor page's heading of a motor set, as in the report.
    static QString motorTitle(int motorSet)
    {
        // Sets count from 0 and headings from 1, so set 3 is "Motor 4".
        return QStringLiteral("Motor ") + QString::number(motorSet + 1);
    }

    void removeReportTexts()
    {
        // Matches the file of every language. The names come back without a directory and are
        // appended directly, so txtPath() has to end with a separator.
        for (const QString &name :
             QDir(txtPath()).entryList({QStringLiteral("ParamBasic.*")}, QDir::Files))
            ASSERT_TRUE(QFile::remove(txtPath() + name));
    }
};

TEST_F(TqvnReportTest, EmptySelectionGivesTheFourTitleLinesAndNullListFails)
{
    makeProgramForm();
    QStringList list;
    EXPECT_EQ(report(list, {}), 0);
    // The report writes the date in the system's short format, so the expected line is built the
    // same way instead of being fixed.
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_EQ(list, (QStringList{QStringLiteral("Parameter report:=Title_0"), QStringLiteral("="),
                                 QStringLiteral("Printed on ") + today + QStringLiteral("=Title_1"),
                                 QStringLiteral("=")}));

    // A null list is refused whatever is selected, and likewise by the HTML variant.
    EXPECT_EQ(m_form->getExportList(nullptr, selectionOf({0, 1, 2})), 1);
    EXPECT_EQ(m_form->getHtmlExportList(nullptr), 1);
}

TEST_F(TqvnReportTest, SingleSetWritesMotorOneAndTheSpeedTableAndIgnoresTheOtherMotorFlags)
{
    ASSERT_NO_FATAL_FAILURE(setConfigWord(CONFIG_SINGLE_SET));
    makeProgramForm();
    QStringList list;
    // All eight motor flags are set, yet only motor 1 may appear. The report has to make the speed
    // table page itself, as no node was chosen before.
    EXPECT_EQ(report(list, {2, 3, 4, 5, 6, 7, 8, 9}), 0);
    ASSERT_NE(m_form->page(EPage::SpeedTable), nullptr) << "made for the report";
    const QStringList speeds = sectionOf(EPage::SpeedTable);
    ASSERT_FALSE(speeds.isEmpty());
    EXPECT_EQ(sectionTitles(list),
              (QStringList{motorTitle(0), NReportList::lineName(speeds.constFirst())}));
    // Takes as many lines from the end as the speed table writes on its own, which proves both its
    // content and its place.
    EXPECT_EQ(list.mid(list.size() - speeds.size()), speeds) << "the speed table comes last";
}

TEST_F(TqvnReportTest, EightSetsWriteTheSelectedMotorsInTheirOrder)
{
    ASSERT_NO_FATAL_FAILURE(setConfigWord(CONFIG_EIGHT_SETS));
    makeProgramForm();
    QStringList list;
    // Flags 5 and 2 stand for sets 5 - 2 = 3 and 2 - 2 = 0. They are given in reverse, but the
    // report lists Motor 1 before Motor 4.
    EXPECT_EQ(report(list, {5, 2}), 0);
    EXPECT_EQ(sectionTitles(list), (QStringList{motorTitle(0), motorTitle(3)}));
    EXPECT_EQ(m_form->page(EPage::SpeedTable), nullptr);
}

struct sBehaviourCase
{
    const char *name;
    const char *article;
    int logicCode;
    // Whether the selected section appears in the report. The result is 0 either way.
    bool written;
};

class DriveBehaviourSection : public TqvnReportTest,
                              public testing::WithParamInterface<sBehaviourCase>
{
};

TEST_P(DriveBehaviourSection, IsWrittenOnlyForItsTypeAndNeverFails)
{
    // Replaces the device from SetUp() before the form is made.
    setDevice(GetParam().article, GetParam().logicCode);
    makeProgramForm();
    QStringList list;
    EXPECT_EQ(report(list, {1}), 0);
    const QStringList behaviour = sectionOf(EPage::DriveBehaviour);
    // The page exists for both types and is asked for its lines in both cases, but the report may
    // hold them only where the section is expected.
    EXPECT_EQ(list.mid(TITLE_LINES), GetParam().written ? behaviour : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Types, DriveBehaviourSection,
                         testing::Values(sBehaviourCase{"t0523", ARTICLE_0523, 21800523, true},
                                         sBehaviourCase{"t0431", ARTICLE_0431, 21800431, false}),
                         [](const testing::TestParamInfo<sBehaviourCase> &info) {
                             return std::string(info.param.name);
                         });

// Without "ParamBasic" the result starts at 1: a selected basic-device or drive-behaviour
// section replaces it, else the sections after it are left out.
struct sNoTitleCase
{
    const char *name;
    std::vector<int> flags;
    int result;
    // The sections expected in the list, in report order.
    std::vector<EPage> sections;
};

// GoogleTest finds this by its name and parameter type and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const sNoTitleCase &selection, std::ostream *out)
{
    *out << selection.name;
}

class WithoutReportTexts : public TqvnReportTest, public testing::WithParamInterface<sNoTitleCase>
{
};

TEST_P(WithoutReportTexts, NoTitleLinesAndOnlyAReplacingSectionCounts)
{
    // Done before the form is made, so the form never finds the texts.
    ASSERT_NO_FATAL_FAILURE(removeReportTexts());
    makeProgramForm();
    sDataSelect selection;
    // A loop instead of selectionOf(), because an initializer_list cannot be made from a vector.
    for (const int flag : GetParam().flags)
        selection.flags[flag] = sDataSelect::SELECTED;
    QStringList list;
    EXPECT_EQ(m_form->getExportList(&list, selection), GetParam().result);
    // The pages append to the list they are given, so calling them in turn builds the whole
    // expected report. Their slots must be filled from the start, as the pointers are not checked.
    QStringList expected;
    for (const EPage slot : GetParam().sections)
        (void)m_form->page(slot)->getParamExportList(&expected);
    EXPECT_EQ(list, expected);
}

// With flags 0 and 10 the result goes from 1 to 0 at the basic device, so the analog inputs
// follow. With 10, 11 and 12 nothing replaces the 1, so the list stays empty.
INSTANTIATE_TEST_SUITE_P(
    Selections, WithoutReportTexts,
    testing::Values(sNoTitleCase{"nothing", {}, 1, {}},
                    sNoTitleCase{"basicDevice", {0, 10}, 0,
                                 {EPage::BasicDevice, EPage::AnalogInput}},
                    sNoTitleCase{"driveBehaviour", {1, 10}, 0,
                                 {EPage::DriveBehaviour, EPage::AnalogInput}},
                    sNoTitleCase{"analogOnly", {10, 11, 12}, 1, {}}),
    [](const testing::TestParamInfo<sNoTitleCase> &info) { return std::string(info.param.name); });

// The report is written by the same page objects the user sees, so afterwards the current id, the
// visible page and the motor set have to be as they were.
TEST_F(TqvnReportTest, PageShownBeforeIsShownAgainWithItsMotor)
{
    makeProgramForm();
    // Two steps after the first motor is the third one, which getMotorNum() reports as 2.
    const int thirdMotor = PAGE_MOTOR_PARAM + 2 * PAGE_MOTOR_STEP;
    choose(m_form->parameterTree(), thirdMotor);
    ASSERT_EQ(shownClasses(*m_form->pageArea()), QStringList{QStringLiteral("TFormMotorPar0523")});
    QStringList list;
    EXPECT_EQ(m_form->getHtmlExportList(&list), 0);
    EXPECT_EQ(m_form->getCurrentPage(), thirdMotor);
    EXPECT_EQ(shownClasses(*m_form->pageArea()), QStringList{QStringLiteral("TFormMotorPar0523")});
    auto *motor = qobject_cast<TBaseFormMotorPar0 *>(m_form->page(EPage::MotorParam)->widget());
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->getMotorNum(), 2);

    // The same again from a page that has no motor set.
    choose(m_form->parameterTree(), PAGE_ANALOG_INPUT);
    EXPECT_EQ(m_form->getHtmlExportList(&list), 0);
    EXPECT_EQ(m_form->getCurrentPage(), PAGE_ANALOG_INPUT);
    EXPECT_EQ(shownClasses(*m_form->pageArea()), QStringList{QStringLiteral("TFormAnalogInput")});
}

// ---- supplied texts

// The report of a motor set named like a layout line, exported as the HTML report and
// printed as the main window does: laid out as with any other name, which it shows whole.
TEST_F(TqvnReportTest, MotorNameThatLooksLikeALayoutLineIsShownWholeInHtmlAndPrint)
{
    makeProgramForm();
    const QString plainName = QStringLiteral("Pump");
    // Runs one name through both outputs and hands the results back through the references. It
    // returns nothing, so ASSERT may be used inside, and callers have to wrap it to stop on a
    // failure.
    const auto exported = [this](const QString &name, QString &html,
                                 QList<std::tuple<int, int, int, QString>> &printed) {
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::NAME, CEditValue(name), 0), 0);
        QStringList report;
        ASSERT_EQ(m_form->getHtmlExportList(&report), 0);
        const QString file = m_base + QStringLiteral("report.html");
        // Replaces the opener with one that does nothing, so saving does not open the file in
        // another program. The former opener is returned and put back afterwards.
        const CHtmlFile::FileOpener opener = CHtmlFile::setFileOpener([](const QString &) {});
        ASSERT_EQ(CHtmlFile().saveAsHtmlFile(&report, QStringLiteral("Report"), file, QString()),
                  0);
        (void)CHtmlFile::setFileOpener(opener);
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        html = QString::fromUtf8(written.readAll());

        CFakePrinterDevice printer;
        CPrint print;
        print.setValueDistance(100);
        ASSERT_EQ(print.printReport(&printer, &report, QStringLiteral("Report")), 0);
        printed.clear();
        // Page and position are recorded with each text, so a line that moves is noticed as well
        // as one that changes.
        for (qsizetype page = 0; page < printer.pages().size(); ++page) {
            for (const CFakePrinterDevice::sText &text : printer.pages()[page].texts)
                printed.append({int(page), text.x, text.y, text.text});
        }
    };
    QString plainHtml;
    QList<std::tuple<int, int, int, QString>> plainPrint;
    ASSERT_NO_FATAL_FAILURE(exported(plainName, plainHtml, plainPrint));
    // The comparison below replaces exactly this cell. If it were missing, the replacement would
    // do nothing and the expected page would be wrong.
    ASSERT_TRUE(plainHtml.contains(QStringLiteral("<td>Pump</td>")));

    for (const QString &marker : NSuppliedReportTexts::markers()) {
        // Tries each marker behind a prefix and alone, since either form could be mistaken for a
        // layout line.
        for (const QString &name :
             {NSuppliedReportTexts::prefixes().constFirst() + marker, marker}) {
            SCOPED_TRACE(name.toStdString());
            QString html;
            QList<std::tuple<int, int, int, QString>> printed;
            ASSERT_NO_FATAL_FAILURE(exported(name, html, printed));
            // Everything but the name's cell has to equal the plain report. The copy is needed
            // because replace() changes the string it is called on.
            EXPECT_EQ(html, QString(plainHtml).replace(
                                QStringLiteral("<td>Pump</td>"),
                                QStringLiteral("<td>") + CHtmlFile::escaped(name)
                                    + QStringLiteral("</td>")));
            EXPECT_FALSE(html.contains(QStringLiteral("<img")));
            QList<std::tuple<int, int, int, QString>> expected = plainPrint;
            // Only the text is exchanged; page and coordinates stay those of the plain name, so a
            // name that shifts the layout fails.
            for (auto &[page, x, y, text] : expected) {
                if (text == plainName)
                    text = name;
            }
            EXPECT_EQ(printed, expected);
        }
    }
}

// ---- languages

struct sLanguageCase
{
    const char *name;
    QByteArray options;
};

class ReportLanguage : public TqvnReportTest, public testing::WithParamInterface<sLanguageCase>
{
};

TEST_P(ReportLanguage, DialogAndBothReportsHaveNoPlaceholder)
{
    // The language is chosen by the options, so they have to be written before the form and the
    // dialog load their texts.
    writeOptions(GetParam().options);
    makeProgramForm();

    // The dialog is given the address of this selection, and the report below reads it after OK.
    // Declared first, it outlives the dialog.
    sDataSelect selection;
    TDlgPrintForm dialog(nullptr, &selection, m_data.get());
    QStringList captions{dialog.windowTitle()};
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        captions << button->text();
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        captions << label->text();
    for (const QString &caption : captions)
        EXPECT_FALSE(caption.contains(PLACEHOLDER)) << caption.toStdString();
    // A caption still equal to its object name would contain no placeholder and slip through the
    // loop above, so this shows that texts were really loaded.
    EXPECT_FALSE(captions.contains(QStringLiteral("CBBasicDevice"))) << "the texts were loaded";

    dialog.BtnOkClick();
    QStringList printed;
    EXPECT_EQ(m_form->getExportList(&printed, selection), 0)
        << printed.join(u'\n').toStdString();
    QStringList html;
    EXPECT_EQ(m_form->getHtmlExportList(&html), 0);
    // With title lines alone the search for placeholders below would prove little, so at least one
    // section has to be there.
    ASSERT_GT(printed.size(), TITLE_LINES);
    // The title line ends its name with a colon, as in "Parameter report:". A missing title text
    // would leave the colon at the front.
    EXPECT_FALSE(NReportList::lineName(html.constFirst()).startsWith(u':'))
        << "the report has its title";
    for (const QStringList *list : {&printed, &html}) {
        for (const QString &line : *list)
            EXPECT_FALSE(line.contains(PLACEHOLDER)) << line.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ReportLanguage,
    testing::Values(sLanguageCase{"German", "LangID=0\nLangExt=.ger\n"},
                    sLanguageCase{"English", "LangID=1\nLangExt=.eng\n"},
                    sLanguageCase{"Japanese", "LangID=3\nLangExt=.jpn\n"},
                    sLanguageCase{"Chinese", "LangID=6\nLangExt=.chs\n"}),
    [](const testing::TestParamInfo<sLanguageCase> &info) { return std::string(info.param.name); });

// ---- a printout that fails

// The main window on the program's pages, its parameter report printed with File > Print
// into a PDF file the test names.
class ReportPrintedToAFile : public CMainFormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CMainFormFixture::SetUp());
        (void)makeShownAs(ARTICLE_0523, CODE_0523);
    }
    /// Every section chosen, and the print dialog's printer a PDF file.
    void answerPrinting(const QString &pdf)
    {
        // Answers the modal windows by their class, and the returned number serves as the window's
        // result. The path is captured by value because the handler runs after this function has
        // returned.
        m_modal = [pdf](QWidget &window) {
            if (auto *selection = qobject_cast<TDlgPrintForm *>(&window)) {
                for (QCheckBox *box : selection->findChildren<QCheckBox *>())
                    box->setChecked(true);
                selection->BtnOkClick();
                return selection->modalResult();
            }
            if (auto *dialog = qobject_cast<QPrintDialog *>(&window)) {
                dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog->printer()->setOutputFileName(pdf);
                return int(QDialog::Accepted);
            }
            // Another window gets 0, which is QDialog::Rejected.
            return 0;
        };
    }
    static QByteArray contentsOf(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, just like one without content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static constexpr int CODE_0523 = 21800523;
};

// On a full disk the report's PDF is not written: an error box says so, as a failed save
// does, and an earlier file of that name stays as it was, with no part of the new one beside
// it. With room again the report is printed over it, without a box.
TEST_F(ReportPrintedToAFile, APdfThatCannotBeWrittenSaysSoAndKeepsTheEarlierFile)
{
    CFullFileSystem disk(m_base + QStringLiteral("disk"));
    ASSERT_TRUE(disk.isMade());
    const QString pdf = disk.path(QStringLiteral("report.pdf"));
    // Written while there is still room. It starts like a PDF, so the first bytes alone cannot
    // tell it from a new report.
    const QByteArray earlier("%PDF-1.4 an earlier report\n");
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    ASSERT_TRUE(disk.fill());
    answerPrinting(pdf);
    trigger("ACFilePrint");
    // Both dialogs were answered, so the box below comes from the writing and not from a cancelled
    // print.
    ASSERT_EQ(m_modalWindows, (QStringList{QStringLiteral("TDlgPrintForm"),
                                           QStringLiteral("QPrintDialog")}));
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().caption, QStringLiteral("Printout"));
    // Both values go into one arg() call, so a percent sign in the path cannot be taken for the
    // second placeholder.
    EXPECT_EQ(m_boxes.last().text,
              QStringLiteral("The report could not be written to the file \"%1\" (%2). An "
                             "existing file of that name is unchanged.")
                  .arg(pdf, NSystem::errorText(CFullFileSystem::FULL_ERROR)));
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    EXPECT_EQ(m_boxes.last().buttons, EMsgButtons::Ok);
    // Compared with EXPECT_TRUE so that a failure prints only the size and not the bytes of a PDF.
    EXPECT_TRUE(contentsOf(pdf) == earlier) << contentsOf(pdf).size() << " bytes";
    // A temporary or partial file left beside the report would show up in this list.
    EXPECT_EQ(disk.fileNames(), QStringList{QStringLiteral("report.pdf")});

    disk.free();
    // The count would otherwise still include the box of the failed attempt. The dialog answers
    // stay in place for the second print.
    m_boxes.clear();
    trigger("ACFilePrint");
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(contentsOf(pdf).startsWith("%PDF-"));
    // This shows that the file was replaced, since the earlier content passes the check of the
    // first bytes too.
    EXPECT_NE(contentsOf(pdf), earlier);
    EXPECT_EQ(disk.fileNames(), QStringList{QStringLiteral("report.pdf")});
}

// The error boxes of a failed printout in every language of the program.
TEST(ReportPrintFailureTexts, EveryLanguageHasThemWithTheirPlaceholders)
{
    // The last number is how many placeholders the text has to contain: two for box 17, none for
    // the others.
    NShippedTexts::expectInEveryLanguage("Main", "MsgBox", 16, 0);
    NShippedTexts::expectInEveryLanguage("Main", "MsgBox", 17, 2);
    NShippedTexts::expectInEveryLanguage("Main", "MsgBox", 18, 0);
}
} // namespace
