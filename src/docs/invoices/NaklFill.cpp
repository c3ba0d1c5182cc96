/*
 * Turns a glass-cutting order into selections on a document's goods list. RunNklGlass takes the
 * order id from the invoice's header note, or makes one, and hands the header data to the order
 * window through a hook. When the window returns true and filling was asked for, the id leads to
 * the order's csv file. FillFromGlassOrder parses that file, clears the old selections and passes
 * the amount needed of each item to DistributeAnswered.
 */
#include "docs/invoices/NaklFill.h"

#include <QFile>
#include <QRegularExpression>
#include <map>
#include <vector>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/text/TextConv.h"
#include "common/StGCollect.h"
#include "docs/DocFill.h"
#include "docs/invoices/Nakl.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/goods/RecGlass.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"

namespace lmw {

// The hook is empty until something is installed. Being a local static it is built on the first
// call, so it can be set at start-up whatever the order in which files are initialised.
std::function<bool(const TGlassOrderRequest&)>& glassOrderWindow() {
  static std::function<bool(const TGlassOrderRequest&)> f;
  return f;
}

// 5 March 2024 at 01:00:00 is day 65 and second 3600, which gives "24_065_03600". Two calls within
// the same second give the same id.
QString NewGlassOrderId(const QDateTime& now) {
  const QDate d = now.date();
  const int sec = now.time().msecsSinceStartOfDay() / 1000;
  return QStringLiteral("%1_%2_%3")
      .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
      .arg(d.dayOfYear(), 3, 10, QLatin1Char('0'))
      .arg(sec, 5, 10, QLatin1Char('0'));
}

// Checks the shape, not the ranges: "24_999_99999" passes too. Digits and underscores alone can't
// lead the path out of the Glass folder.
bool IsGlassOrderId(const QString& id) {
  static const QRegularExpression re(QStringLiteral("^[0-9]{2}_[0-9]{3}_[0-9]{5}$"));
  return re.match(id).hasMatch();
}

QString GlassOrderFile(const QString& id) {
  return fs::joinPath(globals().DirBase, QStringLiteral("Glass/") + id + QStringLiteral(".csv"));
}

bool FillFromGlassOrder(TDocStandart& d, const QString& csvPath) {
  if (!QFile::exists(csvPath)) return false;
  std::vector<TRecGlass> items;
  for (const QString& l : ReadLinesCp1251(csvPath))
    if (!l.trimmed().isEmpty()) items.push_back(TRecGlass::CreateSt(l));
  // All lines are parsed before the first selection is cleared, which is what keeps the list
  // untouched on a false result.
  if (items.empty()) return false;
  TStGCollect& g = d.StGBaza();
  for (int i = 0; i < g.Count(); ++i) {
    TBzElem& e = *g.As<TBzElem>(i);
    e.KeySel = false;
    e.KolSel = e.CenSel = 0;
    e.Box1Sel = e.Box2Sel = e.Box3Sel = 0;
  }
  // The first item with code 0 stands for its sheet number; later ones with the same number don't
  // replace it. The pointers lead into items, which must not grow or shrink from here on.
  std::map<int32_t, const TRecGlass*> sheets;
  for (const TRecGlass& r : items)
    if (r.CodeItem == 0 && !sheets.count(r.NumS)) sheets[r.NumS] = &r;
  const auto& ask = docFillHooks().askShortage;
  for (const TRecGlass& r : items) {
    const auto s = sheets.find(r.NumS);
    const TRecGlass* sheet = s == sheets.end() ? nullptr : s->second;
    double need = 0;
    // Sizes are in millimetres. For 3 sheets of 2000 by 1500, code 0 needs 2 * 1.5 * 3 = 9 square
    // metres and code 1 needs 2 * 3.5 * 3 = 21 metres of edge. Code 2 with 4 works a sheet needs 4
    // * 3 = 12. An edge or work without its sheet, or another code, needs 0.
    switch (r.CodeItem) {
      case 0: need = r.X / 1000.0 * (r.Y / 1000.0) * r.Kol; break;
      case 1: need = sheet ? 2.0 * (sheet->X + sheet->Y) / 1000.0 * sheet->Kol : 0; break;
      case 2: need = sheet ? r.Kol * sheet->Kol : 0; break;
      default: break;
    }
    const double nn = r.NN;
    const double cen = r.Cen;
    // Batches are matched by the exact goods code and take the price of the order. With no
    // shortage hook installed the answer is -1.
    DistributeAnswered(
        d, need, [nn](const TBzElem& e) { return e.b.model() == nn; }, [cen](TBzElem& e) { e.CenSel = cen; },
        [&](double nd, double tk) { return ask ? ask(r.Name, nn, nd, nd - tk) : -1.0; });
  }
  g.SelRefresh();
  d.InfRefresh();
  return true;
}

void RunNklGlass(TNakl& nk, bool fill) {
  Naklad_1& zn = nk.zn;
  QString id = zn.prim3().trimmed();
  if (id.isEmpty()) {
    id = NewGlassOrderId(sys::clock().now());
    // The new id is put into the note before the window opens, so it stays there after a cancel
    // and the next call returns to the same order.
    zn.setPrim3(id);
  } else if (!IsGlassOrderId(id)) {
    // The note names a file of the Glass folder: only an order id may.
    MesError(QStringLiteral("Примечание накладной не является номером заказа на стекло: ") + id);
    return;
  }
  const KlientSource* ks = klientSource();
  TGlassOrderRequest rq;
  rq.orderId = id;
  rq.fill = fill;
  rq.account = zn.h();
  rq.firm = ks ? DocOrgName(zn.org_code()) : QString();
  rq.client = zn.kod() == 1001 ? zn.pl() : (ks ? ks->NameKS(zn.kod()) : QString());
  rq.docNumber = QString::number(zn.n());
  const TFormatSettings fs = DefaultFormatSettings();
  rq.docDate = FormatDateTimeSettings(fs.ShortDateFormat, EncodeDateSafe(zn.d(), zn.m(), zn.g()), fs);
  const auto& window = glassOrderWindow();
  // The window is also opened when fill is false; its result then changes nothing in the goods
  // list.
  if (!window || !window(rq) || !fill) return;
  FillFromGlassOrder(nk, GlassOrderFile(id));
}

}  // namespace lmw
