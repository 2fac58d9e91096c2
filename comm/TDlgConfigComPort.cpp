/*
 * Lets the user choose a port number from a combo box and hands it back through m_port. The
 * constructor creates the controls, loads the texts, adds the two fixed entries and then inserts
 * the ports found, in that order, because the later steps use what the earlier ones made. Each
 * combo entry carries its number as item data, and that number, not the text or the position,
 * decides both whether the number field shows and what OK stores. Cancel leaves m_port as it was.
 */
#include "TDlgConfigComPort.h"

#include "CComPortList.h"
#include "CSystemComPortList.h"

#include "CFormText.h"
#include "CTextFile.h"

#include "NPortNames.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace
{
constexpr int BAND_HEIGHT = 16;
constexpr int MARGIN = 8;
constexpr int BUTTON_WIDTH = 82;
constexpr int BUTTON_HEIGHT = 25;
constexpr int NUMBER_FIELD_WIDTH = 64;
const QColor SKY_BLUE(0xA6, 0xCA, 0xF0);
const QColor NAVY(0x00, 0x00, 0x80);
const QString DEVICE_FOLDER = QStringLiteral("/dev/");

// The headline band: a horizontal gradient from sky blue to navy.
class CGradientBand : public QFrame
{
public:
    explicit CGradientBand(QWidget *parent)
        : QFrame(parent)
    {
    }

protected:
    // The base class is not called, so no frame is drawn; the width is read at each paint, so the
    // gradient follows a resize.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, SKY_BLUE);
        gradient.setColorAt(1, NAVY);
        painter.fillRect(rect(), gradient);
    }
};
} // namespace

// The temporary list lives until the delegated constructor returns, which is enough because the
// ports are read only during construction.
TDlgConfigComPort::TDlgConfigComPort(QWidget *owner, unsigned port)
    : TDlgConfigComPort(owner, port, CSystemComPortList())
{
}

// Clamping to INT_MAX keeps the stored port from turning negative: 4294967295 would otherwise
// become -1 and match ENTRY_TYPED_NUMBER.
TDlgConfigComPort::TDlgConfigComPort(QWidget *owner, unsigned port, const CComPortList &ports)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_port(int(std::min<unsigned>(port, INT_MAX)))
{
    setObjectName(QStringLiteral("DlgConfigComPort"));
    _buildControls();
    CFormText().getFormTextFile(m_textFile, QString::fromLatin1(TEXT_FILE));
    // Without the text file the combo box gets neither fixed entry, and the captions stay as
    // _buildControls set them.
    if (m_textFile) {
        _initTexte();
        PortComboBox->addItem(_text(9), 0);
        PortComboBox->addItem(_text(6), ENTRY_TYPED_NUMBER);
    }
    _getSerialDeviceList(ports);
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
}

TDlgConfigComPort::~TDlgConfigComPort() = default;

void TDlgConfigComPort::_buildControls()
{
    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    LMDSimplePanel1 = new QFrame(this);
    LMDSimplePanel1->setObjectName(QStringLiteral("LMDSimplePanel1"));
    LMDSimplePanel1->setFrameShape(QFrame::Panel);
    LMDSimplePanel1->setFrameShadow(QFrame::Raised);
    form->addWidget(LMDSimplePanel1);
    auto *client = new QVBoxLayout(LMDSimplePanel1);
    client->setContentsMargins(2, 2, 2, MARGIN);
    client->setSpacing(MARGIN);

    LMDFill1 = new CGradientBand(LMDSimplePanel1);
    LMDFill1->setObjectName(QStringLiteral("LMDFill1"));
    LMDFill1->setFixedHeight(BAND_HEIGHT);
    auto *band = new QHBoxLayout(LMDFill1);
    band->setContentsMargins(0, 0, 0, 0);
    HeadlineLabel = new QLabel(LMDFill1);
    HeadlineLabel->setObjectName(QStringLiteral("HeadlineLabel"));
    HeadlineLabel->setAlignment(Qt::AlignCenter);
    QFont bold = HeadlineLabel->font();
    bold.setBold(true);
    HeadlineLabel->setFont(bold);
    // The transparent background lets the gradient behind the headline show through.
    HeadlineLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    band->addWidget(HeadlineLabel);
    client->addWidget(LMDFill1);

    LMDSimplePanel2 = new QFrame(LMDSimplePanel1);
    LMDSimplePanel2->setObjectName(QStringLiteral("LMDSimplePanel2"));
    LMDSimplePanel2->setFrameShape(QFrame::StyledPanel);
    LMDSimplePanel2->setFrameShadow(QFrame::Sunken);
    auto *choice = new QVBoxLayout(LMDSimplePanel2);
    choice->setContentsMargins(MARGIN * 2, MARGIN, MARGIN * 2, MARGIN);
    PortComboBoxLabel = new QLabel(LMDSimplePanel2);
    PortComboBoxLabel->setObjectName(QStringLiteral("PortComboBoxLabel"));
    PortComboBoxLabel->setWordWrap(true);
    choice->addWidget(PortComboBoxLabel);
    PortComboBox = new QComboBox(LMDSimplePanel2);
    PortComboBox->setObjectName(QStringLiteral("PortComboBox"));
    choice->addWidget(PortComboBox);
    auto *numberRow = new QHBoxLayout();
    LabelSEdit = new QLabel(LMDSimplePanel2);
    LabelSEdit->setObjectName(QStringLiteral("LabelSEdit"));
    LabelSEdit->hide();
    numberRow->addWidget(LabelSEdit);
    SEditPort = new QSpinBox(LMDSimplePanel2);
    SEditPort->setObjectName(QStringLiteral("SEditPort"));
    // The range must be set before any value, as a spin box clamps to it; 0 cannot be typed, it
    // belongs to the entry for no port.
    SEditPort->setRange(PORT_MINIMUM, PORT_MAXIMUM);
    SEditPort->setFixedWidth(NUMBER_FIELD_WIDTH);
    SEditPort->hide();
    numberRow->addWidget(SEditPort);
    numberRow->addStretch(1);
    choice->addLayout(numberRow);
    choice->addStretch(1);
    client->addWidget(LMDSimplePanel2, 1);

    auto *buttons = new QHBoxLayout();
    buttons->setContentsMargins(MARGIN, 0, MARGIN, 0);
    buttons->addStretch(1);
    OkButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                               QStringLiteral("OK"), LMDSimplePanel1);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setFixedSize(BUTTON_WIDTH, BUTTON_HEIGHT);
    OkButton->setDefault(true);
    buttons->addWidget(OkButton);
    CancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                   QStringLiteral("Cancel"), LMDSimplePanel1);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setFixedSize(BUTTON_WIDTH, BUTTON_HEIGHT);
    buttons->addWidget(CancelButton);
    client->addLayout(buttons);

    connect(OkButton, &QPushButton::clicked, this, &TDlgConfigComPort::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TDlgConfigComPort::reject);
    // Connected last, since the slot touches LabelSEdit and SEditPort and runs as soon as filling
    // the combo box moves its index.
    connect(PortComboBox, &QComboBox::currentIndexChanged, this,
            &TDlgConfigComPort::PortComboBoxClick);
}

