/*
 * Drives the device file editor through its actions, edits and list, and checks what it lists,
 * shows, writes and says in its boxes. The usual path writes a file into the fixture's folder,
 * opens it through the scripted chooser, and compares the page with literal texts or with what
 * CDeviceFile reads from the same file. Each parameterized suite joins a case struct, a fixture
 * subclass and one test body. Boxes pile up in m_boxes until they are cleared, so a test that
 * wants the later boxes alone has to clear them first.
 */
#include "TConfigFileEditFormFixture.h"

#include "CDeviceFile.h"
#include "CRegistryKiller.h"
#include "NSTypeDef.h"

#include "TKQRealEdit.h"

#include "NSystem.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

namespace
{
// A catalogue is built in one page, saved, and opened in a second one, so the comparison cannot
// pass merely because the first page still holds the text.
TEST_F(TConfigFileEditFormTest, SaveAsWritesUtf16LeWithoutBomThatOpenReadsBackUnchanged)
{
    trigger("ACFileNew");
    EXPECT_EQ(label(), QStringLiteral("New device file"));
    enter("047.82.1012", "565", "0.4", "1.3", "2.6");
    add();
    const QString path = filePath(QStringLiteral("saved.xml"));
    saveAs(path);

    // One request in all: New and Add must not ask for a file.
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_TRUE(m_requests[0].save);
    EXPECT_EQ(m_requests[0].directory, iniPath());
    EXPECT_EQ(m_requests[0].filter, QStringLiteral("quorivanth device file (*.xml) |*.xml"));
    EXPECT_EQ(m_requests[0].defaultExtension, QStringLiteral(".xml"));
    EXPECT_TRUE(m_requests[0].fileName.isEmpty());

    const QByteArray bytes = readFile(path);
    // These are '<' and '?' as little-endian units, so a leading byte-order mark would fail here.
    // The length 4 is given because the literal holds zero bytes, at which the constructor without
    // a length would stop.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x3C\x00\x3F\x00", 4)));
    const QString saved = m_page->xmlBuffer();
    // Two bytes for each UTF-16 unit and nothing else: a mark or a closing zero unit would make
    // the file longer.
    EXPECT_EQ(bytes.size(), 2 * saved.size());
    EXPECT_EQ(bytes, utf16Le(saved));
    EXPECT_EQ(label(), path);

    TConfigFileEditForm reader(nullptr);
    // The second page has its own chooser, which leaves m_requests alone and checks that this
    // request is one for opening.
    reader.setFileChooser([&path](const NFileDialog::sFileDialog &request) {
        EXPECT_FALSE(request.save);
        return path;
    });
    child<QAction>(reader, "ACFileOpen")->trigger();
    EXPECT_EQ(reader.xmlBuffer(), saved);
    EXPECT_EQ(m_boxes.count(), 0);
}

// CDeviceFile reads the same odd-sized file first, and its text is the yardstick for the page, so
// the two must drop the same byte.
TEST_F(TConfigFileEditFormTest, TrailingOddByteIsIgnoredAsTheProgramIgnoresIt)
{
    const QString path = filePath(QStringLiteral("odd.xml"));
    // utf16Le gives an even number of bytes, so the appended 'X' is half a unit.
    writeFile(path, utf16Le(catalogueText({"047.80.5015A"})) + 'X');
    CDeviceFile program;
    ASSERT_EQ(program.openFile(path), 0);
    QString read;
    ASSERT_EQ(program.saveDocumentToXML(&read), 0);
    open(path);
    EXPECT_EQ(m_page->xmlBuffer(), read);
    EXPECT_EQ(listed(), QStringList{"047.80.5015A"});
    EXPECT_EQ(m_boxes.count(), 0);
}

// The shipped catalogue is UTF-8: it opens as it is, and Save as writes it as UTF-16LE.
TEST_F(TConfigFileEditFormTest, TheShippedUtf8CatalogueOpensAndSavesAsUtf16Le)
{
    // The test works on a copy and saves under another name, so the shipped file is not written
    // to.
    const QString copy = filePath(QStringLiteral("Device.xml"));
    ASSERT_TRUE(QFile::copy(SHIPPED_CATALOGUE, copy));
    open(copy);
    const QStringList entries = listed();
    // Without this check, two empty lists would compare equal at the end and prove nothing.
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(m_boxes.count(), 0);
    const QString saved = filePath(QStringLiteral("saved.xml"));
    saveAs(saved);
    EXPECT_TRUE(readFile(saved).startsWith(QByteArray("\x3C\x00\x3F\x00", 4)));
    open(saved);
    EXPECT_EQ(listed(), entries);
}

// A good catalogue is opened first, so the empty list at the end shows that its entry was dropped,
// not that nothing had been listed yet.
TEST_F(TConfigFileEditFormTest, AnotherRootSaysSoRelabelsAndEmptiesTheList)
{
    open(writeCatalogue(QStringLiteral("a.xml"), catalogueText({"047.80.5015A"})));
    ASSERT_EQ(listed().size(), 1);
    const QString other =
        writeCatalogue(QStringLiteral("b.xml"), catalogueText({"047.80.5015A"}, "other"));
    open(other);
    EXPECT_EQ(m_boxes.texts(), QStringList{OTHER_ROOT_TEXT});
    EXPECT_EQ(label(), other);
    EXPECT_TRUE(listed().isEmpty());
}

// catalogueText puts a comment before the first entry and names the elements "dev_047.80.5015A"
// and so on, so exactly two rows without "dev_" are expected.
TEST_F(TConfigFileEditFormTest, CommentsNeverListedAndPrefixStripped)
{
    open(writeCatalogue(QStringLiteral("c.xml"), catalogueText({"047.80.5015A", "047.80.3012B"})));
    EXPECT_EQ(listed(), (QStringList{"047.80.5015A", "047.80.3012B"}));
}

TEST_F(TConfigFileEditFormTest, SortingToggledTwiceRestoresFileOrder)
{
    // This order is neither ascending nor descending, so the sorted list differs from it and the
    // way back cannot be mistaken for a second sort.
    const QStringList fileOrder{"047.80.7015A", "047.80.3012B", "047.80.5015A"};
    open(writeCatalogue(QStringLiteral("s.xml"), catalogueText(fileOrder)));
    ASSERT_EQ(listed(), fileOrder);
    QToolButton *sort = child<QToolButton>(*m_page, "BtnSortAZ");
    // The first toggle goes through the button and the second through the page's method; they have
    // to switch the same state.
    QTest::mouseClick(sort, Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{"047.80.3012B", "047.80.5015A", "047.80.7015A"}));
    m_page->ACSortAZExecute();
    EXPECT_EQ(listed(), fileOrder);
}

