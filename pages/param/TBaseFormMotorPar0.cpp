/*
 * Builds a motor page from a header group with the designation of one motor set and a scrolling
 * parameter table that derived pages fill through setTableRow. The column captions lie outside the
 * scroll area, so they are positioned by hand to match the grid. A resize of the viewport or the
 * grid arrives in eventFilter, which refits the grid width and then places rows and captions
 * again. On every show the sizes are scaled to the screen first, and then either the installed
 * handler or fillForm loads the data of the current set.
 */
#include "TBaseFormMotorPar0.h"

#include "TKQParamBackGrid.h"
#include "TKQStringEdit.h"

#include "CCustomData.h"
#include "NSMD_UNI.h"

#include "CEditValue.h"
#include "CUserLevel.h"

#include "NFormServices.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace
{
constexpr int LANGUAGE_BYTE = 0xFF;

constexpr int BACK_PANEL_TOP_TAG = 2210;
constexpr int LABEL_NAME_TAG = 2211;
constexpr int EDIT_NAME_TAG = 2212;
constexpr int PICTURE_TAG = 2213;
constexpr int BACK_PANEL_TABLE_TAG = 2220;

// Texts of "ParamMotor".
constexpr const char *SECTION_MAIN = "Main";
constexpr const char *SECTION_GLO_MOTOR = "GloMotorfile";
constexpr const char *SECTION_MOTOR_DATA = "MotorData";
constexpr unsigned TEXT_TITLE = 0;
constexpr unsigned TEXT_MOTOR = 1;                  // the export title: it and the set number
constexpr unsigned TEXT_HEADER_GROUP = 0;
constexpr unsigned TEXT_DESIGNATION = 2;
constexpr unsigned TEXT_TABLE = 0;
constexpr unsigned TEXT_COLUMN_NAME = 1;
constexpr unsigned TEXT_COLUMN_VALUE = 2;
constexpr unsigned TEXT_COLUMN_UNIT = 3;

constexpr int PANEL_MARGIN = 6;
constexpr int PANEL_SPACING = 6;
constexpr int GROUP_FRAME = 1;                      // the back panels' border line
constexpr int HEADER_MARGIN = 8;
constexpr int HEADER_SPACING = 10;
constexpr int TITLE_INDENT = 4;
constexpr int CELL_INSET = 2;
constexpr int LABEL_INDENT = 4;
constexpr const char *WIDEST_NAME = "MMMMMMMMMMMMMMMM";    // NAME_MAX_CHAR wide characters
const QColor SILVER(192, 192, 192);

QLabel *makeLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLabel *makeSectionTitle(QWidget *parent, const char *name, const char *designText)
{
    QLabel *title = makeLabel(parent, name);
    title->setText(QString::fromLatin1(designText));
    title->setFixedHeight(TBaseFormMotorPar0::SECTION_TITLE_HEIGHT);
    title->setIndent(TITLE_INDENT);
    return title;
}

QLabel *makeColumnCaption(QWidget *parent, const char *name, const char *designText)
{
    QLabel *caption = makeLabel(parent, name);
    caption->setText(QString::fromLatin1(designText));
    caption->setAlignment(Qt::AlignCenter);
    return caption;
}

// A motor seen from the side: a finned body on a foot, a terminal box and the shaft.
QPixmap motorPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes below are drawn in a square of 48 units whatever the pixel size: at size 24 the
    // scale is 0.5, so the foot starting at 12 begins at pixel 6.
    painter.scale(size / 48.0, size / 48.0);
    const QColor body(70, 110, 160);
    const QColor dark(30, 50, 80);
    painter.setPen(QPen(dark, 1));
    painter.setBrush(body.darker(130));
    painter.drawRect(QRectF(12, 36, 24, 5));                    // foot
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(6, 14, 32, 23), 4, 4);       // body
    painter.setPen(QPen(dark.lighter(150), 1));
    // Gives six fins, at 11, 15, 19, 23, 27 and 31; the next step, 35, is past the limit, which
    // keeps the fins inside the body that spans 6 to 38.
    for (int x = 11; x <= 33; x += 4)
        painter.drawLine(QPointF(x, 16), QPointF(x, 35));        // cooling fins
    painter.setPen(QPen(dark, 1));
    painter.setBrush(body.lighter(130));
    painter.drawRect(QRectF(16, 8, 12, 6));                     // terminal box
    painter.setBrush(QColor(170, 170, 170));
    painter.drawRect(QRectF(38, 22, 8, 6));                     // shaft
    painter.setBrush(body.darker(115));
    painter.drawRect(QRectF(3, 17, 3, 17));                     // fan cover
    return picture;
}
} // namespace

