#pragma once
// The eleven tab-separated files of the Ruzediv2020 and Vedamor reports:
// goods, outlets, employees, the day stock, sales and buyer returns, the
// store, receipts and returns to suppliers, and two movement files without
// data rows, all with one stamp in their names.
namespace lmw::maker {

struct MakerRun;

// The run's middle: period, lock, files, gatherings. The files written are
// in run.written.
void WriteCsvSet(MakerRun& run);

}  // namespace lmw::maker
