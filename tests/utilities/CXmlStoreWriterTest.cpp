/*
 * Checks a writer that puts out XML text item by item against the registry store, which builds a
 * document and then saves it. The parameterized test sends the same writes to both and compares
 * the complete texts. The other tests cover paths that get no items and names or texts that are
 * refused. In each of them openPath chooses the element for the items that follow, and finish
 * comes last and returns the text with all elements closed.
 */
#include "CXmlStoreWriter.h"

#include "CRegistryKiller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const QString ROOT = QStringLiteral("quorivanthdata");

struct sWrite
{
    QString path;
    QString name;
    bool number;                        ///< an UINT32 of the text's value, else a STRING
    QString text;
};

struct sWriterCase
{
    const char *name;
    std::vector<sWrite> writes;         ///< in document order
};

class CXmlStoreWriterText : public testing::TestWithParam<sWriterCase>
{
};

// The writer is worth having only while its text is the store's, byte for byte.
TEST_P(CXmlStoreWriterText, IsTheTextOfTheStoreForTheSameWrites)
{
    CRegistryKiller store;
    QString created;
    ASSERT_EQ(store.createNewDocument(&created, ROOT), 0);
    CXmlStoreWriter writer(ROOT);
    for (const sWrite &write : GetParam().writes) {
        const unsigned number = write.text.toUInt();
        ASSERT_TRUE(write.number ? store.setUInt(write.path, write.name, number, false)
                                 : store.setString(write.path, write.name, write.text, false));
        // Called for each write, even if the path is the one already open; the two items of
        // motor00 must still end up in one element.
        ASSERT_TRUE(writer.openPath(write.path));
        const bool written =
            write.number
                ? writer.item(write.name, QLatin1String(CRegistryKiller::TYPE_UINT32),
                              QStringLiteral("0x%1").arg(number, 8, 16, QLatin1Char('0')))
                : writer.item(write.name, QLatin1String(CRegistryKiller::TYPE_STRING),
                              write.text);
        ASSERT_TRUE(written);
    }
    QString expected;
    ASSERT_EQ(store.saveDocumentToXML(&expected), 0);
    // Compared as std::string, which the test framework prints as readable text when the two
    // differ.
    EXPECT_EQ(writer.finish().toStdString(), expected.toStdString());
}

// An empty path means the root itself. The nested paths leave one level (motor00 to motor01), then
// two (to data\wdu), then go back to the root (to trailer), so the writer must close just the
// elements that the next path does not share. The texts hold what is delicate in XML: blanks
// alone, a carriage return, which a reader would turn into a line feed if it stood bare, and the
// sequence ]]>.
INSTANTIATE_TEST_SUITE_P(Writes, CXmlStoreWriterText, testing::Values(
    sWriterCase{"rootOnly", {}},
    sWriterCase{"itemsBelowTheRoot", {{"", "a", true, "7"}, {"", "b", false, "x"}}},
    sWriterCase{"nestedPaths",
                {{"header", "version", false, "1.0"},
                 {"data\\motor\\motor00", "md_par_000", true, "3000"},
                 {"data\\motor\\motor00", "md_par_001", true, "12"},
                 {"data\\motor\\motor01", "md_par_000", true, "1500"},
                 {"data\\wdu", "wdu_par_000", false, "end"},
                 {"trailer", "t", false, "z"}}},
    sWriterCase{"texts",
                {{"k", "empty", false, ""},
                 {"k", "blanks", false, " \t\n "},
                 {"k", "carriageReturn", false, "\r"},
                 {"k", "lineBreak", false, "a\r\nb\tc"},
                 {"k", "marks", false, "<&>\"' ]]> &amp;"},
                 {"k", "wide", false, QString::fromUtf8("Gr\u00fc\u00dfe \u20ac \U0001F600")}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CXmlStoreWriter, PathLeftWithoutItemsIsAnEmptyElement)
{
    CXmlStoreWriter writer(ROOT);
    ASSERT_TRUE(writer.openPath(QStringLiteral("a\\b")));
    // Going on to c has to close b and a first. Neither has an item, yet both stay in the text,
    // and b takes the short form because nothing came between its start and its end.
    ASSERT_TRUE(writer.openPath(QStringLiteral("c")));
    ASSERT_TRUE(writer.item(QStringLiteral("v"), QLatin1String("STRING"), QStringLiteral("1")));
    EXPECT_EQ(writer.finish(),
              QLatin1String(CRegistryKiller::XML_DECLARATION)
                  + QStringLiteral("<quorivanthdata Version=\"1.0\">\n  <a>\n    <b/>\n  </a>\n"
                                   "  <c>\n    <v Type=\"STRING\">1</v>\n  </c>\n"
                                   "</quorivanthdata>\n"));
}

TEST(CXmlStoreWriter, NameOrTextTheStoreRefusesWritesNothing)
{
    CXmlStoreWriter refusing(ROOT);
    CXmlStoreWriter clean(ROOT);
    ASSERT_TRUE(refusing.openPath(QStringLiteral("k")));
    ASSERT_TRUE(clean.openPath(QStringLiteral("k")));
    // The part k is valid and already open, so the refusal is due to the second part alone. It
    // must not close k or write a part of the path, which the comparison with the other writer
    // shows at the end.
    EXPECT_FALSE(refusing.openPath(QStringLiteral("k\\1st")));
    EXPECT_FALSE(refusing.openPath(QStringLiteral("k\\a:b")));
    const QLatin1String type("STRING");
    EXPECT_FALSE(refusing.item(QStringLiteral("1st"), type, QStringLiteral("x")));
    EXPECT_FALSE(refusing.item(QStringLiteral("a b"), type, QStringLiteral("x")));
    // Neither text can be written in XML 1.0, not even as a character reference: U+0001 is outside
    // its character set, and 0xD800 is half of a surrogate pair without its partner.
    EXPECT_FALSE(refusing.item(QStringLiteral("v"), type, QStringLiteral("a") + QChar(1)));
    EXPECT_FALSE(refusing.item(QStringLiteral("v"), type, QString(QChar(0xD800))));
    EXPECT_EQ(refusing.finish(), clean.finish());
}
} // namespace