// Dereferences m_textFile unchecked, so callers must make sure that it is not null.
QString TDlgConfigComPort::_text(int index) const
{
    return m_textFile->getText(QString::fromLatin1(TEXT_SECTION), index);
}

void TDlgConfigComPort::_initTexte()
{
    setWindowTitle(_text(0));
    LabelSEdit->setText(_text(5));
    HeadlineLabel->setText(_text(7));
    PortComboBoxLabel->setText(_text(8));
    OkButton->setText(_text(10));
    CancelButton->setText(_text(11));
}

QString TDlgConfigComPort::entryText(const sComPort &port, int number)
{
    // A port at /dev/ttyUSB0 with a blank description and number 5 reads "ttyUSB0 (COM5)"; a path
    // outside /dev/ stays whole.
    QString name = port.description.trimmed();
    if (name.isEmpty()) {
        name = port.devicePath;
        if (name.startsWith(DEVICE_FOLDER))
            name.remove(0, DEVICE_FOLDER.size());
    }
    return name + QStringLiteral(" (COM") + QString::number(number) + u')';
}

void TDlgConfigComPort::_getSerialDeviceList(const CComPortList &ports)
{
    struct sEntry
    {
        int number;
        QString text;
    };
    QList<sEntry> entries;
    const auto listed = [&entries](int number) {
        return std::any_of(entries.cbegin(), entries.cend(),
                           [number](const sEntry &entry) { return entry.number == number; });
    };
    for (const sComPort &port : ports.presentPorts()) {
        // a port without a COM number cannot be stored as the port setting
        const int number = NPortNames::portNumberForSetting(port.devicePath);
        // When two devices map to the same number the first one stays, because findData and the
        // stored setting could not tell them apart.
        if (number > 0 && !listed(number))
            entries.append({number, entryText(port, number)});
    }
    // pseudo-terminals are not listed by the system, the one in use is all the same
    if (m_port >= FIRST_PSEUDO_TERMINAL_PORT && m_port <= PORT_MAXIMUM && !listed(m_port)) {
        const QString path =
            NPortNames::devicePathForPort(QStringLiteral("COM") + QString::number(m_port));
        // The empty description makes entryText fall back to the device path.
        entries.append({m_port, entryText({path, QString()}, m_port)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const sEntry &a, const sEntry &b) { return a.number < b.number; });

    // between the entry for no port and the one for a typed number
    const int first = PortComboBox->count() > 0 ? 1 : 0;
    // With ports 3 and 5 and both fixed entries the item data end up as 0, 3, 5, -1; each insert
    // pushes the typed-number entry further down.
    for (int i = 0; i < entries.size(); ++i)
        PortComboBox->insertItem(first + i, entries.at(i).text, entries.at(i).number);

    // the number field starts at the port in use, or at the first port without one
    SEditPort->setValue(m_port >= PORT_MINIMUM ? m_port : PORT_MINIMUM);
    // Port 0 finds the entry for no port. A port that is not in the list selects the typed-number
    // entry, or nothing (index -1) when the texts are missing.
    const int inUse = PortComboBox->findData(m_port);
    if (inUse >= 0)
        PortComboBox->setCurrentIndex(inUse);
    else
        PortComboBox->setCurrentIndex(PortComboBox->findData(ENTRY_TYPED_NUMBER));
    // Called by hand because setCurrentIndex signals only a change of index, and the number field
    // must match the entry in any case.
    PortComboBoxClick();
}

void TDlgConfigComPort::PortComboBoxClick()
{
    const bool typed = PortComboBox->currentIndex() >= 0
        && PortComboBox->currentData().toInt() == ENTRY_TYPED_NUMBER;
    LabelSEdit->setVisible(typed);
    SEditPort->setVisible(typed);
}

void TDlgConfigComPort::OkButtonClick()
{
    // With nothing selected currentData would convert to 0 and replace the port in use by no port,
    // so m_port is left alone.
    if (PortComboBox->currentIndex() >= 0) {
        const int number = PortComboBox->currentData().toInt();
        m_port = number == ENTRY_TYPED_NUMBER ? SEditPort->value() : number;
    }
    accept();
}