TBaseFormMotorPar0::TBaseFormMotorPar0(QWidget *owner, CCustomData *data)
    : TBaseFormParam(owner)
    , m_data(data)
{
    setObjectName(QStringLiteral("BaseFormMotorPar0"));
    _buildControls();
    // Reaches the version of this class even when a derived page overrides it, so such a page
    // loads its further texts after this constructor.
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    ScrollBox->verticalScrollBar()->setValue(0);
    setBackPanel(BackPanelTop);
    setBackPanel(BackPanelTable);
    // Comes after _buildControls because it sizes the grid, the scroll box and the table group;
    // derived pages add their rows later, and setTableRow places each one at once.
    scaleToScreen();
}

TBaseFormMotorPar0::~TBaseFormMotorPar0() = default;

void TBaseFormMotorPar0::_buildControls()
{
    auto *background = new QVBoxLayout(PanelBackGround);
    background->setContentsMargins(PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN);
    background->setSpacing(PANEL_SPACING);
    _buildHeaderGroup(background);
    _buildTableGroup(background);
    background->addStretch(0);          // the table group stops at its maximum height
}

void TBaseFormMotorPar0::_buildHeaderGroup(QVBoxLayout *background)
{
    BackPanelTop = new QFrame(PanelBackGround);
    BackPanelTop->setObjectName(QStringLiteral("BackPanelTop"));
    CUserLevel::setTag(BackPanelTop, BACK_PANEL_TOP_TAG);
    BackPanelTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    background->addWidget(BackPanelTop);

    auto *group = new QVBoxLayout(BackPanelTop);
    group->setContentsMargins(GROUP_FRAME, GROUP_FRAME, GROUP_FRAME, GROUP_FRAME);
    group->setSpacing(0);
    PanelGloMotorData = makeSectionTitle(BackPanelTop, "PanelGloMotorData", "Motor");
    setSectionTitle(PanelGloMotorData);
    group->addWidget(PanelGloMotorData);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(HEADER_MARGIN, HEADER_MARGIN / 2, HEADER_MARGIN, HEADER_MARGIN / 2);
    row->setSpacing(HEADER_SPACING);
    group->addLayout(row);
    LabelMotorBez = makeLabel(BackPanelTop, "LabelMotorBez");
    LabelMotorBez->setText(QStringLiteral("Designation"));
    CUserLevel::setTag(LabelMotorBez, LABEL_NAME_TAG);
    row->addWidget(LabelMotorBez);
    EditName = new TKQStringEdit(BackPanelTop);
    EditName->setObjectName(QStringLiteral("EditName"));
    CUserLevel::setTag(EditName, EDIT_NAME_TAG);
    EditName->SetMaxChar(NAME_MAX_CHAR);
    // Sized for the widest text the edit accepts, plus 20 pixels of room, so that a full
    // designation is visible without scrolling.
    EditName->setFixedWidth(QFontMetrics(EditName->font())
                                .horizontalAdvance(QString::fromLatin1(WIDEST_NAME))
                            + 2 * HEADER_SPACING);
    connect(EditName, &TKQStringEdit::OnStringChanged, this,
            &TBaseFormMotorPar0::EditNameStringChanged);
    row->addWidget(EditName);
    row->addStretch(1);
    LMDNImage1 = makeLabel(BackPanelTop, "LMDNImage1");
    CUserLevel::setTag(LMDNImage1, PICTURE_TAG);
    LMDNImage1->setFixedSize(PICTURE_SIZE, PICTURE_SIZE);
    LMDNImage1->setScaledContents(true);
    LMDNImage1->setPixmap(motorPicture(PICTURE_SIZE));
    row->addWidget(LMDNImage1);
}

