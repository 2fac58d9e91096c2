#pragma once

// The language number of the texts, trees and help files. LANGUAGE_OF_OPTIONS stands for the
// language stored in the option file.
enum EGLanguage : int
{
    LANGUAGE_GERMAN = 0,
    LANGUAGE_ENGLISH = 1,          ///< also the fallback
    LANGUAGE_OTHER = 2,
    LANGUAGE_JAPANESE = 3,
    LANGUAGE_FRENCH = 4,
    LANGUAGE_SPANISH = 5,
    LANGUAGE_CHINESE = 6,
    LANGUAGE_OF_OPTIONS = 7,
};
