/*
 * Composes the article number of a device from five lists and stores it together with its logic
 * code. FormShow selects the stored article in the lists; a choice in any list runs CBSeriesClick,
 * which looks the composed article up in the device catalogue, updates the info box and writes the
 * result. An unknown article is stored as an empty one with the unknown code. For series 80 the
 * motor data is first converted to the layout of the new device by way of a temporary data set. So
 * that this still works after an unknown article, the page remembers the last logic code with a
 * known layout and the write count belonging to it.
 */
#include "TFormBasicDevice.h"

#include "CUnmarkedRefill.h"
#include "TRoundRectShape.h"

#include "CAdvData.h"
#include "CBaseData.h"
#include "CCustomData.h"
#include "NSTypeDef.h"

#include "CMainFormMessages.h"

#include "CEditValue.h"
#include "CUserLevel.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include <iterator>
#include <utility>

using namespace NSDataConst;

namespace
{
// Mask for the low byte of the run-time language value; higher bits are dropped before the cast.
constexpr int LANGUAGE_BYTE = 0xFF;
constexpr int SERIES_80 = 80;                       ///< only its types carry motor data over
constexpr int DEVELOPMENT_OFFER = 3;                ///< run-time value 37 at level 10 and above
// User level given to the temporary data sets in _carryMotorData.
constexpr EUserLevel TEMPORARY_DATA_LEVEL = 10;

// Each list starts with an empty item, so an article field without text selects item 0. That
// differs from index -1, which means that the list does not hold the text at all.
const QStringList SERIES_ITEMS = {QString(), QStringLiteral("80"), QStringLiteral("81"),
                                  QStringLiteral("82")};
const QStringList TYPE_ITEMS = {QString(),          QStringLiteral("00"), QStringLiteral("10"),
                                QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("70"),
                                QStringLiteral("71"), QStringLiteral("72")};
const QStringList LETTER_ITEMS = {QString(), QStringLiteral("A"), QStringLiteral("B"),
                                  QStringLiteral("X"), QStringLiteral("Y")};
const QStringList SUFFIX_ITEMS = {QString(), QStringLiteral("A"), QStringLiteral("2")};
const QString VARIANT_DC = QStringLiteral("DC");
constexpr int VARIANT_NUMBERED_LAST = 14;           ///< "00" to "14"

// Device types in the order of their texts 1 to 8 of section "Types".
constexpr EDeviceType TYPE_TEXT_ORDER[] = {
    E_DEVICE_80_50, E_DEVICE_80_30, E_DEVICE_80_70, E_DEVICE_80_71,
    E_DEVICE_80_31, E_DEVICE_81_10, E_DEVICE_82_10, E_DEVICE_80_99,
};
// Used for any logic code missing from the table above, which is why the texts of the table start
// at 1.
constexpr unsigned TEXT_OTHER_TYPE = 0;

// Texts of section "Volts".
constexpr unsigned VOLTS_NONE = 0;
// The values are text positions in the section, so their order is fixed by the text file. Letters
// X and Y have a second text for suffix A; A and B have one text each.
constexpr unsigned VOLTS_A = 1;
constexpr unsigned VOLTS_B = 2;
constexpr unsigned VOLTS_X = 3;
constexpr unsigned VOLTS_X_SUFFIX_A = 4;
constexpr unsigned VOLTS_Y = 5;
constexpr unsigned VOLTS_Y_SUFFIX_A = 6;

constexpr const char *CURRENT_PATTERN = "0.0";
constexpr const char *POWER_PATTERN = "0.0#";
constexpr const char *DCLINK_PATTERN = "0";

// Fixed captions of the design.
constexpr const char *CUSTOMER_CAPTION = "V";
constexpr const char *OTHERS_CAPTION = "xx";
constexpr const char *INFO_CAPTION = "Info";

constexpr int PAGE_MARGIN = 8;
constexpr int PANEL_SPACING = 10;
constexpr int CONTENT_MARGIN = 12;
constexpr int ROW_SPACING = 6;
constexpr int TITLE_PADDING = 3;
constexpr int SHAPE_PADDING = 10;

QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption = QString())
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The help number is attached here, so each list made by this function has one from the start.
QComboBox *makeCombo(QWidget *parent, const char *name, int helpContext)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    TBasePageFrame::setHelpContext(combo, helpContext);
    return combo;
}

