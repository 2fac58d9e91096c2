/*
 * Edits a caller's list of comment lines as one text in a memo. The constructor joins the lines
 * into the memo, typing is cut to MAX_LENGTH, and OK splits the text back into the list, while
 * Cancel leaves the list alone. The dialog keeps only the pointer, so the list must outlive it.
 */
#include "TDlgCommentForm.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

namespace
{
// Texts of "Dialogs".
constexpr const char *SECTION_MAIN = "Main";
constexpr unsigned MAIN_CAPTION = 0;
constexpr unsigned MAIN_COMMENT_TITLE = 5;

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}
} // namespace

TDlgCommentForm::TDlgCommentForm(QWidget *owner, QStringList *comments)
    : TBaseDiagDialog(owner)
    , m_comments(comments)
{
    setObjectName(QStringLiteral("DlgCommentForm"));
    LabelTitle->setText(QStringLiteral(" Comment"));
    _buildControls();
    _changeTexte();
    // _limitLength is already connected here, so a stored comment that is too long is cut as well.
    if (m_comments)
        Memo->setPlainText(m_comments->join(u'\n'));
}

TDlgCommentForm::~TDlgCommentForm() = default;

void TDlgCommentForm::_buildControls()
{
    auto *client = new QVBoxLayout(ClientArea);
    client->setContentsMargins(0, 0, 0, 0);
    Memo = new QPlainTextEdit(ClientArea);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setMinimumSize(MEMO_WIDTH, MEMO_HEIGHT);
    client->addWidget(Memo, 1);

    connect(Memo, &QPlainTextEdit::textChanged, this, &TDlgCommentForm::_limitLength);
    connect(BtnOk, &QPushButton::clicked, this, &TDlgCommentForm::BtnOKClick);
    // The base class's connection is removed first, so that one click runs one handler.
    disconnect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnCancel, &QPushButton::clicked, this, &TDlgCommentForm::BtnCancelClick);
    disconnect(BtnHelp, &QPushButton::clicked, this, &TBaseDialogFrame::BtnHelpClick);
    connect(BtnHelp, &QPushButton::clicked, this, &TDlgCommentForm::BtnHelpClick);
}

void TDlgCommentForm::_changeTexte()
{
    if (getFormTextFile(text(TEXT_FILE)) != 0)
        return;                                     // the designed captions stay
    _initTexte();
    setFontCharset(this, LANGUAGE_OF_OPTIONS);
}

void TDlgCommentForm::_initTexte()
{
    setWindowTitle(getFormText(text(SECTION_MAIN), MAIN_CAPTION));
    LabelTitle->setText(getFormText(text(SECTION_MAIN), MAIN_COMMENT_TITLE));
    _showButtonTexts();
}

void TDlgCommentForm::_limitLength()
{
    const QString typed = Memo->toPlainText();
    if (typed.size() <= MAX_LENGTH)
        return;
    // Without the blocker, setPlainText would emit textChanged and call this slot again. It also
    // puts the cursor at the start, hence the move to the end.
    const QSignalBlocker blocker(Memo);
    Memo->setPlainText(typed.left(MAX_LENGTH));
    Memo->moveCursor(QTextCursor::End);
}

void TDlgCommentForm::BtnOKClick()
{
    if (m_comments) {
        m_comments->clear();
        const QString typed = Memo->toPlainText();
        // Splitting an empty text would give one empty line, so the list stays empty instead.
        if (!typed.isEmpty())
            *m_comments = typed.split(u'\n');
    }
    accept();
}

void TDlgCommentForm::BtnCancelClick()
{
    reject();
}

void TDlgCommentForm::BtnHelpClick()
{
}
