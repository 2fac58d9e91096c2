#pragma once

#include "TBasePageFrame.h"
#include "qvntoolforms_export.h"

#include <QChar>

// The base of the tool pages: the page frame with the key handler of the real-number edits.
class QVNTOOLFORMS_EXPORT TBaseFormTool : public TBasePageFrame
{
    Q_OBJECT

public:
    explicit TBaseFormTool(QWidget *owner);
    ~TBaseFormTool() override;

    /// The key handler of the real-number edits: a typed ',' becomes '.'.
    virtual void OnKeyPress(QObject *sender, QChar &key);
};
