/*
 * Checks whether the connected device fits the loaded parameter set and shows the checks as lines
 * in a small frameless grid. verifyAllData refuses at once when the device is offline or the
 * converter is enabled, then reads the device and runs its checks in a fixed order up to the first
 * non-zero result. The checks write through drawText and drawImage, which fill two parallel lists;
 * the cell painter reads these back whenever the grid paints. m_refusal records how a refusal
 * reached the user.
 */
#include "TVerifyParamForm.h"

#include "CMainFormMessages.h"
#include "CqvnOption.h"
#include "EStateStatusBar.h"

#include "CArticleNum.h"
#include "CCustomData.h"
#include "CqvnDeviceOperations.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>

namespace
{
constexpr int STATUS_OFFLINE = 8;
constexpr int STATUS_CONVERTER_ON = 40;

constexpr unsigned CHECK_ARTICLE = 0;
constexpr unsigned CHECK_POWER = 1;
constexpr unsigned CHECK_HARDWARE = 2;
constexpr unsigned CHECK_VOLTAGE = 3;
constexpr unsigned CHECK_PASSED = 5;

constexpr unsigned MESSAGE_ARTICLE = 10;
constexpr unsigned MESSAGE_POWER = 11;
constexpr unsigned MESSAGE_VOLTAGE = 13;
constexpr unsigned MESSAGE_HARDWARE = 14;
constexpr unsigned MESSAGE_DIGITAL_INPUTS = 15;

constexpr int DEV_CLASS = 3;
constexpr int NOT_DEV_CLASS = 4;
constexpr int DIGITAL_INPUTS = 8;

/// The motor flag word; bit 0 and a clear bit 6 ask for a hardware the print code 5 has.
constexpr CMotorData MOTOR_BIT_ARRAY = CMotorData(33);
constexpr qint32 BIT_HARDWARE_NEEDED = 0x01;
constexpr qint32 BIT_HARDWARE_PRESENT = 0x40;
constexpr int PRINT_CODE_WITH_HARDWARE = 5;

const QColor TEXT_COLOR(0x00, 0x00, 0x80);      // navy
constexpr int TEXT_LEFT = 4;
constexpr int TEXT_TOP = 2;

// Ignores case. Two empty fields count as equal.
bool sameField(const QString &left, const QString &right)
{
    return QString::compare(left, right, Qt::CaseInsensitive) == 0;
}

QPixmap drawPicture(const std::function<void(QPainter &)> &draw)
{
    QPixmap picture(TVerifyParamForm::PICTURE_SIZE, TVerifyParamForm::PICTURE_SIZE);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}
} // namespace

// Paints the grid's cells through the window's own drawing.
class TVerifyParamForm::CCellPainter : public QStyledItemDelegate
{
public:
    // The grid becomes the parent and deletes the delegate, as setItemDelegate does not take
    // ownership. DrawGrid must therefore exist before a painter is made.
    explicit CCellPainter(TVerifyParamForm &form)
        : QStyledItemDelegate(form.DrawGrid)
        , m_form(form)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The painter is lent to the form for this one cell. drawData draws nothing while m_canvas
        // is null, so a call from outside a paint has no effect.
        m_form.m_canvas = painter;
        m_form.DrawGridDrawCell(m_form.DrawGrid, index.column(), index.row(), option.rect);
        m_form.m_canvas = nullptr;
    }

private:
    TVerifyParamForm &m_form;
};

TVerifyParamForm::TVerifyParamForm(QWidget *owner, CqvnDeviceOperations *device,
                                   CCustomData *data)
    : TBaseFormqvn(owner, Qt::Tool | Qt::FramelessWindowHint)
    , m_device(device)
    , m_data(data)
{
    setObjectName(QStringLiteral("VerifyParamForm"));
    setPosition(EPosition::OwnerCenter);
    _buildControls();
    (void)getFormTextFile(QString::fromLatin1(TEXT_FILE), CqvnOption().getOptLanguageID());
    // The texts above follow the option language, while the character set follows the language
    // stored in the data and falls back to the options only without data.
    setFontCharset(this, m_data ? EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt())
                                : LANGUAGE_OF_OPTIONS);
}

TVerifyParamForm::~TVerifyParamForm() = default;