TEST_F(TConfigFileEditFormTest, ShowsAnEntryWithMissingValuesAsZero)
{
    openShippedCatalogue();
    const QStringList items = listed();
    const int row = int(items.indexOf(QStringLiteral("047.80.5022A")));
    ASSERT_GE(row, 0);
    // the shipped catalogue holds the DC-link voltage as a decimal text
    EXPECT_EQ(shownEntry(row), (QStringList{"047.80.5022A", "325", "1.5", "7.0", "14.0"}));

    // catalogueText writes a voltage and a power but no currents, so the last two edits must show
    // "0.0" and must not keep the 7.0 and 14.0 of the entry shown before.
    open(writeCatalogue(QStringLiteral("m.xml"), catalogueText({"047.80.5015A"})));
    EXPECT_EQ(shownEntry(0), (QStringList{"047.80.5015A", "325", "1.5", "0.0", "0.0"}));
}

// One Add hits an entry that the catalogue holds, the other brings a new one of series 81. The
// saved file is then read by CDeviceFile, which shows that the result is usable outside the
// editor.
TEST_F(TConfigFileEditFormTest, AddOverwritesAnExistingEntryThatTheDataModelThenFinds)
{
    openShippedCatalogue();
    const qsizetype entries = listed().size();
    enter("047.80.5015A", "330", "0.8", "4.5", "9.1");
    add();
    enter("047.81.1099", "565", "5.5", "12.0", "24.0");
    add();
    // Two Adds raise the count by one only, since the first replaces its entry; the next check
    // rules out a second row with the same identifier.
    EXPECT_EQ(listed().size(), entries + 1);
    EXPECT_EQ(listed().count(QStringLiteral("047.80.5015A")), 1);
    EXPECT_TRUE(listed().contains(QStringLiteral("047.81.1099")));
    EXPECT_EQ(m_boxes.count(), 0);

    const QString path = filePath(QStringLiteral("edited.xml"));
    saveAs(path);
    CDeviceFile catalogue;
    ASSERT_EQ(catalogue.openFile(path), 0);
    NSTypeDef::sDevData overwritten{};
    ASSERT_EQ(catalogue.getDeviceData(QStringLiteral("047.80.5015A"), overwritten), 0);
    EXPECT_EQ(overwritten.dcLinkVoltage, 330);
    EXPECT_DOUBLE_EQ(overwritten.power, 0.8);
    EXPECT_DOUBLE_EQ(overwritten.currentS1, 4.5);
    EXPECT_DOUBLE_EQ(overwritten.currentPeak, 9.1);
    NSTypeDef::sDevData added{};
    ASSERT_EQ(catalogue.getDeviceData(QStringLiteral("047.81.1099"), added), 0);
    EXPECT_EQ(added.dcLinkVoltage, 565);
    EXPECT_DOUBLE_EQ(added.power, 5.5);
    EXPECT_DOUBLE_EQ(added.currentS1, 12.0);
    EXPECT_DOUBLE_EQ(added.currentPeak, 24.0);
    // An entry that no Add named must come through the save with its voltage.
    NSTypeDef::sDevData untouched{};
    ASSERT_EQ(catalogue.getDeviceData(QStringLiteral("047.82.1012"), untouched), 0);
    EXPECT_EQ(untouched.dcLinkVoltage, 565);
    // This looks at the raw bytes, because the type attribute does not show in the values read
    // above. The '<' after 330 makes sure that the number ends there.
    EXPECT_TRUE(readFile(path).contains(utf16Le("<dclinkvoltage Type=\"INT32\">330<")));
}

// The two entries carry opposite limits, so the voltage, the power and both currents are each
// tried at their lowest and their highest value. The limits themselves belong to the allowed
// range.
TEST_F(TConfigFileEditFormTest, ValuesAtTheirLimitsAreAdded)
{
    trigger("ACFileNew");
    enter("047.80.5012B", "1000", "100.0", "0.0", "100.0");
    add();
    enter("047.80.5013B", "0", "0.0", "100.0", "0.0");
    add();
    EXPECT_EQ(m_boxes.count(), 0);
    // New entries are listed in the order in which they were added, so row 0 is the first one.
    EXPECT_EQ(shownEntry(0), (QStringList{"047.80.5012B", "1000", "100.0", "0.0", "100.0"}));
    EXPECT_EQ(shownEntry(1), (QStringList{"047.80.5013B", "0", "0.0", "100.0", "0.0"}));
}

