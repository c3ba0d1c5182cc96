/*
 * Gathers one run's goods, stock, sales and receipts from the record storage into
 * semicolon-separated files, with one of two column sets chosen by the run's set. WriteBeltanSet
 * fixes the period, empties the run's code lists, opens the files and calls the gathering methods
 * of Set under a store lock. Their order matters: sales collects the client codes in run.LK and
 * the representative codes in LTorg, and clients and representatives then write rows from those
 * lists. Rows are addressed by role through Set::f, while Set::files owns the open files in
 * creation order.
 */
#include "exchange/makers/csv/BeltanSet.h"

#include <QDate>
#include <cmath>
#include <array>
#include <memory>

#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "exchange/makers/csv/DelimitedFile.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "exchange/makers/engine/StockDays.h"
#include "model/ShortText.h"
#include "platform/fs/Path.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "shell/ParamRec.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

// Named apart: the unity build joins this file with the other sets.
namespace beltan_set {
namespace {

// The values index Set::f and kFiles is its size, so it must stay last. A role without a layout in
// the chosen set leaves a null pointer in f: Returns for Fromvel, Warehouses and Cancellations for
// the other one. Code that writes to these must therefore branch on fromvel.
enum File { Sku, Clients, Ta, Delivery, Stocks, Receive, Returns, Warehouses, Cancellations, kFiles };

struct FileLayout {
  File role;
  DelimitedLayout layout;
};

// The files in the order they are created, headed and closed.
std::vector<FileLayout> layouts(bool fromvel) {
  // The header text has no final ";" because trailing makes row add one; a ";" at its end would
  // give an extra empty column. With fixedName the stem is the whole file name, so a new run
  // overwrites the files of the last one.
  auto layout = [](File role, const char* name, const char* header) {
    DelimitedLayout s;
    s.stem = name;
    s.fixedName = true;
    s.separator = QLatin1Char(';');
    s.trailing = true;
    s.header = QString::fromUtf8(header).split(QLatin1Char(';'));
    return FileLayout{role, s};
  };
  if (fromvel)
    return {layout(Delivery, "delivery.csv",
                 "id дистрибьютора;Код клиента ERP;Дата;Код продукта дистрибьютора;Количество;Сумма отгрузки;"
                 "Сумма отгрузки с НДС;Код ТА;Номер расходной накладной;Сумма в закупочных ценах;"
                 "Сумма в закупочных ценах с НДС;Годен до;Дата производства;Номер партии"),
            layout(Stocks, "stocks.csv",
                 "id дистрибьютора;Дата;Код продукта дистрибьютора;Количество;Номер партии;Сумма в закупочных ценах;"
                 "Сумма в закупочных ценах с НДС;Годен до;Дата производства;Код склада"),
            layout(Warehouses, "warehouses.csv", "id дистрибьютора;Код склада;Название склада;Адрес склада;Тип склада"),
            layout(Receive, "receive.csv",
                 "id дистрибьютора;Дата;Код продукта дистрибьютора;Количество;Сумма в закупочных ценах;"
                 "Сумма в закупочных ценах с НДС;Номер накладной;Годен до;Дата производства;Номер партии"),
            // The name as the manufacturer spells it.
            layout(Cancellations, "cansellations.csv",
                 "id дистрибьютора;Дата;Код продукта дистрибьютора;Количество;Номер документа;Годен до;"
                 "Дата производства;Номер партии"),
            layout(Clients, "ttoptions.csv",
                 "id дистрибьютора;Код клиента ERP;Название клиента;Адрес клиента;Название ТТ;Адрес ТТ;Код ИНН"),
            layout(Ta, "ta.csv", "id дистрибьютора;Код ТА;Имя ТА"),
            layout(Sku, "sku.csv", "id дистрибьютора;Код продукта дистрибьютора;Название продукта;Штрихкод;"
                                 "Код продукта производителя;id единицы измерения продукта")};
  // Receipts and returns share one header because receipts() writes the same four fields to either
  // file.
  const char* receive = "ID дистрибьютора;Дата;Код продукта дистрибьютора;Количество";
  return {layout(Sku, "sku.csv", "ID дистрибьютора;Код продукта дистрибьютора;Название продукта;Штрихкод продукта;"
                               "Код продукта производителя;ID единицы измерения продукта"),
          layout(Clients, "clients.csv", "ID дистрибьютора;Код клиента ERP;Название клиента;Адрес клиента"),
          layout(Ta, "ta.csv", "ID дистрибьютора;Код ТА;Имя ТА"),
          layout(Delivery, "delivery.csv", "ID дистрибьютора;Код клиента ERP;Дата;Код продукта дистрибьютора;Количество;"
                                         "Сумма отгрузки;Код ТА;Номер расходной накладной;Закупочная цена"),
          layout(Stocks, "stocks.csv",
               "ID дистрибьютора;Дата;Код продукта дистрибьютора;Количество;Сумма в закупочных ценах"),
          layout(Receive, "receive.csv", receive), layout(Returns, "ordersreturns.csv", receive)};
}

QString dayText(TDateTime t) { return toQDate(t).toString(QStringLiteral("dd.MM.yyyy")); }
// Codes are held as doubles; going through an integer drops a fraction and avoids exponent
// notation, so 1234567.0 gives "1234567" and not "1.23457e+06".
QString code(double nn) { return QString::number(static_cast<int64_t>(std::trunc(nn))); }

// Tells whether the client or its group stands in a ";" list. Both the list and the number are
// framed with ";" so that only whole entries match: "12;305" becomes ";12;305;", which holds
// ";305;" but not ";30;". An empty list matches nobody. Entries are compared as text, so they must
// stand without blanks around them.
bool listed(const QString& list, int kod, int gr) {
  const QString l = list.trimmed();
  if (l.isEmpty()) return false;
  const QString framed = QLatin1Char(';') + l + QLatin1Char(';');
  auto has = [&](int c) { return framed.contains(QLatin1Char(';') + QString::number(c) + QLatin1Char(';')); };
  return has(gr) || has(kod);
}

QString money(double x) { return FmtNumPoint(1, 2, x); }
QString noVat(double sum, double rate, int dec) { return FmtNumPoint(1, dec, SumWithoutNDS(false, sum, rate)); }

// The state of one run. It is filled by position in writeSet, so the member order must agree with
// the initializer there. run and st are only referenced and must outlive it.
struct Set {
  MakerRun& run;
  MakerRepStorage& st;
  bool fromvel;
  QString id;
  std::vector<std::unique_ptr<DelimitedFile>> files;  // in creation order
  std::array<DelimitedFile*, kFiles> f{};             // by role
  TextKeyMap<bool> LTorg;

