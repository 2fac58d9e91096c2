/*
 * Shows message boxes through an exchangeable hook, with a built-in one as the fallback. That one
 * prints to stderr without a QApplication, runs a modal box and returns the choice on the GUI
 * thread, and queues the box from other threads. The set of queued texts is shared between the
 * asking threads and the GUI thread under a mutex.
 */
#include "NMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QSet>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace
{
QMessageBox::Icon toQtIcon(EMsgIcon icon)
{
    switch (icon) {
    case EMsgIcon::Error:
        return QMessageBox::Critical;
    case EMsgIcon::Information:
        return QMessageBox::Information;
    case EMsgIcon::Warning:
        return QMessageBox::Warning;
    case EMsgIcon::Question:
        return QMessageBox::Question;
    case EMsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQtButtons(EMsgButtons buttons)
{
    switch (buttons) {
    case EMsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case EMsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case EMsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case EMsgButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

EMsgResult fromQtButton(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return EMsgResult::Ok;
    case QMessageBox::Cancel:
        return EMsgResult::Cancel;
    case QMessageBox::Yes:
        return EMsgResult::Yes;
    case QMessageBox::No:
        return EMsgResult::No;
    default:
        return EMsgResult::Closed;
    }
}

EMsgResult execBox(const sMessageBox &box)
{
    QMessageBox dialog(toQtIcon(box.icon), box.caption, box.text, toQtButtons(box.buttons),
                       QApplication::activeWindow());
    return fromQtButton(dialog.exec());
}

// Shows boxes with QMessageBox. A box asked for by another thread is queued to the GUI thread
// without blocking the asker; while one with the same text waits or shows, repeats are dropped.
class CDefaultHook : public CMessageBoxHook
{
public:
    EMsgResult show(const sMessageBox &box) override
    {
        QCoreApplication *app = QCoreApplication::instance();
        // The cast gives null both without an application object and for one without widgets; a
        // QMessageBox can be made in neither case.
        if (!qobject_cast<QApplication *>(app)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(box.caption), qPrintable(box.text));
            return EMsgResult::Closed;
        }
        // Boxes from the GUI thread bypass the set, so repeats are not dropped here.
        if (QThread::currentThread() == app->thread())
            return execBox(box);
        {
            const std::scoped_lock lock(m_lock);
            // Only the text is compared: a box with another caption, icon or buttons still counts
            // as a repeat.
            if (m_queued.contains(box.text))
                return EMsgResult::Closed;
            m_queued.insert(box.text);
        }
        // With the application as context the call runs in its thread. The box is captured by copy
        // because the caller's reference may be gone by then.
        QMetaObject::invokeMethod(
            app,
            [this, box]() {
                // The lock is taken only after the box closes; held during exec(), it would block
                // each thread that asks for a box meanwhile. Removing the text last keeps repeats
                // out while the box shows.
                execBox(box);
                const std::scoped_lock lock(m_lock);
                m_queued.remove(box.text);
            },
            Qt::QueuedConnection);
        return EMsgResult::Closed;
    }

private:
    std::mutex m_lock;
    QSet<QString> m_queued;
};

CDefaultHook g_defaultHook;
std::atomic<CMessageBoxHook *> g_hook{nullptr};
} // namespace

namespace NMessageBox
{
EMsgResult show(const sMessageBox &box)
{
    // Loaded once, so an exchange by another thread cannot come between the null test and the
    // call.
    CMessageBoxHook *hook = g_hook.load();
    return (hook ? hook : &g_defaultHook)->show(box);
}

EMsgResult show(const QString &caption, const QString &text, EMsgButtons buttons,
                EMsgIcon icon)
{
    return show(sMessageBox{caption, text, buttons, icon});
}

CMessageBoxHook *setHook(CMessageBoxHook *hook)
{
    return g_hook.exchange(hook);
}
} // namespace NMessageBox
