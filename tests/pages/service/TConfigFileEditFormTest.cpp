#include "TConfigFileEditForm.h"

#include "../common/CPageFormFixture.h"

#include "CDeviceFile.h"
#include "NSTypeDef.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"
#include "TKQStringEdit.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace
{
const QString SHIPPED_CATALOGUE = QStringLiteral(QVN_RESOURCE_DIR "/Ini/Device.xml");

/// UTF-16LE bytes, two per unit, without byte-order mark.
QByteArray utf16Le(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

/// A catalogue text with entries of series 80 in the order given, and a comment among them.
QString catalogueText(const QStringList &identifiers, const QString &root = "qvndevicetypes")
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<%1>\n"
                                 "<device><dev_80><!-- a comment -->\n")
                      .arg(root);
    for (const QString &identifier : identifiers) {
        xml += QStringLiteral("<dev_%1><dclinkvoltage Type=\"INT32\">325</dclinkvoltage>"
                              "<power Type=\"REAL64\">1.5</power></dev_%1>\n")
                   .arg(identifier);
    }
    return xml + QStringLiteral("</dev_80></device>\n</%1>\n").arg(root);
}

class TConfigFileEditFormTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        m_page = std::make_unique<TConfigFileEditForm>(nullptr);
        m_page->resize(800, 500);
        m_page->setFileChooser([this](const NFileDialog::sFileDialog &request) {
            m_requests.append(request);
            return m_answer;
        });
    }

    QString filePath(const QString &name) const { return base() + name; }
    /// A file given as UTF-16LE text.
    QString writeCatalogue(const QString &name, const QString &text) const
    {
        const QString path = filePath(name);
        writeFile(path, utf16Le(text));
        return path;
    }
    void trigger(const char *action, const QString &answer = QString())
    {
        m_answer = answer;
        QAction *found = child<QAction>(*m_page, action);
        ASSERT_NE(found, nullptr);
        found->trigger();
    }
    void open(const QString &path) { trigger("ACFileOpen", path); }
    void saveAs(const QString &path) { trigger("ACFileSaveAs", path); }
    QStringList listed() const
    {
        QStringList items;
        const QListWidget *list = child<QListWidget>(*m_page, "ListBoxDev");
        for (int row = 0; row < list->count(); ++row)
            items << list->item(row)->text();
        return items;
    }
    /// The whole name the file label shows, shortened to its width.
    QString label() const { return child<QLabel>(*m_page, "LabelFile")->toolTip(); }
    /// The edits as the user types them.
    void enter(const QString &identifier, const QString &dcLink, const QString &power,
               const QString &currentS1, const QString &currentPeak) const
    {
        child<TKQStringEdit>(*m_page, "EditSAPNum")->setText(identifier);
        child<TKQIntEdit>(*m_page, "EditDCLink")->setText(dcLink);
        child<TKQRealEdit>(*m_page, "EditPower")->setText(power);
        child<TKQRealEdit>(*m_page, "EditCurrS1")->setText(currentS1);
        child<TKQRealEdit>(*m_page, "EditCurrPK")->setText(currentPeak);
    }
    void add() const { QTest::mouseClick(child<QPushButton>(*m_page, "BtnAdd"), Qt::LeftButton); }
    /// What the edits show of the entry on that row after a click on it.
    QStringList shownEntry(int row) const
    {
        QListWidget *list = child<QListWidget>(*m_page, "ListBoxDev");
        list->setCurrentRow(row);
        emit list->itemClicked(list->item(row));
        return {child<TKQStringEdit>(*m_page, "EditSAPNum")->text(),
                child<TKQIntEdit>(*m_page, "EditDCLink")->text(),
                child<TKQRealEdit>(*m_page, "EditPower")->text(),
                child<TKQRealEdit>(*m_page, "EditCurrS1")->text(),
                child<TKQRealEdit>(*m_page, "EditCurrPK")->text()};
    }
    /// The shipped catalogue, as UTF-16LE, opened in the page.
    void openShippedCatalogue()
    {
        QFile shipped(SHIPPED_CATALOGUE);
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        open(writeCatalogue(QStringLiteral("Device.xml"), QString::fromUtf8(shipped.readAll())));
        ASSERT_FALSE(listed().isEmpty());
    }

    std::unique_ptr<TConfigFileEditForm> m_page;
    QList<NFileDialog::sFileDialog> m_requests;
    QString m_answer;
};

