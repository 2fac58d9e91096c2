/*
 * Sets the name column width and the font language on top of the base page, which does everything
 * else.
 */
#include "TActValuesStdFrm.h"

#include "CActValuesDisplay.h"

#include "CCustomData.h"

namespace
{
constexpr int NAME_WIDTH = 130;
constexpr int LANGUAGE_BYTE = 0xFF;
} // namespace

TActValuesStdFrm::TActValuesStdFrm(QWidget *owner, CqvnDeviceOperations *device,
                                   CCustomData *data)
    : TBaseActValuesFrm(owner, device, data)
{
    setObjectName(QStringLiteral("ActValuesStdFrm"));
    BackPanel->setNameWidth(NAME_WIDTH);
    // The low byte alone gives the language; a null data model falls back to LANGUAGE_OF_OPTIONS.
    const EGLanguage shown = m_data
        ? EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt() & LANGUAGE_BYTE)
        : LANGUAGE_OF_OPTIONS;
    setFontCharset(this, shown);
}

TActValuesStdFrm::~TActValuesStdFrm() = default;
