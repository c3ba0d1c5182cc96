/*
 * Turns a log of shop sales into cash invoices and gives the views over that log. Loading posts a
 * request to the server and saves the reply's rows in the storage behind webStorage(). A run then
 * reads a period back, strikes out cancelled lines, cuts the rest into sales and makes one invoice
 * attempt for each, marking the lines that got in. The run works only on what has been loaded, so
 * loading comes first. The protocol views read the same stored log, while the search asks the
 * server directly and stores nothing.
 */
#include "exchange/web/post/HubSale.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <iterator>
#include <set>
#include <unordered_map>
#include <vector>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "docs/AutoInvoiceOptions.h"
#include "docs/cash/NaklNal.h"
#include "exchange/web/post/HubDocOut.h"
#include "model/goods/BzElem.h"
#include "platform/sys/Clock.h"

namespace lmw::web {

namespace {
const QString kSaleScript = QStringLiteral("save-nkl.php");

TDateTime saleToday() { return fromQDate(sys::clock().now().date()); }
TDateTime saleNow() { return fromQDateTime(sys::clock().now()); }

// Goods and prices are left out on purpose: lines that agree here become the lines of one invoice.
// RunSale compares neighbours only, so this relies on the log giving a sale's lines together.
bool sameSale(const TNklLog& a, const TNklLog& b) {
  return a.Dat() == b.Dat() && a.DocNom() == b.DocNom() && a.CodeTT().trimmed() == b.CodeTT().trimmed() &&
         a.WorkCode() == b.WorkCode();
}

// What a cancellation matches its sale line by: the day, the document, the
// shop and the goods, the texts trimmed.
struct CancelKey {
  double dat;
  int32_t docNom;
  QString shop, goods;
  static CancelKey of(const TNklLog& r) { return {r.Dat(), r.DocNom(), r.CodeTT().trimmed(), r.Code1().trimmed()}; }
  bool operator==(const CancelKey& o) const {
    return dat == o.dat && docNom == o.docNom && shop == o.shop && goods == o.goods;
  }
  struct Hash {
    // The two texts are shifted by different amounts so that equal shop and goods texts do not
    // cancel each other out in the XOR. Whatever operator== treats as equal must hash alike, so a
    // field added to one must be weighed for the other.
    size_t operator()(const CancelKey& k) const {
      // Days equal as numbers hash alike (0 and -0).
      return std::hash<double>()(k.dat == 0 ? 0.0 : k.dat) ^ (size_t(uint32_t(k.docNom)) * 0x9E3779B97F4A7C15ULL) ^
             (qHash(k.shop) << 1) ^ (qHash(k.goods) << 2);
    }
  };
};

// Gives the text that a log line's Code2 is looked up by: 1234.0 becomes "1234". The match is
// exact text, so a log code written "01234" finds no batch.
QString goodsCodeText(double model) { return QString::number(static_cast<qlonglong>(std::trunc(model))); }
}  // namespace

// Maps a shop code to its account, keeping only codes that belong to exactly one account. Sales of
// a shop whose code stands on two accounts are therefore not invoiced, as there is no telling
// which account to charge.
std::map<QString, int32_t> ShopAccountMap() {
  std::map<QString, int32_t> map;
  // Repeated codes are collected and erased after the walk. Erasing at the second sight would let
  // a third account with the same code enter the map again.
  std::set<QString> twice;
  for (int32_t h = 0; h <= globals().KSMax; ++h) {
    const QString code = AccountShopCode(h);
    if (code.isEmpty()) continue;
    if (map.count(code)) twice.insert(code);
    map.emplace(code, h);
  }
  for (const QString& c : twice) map.erase(c);
  return map;
}

QStringList ShopCodesOfOneAccount() {
  QStringList out;
  for (const auto& [code, h] : ShopAccountMap()) out << code;
  return out;
}

// Takes the client's code from the digits right after the first '#': "Client #1005 VIP" gives 1005
// if maxClient allows it. The result is -1 with no mark, with no digit directly after it ("#
// 1005"), with a number too big for int, or with a code outside 1001..maxClient. A later '#' is
// not tried.
int32_t SaleClient(const QString& klName, int32_t maxClient) {
  const QString n = klName.trimmed();
  const qsizetype at = n.indexOf(QLatin1Char('#'));
  if (at < 0) return -1;
  // The digits after the mark, up to the first that is none.
  qsizetype end = at + 1;
  while (end < n.size() && n[end].isDigit()) ++end;
  bool ok = false;
  const int32_t code = n.mid(at + 1, end - at - 1).toInt(&ok);
  if (!ok || code < 1001 || code > maxClient) return -1;
  return code;
}

// False means only that the post failed, and then nothing is stored. An empty reply is a success
// that ends without the closing note.
bool THubSale::LoadSaleOfServer() {
  WebStorage& st = webStorage();
  ServiceForm f;
  f.action("select_log").plain("maxid", int64_t(st.LogMaxID()));
  RowReply rows;
  if (!post_.postRows(kSaleScript, f, rows)) return false;
  if (rows.blank()) return true;
  // The clock is read before the loop, so every row of one reply is given the same day and moment.
  const TDateTime day = saleToday(), moment = saleNow();
  for (size_t i = 0; i < rows.size(); ++i) {
    auto has = [&](const char* n) { return rows.has(i, QString::fromLatin1(n)); };
    // A field absent from the reply takes the given default; for klcode that is 1001, the lowest
    // code SaleClient accepts.
    auto in = [&](const char* n, int32_t def) {
      return has(n) ? int32_t(rows.integer(i, QString::fromLatin1(n))) : def;
    };
    auto tx = [&](const char* n, int w) { return rows.text(i, QString::fromLatin1(n)).left(w); };
    auto re = [&](const char* n) { return rows.real(i, QString::fromLatin1(n)); };
    TNklLog r;
    r.setWorkCode(in("workcode", 1));
    // The time of day is cut off because sameSale and CancelKey compare dates as exact numbers;
    // 45000.25 and 45000.75 must both become 45000 to meet.
    r.setDat(std::trunc(rows.date(i, QStringLiteral("dat"), day)));
    r.setDocNom(in("docnom", 0));
    r.setKlCode(in("klcode", 1001));
    r.setKlName(tx("klname", 120));
    r.setCardNom(in("cardnom", 0));
    r.setCardType(in("cardtype", 0));
    r.setCardProc(in("cardproc", 0));
    r.setCodeTT(tx("codett", 10));
    r.setPrim(tx("prim", 120));
    r.setDatWork(rows.date(i, QStringLiteral("datwork"), moment));
    r.setCode1(tx("code1", 20));
    r.setCode2(tx("code2", 20));
    r.setNameT(rows.name(i, QStringLiteral("namet")).left(120));
    // The count is read as a whole number: a fractional one gives 0.
    r.setCount(double(in("count", 0)));
    r.setRCen(re("rcen"));
    r.setUCen(re("ucen"));
    r.setSCen(re("scen"));
    r.setZCen(re("zcen"));
    r.setUID(tx("uid", 50));
    r.setFlagLoad(false);
    st.SaveLog(in("ID", 0), rows.date(i, QStringLiteral("ts"), moment), r);
  }
  note(QStringLiteral("Данные успешно получены (5)."));
  return true;
}

// False is returned only when the first day is not later than the blocked day. Both are cut to
// whole days, so a start at 14:00 on the blocked day is refused too. True means the run reached
// its end, not that every sale got its invoice.
bool THubSale::RunSale(TDateTime first, TDateTime last, TDateTime blockDat, const QStringList& ticked) {
  first = std::trunc(first);
  last = std::trunc(last);
  if (first <= std::trunc(blockDat)) {
    MesInfo(QStringLiteral("Начальная дата обработки меньше или равна дате блокировки. Продолжение операции "
                           "невозможно."));
    return false;
  }
  WebStorage& st = webStorage();
  const int32_t maxClient = st.MaxClientCode();
  std::map<QString, int32_t> map = ShopAccountMap();
  // Only ticked shops stay in the map. With nothing ticked it is empty, every line is filtered out
  // below, and the run ends normally without invoices.
  for (auto it = map.begin(); it != map.end();)
    it = ticked.contains(it->first) ? std::next(it) : map.erase(it);
  note(QStringLiteral("Обработка запущена."));
  note(QStringLiteral("Кол-во учетных счетов ") + QString::number(map.size()));
  // Drops lines whose shop is not in the map. The account lookup below uses map[], which would
  // quietly add an unknown shop with account 0, so no such line may get past here.
  auto mapped = [&](std::vector<TLogLine> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [&](const TLogLine& l) { return !map.count(l.rec.CodeTT().trimmed()); }),
            v.end());
    return v;
  };
  std::vector<TLogLine> sales = mapped(st.LogForSale(first, last, 1));
  note(QStringLiteral("Найдено ") + QString::number(sales.size()) + QStringLiteral(" записей продаж."));
  const std::vector<TLogLine> cancels = mapped(st.LogForSale(first, last, 0));
  note(QStringLiteral("Найдено ") + QString::number(cancels.size()) + QStringLiteral(" записей отмен."));
  // A cancellation takes away the first sale line it matches that no earlier
  // one took; neither is marked processed. The sale lines by what a
  // cancellation matches, each key's in the log's order, made in one walk.
  if (!cancels.empty()) {
    // Positions are queued per key, so each cancellation uses up one line: two equal sale lines
    // and one cancellation leave the second line. The count is not in the key, so a match removes
    // the whole line; a cancellation without a match is passed over.
    std::unordered_map<CancelKey, std::deque<size_t>, CancelKey::Hash> linesOf;
    for (size_t i = 0; i < sales.size(); ++i) linesOf[CancelKey::of(sales[i].rec)].push_back(i);
    cancelRowsLooked_ += int64_t(sales.size());
    std::vector<bool> taken(sales.size(), false);
    for (const TLogLine& c : cancels) {
      const auto it = linesOf.find(CancelKey::of(c.rec));
      if (it == linesOf.end() || it->second.empty()) continue;
      taken[it->second.front()] = true;
      it->second.pop_front();
    }
    // The surviving lines are moved down in place with their order kept, since the grouping below
    // joins neighbours only. The check for kept != i avoids moving an element onto itself.
    size_t kept = 0;
    for (size_t i = 0; i < sales.size(); ++i)
      if (!taken[i]) {
        if (kept != i) sales[kept] = std::move(sales[i]);
        ++kept;
      }
    sales.resize(kept);
  }
  // Lines i to j-1 form one sale: document numbers 7, 7, 8 of one shop and day give a sale of two
  // lines and a sale of one.
  for (size_t i = 0; i < sales.size();) {
    size_t j = i + 1;
    while (j < sales.size() && sameSale(sales[j].rec, sales[i].rec)) ++j;
    const std::vector<TLogLine> sale(sales.begin() + std::ptrdiff_t(i), sales.begin() + std::ptrdiff_t(j));
    const int32_t account = map[sale[0].rec.CodeTT().trimmed()];
    const int32_t client = SaleClient(sale[0].rec.KlName(), maxClient);
    // A sale on an account outside 0..100 is passed over without a note, and its lines stay
    // unmarked.
    if (account >= 0 && account <= 100) {
      try {
        MakeSaleNkl(sale, account, sale[0].rec.Dat(), client);
      } catch (const std::exception& e) {
        // A store error ends this sale only; its lines stay new.
        note(QString::fromUtf8(e.what()));
      }
    }
    i = j;
  }
  note(QStringLiteral("Обработка завершена."));
  return true;
}

