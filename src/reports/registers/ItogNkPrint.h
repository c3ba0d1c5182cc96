#pragma once
// The consolidated invoice through the report templates: the header and the
// lines as two data sets, two QR codes pointing at the invoices' web page,
// and, after the second layout has printed, its export to PDF and xlsx.
#include <QString>
#include <memory>

namespace lmw::report {
class Report;
}

namespace lmw::reports {

class TItogNk;

// The report of layout 1 or 2 over the invoice, its QR pictures written as
// BMP files to the temporary folder and loaded (a failure leaves the
// pictures empty); prepared. Null with error set when it cannot be.
std::unique_ptr<report::Report> BuildItogNkReport(const TItogNk& nk, int variant, QString* error = nullptr);

// After the second layout printed: with [Water] FlagUse of Global.ini on
// (default), a PDF and an xlsx named by the time ("yyyy-mm-dd_hh-nn-ss-zzz")
// in [Water] Dir (default the data folder's Export\Water), created with its
// parents. Errors are swallowed; the files written are returned.
QStringList ExportItogNkAfterPrint(report::Report& r);

}  // namespace lmw::reports
