#pragma once

#include "TBaseFormMotorPar2.h"
#include "qvnparamforms_export.h"

// The motor page of the development device: the common table, twenty free rows and the bit
// field, all named by the page's own text file, which it reads in German whatever the
// program's language.
class QVNPARAMFORMS_EXPORT TFormMotorParDev : public TBaseFormMotorPar2
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "ParamMotorDev";
    static constexpr EGLanguage TEXT_LANGUAGE = LANGUAGE_GERMAN;

    TFormMotorParDev(QWidget *owner, CCustomData *data);
    ~TFormMotorParDev() override;

    /// Loads "ParamMotorDev" in German, whatever the language asked for, and sets every text:
    /// 0, or 1 when the file cannot be loaded (the texts stay).
    int changeFormTextFile(EGLanguage language) override;

    using TBaseFormMotorPar2::getFormTextFile;
    /// Wherever the bases load their text file, this page loads its own, in German.
    int getFormTextFile(const QString &name, EGLanguage language) override;

private:
    void _initTexte();
};
