/*
 * Shows one measured value as a name, a unit, a segmented bar and a number. The constructor builds
 * the widgets, and the setters afterwards change only their contents. Both setValue forms drop the
 * sign and compare the result with the bar's maximum; a value in range goes to bar and label
 * together, any other goes to _showError. No error state is kept, so the next value in range
 * replaces the error display.
 */
#include "TBarGraphFrm.h"

#include "TBasePageFrame.h"

#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPalette>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr int MARGIN = 8;
constexpr int VALUE_WIDTH = 80;
constexpr int BAR_HEIGHT = 20;
constexpr int SMALL_BAR_GAP = 2;
const QColor MONEY_GREEN(192, 220, 192);
const QColor CREAM(255, 251, 240);
} // namespace

TBarGraphFrm::TBarGraphFrm(QWidget *owner)
    : QFrame(owner)
{
    setObjectName(QStringLiteral("BarGraphFrm"));
    resize(FORM_WIDTH, FORM_HEIGHT);
    _buildControls();
}

TBarGraphFrm::~TBarGraphFrm() = default;

void TBarGraphFrm::_buildControls()
{
    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    LMDFormShape1 = new QFrame(this);
    LMDFormShape1->setObjectName(QStringLiteral("LMDFormShape1"));
    // Object bounding mode makes the coordinates fractions of the painted shape, so 0 to 1 spans
    // the frame's full height at any size.
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, MONEY_GREEN);
    gradient.setColorAt(1, CREAM);
    QPalette shape = LMDFormShape1->palette();
    shape.setBrush(QPalette::Window, QBrush(gradient));
    LMDFormShape1->setPalette(shape);
    // Without this the frame would not fill itself with the palette's gradient.
    LMDFormShape1->setAutoFillBackground(true);
    form->addWidget(LMDFormShape1);

    auto *grid = new QGridLayout(LMDFormShape1);
    grid->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    grid->setColumnStretch(0, 1);

    LabelName = new QLabel(QStringLiteral("Maesured value"), LMDFormShape1);
    LabelName->setObjectName(QStringLiteral("LabelName"));
    grid->addWidget(LabelName, 0, 0);
    LabelUnit = new QLabel(QStringLiteral("----------"), LMDFormShape1);
    LabelUnit->setObjectName(QStringLiteral("LabelUnit"));
    grid->addWidget(LabelUnit, 0, 1);

    ProgressBar = new QProgressBar(LMDFormShape1);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, BAR_MAXIMUM);
    ProgressBar->setValue(BAR_POSITION);
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedHeight(BAR_HEIGHT);
    // small separate bars, SMALL_BARS of them along the whole bar
    const int barWidth = (FORM_WIDTH - 2 * MARGIN - VALUE_WIDTH) / SMALL_BARS - SMALL_BAR_GAP;
    // The width traced: 456 less two margins of 8 and the value column of 80 leaves 360; divided
    // by 20 that is 18, less the gap of 2 gives chunks 16 pixels wide. The gap returns as the
    // margin of 1 pixel on each side.
    ProgressBar->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid gray; background: white; }"
                       "QProgressBar::chunk { background: #2fa82f; width: %1px; margin: 1px; }")
            .arg(barWidth));
    grid->addWidget(ProgressBar, 1, 0);

    LabelValue = new QLabel(QStringLiteral("0 "), LMDFormShape1);
    LabelValue->setObjectName(QStringLiteral("LabelValue"));
    LabelValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelValue->setFixedWidth(VALUE_WIDTH);
    LabelValue->setFixedHeight(BAR_HEIGHT);
    LabelValue->setFrameShape(QFrame::Panel);
    LabelValue->setFrameShadow(QFrame::Sunken);
    QPalette info = LabelValue->palette();
    // A label fills and writes with the Window and WindowText roles, so the tool tip colours are
    // copied into them.
    info.setColor(QPalette::Window, info.color(QPalette::ToolTipBase));
    info.setColor(QPalette::WindowText, info.color(QPalette::ToolTipText));
    LabelValue->setPalette(info);
    LabelValue->setAutoFillBackground(true);
    grid->addWidget(LabelValue, 1, 1);
}

void TBarGraphFrm::setValueName(const QString &name)
{
    LabelName->setText(name);
}

void TBarGraphFrm::setValueUnit(const QString &unit)
{
    LabelUnit->setText(unit);
}

// -30 puts the bar at 30 and reads "30"; 100 is still a value, 101 is an error.
void TBarGraphFrm::setValue(int value)
{
    const qint64 magnitude = std::abs(qint64(value));      // the lowest int has no int magnitude
    if (magnitude > ProgressBar->maximum()) {
        _showError();
        return;
    }
    ProgressBar->setValue(int(magnitude));
    LabelValue->setText(QString::number(magnitude));
}

void TBarGraphFrm::setValue(double value)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude <= ProgressBar->maximum())) {          // not a number is no value either
        _showError();
        return;
    }
    // The bar cuts while the label rounds: 99.96 sets the bar to 99 and reads "100.0". The range
    // check comes before the rounding, so 100.04 is already an error.
    ProgressBar->setValue(int(std::trunc(magnitude)));
    LabelValue->setText(TBasePageFrame::formatFloat(QStringLiteral("0.0"), magnitude));
}

void TBarGraphFrm::_showError()
{
    ProgressBar->setValue(ProgressBar->maximum());
    LabelValue->setText(QString::fromLatin1(ERROR_TEXT));
}