void TBaseFormMotorPar0::_buildTableGroup(QVBoxLayout *background)
{
    BackPanelTable = new QFrame(PanelBackGround);
    BackPanelTable->setObjectName(QStringLiteral("BackPanelTable"));
    CUserLevel::setTag(BackPanelTable, BACK_PANEL_TABLE_TAG);
    // Together with the stretch of 1 this gives the table group the free height of the page, up to
    // the maximum that scaleToScreen sets, while the header group keeps its own height.
    BackPanelTable->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    background->addWidget(BackPanelTable, 1);

    auto *group = new QVBoxLayout(BackPanelTable);
    group->setContentsMargins(GROUP_FRAME, GROUP_FRAME, GROUP_FRAME, GROUP_FRAME);
    group->setSpacing(0);
    PanelMotorParam = makeSectionTitle(BackPanelTable, "PanelMotorParam", "Motor parameters");
    setSectionTitle(PanelMotorParam);
    group->addWidget(PanelMotorParam);

    PanelTableHeader = new QFrame(BackPanelTable);
    PanelTableHeader->setObjectName(QStringLiteral("PanelTableHeader"));
    PanelTableHeader->setFixedHeight(TABLE_HEADER_HEIGHT);
    // Without this a child widget does not paint its palette's window color, and the silver set
    // below would not show.
    PanelTableHeader->setAutoFillBackground(true);
    QPalette silver = PanelTableHeader->palette();
    silver.setColor(QPalette::Window, SILVER);
    silver.setColor(QPalette::WindowText, Qt::black);
    PanelTableHeader->setPalette(silver);
    group->addWidget(PanelTableHeader);
    // The captions are in no layout; FormResize sets their geometry from the column widths of the
    // grid.
    LabelTopLeft = makeColumnCaption(PanelTableHeader, "LabelTopLeft", "Parameter");
    LabelTopMiddle = makeColumnCaption(PanelTableHeader, "LabelTopMiddle", "Value");
    LabelTopRight = makeColumnCaption(PanelTableHeader, "LabelTopRight", "Unit");

    ScrollBox = new QScrollArea(BackPanelTable);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox->setWidgetResizable(false);     // the grid keeps the height of its rows
    group->addWidget(ScrollBox, 1);

    BackGrid = new TKQParamBackGrid;
    BackGrid->setObjectName(QStringLiteral("BackGrid"));
    BackGrid->SetFixedRow(false);
    BackGrid->SetRows(GRID_ROWS);
    ScrollBox->setWidget(BackGrid);

    // Both filters are needed: the viewport reports wheel turns and the width on offer, the grid
    // reports its own new width once it has been resized.
    ScrollBox->viewport()->installEventFilter(this);
    BackGrid->installEventFilter(this);
}

// Returns 1 before anything is changed when the text file cannot be loaded, so the page keeps its
// former texts. May be called again at any time after _buildControls to change the language.
int TBaseFormMotorPar0::changeFormTextFile(EGLanguage language)
{
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    const QString main = QString::fromLatin1(SECTION_MAIN);
    const QString motor = QString::fromLatin1(SECTION_GLO_MOTOR);
    const QString table = QString::fromLatin1(SECTION_MOTOR_DATA);
    PanelFormTitle->setText(getFormText(main, TEXT_TITLE));
    PanelGloMotorData->setText(getFormText(motor, TEXT_HEADER_GROUP));
    PanelMotorParam->setText(getFormText(table, TEXT_TABLE));
    LabelTopLeft->setText(getFormText(table, TEXT_COLUMN_NAME));
    LabelTopMiddle->setText(getFormText(table, TEXT_COLUMN_VALUE));
    LabelTopRight->setText(getFormText(table, TEXT_COLUMN_UNIT));
    LabelMotorBez->setText(getFormText(motor, TEXT_DESIGNATION));
    setHelpContext(EditName, HELP_NAME);
    setFontCharset(this, shownLanguage());
    return 0;
}

