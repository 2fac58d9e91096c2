/*
 * Gives the program's windows their text file, message boxes, messages to the main form and a
 * modal mode built on QWidget. showModal runs a local event loop, and hiding or destroying the
 * window ends that loop; m_modalLoop links the two and is set only while it runs. The text file is
 * loaded on request, read by getFormText and released with the window.
 */
#include "TBaseFormqvn.h"

#include "CMainFormMessages.h"
#include "NFormServices.h"

#include "CFormText.h"

#include "CTextFile.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QHideEvent>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>

TBaseFormqvn::TBaseFormqvn(QWidget *owner, Qt::WindowFlags flags)
    : QWidget(owner, flags)
{
    // Number conversions in this program never use the locale, so '.' holds without a
    // process-wide setting.
}

TBaseFormqvn::~TBaseFormqvn()
{
    // A window deleted while modal must end its loop, or showModal would never return to its
    // caller.
    if (m_modalLoop)
        m_modalLoop->quit();
    removeFormTextFile();
}

void TBaseFormqvn::showStdMessageError(const QString &text)
{
    NFormServices::showStdMessageError(text);
}

void TBaseFormqvn::showStdMessageInfo(const QString &text)
{
    NFormServices::showStdMessageInfo(text);
}

void TBaseFormqvn::showStdMessageWarning(const QString &text)
{
    NFormServices::showStdMessageWarning(text);
}

int TBaseFormqvn::_getFormTextFile(std::unique_ptr<CTextFile> &file, const QString &name)
{
    // The old file goes first, so a failed load can't leave the window showing texts of the
    // previous one.
    file.reset();
    const int result = CFormText().getFormTextFile(file, name);
    if (result == 0)
        setFontCharset(this, LANGUAGE_OF_OPTIONS);
    return result;
}

int TBaseFormqvn::_getFormTextFile(std::unique_ptr<CTextFile> &file, const QString &name,
                                   EGLanguage language)
{
    if (language == LANGUAGE_OF_OPTIONS)
        return _getFormTextFile(file, name);
    file.reset();
    const int result = CFormText().getFormTextFile(file, name, language);
    if (result == 0)
        setFontCharset(this, language);
    return result;
}

int TBaseFormqvn::getFormTextFile(const QString &name)
{
    return _getFormTextFile(m_textFile, name);
}

int TBaseFormqvn::getFormTextFile(const QString &name, EGLanguage language)
{
    return _getFormTextFile(m_textFile, name, language);
}

QString TBaseFormqvn::getFormText(const QString &section, unsigned index) const
{
    return NFormServices::formText(m_textFile.get(), section, index);
}

void TBaseFormqvn::removeFormTextFile()
{
    m_textFile.reset();
}

int TBaseFormqvn::sendMessage(unsigned message, int wParam, int lParam)
{
    return CMainFormMessages::send(message, wParam, lParam);
}

int TBaseFormqvn::sendStatusBarMessage(int number, EStateStatusBar state, bool clear)
{
    return sendMessage(CMainFormMessages::WM_STATUSBAR_MESSAGE, number,
                       CMainFormMessages::statusLParam(state, clear));
}

void TBaseFormqvn::setDpiCorrection(QWidget *control, int width, int height)
{
    NFormServices::setDpiCorrection(control, width, height, PixelsPerInch());
}

void TBaseFormqvn::setFontCharset(QObject *component, EGLanguage)
{
    if (!component)
        return;
    // Qt's fonts hold every script: there is no character set to choose.
}

int TBaseFormqvn::PixelsPerInch() const
{
    // Zero or a negative setting falls back to the widget's logical resolution; a setting of 120
    // is used as it is.
    return m_pixelsPerInch > 0 ? m_pixelsPerInch : logicalDpiY();
}

void TBaseFormqvn::setPixelsPerInch(int pixelsPerInch)
{
    m_pixelsPerInch = pixelsPerInch;
}

int TBaseFormqvn::showModal()
{
    // Qt applies a change of modality only to a hidden window. Hiding comes before m_modalLoop is
    // set, so this hide can't end the new loop.
    if (isVisible())
        hide();
    m_modalResult = 0;
    QEventLoop loop;
    m_modalLoop = &loop;
    const QPointer<TBaseFormqvn> alive(this);
    setWindowModality(Qt::ApplicationModal);
    show();
    loop.exec(QEventLoop::DialogExec);
    // The object is gone, so no member may be touched from here on; the local QPointer is what can
    // still tell.
    if (!alive)
        return 0;                           // deleted while shown
    m_modalLoop = nullptr;
    setWindowModality(Qt::NonModal);
    return m_modalResult;
}

void TBaseFormqvn::setModalResult(int result)
{
    // The result is stored before hiding, because hide() ends the loop and showModal then returns
    // this value. Zero is stored but leaves the window open.
    m_modalResult = result;
    if (result != 0)
        hide();
}

void TBaseFormqvn::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show places the window; later ones leave it where the user moved it.
    if (!m_placed) {
        m_placed = true;
        _placeOnFirstShow();
    }
}

void TBaseFormqvn::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Spontaneous events come from the window system, for example on minimising, and must not end
    // the modal run.
    if (m_modalLoop && !event->spontaneous())
        m_modalLoop->quit();
}

void TBaseFormqvn::_placeOnFirstShow()
{
    if (!isWindow() || m_position == EPosition::Designed)
        return;
    QRect area;
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    // An owner that isn't visible gives no useful position, so the screen is used instead.
    if (m_position == EPosition::OwnerCenter && owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen *screen = this->screen() ? this->screen()
                                                    : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // In an area of 1920 by 1080 at the origin, a window of 400 by 300 moves to (959 - 199, 539 -
    // 149) = (760, 390).
    if (area.isValid())
        move(area.center() - rect().center());
}
