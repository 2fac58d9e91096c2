#pragma once

#include "TBaseDataDialog.h"
#include "qvnpageparts_export.h"

// The frame of the page libraries' modal dialogs: the data dialogs' frame (header with title
// and picture, client area, Help, Cancel and OK, status bar, a text file of their own and the
// comma-to-point key handler), resizable by the dialog down to the minimum height, with a
// Help button that opens the help. The base dialog of each page library stands on it.
class QVNPAGEPARTS_EXPORT TBaseDialogFrame : public TBaseDataDialog
{
    Q_OBJECT

public:
    static constexpr int DESIGN_WIDTH = 382;

    explicit TBaseDialogFrame(QWidget *owner);
    ~TBaseDialogFrame() override;

    /// Asks the application's help system for the help file at context 0.
    void BtnHelpClick();

protected:
    /// Captions and hints of OK, Cancel and Help from the sections "Button" and "Hint" of the
    /// loaded text file.
    void _showButtonTexts();
};
