/*
 * Moves data between the trade database and an exchange folder, where command scripts take over.
 * Outgoing runs collect stock, prices, clients, debts or sales, hand them to the TalverFiles
 * functions for writing and then start a script. Incoming orders are read from a JSON file in the
 * same folder, matched to goods by barcode and turned into one file per order. Every run passes
 * mayRun first and reports to one of two logs. The folder, period and organisation codes come from
 * C, while the goods, client and account filters come from Profile.
 */
#include "exchange/makers/familyc/principals/TalverExchange.h"

#include <cstdio>

#include <QDir>
#include <QFile>
#include <exception>
#include <stdexcept>

#include "base/dates/DateTime.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "common/text/TextKeyMap.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Reports.h"
#include "db/dm/Trade.h"
#include "db/DataModCore.h"
#include "db/QueryWalk.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "model/clients/KlElem.h"
#include "model/clients/KlientLookup.h"
#include "model/goods/BzListRec.h"
#include "platform/proc/Launcher.h"
#include "platform/sys/Clock.h"
#include "reports/registers/ListNk.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::maker::talver {

namespace {

// Turns a null query into an exception carrying the module's last error, so the row walks below
// never start on a failed query. The Build methods do not catch it: it ends the run before any
// script is started.
fb::Query* need(fb::Query* q, TDataModCore& dm) {
  if (!q) throw std::runtime_error((QStringLiteral("Ошибка базы данных: ") + dm.lastError()).toStdString());
  return q;
}

// Both the list and the number are wrapped in semicolons so that only whole entries match. In
// "0;10;15;21;" the number 10 is found, but 1 is not. A blank beside a number would prevent its
// match.
bool inShList(const QString& setSh, int n) {
  return (QLatin1Char(';') + setSh + QLatin1Char(';'))
      .contains(QLatin1Char(';') + QString::number(n) + QLatin1Char(';'));
}

}  // namespace

// The controls start as a copy of the saved profile. After this the two are separate: a change to
// C.MobDir or the codes affects the next run without touching Profile.
TalverExchange::TalverExchange() {
  Profile = LoadTalverProfile();
  C.MobDir = Profile.MobDir;
  C.Code01 = Profile.Code01;
  C.Code02 = Profile.Code02;
  C.OrgCode01 = Profile.OrgCode01;
  C.OrgCode02 = Profile.OrgCode02;
  C.DocType01 = Profile.DocType01;
  C.DocType02 = Profile.DocType02;
  DefaultPeriod();
}

// Counted in days, not months: on 31 May the period starts on 30 April.
void TalverExchange::DefaultPeriod() {
  const QDate today = sys::clock().today();
  C.DTPBegin = today.addDays(-31);
  C.DTPEnd = today;
}

// The end is set first because the start is derived from it. On 15 January this gives 1 December
// to 1 January, as addMonths crosses the year.
void TalverExchange::PreviousMonthPeriod() {
  const QDate today = sys::clock().today();
  C.DTPEnd = QDate(today.year(), today.month(), 1);
  C.DTPBegin = C.DTPEnd.addMonths(-1);
}

QString TalverExchange::Dir() const { return C.MobDir.trimmed(); }
QString TalverExchange::FileOf(const QString& name) const { return Dir() + QLatin1Char('/') + name; }

// Date and time come from one reading of the clock, so a line logged at midnight cannot pair the
// old date with the new time.
QString TalverExchange::stamp() const {
  const QDateTime now = sys::clock().now();
  return now.date().toString(globals().ShortDateFormat) + QLatin1Char(' ') +
         now.time().toString(globals().LongTimeFormat);
}

// The line is added before the callback runs, so a repaint already sees it. The callback may be
// unset.
void TalverExchange::log(QStringList& memo, const QString& text) {
  memo << text;
  if (onLog) onLog();
}