TEST_F(TConfigFileEditFormTest, SaveAsWritesUtf16LeWithoutBomThatOpenReadsBackUnchanged)
{
    trigger("ACFileNew");
    EXPECT_EQ(label(), QStringLiteral("New device file"));
    enter("047.82.1012", "565", "0.4", "1.3", "2.6");
    add();
    const QString path = filePath(QStringLiteral("saved.xml"));
    saveAs(path);

    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_TRUE(m_requests[0].save);
    EXPECT_EQ(m_requests[0].directory, iniPath());
    EXPECT_EQ(m_requests[0].filter, QStringLiteral("quorivanth device file (*.xml) |*.xml"));
    EXPECT_EQ(m_requests[0].defaultExtension, QStringLiteral(".xml"));
    EXPECT_TRUE(m_requests[0].fileName.isEmpty());

    const QByteArray bytes = readFile(path);
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x3C\x00\x3F\x00", 4)));
    const QString saved = m_page->xmlBuffer();
    EXPECT_EQ(bytes.size(), 2 * saved.size());
    EXPECT_EQ(bytes, utf16Le(saved));
    EXPECT_EQ(label(), path);

    TConfigFileEditForm reader(nullptr);
    reader.setFileChooser([&path](const NFileDialog::sFileDialog &request) {
        EXPECT_FALSE(request.save);
        return path;
    });
    child<QAction>(reader, "ACFileOpen")->trigger();
    EXPECT_EQ(reader.xmlBuffer(), saved);
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TConfigFileEditFormTest, TrailingOddByteIsIgnored)
{
    const QString text = catalogueText({"047.80.5015A"});
    const QString path = filePath(QStringLiteral("odd.xml"));
    writeFile(path, utf16Le(text) + 'X');
    open(path);
    EXPECT_EQ(m_page->xmlBuffer(), text);
    EXPECT_EQ(listed(), QStringList{"047.80.5015A"});
}

// The shipped catalogue is UTF-8: it opens as it is, and Save as writes it as UTF-16LE.
TEST_F(TConfigFileEditFormTest, TheShippedUtf8CatalogueOpensAndSavesAsUtf16Le)
{
    const QString copy = filePath(QStringLiteral("Device.xml"));
    ASSERT_TRUE(QFile::copy(SHIPPED_CATALOGUE, copy));
    open(copy);
    const QStringList entries = listed();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(m_boxes.count(), 0);
    const QString saved = filePath(QStringLiteral("saved.xml"));
    saveAs(saved);
    EXPECT_TRUE(readFile(saved).startsWith(QByteArray("\x3C\x00\x3F\x00", 4)));
    open(saved);
    EXPECT_EQ(listed(), entries);
}

