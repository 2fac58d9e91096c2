#pragma once

#include "TBasePageFrame.h"
#include "qvndevforms_export.h"

#include <QChar>

// The base of the service pages: the page frame with the key handler of the real-number
// edits, and without the font character set.
class QVNDEVFORMS_EXPORT TBaseFormDev : public TBasePageFrame
{
    Q_OBJECT

public:
    explicit TBaseFormDev(QWidget *owner);
    ~TBaseFormDev() override;

    /// The key handler of the real-number edits: a typed ',' becomes '.'.
    virtual void OnEditKeyPress(QObject *sender, QChar &key);
    /// The service pages set no font character set.
    void setFontCharset(QObject *component, EGLanguage language) = delete;
};
