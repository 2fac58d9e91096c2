#pragma once

#include "TKQBaseEdit.h"
#include "lumicontrols_export.h"

#include <QString>

/// Edit-error code of the real edit.
enum class RE_Error : quint8 {
    NoError = 0,
    Empty = 1,
    NotANumber = 2,
    BelowMinimum = 3,        ///< only while CheckRange is true
    AboveMaximum = 4,        ///< only while CheckRange is true
};

/// Rounding at the step 10^-Digits.
enum class ERoundType : quint8 { Nearest = 0, Down = 1, Up = 2 };

// Edit for one floating-point value between two limits, shown with a fixed number of decimals
// and always with '.' as the decimal separator. A commit (Enter, or leaving after a change)
// parses, rounds and checks the text and raises OnValueChanged with the held value and the
// edit-error code; a refused text gives way to the held value again.
class LUMICONTROLS_EXPORT TKQRealEdit : public TKQBaseEdit
{
    Q_OBJECT
    Q_PROPERTY(int Digits READ Digits WRITE SetDigits)
    Q_PROPERTY(bool CheckRange READ CheckRange WRITE SetCheckRange)
    Q_PROPERTY(QString MinRange READ MinRange WRITE SetMinRange)
    Q_PROPERTY(QString MaxRange READ MaxRange WRITE SetMaxRange)
    Q_PROPERTY(bool Exponential READ Exponential WRITE SetExponential)

public:
    static constexpr int MAX_DIGITS = 13;
    static constexpr char16_t DEC_SEP = u'.';

    explicit TKQRealEdit(QWidget *parent = nullptr);

    int Digits() const { return m_digits; }
    bool CheckRange() const { return m_checkRange; }
    QString MinRange() const { return m_minRangeText; }    ///< the lower limit as shown
    QString MaxRange() const { return m_maxRangeText; }    ///< the upper limit as shown
    bool Exponential() const { return m_exponential; }
    double lowerLimit() const { return m_lowerLimit; }
    double upperLimit() const { return m_upperLimit; }

    /// Taken when 0 <= digits <= MAX_DIGITS; shows the held value at the new step and rounds
    /// the limits inward to it.
    void SetDigits(int digits);
    void SetCheckRange(bool checkRange) { m_checkRange = checkRange; }
    /// Parsed and rounded up; a text that does not parse changes nothing.
    void SetMinRange(const QString &text);
    /// Parsed and rounded down; a text that does not parse changes nothing.
    void SetMaxRange(const QString &text);
    void SetExponential(bool exponential);

    /// Rounds to the nearest step, holds and shows the number. No range check, no event.
    void SetValue(double value);
    /// Clamps to the limits while CheckRange is true, then SetValue.
    void SetValueWithRangeLimits(double value);
    /// Parses the text shown now (committed or not); writes value only on NoError.
    [[nodiscard]] RE_Error GetValue(double &value) const;
    /// The same parse; 0.0 on any error.
    double GetValue() const;
    [[nodiscard]] RE_Error getInputError() const;
    /// Commits the shown text by program; 0 taken, 1 refused. The event only when notify.
    int setTextToValue(bool notify);

    /// Until Loaded, the limit setters only keep their texts, so the order of setting the
    /// properties does not matter.
    void beginLoading() { m_loading = true; }
    /// Turns the kept limit texts and the text into numbers at the final Digits.
    void Loaded();

    QString convertValueToString(double value) const;
    [[nodiscard]] RE_Error convertStringToValue(const QString &text, double &value,
                                                ERoundType roundType) const;
    double roundValue(double value, ERoundType roundType) const;

public slots:
    /// Selects the whole text and takes the input focus.
    void RealEditSetFocus();

signals:
    void OnValueChanged(TKQRealEdit *sender, double value, RE_Error error);

protected:
    virtual void DoValueChanged(double value, RE_Error error);
    void commitText() override;

private:
    RE_Error convertInputStringWithRangeCheck(double &value) const;
    void _showLimits();

    double m_scale = 1.0;
    double m_value = 0.0;
    double m_lowerLimit = 0.0;
    double m_upperLimit = 100.0;
    bool m_checkRange = true;
    QString m_minRangeText = QStringLiteral("0.0");
    QString m_maxRangeText = QStringLiteral("100.0");
    QString m_rawMinRange;
    QString m_rawMaxRange;
    int m_digits = 0;
    bool m_exponential = false;
    bool m_loading = false;
};
