/*
 * Checks that hand-edited XML survives loading and saving in both settings stores, and that
 * NXmlDocument writes attributes in a repeatable order. The contents of one table are put into a
 * file of each store's format and go through three rounds of reading and saving, where a round
 * starts from the file the one before it left. The saves are then compared with each other and
 * searched for the markup. The attribute test needs no file: it parses, extends and writes a
 * document under changing hash seeds.
 */
#include "NXmlDocument.h"

#include "CXmlSettingsFixture.h"

#include "CRegistry.h"
#include "CRegistryKiller.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QHashFunctions>
#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace
{
// A value element holding comments, processing instructions or elements beside its text.
struct sMarkupValue
{
    const char *name;
    QString content;                    ///< of the value element
    QString value;                      ///< as it reads
    // If true, CRegistryKiller's getString has to return false and leave its output alone, while
    // CRegistry still returns the joined text.
    bool element = false;               ///< the XML store reads no value beside an element
};

// The expected value joins the text at every depth and drops the markup between:
// textBesideNestedElements gives '.', 'E', 'N' and 'G', so .ENG. Blanks count as text, so the two
// around an instruction read as two.
const sMarkupValue MARKUP_VALUES[] = {
    {"commentBehindText", QStringLiteral(".ENG<!-- edited by hand -->"), QStringLiteral(".ENG")},
    {"instructionBehindText", QStringLiteral(".ENG<?edited by hand?>"), QStringLiteral(".ENG")},
    {"commentBeforeText", QStringLiteral("<!-- edited -->.ENG"), QStringLiteral(".ENG")},
    {"commentInsideText", QStringLiteral(".E<!--x-->NG"), QStringLiteral(".ENG")},
    {"onlyAComment", QStringLiteral("<!-- none -->"), QString()},
    {"blanksAroundAnInstruction", QStringLiteral(" <?x y?> "), QStringLiteral("  ")},
    {"blankCdataAndComment", QStringLiteral("<![CDATA[ ]]><!--x-->"), QStringLiteral(" ")},
    {"instructionWithoutData", QStringLiteral("<?") + QChar(0xFFFD) + QStringLiteral("?>.ENG"),
     QStringLiteral(".ENG")},
    {"textBeforeAnElement", QStringLiteral(".ENG<sub/>"), QStringLiteral(".ENG"), true},
    {"textAfterAnElement", QStringLiteral("<sub/>.ENG"), QStringLiteral(".ENG"), true},
    {"textAroundAnElement", QStringLiteral(".E<sub>N</sub>G"), QStringLiteral(".ENG"), true},
    {"textBesideNestedElements", QStringLiteral("<a>.<b/>E</a>N<c/>G"),
     QStringLiteral(".ENG"), true},
    {"blankCdataBeforeAnElement", QStringLiteral("<![CDATA[ ]]><sub/>"), QStringLiteral(" "),
     true},
};

// The comments around the value on every level, which every save keeps.
const char *const COMMENTS[] = {"<!-- settings -->", "<!-- by hand -->", "<!--after-->",
                                "<!-- end -->"};

/// A file of the XML settings store with the value element "Global\LanguageExt".
QByteArray storeFile(const QString &content)
{
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- settings -->\n"
                       "<?editor hand?>\n<KqConfigData Version=\"1.0\">\n  <!-- by hand -->\n"
                       "  <Global><?keep this?>\n"
                       "    <LanguageExt Type=\"STRING\">%1</LanguageExt><!--after-->\n"
                       "    <Other Type=\"INT32\">7</Other>\n  </Global>\n"
                       "</KqConfigData>\n<!-- end -->\n")
            .arg(content);
    return text.toUtf8();
}

/// A registry file with the text value "LanguageExt" in key RegApp\Global of the user's hive.
QByteArray registryFile(const QString &content)
{
    // CRegistry is asked only for RegApp and Global; the three keys above them have to be the path
    // it uses for CURRENT_USER, or no value is found.
    const QString text =
        QStringLiteral("<!-- settings -->\n<Registry><?editor hand?><!-- by hand -->"
                       "<Key Name=\"HKEY_CURRENT_USER\"><Key Name=\"Software\">"
                       "<Key Name=\"VANDRELUX\"><Key Name=\"RegApp\"><Key Name=\"Global\">"
                       "<Value Name=\"LanguageExt\" Kind=\"SZ\">%1</Value><!--after-->"
                       "<Value Name=\"Other\" Kind=\"DWORD\">7</Value>"
                       "</Key></Key></Key></Key></Key></Registry><!-- end -->")
            .arg(content);
    return text.toUtf8();
}

class NXmlDocumentSaves : public CXmlSettingsFixture
{
protected:
    /// The second and third save are alike, no file was put aside as unreadable, the
    /// comments stay and every save holds the value element as it was written.
    static void expectStableSaves(const std::array<QByteArray, 3> &saves, const QString &path,
                                  const QString &valueElement)
    {
        // The first save is left out because it may still lay out the hand-written file anew; from
        // then on a save has to reproduce its input byte for byte.
        EXPECT_EQ(saves[2], saves[1]);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bak")));
        for (const QByteArray &saved : saves) {
            const QString text = decoded(saved);
            for (const char *comment : COMMENTS)
                EXPECT_TRUE(text.contains(QLatin1String(comment))) << comment;
            // The searched text starts at the bracket that ends the start tag, so the whole
            // content up to the end tag has to match, but not the attributes.
            EXPECT_TRUE(text.contains(valueElement)) << qPrintable(text);
        }
    }
};

