#pragma once
// The parts of the invoice's QR-code print: the text, its split over two
// codes, the pictures and the prepared page, and the preview the windows
// install.
#include <QString>
#include <functional>

namespace lmw {

class TNakl;
namespace report {
class Report;
}

// "prt1|number|date|seller|INN|KPP|code|...|end".
QString InvoiceQrText(const TNakl& nk);
// A text longer than 1440 characters goes into two codes, the first ending
// in "|prt2", the second starting with "prt2|"; second is empty otherwise.
struct TQrTexts {
  QString first, second;
};
TQrTexts SplitQrText(const QString& t);
// The BMP of a text in the temporary folder under a new GUID name; empty
// when it could not be made.
QString WriteQrPicture(const QString& text);
// The annex page with its pictures, prepared; false when it cannot be.
bool PrepareQrPrint(report::Report& r, const TNakl& nk, const TQrTexts& texts);
// Shows the prepared page; installed by the windows. Empty: not shown.
std::function<void(report::Report&)>& qrPreview();

}  // namespace lmw