/// The first item equal to the text without regard to case; -1 for none.
int itemOf(const QComboBox *combo, const QString &text)
{
    // Case is ignored, so a stored "dc" finds the item "DC". Empty text is compared like any other
    // and finds the empty item.
    for (int index = 0; index < combo->count(); ++index) {
        if (combo->itemText(index).compare(text, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

bool sameText(const QString &text, const char *other)
{
    return text.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}
} // namespace

// The data set must not be null: the constructor already reads and writes it, and no method of
// this page tests the pointer. Creating the page also sets the modified value of the set to 0.
TFormBasicDevice::TFormBasicDevice(QWidget *owner, CCustomData *data)
    : TBaseFormParam(owner)
    , m_data(data)
{
    setObjectName(QStringLiteral("FormBasicDevice"));
    CUserLevel::setTag(this, FORM_TAG);
    _buildControls();
    // The lists have to be filled before changeFormTextFile, which may append the development item
    // behind the regular ones.
    _fillCombos();
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    (void)m_data->setData(E_WDU_MODIFIED, CEditValue(0));
    setBackGroundPanel(FillTabSheetArticle);
    setBackPanel(BackPanelDevice);
    setBackPanel(PanelInfo2Back);
    setSectionTitle(DeviceTitle);
    setSectionTitle(LMDPanelFill2);
}

TFormBasicDevice::~TFormBasicDevice() = default;

void TFormBasicDevice::_buildControls()
{
    auto *background = new QVBoxLayout(PanelBackGround);
    background->setContentsMargins(0, 0, 0, 0);
    FillTabSheetArticle = new QFrame(PanelBackGround);
    FillTabSheetArticle->setObjectName(QStringLiteral("FillTabSheetArticle"));
    background->addWidget(FillTabSheetArticle);

    auto *page = new QVBoxLayout(FillTabSheetArticle);
    page->setContentsMargins(PAGE_MARGIN, PAGE_MARGIN, PAGE_MARGIN, PAGE_MARGIN);
    page->setSpacing(PANEL_SPACING);
    BackPanelDevice = new QFrame(FillTabSheetArticle);
    BackPanelDevice->setObjectName(QStringLiteral("BackPanelDevice"));
    CUserLevel::setTag(BackPanelDevice, PANEL_TAG);
    _buildArticleSelection(BackPanelDevice);
    page->addWidget(BackPanelDevice);
    PanelInfo2Back = new QFrame(FillTabSheetArticle);
    PanelInfo2Back->setObjectName(QStringLiteral("PanelInfo2Back"));
    CUserLevel::setTag(PanelInfo2Back, PANEL_TAG);
    _buildInfoBox(PanelInfo2Back);
    page->addWidget(PanelInfo2Back);
    // Keeps both panels at the top when the page is higher than they need.
    page->addStretch(1);
}

void TFormBasicDevice::_buildArticleSelection(QFrame *parent)
{
    auto *panel = new QVBoxLayout(parent);
    panel->setContentsMargins(1, 1, 1, CONTENT_MARGIN);     // the title inside the border
    panel->setSpacing(CONTENT_MARGIN);
    DeviceTitle = makeLabel(parent, "DeviceTitle");
    DeviceTitle->setContentsMargins(TITLE_PADDING, TITLE_PADDING, TITLE_PADDING,
                                    TITLE_PADDING);
    panel->addWidget(DeviceTitle);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(CONTENT_MARGIN, 0, CONTENT_MARGIN, 0);
    row->setSpacing(ROW_SPACING);
    panel->addLayout(row);
    // The group is fixed text and not a list; _buildtAdvArticleNumber puts the same constant into
    // the article.
    LWdu = makeLabel(parent, "LWdu", QString::fromLatin1(ARTICLE_GROUP));
    row->addWidget(LWdu);
    CBSeries = makeCombo(parent, "CBSeries", HELP_SERIES);
    CBLogic = makeCombo(parent, "CBLogic", HELP_TYPE);
    CBPower = makeCombo(parent, "CBPower", HELP_VARIANT);
    CBDCLink = makeCombo(parent, "CBDCLink", HELP_LETTER);
    CBDCLogic = makeCombo(parent, "CBDCLogic", HELP_SUFFIX);
    for (QComboBox *combo : {CBSeries, CBLogic, CBPower, CBDCLink, CBDCLogic}) {
        row->addWidget(combo);
        // The activated signal comes from a choice by the user and not from setCurrentIndex, so
        // filling the lists or selecting the stored article does not start a write. It also comes
        // when the user picks the current item again.
        connect(combo, &QComboBox::activated, this, &TFormBasicDevice::CBSeriesClick);
    }
    // This caption and the next are decoration after the lists; neither enters the composed
    // article.
    LCustomer = makeLabel(parent, "LCustomer", QString::fromLatin1(CUSTOMER_CAPTION));
    row->addWidget(LCustomer);
    LOthers = makeLabel(parent, "LOthers", QString::fromLatin1(OTHERS_CAPTION));
    row->addWidget(LOthers);
    row->addStretch(1);
}

void TFormBasicDevice::_buildInfoBox(QFrame *parent)
{
    auto *panel = new QVBoxLayout(parent);
    panel->setContentsMargins(1, 1, 1, CONTENT_MARGIN);
    panel->setSpacing(CONTENT_MARGIN);
    LMDPanelFill2 = makeLabel(parent, "LMDPanelFill2", QString::fromLatin1(INFO_CAPTION));
    LMDPanelFill2->setContentsMargins(TITLE_PADDING, TITLE_PADDING, TITLE_PADDING,
                                      TITLE_PADDING);
    panel->addWidget(LMDPanelFill2);

    auto *shapes = new QVBoxLayout;
    shapes->setContentsMargins(CONTENT_MARGIN, 0, CONTENT_MARGIN, 0);
    shapes->setSpacing(ROW_SPACING);
    panel->addLayout(shapes);
    // Makes one rounded frame in the info box and returns it with its inner layout, so the labels
    // can be created as children of the frame and added in one go. The vertical padding is half
    // the horizontal one, 5 against 10.
    const auto shape = [parent, shapes](const char *name) {
        auto *frame = new TRoundRectShape(parent);
        frame->setObjectName(QString::fromLatin1(name));
        shapes->addWidget(frame);
        auto *lines = new QVBoxLayout(frame);
        lines->setContentsMargins(SHAPE_PADDING, SHAPE_PADDING / 2, SHAPE_PADDING,
                                  SHAPE_PADDING / 2);
        return std::pair{frame, lines};
    };
    const auto [texts, textLines] = shape("ShapeInfo3");
    // The members keep the frames because _setInfoLabels recolours them for known and unknown
    // articles.
    ShapeInfo3 = texts;
    LabelDeviceInfo = makeLabel(texts, "LabelDeviceInfo");
    LabelVoltageInfo = makeLabel(texts, "LabelVoltageInfo");
    for (QLabel *label : {LabelDeviceInfo, LabelVoltageInfo}) {
        label->setWordWrap(true);
        textLines->addWidget(label);
    }
    const auto [values, valueLines] = shape("ShapeInfo2");
    ShapeInfo2 = values;
    LabelCurrent2V = makeLabel(values, "LabelCurrent2V");
    LabelPower2V = makeLabel(values, "LabelPower2V");
    LabelSerial2V = makeLabel(values, "LabelSerial2V");
    for (QLabel *label : {LabelCurrent2V, LabelPower2V, LabelSerial2V})
        valueLines->addWidget(label);
}

void TFormBasicDevice::_fillCombos()
{
    CBSeries->addItems(SERIES_ITEMS);
    CBLogic->addItems(TYPE_ITEMS);
    QStringList variants = {QString(), QStringLiteral("3"), QStringLiteral("4")};
    // Padded to two digits: 0 gives "00", 7 gives "07" and 14 gives "14". With the empty item,
    // "3", "4" and "DC" the list has 19 items.
    for (int variant = 0; variant <= VARIANT_NUMBERED_LAST; ++variant)
        variants << QStringLiteral("%1").arg(variant, 2, 10, QLatin1Char('0'));
    variants << VARIANT_DC;
    CBPower->addItems(variants);
    CBDCLink->addItems(LETTER_ITEMS);
    CBDCLogic->addItems(SUFFIX_ITEMS);
    // Qt selects the first item when items are added to an empty list. Setting -1 undoes that, so
    // the lists count as unselected until FormShow has read the stored article.
    for (QComboBox *combo : {CBSeries, CBLogic, CBPower, CBDCLink, CBDCLogic})
        combo->setCurrentIndex(-1);
}

int TFormBasicDevice::changeFormTextFile(EGLanguage language)
{
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    const QString main = QString::fromLatin1(SECTION_MAIN);
    PanelFormTitle->setText(getFormText(main, TEXT_TITLE));
    DeviceTitle->setText(getFormText(main, TEXT_ARTICLE_TITLE));
    // Runs on each language load; the items are added once because _addDevelopmentItems looks for
    // them first.
    if (m_data->getRntData(E_RNT_DEVICE_TYPE_OFFER).getInt() == DEVELOPMENT_OFFER)
        _addDevelopmentItems();
    // Empty until an article has been shown for the first time; the call in the constructor
    // therefore skips this.
    if (m_infoArticle)
        (void)_setInfoLabels(*m_infoArticle);       // its texts in the new language
    setFontCharset(this, _dataLanguage());
    return 0;
}

void TFormBasicDevice::_addDevelopmentItems()
{
    const QString item = QString::fromLatin1(DEVELOPMENT_ITEM);
    for (QComboBox *combo : {CBLogic, CBPower}) {
        if (itemOf(combo, item) < 0)
            combo->addItem(item);
    }
}

void TFormBasicDevice::showEvent(QShowEvent *event)
{
    // The base class handles the event first; the lists are filled after it.
    TBaseFormParam::showEvent(event);
    FormShow();
}

void TFormBasicDevice::FormShow()
{
    // Created before any other step, so the whole refill runs within its lifetime.
    const CUnmarkedRefill refill(m_data);
    const CArticleNum stored(m_data->getData(E_WDUGL_CODE_ART_NUMBER).getText());
    CArticleNum article(stored.getArtStr());
    // First the stored article sets the lists, then the lists are read back into the article, so
    // the info box describes what the lists show. Where that reading stops at a list without a
    // selection, the stored fields remain.
    _selectArticle(article);
    (void)_buildtAdvArticleNumber(article);
    (void)_setInfoLabels(article);
    // Reads the current logic code without writing it, so that a later click still knows in which
    // layout the motor data lies.
    _rememberLayout();
    setFontCharset(this, _dataLanguage());
}

void TFormBasicDevice::_selectArticle(const CArticleNum &article)
{
    const std::pair<QComboBox *, QString> fields[] = {
        {CBSeries, article.getSeries()}, {CBLogic, article.getType()},
        {CBPower, article.getVariant()}, {CBDCLink, article.getLetter()},
        {CBDCLogic, article.getSuffix()},
    };
    // A text that a list does not hold, such as type "31" with the entries of TYPE_ITEMS alone,
    // gives -1 and clears the selection.
    for (const auto &[combo, field] : fields)
        combo->setCurrentIndex(itemOf(combo, field));
}

int TFormBasicDevice::_buildtAdvArticleNumber(CArticleNum &article) const
{
    using FSetField = void (CArticleNum::*)(const QString &);
    // Pairs each list with the setter of its article field. The order matters, because the loop
    // ends at the first list without a selection.
    const std::pair<const QComboBox *, FSetField> fields[] = {
        {CBSeries, &CArticleNum::setSeries}, {CBLogic, &CArticleNum::setType},
        {CBPower, &CArticleNum::setVariant}, {CBDCLink, &CArticleNum::setLetter},
        {CBDCLogic, &CArticleNum::setSuffix},
    };
    article.setGroup(QString::fromLatin1(ARTICLE_GROUP));
    // Returns 1 at the first unselected list. If CBPower has no selection, group, series and type
    // are already replaced, while variant, letter and suffix keep what the caller's article held;
    // callers therefore pass one filled from the stored number.
    for (const auto &[combo, setField] : fields) {
        if (combo->currentIndex() < 0)
            return 1;
        (article.*setField)(combo->currentText());
    }
    return 0;
}

CArticleNum TFormBasicDevice::_composedArticle() const
{
    // a list without a selection (a stored type the lists do not offer, say) keeps the stored
    // article's field, so a click elsewhere never wipes the device of the data set
    const CArticleNum stored(m_data->getData(E_WDUGL_CODE_ART_NUMBER).getText());
    CArticleNum article(stored.getArtStr());
    (void)_buildtAdvArticleNumber(article);
    return article;
}

int TFormBasicDevice::_setInfoLabels(const CArticleNum &article)
{
    // Kept so that changeFormTextFile can write the labels again in another language. That call
    // passes the kept article itself, so this may be an assignment to itself.
    m_infoArticle = article;
    NSTypeDef::sDevData device;
    // The result of the lookup sets the colours here and is also the return value, by which the
    // click handling decides whether the article may be stored.
    const bool known = m_data->getDeviceData(article.getDotArticle(), device) == 0;
    ShapeInfo2->setColors(known ? KNOWN_VALUES_BRUSH : UNKNOWN_BRUSH,
                          known ? KNOWN_PEN : UNKNOWN_PEN);
    ShapeInfo3->setColors(known ? KNOWN_TEXTS_BRUSH : UNKNOWN_BRUSH,
                          known ? KNOWN_PEN : UNKNOWN_PEN);

    const QString ampere = getFormText(QString::fromLatin1(SECTION_UNIT), UNIT_CURRENT);
    const QString current = QString::fromLatin1(CURRENT_PATTERN);
    // One line holds both currents, currentS1 before the slash and currentPeak after it, each with
    // its unit.
    LabelCurrent2V->setText(formatFloat(current, device.currentS1) + u' ' + ampere + u'/'
                            + formatFloat(current, device.currentPeak) + u' ' + ampere);
    LabelPower2V->setText(formatFloat(QString::fromLatin1(POWER_PATTERN), device.power) + u' '
                          + QString::fromLatin1(POWER_UNIT));
    // The type is derived from the article passed in and not from the stored logic code, because
    // this runs before the new code is written.
    LabelDeviceInfo->setText(_deviceTypeName(CBaseData::getDeviceType(article)));
    LabelVoltageInfo->setText(
        getFormText(QString::fromLatin1(SECTION_VOLTS), voltageClassText(article)));
    LabelSerial2V->setText(article.getNoDotArticle());
    return known ? 0 : 1;
}

void TFormBasicDevice::CBSeriesClick()
{
    // An empty series converts to 0 and so skips the conversion, as do series 81 and 82. Their
    // motor data is not touched here.
    if (CBSeries->currentText().toInt() == SERIES_80) {
        const CArticleNum article = _composedArticle();
        if (_setInfoLabels(article) == 0)
            _carryMotorData(article);
    }
    // Runs for every series, and after a conversion for a second time, so the article and code
    // chosen in the lists are written once more after the values were copied back.
    _buildAndShowDev();
}

void TFormBasicDevice::_buildAndShowDev()
{
    const CArticleNum article = _composedArticle();
    // Has to come before the writes below: they change the logic code and with it the layout that
    // could still be read here.
    _rememberLayout();
    // Asked before the page writes the code itself, since that write changes the count on which
    // the answer depends.
    const bool layoutKnown = _layoutRemembered();
    if (_setInfoLabels(article) == 0) {
        (void)m_data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(article.getDotArticle()));
        (void)m_data->setData(E_WDU_LOGIC_CODE,
                              CEditValue(CBaseData::getLogicCodeID(article.getType(),
                                                                   article.getSeries())));
        // The new code is now stored, so the remembered code moves on to it, provided its layout
        // is known.
        _rememberLayout();
        // Sent only for an article found in the catalogue; the other branch sends no message.
        sendMessage(CMainFormMessages::WM_DATA_CHANGED, 0, 0);
    } else {
        (void)m_data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(CArticleNum().getDotArticle()));
        (void)m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_UNKNOWN)));
        // Takes over the new count but leaves m_layoutCode alone. If the count goes from 7 to 8 by
        // this write, the remembered value becomes 8 as well, and _layoutRemembered still accepts
        // the old code. If nothing valid was remembered before, the count is left as it is.
        if (layoutKnown)
            m_layoutCodeWrites = m_data->logicCodeWrites();     // its own write: layout kept
    }
    // Both outcomes have changed the data set, so both mark it.
    markModified(m_data);
}

