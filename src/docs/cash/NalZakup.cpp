/*
 * Finds where the goods of an invoice were bought and lays the result out as fixed-width text. One
 * row is made per invoice line, then a single walk over the receipts updates those rows in place,
 * so the receipts are not searched again for each line. The formatted rows are written to a
 * temporary file whose path goes back to the caller.
 */
#include "docs/cash/NalZakup.h"

#include <QFile>
#include <functional>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "common/StGCollect.h"
#include "db/DataModCore.h"
#include "store/records/RecordsClient.h"
#include "db/QueryWalk.h"
#include "docs/invoices/InvoiceStorage.h"
#include "docs/invoices/Nakl.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/fs/IoError.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {

// Keeps the latest receipt whatever order the walk delivers them in: after the 10th, one of the
// 3rd changes nothing. The strict date test lets the first one met win within a day. The scan does
// not stop at a match, because several invoice lines may have the same goods and price.
void nalZakupTake(std::vector<TRepZakup>& rows, const Prihod_1& h, const Prihod_2& l) {
  const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
  for (TRepZakup& r : rows)
    if (r.NN == l.nn() && r.CenZ == l.cz() && r.DocDat < d) {
      r.KolZ = l.kol();
      r.DocDat = d;
      r.DocNom = h.n();
      r.PostKod = h.k_p();
    }
}

// A receipt of the invoice's own day still counts, as the limit is inclusive.
bool usable(const Prihod_1& h, int32_t invoicePacked) {
  return h.f1() && h.n() >= 1 && DMYToPackDate(h.d(), h.m(), h.g()) <= invoicePacked;
}

// Cuts as well as pads, so a long name cannot push the later columns out of place.
QString fit(const QString& s, int w) { return s.leftJustified(w, QLatin1Char(' '), true); }

}  // namespace

std::vector<TRepZakup> NalZakupRows(const TNakl& nk) {
  std::vector<TRepZakup> rows;
  for (int i = 0; i < nk.StGBody().Count(); ++i) rows.push_back(TRepZakup::Create(nk.BodyItem(i)->tl));
  const int32_t packed = DMYToPackDate(nk.zn.d(), nk.zn.m(), nk.zn.g());
  // The rows must exist before the walk, since the line callback only updates them and adds none.
  invoiceStorage().WalkReceipts([packed](const Prihod_1& h) { return usable(h, packed); },
                                 [&rows](const Prihod_1& h, const Prihod_2& l) { nalZakupTake(rows, h, l); });
  return rows;
}

QStringList NalZakupText(const std::vector<TRepZakup>& rows) {
  QStringList out;
  for (const TRepZakup& r : rows) {
    QString s = fit(r.Name, 50) + FmtKolZero(12, 2, QStringLiteral("- "), r.KolS) +
                FmtKolZero(12, 2, QStringLiteral("- "), r.KolZ) + FmtNumDash(12, 2, r.CenZ);
    // EmptyDate marks a row for which no receipt was found; its text ends after the price column.
    if (r.DocDat != EmptyDate)
      s += QLatin1Char(' ') + fit(NameKl(r.PostKod, false), 25) + QString::number(r.PostKod).rightJustified(5) +
           QLatin1Char(' ') + DateToShortStr(r.DocDat) + QString::number(r.DocNom).rightJustified(7);
    out << s;
  }
  return out;
}

QString MenuInfoZak(const TNakl& nk) {
  // The right is checked only while FlagVideoS is set; a missing right ends the call before the
  // question appears.
  if (globals().FlagVideoS && !operList().IsDopRight(32, false)) return {};
  if (ShowMessage({QStringLiteral("Подтверждение"), QStringLiteral("Показать информацию о закупке ?"),
                   MsgIcon::Question, MsgButtons::YesNo, MsgResult::Yes}) != MsgResult::Yes)
    return {};
  // The rows are collected before the file is opened, so an error during the walk leaves an
  // earlier zakup.txt untouched.
  const QStringList lines = NalZakupText(NalZakupRows(nk));
  const QString path = globals().DirTemp + QStringLiteral("/zakup.txt");
  QByteArray all;
  for (const QString& l : lines) all += cp::toCp1251(l) + "\r\n";
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(all) != all.size())
    throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
  return path;
}

}  // namespace lmw
