#pragma once

#include "TBaseDigitalIOFrm.h"
#include "qvndiagforms_export.h"

#include "NSDataConst.h"

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <array>

class QLabel;

// The digital I/O status page of every device: the functions from the data set, the lamps
// from the I/O bits of run-time value 9. For a device below protocol type 2 the page says that
// it has nothing to show; while the protocol type is not known it shows the title only.
class QVNDIAGFORMS_EXPORT TDigitalIOStdFrm : public TBaseDigitalIOFrm
{
    Q_OBJECT

public:
    /// The lamp's picture index, a property of each lamp: 0 off, 1 on.
    static constexpr const char *IMAGE_INDEX_PROPERTY = "ImageIndex";
    static constexpr int IMAGE_OFF = 0;
    static constexpr int IMAGE_ON = 1;
    static constexpr int PICTURES = 4;
    static constexpr int PROTOCOL_TYPE_2 = 2;
    /// Device parameters of the functions of input 1 and of output 1; the others follow.
    static constexpr int FIRST_IN_FUNCTION = 49;
    static constexpr int FIRST_OUT_FUNCTION = 41;
    /// Highest function number with a name, and how many texts are read into each list.
    static constexpr int LAST_IN_FUNCTION = 9;
    static constexpr int IN_FUNCTION_TEXTS = 11;
    static constexpr int LAST_OUT_FUNCTION = 8;
    static constexpr int OUT_FUNCTION_TEXTS = 10;
    /// Run-time value 9: outputs from bit 0, inputs from bit 8.
    static constexpr int FIRST_OUT_BIT = 0;
    static constexpr int FIRST_IN_BIT = 8;

    /// device and data are borrowed.
    TDigitalIOStdFrm(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TDigitalIOStdFrm() override;

    void initIOFunctionLabels() override;
    void showStatus() override;

    void initInFunctionLabels();
    QString getInFunctionText(const QStringList &texts, CWduData id) const;
    void initOutFunctionLabels();
    QString getOutFunctionText(const QStringList &texts, CWduData id) const;

private:
    void _setLamp(QLabel *lamp, int imageIndex) const;
    QStringList _functionTexts(const char *section, int count) const;
    QString _functionText(const QStringList &texts, CWduData id, int last) const;

    std::array<QPixmap, PICTURES> BitmapList;   ///< off, on, and two spare pictures
};
