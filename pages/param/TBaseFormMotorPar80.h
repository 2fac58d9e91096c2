#pragma once

#include "TBaseFormMotorPar1.h"
#include "qvnparamforms_export.h"

#include "EGLanguage.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;
class TKQIntEdit;
class TKQRealEdit;
enum class IE_Error : quint8;
enum class RE_Error : quint8;

// The motor pages of the series-80 variants: below the common rows, rows of the variant's own
// motor data of the shown set, built from the variant's row table: real and integer edits,
// lists, and check boxes on one bit of a flag word. A refill never marks the data set; an edit
// stores only an accepted value, a list only a selection, a check box only a bit that differs
// from the stored one. The export adds a line per row after the common rows.
//
// A variant gives its page design (rows, grid rows, table height, what it does with the
// rated-slip row and the encoder list) and may rebuild the modulation-frequency list on every
// show (setVoltDependency), react to a stored flag bit (flagStored) or to a refill
// (ownRowsFilled), and export its rows in its own order (exportOwnRows).
class QVNPARAMFORMS_EXPORT TBaseFormMotorPar80 : public TBaseFormMotorPar1
{
    Q_OBJECT

public:
    enum class EKind : quint8 { Real, Integer, List, Check };

    /// How a list entry and the stored value meet.
    enum class ECoding : quint8 {
        Index,          ///< the entry index plus offset
        Field,          ///< codes[index] in the flag-word field at shift; a later entry: 0
        Number,         ///< the entry's text as a real; the value formatted "0.0" selects it
    };

    static constexpr int NO_TEXT = -1;
    static constexpr int NO_TAG = 0;
    static constexpr int FIELD_CODES = 4;

    struct sRowDesign
    {
        EKind kind = EKind::Real;
        const char *label = "";         ///< object names
        const char *value = "";
        const char *unit = "";
        int labelTag = NO_TAG;
        int valueTag = NO_TAG;
        int unitTag = NO_TAG;
        int help = 0;                   ///< 0: none
        const char *designLabel = "";   ///< shown when the text file lacks the text
        const char *textSection = "";   ///< of "ParamMotor"; the label text
        int text = NO_TEXT;
        int unitText = NO_TEXT;         ///< of "Unit"
        int unitSuffix = NO_TEXT;       ///< of "Unit", directly after unitText
        int datum = 0;                  ///< motor-data id; the flag word of fields and checks
        int digits = 1;                 ///< edits
        const char *min = "0";
        const char *max = "100";
        bool commaToPoint = false;      ///< real edits: a typed comma becomes a point
        const char *listSection = "";   ///< lists: the entries
        ECoding coding = ECoding::Index;
        bool wholeEntries = false;      ///< Number coding: only the entries without a fraction
        int offset = 0;                 ///< Index coding
        int shift = 0;                  ///< Field coding: the field's lowest bit
        int codes[FIELD_CODES] = {0, 1, 2, 3};  ///< Field coding: per entry
        int bit = 0;                    ///< Check: the bit mask in the flag word
        bool shown = true;
    };

    enum class ESlipRow : quint8 {
        Hidden,
        BrakeCurrent,                   ///< "MD0447" 0, 0.0 to 50.0, help 10324
    };

    struct sPageDesign
    {
        const char *name = "";
        std::span<const sRowDesign> rows;
        int gridRows = ROWS;
        int tableMaxHeight = TABLE_MAX_HEIGHT;      ///< at 96 pixels per inch
        ESlipRow slipRow = ESlipRow::Hidden;
        int slipUnitSuffix = NO_TEXT;               ///< of "Unit", after "Unit" 22
        const char *encoderSection = "";
        bool cutEncoderList = false;
        int encoderHelp = 0;
        bool encoderWithoutZeroSpeed = false;       ///< the list ignores bit 15 of the word
    };

    static constexpr const char *MESSAGE_SECTION = "Message";
    static constexpr unsigned MESSAGE_CHECKED = 14;
    static constexpr unsigned MESSAGE_UNCHECKED = 15;
    static constexpr const char *BRAKE_CURRENT_MAX = "50";
    static constexpr int BRAKE_CURRENT_HELP = 10324;
    /// The conversion error of a list entry that is not a number.
    static constexpr const char *NOT_A_REAL = "'%1' is not a valid floating point value.";

    TBaseFormMotorPar80(QWidget *owner, CCustomData *data, const sPageDesign &design);
    ~TBaseFormMotorPar80() override;

    /// The table's texts, then this page's texts, lists and help numbers: 0, or 1 when the
    /// table's texts cannot be loaded.
    int changeFormTextFile(EGLanguage language) override;
    /// The common rows, then this page's rows; 1 for a null list or when the table's export
    /// fails.
    int getParamExtendedExpList(QStringList *list) override;

    void OwnRealValueChanged(int row, double value, RE_Error error);
    void OwnIntValueChanged(int row, int value, IE_Error error);
    void OwnListClick(int row);
    void OwnCheckClick(int row);

protected:
    /// Refills the table for the shown set: the common rows, then these; the marker stays.
    void fillTable();
    /// Rebuilds the modulation-frequency list for the article; none by default.
    virtual void setVoltDependency() {}
    /// Runs after a refill of these rows, before the marker is written back.
    virtual void ownRowsFilled() {}
    /// A check box has stored its bit.
    virtual void flagStored(int /*row*/, bool /*checked*/) {}
    /// These rows' lines, in table order by default.
    virtual void exportOwnRows(QStringList &list);

    /// The line of one row by its kind.
    QString exportRow(int row) const;
    /// The modulation frequencies of a section, the entry of the shown datum selected again.
    void loadModFrequencies(const QString &section);
    void removeModFrequency(const QString &entry);

    QLabel *ownLabel(int row) const { return m_rows.at(row).label; }
    QWidget *ownControl(int row) const { return m_rows.at(row).value; }
    QCheckBox *ownCheck(int row) const;
    int storedInt(int datum) const;

private:
    struct sOwnRow
    {
        QLabel *label = nullptr;        // children of the grid
        QWidget *value = nullptr;
        QLabel *unit = nullptr;
    };

    void _buildRows();
    QWidget *_buildControl(const sRowDesign &design, int row);
    void _initTexte();
    void _initLists();
    void _removeFractionalEntries(QComboBox *list);
    void _setHelpContext();
    void _changeSlipRow();
    void _fillRow(int row);
    void _commit(int datum, const CEditValue &value);
    void FormShow();

    sPageDesign m_design;
    std::vector<sOwnRow> m_rows;
};
