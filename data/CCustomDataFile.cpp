/*
 * Fills the item lists that pair each data id with the name of its item. Each list method refuses
 * a null list with 1 and otherwise adds its items through addToList in a fixed order, without
 * looking at the result of the single additions. Motor and parameter names are made of a prefix
 * and a running number, while the basic device items have their names in a table.
 */
#include "CCustomDataFile.h"

#include <QStringList>

using namespace NSDataConst;

namespace
{
constexpr int ITEM_DIGITS = 3;

struct sBasicDeviceItem
{
    CWduData id;
    const char *name;
};
// In the order written.
constexpr sBasicDeviceItem BASIC_DEVICE_LIST[] = {
    {E_WDU_CPU_VERSION, "E_WDU_CPU_VERSION"},
    {E_WDU_PROTOCOLL, "E_WDU_PROTOCOLL"},
    {E_WDU_PRINTCODE, "E_WDU_PRINTCODE"},
    {E_WDU_POWERCODE, "E_WDU_POWERCODE"},
    {E_WDU_SW_VERSION, "E_WDU_SW_VERSION"},
    {E_WDU_SW_DATE, "E_WDU_SW_DATE"},
    {E_WDU_SW_NAME, "E_WDU_SW_NAME"},
    {E_WDU_SW_TYPE, "E_WDU_SW_TYPE"},
    {E_WDU_SW_IDENT, "E_WDU_SW_IDENT"},
    {E_WDU_DEVICE_TYPE, "E_WDU_DEVICE_TYPE"},
    {E_WDU_DEVICE_NUM, "E_WDU_DEVICE_NUM"},
    {E_WDU_DEVICE_DATE, "E_WDU_DEVICE_DATE"},
    {E_WDU_DEVICE_HWV, "E_WDU_DEVICE_HWV"},
    {E_WDU_DEVICE_EPROM, "E_WDU_DEVICE_EPROM"},
    {E_WDU_DEVICE_HWCONF, "E_WDU_DEVICE_HWCONF"},
    {E_WDUGL_CODE_ART_NUMBER, "E_WDUGL_CODE_ART_NUMBER"},
};
// Ties the table to the count in the base class: a row added or removed without changing that
// constant stops the build.
static_assert(std::size(BASIC_DEVICE_LIST) == CAdvDataFile::BASIC_DEVICE_ITEMS);

QStringList numberedNames(const char *prefix, int count)
{
    QStringList names;
    for (int number = 0; number < count; ++number) {
        // Pads with zeros on the left, so 7 becomes "007" after the prefix; a longer number would
        // keep all its digits.
        names.append(QString::fromLatin1(prefix)
                     + QString::number(number).rightJustified(ITEM_DIGITS, u'0'));
    }
    return names;
}

const QStringList &motorItemNames()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between calls.
    static const QStringList names =
        numberedNames(CAdvDataFile::MOTOR_ITEM_PREFIX, MOTOR_DATA_COUNT);
    return names;
}

const QStringList &wduItemNames()
{
    static const QStringList names =
        numberedNames(CAdvDataFile::WDU_ITEM_PREFIX, CAdvDataFile::WDU_ITEMS);
    return names;
}
} // namespace

CCustomDataFile::CCustomDataFile(CCustomData *data, const QString &fileName)
    : CAdvDataFile(data, fileName)
{
}

CCustomDataFile::~CCustomDataFile() = default;

int CCustomDataFile::_getBasicDeviceList(WduFileList *list, bool full)
{
    if (list == nullptr)
        return 1;
    for (const sBasicDeviceItem &item : BASIC_DEVICE_LIST) {
        // Without full the list gets a single item, the article number.
        if (full || item.id == E_WDUGL_CODE_ART_NUMBER)
            (void)addToList(list, item.id, QString::fromLatin1(item.name));
    }
    return 0;
}

int CCustomDataFile::_getMotorParamList(MotorFileList *list, int set)
{
    if (list == nullptr)
        return 1;
    // The id is also the index of the name; both run to MOTOR_DATA_COUNT, so at() stays in range.
    for (int id = 0; id < MOTOR_DATA_COUNT; ++id)
        (void)addToList(list, CMotorData(id), motorItemNames().at(id), set);
    return 0;
}

int CCustomDataFile::_getWduParamList(WduFileList *list)
{
    if (list == nullptr)
        return 1;
    // The number in the name is the position within the parameter block, not the id: counter 0
    // goes with E_WDU_PARAM_BLOCK_FIRST.
    for (int counter = 0; counter < WDU_ITEMS; ++counter) {
        (void)addToList(list, CWduData(E_WDU_PARAM_BLOCK_FIRST + counter),
                        wduItemNames().at(counter));
    }
    return 0;
}

int CCustomDataFile::getWduParamFromFile()
{
    return CAdvDataFile::getWduParamFromFile();
}