TEST_F(TConfigFileEditFormTest, AnotherRootShowsNoMessageRelabelsAndEmptiesTheList)
{
    open(writeCatalogue(QStringLiteral("a.xml"), catalogueText({"047.80.5015A"})));
    ASSERT_EQ(listed().size(), 1);
    const QString other =
        writeCatalogue(QStringLiteral("b.xml"), catalogueText({"047.80.5015A"}, "other"));
    open(other);
    EXPECT_EQ(m_boxes.count(), 0);
    EXPECT_EQ(label(), other);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(TConfigFileEditFormTest, CommentsNeverListedAndPrefixStripped)
{
    open(writeCatalogue(QStringLiteral("c.xml"), catalogueText({"047.80.5015A", "047.80.3012B"})));
    EXPECT_EQ(listed(), (QStringList{"047.80.5015A", "047.80.3012B"}));
}

TEST_F(TConfigFileEditFormTest, SortingToggledTwiceRestoresFileOrder)
{
    const QStringList fileOrder{"047.80.7015A", "047.80.3012B", "047.80.5015A"};
    open(writeCatalogue(QStringLiteral("s.xml"), catalogueText(fileOrder)));
    ASSERT_EQ(listed(), fileOrder);
    QToolButton *sort = child<QToolButton>(*m_page, "BtnSortAZ");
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

    open(writeCatalogue(QStringLiteral("m.xml"), catalogueText({"047.80.5015A"})));
    EXPECT_EQ(shownEntry(0), (QStringList{"047.80.5015A", "325", "1.5", "0.0", "0.0"}));
}

TEST_F(TConfigFileEditFormTest, AddOverwritesAnExistingEntryThatTheDataModelThenFinds)
{
    openShippedCatalogue();
    const qsizetype entries = listed().size();
    enter("047.80.5015A", "330", "0.8", "4.5", "9.1");
    add();
    enter("047.81.1099", "565", "5.5", "12.0", "24.0");
    add();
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
    NSTypeDef::sDevData untouched{};
    ASSERT_EQ(catalogue.getDeviceData(QStringLiteral("047.82.1012"), untouched), 0);
    EXPECT_EQ(untouched.dcLinkVoltage, 565);
    EXPECT_TRUE(readFile(path).contains(utf16Le("<dclinkvoltage Type=\"INT32\">330<")));
}

TEST_F(TConfigFileEditFormTest, ValuesAtTheirLimitsAreAdded)
{
    trigger("ACFileNew");
    enter("047.80.5012B", "1000", "100.0", "0.0", "100.0");
    add();
    enter("047.80.5013B", "0", "0.0", "100.0", "0.0");
    add();
    EXPECT_EQ(m_boxes.count(), 0);
    EXPECT_EQ(shownEntry(0), (QStringList{"047.80.5012B", "1000", "100.0", "0.0", "100.0"}));
    EXPECT_EQ(shownEntry(1), (QStringList{"047.80.5013B", "0", "0.0", "100.0", "0.0"}));
}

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

void PrintTo(const sRefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class TConfigFileEditFormRefusal : public TConfigFileEditFormTest,
                                   public testing::WithParamInterface<sRefusalCase>
{
};

TEST_P(TConfigFileEditFormRefusal, WritesNothingAndSaysWhy)
{
    const sRefusalCase &c = GetParam();
    open(writeCatalogue(QStringLiteral("r.xml"), catalogueText({"047.80.5015A"})));
    const QString before = filePath(QStringLiteral("before.xml"));
    saveAs(before);
    enter(c.identifier, c.dcLink, c.power, c.currentS1, c.currentPeak);
    add();
    EXPECT_EQ(m_boxes.texts(), QStringList{QString::fromLatin1(c.message)});
    EXPECT_EQ(listed(), QStringList{"047.80.5015A"});
    const QString after = filePath(QStringLiteral("after.xml"));
    saveAs(after);
    EXPECT_EQ(readFile(after), readFile(before));
}

INSTANTIATE_TEST_SUITE_P(
    Mend, TConfigFileEditFormRefusal,
    testing::Values(
        sRefusalCase{"noArticle", "4711", "325", "0.7", "2.3", "4.6",
                     TConfigFileEditForm::NO_ARTICLE},
        sRefusalCase{"undottedArticle", "047805015A", "325", "0.7", "2.3", "4.6",
                     TConfigFileEditForm::NO_ARTICLE},
        sRefusalCase{"series83", "047.83.1012", "325", "0.7", "2.3", "4.6",
                     TConfigFileEditForm::NO_ARTICLE},
        sRefusalCase{"emptyIdentifier", "", "325", "0.7", "2.3", "4.6",
                     TConfigFileEditForm::NO_ARTICLE},
        sRefusalCase{"backslash", "047.80.50\\15A", "325", "0.7", "2.3", "4.6",
                     TConfigFileEditForm::BAD_CHARACTER},
        sRefusalCase{"blank", "047.80.50 15A", "325", "0.7", "2.3", "4.6",
                     TConfigFileEditForm::BAD_CHARACTER},
        sRefusalCase{"lessThan", "047.80.50<15A", "325", "0.7", "2.3", "4.6",
                     TConfigFileEditForm::BAD_CHARACTER},
        sRefusalCase{"ampersand", "047.80.50&15A", "325", "0.7", "2.3", "4.6",
                     TConfigFileEditForm::BAD_CHARACTER},
        sRefusalCase{"dcLinkAbove", "047.80.5016A", "1001", "0.7", "2.3", "4.6",
                     TConfigFileEditForm::BAD_DCLINK},
        sRefusalCase{"dcLinkBelow", "047.80.5016A", "-1", "0.7", "2.3", "4.6",
                     TConfigFileEditForm::BAD_DCLINK},
        sRefusalCase{"dcLinkText", "047.80.5016A", "325V", "0.7", "2.3", "4.6",
                     TConfigFileEditForm::BAD_DCLINK},
        sRefusalCase{"dcLinkEmpty", "047.80.5016A", "", "0.7", "2.3", "4.6",
                     TConfigFileEditForm::BAD_DCLINK},
        sRefusalCase{"powerAbove", "047.80.5016A", "325", "100.1", "2.3", "4.6",
                     TConfigFileEditForm::BAD_POWER},
        sRefusalCase{"ratedCurrentText", "047.80.5016A", "325", "0.7", "x", "4.6",
                     TConfigFileEditForm::BAD_CURR_S1},
        sRefusalCase{"peakCurrentBelow", "047.80.5016A", "325", "0.7", "2.3", "-0.5",
                     TConfigFileEditForm::BAD_CURR_PK}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TConfigFileEditFormTest, AddWithoutCatalogueWritesNothingAndSaysWhy)
{
    enter("047.80.5015A", "325", "0.7", "2.3", "4.6");
    add();
    EXPECT_EQ(m_boxes.texts(), QStringList{TConfigFileEditForm::NO_CATALOGUE});
    const QString path = filePath(QStringLiteral("none.xml"));
    saveAs(path);
    EXPECT_FALSE(QFile::exists(path));          // no catalogue to save either

    m_boxes.clear();
    open(writeCatalogue(QStringLiteral("o.xml"), catalogueText({"047.80.5015A"}, "other")));
    add();
    EXPECT_EQ(m_boxes.texts(), QStringList{TConfigFileEditForm::NO_CATALOGUE});
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(TConfigFileEditFormTest, FailedWriteShowsItsBoxAndKeepsTheLabel)
{
    trigger("ACFileNew");
    saveAs(filePath(QStringLiteral("missing/dir/new.xml")));
    EXPECT_EQ(m_boxes.texts(), QStringList{TConfigFileEditForm::WRITE_ERROR});
    EXPECT_EQ(label(), QStringLiteral("New device file"));
}

TEST_F(TConfigFileEditFormTest, FilesThatHoldNoCatalogueKeepTheStoreAndShowNoMessage)
{
    open(writeCatalogue(QStringLiteral("k.xml"), catalogueText({"047.80.5015A"})));
    const QString missing = filePath(QStringLiteral("missing.xml"));
    open(missing);
    EXPECT_EQ(label(), missing);
    EXPECT_EQ(listed(), QStringList{"047.80.5015A"});
    const QString oneByte = filePath(QStringLiteral("one.xml"));
    writeFile(oneByte, "<");
    open(oneByte);
    EXPECT_EQ(listed(), QStringList{"047.80.5015A"});
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TConfigFileEditFormTest, ShowsFixedEnglishTexts)
{
    EXPECT_EQ(m_page->windowTitle(), QStringLiteral("qvn - device file editor"));
    EXPECT_EQ(m_page->changeFormTextFile(LANGUAGE_OF_OPTIONS), 0);
    expectNoPlaceholder(shownTexts(*m_page));
    openShippedCatalogue();
    m_page->show();
    (void)shownEntry(3);
    EXPECT_TRUE(shoot(*m_page, QStringLiteral("catalog-editor")));
}
} // namespace
