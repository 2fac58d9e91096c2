#pragma once

#include "TBaseFormMotorPar1.h"

#include "TKQIntEdit.h"

#include "CCustomData.h"
#include "NSMD_UNI.h"

#include "CEditValue.h"

#include <QComboBox>
#include <QLabel>
#include <QString>
#include <QStringList>

// A device-variant motor page as the variants build one on the common table: its texts after
// the table's, an encoder list of its own (one item per code of the device type), one row of
// its own below the common rows, a show handler that refills the table, then its row, then
// sets the limits; and an export of the common rows followed by its own. A row of the table
// can be hidden and the rated-speed bound raised, as some variants do.
class TMotorTableProbe : public TBaseFormMotorPar1
{
public:
    static constexpr int OWN_ROW = ROWS;                        // below the common rows
    static constexpr NSMD_UNI::EMotorData OWN_DATUM = NSMD_UNI::EMotorData(14);
    static constexpr const char *OWN_LABEL = "Probe datum";

    struct sOptions
    {
        bool ownEncoderList = true;                 // false: the design list stays
        int hiddenRow = -1;                         // an ERow, or none
        int ratedSpeedMax = 0;                      // 0: the table's bound
    };

    TMotorTableProbe(QWidget *owner, CCustomData *data, sOptions options)
        : TBaseFormMotorPar1(owner, data)
        , m_options(options)
    {
        EditOwn = new TKQIntEdit;
        EditOwn->setObjectName(QStringLiteral("EditProbeOwn"));
        EditOwn->SetMaxRange(1000);
        EditOwn->setMaximumWidth(100);
        LabelOwn = new QLabel;
        LabelOwn->setObjectName(QStringLiteral("LabelProbeOwn"));
        LabelOwnUnit = new QLabel;
        LabelOwnUnit->setObjectName(QStringLiteral("LabelUProbeOwn"));
        setTableRow(OWN_ROW, LabelOwn, EditOwn, LabelOwnUnit);
        connect(EditOwn, &TKQIntEdit::OnValueChanged, this,
                [this](TKQIntEdit *, int value, IE_Error error) {
                    if (error == IE_Error::NoError && m_data) {
                        (void)m_data->setUniData(OWN_DATUM, CEditValue(value), getMotorNum());
                        markModified(m_data);
                    }
                });
        if (m_options.hiddenRow >= 0)
            setRowShown(ERow(m_options.hiddenRow), false);
        setOnShow([this] { FormShow(); });
        changeFormTextFile(LANGUAGE_OF_OPTIONS);
    }
    TMotorTableProbe(QWidget *owner, CCustomData *data)
        : TMotorTableProbe(owner, data, sOptions())
    {
    }

    int changeFormTextFile(EGLanguage language) override
    {
        if (TBaseFormMotorPar1::changeFormTextFile(language) != 0)
            return 1;
        LabelOwn->setText(QString::fromLatin1(OWN_LABEL));
        LabelOwnUnit->setText(QStringLiteral("----"));
        if (m_options.ownEncoderList && m_data) {
            const int shown = CbEncoder->currentIndex();
            CbEncoder->clear();
            for (int index = 0; index == 0 || m_data->getMotorEncValue(index) != 0; ++index)
                CbEncoder->addItem(QStringLiteral("code %1").arg(m_data->getMotorEncValue(index)));
            CbEncoder->setCurrentIndex(shown);
        }
        return 0;
    }

    int getParamExtendedExpList(QStringList *list) override
    {
        if (TBaseFormMotorPar1::getParamExtendedExpList(list) != 0)
            return 1;
        *list << exportValueLine(LabelOwn->text(), EditOwn->text(),
                                 LabelOwnUnit->text());
        return 0;
    }

    /// The encoder list, for tests that look at it directly.
    QComboBox *encoderList() const { return CbEncoder; }

    int m_shows = 0;

private:
    void FormShow()
    {
        ++m_shows;
        fillForm();
        if (m_data)
            EditOwn->SetValue(m_data->getUniData(OWN_DATUM, getMotorNum()).getInt());
        setTableLimits();
        if (m_options.ratedSpeedMax > 0)
            EditRatedSpeed->SetMaxRange(m_options.ratedSpeedMax);
    }

    sOptions m_options;
    TKQIntEdit *EditOwn = nullptr;
    QLabel *LabelOwn = nullptr;
    QLabel *LabelOwnUnit = nullptr;
};
