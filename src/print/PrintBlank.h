#pragma once
// Printing documents through print forms, as the document windows call it,
// and the installation of the printing subsystem into the common layer.
#include <QString>
#include <functional>
#include <vector>

#include "print/forms/BlankContext.h"

namespace lmw {

// What became of a document printed through a print form.
enum class BlankPrinted {
  Printed,     // the print file went to the printer
  Html,        // the form made an HTML page (status 1): the file is the caller's to show
  NotPrinted,  // the form could not be run (the operator has been told) or the operator declined
};

// The plain entry of the document editors: runs print form `blank` (a full
// path) over the document the caller has made current (a begin operation of
// BlankContext and its add operations) into the print file `outFile`, ends
// the document whatever happens, and prints the file with the workstation's
// text printing; flagQ lets the "ask before printing" setting ask. A print
// file that cannot be read raises FileIoError. A package (".pd") runs every
// blank it lists and prints each output with the size and orientation its
// blank chose.
BlankPrinted PrintDocBlank(const QString& blank, const QString& outFile, bool flagQ);

// A source document linked to a sales invoice, with its lines.
struct BlankSourceDoc {
  Naklad_1 header;
  std::vector<Prihod_2> lines;
};

// A sales invoice through print form `blank`: the header, its lines and its
// linked source documents become the current document (with the shops' scan
// when given), then as PrintDocBlank. The print file is "blank.txt" of the
// temporary folder unless outFile is given.
BlankPrinted PrintBlankNkl(const QString& blank, const Naklad_1& header, const std::vector<Prihod_2>& lines,
                           bool flagQ, const std::vector<BlankSourceDoc>& sources = {},
                           const TShopInfo* shopInfo = nullptr, const QString& outFile = {});

// Makes the printing subsystem the backend of the common layer's print
// procedures (the money notice). The printer settings dialog is shown
// through `showSettings` (the window layer gives it; none: the settings
// stay as they are and printing goes on).
void installPrintForms(std::function<bool()> showSettings = {});

}  // namespace lmw