// Tests only that a folder is named, not that it exists; a missing folder shows up later, when a
// file cannot be written or a script started.
bool TalverExchange::mayRun(QStringList& memo) {
  if (!makerRepStorage().RunsPrincipalExchange()) {
    // Every set of the exchange is read from the database.
    log(memo, QString::fromUtf16(FindMessage(300)->text));
    return false;
  }
  if (Dir().isEmpty()) {
    log(memo, QStringLiteral("Не указана папка обмена."));
    return false;
  }
  return true;
}

// True means that the script was started and says nothing about how it ended. The failure line
// names the script but not its arguments, because one of them can be the access token.
bool TalverExchange::startScript(QStringList& memo, const QString& name, const QStringList& args) {
  const QString path = FileOf(name);
  if (proc::launcher().start(path, args, Dir()) >= 0) return true;
  log(memo, stamp() + QStringLiteral(" Не запущен сценарий ") + proc::ScriptPathOf(path));
  return false;
}

// One walk over the selected accounts fills two maps: quantities by goods and account, prices by
// goods alone. The two counters receive the entries really written, which leaves out goods without
// a barcode.
void TalverExchange::BuildRemainsAndPrices(int& remains, int& prices) {
  TDmGoods& dm = DataModGoods();
  struct Stock {
    Baz card;
    double kol = 0;
  };
  TextKeyMap<Stock> stock;
  TextKeyMap<Baz> price;
  // Only account numbers from 0 to 100 are tried, so a higher number in SetSh selects nothing.
  for (int n = 0; n <= 100; ++n) {
    if (!inShList(Profile.SetSh, n)) continue;
    forEachRow(need(dm.SelectBazaFromRepWithCountOneSh(n, true), dm), nullptr, [&](const fb::Query& row) {
      Baz b = TDmGoods::FieldsToBaz(row);
      const double kl = TDmGoods::FieldsToBazaKolWithTest(row);
      b.setKl(kl);
      if (b.model() <= 1) return;
      // An empty group set means no restriction, not an empty result.
      if (!isEmptySet(Profile.SetGr) && !inSet(Profile.SetGr, b.s())) return;
      const QString code = QString::number(qint64(b.model()));
      const QString key = code + QLatin1Char('-') + QString::number(n);
      if (auto it = stock.find(key); it != stock.end()) {
        // Further rows of the same goods on the same account only add their quantity; the other
        // card fields stay those of the first row. The key for goods 1234 on account 10 is
        // "1234-10".
        it->second.kol += kl;
      } else {
        // The account is stored on the card because the output list below reads it back from
        // there.
        b.setH(int16_t(n));
        stock.add(key, Stock{b, kl});
      }
      if (auto it = price.find(code); it != price.end()) {
        // The highest price over all selected accounts wins: 100, 120 and 110 give 120.
        if (b.p_c() > it->second.p_c()) it->second.setP_c(b.p_c());
      } else {
        price.add(code, b);
      }
    });
  }
  std::vector<TalverStock> s;
  for (const auto& [key, e] : stock) s.push_back({e.card.name6(), e.kol, e.card.h()});
  std::vector<TalverPrice> p;
  for (const auto& [key, b] : price) p.push_back({b.name6(), b.p_c()});
  // Read once, so both files carry the same release time.
  const QDateTime now = sys::clock().now();
  WriteJsonLines(FileOf(QStringLiteral("post_remains.json")), RemainsLines(s, now, &remains));
  WriteJsonLines(FileOf(QStringLiteral("post_prices.json")), PricesLines(p, now, &prices));
}

// Walks the client list in memory and looks up the full attributes only for clients that pass the
// group filter and have a name.
int TalverExchange::BuildClients() {
  TKlientDir& d = KlientDir();
  std::vector<TalverClient> out;
  for (int i = 0; i < d.StGBufKl.Count(); ++i) {
    const TKlElemOpt* k = d.StGBufKl.As<TKlElemOpt>(i);
    if (!k || !TestKSGrupInList(k->Kod, Profile.SetGrK) || k->Name.trimmed().isEmpty()) continue;
    const Pk c = d.AttrKS(k->Kod);
    out.push_back({c.name(), c.inn(), c.kpp(), c.adress(), c.tel(), k->Kod});
  }
  WriteJsonLines(FileOf(QStringLiteral("post_client.json")), ClientLines(out));
  return int(out.size());
}