EGLanguage TBaseFormMotorPar0::shownLanguage() const
{
    // Only the low byte of the stored value is the language: 0x0102 gives 2. Without a data set
    // the language of the options applies.
    return m_data ? EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt() & LANGUAGE_BYTE)
                  : LANGUAGE_OF_OPTIONS;
}

// Loads only the designation, from the set chosen last with setMotorNum; without a data set the
// edit keeps its text.
void TBaseFormMotorPar0::fillForm()
{
    if (m_data)
        EditName->SetString(m_data->getUniData(NSMD_UNI::NAME, m_motorNum).getText());
}

bool TBaseFormMotorPar0::isDevClass()
{
    return m_data
           && m_data->getData(E_WDU_LOGIC_CODE).getInt() == NSDataConst::E_DEVICE_80_99;
}

int TBaseFormMotorPar0::getParamExtendedExpList(QStringList *)
{
    return 0;
}

int TBaseFormMotorPar0::setMotorNum(int motorNum)
{
    // Sets count from 0, and a number outside the range is refused with 1 while the former set
    // stays current. The controls are not refilled here, so fillForm has to follow before the page
    // shows the new set.
    if (motorNum < 0 || motorNum >= MOTOR_SETS)
        return 1;
    m_motorNum = motorNum;
    return 0;
}

// Appends the title and the designation, then lets getParamExtendedExpList add the rows of the
// page. The title counts from 1, so set 0 is exported as number 1. Returns 1 with nothing appended
// when the list or the data set is missing.
int TBaseFormMotorPar0::getParamExportList(QStringList *list)
{
    if (!list || !m_data)
        return 1;
    *list << exportTitleLine(getFormText(QString::fromLatin1(SECTION_MAIN), TEXT_MOTOR) + u' '
                             + QString::number(m_motorNum + 1))
          << exportTextLine(getFormText(QString::fromLatin1(SECTION_GLO_MOTOR), TEXT_DESIGNATION)
                                + u':',
                            m_data->getUniData(NSMD_UNI::NAME, m_motorNum).getText());
    // Either protection, with any value but 0, ends the export after the two lines already
    // appended; this counts as success, so the caller gets 0 and a shorter list.
    if (_protection(E_WDU_KNOWHOW_PROTECTION) != 0 || _protection(E_WDU_PROTECTION_ACTIVE) != 0)
        return 0;
    return getParamExtendedExpList(list);
}

int TBaseFormMotorPar0::_protection(CWduData id) const
{
    // A missing data set reads as 0, which the callers treat as not protected.
    return m_data ? m_data->getData(id).getInt() : 0;
}

void TBaseFormMotorPar0::setOnShow(std::function<void()> handler)
{
    m_onShow = std::move(handler);
}

// Does nothing when no handler is installed; unlike DoShow it does not fall back to fillForm.
void TBaseFormMotorPar0::callOnShow()
{
    if (m_onShow)
        m_onShow();
}

