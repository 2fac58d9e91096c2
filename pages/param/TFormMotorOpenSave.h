#pragma once

#include "NFileDialog.h"
#include "TBaseFormParam.h"
#include "qvnparamforms_export.h"

#include <QString>
#include <QStringList>

#include <functional>

class CCustomData;
class QAction;
class QEvent;
class QFrame;
class QLabel;
class QMenu;
class QShowEvent;
class QToolButton;

// The motor file page: loads one motor set from a motor file (".mqv", or the predecessor's
// ".mot") and saves it to an ".mqv" file, with a menu of the last four motor files.
class QVNPARAMFORMS_EXPORT TFormMotorOpenSave : public TBaseFormParam
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "ParamMotor";
    static constexpr int FORM_TAG = 2100;
    static constexpr int HELP_OPEN = 10201;
    static constexpr int HELP_SAVE = 10202;
    static constexpr int HELP_SAVE_AS = 10203;
    static constexpr int MAX_RECENT_FILES = 4;
    static constexpr int MOTOR_SETS = 8;
    /// Results of saveFileAs beside those of the file service.
    static constexpr int SAVE_FAILED = 1;
    static constexpr int SAVE_CANCELLED = 2;
    /// The main window's status text of a motor file saved.
    static constexpr int STATUS_MOTOR_FILE_SAVED = 60;
    /// File dialog filters, as pairs "description|pattern" joined by '|'.
    static constexpr const char *OPEN_FILTER = "quorivanth motor file (*.mqv) |*.mqv|"
                                               "brevantix 88 motor file *.mot) |*.mot";
    static constexpr const char *SAVE_FILTER = "Motor configuration file (*.mqv) |*.mqv";
    static constexpr const char *DEFAULT_EXTENSION = ".mqv";

    using sFileDialog = NFileDialog::sFileDialog;
    using FFileChooser = NFileDialog::FFileChooser;

    TFormMotorOpenSave(QWidget *owner, CCustomData *data);
    ~TFormMotorOpenSave() override;

    /// Runs the page's file dialogs in place of the real ones; an empty chooser restores them.
    void setFileChooser(FFileChooser chooser);

    /// Loads "ParamMotor" in the language: captions, hints and help numbers; 1 when it fails.
    int changeFormTextFile(EGLanguage language) override;
    /// 0 to 7 is taken (0); anything else gives 1 and changes nothing.
    int setMotorNum(int motorNum) override;
    int motorNum() const { return m_motorNum; }

    /// The file into the motor set: the file service's result; on 0 the name is recorded.
    int loadAllDataFromFile(const QString &fileName);
    /// The motor set into the file: the file service's result, 1 for a read-only file (the
    /// write-error box is shown and nothing written); on 0 the name is recorded.
    int saveAllDataToFile(const QString &fileName);
    /// Asks for a file name and saves there; SAVE_CANCELLED when the dialog was cancelled.
    int saveFileAs();
    /// The recent-file menu from the option file's motor-file history.
    void loadMotorFileList();

    /// Designation and motor file of the motor set; the file group hidden while locked.
    void FormShow();
    void BtnOpenClick();
    void BtnSaveClick();
    void BtnSaveAsClick();
    void PopupMenuItemsClick(QAction *item);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _buildControls();
    void _buildDesignationGroup();
    void _buildFileGroup();
    /// The file as datum 16 and, when the menu does not hold it yet, as its newest entry; a
    /// name in other letter case is another file.
    void _recordFile(const QString &fileName);
    /// The file chosen in the open or save dialog; empty when cancelled.
    QString _chooseMotorFile(bool save, const char *filter);
    QAction *_makeMenuItem(const QString &fileName);
    /// The recorded motor file, shortened in the middle to the label's width.
    void _showFileName();

    CCustomData *m_data = nullptr;          // borrowed: the main window owns it
    int m_motorNum = 0;
    FFileChooser m_chooseFile;              // empty: the real dialogs

    QFrame *PanelGlobalMotorGroup = nullptr;
    QLabel *PanelGloMotorData = nullptr;
    QLabel *LabelMotorBez = nullptr;
    QLabel *LabelDesigna = nullptr;
    QLabel *LabelAktDataSet = nullptr;
    QFrame *LabelFileBack = nullptr;
    QLabel *LabelFile = nullptr;
    QFrame *PanelMotorFileGroup = nullptr;
    QLabel *PanelMotorData = nullptr;
    QToolButton *BtnOpen = nullptr;
    QMenu *PopupMenuOpen = nullptr;
    QToolButton *BtnSave = nullptr;
    QToolButton *BtnSaveAs = nullptr;
};
