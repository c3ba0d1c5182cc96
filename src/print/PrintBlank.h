#pragma once
// Printing documents through print forms, as the document windows call it,
// and the installation of the printing subsystem into the common layer.
#include <QString>
#include <functional>
#include <vector>

#include "print/forms/BlankContext.h"

namespace lmw {

// The plain entry of the document editors: runs print form `blank` (a full
// path) over the document the caller has made current (a begin operation of
// BlankContext and its add operations), into the print file `outFile`, and
// prints that file with the workstation's text printing; flagQ lets the
// "ask before printing" setting ask. The document is ended whatever happens.
// False when nothing was printed: the form could not be run (the operator has
// been told), the run made an HTML page (status 1: the file is the caller's to
// show), or the operator declined.
bool PrintDocBlank(const QString& blank, const QString& outFile, bool flagQ);

// A sales invoice through print form `blank`: the header and its lines become
// the current document, then as PrintDocBlank. The print file is "blank.txt"
// of the temporary folder unless outFile is given.
bool PrintBlankNkl(const QString& blank, const Naklad_1& header, const std::vector<Prihod_2>& lines, bool flagQ,
                   const TShopInfo* shopInfo = nullptr, const QString& outFile = {});

// Makes the printing subsystem the backend of the common layer's print
// procedures (the money notice). The printer settings dialog is shown
// through `showSettings` (the window layer gives it; none: the settings
// stay as they are and printing goes on).
void installPrintForms(std::function<bool()> showSettings = {});

}  // namespace lmw
