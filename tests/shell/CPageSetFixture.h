#pragma once

#include "CNavigationFixture.h"

#include "EPageIDs.h"
#include "TqvnTreeStdForm.h"

#include "CCustomTree.h"
#include "CKQNode.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLayout>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <vector>

namespace NPageSetTest
{
/// The variant classes of one device type; null where the type has no page.
struct sTypeClasses
{
    const char *name;
    int logicCode;
    const char *motor;
    bool speedTable;            ///< the motor-or-speed choice and the speed table
    bool advancedIO;            ///< the digital inputs and outputs with selectable functions
    const char *measure;
    const char *actValues;
};

/// Every device type, and last the classes of any code not listed.
inline const sTypeClasses TYPES[] = {
    {"t0431", 21800431, "TFormMotorPar0431", false, false, "TFormMeasure0431", "TActValuesStdFrm"},
    {"t0432", 21800432, "TFormMotorPar0432", false, false, "TFormMeasure0432", "TActValuesStdFrm"},
    {"t0447", 21800447, "TFormMotorPar0447", false, false, "TFormMeasure0431", "TActValuesStdFrm"},
    {"t0518", 21800518, "TFormMotorPar0518", true, true, "TFormMeasure800518", "TActValuesStdFrm"},
    {"t0523", 21800523, "TFormMotorPar0523", true, true, "TFormMeasure800523", "TActValuesStdFrm"},
    {"t817299", 21817299, "TFormMotorParDev", true, true, "TFormMeasureNone",
     "TActValues826400Frm"},
    {"t817300", 21817300, "TFormMotorPar817300", true, true, "TFormMeasureNone",
     "TActValues826400Frm"},
    {"t826400", 21826400, "TFormMotorPar826400", true, true, "TFormMeasure826400",
     "TActValues826400Frm"},
    {"other", 0, "TBaseFormMotorPar0", false, false, "TFormMeasureNone", "TActValuesStdFrm"},
};

inline const sTypeClasses &classesOf(int logicCode)
{
    const auto *found = std::find_if(std::begin(TYPES), std::end(TYPES) - 1,
                                     [logicCode](const sTypeClasses &type) {
                                         return type.logicCode == logicCode;
                                     });
    return *found;
}

/// The page ids of the variant pages.
inline std::vector<int> variantIds()
{
    std::vector<int> ids;
    for (int set = 0; set < PAGE_MOTOR_SETS; ++set)
        ids.push_back(PAGE_MOTOR_PARAM + PAGE_MOTOR_STEP * set);
    for (const int id : {PAGE_MOTOR_OR_SPEED, PAGE_SPEED_TABLE, PAGE_DIGITAL_IN,
                         PAGE_DIGITAL_OUT, PAGE_MEASURE, PAGE_DIAG_ACT_VALUES})
        ids.push_back(id);
    return ids;
}

/// The class the node of a page id shows for a device type; empty for none.
inline QString pageClassOf(int logicCode, int id)
{
    const sTypeClasses &type = classesOf(logicCode);
    const auto name = [](const char *className) {
        return className ? QString::fromLatin1(className) : QString();
    };
    if (id >= PAGE_MOTOR_PARAM && id < PAGE_MOTOR_PARAM + PAGE_MOTOR_STEP * PAGE_MOTOR_SETS
        && (id - PAGE_MOTOR_PARAM) % PAGE_MOTOR_STEP == 0)
        return name(type.motor);
    if (id >= PAGE_MOTOR_FILE && id < PAGE_MOTOR_FILE + PAGE_MOTOR_STEP * PAGE_MOTOR_SETS
        && (id - PAGE_MOTOR_FILE) % PAGE_MOTOR_STEP == 0)
        return QStringLiteral("TFormMotorOpenSave");
    switch (id) {
    case PAGE_MOTOR_OR_SPEED:
        return type.speedTable ? QStringLiteral("TMotOrSpeedSelFrm") : QString();
    case PAGE_SPEED_TABLE:
        return type.speedTable ? QStringLiteral("TSpeedParamFrm") : QString();
    case PAGE_DIGITAL_IN:
        return type.advancedIO ? QStringLiteral("TDigitalInAdvFrm")
                               : QStringLiteral("TDigitalInStdFrm");
    case PAGE_DIGITAL_OUT:
        return type.advancedIO ? QStringLiteral("TDigitalOutAdvFrm")
                               : QStringLiteral("TDigitalOutStdFrm");
    case PAGE_MEASURE:
        return name(type.measure);
    case PAGE_DIAG_ACT_VALUES:
        return name(type.actValues);
    case PAGE_BASIC_DEVICE:
        return QStringLiteral("TFormBasicDevice");
    case PAGE_ANALOG_INPUT:
        return QStringLiteral("TFormAnalogInput");
    case PAGE_DRIVE_BEHAVIOUR:
        return QStringLiteral("TDriveBehaviourForm");
    case PAGE_ERROR_LIST:
        return QStringLiteral("TFormErrorList");
    case PAGE_VERSION_INFO:
        return QStringLiteral("TFormVersionInfo");
    case PAGE_DIGITAL_IO_STATUS:
        return QStringLiteral("TDigitalIOStdFrm");
    case PAGE_TOOL_CONTROL:
        return QStringLiteral("TFormToolControl");
    case PAGE_SPEED:
        return QStringLiteral("TFormSpeed");
    case PAGE_TOOL_ACT_VALUES:
        return QStringLiteral("TFormActValues");
    case PAGE_DATA_FILE_VIEW:
        return QStringLiteral("TDataFileViewForm");
    case PAGE_CONFIG_FILE_EDIT:
        return QStringLiteral("TConfigFileEditForm");
    case PAGE_SERIAL:
        return QStringLiteral("TFormSerial");
    case PAGE_DEBUG:
        return QStringLiteral("TFormDebug1");
    default:
        return QString();               // a group
    }
}

/// The classes of the pages the page area shows.
inline QStringList shownClasses(const QFrame &pageArea)
{
    QStringList classes;
    for (const QWidget *child :
         pageArea.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            classes << QString::fromLatin1(child->metaObject()->className());
    }
    return classes;
}

/// The classes of the pages in the page area, in the order they were placed.
inline QStringList placedClasses(const QFrame &pageArea)
{
    QStringList classes;
    const QLayout *layout = pageArea.layout();
    for (int index = 0; layout && index < layout->count(); ++index) {
        if (const QWidget *page = layout->itemAt(index)->widget())
            classes << QString::fromLatin1(page->metaObject()->className());
    }
    return classes;
}

/// What the page id's node shows: its class as a list, or none.
inline QStringList shownFor(int logicCode, int id)
{
    const QString className = pageClassOf(logicCode, id);
    return className.isEmpty() ? QStringList() : QStringList{className};
}

/// A node of a tree, as choosing it addresses it.
struct sNode
{
    int module;
    int pageId;
    int type;
};

/// The visible nodes of the tree with a page id, depth first.
inline std::vector<sNode> visibleNodes(const CCustomTree &tree)
{
    std::vector<sNode> nodes;
    std::vector<const CKQNode *> pending{tree.rootNode()};
    while (!pending.empty()) {
        const CKQNode *node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        if (node->isVisible() && node->nodeID() != PAGE_NONE)
            nodes.push_back({node->module(), node->nodeID(), node->type()});
        pending.push_back(node->getNextSibling());
        pending.push_back(node->getFirstChild());
    }
    return nodes;
}
} // namespace NPageSetTest

