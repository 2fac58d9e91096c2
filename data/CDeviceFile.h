#pragma once

#include "CRegistryKiller.h"
#include "NSDataConst.h"
#include "NSTypeDef.h"
#include "qvndata_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The device catalogue "Device.xml": every orderable device by its article number, and the
// voltage of each volt-class letter. An in-memory store; each query reads under the store's
// lock. Queries on a catalogue whose load failed find nothing.
class QVNDATA_EXPORT CDeviceFile : public CRegistryKiller
{
public:
    static constexpr const char *FILE_ROOT_NODE = "qvndevicetypes";
    static constexpr const char *FILE_HEADER = "header";
    static constexpr const char *FILE_DEVICE = "device";
    static constexpr const char *FILE_DEVICE_80 = "dev_80";
    static constexpr const char *FILE_DEVICE_81 = "dev_81";
    static constexpr const char *FILE_DEVICE_82 = "dev_82";
    static constexpr const char *FILE_DEV_DCLINK = "dclinkvoltage";
    static constexpr const char *FILE_DEV_POWER = "power";
    static constexpr const char *FILE_DEV_CURR_S1 = "current_s1";
    static constexpr const char *FILE_DEV_CURR_PK = "current_pk";
    static constexpr const char *FILE_VOLTAGE = "voltclass";
    static constexpr const char *FILE_VOLT_QVN = "swvoltage";

    CDeviceFile();
    ~CDeviceFile() override;

    /// Texts of section "MsgBox" of the text file "Main": why openFile refused a file.
    static constexpr int MSGBOX_NOT_WELL_FORMED = 19;
    static constexpr int MSGBOX_TOO_DEEP = 20;              ///< %1 the nesting bound
    static constexpr int MSGBOX_BAD_BYTES = 21;             ///< %1 the line, %2 the encoding
    static constexpr int MSGBOX_UNKNOWN_ENCODING = 22;      ///< %1 the encoding
    static constexpr int MSGBOX_OTHER_ROOT = 23;            ///< %1 the catalogue's root
    static constexpr int MSGBOX_NOT_WELL_FORMED_AT = 24;    ///< %1 the line

    /// Replaces the document by the file's; keeps an empty document when the file is missing,
    /// unreadable or no catalogue, and shows "Unable to open Device list." with the file and
    /// the reason. 0 or 1.
    int openFile(const QString &path);
    /// Replaces the document by the catalogue of a file's bytes, read as openFile reads them:
    /// in the encoding their declaration or byte-order mark names. 0, or 1 with the empty
    /// document; parsed tells how their parse ended, badBytes where bytes that their encoding
    /// does not have made it end.
    int loadFileBytes(const QByteArray &bytes, EParseResult *parsed = nullptr,
                      sBadBytes *badBytes = nullptr);
    /// The file last given to openFile. The store itself keeps no file name in this form.
    QString getFilename() const { return m_fileName; }
    /// Whether the store holds a catalogue: false after a refused file, until one loads.
    bool isLoaded() const;

    /// Every device of the three series, without the "dev_" of the entry names.
    int getDevList(QStringList *list) const;
    /// The devices of one logic code, without "dev_".
    int getDevList(QStringList *list, NSDataConst::EDeviceType code) const;
    /// The entry of one article number; 1 for an unknown series or an entry without DC-link
    /// voltage (the other fields are read all the same).
    int getDeviceData(const QString &article, NSTypeDef::sDevData &data) const;
    /// The device of that type, voltage and power (exactly equal), without "dev_".
    int getDeviceStr(NSDataConst::EDeviceType code, int voltage, double power,
                     QString &name) const;
    /// Appends the powers of the devices of a type ("0.0#"); the list is not cleared.
    int getPowerList(NSDataConst::EDeviceType code, QStringList *list) const;
    /// Appends the powers of the devices of a type and voltage.
    int getPowerList(NSDataConst::EDeviceType code, int voltage, QStringList *list) const;

    /// The volt-class letters, as the catalogue names them.
    int getVoltIDList(QStringList *list) const;
    /// The voltages of the volt classes, in their order.
    int getVoltValueList(QStringList *list) const;
    /// The upper-case letter of a voltage; the empty letter for series without volt classes.
    int getVoltIDStr(NSDataConst::EDeviceType code, int voltage, QString &letter) const;
    /// The voltage of a letter (any case); the empty letter means "y". value kept on failure.
    int getVoltValue(const QString &letter, int &value) const;

    /// The catalogue's XML text, one item per line, tabs as two blanks.
    int getXML(QStringList *list);

    /// The series element path of a logic code.
    static QString _getDevMainStr(NSDataConst::EDeviceType code);
    /// The entry-name prefix of a logic code; empty when no entry belongs to it.
    static QString _getDevSubStr(NSDataConst::EDeviceType code);

private:
    /// Why openFile refused a file: the system's reason, or the file's fault in the text
    /// file's words.
    static QString _refusalText(const QString &systemReason, EParseResult parsed,
                                const sBadBytes &badBytes);
    /// The entries of a code that contain the letter (all of them for the empty letter).
    QStringList _entriesWithLetter(NSDataConst::EDeviceType code, const QString &letter) const;
    bool _getEntryPower(NSDataConst::EDeviceType code, const QString &entry,
                        double &power) const;

    QString m_fileName;                 // GUI thread only, like openFile
};
