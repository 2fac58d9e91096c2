/*
 * A plain set of QAction pointers, each null until assigned, so a use before that must check for
 * null. The struct deletes nothing, and a copy of it points to the same actions.
 */
#pragma once

// The forward declaration is enough for pointers; code that calls an action's methods has to
// include QAction itself.
class QAction;

/// The main window's actions, children of the window; the menus and tool bars show them.
struct sMainActions
{
    QAction *acFileNew = nullptr;
    QAction *acFileOpen = nullptr;
    QAction *acFileSave = nullptr;
    QAction *acFileSaveAs = nullptr;
    QAction *ACFilePrint = nullptr;
    QAction *acPrintSetup = nullptr;
    QAction *acFileExpHtml = nullptr;
    QAction *acDateiLastFile1 = nullptr;
    QAction *acDateiLastFile2 = nullptr;
    QAction *acFileExit = nullptr;
    QAction *acEditCut = nullptr;
    QAction *acEditCopy = nullptr;
    QAction *acEditPaste = nullptr;
    QAction *acEditDelete = nullptr;
    QAction *ACLoaderGetPar = nullptr;
    QAction *ACLoaderSetPar = nullptr;
    QAction *ACExtraProtectet = nullptr;
    QAction *ACExtraUnProtectet = nullptr;
    // One action per language, matching the four text file extensions the test helper copies:
    // .GER, .ENG, .JPN and .CHS.
    QAction *ACSettingGerman = nullptr;
    QAction *ACSettingEnglish = nullptr;
    QAction *ACSettingJapanese = nullptr;
    QAction *ACSettingChinese = nullptr;
    QAction *acEinstSetStartMenu = nullptr;
    QAction *actionSettingInfo = nullptr;
    QAction *ACSEttingComPort = nullptr;
    QAction *acEinstSetAnimation = nullptr;
    QAction *acEinstSetHint = nullptr;
    QAction *ACSettingOptions = nullptr;
    QAction *acHelpContent = nullptr;
    QAction *acHelpIndex = nullptr;
    QAction *acHelpSearch = nullptr;
    QAction *acHelpManual = nullptr;
    QAction *ACHelpInfo = nullptr;
    QAction *acInformations = nullptr;
};