void TFormBasicDevice::_carryMotorData(const CArticleNum &article)
{
    // True when the code in the data set names a layout itself. After an unknown article it does
    // not, and the remembered code has to serve.
    const bool inKnownLayout = m_data->getProtocolFromCode() != CAdvData::PROTOCOL_UNKNOWN;
    if (!inKnownLayout && !_layoutRemembered())
        return;                             // nothing tells their layout: they stay as they are
    EUserLevel level = TEMPORARY_DATA_LEVEL;
    // Receives the new article and logic code before any value, so the values copied in afterwards
    // meet the layout of the new device. The first argument of copyData is the target, the second
    // the source.
    CCustomData converted(level);
    (void)converted.setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(article.getDotArticle()));
    (void)converted.setData(E_WDU_LOGIC_CODE,
                            CEditValue(CBaseData::getLogicCodeID(article.getType(),
                                                                 article.getSeries())));
    // The usual case takes one copy. The other needs a second temporary set, because the old code
    // has to be put beside the values and m_data itself should not be changed for that.
    if (inKnownLayout) {
        (void)CCustomData::copyData(&converted, m_data);
    } else {
        // after an article the catalogue did not know: the values as they are, read in the
        // layout of the last known code
        CCustomData source(level);          // no code either, so every value is copied
        (void)CCustomData::copyData(&source, m_data);
        (void)source.setData(E_WDU_LOGIC_CODE, CEditValue(m_layoutCode));
        (void)CCustomData::copyData(&converted, &source);
    }
    // Must stand between the two copies. It replaces the logic code in m_data, so the old values
    // have to be in the temporary set by now, and the copy back needs the new code in place. The
    // lists have not changed since, so it stores the article that was converted.
    _buildAndShowDev();
    (void)CCustomData::copyData(m_data, &converted);
}

