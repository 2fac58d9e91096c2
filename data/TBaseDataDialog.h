#pragma once

#include "EGLanguage.h"
#include "qvndata_export.h"

#include <QChar>
#include <QDialog>
#include <QString>

#include <memory>

class CTextFile;
class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

// The dialogs of the data library: a white header with title and picture, a client area for
// the dialog's own controls, Help, Cancel and OK at the bottom right and a status bar, with a
// language text file of the dialog's own. The Help button has no action.
class QVNDATA_EXPORT TBaseDataDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int FORM_WIDTH = 390;
    static constexpr int MIN_HEIGHT = 262;
    static constexpr const char *NO_TEXT = "-no text-";
    static constexpr int PASSWORD_LENGTH = 8;

    explicit TBaseDataDialog(QWidget *owner);
    ~TBaseDataDialog() override;

    /// A typed ',' becomes '.'; other keys pass unchanged.
    virtual void OnKeyPress(QObject *sender, QChar &key);
    /// Loads the text file in the language of the option file, replacing the one held:
    /// 0 when loaded, 1 otherwise.
    virtual int getFormTextFile(QString name);
    /// LANGUAGE_OF_OPTIONS: the language of the option file.
    virtual int getFormTextFile(QString name, EGLanguage language);
    /// NO_TEXT while no text file is loaded.
    virtual QString getFormText(QString section, unsigned index) const;
    /// Nothing for a null component; fonts carry every script here, so nothing else either.
    virtual void setFontCharset(QObject *component, EGLanguage language);
    /// Reloads the dialog's texts; the base has none and returns 0.
    virtual int changeFormTextFile(EGLanguage language);

protected:
    static constexpr char16_t ENTER_KEY = 13;

    /// The character a key press types, ENTER_KEY for Enter; 0 for a key that types none
    /// (navigation, deleting, shortcuts), which the edit handles itself.
    [[nodiscard]] static QChar _typedKey(const QEvent *event);
    /// Equal without regard to case and of the same length, in a time that does not depend
    /// on where the texts differ.
    [[nodiscard]] static bool _samePassword(const QString &typed, const QString &stored);
    /// A password edit in the client area: at most PASSWORD_LENGTH characters, each shown
    /// as '#'; it cannot be copied from.
    QLineEdit *_createPasswordEdit(const char *name);

    QFrame *Panel1 = nullptr;           ///< white header
    QLabel *LabelTitle = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *Bevel1 = nullptr;
    QWidget *ClientArea = nullptr;      ///< where a dialog places its own controls
    QFrame *Bevel2 = nullptr;
    QStatusBar *StatusBar = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnHelp = nullptr;     ///< no action

private:
    void _buildControls();

    std::unique_ptr<CTextFile> m_textFile;      // owned; null while none is loaded
};
