/*
 * Builds the frame that the password dialogs share and gives them their texts and key handling. A
 * derived dialog fills ClientArea, connects BtnOk itself and sets its final size; only Cancel is
 * connected here. getFormTextFile loads a language file into m_textFile, and getFormText then
 * reads single texts from it by section and index. The event filters of the derived dialogs use
 * _typedKey to turn key events into characters, and they compare passwords through _samePassword.
 */
#include "TBaseDataDialog.h"

#include "CStringUtil.h"

#include "CFormText.h"

#include "CTextFile.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace
{
constexpr int HEADER_HEIGHT = 49;
constexpr int TITLE_WIDTH = 233;
constexpr int TITLE_FONT_PIXELS = 19;
constexpr int IMAGE_SIZE = 45;
constexpr int BUTTON_ROW_HEIGHT = 39;
constexpr int BUTTON_WIDTH = 82;
constexpr int BUTTON_HEIGHT = 25;
constexpr int MARGIN = 8;
} // namespace

TBaseDataDialog::TBaseDataDialog(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // Number conversions in this program never use the locale, so '.' holds without a
    // process-wide setting.
    _buildControls();
    // A starting size only: a derived constructor runs later and may fix another height.
    setFixedSize(FORM_WIDTH, MIN_HEIGHT);
}

// Defined here and not in the header, because the unique_ptr needs the complete CTextFile to
// delete it, and the header only declares that class.
TBaseDataDialog::~TBaseDataDialog() = default;

void TBaseDataDialog::_buildControls()
{
    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(HEADER_HEIGHT);
    // A child widget does not paint its palette's window colour by itself; without this the white
    // set below would not show.
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(MARGIN, 2, 2, 2);

    LabelTitle = new QLabel(Panel1);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    LabelTitle->setMinimumWidth(TITLE_WIDTH);
    LabelTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(TITLE_FONT_PIXELS);
    titleFont.setBold(true);
    LabelTitle->setFont(titleFont);
    QPalette navy = LabelTitle->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    LabelTitle->setPalette(navy);
    header->addWidget(LabelTitle, 1);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(IMAGE_SIZE, IMAGE_SIZE);
    // The style may deliver a smaller icon than asked for; scaling makes it fill the square.
    Image1->setScaledContents(true);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation)
                          .pixmap(IMAGE_SIZE, IMAGE_SIZE));
    header->addWidget(Image1, 0, Qt::AlignTop | Qt::AlignRight);
    form->addWidget(Panel1);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    form->addWidget(Bevel1);

    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    form->addWidget(ClientArea, 1);

    Bevel2 = new QFrame(this);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setFrameShape(QFrame::HLine);
    Bevel2->setFrameShadow(QFrame::Sunken);
    form->addWidget(Bevel2);

    auto *buttonRow = new QWidget(this);
    // The row gives up the height of the line above it, so that both together take
    // BUTTON_ROW_HEIGHT.
    buttonRow->setFixedHeight(BUTTON_ROW_HEIGHT - Bevel2->sizeHint().height());
    auto *buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(MARGIN, 0, MARGIN, 0);
    // The stretch in front pushes the buttons to the right. They then stand in the order of the
    // makeButton calls.
    buttons->addStretch(1);
    const auto makeButton = [buttonRow, buttons](const char *name, const QString &caption) {
        auto *button = new QPushButton(caption, buttonRow);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(BUTTON_WIDTH, BUTTON_HEIGHT);
        buttons->addWidget(button);
        return button;
    };
    BtnOk = makeButton("BtnOk", QStringLiteral("OK"));
    BtnCancel = makeButton("BtnCancel", QStringLiteral("Cancel"));
    BtnHelp = makeButton("BtnHelp", QStringLiteral("Help"));
    form->addWidget(buttonRow);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    form->addWidget(StatusBar);

    // BtnOk is left unconnected, since each dialog has to check its input before it may accept.
    connect(BtnCancel, &QPushButton::clicked, this, &TBaseDataDialog::reject);
}

void TBaseDataDialog::OnKeyPress(QObject *, QChar &key)
{
    // Changes the key in place, so typing 1,5 gives 1.5.
    if (key == u',')
        key = u'.';
}

int TBaseDataDialog::getFormTextFile(QString name)
{
    return CFormText().getFormTextFile(m_textFile, name);
}

int TBaseDataDialog::getFormTextFile(QString name, EGLanguage language)
{
    return CFormText().getFormTextFile(m_textFile, name, language);
}

QString TBaseDataDialog::getFormText(QString section, unsigned index) const
{
    if (!m_textFile)
        return QString::fromLatin1(NO_TEXT);
    // An index above INT_MAX does not fit an int: 2147483648 would turn negative in the
    // conversion. All such values are passed on as -1 instead.
    const int textIndex = index > unsigned(INT_MAX) ? -1 : int(index);
    return m_textFile->getText(section, textIndex);
}

void TBaseDataDialog::setFontCharset(QObject *component, EGLanguage)
{
    if (!component)
        return;
    // Qt's fonts hold every script: there is no character set to choose.
}

int TBaseDataDialog::changeFormTextFile(EGLanguage)
{
    return 0;
}

QChar TBaseDataDialog::_typedKey(const QEvent *event)
{
    // This check makes the cast below valid: an event of type KeyPress is a QKeyEvent.
    if (event->type() != QEvent::KeyPress)
        return QChar();
    const auto *keyEvent = static_cast<const QKeyEvent *>(event);
    // Comes before the other tests, which would lose the key: its text is a control character and
    // not printable. Both Enter keys count, with or without modifiers.
    if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter)
        return QChar(ENTER_KEY);
    if (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QChar();
    const QString text = keyEvent->text();
    // Backspace, for example, may bring a text of one control character, which is not printable
    // and so gives a null key. A character that needs two UTF-16 units does not fit one QChar and
    // gives null as well.
    if (text.size() != 1 || !text.front().isPrint())
        return QChar();
    return text.front();
}

QLineEdit *TBaseDataDialog::_createPasswordEdit(const char *name)
{
    // Needs ClientArea, so it can be called only after the base constructor. ClientArea owns the
    // edit; the caller still has to place it in a layout.
    auto *edit = new QLineEdit(ClientArea);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(PASSWORD_LENGTH);
    // This mode also keeps the edit from copying or cutting its text. The style sheet below only
    // picks the character shown, 35 being the code of '#'.
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 35; }"));
    return edit;
}

bool TBaseDataDialog::_samePassword(const QString &typed, const QString &stored)
{
    return CStringUtil::sameSecret(typed, stored);
}
