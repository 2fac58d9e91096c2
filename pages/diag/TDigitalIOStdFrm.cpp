/*
 * Fills in the digital I/O page for a device: it draws the lamp pictures once, names the functions
 * from the data set and turns the I/O bits into lamps. The constructor sets the lamps to off. On
 * each show the protocol type decides whether the panel is visible, and only then are the function
 * labels filled. A refresh reads the bits and changes only the lamps whose picture index differs.
 */
#include "TDigitalIOStdFrm.h"

#include "CCustomData.h"
#include "CqvnDeviceOperations.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVariant>

namespace
{
constexpr int PICTURE_SIZE = 14;
constexpr int RIM = 1;

QPixmap lampPicture(const QColor &colour)
{
    QPixmap picture(PICTURE_SIZE, PICTURE_SIZE);
    // A new QPixmap has undefined content, so the corners outside the circle must be cleared
    // first.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(180), RIM));
    QRadialGradient shine(PICTURE_SIZE / 3.0, PICTURE_SIZE / 3.0, PICTURE_SIZE / 1.5);
    shine.setColorAt(0, colour.lighter(160));
    shine.setColorAt(1, colour);
    painter.setBrush(shine);
    // Inset by the rim on each side, 14 - 2 = 12 pixels across, so the outline is not cut off.
    painter.drawEllipse(QRectF(RIM, RIM, PICTURE_SIZE - 2 * RIM, PICTURE_SIZE - 2 * RIM));
    return picture;
}

bool bitIsSet(qint32 bits, int bit)
{
    // Unsigned, so the sign bit does not spread in the shift. With bits 0x0101, bits 0 and 8 are
    // set: output 1 and input 1.
    return (quint32(bits) >> bit & 1u) != 0;
}
} // namespace

TDigitalIOStdFrm::TDigitalIOStdFrm(QWidget *owner, CqvnDeviceOperations *device,
                                   CCustomData *data)
    : TBaseDigitalIOFrm(owner, device, data)
    , BitmapList{lampPicture(QColor(150, 150, 150)), lampPicture(QColor(0, 200, 0)),
                 lampPicture(QColor(220, 0, 0)), lampPicture(QColor(240, 200, 0))}
{
    for (QLabel *lamp : ImageIn)
        _setLamp(lamp, IMAGE_OFF);
    for (QLabel *lamp : ImageOut)
        _setLamp(lamp, IMAGE_OFF);
}

TDigitalIOStdFrm::~TDigitalIOStdFrm() = default;

// Each show decides afresh, so a page opened before the device was found, or after a device
// below protocol type 2, shows its panel for the device of now.
void TDigitalIOStdFrm::initIOFunctionLabels()
{
    int type = -1;
    const int result = runDeviceOperation(
        m_device, [&type](CqvnDeviceOperations &device) { return device.getProtocollType(type); });
    // Type 2 shows the panel and type 1 hides it with the message; a failed query hides it without
    // one.
    const bool shown = result == 0 && type >= PROTOCOL_TYPE_2;
    BackPanel->setVisible(shown);
    showNothingToShow(result == 0 && !shown);       // the device has no I/O bits for the page
    if (!shown)
        return;
    initInFunctionLabels();
    initOutFunctionLabels();
}

void TDigitalIOStdFrm::initInFunctionLabels()
{
    const QStringList texts = _functionTexts(SECTION_IN_FUNCTION, IN_FUNCTION_TEXTS);
    // Input indexes 0 to 7 read data ids 49 to 56.
    for (int input = 0; input < INPUTS; ++input)
        LabelInV[input]->setText(getInFunctionText(texts, CWduData(FIRST_IN_FUNCTION + input)));
}

QString TDigitalIOStdFrm::getInFunctionText(const QStringList &texts, CWduData id) const
{
    return _functionText(texts, id, LAST_IN_FUNCTION);
}

void TDigitalIOStdFrm::initOutFunctionLabels()
{
    const QStringList texts = _functionTexts(SECTION_OUT_FUNCTION, OUT_FUNCTION_TEXTS);
    for (int output = 0; output < OUTPUTS; ++output) {
        LabelOutV[output]->setText(
            getOutFunctionText(texts, CWduData(FIRST_OUT_FUNCTION + output)));
    }
}

QString TDigitalIOStdFrm::getOutFunctionText(const QStringList &texts, CWduData id) const
{
    return _functionText(texts, id, LAST_OUT_FUNCTION);
}

QStringList TDigitalIOStdFrm::_functionTexts(const char *section, int count) const
{
    QStringList texts;
    for (int index = 0; index < count; ++index)
        texts << getFormText(QString::fromLatin1(section), unsigned(index));
    return texts;
}

QString TDigitalIOStdFrm::_functionText(const QStringList &texts, CWduData id, int last) const
{
    if (!m_data)
        return QString();
    const qint32 function = m_data->getData(id).getInt();
    // Checked against both the last named number and the list: input function 9 gives a text,
    // while 10 gives an empty one although 11 texts were read.
    if (function < 0 || function > last || function >= texts.size())
        return QString();
    return texts.at(function);
}

void TDigitalIOStdFrm::showStatus()
{
    if (!m_data)
        return;
    // One read serves all twelve lamps, so they show the same moment.
    const qint32 bits = m_data->getRntData(E_RNT_DIGITAL_IO).getInt();
    for (int output = 0; output < OUTPUTS; ++output)
        _setLamp(ImageOut[output], bitIsSet(bits, FIRST_OUT_BIT + output) ? IMAGE_ON : IMAGE_OFF);
    for (int input = 0; input < INPUTS; ++input)
        _setLamp(ImageIn[input], bitIsSet(bits, FIRST_IN_BIT + input) ? IMAGE_ON : IMAGE_OFF);
}

void TDigitalIOStdFrm::_setLamp(QLabel *lamp, int imageIndex) const
{
    // A lamp that was never set has an invalid property, so its first call sets the picture.
    const QVariant shown = lamp->property(IMAGE_INDEX_PROPERTY);
    if (shown.isValid() && shown.toInt() == imageIndex)
        return;                             // 25 times a second: only changes repaint
    lamp->setProperty(IMAGE_INDEX_PROPERTY, imageIndex);
    lamp->setPixmap(BitmapList[imageIndex]);
}
