#pragma once

#include "TBaseFormParam.h"
#include "qvnparamforms_export.h"

#include <QString>
#include <QStringList>

#include <array>

class QFrame;
class QGridLayout;
class QLabel;
class QVBoxLayout;

// The base of the digital input pages: the back panel with the terminal picture and one
// label per input, and the texts of "ParamDigital" they share.
class QVNPARAMFORMS_EXPORT TBaseFormDigitalIn : public TBaseFormParam
{
    Q_OBJECT

public:
    static constexpr int INPUTS = 8;
    static constexpr int FORM_TAG = 2500;
    static constexpr int BACK_PANEL_TAG = 2510;
    static constexpr const char *TEXT_FILE = "ParamDigital";
    static constexpr const char *PICTURE_FILE = "digital_io_in.bmp";
    static constexpr const char *SECTION_MAIN = "Main";
    static constexpr const char *SECTION_FUNCTION = "InFunction";
    static constexpr const char *SECTION_MESSAGE = "Message";
    static constexpr unsigned TEXT_TITLE = 0;           ///< of "Main"
    static constexpr unsigned TEXT_INPUT = 2;           ///< of "Main": the word for an input
    static constexpr unsigned TEXT_TERMINAL = 5;        ///< of "Main": the word for a terminal

    explicit TBaseFormDigitalIn(QWidget *owner);
    ~TBaseFormDigitalIn() override;

    /// Loads "ParamDigital": the title and the input labels "<Input> n". 1 when it fails.
    int changeFormTextFile(EGLanguage language) override;
    int getParamExportList(QStringList *list) override = 0;

protected:
    /// Grid columns of the input rows (row n - 1 for input n).
    static constexpr int COLUMN_MARK = 0;
    static constexpr int COLUMN_LABEL = 1;
    static constexpr int COLUMN_FUNCTION = 2;
    static constexpr int COLUMN_FILL = 3;                ///< takes the free width

    /// A word, a blank and a number, as the input and terminal labels read.
    static QString numberedText(const QString &word, int number);

    QFrame *BackPanel = nullptr;
    QLabel *ImageWDU = nullptr;
    std::array<QLabel *, INPUTS> LabelIn{};
    QGridLayout *m_inputRows = nullptr;     ///< in BackPanel; subclasses add their columns
    QVBoxLayout *m_backLayout = nullptr;    ///< picture and input rows, then a stretch

private:
    void _buildControls();
};
