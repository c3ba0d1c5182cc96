#pragma once
// The electronic document exchange of the sales invoice journals: the
// exchange folders under [EDI] DirEDI, the transfer documents of invoices
// with milk and water goods written for the operator's connector, and the
// intake of the state files the connector leaves for outgoing documents.
#include <QString>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/docs/TrustElem.h"

namespace lmw {

class TZagNkl;
class TNaklNal;

// root + "\Out\" + the day as "yyyy-mm-dd" (one level deeper under Tarin:
// the milk and water documents' folder, or the one named).
QString EdiOutDir(TDateTime day, const QString& tarinFolder = QStringLiteral("Молоко и вода"));
// root + "\Auto\Отправляемые": what the connector sends by itself.
QString EdiAutoSendDir();
// root + "\Auto\Состояние": the connector's state files.
QString EdiStateDir();

// The writer of the transfer document for milk and water (Code 1 with the
// stored marking codes, 0 by barcode and count) into the package folder
// (FlagPaket) or the dated one; FlagAuto keeps the closing message back. It
// gives the written file's path, empty when nothing was written. The
// e-document library installs it; until then nothing is exported.
using EdiMilkWriter = std::function<QString(TNaklNal& nk, int Code, bool FlagAuto, bool FlagPaket)>;
EdiMilkWriter& ediMilkWriter();

// One export of invoice n as the journals call it: a cash-mode invoice
// loaded by its number, exported, dropped. True when a file was written.
// Tests and the full tax-document writer replace it.
using EdiExportFn = std::function<bool(int32_t n, int Code, bool FlagAuto, bool FlagPaket)>;
EdiExportFn& ediExport();
bool ExportInvoiceEdi(int32_t n, int Code, bool FlagAuto, bool FlagPaket);

// A state file read: direction, document number and date from the root,
// the last event and the last full state.
struct TSbisStateFile {
  QString Direction;
  TRecSbisStatus Rec;
  bool Read = false;  // the XML could be parsed
  bool Storable() const {
    return Read && Direction == QStringLiteral("Исходящий") && Rec.DocN > 0 && Rec.DocDat > 0;
  }
};
TSbisStateFile ReadSbisStateFile(const QString& path);

// Stores the events of every "*.xml" in the state folder (SQL mode). A file
// is deleted once its event is stored, or when it is no storable outgoing
// document; a file whose event could not be stored stays for the next
// intake. The number of events stored.
int TakeSbisStateFiles();

// Sets the state columns of the rows from the stored events of documents
// dated within [datb, date): the first row of that date whose number or
// invoice-factura number is the document's; later events win.
void ApplySbisStatus(std::vector<TZagNkl>& rows, TDateTime datb, TDateTime date);

}  // namespace lmw
