#pragma once

#include "TBaseFormParam.h"
#include "qvnparamforms_export.h"

#include "CArticleNum.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class CCustomData;
class QComboBox;
class QFrame;
class QLabel;
class QShowEvent;
class TRoundRectShape;

// The basic-device page: the user composes the article number of the data set's device from
// its parts; the page shows what the catalogue knows of it, stores the article and its logic
// code, carries the motor data over a change of protocol and tells the main window that the
// page set may change.
class QVNPARAMFORMS_EXPORT TFormBasicDevice : public TBaseFormParam
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "ParamBasic";
    static constexpr const char *SECTION_MAIN = "Main";
    static constexpr const char *SECTION_TYPES = "Types";
    static constexpr const char *SECTION_VOLTS = "Volts";
    static constexpr const char *SECTION_UNIT = "Unit";
    static constexpr unsigned TEXT_TITLE = 0;               ///< of "Main"
    static constexpr unsigned TEXT_EXPORT_DEVICE = 5;
    static constexpr unsigned TEXT_EXPORT_POWER = 6;
    static constexpr unsigned TEXT_EXPORT_DCLINK = 7;
    static constexpr unsigned TEXT_ARTICLE_TITLE = 12;
    static constexpr unsigned TEXT_EXPORT_NOT_IN_CATALOGUE = 13;
    static constexpr unsigned UNIT_CURRENT = 0;             ///< of "Unit"
    static constexpr unsigned UNIT_VOLTAGE = 1;
    static constexpr unsigned UNIT_POWER = 2;

    static constexpr int FORM_TAG = 2000;
    static constexpr int PANEL_TAG = 2040;                  ///< both panels
    static constexpr int HELP_SERIES = 10103;
    static constexpr int HELP_TYPE = 10104;
    static constexpr int HELP_VARIANT = 10105;
    static constexpr int HELP_LETTER = 10106;
    static constexpr int HELP_SUFFIX = 10107;

    static constexpr const char *ARTICLE_GROUP = "047";
    static constexpr const char *POWER_UNIT = "kVA";        ///< the caption of the power unit
    /// The item both the type and the variant list end with where the data set offers the
    /// development device.
    static constexpr const char *DEVELOPMENT_ITEM = "99";

    /// Shape colours: catalogue entry found, and not found.
    static constexpr QColor KNOWN_VALUES_BRUSH = QColor(192, 192, 192);
    static constexpr QColor KNOWN_TEXTS_BRUSH = QColor(255, 251, 240);
    static constexpr QColor KNOWN_PEN = QColor(0, 0, 0);
    static constexpr QColor UNKNOWN_BRUSH = QColor(255, 185, 185);
    static constexpr QColor UNKNOWN_PEN = QColor(255, 0, 0);

    TFormBasicDevice(QWidget *owner, CCustomData *data);
    ~TFormBasicDevice() override;

    /// Loads "ParamBasic" in the language: captions and help numbers, and the development
    /// items where the data set offers them; 1 when it fails.
    int changeFormTextFile(EGLanguage language) override;
    /// Title and device line; power, DC-link voltage and the empty row only when the
    /// catalogue knows the stored article (0), else 1. 1 for a null list.
    int getParamExportList(QStringList *list) override;
    /// As above; reason: why the section stopped, for the user.
    int getParamExportList(QStringList *list, QString *reason);

    /// Selects the parts of the stored article and shows what the catalogue knows of it; the
    /// modified marker stays as it was.
    void FormShow();
    /// The user chose a part of the article.
    void CBSeriesClick();

    /// The text of section "Types" for a logic code: 1 to 8, 0 for any other code.
    static unsigned deviceTypeText(int logicCode);
    /// The text of section "Volts" for the article's device type, letter and suffix.
    static unsigned voltageClassText(const CArticleNum &article);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _buildControls();
    void _buildArticleSelection(QFrame *parent);
    void _buildInfoBox(QFrame *parent);
    void _fillCombos();
    void _addDevelopmentItems();
    /// Selects in each list the item of the article's field; a field not among the items
    /// leaves its list without a selection.
    void _selectArticle(const CArticleNum &article);
    /// The article of the selected parts, field by field up to the first list without a
    /// selection (1 then; the fields from it on keep what they held).
    int _buildtAdvArticleNumber(CArticleNum &article) const;
    /// The selected parts over the stored article.
    CArticleNum _composedArticle() const;
    /// Shows the catalogue's data of the article: 0 when it has an entry, 1 otherwise.
    int _setInfoLabels(const CArticleNum &article);
    /// Stores the composed article and its logic code when the catalogue knows it (and tells
    /// the main window), else the empty article with code 0; marks the data set.
    void _buildAndShowDev();
    /// Converts the motor data into the layout of the article's logic code, from the layout
    /// they are in; kept as they are while no layout is known.
    void _carryMotorData(const CArticleNum &article);
    /// Remembers the data set's logic code as the layout of its motor data when it names one.
    void _rememberLayout();
    /// A layout is remembered, and the logic code was written by no one else since.
    bool _layoutRemembered() const;
    QString _deviceTypeName(int logicCode) const;
    EGLanguage _dataLanguage() const;

    CCustomData *m_data = nullptr;              // borrowed: the main window owns it
    /// The last logic code other than 0 the data set held: the layout its motor data are in
    /// while parameter 21 holds 0 after an article the catalogue did not know.
    int m_layoutCode = 0;
    /// The data set's count of logic-code writes that the remembered layout holds for.
    quint64 m_layoutCodeWrites = 0;
    std::optional<CArticleNum> m_infoArticle;   ///< the article the info box shows

    QFrame *FillTabSheetArticle = nullptr;
    QFrame *BackPanelDevice = nullptr;
    QLabel *DeviceTitle = nullptr;
    QLabel *LWdu = nullptr;
    QComboBox *CBSeries = nullptr;
    QComboBox *CBLogic = nullptr;
    QComboBox *CBPower = nullptr;
    QComboBox *CBDCLink = nullptr;
    QComboBox *CBDCLogic = nullptr;
    QLabel *LCustomer = nullptr;
    QLabel *LOthers = nullptr;
    QFrame *PanelInfo2Back = nullptr;
    QLabel *LMDPanelFill2 = nullptr;
    TRoundRectShape *ShapeInfo3 = nullptr;
    QLabel *LabelDeviceInfo = nullptr;
    QLabel *LabelVoltageInfo = nullptr;
    TRoundRectShape *ShapeInfo2 = nullptr;
    QLabel *LabelCurrent2V = nullptr;
    QLabel *LabelPower2V = nullptr;
    QLabel *LabelSerial2V = nullptr;
};