// The navigation fixture with the program's own page classes: the installed texts and
// pictures of every page besides the tree files and the user-level file.
class CPageSetFixture : public CNavigationFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CNavigationFixture::SetUp());
        for (const char *directory : {"KQ_Txt", "KQ_Img"}) {
            const QString source = QStringLiteral(QVN_INSTALL_DIR "/")
                                   + QString::fromLatin1(directory) + u'/';
            const QString target = m_base + QString::fromLatin1(directory) + u'/';
            for (const QString &name : QDir(source).entryList(QDir::Files)) {
                if (!QFile::exists(target + name)) {
                    ASSERT_TRUE(QFile::copy(source + name, target + name)) << name.toStdString();
                }
            }
        }
    }

    /// The navigation with the program's pages and no polling thread, trees loaded, shown.
    TqvnTreeStdForm &makeProgramForm(EUserLevel level = 9)
    {
        return startForm(std::make_unique<TqvnTreeStdForm>(nullptr, level, nullptr, m_data.get()));
    }

    static QStringList shownClasses(const QFrame &pageArea)
    {
        return NPageSetTest::shownClasses(pageArea);
    }
    static QStringList placedClasses(const QFrame &pageArea)
    {
        return NPageSetTest::placedClasses(pageArea);
    }

    /// The class of the page held for a slot; empty while none is.
    QString classOf(EPage slot) const
    {
        const CNavPage *held = m_form->page(slot);
        return held && held->widget() ? QString::fromLatin1(held->widget()->metaObject()->className())
                                      : QString();
    }
};