void TFormBasicDevice::_rememberLayout()
{
    // An unknown layout leaves the last known code in place; this is what lets the motor data
    // survive a detour over an unknown article.
    if (m_data->getProtocolFromCode() == CAdvData::PROTOCOL_UNKNOWN)
        return;
    // Code and count belong together: the count shows later whether the code still describes the
    // data set.
    m_layoutCode = m_data->getData(E_WDU_LOGIC_CODE).getInt();
    m_layoutCodeWrites = m_data->logicCodeWrites();
}

bool TFormBasicDevice::_layoutRemembered() const
{
    // a code written since by anyone else came with a new, an opened or a read data set
    return m_layoutCode != E_DEVICE_UNKNOWN
           && m_layoutCodeWrites == m_data->logicCodeWrites();
}

unsigned TFormBasicDevice::deviceTypeText(int logicCode)
{
    // The position in the table plus 1 is the text number: E_DEVICE_80_50 at index 0 gives 1 and
    // E_DEVICE_80_99 at index 7 gives 8. A new type must be added at the place that matches its
    // text.
    for (unsigned text = 0; text < std::size(TYPE_TEXT_ORDER); ++text) {
        if (TYPE_TEXT_ORDER[text] == logicCode)
            return text + 1;
    }
    return TEXT_OTHER_TYPE;
}