  // Fromvel repeats the client code on both sides of "#".
  QString client(int kod) const {
    const QString k = QString::number(kod);
    // Client 57 becomes "57#57". Sales rows and client rows both take the code from here, so the
    // two files keep matching.
    return fromvel ? k + QLatin1Char('#') + k : k;
  }

  void goods() {
    st.Goods([&](const Baz& b) {
      // Written as a negation so that a code that is not a number is dropped too, along with codes
      // up to 1.
      if (!(b.model() > 1) || !GroupPasses(run.GrSet, b.s())) return;
      const QString c = code(b.model());
      if (!run.LT.add(c, true).second) return;  // the first card of a code gives its row
      f[Sku]->row({id, c, TrimStrMode(b.name(), 5), b.name6().trimmed(), QString(), QStringLiteral("1")});
    });
  }

  void stock() {
    // The run's usual stock options are the base and only the fields set below differ. ndsFromCard
    // is on for Fromvel alone, as only its rows use r.ProcNDS, to take the VAT out of the sum.
    StockDaysOptions o = RunStockOptions(run, st);
    o.FlagS = false;
    o.zeroTinySums = false;
    o.onlyPositive = true;
    o.ndsFromCard = fromvel;
    ForEachRunStockDay(run, st, o, [&](const TRecMarvik& r) {
      // The record's date is one day past the day reported: a record dated 2 March is written as
      // 01.03.
      const QString day = dayText(r.Dat - 1), kol = FmtNumPoint(1, 3, r.Kol), c = QString::number(r.Code);
      if (fromvel)
        f[Stocks]->row({id, day, c, kol, {}, noVat(r.Sum, r.ProcNDS, 2), money(r.Sum), {}, {}, QStringLiteral("0")});
      else
        f[Stocks]->row({id, day, c, kol, money(r.Sum)});
    });
  }