// Works through a file: the debt register exports into the Orders subfolder, then its list is read
// back and rewritten as JSON.
int TalverExchange::BuildDebts() {
  log(MemoInfo, stamp() + QStringLiteral(" Список долгов. "));
  {
    reports::TListNk nk;
    nk.C.FVideoDolg = true;
    nk.C.FUseDateP = false;
    nk.C.FSaleOnly = false;
    std::array<int32_t, 25> grk{};
    grk[0] = -1;
    nk.ExportInPPC_SQL(grk, FileOf(QStringLiteral("Orders")), false, true);
  }
  log(MemoInfo, stamp() + QStringLiteral(" Список долгов Ok."));
  // A missing list counts as no debts, so post_debit.json is then written with no entries.
  const std::vector<TalverDebt> debts = ReadDebtList(FileOf(QStringLiteral("Orders/FDAT/dolg.zz")));
  WriteJsonLines(FileOf(QStringLiteral("post_debit.json")), DebitLines(debts));
  return int(debts.size());
}

// All four files are written before the script starts. An exception in a step leaves the method
// early, so a partly renewed set is not sent by this run.
bool TalverExchange::SendData() {
  if (!mayRun(MemoInfo)) return false;
  int remains = 0, prices = 0;
  BuildRemainsAndPrices(remains, prices);
  log(MemoInfo, stamp() + QStringLiteral(" post_remains.json ") + QString::number(remains));
  log(MemoInfo, stamp() + QStringLiteral(" post_prices.json ") + QString::number(prices));
  const int clients = BuildClients();
  log(MemoInfo, stamp() + QStringLiteral(" post_client.json ") + QString::number(clients));
  const int debts = BuildDebts();
  log(MemoInfo, stamp() + QStringLiteral(" post_debit.json ") + QString::number(debts));
  return startScript(MemoInfo, QStringLiteral("send.cmd"), {});
}

// Loads the catalogue once, keyed by goods code, so that each sales line finds its barcode without
// a query of its own.
int TalverExchange::BuildSales() {
  TDmGoods& goods = DataModGoods();
  TDmGoods::TBzListRecs catalogue;
  goods.SelectBazaUnic(catalogue, false);
  TDmReports& dm = DataModReports();
  const TDateTime datb = fromQDate(C.DTPBegin), date = fromQDate(C.DTPEnd);
  TKlientDir& kd = KlientDir();
  std::vector<TalverSale> out;
  forEachRow(need(dm.SelectRepNklNoBuf(datb, date, -1, 1000, -1, -1, QString(), QString(), Profile.SetGr, {}, true,
                                       false, nullptr, false, false),
                  dm),
             nullptr, [&](const fb::Query& row) {
               const Naklad_1 z = TDmDocs::FieldsToZagNkl(row);
               const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(row);
               // A line needs all three prices above zero; one with any of them missing is left
               // out of the report.
               if (!(t.cen() > 0 && t.cz() > 0 && t.czg() > 0)) return;
               const Pk k = kd.AttrKSBuf(z.kod());
               // The key must be the goods code as plain integer text. Goods absent from the
               // catalogue get an empty barcode, which SaleBarcode turns into zeros.
               const auto it = catalogue.find(QString::number(qint64(t.nn())));
               TalverSale s;
               s.date = toQDate(EncodeDateSafe(z.d(), z.m(), z.g()));
               s.docNum = z.n();
               s.clientName = k.name();
               s.inn = SaleInn(k.inn());
               s.kpp = SaleKpp(k.kpp());
               s.barcode = SaleBarcode(it == catalogue.end() ? QString() : it->second.BzRec.name6());
               s.nomenclature = t.name();
               s.count = t.kol();
               s.price = t.cen();
               s.buyPrice = t.cz();
               s.salePrice = t.czg();
               s.article = int32_t(t.nn());
               s.adress = k.adress();
               s.grKod = k.GrKod();
               out.push_back(std::move(s));
             });
  WriteJsonLines(FileOf(QStringLiteral("sales.json")), SalesLines(out));
  return int(out.size());
}