// The texts for one Add, with a single wrong one among them, and the box that must answer it. With
// two wrong texts the case would also depend on the order in which the editor checks them.
struct sRefusalCase
{
    const char *name;
    const char *identifier;
    const char *dcLink;
    const char *power;
    const char *currentS1;
    const char *currentPeak;
    const char *message;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name when a
// test fails; without it the struct would appear as raw bytes.
void PrintTo(const sRefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

// GetParam comes from WithParamInterface. The subclass forms a test suite of its own, because
// tests with and without parameters cannot share one fixture name.
class TConfigFileEditFormRefusal : public TConfigFileEditFormTest,
                                   public testing::WithParamInterface<sRefusalCase>
{
};

// The page is saved before and after the refused Add, and the two files must be equal byte for
// byte. Comparing two saves leaves out any difference that saving itself makes against r.xml.
TEST_P(TConfigFileEditFormRefusal, WritesNothingAndSaysWhy)
{
    const sRefusalCase &c = GetParam();
    open(writeCatalogue(QStringLiteral("r.xml"), catalogueText({"047.80.5015A"})));
    const QString before = filePath(QStringLiteral("before.xml"));
    saveAs(before);
    enter(c.identifier, c.dcLink, c.power, c.currentS1, c.currentPeak);
    add();
    // Exactly one box is expected, so a refusal must stop at the first fault and not report it
    // twice.
    EXPECT_EQ(m_boxes.texts(), QStringList{QString::fromLatin1(c.message)});
    EXPECT_EQ(listed(), QStringList{"047.80.5015A"});
    const QString after = filePath(QStringLiteral("after.xml"));
    saveAs(after);
    EXPECT_EQ(readFile(after), readFile(before));
}

// The cases with a wrong number use 047.80.5016A, which r.xml does not hold, so an Add that
// slipped through would show as a second row. The voltages 1001 and -1 lie one step outside 0 to
// 1000, and the power 100.1 lies just above 100.0. "325V" must be refused as a whole, not read as
// 325. The lambda turns each name into part of the test's name, so names must be unique and free
// of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Mend, TConfigFileEditFormRefusal,
    testing::Values(
        sRefusalCase{"noArticle", "4711", "325", "0.7", "2.3", "4.6",
                     NO_ARTICLE_TEXT},
        sRefusalCase{"undottedArticle", "047805015A", "325", "0.7", "2.3", "4.6",
                     NO_ARTICLE_TEXT},
        sRefusalCase{"series83", "047.83.1012", "325", "0.7", "2.3", "4.6",
                     NO_ARTICLE_TEXT},
        sRefusalCase{"emptyIdentifier", "", "325", "0.7", "2.3", "4.6",
                     NO_ARTICLE_TEXT},
        sRefusalCase{"backslash", "047.80.50\\15A", "325", "0.7", "2.3", "4.6",
                     BAD_CHARACTER_TEXT},
        sRefusalCase{"blank", "047.80.50 15A", "325", "0.7", "2.3", "4.6",
                     BAD_CHARACTER_TEXT},
        sRefusalCase{"lessThan", "047.80.50<15A", "325", "0.7", "2.3", "4.6",
                     BAD_CHARACTER_TEXT},
        sRefusalCase{"ampersand", "047.80.50&15A", "325", "0.7", "2.3", "4.6",
                     BAD_CHARACTER_TEXT},
        sRefusalCase{"dcLinkAbove", "047.80.5016A", "1001", "0.7", "2.3", "4.6",
                     BAD_DCLINK_TEXT},
        sRefusalCase{"dcLinkBelow", "047.80.5016A", "-1", "0.7", "2.3", "4.6",
                     BAD_DCLINK_TEXT},
        sRefusalCase{"dcLinkText", "047.80.5016A", "325V", "0.7", "2.3", "4.6",
                     BAD_DCLINK_TEXT},
        sRefusalCase{"dcLinkEmpty", "047.80.5016A", "", "0.7", "2.3", "4.6",
                     BAD_DCLINK_TEXT},
        sRefusalCase{"powerAbove", "047.80.5016A", "325", "100.1", "2.3", "4.6",
                     BAD_POWER_TEXT},
        sRefusalCase{"ratedCurrentText", "047.80.5016A", "325", "0.7", "x", "4.6",
                     BAD_CURR_S1_TEXT},
        sRefusalCase{"peakCurrentBelow", "047.80.5016A", "325", "0.7", "2.3", "-0.5",
                     BAD_CURR_PK_TEXT}),
    [](const auto &info) { return std::string(info.param.name); });

// There are two ways to have no catalogue: nothing was opened yet, or the file opened had another
// root. Add must answer both with the same box.
TEST_F(TConfigFileEditFormTest, AddWithoutCatalogueWritesNothingAndSaysWhy)
{
    enter("047.80.5015A", "325", "0.7", "2.3", "4.6");
    add();
    EXPECT_EQ(m_boxes.texts(), QStringList{NO_CATALOGUE_TEXT});
    const QString path = filePath(QStringLiteral("none.xml"));
    // Cleared so that the next check sees the box of Save as alone.
    m_boxes.clear();
    saveAs(path);
    EXPECT_FALSE(QFile::exists(path));          // no catalogue to save either
    EXPECT_EQ(m_boxes.texts(), QStringList{NO_CATALOGUE_TEXT});

    m_boxes.clear();
    open(writeCatalogue(QStringLiteral("o.xml"), catalogueText({"047.80.5015A"}, "other")));
    add();
    // The first box comes from opening the file, the second from Add, so the order matters.
    EXPECT_EQ(m_boxes.texts(), (QStringList{OTHER_ROOT_TEXT, NO_CATALOGUE_TEXT}));
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(TConfigFileEditFormTest, FailedWriteShowsItsBoxAndKeepsTheLabel)
{
    trigger("ACFileNew");
    // The folder "missing/dir" does not exist, so the file cannot be created and the system
    // reports ENOENT. The box joins the fixed text, an empty line and the system's own text for
    // that error.
    saveAs(filePath(QStringLiteral("missing/dir/new.xml")));
    EXPECT_EQ(m_boxes.texts(),
              QStringList{WRITE_ERROR_TEXT + QStringLiteral("\n\n") + NSystem::errorText(ENOENT)});
    // The label must not take on a path to which nothing was written.
    EXPECT_EQ(label(), QStringLiteral("New device file"));
}

// Neither file replaces the loaded catalogue, but they differ otherwise: a missing file changes
// the label and shows no box, while a file with a single byte shows the box for a file without
// text. Files with a wrong root or bad bytes behave differently again, as they empty the list.
TEST_F(TConfigFileEditFormTest, MissingFilesAndFilesWithoutTextKeepTheStore)
{
    open(writeCatalogue(QStringLiteral("k.xml"), catalogueText({"047.80.5015A"})));
    const QString missing = filePath(QStringLiteral("missing.xml"));
    open(missing);
    EXPECT_EQ(label(), missing);
    EXPECT_EQ(listed(), QStringList{"047.80.5015A"});
    EXPECT_EQ(m_boxes.count(), 0);
    const QString oneByte = filePath(QStringLiteral("one.xml"));
    // A single byte is too short for one UTF-16 unit and gets the same box as an empty file.
    writeFile(oneByte, "<");
    open(oneByte);
    EXPECT_EQ(listed(), QStringList{"047.80.5015A"});
    EXPECT_EQ(m_boxes.texts(), QStringList{NO_TEXT_TEXT});
}

TEST_F(TConfigFileEditFormTest, ShowsItsEnglishTexts)
{
    EXPECT_EQ(m_page->windowTitle(), QStringLiteral("qvn - device file editor"));
    // The texts must load with code 0 first; only then does the search for left-over placeholders
    // say something about the shipped texts.
    EXPECT_EQ(m_page->changeFormTextFile(LANGUAGE_OF_OPTIONS), 0);
    expectNoPlaceholder(shownTexts(*m_page));
    openShippedCatalogue();
    // The page is shown and its fourth entry clicked before the picture is taken, so the catalogue
    // needs at least four entries.
    m_page->show();
    (void)shownEntry(3);
    EXPECT_TRUE(shoot(*m_page, QStringLiteral("catalog-editor")));
}

/// A catalogue of the one entry 047.80.5015A with these values, without XML declaration.
QString oneEntryCatalogue(const QString &values)
{
    // No declaration is included, so a caller can put UTF16_DECLARATION, a byte-order mark or
    // nothing in front. The values go inside the entry and may be any elements.
    return QStringLiteral("<qvndevicetypes Version=\"1.0\"><device><dev_80><dev_047.80.5015A>%1"
                          "</dev_047.80.5015A></dev_80></device></qvndevicetypes>\n")
        .arg(values);
}

const QString UTF16_DECLARATION = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n");

// Every shipped entry is clicked and added again with nothing typed, which sends its values
// through the edits and back. The saved file must give the program the same numbers as the shipped
// one.
TEST_F(TConfigFileEditFormTest, UntouchedEntriesAreWrittenBackAsTheyWereRead)
{
    const QString shipped = filePath(QStringLiteral("Device.xml"));
    ASSERT_TRUE(QFile::copy(SHIPPED_CATALOGUE, shipped));
    open(shipped);
    const QStringList entries = listed();
    const int row = int(entries.indexOf(QStringLiteral("047.80.5013B")));
    ASSERT_GE(row, 0);
    // This entry has a power with two decimals. If the edit showed only one, 0.37 would appear as
    // 0.4, and the Add below could write that back.
    EXPECT_EQ(shownEntry(row), (QStringList{"047.80.5013B", "141", "0.37", "3.8", "7.6"}));

    // The bound comes from the list taken before the loop, since each Add is meant to replace its
    // entry and leave the count as it is.
    for (int entry = 0; entry < entries.size(); ++entry) {
        (void)shownEntry(entry);
        add();
    }
    EXPECT_EQ(m_boxes.count(), 0);
    const QString saved = filePath(QStringLiteral("saved.xml"));
    saveAs(saved);

    CDeviceFile before;
    CDeviceFile after;
    ASSERT_EQ(before.openFile(shipped), 0);
    ASSERT_EQ(after.openFile(saved), 0);
    for (const QString &entry : entries) {
        NSTypeDef::sDevData read;
        NSTypeDef::sDevData written;
        // The two codes are compared with each other, not with 0, so an entry must be read after
        // the save with whatever result it gave before.
        EXPECT_EQ(before.getDeviceData(entry, read), after.getDeviceData(entry, written));
        const std::string name = entry.toStdString();
        EXPECT_EQ(written.dcLinkVoltage, read.dcLinkVoltage) << name;
        // EXPECT_EQ asks for exactly the same number, where EXPECT_DOUBLE_EQ would let a small
        // rounding error pass.
        EXPECT_EQ(written.power, read.power) << name;
        EXPECT_EQ(written.currentS1, read.currentS1) << name;
        EXPECT_EQ(written.currentPeak, read.currentPeak) << name;
    }
}

// One power in three forms: as the file stores it, as the edit shows it, and as the file must hold
// it after an Add without typing. For example, "15" is shown as "15.0" and written as "15".
struct sDigitsCase
{
    const char *name;
    const char *stored;
    const char *shown;
    const char *written;
};

void PrintTo(const sDigitsCase &c, std::ostream *os)
{
    *os << c.name;
}

class TConfigFileEditFormDigits : public TConfigFileEditFormTest,
                                  public testing::WithParamInterface<sDigitsCase>
{
};

// The text in the edit can differ from the stored one, so Add must not simply write what the edit
// shows. A stored 1E-5 is shown as 0.00001 and has to be 1E-5 again in the saved file.
TEST_P(TConfigFileEditFormDigits, ShowsAStoredValueWithItsDigitsAndWritesItBackUntouched)
{
    const sDigitsCase &c = GetParam();
    // The same lambda builds the element for the input and for the expected bytes, so they differ
    // in the digits alone.
    const auto power = [](const char *text) {
        return QStringLiteral("<power Type=\"REAL64\">%1</power>").arg(QLatin1String(text));
    };
    open(writeCatalogue(QStringLiteral("d.xml"),
                        UTF16_DECLARATION + oneEntryCatalogue(power(c.stored))));
    // Index 2 is the power; shownEntry returns identifier, voltage, power, rated current and peak
    // current in that order.
    EXPECT_EQ(shownEntry(0).at(2), QLatin1String(c.shown));
    add();
    const QString saved = filePath(QStringLiteral("saved.xml"));
    saveAs(saved);
    // The search text includes both tags, so "0.37" cannot match inside a longer number such as
    // 0.375.
    EXPECT_TRUE(readFile(saved).contains(utf16Le(power(c.written))));
    EXPECT_EQ(m_boxes.count(), 0);
}

// In the last case the edit shows 13 of the 16 stored decimals, so writing back the shown text
// would lose the last three digits.
INSTANTIATE_TEST_SUITE_P(
    Values, TConfigFileEditFormDigits,
    testing::Values(sDigitsCase{"twoDecimals", "0.37", "0.37", "0.37"},
                    sDigitsCase{"twoDecimalsAboveTen", "10.25", "10.25", "10.25"},
                    sDigitsCase{"oneDecimal", "1.5", "1.5", "1.5"},
                    sDigitsCase{"whole", "15", "15.0", "15"},
                    sDigitsCase{"exponent", "1E-5", "0.00001", "1E-5"},
                    sDigitsCase{"moreDigitsThanTheEditHolds", "0.0123456789012345",
                                "0.0123456789012", "0.0123456789012345"}),
    [](const auto &info) { return std::string(info.param.name); });

// This is the counterpart to the untouched values: a typed power must win over the stored 0.75,
// while the current beside it, which nobody touched, stays 4.5.
TEST_F(TConfigFileEditFormTest, AValueTypedOverAnUntouchedOneIsWrittenAsTyped)
{
    open(writeCatalogue(QStringLiteral("t.xml"),
                        UTF16_DECLARATION
                            + oneEntryCatalogue(QStringLiteral(
                                "<power Type=\"REAL64\">0.75</power>"
                                "<current_s1 Type=\"REAL64\">4.5</current_s1>"))));
    (void)shownEntry(0);
    child<TKQRealEdit>(*m_page, "EditPower")->setText(QStringLiteral("0.8"));
    add();
    // shownEntry clicks the row again before it reads the edits; mid(2, 2) then picks the power
    // and the rated current.
    EXPECT_EQ(shownEntry(0).mid(2, 2), (QStringList{"0.8", "4.5"}));
}

// The element is the whole content of the entry, so the case "missing" can put a power there and
// leave the voltage out. What is shown must also be the number that the program reads.
struct sDcLinkCase
{
    const char *name;
    const char *element;
    const char *shown;
};

void PrintTo(const sDcLinkCase &c, std::ostream *os)
{
    *os << c.name;
}

class TConfigFileEditFormDcLink : public TConfigFileEditFormTest,
                                  public testing::WithParamInterface<sDcLinkCase>
{
};

// The voltage is checked against the literal and against CDeviceFile, so neither the editor nor
// the program can change its reading alone without failing a case.
TEST_P(TConfigFileEditFormDcLink, ShowsTheVoltageTheProgramReads)
{
    const sDcLinkCase &c = GetParam();
    const QString path = writeCatalogue(
        QStringLiteral("v.xml"), UTF16_DECLARATION + oneEntryCatalogue(QLatin1String(c.element)));
    open(path);
    EXPECT_EQ(shownEntry(0).at(1), QLatin1String(c.shown));
    CDeviceFile program;
    ASSERT_EQ(program.openFile(path), 0);
    NSTypeDef::sDevData read;
    (void)program.getDeviceData(QStringLiteral("047.80.5015A"), read);
    // Only the voltage is compared; the code that getDeviceData returned is left aside, as these
    // entries lack other values.
    EXPECT_EQ(QString::number(read.dcLinkVoltage), QLatin1String(c.shown));
}

// Blanks around a number are accepted, so " 141 " gives 141. Any other trailing text makes the
// whole value 0: "325 V" does not become 325, nor "565x" 565.
INSTANTIATE_TEST_SUITE_P(
    Values, TConfigFileEditFormDcLink,
    testing::Values(
        sDcLinkCase{"text", "<dclinkvoltage Type=\"STRING\">325</dclinkvoltage>", "325"},
        sDcLinkCase{"textInBlanks", "<dclinkvoltage Type=\"STRING\"> 141 </dclinkvoltage>",
                    "141"},
        sDcLinkCase{"textWithUnit", "<dclinkvoltage Type=\"STRING\">325 V</dclinkvoltage>", "0"},
        sDcLinkCase{"textWithTrailingLetter",
                    "<dclinkvoltage Type=\"STRING\">565x</dclinkvoltage>", "0"},
        sDcLinkCase{"int32", "<dclinkvoltage Type=\"INT32\">565</dclinkvoltage>", "565"},
        sDcLinkCase{"missing", "<power Type=\"REAL64\">0.37</power>", "0"}),
    [](const auto &info) { return std::string(info.param.name); });

// Kept without a declaration so that each encoding case can add its own mark or declaration in
// front.
const QString ONE_ENTRY_BODY =
    oneEntryCatalogue(QStringLiteral("<power Type=\"REAL64\">1.5</power>"));
const QByteArray UTF8_BOM("\xEF\xBB\xBF");
const QByteArray UTF16LE_BOM("\xFF\xFE");

// The bytes are the complete file as it lies on disk, including any mark, so no case passes
// through a text conversion when it is written.
struct sEncodingCase
{
    const char *name;
    QByteArray bytes;
};

void PrintTo(const sEncodingCase &c, std::ostream *os)
{
    *os << c.name;
}

class TConfigFileEditFormEncoding : public TConfigFileEditFormTest,
                                    public testing::WithParamInterface<sEncodingCase>
{
};

// The program must read the file before the editor is judged by it, so a case that CDeviceFile
// cannot open fails at once.
TEST_P(TConfigFileEditFormEncoding, OpensACatalogueTheProgramReads)
{
    const QString path = filePath(QStringLiteral("e.xml"));
    writeFile(path, GetParam().bytes);
    CDeviceFile program;
    ASSERT_EQ(program.openFile(path), 0);
    open(path);
    EXPECT_EQ(m_boxes.count(), 0);
    ASSERT_EQ(listed(), QStringList{"047.80.5015A"});
    EXPECT_EQ(shownEntry(0).at(2), QStringLiteral("1.5"));
}

// The cases vary what tells the encoding: a mark with a declaration, a mark alone, a declaration
// alone, or neither. With neither, the text is read as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TConfigFileEditFormEncoding,
    testing::Values(
        sEncodingCase{"utf8WithMarkAndDeclaration",
                      UTF8_BOM + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          + ONE_ENTRY_BODY.toUtf8()},
        sEncodingCase{"utf8WithMark", UTF8_BOM + ONE_ENTRY_BODY.toUtf8()},
        sEncodingCase{"utf8WithoutDeclaration", ONE_ENTRY_BODY.toUtf8()},
        sEncodingCase{"utf16Le", utf16Le(UTF16_DECLARATION + ONE_ENTRY_BODY)},
        sEncodingCase{"utf16LeWithMark", UTF16LE_BOM + utf16Le(ONE_ENTRY_BODY)}),
    [](const auto &info) { return std::string(info.param.name); });

/// Elements nested one level deeper than the store reads.
QString tooDeepCatalogue()
{
    // The root element counts as a level too, so this many elements inside it exceed the limit by
    // exactly one.
    const int levels = CRegistryKiller::MAX_DOCUMENT_DEPTH;
    return QStringLiteral("<qvndevicetypes>") + QStringLiteral("<a>").repeated(levels)
           + QStringLiteral("</a>").repeated(levels) + QStringLiteral("</qvndevicetypes>");
}

// A file the editor refuses, and what its box says.
struct sRefusedFileCase
{
    const char *name;
    QByteArray bytes;
    QString message;
};

void PrintTo(const sRefusedFileCase &c, std::ostream *os)
{
    *os << c.name;
}

class TConfigFileEditFormNoCatalogue : public TConfigFileEditFormTest,
                                       public testing::WithParamInterface<sRefusedFileCase>
{
};

// The page is fresh here, with no catalogue loaded, which is why an empty file also ends with an
// empty list and nothing to save.
TEST_P(TConfigFileEditFormNoCatalogue, OpenSaysWhatIsWrongAndSaveAsWritesNothing)
{
    const sRefusedFileCase &c = GetParam();
    const QString path = filePath(QStringLiteral("n.xml"));
    writeFile(path, c.bytes);
    expectOpenRefused(path, c.message);
}

QString notWellFormedText(int line)
{
    return QStringLiteral("The file is no device file: its text is not well-formed XML at "
                          "line %1.")
        .arg(line);
}
const QString NOT_WELL_FORMED_TEXT = notWellFormedText(1);

INSTANTIATE_TEST_SUITE_P(
    Files, TConfigFileEditFormNoCatalogue,
    testing::Values(
        sRefusedFileCase{"emptyFile", QByteArray(), NO_TEXT_TEXT},
        sRefusedFileCase{"firstUnitZero", QByteArray("\0\0<\0", 4), NOT_WELL_FORMED_TEXT},
        sRefusedFileCase{"plainText", QByteArray("no XML at all\n"), NOT_WELL_FORMED_TEXT},
        sRefusedFileCase{"unclosed", utf16Le(QStringLiteral("<qvndevicetypes><device>")),
                         NOT_WELL_FORMED_TEXT},
        sRefusedFileCase{"tagMismatchOnLine3",
                         utf16Le(QStringLiteral("<qvndevicetypes>\n<device>\n</dev>\n"
                                                "</qvndevicetypes>\n")),
                         notWellFormedText(3)},
        sRefusedFileCase{"controlCharacterInAnElementName",
                         utf16Le(oneEntryCatalogue(QStringLiteral("<po\x19wer/>"))),
                         NOT_WELL_FORMED_TEXT},
        sRefusedFileCase{"controlCharacterInAnAttributeName",
                         utf16Le(oneEntryCatalogue(
                             QStringLiteral("<power T\x19=\"1\" Type=\"REAL64\">1.5</power>"))),
                         NOT_WELL_FORMED_TEXT},
        sRefusedFileCase{"otherRoot", utf16Le(catalogueText({"047.80.5015A"}, "other")),
                         OTHER_ROOT_TEXT},
        sRefusedFileCase{"tooDeep", utf16Le(tooDeepCatalogue()),
                         QStringLiteral("The file is no device file: its elements are nested "
                                        "deeper than 32 levels.")}),
    [](const auto &info) { return std::string(info.param.name); });

/// A UTF-8 catalogue whose entry holds the bytes given where its power's text belongs.
QByteArray utf8Catalogue(const QByteArray &power, bool declared = true)
{
    return QByteArray(declared ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "")
           + "<qvndevicetypes Version=\"1.0\"><device><dev_80><dev_047.80.5013B>"
             "<dclinkvoltage Type=\"INT32\">325</dclinkvoltage><power Type=\"REAL64\">"
           + power + "</power></dev_047.80.5013B></dev_80></device></qvndevicetypes>\n";
}

/// What the editor says of bytes that the encoding, named as given, does not have.
QString badBytesText(int line, const char *encoding)
{
    // Passing both values in one arg call fills %1 and %2 in a single pass, so a percent sign in
    // an encoding name could not be taken for a place marker.
    return QStringLiteral("The file is no device file: line %1 holds bytes that its encoding %2 "
                          "does not have.")
        .arg(QString::number(line), QLatin1String(encoding));
}

// Three lists of cases run on this fixture: broken UTF-8, broken bytes in other encodings, and an
// encoding that is not supported.
class TConfigFileEditFormBadBytes : public TConfigFileEditFormTest,
                                    public testing::WithParamInterface<sRefusedFileCase>
{
};

// Bytes that the file's encoding does not have open nothing that a save would write back as
// replacement characters; the box tells their line.
TEST_P(TConfigFileEditFormBadBytes, AreRefusedWithTheirLineAsTheProgramRefusesThem)
{
    const sRefusedFileCase &c = GetParam();
    const QString path = filePath(QStringLiteral("Device.xml"));
    writeFile(path, c.bytes);
    CDeviceFile program;
    // The program must refuse the file as well, with code 1.
    ASSERT_EQ(program.openFile(path), 1);
    // A good catalogue is loaded first, so the checks in expectOpenRefused show that the refused
    // file also drops what was open before, and Save as has nothing left to write.
    open(writeCatalogue(QStringLiteral("k.xml"), catalogueText({"047.80.5015A"})));
    ASSERT_EQ(listed(), QStringList{"047.80.5015A"});
    m_boxes.clear();
    expectOpenRefused(path, c.message);
}

// The literals are split, as in "\xC3" "7", because a hex escape would otherwise take the 7 as one
// of its digits. The byte C3 needs a follower from 80 to BF, FF never occurs in UTF-8, ED A0 80
// would be the surrogate D800, C0 AF is a two-byte form of '/', and E2 82 lacks its third byte. In
// the first case the UTF-16 bytes contradict the declaration, which is reported as text that is
// not well formed.
INSTANTIATE_TEST_SUITE_P(
    Utf8, TConfigFileEditFormBadBytes,
    testing::Values(
        sRefusedFileCase{"utf16LeDeclaredUtf8",
                         utf16Le(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
                                 + ONE_ENTRY_BODY),
                         NOT_WELL_FORMED_TEXT},
        sRefusedFileCase{"leadByteWithoutItsFollower", utf8Catalogue("0.3\xC3" "7"),
                         badBytesText(2, "UTF-8")},
        sRefusedFileCase{"leadByteAfterTheMark", UTF8_BOM + utf8Catalogue("0.3\xC3" "7"),
                         badBytesText(2, "UTF-8")},
        sRefusedFileCase{"leadByteWithoutDeclaration", utf8Catalogue("0.3\xC3" "7", false),
                         badBytesText(1, "UTF-8")},
        sRefusedFileCase{"byteThatStartsNoCharacter", utf8Catalogue("0.3\xFF" "7"),
                         badBytesText(2, "UTF-8")},
        sRefusedFileCase{"encodedSurrogate", utf8Catalogue("0.3\xED\xA0\x80" "7"),
                         badBytesText(2, "UTF-8")},
        sRefusedFileCase{"overlongSlash", utf8Catalogue("0.3\xC0\xAF" "7"),
                         badBytesText(2, "UTF-8")},
        sRefusedFileCase{"cutSequenceInAComment", utf8Catalogue("0.37<!-- \xE2\x82 -->"),
                         badBytesText(2, "UTF-8")}),
    [](const auto &info) { return std::string(info.param.name); });

// The same comment is held twice, as bytes in the declared encoding and as Unicode text, so the
// test can tell whether the bytes were decoded correctly.
struct sDeclaredCase
{
    const char *name;
    const char *encoding;
    QByteArray commentBytes;                    ///< in that encoding
    QString comment;
};

void PrintTo(const sDeclaredCase &c, std::ostream *os)
{
    *os << c.name;
}

/// The shipped catalogue declared in that encoding, with the comment after the declaration.
QByteArray declaredCatalogue(const sDeclaredCase &c)
{
    QFile shipped(SHIPPED_CATALOGUE);
    // The ASSERT macros need a function that returns void, so a catalogue that cannot be read
    // yields empty bytes here, and the test that uses them fails later.
    if (!shipped.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = shipped.readAll();           // ASCII, so the same in either encoding
    bytes.replace("encoding=\"UTF-8\"", QByteArray("encoding=\"") + c.encoding + '"');
    return bytes.insert(bytes.indexOf('\n') + 1, "<!-- " + c.commentBytes + " -->\n");
}

class TConfigFileEditFormDeclared : public TConfigFileEditFormTest,
                                    public testing::WithParamInterface<sDeclaredCase>
{
};

// The text is followed through three readings: by the program, by the page, and by the program
// again from the file that the page saved. The first and the last must agree line for line.
TEST_P(TConfigFileEditFormDeclared, OpensAsTheProgramReadsItAndSavesTheSameCharacters)
{
    const sDeclaredCase &c = GetParam();
    const QString path = filePath(QStringLiteral("Device.xml"));
    writeFile(path, declaredCatalogue(c));
    CDeviceFile program;
    ASSERT_EQ(program.openFile(path), 0);
    QStringList read;
    ASSERT_EQ(program.getXML(&read), 0);
    // This first makes sure that the program decoded the comment, since its reading is what the
    // editor is measured against.
    ASSERT_TRUE(read.join(u'\n').contains(c.comment));
    QStringList devices;
    ASSERT_EQ(program.getDevList(&devices), 0);

    open(path);
    EXPECT_EQ(m_boxes.count(), 0);
    EXPECT_EQ(listed(), devices);
    EXPECT_TRUE(m_page->xmlBuffer().contains(c.comment)) << m_page->xmlBuffer().toStdString();
    const QString saved = filePath(QStringLiteral("saved.xml"));
    saveAs(saved);
    EXPECT_EQ(m_boxes.count(), 0);
    CDeviceFile again;
    ASSERT_EQ(again.openFile(saved), 0);
    QStringList reread;
    ASSERT_EQ(again.getXML(&reread), 0);
    EXPECT_EQ(reread, read);
}

// The windows-1252 case uses the bytes 80, 84 and 93, which are the euro sign and quotation marks
// there but control characters in ISO-8859-1. Its literal is split so that the escape for 84 does
// not take in the digits of "80".
INSTANTIATE_TEST_SUITE_P(
    Encodings, TConfigFileEditFormDeclared,
    testing::Values(
        sDeclaredCase{"iso88591", "ISO-8859-1", "Ger\xE4te f\xFCr die Reihen 80 bis 82",
                      QStringLiteral(u"Ger\u00e4te f\u00fcr die Reihen 80 bis 82")},
        sDeclaredCase{"windows1252", "windows-1252",
                      "Ger\xE4te f\xFCr \x84" "80\x93 ab 99 \x80",
                      QStringLiteral(u"Ger\u00e4te f\u00fcr \u201e80\u201c ab 99 \u20ac")},
        // the pairs KS X 1001 added in 1998, which glibc's iconv and libxml2 read
        sDeclaredCase{"eucKrEuroAndRegistered", "EUC-KR", "\xB0\xA1 \xA2\xE6 \xA2\xE7",
                      QStringLiteral(u"\uac00 \u20ac \u00ae")},
        // the Windows tables these names mean to iconv, libxml2 and xmllint
        sDeclaredCase{"cp949ExtendedHangul", "cp949", "\x81\x41 \xB0\xA1",
                      QStringLiteral(u"\uac02 \uac00")},
        sDeclaredCase{"cp950EtenIdeographs", "CP950", "\xF9\xD6\xF9\xDC",
                      QStringLiteral(u"\u7881\u5afa")},
        sDeclaredCase{"cp874NoBreakSpace", "CP874", "\xA1\xA0\xA1",
                      QStringLiteral(u"\u0e01\u00a0\u0e01")}),
    [](const auto &info) { return std::string(info.param.name); });

/// The shipped catalogue declared in that encoding, with a comment of those bytes on line 2.
QByteArray catalogueWithComment(const char *encoding, const QByteArray &commentBytes)
{
    // The name and the decoded comment stay empty, because declaredCatalogue reads only the
    // encoding and the bytes.
    return declaredCatalogue({"", encoding, commentBytes, QString()});
}

INSTANTIATE_TEST_SUITE_P(
    OtherEncodings, TConfigFileEditFormBadBytes,
    testing::Values(
        sRefusedFileCase{"utf8FolderDeclaredAscii",
                         catalogueWithComment("US-ASCII", "Daten \xC3\xA4 \xE2\x82\xAC"),
                         badBytesText(2, "US-ASCII")},
        sRefusedFileCase{"gbkBrokenPair", catalogueWithComment("GBK", "\xC4\xE3\xBA x"),
                         badBytesText(2, "GBK")},
        sRefusedFileCase{"shiftJisBrokenPair", catalogueWithComment("Shift_JIS", "\x82 x"),
                         badBytesText(2, "Shift_JIS")},
        sRefusedFileCase{"utf16LoneSurrogate",
                         utf16Le(UTF16_DECLARATION + QStringLiteral("<qvndevicetypes>\n<!-- ")
                                 + QChar(0xD800) + QStringLiteral(" -->\n</qvndevicetypes>\n")),
                         badBytesText(3, "UTF-16")}),
    [](const auto &info) { return std::string(info.param.name); });

/// What the editor says of a file declared in an encoding that is not supported.
QString unknownEncodingText(const char *encoding)
{
    // No line is named, since the fault lies in the declared name and not in the bytes at some
    // place.
    return QStringLiteral("The file cannot be read: its encoding %1 is not supported.")
        .arg(QLatin1String(encoding));
}

// The comment is a plain "x", so the name alone causes the refusal. "CP950" is read in the cases
// above, while "windows-950" is not taken as another name for it.
INSTANTIATE_TEST_SUITE_P(
    UnknownEncodings, TConfigFileEditFormBadBytes,
    testing::Values(sRefusedFileCase{"windows950", catalogueWithComment("windows-950", "x"),
                                     unknownEncodingText("windows-950")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TConfigFileEditFormTest, EveryLanguageTellsTheLineAndEncodingOfBadBytes)
{
    const QString path = filePath(QStringLiteral("gbk.xml"));
    writeFile(path, catalogueWithComment("GBK", "\xC4 x"));
    // A failed ASSERT inside the helper leaves only the helper. Without this wrapper the test
    // would go on and index a list that may be too short.
    ASSERT_NO_FATAL_FAILURE(openInEveryLanguage(path));
    const QStringList texts = m_boxes.texts();
    // The helper opens the file in German, English, Japanese and Chinese in that order, so index 1
    // is the English text.
    EXPECT_EQ(texts.at(1), badBytesText(2, "GBK"));
    for (const QString &text : texts) {
        // The other languages are checked only for the line number and the encoding name, which no
        // translation may leave out.
        EXPECT_TRUE(text.contains(u'2') && text.contains(QStringLiteral("GBK")))
            << text.toStdString();
    }
}

TEST_F(TConfigFileEditFormTest, EveryLanguageNamesAnEncodingThatIsNotSupported)
{
    const QString path = filePath(QStringLiteral("korean.xml"));
    writeFile(path, catalogueWithComment("windows-950", "x"));
    // The helper also demands four different texts, so a language that fell back on another's
    // wording would fail there.
    ASSERT_NO_FATAL_FAILURE(openInEveryLanguage(path));
    const QStringList texts = m_boxes.texts();
    EXPECT_EQ(texts.at(1), unknownEncodingText("windows-950"));
    for (const QString &text : texts)
        EXPECT_TRUE(text.contains(QStringLiteral("windows-950"))) << text.toStdString();
}

TEST_F(TConfigFileEditFormTest, EveryLanguageSaysWhyAFileIsNoCatalogue)
{
    const QString other =
        writeCatalogue(QStringLiteral("o.xml"), catalogueText({"047.80.5015A"}, "other"));
    ASSERT_NO_FATAL_FAILURE(openInEveryLanguage(other));
    const QStringList texts = m_boxes.texts();
    EXPECT_EQ(texts.at(1), OTHER_ROOT_TEXT);
    // The name of the expected root element is part of the file format, so it must appear
    // untranslated in each language.
    for (const QString &text : texts)
        EXPECT_TRUE(text.contains(QStringLiteral("qvndevicetypes"))) << text.toStdString();
}
} // namespace
