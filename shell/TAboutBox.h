#pragma once

#include "EUserLevel.h"

#include <QDialog>
#include <QString>

#include <memory>

class CTextFile;
class QFrame;
class QLabel;
class QPushButton;

// The Help menu's Info box: program name, the edition of the user level, version and build
// of the program, and its build date.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    static constexpr int CLIENT_WIDTH = 304;
    static constexpr int CLIENT_HEIGHT = 247;
    static constexpr const char *TEXT_FILE = "AboutBox";

    TAboutBox(QWidget *owner, EUserLevel level);
    ~TAboutBox() override;

    /// "Velmo", "Quarnel", "Ostrevan" or "Unknown".
    [[nodiscard]] static QString editionOf(EUserLevel level);
    /// major "." minor, two blanks, "(Build " build ")".
    [[nodiscard]] static QString versionText(unsigned major, unsigned minor, unsigned build);
    /// dd.mm.yyyy
    [[nodiscard]] static QString dateText(unsigned day, unsigned month, unsigned year);

private:
    void _buildControls();
    /// The caption and labels in the option language; without the text file the designed ones.
    void _takeTexts();

    QFrame *Shape1 = nullptr;
    QLabel *ProgramIcon = nullptr;
    QLabel *LVName = nullptr;
    QLabel *LVNameVersion = nullptr;
    QFrame *Bevel1 = nullptr;
    QLabel *LabelVersion = nullptr;
    QLabel *LVVersion = nullptr;
    QLabel *LabelDate = nullptr;
    QLabel *LVDate = nullptr;
    QLabel *Image1 = nullptr;
    QPushButton *OKButton = nullptr;

    std::unique_ptr<CTextFile> m_textFile;      // owned; null when it could not be read
};