bool TalverExchange::SendSalesReport() {
  if (!mayRun(MemoInfo)) return false;
  log(MemoInfo, stamp() + QStringLiteral(" Отчет о продажах."));
  const int n = BuildSales();
  log(MemoInfo, stamp() + QStringLiteral(" sales.json ") + QString::number(n));
  startScript(MemoInfo, QStringLiteral("auth.cmd"), {});
  // Gives the script ten seconds to leave its answer in auth_out.json before that file is read.
  sys::sleeper().sleepMs(10000);
  // The token lives in this run only: never shown, logged or stored.
  QString token;
  // A missing or unreadable answer counts as no token, and the log line below then reports that
  // none was received.
  try {
    token = ReadAccessToken(FileOf(QStringLiteral("auth_out.json")));
  } catch (const std::exception&) {
    token.clear();
  }
  log(MemoInfo, stamp() + QStringLiteral(" Токен доступа: ") +
                    (token.isEmpty() ? QStringLiteral("не получен") : QStringLiteral("получен")));
  return startScript(MemoInfo, QStringLiteral("send_sales.cmd"), {token});
}

bool TalverExchange::GetOrders() {
  if (!mayRun(MemoInf)) return false;
  const QDateTime now = sys::clock().now();
  // The script receives the first and last day wanted. 168 hours are seven days, so on 15 May it
  // is asked for 8 May to 15 May.
  const bool ok = startScript(MemoInf, QStringLiteral("get.cmd"),
                              {now.addSecs(-168 * 3600).date().toString(QStringLiteral("yyyy-MM-dd")),
                               now.date().toString(QStringLiteral("yyyy-MM-dd"))});
  if (ok) log(MemoInf, stamp() + QStringLiteral(" Заказы получены."));
  return ok;
}

// Looks only in the list that ProcessOrders loads, so before the first such run nothing is found.
QString TalverExchange::CodeOfBarcode(const QString& barcode) const {
  const QString key = barcode.trimmed();
  // A goods item without a barcode is never found by one.
  if (key.isEmpty()) return {};
  const auto it = barcodes_.find(key);
  return it == barcodes_.end() ? QString() : QString::number(it->second);
}

