#pragma once

#include "TConfigFileEditForm.h"

#include "../common/CPageFormFixture.h"

#include "NFileDialog.h"
#include "TKQIntEdit.h"
#include "TKQRealEdit.h"
#include "TKQStringEdit.h"

#include <QAction>
#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

const QString SHIPPED_CATALOGUE = QStringLiteral(QVN_RESOURCE_DIR "/Ini/Device.xml");
// The English texts of the editor's boxes.
constexpr const char *WRITE_ERROR_TEXT = "Error during file write process.";
constexpr const char *NO_CATALOGUE_TEXT =
    "No device file is loaded. Create one with New or open one first.";
constexpr const char *NO_ARTICLE_TEXT =
    "The ident string is no article number of series 80, 81 or 82.";
constexpr const char *BAD_CHARACTER_TEXT =
    "The ident string holds a character that a device entry name cannot hold.";
constexpr const char *BAD_DCLINK_TEXT =
    "The DC link voltage must be a whole number from 0 to 1000.";
constexpr const char *BAD_POWER_TEXT = "The power must be a number from 0.0 to 100.0.";
constexpr const char *BAD_CURR_S1_TEXT = "The rated current must be a number from 0.0 to 100.0.";
constexpr const char *BAD_CURR_PK_TEXT = "The peak current must be a number from 0.0 to 100.0.";
const QString NO_TEXT_TEXT = QStringLiteral("The file is no device file: it holds no text.");
const QString OTHER_ROOT_TEXT =
    QStringLiteral("The file is no device file: its root element is not \"qvndevicetypes\".");

/// UTF-16LE bytes, two per unit, without byte-order mark.
inline QByteArray utf16Le(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

/// A catalogue text with entries of series 80 in the order given, and a comment among them.
inline QString catalogueText(const QStringList &identifiers,
                             const QString &root = "qvndevicetypes")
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

// The device file editor with a scripted file chooser, driven as the user drives it.
class TConfigFileEditFormTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(
            installShippedTexts(QString::fromLatin1(TConfigFileEditForm::TEXT_FILE)));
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
    /// The shipped catalogue, as UTF-16LE declared so, opened in the page.
    void openShippedCatalogue()
    {
        QFile shipped(SHIPPED_CATALOGUE);
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(shipped.readAll())
                                 .replace(QStringLiteral("encoding=\"UTF-8\""),
                                          QStringLiteral("encoding=\"UTF-16\""));
        open(writeCatalogue(QStringLiteral("Device.xml"), text));
        ASSERT_FALSE(listed().isEmpty());
    }
    /// Opens a file that is no catalogue: the box says why, the label names the file, the
    /// list is empty, and Save as then writes nothing and says that no catalogue is loaded.
    void expectOpenRefused(const QString &path, const QString &message)
    {
        open(path);
        EXPECT_EQ(m_boxes.texts(), QStringList{message});
        EXPECT_EQ(label(), path);
        EXPECT_TRUE(listed().isEmpty());
        m_boxes.clear();
        const QString saved = filePath(QStringLiteral("saved.xml"));
        saveAs(saved);
        EXPECT_FALSE(QFile::exists(saved));
        EXPECT_EQ(m_boxes.texts(), QStringList{NO_CATALOGUE_TEXT});
    }
    /// Opens the file in an editor of each language, German, English, Japanese and Chinese:
    /// each shows one box, with a text given and of its own.
    void openInEveryLanguage(const QString &path)
    {
        for (const char *language : {".ger", ".eng", ".jpn", ".chs"}) {
            ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
            TConfigFileEditForm page(nullptr);
            page.setFileChooser([&path](const NFileDialog::sFileDialog &) { return path; });
            child<QAction>(page, "ACFileOpen")->trigger();
        }
        const QStringList texts = m_boxes.texts();
        ASSERT_EQ(texts.size(), 4);
        expectEveryTextGiven(texts);
        EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), texts.size());
    }

    std::unique_ptr<TConfigFileEditForm> m_page;
    QList<NFileDialog::sFileDialog> m_requests;
    QString m_answer;
};
