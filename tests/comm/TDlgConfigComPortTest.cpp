/*
 * Drives the serial port dialog through its child widgets, found by object name, with a fixed list
 * in place of the ports of the machine. A test opens the dialog with a port in use, picks a combo
 * box entry or sets a number, clicks a button and reads getPort, where 0 stands for no port. The
 * fixture holds one dialog at a time, and its helpers dereference it, so open has to come first.
 * Parameterised cases cover the entries offered and the languages.
 */
#include "TDlgConfigComPort.h"

#include "CComPortList.h"

#include "CInstallationFixture.h"

#include "CMessageBoxRecorder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// A fixed list of present ports.
class CFixedPortList : public CComPortList
{
public:
    explicit CFixedPortList(QList<sComPort> ports)
        : m_ports(std::move(ports))
    {
    }
    QList<sComPort> presentPorts() const override { return m_ports; }

private:
    QList<sComPort> m_ports;
};

// A temporary installation with the shipped dialog texts and a message-box recorder.
class TDlgConfigComPortTest : public CInstallationFixture
{
protected:
    // The texts go into the installation, so the base SetUp must have run before. A failed ASSERT
    // leaves only the function it stands in; the wrapping macro makes this SetUp stop as well.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CInstallationFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(
            installShippedTexts(QString::fromLatin1(TDlgConfigComPort::TEXT_FILE)));
    }
    // Members are destroyed only after TearDown, so the dialog is released by hand here, before
    // the base class takes its own steps.
    void TearDown() override
    {
        m_dialog.reset();
        CInstallationFixture::TearDown();
    }

    // A second call builds the new dialog before the old one is destroyed, and widget pointers
    // taken from the old one dangle afterwards. The port list is a temporary that is gone after
    // the statement, so the dialog has to take what it needs from it while it is built.
    TDlgConfigComPort &open(unsigned port, const QList<sComPort> &present)
    {
        m_dialog = std::make_unique<TDlgConfigComPort>(nullptr, port, CFixedPortList(present));
        return *m_dialog;
    }
    template<typename T> T *child(const char *name) const
    {
        return CInstallationFixture::child<T>(*m_dialog, name);
    }
    QComboBox *combo() const { return child<QComboBox>("PortComboBox"); }
    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < combo()->count(); ++i)
            texts.append(combo()->itemText(i));
        return texts;
    }
    // isHidden asks for the state of the widget itself. isVisible would be false for the children
    // of a dialog that is not on screen, whatever the selection.
    bool numberFieldShown() const
    {
        return !child<QSpinBox>("SEditPort")->isHidden()
            && !child<QLabel>("LabelSEdit")->isHidden();
    }
    // The entry must match in full, case included; findText gives -1 otherwise. The failed
    // assertion then leaves only this helper, and the calling test goes on with the old selection.
    // setCurrentIndex emits the index change but not the activated signal, which Qt keeps for the
    // user's own choice.
    void choose(const QString &entry) const
    {
        const int index = combo()->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        combo()->setCurrentIndex(index);
    }
    void clickOk() const { child<QPushButton>("OkButton")->click(); }

    // Declared before the dialog, so it is in place when a dialog is built and is destroyed after
    // it.
    CMessageBoxRecorder m_boxes;
    std::unique_ptr<TDlgConfigComPort> m_dialog;
};

struct sPortCase
{
    const char *name;
    // 0 means that no port is set.
    unsigned portInUse;
    QList<sComPort> present;
    // The complete list in order, so an entry that is missing, extra or misplaced fails the case.
    QStringList entries;
    const char *selected;
    int chosenPort;                 // getPort after OK without a change
};

class TDlgConfigComPortChoice : public TDlgConfigComPortTest,
                                public testing::WithParamInterface<sPortCase>
{
};

TEST_P(TDlgConfigComPortChoice, ListsThePresentPortsAndSelectsThePortInUse)
{
    const sPortCase &c = GetParam();
    open(c.portInUse, c.present);
    EXPECT_EQ(entries(), c.entries);
    EXPECT_EQ(combo()->currentText(), QString::fromUtf8(c.selected));
    // The entry for another number stands last, so the number field has to show exactly when the
    // last index is selected.
    EXPECT_EQ(numberFieldShown(), combo()->currentIndex() == combo()->count() - 1);
    clickOk();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->getPort(), c.chosenPort);
}