void TVerifyParamForm::_buildControls()
{
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    ImageList = _statusPictures();

    // The grid starts with one row, so the first drawText fills it and only later lines add rows.
    DrawGrid = new QTableWidget(1, 2, this);
    DrawGrid->setObjectName(QStringLiteral("DrawGrid"));
    DrawGrid->setGeometry(0, 0, CLIENT_WIDTH, CLIENT_HEIGHT);
    DrawGrid->setFrameShape(QFrame::NoFrame);
    DrawGrid->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
    DrawGrid->horizontalHeader()->hide();
    DrawGrid->verticalHeader()->hide();
    DrawGrid->verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
    DrawGrid->setColumnWidth(0, TEXT_COLUMN_WIDTH);
    DrawGrid->setColumnWidth(1, PICTURE_COLUMN_WIDTH);
    DrawGrid->setShowGrid(false);
    DrawGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DrawGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGrid->setFocusPolicy(Qt::NoFocus);
    DrawGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);   // whole lines only
    // Set after the grid is created, because the delegate takes it as its parent.
    DrawGrid->setItemDelegate(new CCellPainter(*this));
}

// The position in the returned list is the number that drawImage stores and drawData looks up: 0
// tick, 1 cross, 2 empty, 3 warning triangle. A change of order has to go together with the
// PICTURE_ constants.
QList<QIcon> TVerifyParamForm::_statusPictures()
{
    const auto passed = drawPicture([](QPainter &painter) {
        painter.setPen(QPen(QColor(0x00, 0x99, 0x33), 2.5, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({{3, 8.5}, {6.5, 12}, {13, 4}}));
    });
    const auto refused = drawPicture([](QPainter &painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xCC, 0x11, 0x11));
        painter.drawEllipse(QRectF(1, 1, 14, 14));
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(5, 5), QPointF(11, 11));
        painter.drawLine(QPointF(11, 5), QPointF(5, 11));
    });
    const auto unused = drawPicture([](QPainter &) {});
    const auto warning = drawPicture([](QPainter &painter) {
        QPainterPath triangle;
        triangle.moveTo(8, 1);
        triangle.lineTo(15, 14.5);
        triangle.lineTo(1, 14.5);
        triangle.closeSubpath();
        painter.setPen(QPen(QColor(0x99, 0x66, 0x00), 1));
        painter.setBrush(QColor(0xFF, 0xCC, 0x00));
        painter.drawPath(triangle);
        painter.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
        painter.drawPoint(QPointF(8, 12));
    });
    return {QIcon(passed), QIcon(refused), QIcon(unused), QIcon(warning)};
}

int TVerifyParamForm::verifyAllData()
{
    // Stays Unshown when reading the device fails, since that path neither sends a status text nor
    // opens a box.
    m_refusal = ERefusal::Unshown;
    const int clearedError = CMainFormMessages::statusLParam(E_STATE_ERROR, true);
    // The order matters: the null tests come first, so that the data is asked only when it exists.
    // The checks below rely on this test and use m_data directly.
    if (!m_device || !m_data || m_data->getRntData(E_RNT_ONLINE).getInt() != 1) {
        m_refusal = ERefusal::StatusText;
        (void)sendMessage(CMainFormMessages::WM_STATUS_TEXT, STATUS_OFFLINE, clearedError);
        return RESULT_REFUSED;
    }
    if (m_data->getRntData(E_RNT_CONVERTER_ENABLED).getInt() == 1) {
        m_refusal = ERefusal::StatusText;
        (void)sendMessage(CMainFormMessages::WM_STATUS_TEXT, STATUS_CONVERTER_ON,
                          clearedError);
        return RESULT_REFUSED;
    }
    // both reads in one section, so that no status exchange comes between them
    int read = RESULT_REFUSED;
    (void)m_device->runExclusive([this, &read]() {
        // getDeviceNumber runs only after getWduInfos has returned 0; its own result then decides.
        // As read starts out as refused, it counts as a failure unless this section sets it.
        read = m_device->getWduInfos() != 0 ? RESULT_REFUSED : m_device->getDeviceNumber();
        return read;
    });
    // A failure code that reads as "passed with a warning" must still refuse.
    if (read != 0)
        return read == RESULT_WARNING ? RESULT_REFUSED : read;
    // The first non-zero result ends the run, so later checks neither write a line nor open a box.
    // Two places in the order are fixed by the code: verifyDigitalInputs marks the line
    // verifySupplyVoltage wrote, so it must follow directly, and verifyHardware may return a mere
    // warning, which anywhere earlier would skip the checks behind it.
    for (int (TVerifyParamForm::*check)() :
         {&TVerifyParamForm::verifyEncoderSystem, &TVerifyParamForm::verifyPower,
          &TVerifyParamForm::verifySupplyVoltage, &TVerifyParamForm::verifyDigitalInputs,
          &TVerifyParamForm::verifyHardware}) {
        if (const int result = (this->*check)(); result != 0)
            return result;
    }
    // Reached only when no check refused or warned.
    drawText(getFormText(QString::fromLatin1(CHECK_SECTION), CHECK_PASSED));
    return RESULT_PASSED;
}