// Takes each order through the same gates: known organisation, usable names, not taken before, at
// least one known item. Only then is its file written and its identifier remembered. A skipped
// order does not stop the others, but an exception ends the loop and keeps the orders already
// finished.
bool TalverExchange::ProcessOrders() {
  if (!mayRun(MemoInf)) return false;
  log(MemoInf, stamp() + QStringLiteral(" Обработка заказов запущена."));
  bool ok = true;
  // The list is rebuilt in every run, so barcodes since removed from the catalogue are no longer
  // matched.
  barcodes_.clear();
  {
    TDmGoods::TBzListRecs l;
    DataModGoods().SelectBazaUnicBarCode(l);
    for (const auto& [bc, rec] : l) barcodes_[bc] = int32_t(rec.BzRec.model());
  }
  TDmTrade& trade = DataModTrade();
  try {
    const std::vector<TalverOrder> orders = ReadTalverOrders(FileOf(QStringLiteral("get_orders_out.json")));
    log(MemoInf, stamp() + QStringLiteral(" Кол-во заказов ") + QString::number(orders.size()));
    const QString code1 = C.Code01.trimmed(), code2 = C.Code02.trimmed();
    for (const TalverOrder& o : orders) {
      log(MemoInf, QStringLiteral("* ") + o.ClientName);
      int32_t org = 0, docType = 0;
      bool matched = false;
      if (o.Organisation == code1) matched = true, org = C.OrgCode01, docType = C.DocType01;
      if (o.Organisation == code2) matched = true, org = C.OrgCode02, docType = C.DocType02;
      if (!matched) continue;
      // The principal's names become a folder and a file here.
      if (!IsPlainName(o.WareHouse) || !IsPlainName(o.DocGUID)) {
        log(MemoInf, QStringLiteral("*** Заказ пропущен: недопустимый склад или идентификатор"));
        continue;
      }
      bool failed = false;
      // The identifier is cut to 255 characters here and again when it is stored. Both cuts must
      // stay equal, or a long identifier would never be recognised as taken.
      if (trade.TestTalverGUID(o.DocGUID.left(255), &failed)) continue;
      if (failed) {
        // Unknown whether it was taken before: tried again at the next run.
        log(MemoInf, QStringLiteral("*** Заказ пропущен: не удалось проверить, получен ли он раньше"));
        ok = false;
        continue;
      }
      std::vector<TalverOrderLine> lines;
      for (const TalverGood& g : o.Goods) {
        const QString code = CodeOfBarcode(g.Barcode);
        log(MemoInf, QStringLiteral("*** ") + g.GoodName + QLatin1Char(' ') + QString::number(g.Count) +
                         QLatin1Char(' ') +
                         QString::number(g.Price, 'g', 15).replace(QLatin1Char('.'), globals().DecimalSeparator) +
                         QLatin1Char(' ') + code);
        // An item with an unknown barcode is logged with an empty code and left out; the rest of
        // the order still goes through.
        if (!code.isEmpty()) lines.push_back({g.GoodName, g.Count, g.Price, code.toInt()});
      }
      // Nothing is remembered for such an order, so it gets another chance once its barcodes are
      // in the catalogue.
      if (lines.empty()) continue;
      const QDate dateD = DeliveryDateOf(o.DeliveryDate, sys::clock().now());
      const QString folder = FileOf(o.WareHouse);
      if (!QDir().mkpath(folder))
        throw std::runtime_error(QStringLiteral("Не удалось создать папку %1").arg(folder).toStdString());
      // The intake reads every ".zz" it finds: the file gets its name only
      // once the order is remembered, so it is never read half written nor
      // taken twice.
      const QString target = folder + QLatin1Char('/') + o.DocGUID + QStringLiteral(".zz");
      const QString part = target + QStringLiteral(".part");
      {
        // The block closes the file before the rename below. The organisation code is written less
        // 100, so 101 becomes 1.
        const QByteArray b = OrderFileBytes(lines, o, dateD, org - 100, docType);
        QFile f(part);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(b) != b.size() || !f.flush())
          throw std::runtime_error(QStringLiteral("Не удалось записать файл %1").arg(part).toStdString());
      }
      // The module keeps its last error past later successes: its count
      // tells whether this write failed.
      const int errors = trade.errorCount();
      trade.UpdateTalverGUID(o.DocGUID.left(255));
      if (trade.errorCount() != errors) {
        // Without a stored identifier the order would be taken again next time, so its file must
        // not reach the intake now.
        QFile::remove(part);
        log(MemoInf, QStringLiteral("*** Заказ не сохранен: ") + trade.lastError());
        ok = false;
        continue;
      }
      if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0)
        throw std::runtime_error(QStringLiteral("Не удалось переименовать файл %1").arg(part).toStdString());
    }
  } catch (const std::exception& e) {
    log(MemoInf, QString::fromUtf8(e.what()));
    ok = false;
  }
  log(MemoInf, stamp() + QStringLiteral(" Обработка заказов завершена."));
  return ok;
}

}  // namespace lmw::maker::talver