unsigned TFormBasicDevice::voltageClassText(const CArticleNum &article)
{
    // Tested before the letter, so this device type gets the text for no voltage class whatever
    // its letter is.
    if (CBaseData::getDeviceType(article) == E_DEVICE_82_10)
        return VOLTS_NONE;
    const QString letter = article.getLetter();
    // Counts only together with X or Y: letter X with suffix A gives 4 and Y with A gives 6, while
    // letter A gives 1 with any suffix.
    const bool suffixA = sameText(article.getSuffix(), "A");
    if (sameText(letter, "A"))
        return VOLTS_A;
    if (sameText(letter, "B"))
        return VOLTS_B;
    if (sameText(letter, "X"))
        return suffixA ? VOLTS_X_SUFFIX_A : VOLTS_X;
    if (sameText(letter, "Y"))
        return suffixA ? VOLTS_Y_SUFFIX_A : VOLTS_Y;
    // Reached for an empty letter and for letters without a text of their own.
    return VOLTS_NONE;
}

QString TFormBasicDevice::_deviceTypeName(int logicCode) const
{
    return getFormText(QString::fromLatin1(SECTION_TYPES), deviceTypeText(logicCode));
}

EGLanguage TFormBasicDevice::_dataLanguage() const
{
    // The language for the font comes from the data set, whatever language the texts were loaded
    // in.
    return EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt() & LANGUAGE_BYTE);
}