// Compares group, series and type of the two article numbers. The remaining parts are left to
// later checks: the variant to verifyPower and the letter to verifySupplyVoltage, so that each
// mismatch gets its own message.
int TVerifyParamForm::verifyEncoderSystem()
{
    drawText(getFormText(QString::fromLatin1(CHECK_SECTION), CHECK_ARTICLE));
    CArticleNum dataArticle;
    CArticleNum deviceArticle;
    // an article that cannot be read matches nothing
    const bool readable = dataArticle.setArtStr(_dataArticle()) == 0
                          && deviceArticle.setArtStr(_deviceArticle()) == 0;
    if (readable && sameField(dataArticle.getGroup(), deviceArticle.getGroup())
        && sameField(dataArticle.getSeries(), deviceArticle.getSeries())
        && sameField(dataArticle.getType(), deviceArticle.getType())) {
        drawImage(PICTURE_PASSED);
        return 0;
    }
    _refuse(MESSAGE_ARTICLE);
    return 1;
}

int TVerifyParamForm::verifyPower()
{
    drawText(getFormText(QString::fromLatin1(CHECK_SECTION), CHECK_POWER));
    // For the logic code E_DEVICE_80_99 the variant may differ; the test stops at the class and
    // the articles are not compared.
    if (isDevClass() == DEV_CLASS
        || sameField(CArticleNum(_dataArticle()).getVariant(),
                     CArticleNum(_deviceArticle()).getVariant())) {
        drawImage(PICTURE_PASSED);
        return 0;
    }
    _refuse(MESSAGE_POWER);
    return 1;
}

int TVerifyParamForm::verifySupplyVoltage()
{
    drawText(getFormText(QString::fromLatin1(CHECK_SECTION), CHECK_VOLTAGE));
    if (sameField(CArticleNum(_dataArticle()).getLetter(),
                  CArticleNum(_deviceArticle()).getLetter())) {
        drawImage(PICTURE_PASSED);
        return 0;
    }
    _refuse(MESSAGE_VOLTAGE);
    return 1;
}

int TVerifyParamForm::verifyDigitalInputs()
{
    // no line of its own: the outcome marks the supply-voltage line
    if (_logicCode() == NSDataConst::E_DEVICE_80_71) {
        bool clash = false;
        // Stops at the first input that reports 1. The safety configuration is asked only when no
        // input clashes, and there any non-zero answer refuses. For other logic codes neither is
        // asked and the line gets its tick.
        for (int input = 0; input < DIGITAL_INPUTS && !clash; ++input)
            clash = m_data->checkDigInConf(input) == 1;
        if (clash || m_data->checkDigInSafetyConf() != 0) {
            _refuse(MESSAGE_DIGITAL_INPUTS);
            return 1;
        }
    }
    drawImage(PICTURE_PASSED);
    return 0;
}

int TVerifyParamForm::verifyHardware()
{
    drawText(getFormText(QString::fromLatin1(CHECK_SECTION), CHECK_HARDWARE));
    int result = 0;
    if (_logicCode() == NSDataConst::E_DEVICE_80_71) {
        // Only the low byte counts as the print code: 0x0105 is taken as 5.
        const int printCode = _deviceValue(E_WDU_PRINTCODE).getInt() & 0xFF;
        for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
            const qint32 bits = m_data->getData(MOTOR_BIT_ARRAY, set).getInt();
            // A set with 0x01 needs the hardware and lacks its mark, so it warns unless the print
            // code is 5. A set with 0x41 has both bits and passes, and one with bit 0 clear passes
            // with any print code.
            if ((bits & BIT_HARDWARE_NEEDED) && !(bits & BIT_HARDWARE_PRESENT)
                && printCode != PRINT_CODE_WITH_HARDWARE) {
                result = RESULT_WARNING;
                showStdMessageInfo(getFormText(QString::fromLatin1(MESSAGE_SECTION),
                                               MESSAGE_HARDWARE));
                // One message is enough: the other motor sets would only repeat it.
                break;
            }
        }
    }
    drawImage(result == 0 ? PICTURE_PASSED : PICTURE_WARNING);
    return result;
}

// Not a yes or no in spite of the name: both results are non-zero, so callers must compare with
// DEV_CLASS.
int TVerifyParamForm::isDevClass() const
{
    return _logicCode() == NSDataConst::E_DEVICE_80_99 ? DEV_CLASS : NOT_DEV_CLASS;
}

