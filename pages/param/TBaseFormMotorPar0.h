#pragma once

#include "TBaseFormParam.h"
#include "qvnparamforms_export.h"

#include "NSDataConst.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CCustomData;
class QEvent;
class QFrame;
class QLabel;
class QResizeEvent;
class QScrollArea;
class QShowEvent;
class QVBoxLayout;
class TKQParamBackGrid;
class TKQStringEdit;

// The page of one of the eight motor sets: the designation in a header group and an empty
// table (title, column captions, a scrolling background grid) on which the motor pages of the
// device variants place their rows. Under know-how protection the table is hidden and the
// export carries only the title and the designation.
//
// What a variant page does on it: it overrides changeFormTextFile (running this one first)
// and getParamExtendedExpList; it puts its rows on the grid with setTableRow, may give the
// grid its own row count and the table its own maximum height (setTableMaxHeight); and it
// sets a show handler (setOnShow) that refills the table for the current motor (fillForm
// first) and then sets its limits. The handler runs on every show, after the table has been
// shown or hidden.
class QVNPARAMFORMS_EXPORT TBaseFormMotorPar0 : public TBaseFormParam
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "ParamMotor";
    static constexpr int MOTOR_SETS = 8;
    static constexpr int HELP_NAME = 10301;
    static constexpr int NAME_MAX_CHAR = 16;
    static constexpr int PROTECTION_ON = 127;     ///< device parameters 3 and 4 while active

    // Design sizes at 96 pixels per inch.
    static constexpr int GRID_ROWS = 26;
    static constexpr int GRID_FIRST_COLUMN = 195;
    static constexpr int GRID_LAST_COLUMN = 110;
    static constexpr int GRID_ROW_HEIGHT = 21;
    static constexpr int GRID_MIDDLE_COLUMN_MIN = 120;   ///< the value column at its narrowest
    static constexpr int TABLE_MAX_HEIGHT = 588;
    static constexpr int SECTION_TITLE_HEIGHT = 16;
    static constexpr int TABLE_HEADER_HEIGHT = 21;
    static constexpr int PICTURE_SIZE = 48;

    TBaseFormMotorPar0(QWidget *owner, CCustomData *data);
    ~TBaseFormMotorPar0() override;

    /// Loads "ParamMotor" in the language: title, group and column captions, help number;
    /// 1 when it fails (the texts stay).
    int changeFormTextFile(EGLanguage language) override;
    /// Shows the designation of the current motor set.
    virtual void fillForm();
    /// Whether the data set is of the development device.
    virtual bool isDevClass();
    /// Appends the table's report lines; the base has none: 0.
    virtual int getParamExtendedExpList(QStringList *list);
    /// Takes a motor set 0 to 7: 0; any other number: 1, the set kept. Refills nothing.
    int setMotorNum(int motorNum) override;
    /// Title and designation, then the table rows unless know-how protection is set or
    /// active; 1 for a null list.
    int getParamExportList(QStringList *list) override;

    int getMotorNum() const { return m_motorNum; }

    /// The handler run on every show after the table is shown or hidden; none by default.
    void setOnShow(std::function<void()> handler);
    /// Runs the show handler when one is set (a table's export refills through it).
    void callOnShow();

    /// Scales the grid and the table group from their design sizes to PixelsPerInch(): the
    /// grid by the exact ratio, the table group by its whole factor. Runs at construction
    /// and on every show, so a resolution set later is followed.
    void scaleToScreen();

    /// The column captions follow the grid's columns.
    void FormResize();
    /// Stores the typed designation and marks the data set, whatever the write gave.
    void EditNameStringChanged(TKQStringEdit *sender, const QString &text);
    /// Scrolls the table by minus the wheel's delta in pixels, within its range; true:
    /// handled.
    bool ScrollBoxMouseWheel(int wheelDelta);

protected:
    /// One row of the table: the label in the name column, the value across the middle
    /// columns (narrower when its maximum width says so), the unit in the unit column; a
    /// null control leaves its cell empty. The controls become children of the grid and
    /// follow it when it is scaled or resized.
    void setTableRow(int row, QWidget *label, QWidget *value, QWidget *unit);
    /// The table group's maximum height at 96 pixels per inch, scaled as the design.
    void setTableMaxHeight(int designHeight);

    /// The language the window's fonts follow (run-time value 38).
    EGLanguage shownLanguage() const;

    /// Hides the table while know-how protection is active, then runs the show handler; a
    /// page without one shows the designation of its set.
    void DoShow();
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    CCustomData *m_data = nullptr;          // borrowed: the main window owns it

    QFrame *BackPanelTop = nullptr;
    QLabel *PanelGloMotorData = nullptr;
    QLabel *LabelMotorBez = nullptr;
    TKQStringEdit *EditName = nullptr;
    QLabel *LMDNImage1 = nullptr;
    QFrame *BackPanelTable = nullptr;
    QLabel *PanelMotorParam = nullptr;
    QFrame *PanelTableHeader = nullptr;
    QLabel *LabelTopLeft = nullptr;
    QLabel *LabelTopMiddle = nullptr;
    QLabel *LabelTopRight = nullptr;
    QScrollArea *ScrollBox = nullptr;
    TKQParamBackGrid *BackGrid = nullptr;

private:
    struct sTableRow
    {
        int row = 0;
        QWidget *label = nullptr;           // children of the grid
        QWidget *value = nullptr;
        QWidget *unit = nullptr;
    };

    void _buildControls();
    void _buildHeaderGroup(QVBoxLayout *background);
    void _buildTableGroup(QVBoxLayout *background);
    /// The grid as wide as the scroll box shows it, but never narrower than its columns.
    void _fitGridWidth();
    void _placeTableRows();
    void _placeTableRow(const sTableRow &row) const;
    int _protection(CWduData id) const;

    int m_motorNum = 0;
    int m_tableMaxHeight = TABLE_MAX_HEIGHT;        // at 96 pixels per inch
    std::function<void()> m_onShow;
    std::vector<sTableRow> m_tableRows;
};
