/*
 * A recording widget for navigation tests. Pages that share one list leave their calls in it in
 * the order they happened, across pages and from construction to destruction, so a test can script
 * its answers first and compare the list afterwards. The list must outlive each page, because the
 * destructor still writes to it.
 */
#pragma once

#include "EGLanguage.h"

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>

// A page for the navigation tests: named after its slot and variant, it writes every call the
// navigation makes into a shared log ("name:call[:argument]"), answers hideQuery from a
// script (then true), and carries two buttons tagged for the user levels 8 and 9.
class TTestNavPage : public QWidget
{
public:
    static constexpr int TAG_LEVEL_8 = 2310;
    static constexpr int TAG_LEVEL_9 = 4201;

    TTestNavPage(QWidget *owner, const QString &name, QStringList *log)
        : QWidget(owner)
        , m_name(name)
        , m_log(log)
    {
        setObjectName(name);
        // The page is the parent of both buttons and deletes them with itself.
        BtnLevel8 = new QPushButton(QStringLiteral("8"), this);
        BtnLevel8->setProperty("Tag", TAG_LEVEL_8);
        BtnLevel9 = new QPushButton(QStringLiteral("9"), this);
        BtnLevel9->setProperty("Tag", TAG_LEVEL_9);
        BtnLevel9->move(0, 30);
        _log(QStringLiteral("made"));
    }
    ~TTestNavPage() override { _log(QStringLiteral("freed")); }

    int changeFormTextFile(EGLanguage language)
    {
        _log(QStringLiteral("language"), QString::number(int(language)));
        return 0;
    }
    int setMotorNum(int motorNum)
    {
        m_motorNum = motorNum;
        _log(QStringLiteral("motor"), QString::number(motorNum));
        return 0;
    }
    bool hideQuery()
    {
        // Logged before the answer is chosen, so a refused query appears in the log as well.
        _log(QStringLiteral("hideQuery"));
        if (m_hideAnswers.empty())
            return true;
        // Answers are used up in the order they were scripted: after false and true, the first
        // call gives false, the second true, and later ones true from the empty queue.
        const bool answer = m_hideAnswers.front();
        m_hideAnswers.pop_front();
        return answer;
    }
    void showControls() { _log(QStringLiteral("showControls")); }

    void scriptHideAnswer(bool answer) { m_hideAnswers.push_back(answer); }
    int motorNum() const { return m_motorNum; }
    QString name() const { return m_name; }

    QPushButton *BtnLevel8 = nullptr;
    QPushButton *BtnLevel9 = nullptr;

protected:
    void showEvent(QShowEvent *event) override
    {
        _log(QStringLiteral("show"));
        QWidget::showEvent(event);
    }

private:
    // A page named A logs A:show without an argument and A:motor:3 with one. With a null log
    // nothing is written.
    void _log(const QString &call, const QString &argument = QString())
    {
        if (m_log)
            m_log->append(m_name + u':' + call + (argument.isEmpty() ? QString()
                                                                    : u':' + argument));
    }

    QString m_name;
    QStringList *m_log = nullptr;              // borrowed: the test's
    std::deque<bool> m_hideAnswers;
    // Stays at -1 until setMotorNum is called.
    int m_motorNum = -1;
};
