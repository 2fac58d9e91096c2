/*
 * Builds a Yes/No question box in the base dialog's client area: an icon and the question above a
 * group of four name and value rows. The constructor creates the widgets first, then sets the
 * translated texts, then copies the values out of the record, and calls setFontCharset last. The
 * record is read only during construction, so the dialog keeps no pointer to it. The answer leaves
 * through done() as the dialog's result code.
 */
#include "TDlgFirmwareForm.h"

#include "TBasePageFrame.h"
#include "sFWInfo.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace
{
constexpr const char *SECTION_MAIN = "Main";
constexpr const char *SECTION_SOFTWARE = "Software";
constexpr const char *SECTION_MESSAGE = "Message";
// These indices count within one section, so the same number stands for different texts: 2 is the
// No button in Main, the date label in Software and the question in Message.
constexpr unsigned TEXT_YES = 1;
constexpr unsigned TEXT_NO = 2;
constexpr unsigned TEXT_VERSION = 1;
constexpr unsigned TEXT_DATE = 2;
constexpr unsigned TEXT_NAME = 3;
constexpr unsigned TEXT_STATUS = 7;
constexpr unsigned TEXT_DETAILS = 8;
constexpr unsigned TEXT_QUESTION = 2;

constexpr int MARGIN = 8;
constexpr int SPACING = 6;
const QColor NAVY(0, 0, 128);

QLabel *makeLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Changes only the WindowText colour in a copy of the label's palette, so the other colour roles
// stay as they were.
QLabel *makeValue(QWidget *parent, const char *name)
{
    QLabel *label = makeLabel(parent, name);
    QPalette navy = label->palette();
    navy.setColor(QPalette::WindowText, NAVY);
    label->setPalette(navy);
    return label;
}
} // namespace

TDlgFirmwareForm::TDlgFirmwareForm(QWidget *owner, const NSTypeDef::sFWInfo *info)
    : TBaseDiagDialog(owner)
{
    setObjectName(QStringLiteral("DlgFirmwareForm"));
    setWindowTitle(QString());
    // Has to run first: the label pointers are null until the controls exist, and the steps below
    // write to them.
    _buildControls();
    setMinimumSize(FORM_MIN_WIDTH, FORM_MIN_HEIGHT);
    resize(FORM_MIN_WIDTH, FORM_MIN_HEIGHT);
    // Any result but 0 skips the translated texts. The buttons then keep the captions given in
    // _buildControls, while the question and the row names stay empty.
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), LANGUAGE_OF_OPTIONS) == 0)
        _initTexte();
    if (info) {
        LabelNameV->setText(info->name);
        LabelVersionV->setText(
            TBasePageFrame::formatFloat(QString::fromLatin1(VERSION_PATTERN), info->version));
        LabelStatusV->setText(info->status);
        LabelDateV->setText(info->date);
    }
    setFontCharset(this, LANGUAGE_OF_OPTIONS);
}

TDlgFirmwareForm::~TDlgFirmwareForm() = default;

void TDlgFirmwareForm::_buildControls()
{
    Panel1->hide();
    Bevel1->hide();
    StatusBar->hide();
    BtnHelp->hide();

    auto *client = new QVBoxLayout(ClientArea);
    client->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    client->setSpacing(SPACING);

    auto *question = new QHBoxLayout;
    question->setSpacing(MARGIN);
    Image2 = makeLabel(ClientArea, "Image2");
    Image2->setFixedSize(IMAGE_SIZE, IMAGE_SIZE);
    Image2->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(IMAGE_SIZE, IMAGE_SIZE));
    question->addWidget(Image2, 0, Qt::AlignTop);
    LabelQuestion = makeLabel(ClientArea, "LabelQuestion");
    LabelQuestion->setWordWrap(true);
    // The stretch factor hands the text all the width that the fixed-size icon leaves.
    question->addWidget(LabelQuestion, 1);
    client->addLayout(question);

    GBDetails = new QGroupBox(ClientArea);
    GBDetails->setObjectName(QStringLiteral("GBDetails"));
    auto *rows = new QGridLayout(GBDetails);
    rows->setHorizontalSpacing(MARGIN);
    rows->setVerticalSpacing(SPACING);
    rows->setColumnStretch(1, 1);
    LabelNameN = makeLabel(GBDetails, "LabelNameN");
    LabelVersionN = makeLabel(GBDetails, "LabelVersionN");
    LabelStatusN = makeLabel(GBDetails, "LabelStatusN");
    LabelDateN = makeLabel(GBDetails, "LabelDateN");
    LabelNameV = makeValue(GBDetails, "LabelNameV");
    LabelVersionV = makeValue(GBDetails, "LabelVersionV");
    LabelStatusV = makeValue(GBDetails, "LabelStatusV");
    LabelDateV = makeValue(GBDetails, "LabelDateV");
    // The order of the pairs is the order on screen: name in row 0, then version, status and date
    // in row 3.
    const QList<QPair<QLabel *, QLabel *>> pairs = {{LabelNameN, LabelNameV},
                                                    {LabelVersionN, LabelVersionV},
                                                    {LabelStatusN, LabelStatusV},
                                                    {LabelDateN, LabelDateV}};
    for (int row = 0; row < pairs.size(); ++row) {
        rows->addWidget(pairs[row].first, row, 0);
        rows->addWidget(pairs[row].second, row, 1);
    }
    client->addWidget(GBDetails);
    // Takes up spare height, so that a taller dialog keeps the question and the group together at
    // the top.
    client->addStretch(1);

    BtnOk->setText(QStringLiteral("Yes"));
    BtnCancel->setText(QStringLiteral("No"));
    // Cuts every connection from BtnCancel to this dialog, so no inherited handler can close it
    // with another result. It must stay above the connect for BtnCancel, which it would otherwise
    // remove as well.
    disconnect(BtnCancel, nullptr, this, nullptr);
    // The codes 6 and 7 differ from QDialog's Accepted (1) and Rejected (0), so a caller has to
    // compare the result with RESULT_YES, not with Accepted.
    connect(BtnOk, &QPushButton::clicked, this, [this]() { done(RESULT_YES); });
    connect(BtnCancel, &QPushButton::clicked, this, [this]() { done(RESULT_NO); });
}

void TDlgFirmwareForm::_initTexte()
{
    const QString main = QString::fromLatin1(SECTION_MAIN);
    const QString software = QString::fromLatin1(SECTION_SOFTWARE);
    LabelQuestion->setText(getFormText(QString::fromLatin1(SECTION_MESSAGE), TEXT_QUESTION));
    GBDetails->setTitle(getFormText(software, TEXT_DETAILS));
    LabelNameN->setText(getFormText(software, TEXT_NAME));
    LabelVersionN->setText(getFormText(software, TEXT_VERSION));
    LabelStatusN->setText(getFormText(software, TEXT_STATUS));
    LabelDateN->setText(getFormText(software, TEXT_DATE));
    BtnOk->setText(getFormText(main, TEXT_YES));
    BtnCancel->setText(getFormText(main, TEXT_NO));
}
