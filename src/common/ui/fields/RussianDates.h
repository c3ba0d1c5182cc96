#pragma once
// Date widgets in Russian whatever the system's locale: every date, time and
// calendar widget of the application, as it is first shown, takes the date
// locale (base/FormatSettings.h), and one left with Qt's default display
// format takes the Russian one ("01.12.2026", not "1 Dec 2026" or
// "12/1/26"); a day picker then shows the program's date style
// (ShowProgramDates). The application's own locale stays the system's, so
// numbers are typed and shown as before. installCommonUi installs it, and
// InstallGridFit.
class QDateEdit;
class QString;
class QWidget;

namespace lmw {

void installRussianDates();
// What the installed procedure does to one widget (any other is left alone).
void applyRussianDates(QWidget* w);
// The program's date style (the short date of its settings, "dd.MM.yy"),
// which a day picker showing "dd.MM.yyyy" is given instead.
QString ProgramDateFormat();
void ShowProgramDates(QDateEdit* edit);

}  // namespace lmw