  void sales() {
    const QString kl11 = run.settings.value("Kl11"), kl13 = run.settings.value("Kl13");
    TKlientDir& dir = KlientDir();
    st.ForEachSaleLine(run, QString(), [&](TDateTime T, int32_t n, int32_t kod, const Prihod_2& t) {
      if (!GroupPasses(run.GrSet, t.s())) return;
      const int gr = dir.GrupKl(kod), m = dir.MCodeKl(kod);
      const double p = BeltanPrice(t.czg(), t.snac2(4), t.snac2(5), t.snac2(6), kod, gr, kl11, kl13);
      const QString kol = FmtNumPoint(1, 3, t.kol()), tp = QString::number(m), nom = QString::number(n);
      // The sum stays unrounded here; rounding to two decimals happens only when it is formatted,
      // so the sums with and without VAT both start from the same exact value.
      const double sum = t.kol() * p;
      if (fromvel) {
        const double purchase = t.kol() * t.cz();
        f[Delivery]->row({id, client(kod), dayText(T), code(t.nn()), kol, noVat(sum, t.pnds(), 2), money(sum), tp, nom,
                          noVat(purchase, t.pnds(), 2), money(purchase), {}, {}, {}});
      } else {
        // The last column here is the purchase price of one unit, while the Fromvel row above
        // carries purchase sums for the whole line.
        f[Delivery]->row({id, client(kod), dayText(T), code(t.nn()), kol, money(sum), tp, nom, money(t.cz())});
      }
      // Reached only by lines that passed the group filter, so a client or representative with no
      // such line does not get into the lists.
      run.LK.add(QString::number(kod), true);
      LTorg.add(QString::number(m), true);
    });
  }

  void clients() {
    TKlientDir& dir = KlientDir();
    // Needs sales() to have run: with run.LK empty the file would hold only its header.
    for (const auto& [kod, unused] : run.LK) {
      const Pk p = dir.AttrKSBuf(kod.toInt());
      const QString name = p.name().trimmed().isEmpty() ? QStringLiteral("частное лицо") : p.name();
      // The additional address wins and is cut to 100 characters; the main address is taken whole
      // when the additional one is blank. If the result is still blank, the fixed word below fills
      // the column.
      QString address = p.DopAdres().trimmed().isEmpty() ? p.adress() : p.DopAdres().left(100);
      if (address.trimmed().isEmpty()) address = QStringLiteral("самовывоз");
      const QString n5 = TrimStrMode(name, 5), a5 = TrimStrMode(address, 5);
      if (fromvel)
        f[Clients]->row({id, client(p.kod()), n5, a5, n5, a5, TrimStrMode(p.inn(), 5)});
      else
        f[Clients]->row({id, client(p.kod()), n5, a5});
    }
  }

  void representatives() {
    // Written in every run, so sales lines with representative code 0 have a row to refer to.
    f[Ta]->row({id, QStringLiteral("0"), QStringLiteral("(нет)")});
    // Counting up gives the rows in numeric order, which text keys would not ("10" sorts before
    // "2").
    for (int m = 1; m <= 200; ++m)
      if (LTorg.contains(QString::number(m)))
        f[Ta]->row({id, QString::number(m), ListEntryName(namedLists().ManagerNames, m).trimmed()});
  }

