#pragma once

#include "TBasePageFrame.h"
#include "qvnparamforms_export.h"

#include <QChar>
#include <QStringList>

#include <functional>

class QDialog;
class QFrame;

class CCustomData;
class TKQIntEdit;
class TKQRealEdit;

// The base of the parameter pages: the page frame with the double-buffering switch, the key
// handler of the real-number edits and the operations the navigation asks of variant pages.
class QVNPARAMFORMS_EXPORT TBaseFormParam : public TBasePageFrame
{
    Q_OBJECT

public:
    /// The modified marker of a data set after an edit.
    static constexpr int DATA_MODIFIED = 127;

    explicit TBaseFormParam(QWidget *owner);
    ~TBaseFormParam() override;

    /// Qt paints every widget double-buffered: nothing to switch.
    virtual void setComponentsDoubleBufferd(bool on);
    /// The key handler of the real-number edits: a typed ',' becomes '.'.
    virtual void OnEditKeyPress(QObject *sender, QChar &key);

    /// The motor set (0 to 7) a motor page shows and exports: 0 taken, 1 refused.
    virtual int setMotorNum(int motorNum);
    /// Appends the page's report-list lines: 0 done, 1 for a null list or nothing to export.
    virtual int getParamExportList(QStringList *list);
    /// Asked before the page is left; false keeps it shown.
    virtual bool hideQuery();

    /// The edit-error box of the edit's code; a range error names the edit's bound. Without an
    /// edit, the box of the code alone.
    void showEditError(const TKQRealEdit *edit, RE_Error error);
    void showEditError(const TKQIntEdit *edit, IE_Error error);

    /// Marks the data set as changed by an edit (device parameter 20 := DATA_MODIFIED).
    static void markModified(CCustomData *data);

    /// Shows a dialog modally and returns its result.
    using FDialogRunner = std::function<int(QDialog &dialog)>;
    /// Runs the page's dialogs in place of exec(); an empty runner restores exec().
    void setDialogRunner(FDialogRunner runner);

protected:
    int runDialog(QDialog &dialog);
    /// The page's one framed panel ("BackPanel") with its user-level tag, filling the page's
    /// background; margin: of the background's layout.
    QFrame *addBackPanel(int tag, int margin = -1);

private:
    FDialogRunner m_runDialog;                  // empty: exec()
};