void TVerifyParamForm::_refuse(unsigned messageIndex)
{
    // drawImage repaints at once, so the cross is already in the grid when the message box opens.
    drawImage(PICTURE_REFUSED);
    m_refusal = ERefusal::Box;
    showStdMessageError(getFormText(QString::fromLatin1(MESSAGE_SECTION), messageIndex));
}

QString TVerifyParamForm::_dataArticle() const
{
    return m_data ? m_data->getData(E_WDUGL_CODE_ART_NUMBER).getText() : QString();
}

QString TVerifyParamForm::_deviceArticle() const
{
    return _deviceValue(E_WDU_DEVICE_TYPE).getText();
}

CEditValue TVerifyParamForm::_deviceValue(CWduData id) const
{
    // Without a device the value is 0, so callers need no null test of their own.
    return m_device ? m_device->getDeviceIdentity().value(id) : CEditValue(0);
}

int TVerifyParamForm::_logicCode() const
{
    return m_data ? m_data->getData(E_WDU_LOGIC_CODE).getInt() : 0;
}

void TVerifyParamForm::drawText(const QString &text)
{
    // Text and picture are appended together, so that both lists keep the same length and one row
    // number serves for both.
    m_lineTexts.append(text);
    m_linePictures.append(QString::number(PICTURE_NONE));
    if (m_lineTexts.size() > DrawGrid->rowCount()) {
        DrawGrid->setRowCount(int(m_lineTexts.size()));
        // repaint paints immediately, whereas update would wait for the event loop, which the
        // checks do not return to between two lines.
        if (QWidget *mainWindow = parentWidget())
            mainWindow->repaint();
    }
    // the grid follows the last line: the first lines give way to whole lines below
    const int lines = int(m_lineTexts.size());
    // At least one line stays visible, even if a row were taller than the window. With 6 lines and
    // room for 4, rows 0 and 1 are hidden and rows 2 to 5 show.
    const int fitting = qMax(1, CLIENT_HEIGHT / ROW_HEIGHT);
    for (int row = 0; row < lines; ++row)
        DrawGrid->setRowHidden(row, row < lines - fitting);
    DrawGrid->setCurrentCell(lines - 1, 0);
    DrawGrid->repaint();
}

// Changes the picture of the newest line only, so a check calls it after its drawText. The test
// for an empty list is needed because last() must not be called on one.
void TVerifyParamForm::drawImage(int index)
{
    if (m_linePictures.isEmpty())
        return;
    m_linePictures.last() = QString::number(index);
    DrawGrid->repaint();
}

void TVerifyParamForm::DrawGridDrawCell(QObject *, int column, int row,
                                        const QRect &rectangle)
{
    drawData(column, row, rectangle);
}

void TVerifyParamForm::drawData(int column, int row, const QRect &rectangle)
{
    // The grid's first row exists before any text does, so a row without a line is skipped here.
    // m_canvas is set only while CCellPainter paints.
    if (!m_canvas || column < 0 || row < 0 || row >= m_lineTexts.size())
        return;
    m_canvas->save();
    m_canvas->fillRect(rectangle, Qt::white);
    if (column == 0) {
        // Puts the fixed width back if it was changed; comparing first avoids setting it again on
        // each paint.
        if (DrawGrid->columnWidth(0) != TEXT_COLUMN_WIDTH)
            DrawGrid->setColumnWidth(0, TEXT_COLUMN_WIDTH);
        m_canvas->setPen(TEXT_COLOR);
        m_canvas->drawText(rectangle.adjusted(TEXT_LEFT, TEXT_TOP, 0, 0),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                           m_lineTexts.at(row));
    } else if (column == 1) {
        if (DrawGrid->columnWidth(1) != PICTURE_COLUMN_WIDTH)
            DrawGrid->setColumnWidth(1, PICTURE_COLUMN_WIDTH);
        bool isNumber = false;
        // value() gives an empty string for a missing row, which toInt reports as no number.
        // Together with the range test this leaves the cell white when there is no picture for it.
        const int picture = m_linePictures.value(row).toInt(&isNumber);
        if (isNumber && picture >= 0 && picture < ImageList.size())
            m_canvas->drawPixmap(rectangle.topLeft(),
                                 ImageList.at(picture).pixmap(PICTURE_SIZE, PICTURE_SIZE));
    }
    // Undoes the pen change, as the same painter goes on to the grid's other cells.
    m_canvas->restore();
}
