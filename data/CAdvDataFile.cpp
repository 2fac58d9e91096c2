/*
 * Carries parameters between the data set and the named sections of data and motor files. Item
 * lists from the derived class pair parameter ids with item names, and the same lists serve
 * writing and reading, so both sides agree on the names. A data file is read in a fixed order:
 * header, basic device, motor sets, parameter block. The basic device must precede the motor sets
 * because it stores the logic code that their encoder test looks up. A data file is written as
 * text through CXmlStoreWriter, while a motor file is built with the section helpers and then
 * saved.
 */
#include "CAdvDataFile.h"

#include "CArticleNum.h"
#include "CCustomData.h"

#include "CXmlStoreWriter.h"

#include <QFileInfo>

using namespace NSDataConst;

namespace
{
constexpr int ENCODER_VALUE_MASK = 0x7FFF;          ///< bit 15 marks zero-speed use only
constexpr int MODIFIED = 127;
constexpr int SET_DIGITS = 2;
constexpr int DEVICE_PARAMETER = sChangedText::DEVICE_PARAMETER;

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

bool isMotorSet(int set)
{
    return set >= 0 && set < MOTOR_SETS;
}
} // namespace

CAdvDataFile::CAdvDataFile(CCustomData *data, const QString &fileName)
    : CBaseDataFile(data, fileName)
{
}

CAdvDataFile::~CAdvDataFile() = default;

int CAdvDataFile::setWDUDataToFile(const QString &path, const WduFileList *list)
{
    if (list == nullptr || m_data == nullptr)
        return 1;
    sSection section = _section(path, true);
    int result = 0;
    for (const sWduFileData &item : *list) {
        if (_setToSection(section, item.name, m_data->getData(item.id), DEVICE_PARAMETER) != 0)
            result = 1;                 // the rest is written all the same
    }
    return result;
}

int CAdvDataFile::setMDDataToFile(const QString &path, const MotorFileList *list)
{
    if (list == nullptr || m_data == nullptr)
        return 1;
    sSection section = _section(path, true);
    int result = 0;
    for (const sMDFileData &item : *list) {
        // The range test comes first in the chain, so an item with a set outside 0 to 7 is neither
        // fetched nor written and just turns the result to 1.
        const bool written =
            isMotorSet(item.set)
            && _setToSection(section, item.name, m_data->getData(item.id, item.set), item.set)
                   == 0;
        if (!written)
            result = 1;
    }
    return result;
}

int CAdvDataFile::getWDUDataFromFile(const QString &path, const WduFileList *list)
{
    if (list == nullptr || m_data == nullptr)
        return 1;
    const sSection section = _section(path, false);
    for (const sWduFileData &item : *list) {
        CEditValue value(0);
        const int read = _getFromSection(section, item.name, value);
        if (read == 0) {
            (void)m_data->setData(item.id, value);
        } else {
            (void)m_data->setData(item.id, CEditValue(0));   // missing or unreadable: 0
            if (read == ITEM_UNREADABLE)
                ++m_unreadableItems;
        }
    }
    return 0;
}

int CAdvDataFile::getMDDataFromFile(const QString &path, const MotorFileList *list)
{
    if (list == nullptr || m_data == nullptr)
        return 1;
    const sSection section = _section(path, false);
    for (const sMDFileData &item : *list) {
        CEditValue value(0);
        const int read = _getFromSection(section, item.name, value);
        if (read == 0) {
            (void)m_data->setData(item.id, value, item.set);
        } else {
            // missing or unreadable: 0, never the value of the motor loaded before
            (void)m_data->setData(item.id, CEditValue(0), item.set);
            ++m_unreadableItems;
        }
    }
    return 0;
}

int CAdvDataFile::addToList(WduFileList *list, CWduData id, const QString &name)
{
    if (list == nullptr)
        return 1;
    // Lower case is applied here once, so the writing and reading functions can use the stored
    // name as it is.
    list->push_back({id, name.toLower()});
    return 0;
}

int CAdvDataFile::addToList(MotorFileList *list, CMotorData id, const QString &name, int set)
{
    if (list == nullptr)
        return 1;
    list->push_back({id, set, name.toLower()});
    return 0;
}

