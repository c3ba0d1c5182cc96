#pragma once
// Two outputs of the processing journal: the summary of the delivery run
// per forwarder ("Итоговый отчет", with the invoices not picked and those
// left out of the run, and the operator's notes of invoices), and the power
// of attorney (form M-2) for each earlier invoice of the cheque list.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "logistics/NStep.h"

namespace lmw {

namespace report {
class Report;
}

// The summary's lines; noSelf leaves out invoices without a forwarder and
// those of self-pickup (17).
QStringList MakeNStepReport(const TNStep& journal, bool noSelf);
// "log_rep.txt" of the temporary folder; its path.
QString WriteNStepReport(const QStringList& lines);
// "Итоговый отчет yyyy-mm-dd hh-nn.txt".
QString NStepReportFileName();

// The operator's note of an invoice (database only: in file mode there is
// none, and storing one says false).
QString InvoiceNote(int32_t n);
bool SetInvoiceNote(int32_t n, const QString& text);

// One page of the power of attorney: an earlier invoice and the money to
// collect for it.
struct TrustEntry {
  QString St;  // number " от " date
  int32_t OrgCode = 0;
  double Sum = 0;
};
// The entries of the row's cheque list with a number and an amount above
// 0, sorted by their text.
std::vector<TrustEntry> TrustEntries(const TRecNCar& row);
QVariant TrustValue(const TrustEntry& e, const TRecNCar& row, const QString& var);
// The form of all entries, prepared; null (with the error) when there is
// nothing to print or it cannot be laid out.
std::unique_ptr<report::Report> PrepareTrust(const TRecNCar& row, QString* error);

}  // namespace lmw
