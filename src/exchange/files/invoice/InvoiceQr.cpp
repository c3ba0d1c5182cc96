// The invoice as one or two QR codes on an annex page: the text of the
// number, date, seller and goods codes, the pictures in the temporary folder
// and the page of our report engine.
#include <QDir>
#include <QFile>
#include <QUuid>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "exchange/files/invoice/InvoiceExports.h"
#include "exchange/files/invoice/InvoiceQr.h"
#include "model/docs/NkElem.h"
#include "platform/report/Barcode.h"
#include "platform/report/Report.h"
#include "store/records/RecordsClient.h"

// Turns an invoice into QR pictures and places them on a report page. InvoiceQrText builds one
// text, SplitQrText cuts it in two when it is too long, and PrepareQrPrint writes the pictures and
// fills the page for the preview. This function registers the page template and stands outside the
// namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initInvoiceTemplates() { Q_INIT_RESOURCE(invoice_templates); }

namespace lmw {

namespace {
// Counted in characters of the text, not in encoded bytes.
constexpr int kQrChars = 1440;
}

std::function<void(report::Report&)>& qrPreview() {
  static std::function<void(report::Report&)> f;
  return f;
}

// Fields are parted by "|" and closed by "end". A non-zero dop_sf_n() replaces the invoice number,
// and a blank full name gives way to the short one.
QString InvoiceQrText(const TNakl& nk) {
  const Naklad_1& z = nk.zn;
  const Pk org = DocOrgCard(z.org_code());
  const QString full = org.FullName();
  QString t = QStringLiteral("prt1|") + QString::number(z.dop_sf_n() != 0 ? z.dop_sf_n() : z.n()) + QLatin1Char('|') +
              toQDate(EncodeDateSafe(z.d(), z.m(), z.g())).toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('|') +
              (full.trimmed().isEmpty() ? org.name() : full) + QLatin1Char('|') + org.inn() + QLatin1Char('|') +
              org.kpp() + QLatin1Char('|');
  const TStGCollect& body = nk.StGBody();
  for (int i = 0; i < body.Count(); ++i)
    t += QString::number(static_cast<qint64>(std::trunc(body.As<TNkElem>(i)->tl.nn()))) + QLatin1Char('|');
  return t + QStringLiteral("end");
}

TQrTexts SplitQrText(const QString& t) {
  if (t.size() <= kQrChars) return {t, QString()};
  // The first "|" at or after character 1430 (counted from 1).
  const qsizetype f = t.indexOf(QLatin1Char('|'), 1429);
  if (f < 0) return {t.left(kQrChars), QString()};
  // With 1500 characters and a "|" at index 1433, the first text is 1433 characters plus "|prt2"
  // and the second is "prt2|" plus the remaining 66. Cutting at a "|" keeps a goods code whole.
  return {t.left(f) + QStringLiteral("|prt2"), QStringLiteral("prt2|") + t.mid(f + 1, kQrChars)};
}

QString WriteQrPicture(const QString& text) {
  // A fresh UUID keeps the two pictures of one print from overwriting each other.
  const QString path = QDir(globals().DirTemp).filePath(QUuid::createUuid().toString() + QStringLiteral(".bmp"));
  if (!report::writeQrBmp(report::qrBytes(text, false), path)) return QString();
  return path;
}

bool PrepareQrPrint(report::Report& r, const TNakl& nk, const TQrTexts& texts) {
  // Must come before load(), whose ":/" path is looked up among the registered resources.
  initInvoiceTemplates();
  const Naklad_1& z = nk.zn;
  r.load(QStringLiteral(":/exchange/invoice/FRPrintQR.lrx"));
  const QString p1 = WriteQrPicture(texts.first);
  if (p1.isEmpty() || !r.find(QStringLiteral("Pict1"))->loadPicture(p1)) return false;
  if (!texts.second.isEmpty()) {
    const QString p2 = WriteQrPicture(texts.second);
    if (p2.isEmpty() || !r.find(QStringLiteral("Pict2"))->loadPicture(p2)) return false;
  }
  const int32_t n = z.n(), sf = z.dop_sf_n();
  const QString date = DMYToStr(z.d(), z.m(), z.g());
  // One row of header values. They are captured as copies, so the report does not depend on the
  // invoice after this function returns.
  r.addDataSet({QStringLiteral("FRDataSetZ"), 1, [n, sf, date](int, const QString& var, QVariant& v) {
                  if (var == QLatin1String("n")) v = n;
                  if (var == QLatin1String("dop_sf_n")) v = sf;
                  if (var == QLatin1String("doc_dat")) v = date;
                }});
  return r.prepare();
}

void ExportToQR(TNakl& nk) {
  // Every failure of the pictures and the page is dropped: nothing is shown.
  try {
    report::Report r;
    if (!PrepareQrPrint(r, nk, SplitQrText(InvoiceQrText(nk)))) return;
    // The report is local to this function, so the preview must be done with it before it returns.
    if (qrPreview()) qrPreview()(r);
  } catch (...) {
  }
}

}  // namespace lmw