int CAdvDataFile::getBasicDeviceFromFile()
{
    if (m_data == nullptr)
        return 1;
    WduFileList list;
    if (_getBasicDeviceList(&list, true) != 0)
        return 1;
    if (getWDUDataFromFile(latin(FILE_SECT_BASICDEV), &list) != 0)
        return 1;
    // The type is worked out from the article number just read and stored last, so it replaces
    // whatever the section put into the logic code. For 047.80.5023A7 the series 80 and type 50
    // give E_DEVICE_80_50.
    const CArticleNum article(m_data->getData(E_WDUGL_CODE_ART_NUMBER).getText());
    return m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(CBaseData::getDeviceType(article))));
}

int CAdvDataFile::getMotorParamFromFile()
{
    if (m_data == nullptr)
        return 1;
    int result = 0;
    for (int set = 0; set < MOTOR_SETS && result == 0; ++set) {
        MotorFileList list;
        if (_getMotorParamList(&list, set) != 0)
            return 1;
        result = getMDDataFromFile(motorSection(set), &list);
        // Bit 15 is masked for the lookup only; the stored value keeps it. On a device with the
        // short encoder list 0, 6, 106, a sensor value of 0x8065 is looked up as 101, is not
        // found, and the whole value including bit 15 is replaced by 0. The data set is then
        // marked as modified, because it no longer matches the file.
        const int encoder =
            m_data->getUniData(NSMD_UNI::SENSOR, set).getInt() & ENCODER_VALUE_MASK;
        if (m_data->getMotorEncIndex(encoder) == 0) {
            (void)m_data->setUniData(NSMD_UNI::SENSOR, CEditValue(0), set);
            (void)m_data->setData(E_WDU_MODIFIED, CEditValue(MODIFIED));
        }
    }
    return result;
}

int CAdvDataFile::getWduParamFromFile()
{
    WduFileList list;
    if (_getWduParamList(&list) != 0)
        return 1;
    return getWDUDataFromFile(latin(FILE_SECT_WDUPAR), &list);
}

int CAdvDataFile::setMotorParamToMotorFile(int set)
{
    if (!isMotorSet(set))
        return 1;
    MotorFileList list;
    if (_getMotorParamList(&list, set) != 0)
        return 1;
    // The section name carries no set number, unlike motorSection(); the set takes effect through
    // the item list alone.
    return setMDDataToFile(latin(FILE_SECT_MOTORPAR), &list);
}

int CAdvDataFile::getMotorParamFromMotorFile(int set)
{
    if (!isMotorSet(set))
        return 1;
    MotorFileList list;
    if (_getMotorParamList(&list, set) != 0)
        return 1;
    return getMDDataFromFile(latin(FILE_SECT_MOTORPAR), &list);
}

int CAdvDataFile::saveConfigurationFile(const QString &path)
{
    _beginSave();
    std::vector<sHeaderItem> header;
    if (_headerItems(E_DATA_FILE, header) != 0 || m_data == nullptr)
        return 1;
    // The document is collected in the writer and reaches _saveText() after all sections have
    // succeeded. Each earlier return therefore ends the save before any text is handed over for
    // the path.
    CXmlStoreWriter writer(latin(FILE_ROOT_NODE));
    (void)writer.openPath(latin(FILE_HEADER));
    for (const sHeaderItem &item : header) {
        if (_writeItem(writer, latin(item.name), item.value, DEVICE_PARAMETER) != 0)
            return 1;
    }
    // a name is free to hold what XML cannot; it is kept for information only
    if (!writer.item(latin(HEADER_FILE_NAME), QLatin1String(TYPE_STRING),
                     xmlHoldableText(QFileInfo(path).fileName())))
        return 1;
    if (const int result = _writeDataSections(writer); result != 0)
        return result;
    return _saveText(path, writer.finish());
}

int CAdvDataFile::openConfigurationFile(const QString &path)
{
    if (const int result = loadfromFile(path, E_DATA_FILE); result != 0)
        return result;
    // Each step runs only if the one before returned 0. Nothing is rolled back, so after a failure
    // the data set keeps what the completed steps stored.
    int result = getHeader(E_DATA_FILE);
    if (result == 0)
        result = getBasicDeviceFromFile();
    return result == 0 ? readConfigurationSections() : result;
}

