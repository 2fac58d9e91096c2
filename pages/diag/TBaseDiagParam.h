#pragma once

#include "TBasePageFrame.h"
#include "qvndiagforms_export.h"

#include <QChar>

// The base of the diagnosis pages: the page frame with the key handler of the real-number edits.
class QVNDIAGFORMS_EXPORT TBaseDiagParam : public TBasePageFrame
{
    Q_OBJECT

public:
    explicit TBaseDiagParam(QWidget *owner);
    ~TBaseDiagParam() override;

    /// The key handler of the real-number edits: a typed ',' becomes '.'.
    virtual void OnKeyPress(QObject *sender, QChar &key);
};
