#pragma once

#include "TBaseDialogFrame.h"
#include "qvnparamforms_export.h"

#include <QString>

class QLabel;
class QWidget;
class TKQIntEdit;
class TKQRealEdit;
enum class IE_Error : quint8;
enum class RE_Error : quint8;

// The modal dialogs of the parameter pages: the dialog frame with an error box.
class QVNPARAMFORMS_EXPORT TBaseParamDialog : public TBaseDialogFrame
{
    Q_OBJECT

public:
    explicit TBaseParamDialog(QWidget *owner);
    ~TBaseParamDialog() override;

    /// Nothing for an empty text; otherwise an error box with the application title.
    virtual void showStdMessageError(const QString &text);
    /// Edit errors 1 (empty) to 4 (above the maximum) show texts 10, 11, 12 and 3 of the
    /// dialog's section "Message" in an error box; other codes show nothing.
    void showEditErrorBox(int code);
    /// The same, but codes 3 and 4 with a bound name it: texts 22 and 23 with the bound for
    /// "%1".
    void showEditErrorBox(int code, const QString &bound);
    /// The box of the edit's code, naming the edit's bound for a range error.
    void showEditError(const TKQRealEdit &edit, RE_Error error);
    void showEditError(const TKQIntEdit &edit, IE_Error error);

protected:
    /// A label with its object name and caption.
    static QLabel *_createLabel(QWidget *parent, const char *name, const QString &caption);
};