int CAdvDataFile::saveMotorFile(const QString &path, int set)
{
    // Tested before createFileBase(), so a wrong set number does not start a new document. The
    // steps after it depend on their order: base, header, motor section, then saving.
    if (!isMotorSet(set))
        return 1;
    if (const int result = createFileBase(E_MOTOR_FILE); result != 0)
        return result;
    if (const int result = setHeader(E_MOTOR_FILE); result != 0)
        return result;
    if (const int result = setMotorParamToMotorFile(set); result != 0)
        return result;
    return saveToFile(path);
}

int CAdvDataFile::openMotorFile(const QString &path, int set)
{
    if (const int result = loadfromFile(path, E_MOTOR_FILE); result != 0)
        return result;
    // The set number is tested in this call, after the file has been loaded; a wrong one returns 1
    // without touching the motor data.
    return getMotorParamFromMotorFile(set);
}

int CAdvDataFile::getFileHead(const QString &path, EDataFileType kind)
{
    if (const int result = loadfromFile(path, kind); result != 0)
        return result;
    const int header = getHeader(kind);
    if (kind != E_DATA_FILE)
        return header;
    // The basic device is read even when the header test failed, so the device data is available
    // to the caller along with the header's result. A basic-device result of 1 outranks the
    // header; otherwise a non-zero header result wins. With header 2 and basic device 0 the answer
    // is 2, with header 2 and basic device 1 it is 1.
    const int basicDevice = getBasicDeviceFromFile();
    if (basicDevice == 1)
        return 1;
    return header != 0 ? header : basicDevice;
}

int CAdvDataFile::readConfigurationSections()
{
    // Needs the logic code from getBasicDeviceFromFile(): the encoder test in the motor sets would
    // otherwise use the list of whatever device type was stored before.
    const int result = getMotorParamFromFile();
    return result == 0 ? getWduParamFromFile() : result;
}

QString CAdvDataFile::motorSection(int set)
{
    // Padded to two digits: set 3 gives the section name followed by 03.
    return latin(FILE_SECT_MOTORPAR) + QString::number(set).rightJustified(SET_DIGITS, u'0');
}

int CAdvDataFile::_writeDataSections(CXmlStoreWriter &writer)
{
    // The three blocks differ in strictness: the basic device fails on the article number alone, a
    // motor set or the parameter block on any item. m_data is used without a test here, so the
    // caller must have ruled out null.
    WduFileList list;
    if (_getBasicDeviceList(&list, true) != 0 || !writer.openPath(latin(FILE_SECT_BASICDEV)))
        return 1;
    for (const sWduFileData &item : list) {
        // the article number is what the file stands on; the device texts only describe it
        if (_writeItem(writer, item.name, m_data->getData(item.id), DEVICE_PARAMETER) != 0
            && item.id == E_WDUGL_CODE_ART_NUMBER)
            return 1;
    }
    for (int set = 0; set < MOTOR_SETS; ++set) {
        MotorFileList motorList;
        if (_getMotorParamList(&motorList, set) != 0 || !writer.openPath(motorSection(set)))
            return 1;
        int result = 0;
        for (const sMDFileData &item : motorList) {
            const bool written =
                isMotorSet(item.set)
                && _writeItem(writer, item.name, m_data->getData(item.id, item.set), item.set)
                       == 0;
            if (!written)
                result = 1;             // the rest of the set is written all the same
        }
        // A failed set ends the function once its own items are through; later sets and the
        // parameter block are then not written.
        if (result != 0)
            return result;
    }
    // The list still holds the basic-device items and addToList() appends, so without this they
    // could be written again in the parameter section.
    list.clear();
    if (_getWduParamList(&list) != 0 || !writer.openPath(latin(FILE_SECT_WDUPAR)))
        return 1;
    int result = 0;
    for (const sWduFileData &item : list) {
        if (_writeItem(writer, item.name, m_data->getData(item.id), DEVICE_PARAMETER) != 0)
            result = 1;
    }
    return result;
}