TEST_F(NXmlDocumentSaves, XmlStoreReadsEachValueAsBeforeAfterEverySave)
{
    const QString path = m_dir.filePath(QStringLiteral("settings.xml"));
    for (const sMarkupValue &c : MARKUP_VALUES) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(writeBytes(path, storeFile(c.content)));
        std::array<QByteArray, 3> saves;
        for (QByteArray &saved : saves) {
            // A new store each round loads the file as the last save left it, so damage done by
            // one save shows in the next read.
            CRegistryKiller store(path);
            // Tells an output left alone from one set to an empty text, which onlyAComment
            // expects.
            QString value = QStringLiteral("untouched");
            int other = 0;
            EXPECT_EQ(store.getString("Global", "LanguageExt", value), !c.element);
            EXPECT_EQ(value, c.element ? QStringLiteral("untouched") : c.value);
            EXPECT_TRUE(store.getInt("Global", "Other", other));
            EXPECT_EQ(other, 7);
            ASSERT_TRUE(store.saveDocument());
            saved = readBytes(path);
        }
        // The loop reads before it saves, so the third save is read only here.
        const CRegistryKiller reloaded(path);
        QString value;
        EXPECT_EQ(reloaded.getString("Global", "LanguageExt", value), !c.element);
        EXPECT_EQ(value, c.element ? QString() : c.value);
        expectStableSaves(saves, path,
                          QStringLiteral(">%1</LanguageExt>").arg(c.content));
    }
}

TEST_F(NXmlDocumentSaves, RegistryReadsEachTextAsBeforeAfterEveryWrite)
{
    const QString app = QStringLiteral("RegApp");
    const QString sub = QStringLiteral("Global");
    const QString path = CRegistry::fileName();
    // One object serves all the cases while writeBytes replaces the file beneath it, so reads have
    // to follow the file and not values kept from the case before.
    CRegistry registry(CRegistry::CURRENT_USER);
    for (const sMarkupValue &c : MARKUP_VALUES) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(writeBytes(path, registryFile(c.content)));
        std::array<QByteArray, 3> saves;
        for (QByteArray &saved : saves) {
            QString value = QStringLiteral("untouched");
            int other = 0;
            EXPECT_TRUE(registry.getString(app, sub, QStringLiteral("LanguageExt"), value, false));
            EXPECT_EQ(value, c.value);
            EXPECT_TRUE(registry.getInt(app, sub, QStringLiteral("Other"), other, false));
            EXPECT_EQ(other, 7);
            ASSERT_TRUE(registry.setInt(app, sub, QStringLiteral("Other"), 7));   // a save
            saved = readBytes(path);
        }
        QString value;
        EXPECT_TRUE(registry.getString(app, sub, QStringLiteral("LanguageExt"), value, false));
        EXPECT_EQ(value, c.value);
        expectStableSaves(saves, path, QStringLiteral(">%1</Value>").arg(c.content));
    }
}
// The process's hash seed, random again at the end of the test.
class CRandomHashSeedAtEnd
{
public:
    CRandomHashSeedAtEnd() = default;
    CRandomHashSeedAtEnd(const CRandomHashSeedAtEnd &) = delete;
    CRandomHashSeedAtEnd &operator=(const CRandomHashSeedAtEnd &) = delete;
    ~CRandomHashSeedAtEnd() { QHashSeed::resetRandomGlobalSeed(); }
};

TEST(NXmlDocumentText, AttributesGoInTheOrderOfTheirNamesWhateverTheHashSeed)
{
    // Its destructor also runs when the ASSERT in the loop returns early, which in the first round
    // would leave the deterministic seed to later tests of the process.
    const CRandomHashSeedAtEnd randomAtEnd;
    QStringList names;                  // last name first
    // Sixteen names, pKey down to aKey: so many that a hash order hardly ever matches the sorted
    // one by chance.
    for (char letter = 'p'; letter >= 'a'; --letter)
        names << QString(QChar(letter)) + QStringLiteral("Key");
    QString parsed;
    QString sorted;
    for (const QString &name : std::as_const(names)) {
        const QString attribute = QStringLiteral(" %1=\"%2\"").arg(name, name.first(1));
        parsed += attribute;
        // Prepending turns the falling order round: parsed begins with pKey, sorted with aKey.
        sorted.prepend(attribute);
    }
    const QString expected = QStringLiteral("<r%1>\n  <c%1/>\n  <n%1/>\n</r>\n").arg(sorted);
    // One fixed seed, then two random ones, so a pass does not rest on the order a single seed
    // happens to give.
    for (const bool deterministic : {true, false, false}) {
        if (deterministic)
            QHashSeed::setDeterministicGlobalSeed();
        else
            QHashSeed::resetRandomGlobalSeed();
        QDomDocument document;
        ASSERT_EQ(NXmlDocument::parse(QStringLiteral("<r%1><c%1/></r>").arg(parsed), document),
                  NXmlDocument::EParseResult::Parsed);
        // Attributes set by setAttribute take another way in than the parsed ones of c, and have
        // to come out in the same order.
        QDomElement created = document.createElement(QStringLiteral("n"));
        for (const QString &name : std::as_const(names))
            created.setAttribute(name, name.first(1));
        document.documentElement().appendChild(created);
        EXPECT_EQ(NXmlDocument::text(document, 2), expected) << deterministic;
    }
}
} // namespace