  void receipts() {
    st.ForEachReceiptLine(run, [&](TDateTime T, int32_t n, int32_t, const Prihod_2& t) {
      if (!GroupPasses(run.GrSet, t.s())) return;
      const QString kol = FmtNumPoint(1, 3, t.kol());
      if (fromvel) {
        // Every line, whatever its sign; the sums with three decimals.
        const double sum = t.kol() * t.cz();
        // The three empty fields are the two dates and the batch number, which stay in the row to
        // match the header's ten columns.
        f[Receive]->row({id, dayText(T), code(t.nn()), kol, noVat(sum, t.pnds(), 3), FmtNumPoint(1, 3, sum),
                         QString::number(n), {}, {}, {}});
      } else {
        // The sign picks the file and the quantity keeps it: 5 goes to receive.csv, -5 goes to
        // ordersreturns.csv still negative, and 0 counts as a receipt.
        f[t.kol() >= 0 ? Receive : Returns]->row({id, dayText(T), code(t.nn()), kol});
      }
    });
  }
};

}  // namespace

void writeSet(MakerRun& run);

}  // namespace beltan_set

double BeltanPrice(double czg, double p104, double p105, double p106, int kod, int gr, const QString& kl11,
                   const QString& kl13) {
  // With czg 100, p105 95, p104 90 and p106 80, a client in neither list pays 95, one in kl11 pays
  // 90, and one in both pays 80. If p106 were 0, the last client would pay 90.
  double p = czg;
  if (p105 > 0) p = p105;
  if (p104 > 0 && beltan_set::listed(kl11, kod, gr)) p = p104;
  if (p106 > 0 && beltan_set::listed(kl13, kod, gr)) p = p106;
  return p;
}

void WriteBeltanSet(MakerRun& run) { beltan_set::writeSet(run); }

void beltan_set::writeSet(MakerRun& run) {
  auto stage = [&](int k) {
    // The progress callback is optional; a run without one goes through the same stages silently.
    if (run.progress) run.progress(0, 1, k, 6);
  };
  const TParamRec& p = CurParamRec();
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.date = ConditionsEndDate();
  // Counts the steps between the two dates, not both ends: 1 March to 31 March gives 30.
  run.DayCount = static_cast<int>(std::fabs(std::trunc(run.date) - std::trunc(run.datb)));
  // The lists belong to the run, and goods() skips a code already in LT, so codes left from before
  // would lose their rows.
  run.LT.clear();
  run.LK.clear();
  const bool fromvel = run.row->set == MakerSet::Fromvel;
  Set s{run, makerRepStorage(), fromvel, run.settings.value("Code").trimmed(), {}, {}, TextKeyMap<bool>{}};
  for (const FileLayout& one : layouts(fromvel)) {
    s.files.push_back(std::make_unique<DelimitedFile>(run.ExpDir(), one.layout, QString(), run.datb, run.date));
    // The raw pointer stays valid while the vector grows, because the vector moves only the
    // unique_ptr and not the file object.
    s.f[one.role] = s.files.back().get();
    run.written << fs::resolveNoCase(s.files.back()->path());
    // The single warehouse has code "0", the same code the Fromvel stock rows carry in their last
    // field.
    if (one.role == Warehouses)
      s.files.back()->row({s.id, QStringLiteral("0"), QStringLiteral("склад"), QStringLiteral("-"), QStringLiteral("0")});
  }
  {
    // Other workstations wait for the whole gathering; a failed run lets them go on.
    FlatStoreLocker lock(2);
    stage(1);
    s.goods();
    stage(2);
    s.stock();
    stage(3);
    s.sales();
    stage(4);
    s.clients();
    stage(5);
    s.representatives();
    stage(6);
    s.receipts();
  }
  // Closed explicitly because close() raises an error when the last lines cannot be written, while
  // the destructor ignores the result.
  for (auto& file : s.files) file->close();
}

}  // namespace lmw::maker
