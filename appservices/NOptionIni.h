#pragma once

#include <QString>

// Names of the option file, its sections and its keys. Some are declared only: nothing reads
// or writes them.
namespace NOptionIni
{
inline const QString FILE_NAME = QStringLiteral("quorivanthOpt.ini");
inline const QString SEC_OPTIONS = QStringLiteral("Options");
inline const QString SEC_COMM = QStringLiteral("Comm");
inline const QString SEC_MOTOR_FILES = QStringLiteral("MotorFiles");
inline const QString SEC_WDU_FILES = QStringLiteral("WduFiles");
inline const QString SEC_FIRMWARE = QStringLiteral("Firmware");
inline const QString SEC_APPLICATION = QStringLiteral("Application");
inline const QString SEC_ACT_VAL_CURVES = QStringLiteral("ActValCurves");
inline const QString SEC_WDU_PARAM_VIEW = QStringLiteral("WduParamView");
inline const QString SEC_WDU_PARAM_VIEW_BOOKMARK = QStringLiteral("WduParamViewBookmark");
inline const QString SEC_CHAR_LINE_VIEW = QStringLiteral("CharLineView");
inline const QString KEY_MAIN_FORM = QStringLiteral("MainForm");
inline const QString KEY_HINT = QStringLiteral("Hint");
inline const QString KEY_ANIMATION = QStringLiteral("Animation");
inline const QString KEY_UNIT = QStringLiteral("Unit");
inline const QString KEY_COM_PORT_ID = QStringLiteral("ComPortID");
inline const QString KEY_COM_PORT = QStringLiteral("ComPort");
inline const QString KEY_LANG_ID = QStringLiteral("LangID");
inline const QString KEY_LANG_EXT = QStringLiteral("LangExt");
inline const QString KEY_BACKUP = QStringLiteral("Backup");
inline const QString KEY_FIRM_PATH = QStringLiteral("FirmPath");
inline const QString KEY_FILE_PATH = QStringLiteral("FilePath");
/// [Options]: the folder of the last motor file opened or saved.
inline const QString KEY_MOTOR_PATH = QStringLiteral("MotorPath");
/// [Options]: the folder of the last error list saved.
inline const QString KEY_ERROR_LIST_PATH = QStringLiteral("ErrorListPath");
inline const QString KEY_START_OPTION = QStringLiteral("Startoption");
inline const QString KEY_CURVE = QStringLiteral("Curve_");
inline const QString KEY_INDEX = QStringLiteral("Index");
inline const QString KEY_ITEM = QStringLiteral("Item_");
inline const QString KEY_MODUL_NUM = QStringLiteral("Modulnum");
inline const QString KEY_CURSOR = QStringLiteral("Cursor");
inline const QString KEY_LONG_CURSOR = QStringLiteral("LongCursor");
inline const QString KEY_MOTOR = QStringLiteral("Motor");
inline const QString KEY_NAV_WIDTH = QStringLiteral("NavWidth");
inline const QString KEY_CBR = QStringLiteral("Cbr");
inline const QString KEY_INFORMATION = QStringLiteral("Information");
/// [Comm]: the code a protocol-1 drive asks for before it accepts writes.
inline const QString KEY_UNLOCK_CODE = QStringLiteral("UnlockCode");
/// [Options]: the code that opens the production-data editor.
inline const QString KEY_PRODUCTION_DATA_CODE = QStringLiteral("ProductionDataCode");

inline const QString DEFAULT_LANG_EXT = QStringLiteral(".eng");
inline const QString DEFAULT_COM_PORT = QStringLiteral("COM1");
inline const QString DEFAULT_UNLOCK_CODE = QStringLiteral("0000");

/// Which recent-file history.
enum EFileType { E_MOTOR_FILE = 1, E_WDU_FILE = 2 };
} // namespace NOptionIni
