#pragma once

#include "TBaseFormqvn.h"

#include "CEditValue.h"
#include "NSDataConst.h"

#include <QIcon>
#include <QList>
#include <QRect>
#include <QStringList>

class CCustomData;
class CqvnDeviceOperations;
class QPainter;
class QTableWidget;

// Checks, before a parameter set is sent, that it fits the connected device, and lists the
// checks while they run: one line per check with a picture for its outcome.
class TVerifyParamForm : public TBaseFormqvn
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "VersionInfo";
    static constexpr const char *CHECK_SECTION = "Check";
    static constexpr const char *MESSAGE_SECTION = "Message";

    /// Results of verifyAllData: every other value refuses.
    static constexpr int RESULT_PASSED = 0;
    static constexpr int RESULT_REFUSED = 1;
    static constexpr int RESULT_WARNING = 5;

    /// How a refusal of verifyAllData was shown to the user.
    enum class ERefusal
    {
        Unshown,        ///< not at all: a device read failed
        Box,            ///< a box named the check that refused
        StatusText,     ///< the main window's status text (and its box): offline, converter on
    };

        static constexpr int PICTURE_NONE = -1;
    static constexpr int PICTURE_PASSED = 0;
    static constexpr int PICTURE_REFUSED = 1;
    static constexpr int PICTURE_WARNING = 3;
    static constexpr int PICTURE_SIZE = 16;

    static constexpr int CLIENT_WIDTH = 209;
    static constexpr int CLIENT_HEIGHT = 98;
    static constexpr int ROW_HEIGHT = 22;
    static constexpr int TEXT_COLUMN_WIDTH = 180;
    static constexpr int PICTURE_COLUMN_WIDTH = 28;

    /// Both borrowed; device may be null (it counts as offline).
    TVerifyParamForm(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TVerifyParamForm() override;

    /// Reads the device's information and number in one exclusive section and runs the
    /// checks: RESULT_PASSED, RESULT_WARNING, or a refusal.
    [[nodiscard]] int verifyAllData();
    /// The single checks: 0 passed, 1 refused; verifyHardware 0 or RESULT_WARNING.
    int verifyEncoderSystem();
    int verifyPower();
    int verifySupplyVoltage();
    int verifyDigitalInputs();
    int verifyHardware();
    /// How the last refusal was shown; Unshown before one.
    [[nodiscard]] ERefusal refusalShown() const { return m_refusal; }
        /// 3 for the development device, else 4.
    [[nodiscard]] int isDevClass() const;

    /// Appends a line without picture and shows it at once.
    void drawText(const QString &text);
    /// Sets the picture of the last line and shows it at once.
    void drawImage(int index);
    void DrawGridDrawCell(QObject *sender, int column, int row, const QRect &rectangle);
    /// Paints one cell on the canvas of the paint under way.
    void drawData(int column, int row, const QRect &rectangle);

    QStringList lineTexts() const { return m_lineTexts; }
    QStringList linePictures() const { return m_linePictures; }
    QTableWidget *grid() const { return DrawGrid; }

private:
    class CCellPainter;

    void _buildControls();
    /// The four status pictures.
    static QList<QIcon> _statusPictures();
    /// The article number of the connected device, as the check read it.
    QString _deviceArticle() const;
    /// A value of the connected device's identity; the integer 0 without a device.
    CEditValue _deviceValue(CWduData id) const;
    QString _dataArticle() const;
    int _logicCode() const;
    void _refuse(unsigned messageIndex);

    QTableWidget *DrawGrid = nullptr;
    QList<QIcon> ImageList;

    CqvnDeviceOperations *m_device = nullptr;   // borrowed: the polling thread; may be null
    CCustomData *m_data = nullptr;              // borrowed: the main window owns it
    QStringList m_lineTexts;
    QStringList m_linePictures;                 // the picture index of each line as text
    QPainter *m_canvas = nullptr;               // the paint under way; null outside painting
    ERefusal m_refusal = ERefusal::Unshown;
};
