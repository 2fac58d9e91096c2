#pragma once

#include "EGLanguage.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class CTextFile;
class QEventLoop;
class QHideEvent;
class QShowEvent;
enum EStateStatusBar : quint8;

// The base of the program's own windows: one language text file, the standard message
// boxes, the two ways of reporting to the main window and the resolution correction. A
// window is shown modelessly with show() or modally with showModal().
class TBaseFormqvn : public QWidget
{
    Q_OBJECT

public:
    /// Where the window appears when it is first shown.
    enum class EPosition { Designed, ScreenCenter, OwnerCenter };
    /// Shows a window modally and returns its result (a QDialog's, or showModal()'s); tests
    /// answer windows through it.
    using FModalRunner = std::function<int(QWidget &window)>;

    explicit TBaseFormqvn(QWidget *owner, Qt::WindowFlags flags = {});
    ~TBaseFormqvn() override;

    virtual void showStdMessageError(const QString &text);
    virtual void showStdMessageInfo(const QString &text);
    virtual void showStdMessageWarning(const QString &text);
    /// Loads the window's text file in the language of the option file: 0 when loaded.
    virtual int getFormTextFile(const QString &name);
    /// LANGUAGE_OF_OPTIONS: the language of the option file.
    virtual int getFormTextFile(const QString &name, EGLanguage language);
    /// "-no text-" while the window has no text file.
    virtual QString getFormText(const QString &section, unsigned index) const;
    virtual void removeFormTextFile();
    /// Delivers the message to the main form at once; its result.
    virtual int sendMessage(unsigned message, int wParam, int lParam);
    virtual int sendStatusBarMessage(int number, EStateStatusBar state, bool clear);
    /// Height, then width, each given above 0, scaled to the window's resolution.
    virtual void setDpiCorrection(QWidget *control, int width, int height);
    /// Fonts carry every script here: nothing to set.
    virtual void setFontCharset(QObject *component, EGLanguage language);

    int _getFormTextFile(std::unique_ptr<CTextFile> &file, const QString &name);
    int _getFormTextFile(std::unique_ptr<CTextFile> &file, const QString &name,
                         EGLanguage language);

    /// The resolution that design sizes are scaled to; the screen's unless set.
    int PixelsPerInch() const;
    void setPixelsPerInch(int pixelsPerInch);
    void setPosition(EPosition position) { m_position = position; }

    /// Shows the window modally and returns its modal result once it is hidden.
    int showModal();
    /// Hides the window with that result (0: none).
    void setModalResult(int result);
    int modalResult() const { return m_modalResult; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void _placeOnFirstShow();

    std::unique_ptr<CTextFile> m_textFile;      // owned; null until loaded
    EPosition m_position = EPosition::Designed;
    bool m_placed = false;
    int m_pixelsPerInch = 0;                    // 0: the screen's
    int m_modalResult = 0;
    QEventLoop *m_modalLoop = nullptr;          // the running showModal's; not owned
};
