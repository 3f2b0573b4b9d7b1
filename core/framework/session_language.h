#pragma once
#include <QString>

namespace korva::framework {

// The language of the session's screens: 0 Portuguese, 1 Spanish, 2 English.
int sessionLanguage();

// Sets the session's language (anything out of range is Portuguese) and makes Qt's own
// buttons and dialogs (Yes/No/Cancel, OK, print and file dialogs) speak it: Qt's
// translations are installed for Portuguese and Spanish, and removed for English.
// Returns false when Qt's translation file for the language could not be loaded (the
// screens' own texts follow the language all the same).
bool setSessionLanguage(int language);

// One text in the session's language, from its Portuguese, Spanish and English forms.
QString sessionText(const char* portuguese, const char* spanish, const char* english);

} // namespace korva::framework
