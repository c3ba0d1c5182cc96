#pragma once
// The sales invoice on screen written to files for buyers and their
// systems: the four DBF layouts, the text file, the EDI document, the
// Torizel, DQV and Pelvar files, the Kanta packet and the QR-code print.
// Each reads the editor's header and lines and stores nothing else.
#include <QString>
#include <cstdint>

namespace lmw {

class TNakl;

// The folder of an invoice export: the remembered one ([Dirs] Key of the
// workstation, else the configured export folder) offered in the open dialog;
// the folder of the chosen name is remembered. Empty when cancelled.
QString AskInvoiceExportFolder(const QString& key);
// The remembered folder of a key, without asking.
QString InvoiceExportFolder(const QString& key);

// Layout 1..4.
void ExportToDBF(TNakl& nk, int layout);
// "TTN40131.234" and the like: prefix, the date's "yymmdd" from the year's
// last digit, the number modulo 1000.
QString DbfExportName(const QString& prefix, int d, int m, int g, int32_t n);

void ExportToTxt(TNakl& nk);
void ExportToEDI(TNakl& nk);
void ExportToTorizel(TNakl& nk);
void ExportToDQV(TNakl& nk);
void ExportToPelvar(TNakl& nk);
void ExportToKanta(TNakl& nk);

// The QR-code print of the invoice (InvoiceQr.h has its parts).
void ExportToQR(TNakl& nk);

}  // namespace lmw
