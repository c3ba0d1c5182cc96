#include "exchange/web/cards/RealTime.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "base/NumberText.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/sys/Clock.h"

namespace lmw::web {

namespace {
const QString kSaveNkl = QStringLiteral("save-nkl.php");
const QString kAvansPrefix = QStringLiteral("Аванс за ");

// A whole number of a row, the default when missing or not one.
int32_t wholeOr(const RowReply& rows, size_t i, const char* name, int32_t def) {
  const QString n = QString::fromLatin1(name);
  if (!rows.has(i, n)) return def;
  bool ok = false;
  const int v = rows.text(i, n).toInt(&ok);
  return ok ? v : def;
}
QString cut(const QString& s, int n) { return s.left(n); }
TDateTime dayPart(TDateTime t) { return std::floor(t); }
QString stamp(TDateTime t) { return toQDateTime(t).toString(QStringLiteral("dd.MM.yy   HH:mm")); }
QString pad(const QString& s, int n) { return s.leftJustified(n, QLatin1Char(' '), true); }
}  // namespace

TLogFetch FetchSalesLog(ServicePost& post) {
  TLogFetch res;
  WebStorage& st = webStorage();
  ServiceForm f;
  f.action("select_log").plain("maxid", st.LogMaxID());
  const PostResult r = post.post(kSaveNkl, f);
  res.status = r.status;
  if (!r.ok) return res;
  const RowReply rows = RowReply::parse(r.text);
  const TDateTime now = fromQDateTime(sys::clock().now());
  const TDateTime today = dayPart(now);
  for (size_t i = 0; i < rows.size(); ++i) {
    TNklLog l;
    l.setWorkCode(wholeOr(rows, i, "workcode", 1));
    l.setDat(dayPart(rows.date(i, QStringLiteral("dat"), today)));
    l.setDocNom(wholeOr(rows, i, "docnom", 0));
    l.setKlCode(wholeOr(rows, i, "klcode", 1001));
    l.setKlName(cut(rows.text(i, QStringLiteral("klname")), 120));
    l.setCardNom(wholeOr(rows, i, "cardnom", 0));
    l.setCardType(wholeOr(rows, i, "cardtype", 0));
    l.setCardProc(wholeOr(rows, i, "cardproc", 0));
    l.setCodeTT(cut(rows.text(i, QStringLiteral("codett")), 10));
    l.setPrim(cut(rows.text(i, QStringLiteral("prim")), 120));
    l.setDatWork(rows.date(i, QStringLiteral("datwork"), now));
    l.setCode1(cut(rows.text(i, QStringLiteral("code1")), 20));
    l.setCode2(cut(rows.text(i, QStringLiteral("code2")), 20));
    l.setNameT(cut(rows.name(i, QStringLiteral("namet")), 120));
    l.setCount(wholeOr(rows, i, "count", 0));  // a fractional text is no whole number
    l.setRCen(rows.real(i, QStringLiteral("rcen")));
    l.setUCen(rows.real(i, QStringLiteral("ucen")));
    l.setSCen(rows.real(i, QStringLiteral("scen")));
    l.setZCen(rows.real(i, QStringLiteral("zcen")));
    l.setUID(cut(rows.text(i, QStringLiteral("uid")), 50));
    l.setFlagLoad(false);
    st.SaveLog(wholeOr(rows, i, "ID", 0), rows.date(i, QStringLiteral("ts"), now), l);
    ++res.rows;
  }
  return res;
}

TRealTimeList LoadRealTime(TDateTime from, TDateTime to, const QString& name, const QStringList& shops,
                           bool withAvans) {
  TRealTimeList out;
  const QString filter = shops.isEmpty() ? QString() : QLatin1Char(';') + shops.join(QLatin1Char(';')) + QLatin1Char(';');
  const auto passes = [&](const QString& goods, const QString& shop) {
    if (!name.isEmpty() && !goods.contains(name, Qt::CaseInsensitive)) return false;
    return filter.isEmpty() || filter.contains(QLatin1Char(';') + shop + QLatin1Char(';'));
  };
  const auto add = [&](const TNklLog& r) {
    TNklLogElem e = TNklLogElem::Create01(r);
    out.sumSale += r.Count() * r.RCen();
    out.sumShow += r.Count() * r.UCen();
    out.count += r.Count();
    out.rows.push_back(e);
  };
  WebStorage& st = webStorage();
  for (const TNklLog& g : st.LogSales(from, to)) {
    TNklLog r;
    r.setDat(g.Dat());
    r.setDocNom(g.DocNom());
    r.setCardNom(g.CardNom());
    r.setCodeTT(g.CodeTT());
    r.setNameT(g.NameT());
    r.setCount(g.Count());
    r.setDatWork(g.DatWork());
    r.setPrim(g.Prim());
    // The group's sums over its quantity: the prices of the group.
    r.setRCen(g.Count() == 0 ? 0 : g.RCen() / g.Count());
    r.setUCen(g.Count() == 0 ? 0 : g.UCen() / g.Count());
    r.setWorkCode(1);
    r.setKlCode(1001);
    if (passes(r.NameT(), r.CodeTT())) add(r);
  }
  if (withAvans) {
    std::vector<TRecAvans> orders;
    st.AvansList(from, to, orders);
    for (const TRecAvans& a : orders) {
      if (a.Ind() < 0 || a.FlagDel() || (a.Status() != 1 && a.Status() != 2 && a.Status() != 4)) continue;
      if (!passes(a.NameT(), a.SCode().left(10))) continue;
      TNklLog r;
      r.setDat(a.DocDat());
      r.setDocNom(a.Ind());
      r.setCodeTT(a.SCode().left(10));
      r.setNameT((kAvansPrefix + a.NameT()).left(120));
      r.setCount(a.Kol());
      r.setDatWork(a.DatStatus());
      const double cen = a.Kol() == 0 ? 0 : a.SumAvans() / a.Kol();
      r.setRCen(cen);
      r.setUCen(cen);
      r.setWorkCode(1);
      r.setKlCode(1001);
      add(r);
    }
  }
  std::stable_sort(out.rows.begin(), out.rows.end(), [](const TNklLogElem& x, const TNklLogElem& y) {
    const TNklLog &a = x.Rec, &b = y.Rec;
    if (a.Dat() != b.Dat()) return a.Dat() > b.Dat();
    if (a.CodeTT() != b.CodeTT()) return a.CodeTT() < b.CodeTT();
    if (a.DatWork() != b.DatWork()) return a.DatWork() > b.DatWork();
    if (a.DocNom() != b.DocNom()) return a.DocNom() > b.DocNom();
    if (a.CardNom() != b.CardNom()) return a.CardNom() > b.CardNom();
    return a.NameT() < b.NameT();
  });
  return out;
}

QString RealTimeCell(const TNklLogElem& e, int col, const QString& stD) {
  const TNklLog& r = e.Rec;
  switch (col) {
    case 0: return r.CodeTT();
    case 1: return stamp(r.DatWork());
    case 2: return r.CardNom() == 0 ? QString() : QString::number(r.CardNom());
    case 3: return r.NameT();
    case 4: return FmtKolType(10, 0, QStringLiteral("f"), r.Count());
    case 5: return FmtKolType(10, 0, stD, r.UCen());
    case 6: return FmtKolType(10, 0, stD, r.RCen());
    case 7: return e.ProcSale() > 0 ? FmtKolType(3, 0, stD, e.ProcSale()) : QString();
    case 8: return e.GetSN();
    case 9: return e.GetUIN();
    default: return QString();
  }
}

uint32_t RealTimeColor(const TNklLogElem& e) {
  if (e.Rec.Count() < 0) return 0xFFB6C1;  // $00C1B6FF
  if (e.Rec.NameT().contains(QStringLiteral("Аванс за"))) return 0xFFFF00;  // $0000FFFF
  return 0;
}

QString RealTimeSumLabel(const TRealTimeList& l) {
  return QStringLiteral("Итого продажи на сумму  ") + FmtKolType(1, 0, QStringLiteral("n"), l.sumSale) +
         QStringLiteral("  сумма скидки  ") + FmtKolType(1, 0, QStringLiteral("n"), l.sumShow - l.sumSale);
}

QString RealTimeCountLabel(const TRealTimeList& l) {
  return QStringLiteral("Итого кол-во  ") + FmtKolType(1, 0, QStringLiteral("n"), l.count);
}

QStringList RealTimeText(const TRealTimeList& l) {
  const auto f10 = [](double v) { return FmtKolType(10, 0, QStringLiteral("f"), v); };
  QStringList out{QStringLiteral("ТТ         Дата             N карты    Наименование товара                      Кол-во     "
                                 "Цена вит.  Цена прод.  % ск."),
                  QString()};
  double sale = 0, show = 0, count = 0;
  for (const TNklLogElem& e : l.rows) {
    const TNklLog& r = e.Rec;
    out << pad(r.CodeTT(), 10) + QLatin1Char(' ') + stamp(r.DatWork()) + QLatin1Char(' ') +
               QString::asprintf("%10d", r.CardNom()) + QLatin1Char(' ') + pad(r.NameT(), 40) + QLatin1Char(' ') +
               f10(r.Count()) + QLatin1Char(' ') + f10(r.UCen()) + QLatin1Char(' ') + f10(r.RCen()) +
               QLatin1Char(' ') + FmtKolType(3, 0, QStringLiteral("f"), e.ProcSale());
    sale += r.Count() * r.RCen();
    show += r.Count() * r.UCen();
    count += r.Count();
  }
  out << QString() << QString(80, QLatin1Char(' ')) + f10(count) + QLatin1Char(' ') + f10(show) + QLatin1Char(' ') + f10(sale);
  return out;
}

TBindResult BindCard(ServicePost& post, const TNklLog& sale, int32_t card) {
  TBindResult res;
  ServiceForm a;
  a.action("update_card_nom")
      .plain("cardnom", card)
      .plain("dat", FieldDate(sale.Dat()))
      .plain("docnom", sale.DocNom())
      .text("codett", sale.CodeTT());
  const PostResult r1 = post.post(kSaveNkl, a);
  res.status1 = r1.status;
  res.error = r1.error;
  const qint64 whole = static_cast<qint64>(std::trunc(sale.Count()));
  ServiceForm b;
  b.action("replace_sale")
      .plain("number", card)
      .plain("typecard", "2")
      .plain("docum", sale.DocNom())
      .plain("dat", FieldDateTime(sale.DatWork()))
      .text("code_shop", sale.CodeTT())
      .text("name", sale.NameT())
      .text("code1", sale.Code1())
      .text("code2", sale.Code2())
      .plain("count", whole)
      .plain("sum", FieldReal2(double(whole) * sale.RCen()))
      .plain("proc", "0");
  const PostResult r2 = post.post(QStringLiteral("replace-sale.php"), b);
  res.status2 = r2.status;
  if (r1.ok && r1.text.trimmed() == QLatin1String("1")) {
    webStorage().SetLogCardNom(sale, card);
    res.bound = true;
  }
  return res;
}

}  // namespace lmw::web
