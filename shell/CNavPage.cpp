/*
 * Forwards navigation calls to a page that its parent may delete at any moment. The bound
 * operations hold the bare page pointer, so every forwarding method tests m_page before it calls
 * one, and otherwise gives a fixed answer.
 */
#include "CNavPage.h"

CNavPage::CNavPage(QWidget *page)
    : m_page(page)
{
}

CNavPage::~CNavPage()
{
    // After a parent's delete the QPointer is null, and deleting null does nothing.
    delete m_page.data();
}

void CNavPage::show()
{
    if (m_page)
        m_page->show();
}

void CNavPage::hide()
{
    if (m_page)
        m_page->hide();
}

bool CNavPage::isVisible() const
{
    return m_page && m_page->isVisible();
}

int CNavPage::changeFormTextFile(EGLanguage language)
{
    return m_page && m_changeFormTextFile ? m_changeFormTextFile(language) : 0;
}

int CNavPage::setMotorNum(int motorNum)
{
    return m_page && m_setMotorNum ? m_setMotorNum(motorNum) : 1;
}

int CNavPage::getMotorNum() const
{
    return m_page && m_getMotorNum ? m_getMotorNum() : -1;
}

bool CNavPage::hideQuery()
{
    return m_page && m_hideQuery ? m_hideQuery() : true;
}

int CNavPage::getParamExportList(QStringList *list, QString *reason)
{
    return m_page && m_getParamExportList ? m_getParamExportList(list, reason) : 1;
}

void CNavPage::showControls()
{
    if (m_page && m_showControls)
        m_showControls();
}
