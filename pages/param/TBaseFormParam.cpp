/*
 * Supplies what the parameter pages share: neutral answers to the navigation's requests, the
 * edit-error boxes, the modified marker and the building of the background panel. A page that
 * overrides nothing refuses a motor set, exports no lines and may be left at once. Dialogs pass
 * through one replaceable runner, so a page need not call exec() itself.
 */
#include "TBaseFormParam.h"

#include "NEditBound.h"

#include "CCustomData.h"

#include "CUserLevel.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include <QDialog>
#include <QFrame>
#include <QVBoxLayout>

#include <utility>

TBaseFormParam::TBaseFormParam(QWidget *owner)
    : TBasePageFrame(owner)
{
    setComponentsDoubleBufferd(true);
}

TBaseFormParam::~TBaseFormParam() = default;

void TBaseFormParam::setComponentsDoubleBufferd(bool)
{
}

void TBaseFormParam::OnEditKeyPress(QObject *, QChar &key)
{
    _filterKey(key);
}

int TBaseFormParam::setMotorNum(int)
{
    return 1;
}

int TBaseFormParam::getParamExportList(QStringList *)
{
    return 1;
}

bool TBaseFormParam::hideQuery()
{
    return true;
}

void TBaseFormParam::showEditError(const TKQRealEdit *edit, RE_Error error)
{
    // Without an edit the bound stays empty, leaving only the code to choose the message.
    showEditErrorMessage(error, edit ? NEditBound::passed(*edit, error) : QString());
}

void TBaseFormParam::showEditError(const TKQIntEdit *edit, IE_Error error)
{
    showEditErrorMessage(error, edit ? NEditBound::passed(*edit, error) : QString());
}

void TBaseFormParam::markModified(CCustomData *data)
{
    if (data != nullptr)
        (void)data->setData(E_WDU_MODIFIED, CEditValue(DATA_MODIFIED));
}

void TBaseFormParam::setDialogRunner(FDialogRunner runner)
{
    m_runDialog = std::move(runner);
}

int TBaseFormParam::runDialog(QDialog &dialog)
{
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

// Meant for one call per page: a widget holds a single layout, so a second one on PanelBackGround
// would not be installed.
QFrame *TBaseFormParam::addBackPanel(int tag, int margin)
{
    auto *background = new QVBoxLayout(PanelBackGround);
    // A negative margin keeps the layout's default margins.
    if (margin >= 0)
        background->setContentsMargins(margin, margin, margin, margin);
    auto *panel = new QFrame(PanelBackGround);
    panel->setObjectName(QStringLiteral("BackPanel"));
    CUserLevel::setTag(panel, tag);
    background->addWidget(panel);
    return panel;
}
