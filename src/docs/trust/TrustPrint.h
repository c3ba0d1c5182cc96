#pragma once
// The lists of the powers of attorney: the register of a period and person
// ("ltrust.txt") and the control report of the issued ones ("ctrust.txt"
// and its table), and the barcodes their forms carry.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "docs/trust/TrustJournal.h"

namespace lmw {

// "2", the kind ("001" counterfoil, "002" form), the number in eight digits
// and the check digit; empty for a number of more than eight digits.
QString TrustBarCode(int32_t n, int kind);

// One line of the text form M-2: a text, or a barcode to paint.
struct TrustFormLine {
  QString text;
  QString barcode;
};

class TTrustedPersons;
// The counterfoil, the cut line and the power of attorney as fixed-pitch
// lines; the organisation is own organisation OrgCode + 1, its OKPO from
// its card.
std::vector<TrustFormLine> TrustFormLines(const TTrustRec& t, const TTrustedPersons& persons);

// The report-engine form of the powers of attorney ("DSet", one page each,
// in the sorted text order of their numbers); the value of a variable.
QByteArray TrustReportXml();
QVariant TrustReportValue(const TTrustRec& t, const TTrustedPersons& persons, const QString& var);

struct TrustListFilter {
  TDateTime DatB = 0, DatE = 0;  // the first day included, the second not
  int32_t CodeDL = -10;          // -10: every person
  QString PersonText;            // as the person box shows it
};

// Writes "ltrust.txt" of the temporary folder; returns its path.
QString BuildTrustRegister(const TTrustJournal& journal, const TrustListFilter& f);

// The control report: in the first mode the issued ones whose validity has
// ended, else every issued one. Writes "ctrust.txt" and gives the rows of
// its table (header first).
QString BuildTrustControl(const TTrustJournal& journal, int32_t codeDL, const QString& personText, bool overdueOnly,
                          std::vector<QStringList>* table);

}  // namespace lmw
