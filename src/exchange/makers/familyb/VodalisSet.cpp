/*
 * Writes seven semicolon files in one pass over the stages catalogue, stock, shipments, receipts
 * and filler lines. The stages share two key sets on the run: LT takes the catalogue's codes and
 * then limits the stock rows, LK takes the buyers met in shipments and then drives the clients'
 * file. So the catalogue has to precede the stock, and the shipments have to precede the clients
 * and agents. The files stay open through all stages and are closed together at the end.
 */
#include "exchange/makers/familyb/VodalisSet.h"

#include <QDate>
#include <QMap>
#include <cmath>
#include <memory>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "exchange/makers/csv/DelimitedFile.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/StockDays.h"
#include "exchange/makers/familyb/DadezSet.h"
#include "model/reports/sales/RecMarvik.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "shell/ParamRec.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::maker {

// Works on a copy and swaps one character for one, so the length stays: "a;b" becomes "a b".
QString SemicolonField(const QString& s) {
  QString out = s;
  for (QChar& c : out)
    if (c == QLatin1Char(';') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
      c = QLatin1Char(' ');
  return out;
}

// Each item is cut at its first "=", so "12=34=5" gives "12" and "34=5". An item without "="
// becomes a name with an empty value; duplicates and order are kept.
QList<QPair<QString, QString>> ParseCommaPairs(const QString& text) {
  const QStringList items = StrictCommaTextToList(text, true);
  QList<QPair<QString, QString>> out;
  for (const QString& it : items) {
    const qsizetype eq = it.indexOf(QLatin1Char('='));
    if (eq < 0)
      out.push_back({it, QString()});
    else
      out.push_back({it.left(eq), it.mid(eq + 1)});
  }
  return out;
}

// The reverse of ParseCommaPairs. The quotes go round the whole item, name included: the name 7
// with the value A B becomes "7=A B" in double quotes. An empty value still gets its "=".
QString CommaPairsText(const QList<QPair<QString, QString>>& pairs) {
  QStringList items;
  for (const auto& [name, value] : pairs) {
    QString it = name + QLatin1Char('=') + value;
    if (it.contains(QLatin1Char(' ')) || it.contains(QLatin1Char(',')) || it.contains(QLatin1Char('"')))
      it = QLatin1Char('"') + it.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    items << it;
  }
  return items.join(QLatin1Char(','));
}

namespace vodalis_set {
namespace {

// The values index kNames, kHeads and the vector of open files, so all of them must keep this one
// order.
enum File { Sku, Clients, Ta, Delivery, Stocks, Receive, Cancel };

const char* const kNames[] = {"sku.csv",    "ttoptions.csv", "ta.csv",           "delivery.csv",
                              "stocks.csv", "receive.csv",   "cancellations.csv"};
const char* const kHeads[] = {
    "ID дистрибьютора;Код продукта дистрибьютора;Название продукта;Штрихкод продукта;Код продукта производителя;"
    "id единицы измерения продукта;",
    "ID дистрибьютора;Код клиента ERP;Название клиента;Адрес клиента;Название ТТ;Адрес ТТ;ИНН;КПП;",
    "ID дистрибьютора;Код ТА;Имя ТА;",
    "ID дистрибьютора;Код клиента ERP;Дата;Код продукта дистрибьютора;Количество;Сумма отгрузки;Код ТА;"
    "Номер расходной накладной;",
    "ID дистрибьютора;Дата;Код продукта дистрибьютора;Количество;",
    "ID дистрибьютора;Дата;Код продукта дистрибьютора;Количество;Номер накладной;",
    "ID дистрибьютора;Дата;Код продукта дистрибьютора;Количество;Номер документа;"};

QString dmy(TDateTime t) { return toQDate(t).toString(QStringLiteral("dd.MM.yyyy")); }
// Halves away from zero: 2.5 gives 3, -1.5 gives -2.
double rounded(double x) { return RoundDigitsDbl(0, x); }
// The cast drops a fraction, so callers round first.
QString whole(double x) { return QString::number(static_cast<int64_t>(x)); }
QString cut(const QString& s) { return SemicolonField(TrimStrMode(s, 5)); }

}  // namespace
}  // namespace vodalis_set

void WriteVodalisSet(MakerRun& run) {
  using namespace vodalis_set;
  MakerRepStorage& st = makerRepStorage();
  auto gauge = [&](int percent) {
    if (run.progress) run.progress(percent, 100, 1, 1);
  };
  const TParamRec& p = CurParamRec();
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.date = ConditionsEndDate();
  // The end is exclusive, as in the loop over days below: from the 1st to the 4th at midnight is 3
  // days.
  run.DayCount = static_cast<int>(std::floor(run.date - run.datb));
  run.LT.clear();
  run.LK.clear();
  const QString id = SemicolonField(run.settings.value("Code").trimmed());
  QMap<QString, QString> replace;
  // A code named twice keeps its first replacement.
  for (const auto& [name, value] : ParseCommaPairs(run.settings.value("Replace")))
    if (!replace.contains(name)) replace.insert(name, value);

  // Filled in the order of File, which lets f[Sku] and the others find their file.
  std::vector<std::unique_ptr<DelimitedFile>> f;
  for (int i = 0; i < 7; ++i) {
    DelimitedLayout s;
    s.stem = kNames[i];
    s.fixedName = true;
    s.separator = QLatin1Char(';');
    s.trailing = true;
    // Each heading text ends in ";", so the split leaves an empty last item, which has to go or
    // the header would get one field too many.
    s.header = QString::fromUtf8(kHeads[i]).split(QLatin1Char(';'));
    s.header.removeLast();  // the trailing ";" comes with the layout
    f.push_back(std::make_unique<DelimitedFile>(run.ExpDir(), s, QString(), run.datb, run.date));
    run.written << fs::resolveNoCase(f.back()->path());
  }

  // The catalogue: the first card of each code, in the order of the codes' texts.
  gauge(10);
  TextKeyMap<Baz> cards;
  st.Goods([&](const Baz& b) {
    // Codes of 1 and below are left out; written as a negated comparison, the test drops a NaN as
    // well.
    if (!(b.model() > 1) || !GroupPasses(run.GrSet, b.s())) return;
    // The fraction of the code is cut off, so cards 1234.1 and 1234.2 share the code 1234 and the
    // first of them is kept.
    const QString code = QString::number(static_cast<int64_t>(std::trunc(b.model())));
    if (cards.add(code, b).second) run.LT.add(code, true);
  });
  // Written after the walk, since the order of the codes is known once all cards are in the map.
  for (const auto& [code, b] : cards)
    f[Sku]->row({id, code, cut(b.name()), SemicolonField(b.name6().trimmed()), SemicolonField(b.name5().trimmed()),
                 QStringLiteral("1")});

  // The closing stock of each day, over every account, above 0 only.
  gauge(20);
  StockDaysOptions o;
  o.DayCount = run.DayCount;
  StockDays days(run.date, run.GrSet, o);
  // The balances go into the same object as the documents that follow; the rows are asked for
  // after both.
  st.OpeningBalances(days);
  gauge(30);
  st.StockDocuments(run, days);
  // A row's date is one day after the day it closes, so a row dated the 2nd is written for the
  // 1st.
  days.ForEachRow(run.LT, [&](const TRecMarvik& r) {
    // The rounding comes before the test: 0.4 becomes 0 and gives no line, 0.5 becomes 1 and gives
    // one.
    const double q = rounded(r.Kol);
    if (q > 0) f[Stocks]->row({id, dmy(r.Dat - 1), QString::number(r.Code), whole(q)});
  });

  // Shipments, their clients and agents (the client's group or its replacement).
  gauge(35);
  // Holds the agents after replacement, so ta.csv lists the same codes that delivery.csv refers
  // to.
  TextKeyMap<bool> LTorg;
  st.ForEachSaleHeadLine(run, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
    if (!GroupPasses(run.GrSet, t.s())) return;
    int32_t agent = GrupOfKl(z.kod());
    const auto it = replace.constFind(QString::number(agent));
    if (it != replace.constEnd()) {
      bool ok = false;
      // A replacement that is not a whole number is ignored and the client's group stays the
      // agent.
      const int32_t c = it.value().trimmed().toInt(&ok);
      if (ok) agent = c;
    }
    const double q = rounded(t.kol());
    const QString kl = QString::number(z.kod());
    // The sum is taken from the rounded quantity, so it agrees with the quantity beside it: 2.5 at
    // 10.00 is written as 3 and 30.00. Adding 0.0 turns a negative zero into a plain one, which
    // keeps a minus sign off a zero sum. The client's key "code#code" must match the one in
    // ttoptions.csv.
    f[Delivery]->row({id, kl + QLatin1Char('#') + kl, dmy(T), QString::number(static_cast<int64_t>(std::trunc(t.nn()))),
                      whole(q), FmtNumPoint(1, 2, q * t.czg() + 0.0), QString::number(agent), QString::number(z.n())});
    run.LK.add(kl, true);
    LTorg.add(QString::number(agent), true);
  });
  TKlientDir& dir = KlientDir();
  for (const auto& [code, unused] : run.LK) {
    const Pk k = dir.AttrKSBuf(code.toInt());
    // Blank requisites are replaced by filler texts, so these fields are not left empty.
    const QString addr = k.adress().trimmed().isEmpty() ? QStringLiteral("Юр.адрес не заведен") : k.adress();
    const QString inn = k.inn().trimmed().isEmpty() ? QStringLiteral("111111111111") : k.inn();
    const QString kpp = k.kpp().trimmed().isEmpty() ? QStringLiteral("111111111") : k.kpp();
    const QString kod = QString::number(k.kod());
    // Name and address stand twice, once for the client and once for its outlet.
    f[Clients]->row({id, kod + QLatin1Char('#') + kod, cut(k.name()), cut(addr), cut(k.name()), cut(addr), cut(inn),
                     cut(kpp)});
  }
  for (const auto& [code, unused] : LTorg) {
    const Pk k = dir.AttrKSBuf(code.toInt());
    f[Ta]->row({id, QString::number(k.kod()), cut(k.name())});
  }

  // Receipts, then a filler line for each day of the period in both last files.
  gauge(50);
  st.ForEachReceiptHeadLine(run, [&](TDateTime T, const Prihod_1& z, const Prihod_2& t) {
    if (!GroupPasses(run.GrSet, t.s())) return;
    f[Receive]->row({id, dmy(T), QString::number(static_cast<int64_t>(std::trunc(t.nn()))), whole(rounded(t.kol())),
                     SemicolonField(z.prim().trimmed())});
  });
  // The filler lines need some goods code and take the catalogue's first; with an empty catalogue
  // the field is empty.
  const QString first = cards.empty() ? QString() : cards.begin()->first;
  // The end day is excluded: from the 1st to the 3rd, lines are written for the 1st and the 2nd.
  // The cancellations file gets no other lines.
  for (TDateTime X = std::trunc(run.datb); X < run.date; X += 1) {
    f[Receive]->row({id, dmy(X), first, QStringLiteral("0"), QString()});
    f[Cancel]->row({id, dmy(X), first, QStringLiteral("0"), QString()});
  }
  for (auto& file : f) file->close();
}

}  // namespace lmw::maker
