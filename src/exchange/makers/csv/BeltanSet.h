#pragma once
// The semicolon-separated files of the Beltan report (seven: goods,
// clients, sales representatives, sales lines, the day stock, receipts and
// returns to the manufacturer) and of the Fromvel report built like it
// (eight: sums also without VAT, receipts unsplit, warehouses and an empty
// cancellations file), read from the store's record files. Every line, the
// header too, ends with ";".
#include <QString>

namespace lmw::maker {

struct MakerRun;

// The run's middle, under the store lock (read and write), released also
// when the run fails. The files are in run.written.
void WriteBeltanSet(MakerRun& run);

// The billing price of a sales line of client kod (group gr): the sale
// price, or additional price 105, or 104 for the clients listed in kl11,
// or 106 for those listed in kl13, a later one winning when above 0.
double BeltanPrice(double czg, double p104, double p105, double p106, int kod, int gr, const QString& kl11,
                   const QString& kl13);

}  // namespace lmw::maker