// Returns the invoice's number, or 0 when nothing could be selected or the save failed; with 0 no
// line is marked. The order matters: select batches, clear short codes, build the body, save, mark
// the lines, and only then post.
int32_t THubSale::MakeSaleNkl(const std::vector<TLogLine>& lines, int32_t account, TDateTime dat, int32_t client) {
  AutoInvoiceOptions options;
  TStGCollect baza, body;
  TNaklNal nk(QStringLiteral("FormNaklNal"), &baza, &body);
  nk.FlagUseSelectN = false;
  nk.RedNew();
  Naklad_1& z = nk.zn;
  if (account >= 0 && account <= globals().KSMax) z.setH(static_cast<int16_t>(account));
  // The -1 that SaleClient gives for an unrecognised client leaves the new invoice's own client
  // untouched.
  if (client >= 1001) z.setKod(client);
  const QDate d = toQDate(dat);
  z.setD(uint8_t(d.day()));
  z.setM(uint8_t(d.month()));
  z.setG(uint8_t(d.year() % 100));
  int32_t org = 0;
  try {
    org = KlientDir().OrgCodeKl(account) - 101;
  } catch (const std::exception&) {
    org = 0;  // no directory: no organisation
  }
  // A directory code of 102 gives 1 and is set; 101 or less leaves the organisation as the new
  // invoice has it.
  if (org >= 1) z.setOrg_code(org);
  nk.StGBazaSetData();

  // Each line takes its quantity from the batches of its code in the goods
  // list's order; a line short of stock takes nothing. The batches by their
  // code's text, made once for the sale, not once a line.
  QHash<QString, std::vector<int>> batchesOf;
  // The index holds positions in baza, so it is built after the goods are loaded, and baza must
  // not be reordered or refilled while it is in use.
  for (int i = 0; i < baza.Count(); ++i) batchesOf[goodsCodeText(nk.BazaItem(i)->b.model())].push_back(i);
  batchCodesMade_ += baza.Count();
  // The lambda below returns a reference, so the empty list for an unknown code has to outlive the
  // call.
  const std::vector<int> none;
  const auto of = [&](const QString& code) -> const std::vector<int>& {
    const auto it = batchesOf.constFind(code);
    return it == batchesOf.constEnd() ? none : *it;
  };
  std::set<QString> shortCodes;
  for (const TLogLine& l : lines) {
    const QString code = l.rec.Code2().trimmed();
    const double needed = l.rec.Count();
    double taken = 0;
    for (const int i : of(code)) {
      TBzElem& e = *nk.BazaItem(i);
      if (needed - taken <= 0) break;
      // KolSel stays on the batch between lines, so a later line sees only what earlier ones left.
      // With batches of 3 and 5, a line for 4 takes 3 and 1; a next line for 5 finds 4 free and
      // ends 1 short, which then clears the code for both lines.
      const double free = e.b.kl() - e.KolSel;
      if (free < needed - taken) {
        e.KolSel = e.b.kl();
        taken += free;
      } else {
        e.KolSel += needed - taken;
        taken = needed;
      }
      e.CenSel = l.rec.RCen();
      e.EditMore().Prim = l.rec.Prim().left(250);
      e.SekSel = e.b.sek();
      e.KeySel = e.KolSel != 0;
    }
    // A code with no batches at all also ends here, as nothing was taken.
    if (needed - taken > 0) {
      shortCodes.insert(code);
      note(QStringLiteral("Недостаточное кол-во товара ") + code + QLatin1Char(' ') + l.rec.NameT().trimmed() +
           QStringLiteral(" / ") + l.rec.CodeTT().trimmed());
    }
  }
  // A short code's batches give up their selection, so every line of that
  // code stays out of the invoice and unprocessed.
  for (const QString& code : shortCodes)
    for (const int i : of(code)) {
      TBzElem& e = *nk.BazaItem(i);
      e.KolSel = 0;
      e.KeySel = false;
      e.CenSel = 0;
      if (e.HasMore()) e.EditMore().Prim.clear();
    }
  nk.BazaToBody();
  // The body is empty when every code was short, and the sale is left for a later run.
  if (body.Count() == 0) return 0;

  QString failure;
  const int32_t docNom = SaveInvoiceTries(nk, kSaveTries, failure);
  const bool saved = docNom > 0;
  if (!saved) {
    note(QStringLiteral("Накладная не записана") + (failure.isEmpty() ? QString() : QStringLiteral(": ") + failure) +
         QStringLiteral(". Продажа ") + QString::number(lines.front().rec.DocNom()) + QStringLiteral(" / ") +
         lines.front().rec.CodeTT().trimmed() + QStringLiteral(" оставлена необработанной."));
    return 0;
  }
  // The saved invoice holds the lines whether or not it posts: they are
  // marked with it before the posting, so no later run invoices them again.
  // An invoice left unposted waits in the journal for the operator.
  for (const TLogLine& l : lines)
    if (!shortCodes.count(l.rec.Code2().trimmed())) webStorage().MarkLogSold(l.ID, docNom);
  // Success is judged by f1() after the call and not by the lack of an exception; the exception
  // only supplies the text for the note. The number is returned in either case, because the
  // invoice exists.
  try {
    nk.AcceptNotQ();
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  if (!nk.zn.f1())
    note(QStringLiteral("Накладная ") + QString::number(docNom) + QStringLiteral(" записана, но не проведена") +
         (failure.isEmpty() ? QString() : QStringLiteral(": ") + failure) +
         QStringLiteral(". Продажа ") + QString::number(lines.front().rec.DocNom()) + QStringLiteral(" / ") +
         lines.front().rec.CodeTT().trimmed() + QStringLiteral(" отмечена этой накладной; проведите ее вручную."));
  return docNom;
}

// Lists the log's problem sales of the period, sorted by day, shop and document. An empty shop or
// "(все)" takes all shops; otherwise codes are compared trimmed and without regard to case.
std::vector<TNklLogElem> THubSale::RefreshProt(TDateTime first, TDateTime last, const QString& shop) {
  WebStorage& st = webStorage();
  const bool all = shop.isEmpty() || shop == QStringLiteral("(все)");
  std::vector<TNklLogElem> out;
  for (TNklLogElem& e : st.LogProblems(std::trunc(first), std::trunc(last))) {
    if (!all && e.Rec.CodeTT().trimmed().toUpper() != shop.trimmed().toUpper()) continue;
    if (!e.IsDel()) {
      // Two sold lines of one goods code at two prices: the prices changed.
      std::map<QString, double> price;
      // The first price seen for a goods code is the yardstick: 100, 100, 90 sets the flag. Lines
      // with a count of zero or less are ignored.
      for (const TNklLog& l : st.LogItems(e.Rec.DocNom(), e.Rec.CodeTT(), std::trunc(first), std::trunc(last))) {
        if (l.Count() <= 0) continue;
        auto [it, fresh] = price.emplace(l.Code1().trimmed(), l.RCen());
        if (!fresh && it->second != l.RCen()) e.FlagCen = true;
      }
    }
    out.push_back(e);
  }
  std::stable_sort(out.begin(), out.end(), [](const TNklLogElem& a, const TNklLogElem& b) {
    if (a.Rec.Dat() != b.Rec.Dat()) return a.Rec.Dat() < b.Rec.Dat();
    if (a.Rec.CodeTT() != b.Rec.CodeTT()) return a.Rec.CodeTT() < b.Rec.CodeTT();
    return a.Rec.DocNom() < b.Rec.DocNom();
  });
  return out;
}

std::vector<TNklLog> THubSale::ShowProtItems(const TNklLogElem& sale, TDateTime first, TDateTime last) {
  std::vector<TNklLog> v =
      webStorage().LogItems(sale.Rec.DocNom(), sale.Rec.CodeTT(), std::trunc(first), std::trunc(last));
  std::stable_sort(v.begin(), v.end(), [](const TNklLog& a, const TNklLog& b) { return a.DatWork() < b.DatWork(); });
  return v;
}

// The output is cleared first, so a failed post or an empty reply leaves no rows of an earlier
// search.
bool THubSale::FindSale(TDateTime first, TDateTime last, const QString& find, std::vector<TFindSaleRow>& out) {
  out.clear();
  ServiceForm f;
  f.action("select_find").plain("begin_dat", FieldDate(first)).plain("end_dat", FieldDate(last));
  if (!find.trimmed().isEmpty()) f.text("find", find.trimmed());
  // An installation that is not the root one sends its own shop code with the request; the root
  // one sends no shop.
  if (!globals().DiscountRoot) f.text("shop", globals().DiscountShopCode.trimmed());
  RowReply rows;
  if (!post_.postRows(kSaleScript, f, rows)) return false;
  if (rows.blank()) return true;
  const TDateTime day = saleToday();
  for (size_t i = 0; i < rows.size(); ++i) {
    TFindSaleRow r;
    r.count = rows.real(i, QStringLiteral("count"));
    if (r.count == 0) continue;
    r.dat = std::trunc(rows.date(i, QStringLiteral("dat"), day));
    r.codeTT = rows.text(i, QStringLiteral("codett")).left(10);
    r.docNom = int32_t(rows.integer(i, QStringLiteral("docnom")));
    r.nameT = rows.name(i, QStringLiteral("namet")).left(120);
    r.uCen = rows.real(i, QStringLiteral("ucen"));
    r.rCen = rows.real(i, QStringLiteral("rcen"));
    r.cardNom = int32_t(rows.integer(i, QStringLiteral("cardnom")));
    r.cardProc = int32_t(rows.integer(i, QStringLiteral("cardproc")));
    out.push_back(r);
    // The check follows the push, so a cut result holds kFindLimit + 1 rows. They are the first
    // ones received, not the earliest by date, as sorting comes later; the call still returns
    // true.
    if (int(out.size()) > kFindLimit) {
      note(QStringLiteral("Запрос выдает слишком много данных. Уточните условия запроса."));
      break;
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const TFindSaleRow& a, const TFindSaleRow& b) {
    return a.dat != b.dat ? a.dat < b.dat : a.docNom < b.docNom;
  });
  note(QStringLiteral("Данные успешно получены (5)."));
  return true;
}

// Stored as a whole day, which is how RunSale compares it: a run may start on the next day at the
// earliest.
void THubSale::SaveBlockDat(TDateTime d) { webStorage().SaveBlockDat(std::trunc(d)); }

}  // namespace lmw::web