int TFormBasicDevice::getParamExportList(QStringList *list)
{
    // The same export for callers that do not ask why it failed.
    return getParamExportList(list, nullptr);
}

// Appends the page's lines to the list and returns 1 for a null list or an article missing from
// the catalogue. The reason is optional and is written only in the second case.
int TFormBasicDevice::getParamExportList(QStringList *list, QString *reason)
{
    if (list == nullptr)
        return 1;
    const QString main = QString::fromLatin1(SECTION_MAIN);
    const QString unit = QString::fromLatin1(SECTION_UNIT);
    // The title and the device line go in before the catalogue is asked, so a caller that gets 1
    // for an unknown article still has these two lines in its list.
    list->append(exportTitleLine(getFormText(main, TEXT_TITLE)));
    const QString article = m_data->getData(E_WDUGL_CODE_ART_NUMBER).getText();
    // The type name here follows the stored logic code, unlike the info box, which derives it from
    // the article. The article number follows in brackets.
    list->append(exportValueLine(getFormText(main, TEXT_EXPORT_DEVICE),
                                 _deviceTypeName(m_data->getData(E_WDU_LOGIC_CODE).getInt()),
                                 u'(' + article + u')'));
    NSTypeDef::sDevData device;
    if (m_data->getDeviceData(article, device) != 0) {
        // The text is used as a pattern in which arg replaces the placeholder with the article
        // number.
        if (reason != nullptr)
            *reason = getFormText(main, TEXT_EXPORT_NOT_IN_CATALOGUE).arg(article);
        return 1;
    }
    // Power and link voltage come from the catalogue entry and not from the data set, so they can
    // be written only after the lookup succeeded.
    list->append(exportValueLine(getFormText(main, TEXT_EXPORT_POWER),
                                 formatFloat(QString::fromLatin1(POWER_PATTERN), device.power),
                                 getFormText(unit, UNIT_POWER)));
    list->append(exportValueLine(getFormText(main, TEXT_EXPORT_DCLINK),
                                 formatFloat(QString::fromLatin1(DCLINK_PATTERN),
                                             device.dcLinkVoltage),
                                 getFormText(unit, UNIT_VOLTAGE)));
    list->append(exportEmptyLine());
    return 0;
}