// Converts the design sizes to the resolution of the screen and may be repeated, since it starts
// from the design constants each time and not from the current sizes. The order matters: the grid
// is widened first, then takes its column widths, and the final fit places rows and captions by
// them.
void TBaseFormMotorPar0::scaleToScreen()
{
    const int ppi = PixelsPerInch();
    const int first = NFormServices::dpiCorrected(GRID_FIRST_COLUMN, ppi);
    const int last = NFormServices::dpiCorrected(GRID_LAST_COLUMN, ppi);
    const int middle = NFormServices::dpiCorrected(GRID_MIDDLE_COLUMN_MIN, ppi);
    // the grid takes a column width only while it is wider than its columns
    BackGrid->resize(std::max(BackGrid->width(), first + last + middle), BackGrid->height());
    BackGrid->SetFirstColumnWidth(first);
    BackGrid->SetLastColumnWidth(last);
    BackGrid->SetRowHeight(NFormServices::dpiCorrected(GRID_ROW_HEIGHT, ppi));
    // The width of the scroll bar is added so that the unit column stays uncovered when the bar
    // appears; there is no horizontal bar to reach it with.
    ScrollBox->setMinimumWidth(first + last + middle
                               + ScrollBox->verticalScrollBar()->sizeHint().width());
    // This is a whole-number division: one and a half times the design resolution still gives 1,
    // twice gives 2. Below the design resolution it gives 0, which the maximum below raises to 1
    // so that the table cannot shrink to nothing.
    const int factor = ppi / NFormServices::DESIGN_PIXELS_PER_INCH;
    BackPanelTable->setMaximumHeight(m_tableMaxHeight * std::max(factor, 1));
    _fitGridWidth();
}

void TBaseFormMotorPar0::setTableMaxHeight(int designHeight)
{
    m_tableMaxHeight = designHeight;
    scaleToScreen();
}

// Puts up to three controls into one row of the grid, counted from 0; a null pointer leaves its
// cell empty. The row is remembered so that each later resize can place it again.
void TBaseFormMotorPar0::setTableRow(int row, QWidget *label, QWidget *value, QWidget *unit)
{
    for (QWidget *control : {label, value, unit}) {
        if (control) {
            // Changing the parent hides a widget in Qt, so each control has to be shown again
            // afterwards.
            control->setParent(BackGrid);
            control->show();
        }
    }
    // Only plain labels take the indent; a control of another class in these columns is left as it
    // is.
    for (QWidget *control : {label, unit}) {
        if (auto *text = qobject_cast<QLabel *>(control))
            text->setIndent(LABEL_INDENT);
    }
    m_tableRows.push_back(sTableRow{.row = row, .label = label, .value = value, .unit = unit});
    _placeTableRow(m_tableRows.back());
}

void TBaseFormMotorPar0::_fitGridWidth()
{
    const int columns = BackGrid->FirstColumnWidth() + BackGrid->LastColumnWidth()
                        + NFormServices::dpiCorrected(GRID_MIDDLE_COLUMN_MIN, PixelsPerInch());
    // The grid fills the viewport but never gets narrower than its columns: with columns of 400 in
    // total, a viewport of 500 gives 500 and one of 300 gives 400.
    const int shown = std::max(ScrollBox->viewport()->width(), columns);
    // An unchanged size raises no resize event, so the rows have to be placed directly in that
    // case; otherwise the column widths just set would not reach them.
    if (BackGrid->width() != shown)
        BackGrid->resize(shown, BackGrid->height());     // its resize places the rows
    else
        _placeTableRows();
}

void TBaseFormMotorPar0::_placeTableRows()
{
    for (const sTableRow &row : m_tableRows)
        _placeTableRow(row);
    // The captions depend on the same column widths as the rows, so they move along with them.
    FormResize();
}

// Works out the cells from the current grid. With a row height of 20, row 2 starts at 41 and is 19
// high, which leaves one pixel free between rows. With a grid 400 wide, a first column of 150 and
// a last one of 60, the unit column starts at 340 and the value gets 340 - 150 - 4 = 186 pixels.
void TBaseFormMotorPar0::_placeTableRow(const sTableRow &row) const
{
    const int first = BackGrid->FirstColumnWidth();
    const int last = BackGrid->LastColumnWidth();
    const int rowHeight = BackGrid->GetRowHeight();
    const int top = row.row * rowHeight + 1;
    const int height = rowHeight - 1;
    const int unitLeft = BackGrid->width() - last;
    if (row.label)
        row.label->setGeometry(CELL_INSET, top, first - 2 * CELL_INSET, height);
    if (row.value) {
        // A control with a smaller maximum width keeps that width and stays at the left of its
        // cell.
        const int width = std::min(unitLeft - first - 2 * CELL_INSET, row.value->maximumWidth());
        row.value->setGeometry(first + CELL_INSET, top, width, height);
    }
    if (row.unit)
        row.unit->setGeometry(unitLeft + CELL_INSET, top, last - 2 * CELL_INSET, height);
}

