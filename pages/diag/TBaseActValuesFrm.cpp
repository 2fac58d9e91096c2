/*
 * Puts an actual-values display into the page frame and links it to the page's texts, data and
 * device. Timer ticks are passed straight to the display, which is given a callback to this page
 * for the text of an error number.
 */
#include "TBaseActValuesFrm.h"

#include "CActValuesDisplay.h"

#include "CqvnDeviceOperations.h"

#include <QLabel>
#include <QVBoxLayout>

namespace
{
constexpr unsigned TEXT_TITLE = 0;
} // namespace

TBaseActValuesFrm::TBaseActValuesFrm(QWidget *owner, CqvnDeviceOperations *device,
                                     CCustomData *data)
    : TBaseDiagParam(owner)
    , m_data(data)
    , m_device(device)
{
    BackPanel = new CActValuesDisplay(PanelBackGround, m_data,
                                      [this](unsigned code) { return _errorText(code); });
    auto *area = new QVBoxLayout(PanelBackGround);
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(BackPanel);
    // Needs BackPanel, which takes the texts. From this constructor the call runs this class's
    // version even for a derived page, so a page with further labels has to load its texts again.
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    setBackPanel(BackPanel->BackActValues);
}

TBaseActValuesFrm::~TBaseActValuesFrm() = default;

int TBaseActValuesFrm::changeFormTextFile(EGLanguage language)
{
    // On failure the title and the display keep their present texts.
    if (getFormTextFile(QString::fromLatin1(CActValuesDisplay::TEXT_FILE), language) != 0)
        return 1;
    PanelFormTitle->setText(getFormText(QStringLiteral("Main"), TEXT_TITLE));
    BackPanel->setTexts(
        [this](const QString &section, unsigned index) { return getFormText(section, index); });
    return 0;
}

void TBaseActValuesFrm::TimerUpdateTimer()
{
    BackPanel->TimerUpdateTimer();
}

void TBaseActValuesFrm::TimerPlotTimer()
{
    BackPanel->TimerPlotTimer();
}

QString TBaseActValuesFrm::_errorText(unsigned code)
{
    return deviceErrorText(m_device, code);
}
