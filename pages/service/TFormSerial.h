#pragma once

#include "TBaseFormDev.h"
#include "qvndevforms_export.h"

#include "TSecurityCodeDialog.h"

#include <QDate>
#include <QString>

class CCustomData;
class CqvnDeviceOperations;
class QCalendarWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

// The production-data editor: shows the identity the device reports with its device number
// and writes a new serial number and delivery date into it, after the security prompt.
class QVNDEVFORMS_EXPORT TFormSerial : public TBaseFormDev
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "InternForms";
    static constexpr const char *TEXT_SECTION = "SerialEditor";
    static constexpr const char *OFFLINE_TEXT = "--offline--";
    static constexpr const char *ERROR_TEXT = "--error--";
    /// Dates are read and written in this form, in the C locale.
    static constexpr const char *DATE_FORMAT = "dd.MM.yyyy";
    static constexpr int DATE_MAX_LENGTH = 10;

    /// Texts of TEXT_SECTION after the captions: why Send writes nothing, and the security
    /// prompt's caption and prompt.
    static constexpr unsigned TEXT_ACCESS_DENIED = 8;
    static constexpr unsigned TEXT_NO_SERIAL_READ = 9;
    static constexpr unsigned TEXT_SERIAL_LENGTH_WRONG = 10;
    static constexpr unsigned TEXT_DATE_WRONG = 11;
    static constexpr unsigned TEXT_PROMPT_CAPTION = 12;
    static constexpr unsigned TEXT_PROMPT = 13;

    /// Status texts of section "Message" of the main window's texts.
    static constexpr int STATUS_SENT = 31;
    static constexpr int STATUS_NOT_SENT = 32;

    using FDialogRunner = TSecurityCodeDialog::FDialogRunner;

    /// Borrows the device operations and the data model.
    TFormSerial(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TFormSerial() override;

    /// Test hook for the security prompt; an empty runner restores the real dialog.
    void setDialogRunner(FDialogRunner runner);

    /// Loads "InternForms" in the language: 0, or 1 when it fails (texts kept).
    int changeFormTextFile(EGLanguage language) override;

    void FormShow();
    void BtnReloadClick();
    void CalendarEditChange();
    void MonthCalendarDblClick();
    void BtnSendClick();

    /// The date of a text in DATE_FORMAT exactly; invalid for any other text.
    [[nodiscard]] static QDate dateOf(const QString &text);
    /// Why the serial number and date text cannot be sent; empty when they can.
    [[nodiscard]] QString sendRefusal(const QString &serialNumber,
                                      const QString &dateText) const;

    QFrame *PanelBack = nullptr;
    QLabel *PanelBackTitle = nullptr;
    QLabel *LTypeN = nullptr;
    QLabel *LabelTypeV = nullptr;
    QLabel *EditSerialLabel = nullptr;
    QLineEdit *EditSerial = nullptr;
    QLabel *LabelDate = nullptr;
    QLineEdit *CalendarEdit = nullptr;
    QCalendarWidget *MonthCalendar = nullptr;
    QLabel *LabelLatticeN = nullptr;
    QLabel *LabelLatticeV = nullptr;
    QLabel *LabelEpromN = nullptr;
    QLabel *LabelEpromV = nullptr;
    QPushButton *BtnSend = nullptr;
    QPushButton *BtnReload = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _buildControls();
    void _initTexte();
    [[nodiscard]] QString _text(unsigned index) const;
    /// Reads the device number and shows it; the placeholders when offline or not read.
    void _readProductionData();
    /// The text in the four fields; the date field keeps its text.
    void _showInFields(const QString &text);
    /// Security prompt, then the block with command 72 and the status text.
    void _sendProductionData();

    CqvnDeviceOperations *m_device = nullptr;   // borrowed: the polling thread
    CCustomData *m_data = nullptr;              // borrowed: the main window owns it
    FDialogRunner m_runDialog;                  // empty: the real prompt
};
