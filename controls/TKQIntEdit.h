#pragma once

#include "TKQBaseEdit.h"
#include "lumicontrols_export.h"

/// Edit-error code of the integer edit.
enum class IE_Error : quint8 {
    NoError = 0,
    Empty = 1,
    NotAnInteger = 2,
    BelowMinimum = 3,        ///< only while CheckRange is true
    AboveMaximum = 4,        ///< only while CheckRange is true
};

// Edit for one 32-bit integer value between two limits. A commit (Enter, or leaving after a
// change) parses and checks the text and raises OnValueChanged with the held value and the
// edit-error code; a refused text gives way to the held value again.
class LUMICONTROLS_EXPORT TKQIntEdit : public TKQBaseEdit
{
    Q_OBJECT
    Q_PROPERTY(bool CheckRange READ CheckRange WRITE SetCheckRange)
    Q_PROPERTY(int MinRange READ MinRange WRITE SetMinRange)
    Q_PROPERTY(int MaxRange READ MaxRange WRITE SetMaxRange)

public:
    explicit TKQIntEdit(QWidget *parent = nullptr);

    bool CheckRange() const { return m_checkRange; }
    int MinRange() const { return m_minRange; }
    int MaxRange() const { return m_maxRange; }
    void SetCheckRange(bool checkRange) { m_checkRange = checkRange; }
    void SetMinRange(int minimum);        ///< ignored above MaxRange
    void SetMaxRange(int maximum);        ///< ignored below MinRange

    /// Holds and shows the number. No range check, no event.
    void SetValue(int value);
    /// Clamps to the limits while CheckRange is true, then SetValue.
    void SetValueWithRangeLimits(int value);
    /// Parses the text shown now (committed or not); writes value only on NoError.
    [[nodiscard]] IE_Error GetValue(int &value) const;
    /// The same parse; 0 on any error.
    int GetValue() const;
    [[nodiscard]] IE_Error getInputError() const;
    /// Commits the shown text by program; 0 taken, 1 refused. The event only when notify.
    int setTextToValue(bool notify);

public slots:
    /// Selects the whole text and takes the input focus.
    void IntEditSetFocus();

signals:
    void OnValueChanged(TKQIntEdit *sender, int value, IE_Error error);

protected:
    virtual void DoValueChanged(int value, IE_Error error);
    void commitText() override;

private:
    IE_Error _convertText(int &value) const;

    int m_value = 0;
    int m_minRange = 0;
    int m_maxRange = 100;
    bool m_checkRange = true;
};
