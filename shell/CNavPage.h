#pragma once

#include "EGLanguage.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

// A page of any page library as the navigation uses it: the widget it shows, hides and frees,
// and those operations of the base page's interface that the page's class offers. An
// operation the class lacks answers as the base page does.
class CNavPage
{
public:
    /// Takes the page and binds the operations its class has.
    template <typename TPage>
    static std::unique_ptr<CNavPage> of(TPage *page);

    /// Takes the page; no operations bound.
    explicit CNavPage(QWidget *page);
    /// Frees the page, unless it is gone already.
    ~CNavPage();
    CNavPage(const CNavPage &) = delete;
    CNavPage &operator=(const CNavPage &) = delete;

    QWidget *widget() const { return m_page; }
    void show();
    void hide();
    bool isVisible() const;

    /// 0 done (also without the operation).
    int changeFormTextFile(EGLanguage language);
    /// 0 taken, 1 refused (also without the operation).
    int setMotorNum(int motorNum);
    /// The motor set the page holds; -1 without the operation.
    int getMotorNum() const;
    /// Whether the page may be left; true without the operation.
    bool hideQuery();
    /// 0 done, 1 for nothing to export (also without the operation); reason: why not, when
    /// the page says (its two-argument operation).
    int getParamExportList(QStringList *list, QString *reason = nullptr);
    /// Shows the controls of the device state; nothing without the operation.
    void showControls();

private:
    QPointer<QWidget> m_page;           // owned; the pointer notices a parent's delete
    std::function<int(EGLanguage)> m_changeFormTextFile;
    std::function<int(int)> m_setMotorNum;
    std::function<int()> m_getMotorNum;
    std::function<bool()> m_hideQuery;
    std::function<int(QStringList *, QString *)> m_getParamExportList;
    std::function<void()> m_showControls;
};

template <typename TPage>
std::unique_ptr<CNavPage> CNavPage::of(TPage *page)
{
    auto handle = std::make_unique<CNavPage>(page);
    if constexpr (requires(TPage &p, EGLanguage language) { p.changeFormTextFile(language); })
        handle->m_changeFormTextFile = [page](EGLanguage language) {
            return page->changeFormTextFile(language);
        };
    if constexpr (requires(TPage &p) { p.setMotorNum(0); })
        handle->m_setMotorNum = [page](int motorNum) { return int(page->setMotorNum(motorNum)); };
    if constexpr (requires(TPage &p) { p.getMotorNum(); })
        handle->m_getMotorNum = [page] { return int(page->getMotorNum()); };
    if constexpr (requires(TPage &p) { p.hideQuery(); })
        handle->m_hideQuery = [page] { return bool(page->hideQuery()); };
    if constexpr (requires(TPage &p, QStringList *list, QString *reason) {
                      p.getParamExportList(list, reason);
                  })
        handle->m_getParamExportList = [page](QStringList *list, QString *reason) {
            return page->getParamExportList(list, reason);
        };
    else if constexpr (requires(TPage &p, QStringList *list) { p.getParamExportList(list); })
        handle->m_getParamExportList = [page](QStringList *list, QString *) {
            return page->getParamExportList(list);
        };
    if constexpr (requires(TPage &p) { p.showControls(); })
        handle->m_showControls = [page] { page->showControls(); };
    return handle;
}
