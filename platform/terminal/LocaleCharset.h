// Whether the locale's character set is CP437, as a terminal that shows
// CP437 itself (a DOS-style console) announces it: by the codeset part of
// the first of LC_ALL, LC_CTYPE and LANG that is set and not empty.
#pragma once

// Any argument may be null (the variable is not set).
bool cp437Locale(const char* lcAll, const char* lcCtype, const char* lang);

// From this process's environment.
bool cp437LocaleFromEnvironment();