void TBaseFormMotorPar0::FormResize()
{
    // The grid sits inside the scroll area and the captions inside the header, so the grid's left
    // edge is first converted to the header's coordinates. With a grid 400 wide and outer columns
    // of 150 and 60, the middle caption starts 150 from that edge and is 190 wide.
    const int gridLeft = BackGrid->mapTo(BackPanelTable, QPoint(0, 0)).x() - PanelTableHeader->x();
    const int first = BackGrid->FirstColumnWidth();
    const int rightLeft = BackGrid->width() - BackGrid->LastColumnWidth();
    const int height = PanelTableHeader->height();
    LabelTopLeft->setGeometry(gridLeft, 0, first, height);
    LabelTopMiddle->setGeometry(gridLeft + first, 0, rightLeft - first, height);
    LabelTopRight->setGeometry(gridLeft + rightLeft, 0, BackGrid->LastColumnWidth(), height);
}

// Stores each change at once in the set chosen with setMotorNum, so the set must be switched
// before its designation is edited. Without a data set the input is dropped.
void TBaseFormMotorPar0::EditNameStringChanged(TKQStringEdit *, const QString &text)
{
    if (!m_data)
        return;
    (void)m_data->setUniData(NSMD_UNI::NAME, CEditValue(text), m_motorNum);
    markModified(m_data);                   // also when the device type keeps no name
}

bool TBaseFormMotorPar0::ScrollBoxMouseWheel(int wheelDelta)
{
    QScrollBar *bar = ScrollBox->verticalScrollBar();
    // A positive delta, the wheel turned away from the user, scrolls up: one usual notch of 120
    // moves the bar from 200 to 80, and the next stops at 0.
    bar->setValue(std::clamp(bar->value() - wheelDelta, 0, bar->maximum()));
    return true;
}

// Repeats the scaling because the screen may differ from the one at construction. The table group
// is hidden only at the exact value PROTECTION_ON, while the export already stops at any value but
// 0. An installed handler replaces fillForm, so it has to load the designation itself.
void TBaseFormMotorPar0::DoShow()
{
    scaleToScreen();
    BackPanelTable->setVisible(_protection(E_WDU_PROTECTION_ACTIVE) != PROTECTION_ON);
    if (m_onShow)
        m_onShow();
    else
        fillForm();         // the page alone shows the designation of its set, never another's
}

void TBaseFormMotorPar0::showEvent(QShowEvent *event)
{
    // The page is scaled and filled before the base class handles the event.
    DoShow();
    TBaseFormParam::showEvent(event);
}

void TBaseFormMotorPar0::resizeEvent(QResizeEvent *event)
{
    TBaseFormParam::resizeEvent(event);
    // Aligns the captions at once; the rows follow through the resize events of the viewport and
    // the grid.
    FormResize();
}

bool TBaseFormMotorPar0::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ScrollBox->viewport()) {
        if (event->type() == QEvent::Wheel) {
            auto *wheel = static_cast<QWheelEvent *>(event);
            wheel->setAccepted(ScrollBoxMouseWheel(wheel->angleDelta().y()));
            // Stops the event here, so the scroll area does not scroll a second time for the same
            // turn. Resize events, in contrast, are passed on to the base class after the refit.
            return true;
        }
        if (event->type() == QEvent::Resize)
            _fitGridWidth();
    } else if (watched == BackGrid && event->type() == QEvent::Resize) {
        _placeTableRows();
    }
    return TBaseFormParam::eventFilter(watched, event);
}
