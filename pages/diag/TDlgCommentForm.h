#pragma once

#include "TBaseDiagDialog.h"
#include "qvndiagforms_export.h"

#include <QStringList>

class QPlainTextEdit;

// Edits the comment lines of the error list: OK takes the memo's lines, Cancel keeps them.
class QVNDIAGFORMS_EXPORT TDlgCommentForm : public TBaseDiagDialog
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "Dialogs";
    static constexpr int MAX_LENGTH = 441;
    static constexpr int MEMO_WIDTH = 382;
    static constexpr int MEMO_HEIGHT = 125;

    /// Borrows the comments, which it changes only on OK.
    TDlgCommentForm(QWidget *owner, QStringList *comments);
    ~TDlgCommentForm() override;

    void BtnOKClick();
    void BtnCancelClick();
    /// The Help button of this dialog does nothing.
    void BtnHelpClick();

    QPlainTextEdit *Memo = nullptr;

private:
    void _buildControls();
    void _changeTexte();
    void _initTexte();
    /// Cuts what was typed or pasted beyond MAX_LENGTH.
    void _limitLength();

    QStringList *m_comments = nullptr;      // borrowed from the page
};