// The number comes from the device name: ttyS0 is 1, ttyUSB0 is 33, ttyACM0 is 65 and pts/2 is
// 130. The entries are sorted by it, and ttyAMA0, which has none, is left out. Matching must use
// the number and not the text, since COM1 is also the start of COM10 and may occur in a
// description. A port in use that is absent selects the last entry, as 7 does, but pseudo terminal
// 130 gets an entry of its own.
INSTANTIATE_TEST_SUITE_P(
    Ports, TDlgConfigComPortChoice,
    testing::Values(
        sPortCase{.name = "inUseAmongTwo", .portInUse = 3,
                  .present = {{"/dev/ttyS0", "Port A"}, {"/dev/ttyS2", "Port B"}},
                  .entries = {"No port", "Port A (COM1)", "Port B (COM3)",
                              "Other port number"},
                  .selected = "Port B (COM3)", .chosenPort = 3},
        sPortCase{.name = "oneNotTen", .portInUse = 1,
                  .present = {{"/dev/ttyS0", ""}, {"/dev/ttyS9", ""}},
                  .entries = {"No port", "ttyS0 (COM1)", "ttyS9 (COM10)", "Other port number"},
                  .selected = "ttyS0 (COM1)", .chosenPort = 1},
        sPortCase{.name = "inUseAbsent", .portInUse = 7, .present = {{"/dev/ttyS0", "Port A"}},
                  .entries = {"No port", "Port A (COM1)", "Other port number"},
                  .selected = "Other port number", .chosenPort = 7},
        sPortCase{.name = "pseudoTerminalInUse", .portInUse = 130,
                  .present = {{"/dev/ttyUSB0", "USB Serial"}},
                  .entries = {"No port", "USB Serial (COM33)", "pts/2 (COM130)",
                              "Other port number"},
                  .selected = "pts/2 (COM130)", .chosenPort = 130},
        sPortCase{.name = "noneInUse", .portInUse = 0, .present = {{"/dev/ttyACM0", "Modem"}},
                  .entries = {"No port", "Modem (COM65)", "Other port number"},
                  .selected = "No port", .chosenPort = 0},
        sPortCase{.name = "portWithoutNumberLeftOut", .portInUse = 65,
                  .present = {{"/dev/ttyAMA0", "Board UART"}, {"/dev/ttyACM0", "Modem"}},
                  .entries = {"No port", "Modem (COM65)", "Other port number"},
                  .selected = "Modem (COM65)", .chosenPort = 65},
        sPortCase{.name = "descriptionNamingAnotherPort", .portInUse = 33,
                  .present = {{"/dev/ttyUSB0", "Bridge to COM1"}},
                  .entries = {"No port", "Bridge to COM1 (COM33)", "Other port number"},
                  .selected = "Bridge to COM1 (COM33)", .chosenPort = 33},
        sPortCase{.name = "sortedByNumber", .portInUse = 0,
                  .present = {{"/dev/ttyUSB1", "B"}, {"/dev/ttyS1", "A"}},
                  .entries = {"No port", "A (COM2)", "B (COM34)", "Other port number"},
                  .selected = "No port", .chosenPort = 0},
        sPortCase{.name = "noPortsListed", .portInUse = 0, .present = {},
                  .entries = {"No port", "Other port number"}, .selected = "No port",
                  .chosenPort = 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TDlgConfigComPortTest, ChoosingNoPortGivesZero)
{
    open(3, {{"/dev/ttyS2", "Port B"}});
    choose("No port");
    clickOk();
    EXPECT_EQ(m_dialog->getPort(), 0);
}

TEST_F(TDlgConfigComPortTest, TheTypedNumberIsTakenOnlyWithItsEntry)
{
    open(1, {{"/dev/ttyS0", "Port A"}});
    EXPECT_FALSE(numberFieldShown());
    choose("Other port number");
    EXPECT_TRUE(numberFieldShown());
    // QSpinBox clamps a value outside its range, so 300 becomes the maximum.
    child<QSpinBox>("SEditPort")->setValue(300);
    EXPECT_EQ(child<QSpinBox>("SEditPort")->value(), TDlgConfigComPort::PORT_MAXIMUM);
    child<QSpinBox>("SEditPort")->setValue(12);
    // Leaving the last entry hides the field but must not reset it: the 12 set before is still
    // there when the entry is chosen again.
    choose("Port A (COM1)");
    EXPECT_FALSE(numberFieldShown());
    choose("Other port number");
    clickOk();
    EXPECT_EQ(m_dialog->getPort(), 12);
}

// The field is preset even while another entry is selected. With port 3 in use, Port B is selected
// and the field already holds 3; with 0 in use it holds 1, the lowest number it takes.
TEST_F(TDlgConfigComPortTest, OtherPortNumberStartsAtAPortAndRefusesZero)
{
    const struct
    {
        unsigned portInUse;
        int startsAt;
    } cases[] = {{.portInUse = 0, .startsAt = 1},
                 {.portInUse = 3, .startsAt = 3},
                 {.portInUse = 7, .startsAt = 7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.portInUse);
        open(c.portInUse, {{"/dev/ttyS2", "Port B"}});
        auto *number = child<QSpinBox>("SEditPort");
        EXPECT_EQ(number->value(), c.startsAt);
        choose("Other port number");
        clickOk();
        EXPECT_EQ(m_dialog->getPort(), c.startsAt);
        // The dialog object still exists after OK because the fixture owns it, so the pointer is
        // valid until the next pass opens another one.
        number->setValue(0);
        EXPECT_EQ(number->value(), 1);
    }
}

// The changed selection must not leak into getPort: after Cancel it still gives the port the
// dialog was opened with.
TEST_F(TDlgConfigComPortTest, CancelKeepsThePortInUse)
{
    open(3, {{"/dev/ttyS2", "Port B"}});
    choose("No port");
    child<QPushButton>("CancelButton")->click();
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_EQ(m_dialog->getPort(), 3);
}

struct sLanguageCase
{
    // Includes the dot, which the name generator below skips because a test name may not contain
    // one.
    const char *extension;
    const char *caption;
    const char *noPort;
    const char *cancel;
};

class TDlgConfigComPortLanguage : public TDlgConfigComPortTest,
                                  public testing::WithParamInterface<sLanguageCase>
{
};

TEST_P(TDlgConfigComPortLanguage, ShowsTheTextsOfTheOptionLanguage)
{
    const sLanguageCase &c = GetParam();
    // Set before open, as the texts are expected in this language as soon as the dialog is built.
    setOptionLanguage(c.extension);
    open(0, {});
    EXPECT_EQ(m_dialog->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(combo()->itemText(0), QString::fromUtf8(c.noPort));
    EXPECT_EQ(child<QPushButton>("CancelButton")->text(), QString::fromUtf8(c.cancel));
    EXPECT_FALSE(child<QLabel>("HeadlineLabel")->text().isEmpty());
    EXPECT_FALSE(child<QLabel>("PortComboBoxLabel")->text().isEmpty());
    EXPECT_EQ(m_dialog->size(), QSize(TDlgConfigComPort::CLIENT_WIDTH,
                                      TDlgConfigComPort::CLIENT_HEIGHT));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TDlgConfigComPortLanguage,
    testing::Values(sLanguageCase{".GER", "Serielle Schnittstelle", "Keine Schnittstelle",
                                  "Abbrechen"},
                    sLanguageCase{".ENG", "Serial port", "No port", "Cancel"},
                    sLanguageCase{".JPN", "シリアルポート", "ポートなし", "キャンセル"},
                    sLanguageCase{".CHS", "串口", "无端口", "取消"}),
    [](const auto &info) { return std::string(info.param.extension + 1); });

// The port entry is made from the port list and so stays readable, while the title falls back to a
// placeholder starting with "<#". The loss of the texts must not raise a message box.
TEST_F(TDlgConfigComPortTest, WithoutItsTextFileTheDialogStillListsThePorts)
{
    for (const QString &name : QDir(txtPath()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::remove(txtPath() + name));
    open(3, {{"/dev/ttyS2", "Port B"}});
    EXPECT_EQ(entries().size(), 3);
    EXPECT_EQ(combo()->currentText(), "Port B (COM3)");
    EXPECT_TRUE(m_dialog->windowTitle().startsWith(u"<#"));
    // Picked by position, since the wording of the first entry is not known without the texts.
    choose(entries().first());
    clickOk();
    EXPECT_EQ(m_dialog->getPort(), 0);
    EXPECT_EQ(m_boxes.count(), 0);
}
} // namespace
