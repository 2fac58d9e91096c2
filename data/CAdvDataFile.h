#pragma once

#include "CBaseDataFile.h"
#include "qvndata_export.h"

#include <QString>

#include <vector>

/// An item of a device-parameter section: which parameter goes to which item name.
struct sWduFileData
{
    CWduData id = E_WDU_PASSWORD;
    QString name;
};

/// An item of a motor section: parameter id, motor set 0 to 7 and item name.
struct sMDFileData
{
    CMotorData id = E_MOTOR_RATED_SPEED;
    int set = 0;
    QString name;
};

using WduFileList = std::vector<sWduFileData>;
using MotorFileList = std::vector<sMDFileData>;

// The sections of the data and motor files: which items they hold, in which order they are
// written and read, and what follows from reading them (device type, encoder repair). The item
// lists come from the derived class.
class QVNDATA_EXPORT CAdvDataFile : public CBaseDataFile
{
public:
    static constexpr const char *DATA_SECTION = "data";
    static constexpr const char *MOTOR_ITEM_PREFIX = "md_par_";
    static constexpr const char *WDU_ITEM_PREFIX = "wdu_par_";
    static constexpr int BASIC_DEVICE_ITEMS = 16;
    static constexpr int WDU_ITEMS = E_WDU_PARAM_BLOCK_LAST - E_WDU_PARAM_BLOCK_FIRST + 1;

    CAdvDataFile(CCustomData *data, const QString &fileName);
    ~CAdvDataFile() override;

    /// The basic-device items: all 16 when full, else the article number alone. 0, or 1
    /// for a null list.
    virtual int _getBasicDeviceList(WduFileList *list, bool full) = 0;
    /// The 35 items of one motor set. 0, or 1 for a null list.
    virtual int _getMotorParamList(MotorFileList *list, int set) = 0;
    /// The 49 items of the device parameter block. 0, or 1 for a null list.
    virtual int _getWduParamList(WduFileList *list) = 0;

    /// Every item of the list below path. 0, or 1 for a null list or an item not written.
    virtual int setWDUDataToFile(const QString &path, const WduFileList *list);
    virtual int setMDDataToFile(const QString &path, const MotorFileList *list);
    /// Every item of the list from below path; a missing item is no failure. An item that
    /// holds no readable value gives its parameter the integer 0 and is counted in
    /// unreadableItems(); so is a missing motor item, while a missing device-parameter item
    /// gives 0 uncounted. 0, or 1 for a null list.
    virtual int getWDUDataFromFile(const QString &path, const WduFileList *list);
    virtual int getMDDataFromFile(const QString &path, const MotorFileList *list);
    /// Appends one record, its name in lower case. 0, or 1 for a null list.
    virtual int addToList(WduFileList *list, CWduData id, const QString &name);
    virtual int addToList(MotorFileList *list, CMotorData id, const QString &name, int set);
    /// The article number, then the device type derived from it into parameter 21.
    virtual int getBasicDeviceFromFile();
    /// The eight motor sets; a set whose encoder the device type does not offer gets none.
    virtual int getMotorParamFromFile();
    virtual int getWduParamFromFile();
    /// One motor set as the single motor section of a motor file.
    virtual int setMotorParamToMotorFile(int set);
    virtual int getMotorParamFromMotorFile(int set);

    /// The whole data set as a data file, its text written straight from the data set.
    [[nodiscard]] int saveConfigurationFile(const QString &path);
    /// A data file into the data set; stops at the first step that fails.
    [[nodiscard]] int openConfigurationFile(const QString &path);
    /// One motor set as a motor file.
    [[nodiscard]] int saveMotorFile(const QString &path, int set);
    /// A motor file into one motor set; the header is not tested here.
    [[nodiscard]] int openMotorFile(const QString &path, int set);
    /// Loads a file and tests its header; a data file's basic device is read as well.
    [[nodiscard]] int getFileHead(const QString &path, NSDataConst::EDataFileType kind);
    /// The sections behind the basic device of the data file that getFileHead loaded.
    [[nodiscard]] int readConfigurationSections();

    /// The section of motor set n in a data file.
    static QString motorSection(int set);

private:
    /// The basic device, the motor sets and the parameter block below the header: 0, or 1
    /// when an item the file stands on was not written.
    int _writeDataSections(CXmlStoreWriter &writer);
};
