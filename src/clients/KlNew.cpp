/*
 * Supplies the data and texts of a client window: the filtered client list, the editable card, the
 * client's invoices with their payments, and the lines of one invoice. Public functions check
 * arguments, sort and format, while the client storage, in its SQL or file version at the end,
 * does the reading and writing. An invoice is loaded with its sum, then payments are added to it
 * by number and buyer; status, colour and memo are derived from those two amounts and the header
 * flags. In file mode an invoice also keeps its position, by which its lines are found later.
 */
#include "clients/KlNew.h"
#include "clients/ClientStorageImpl.h"

#include <QDateTime>
#include <algorithm>
#include <map>
#include <utility>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDebt.h"
#include "clients/KlientDir.h"
#include "common/DocLineOrder.h"
#include "common/GoodsNames.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientLookup.h"
#include "model/ShortText.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// Both storages write the card through this function, so the cuts to 100 and 50 characters are the
// same in either mode. The order of Text must match KlNewCardOf and the titles.
void apply(Pk& r, const TKlNewCard& c) {
  r.setName(c.Text[0].left(100));
  r.setFullName(c.Text[1].left(100));
  r.setAdress(c.Text[2].left(100));
  r.setTelefon(c.Text[3].left(50));
  r.setEmail(c.Text[4].left(50));
  r.setOkkod01(c.Text[5].left(100));
  r.setOkkod02(c.Text[6].left(100));
  r.setTTCode(c.TTCode);
}

// A blank name sorts after every named one.
QByteArray sortKey(const Pk& kl) {
  // Names compare as Windows-1251 bytes, so Latin letters come before Russian ones and Russian
  // capitals from А to Я before small letters.
  return kl.name().trimmed().isEmpty() ? QByteArray(1, char(0xFF)) : cp::toCp1251(kl.name());
}

TDateTime docDate(const Naklad_1& h) { return EncodeDateSafe(h.d(), h.m(), h.g()); }

// Newest day first, and within a day by rising number: 5 March no. 7, 5 March no. 12, 4 March no.
// 1.
void sortDocs(std::vector<TKlNewDoc>& docs) {
  std::stable_sort(docs.begin(), docs.end(), [](const TKlNewDoc& a, const TKlNewDoc& b) {
    const TDateTime da = docDate(a.Rec), db = docDate(b.Rec);
    return da != db ? da > db : a.Rec.n() < b.Rec.n();
  });
}

// Adds each payment to the listed invoices of its number and first party.
class PaymentIndex {
 public:
  explicit PaymentIndex(std::vector<TKlNewDoc>& docs) {
    // The index keeps pointers into the list, so the list must be complete before it is built and
    // must not grow or be sorted while it is in use. The loaders build it after their last
    // push_back, and sorting comes after they return.
    for (TKlNewDoc& d : docs) by_.emplace(std::make_pair(d.Rec.n(), d.Rec.kod()), &d);
  }
  void add(int32_t dnom, int32_t kodI, double sum) {
    // Several invoices may share number and buyer; each of them then gets the whole payment.
    auto [b, e] = by_.equal_range(std::make_pair(dnom, kodI));
    for (auto it = b; it != e; ++it) it->second->MSum += sum;
  }

 private:
  std::multimap<std::pair<int32_t, int32_t>, TKlNewDoc*> by_;
};

std::vector<TKlNewDoc> loadDocsFile(int32_t kod, TDateTime datB) {
  std::vector<TKlNewDoc> out;
  FlatStoreLockerIfFree lock(FlatLockRead);
  FileTable& t = fileTable();
  TypedFile<Naklad_1> heads(t.nz_a);
  TypedFile<Prihod_2> lines(t.nt_a);
  // Without both files there is nothing to list, and the result is empty instead of an error.
  if (!heads.tryOpen() || !lines.tryOpen()) return out;
  const Globals& g = globals();
  const std::vector<Naklad_1> all = heads.readMany(0, heads.count());
  KlProgress progress;
  const KlCondOnce ofClient = KlCondOnce::group(kod);  // asked once a buyer, not an invoice
  for (size_t p = 0; p < all.size(); ++p) {
    // Progress moves once in 4096 records; invoices are stage 1 of 2 and payments stage 2.
    if (p % 4096 == 0) progress.set(int(p), int(all.size()), 1, 2);
    const Naklad_1& h = all[p];
    // With the report rights in force only the operator's accounts count.
    if (g.UserRep && !operList().IsAccessR(KlientDir().RightKl(h.h()), h.h(), false)) continue;
    // Documents numbered below 1 or dated before DatB are dropped before the client condition is
    // asked.
    if (h.n() < 1 || docDate(h) < datB || !ofClient(h.kod())) continue;
    TKlNewDoc d;
    d.Rec = h;
    // The position in the header file is what loadKlNewDocItems needs to find this invoice again.
    d.Pos = qint64(p);
    // Quantity times price, multiplied by the header's kurs unless UseRub is set: 3 at 10 with
    // kurs 2 adds 60, or 30 with UseRub.
    for (const Prihod_2& l : ReadDocumentLines(lines, h)) d.Sum += l.kol() * l.czg() * (g.UseRub ? 1.0 : h.kurs());
    out.push_back(d);
  }
  TypedFile<TAccountRec> money(t.balans);
  // Payments are optional: if their file cannot be opened, the invoices are still returned, with
  // nothing added to their paid sums.
  if (money.tryOpen() && !out.empty()) {
    PaymentIndex pay(out);
    const std::vector<TAccountRec> ops = money.readMany(0, money.count());
    for (size_t i = 0; i < ops.size(); ++i) {
      if (i % 4096 == 0) progress.set(int(i), int(ops.size()), 2, 2);
      if (ops[i].n() > 0) pay.add(ops[i].DNom(), ops[i].KodI(), ops[i].Sum());
    }
  }
  return out;
}

std::vector<TKlNewDoc> loadDocsSql(int32_t kod, TDateTime datB, TDateTime datE) {
  std::vector<TKlNewDoc> out;
  TDmReports& dm = DataModReports();
  KlProgress progress;
  // A null query leaves the list empty, and the payments are then not asked for.
  if (fb::Query* q = dm.SelectRepNklSumNoBuf(datB, datE, -1, 1000, kod, -1)) {
    dm.guardedVoid("LoadKlNewDocs", [&] {
      for (q->open(); !q->eof(); q->next()) {
        TKlNewDoc d;
        d.Rec = TDmDocs::FieldsToZagNkl(*q);
        d.Sum = TDmDocs::FieldsToCzg(*q);
        out.push_back(d);
      }
      q->close();
    }, q);
  }
  progress.set(20);
  // The payments query is given the same dates and client as the invoice query, and runs only when
  // there is an invoice to add to.
  if (!out.empty())
    if (fb::Query* q = dm.SelectRepBalansNoBuf(datB, datE, 1000, kod, -1)) {
      PaymentIndex pay(out);
      dm.guardedVoid("LoadKlNewDocs", [&] {
        for (q->open(); !q->eof(); q->next()) {
          TAccountRec r;
          TDmMoney::FieldsToBalans(*q, r);
          pay.add(r.DNom(), r.KodI(), r.Sum());
        }
        q->close();
      }, q);
    }
  progress.set(30);
  return out;
}

}  // namespace

// ---- the client list ----

std::vector<TKlElem> LoadKlNewClients(int32_t G, int32_t T) {
  std::vector<TKlElem> out;
  // -1 in G or T switches that filter off, while T = 0 selects the cards without a type; the
  // entries of KlNewGroupItems and KlNewTypeItems carry these values.
  auto keep = [&](const Pk& kl) { return (G == -1 || kl.GrKod() == G) && (T == -1 || kl.TTCode() == T); };
  clientStorage().loadKlNewClients(out, keep);
  std::vector<std::pair<QByteArray, size_t>> keys;
  keys.reserve(out.size());
  // Each key is built once and sorted with its index, so names are not converted again at every
  // comparison. The cards are moved into place afterwards, and equal names keep the order of the
  // store.
  for (size_t i = 0; i < out.size(); ++i) keys.emplace_back(sortKey(out[i].kl), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TKlElem> sorted;
  sorted.reserve(out.size());
  for (const auto& k : keys) sorted.push_back(std::move(out[k.second]));
  return sorted;
}

int KlNewFind(const std::vector<TKlElem>& list, const QString& text) {
  const QString t = text.toUpper().left(255);
  // Blank text gives -2, so the caller can tell "nothing to search for" from -1, not found.
  if (t.trimmed().isEmpty()) return -2;
  for (size_t i = 0; i < list.size(); ++i)
    if ((list[i].kl.name().toUpper() + QString::number(list[i].kl.kod())).contains(t)) return int(i);
  return -1;
}

int KlNewRowOfCode(const std::vector<TKlElem>& list, int32_t kod) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].kl.kod() == kod) return int(i);
  return -1;
}

std::vector<std::pair<QString, int32_t>> KlNewGroupItems() {
  std::vector<std::pair<QString, int32_t>> out{{QStringLiteral("(все) "), -1}};
  TKlientDir& d = KlientDir();
  for (int i = 0; i < d.StGBufGr.Count(); ++i) {
    const TKlElemOpt* g = d.StGBufGr.As<TKlElemOpt>(i);
    // Slots with code -1 or a blank name are left out of the choice.
    if (g->Kod != -1 && !g->Name.trimmed().isEmpty()) out.emplace_back(QString::number(g->Kod) + QLatin1Char(' ') + g->Name, g->Kod);
  }
  return out;
}

std::vector<std::pair<QString, int32_t>> KlNewTypeItems() {
  std::vector<std::pair<QString, int32_t>> out{{QStringLiteral("(все)"), -1}, {QStringLiteral("(нет)"), 0}};
  for (const TGrupName& e : namedLists().TTNames)
    if (e.Nom() > 0 && !e.Name().trimmed().isEmpty()) out.emplace_back(e.Name().trimmed(), e.Kod());
  return out;
}

// ---- the card ----

const std::array<QString, 8>& KlNewCardTitles() {
  // Seven titles for the entries of Text, in the same order, then one for the buyer type.
  static const std::array<QString, 8> t = {QStringLiteral("Наименование"), QStringLiteral("Полное наименование"),
                                           QStringLiteral("Адрес"),        QStringLiteral("Телефон"),
                                           QStringLiteral("E-mail"),       QStringLiteral("Примечание 1"),
                                           QStringLiteral("Примечание 2"), QStringLiteral("Тип покупателя")};
  return t;
}

TKlNewCard KlNewCardOf(const Pk& kl) {
  TKlNewCard c;
  c.Text = {kl.name(), kl.FullName(), kl.adress(), kl.telefon(), kl.email(), kl.okkod01(), kl.okkod02()};
  c.TTCode = kl.TTCode();
  return c;
}

QString BuyerTypeName(int32_t code) {
  return ListEntryName(namedLists().TTNames, code);
}

bool SaveKlNewCard(int32_t kod, const TKlNewCard& card) {
  // Codes up to 1000 are not clients; the check stands before the storage call because the file
  // version tests only the upper end.
  if (kod <= 1000) return false;
  if (!clientStorage().saveKlNewCard(kod, card)) return false;
  // Set after a successful save alone, so a refused card causes no reload.
  KlientDir().FlagWriteKl = true;  // the buffers reload
  return true;
}

// ---- the invoices ----

TDateTime KlNewDateFrom(int filter, const QDateTime& now) {
  static const int months[] = {120, 1, 3, 6, 12};
  // An unknown filter falls back to entry 0, 120 months. Filter 3 goes back 6 months, from 15 July
  // to 15 January; a day the target month lacks becomes its last day.
  return fromQDateTime(now.addMonths(-months[filter >= 0 && filter <= 4 ? filter : 0]));
}

std::vector<TKlNewDoc> LoadKlNewDocs(int32_t kod, TDateTime datB, TDateTime datE) {
  std::vector<TKlNewDoc> out = clientStorage().loadKlNewDocs(kod, datB, datE);
  // Sorted here so that both storages give the same order.
  sortDocs(out);
  return out;
}

// Later flags override earlier ones: a document with f1 and f3 shows "Резерв". The texts are six
// characters long, the blank one included.
QString KlNewStatus(const Naklad_1& h) {
  QString s = QStringLiteral("      ");
  if (h.f1()) s = QStringLiteral("Расход");
  if (h.f3()) s = QStringLiteral("Резерв");
  if (h.f4()) s = QStringLiteral("Заказ ");
  return s;
}

// Row counts from 0 and is shown from 1; the fifth cell is the part of the sum not yet paid.
QStringList KlNewDocCells(const TKlNewDoc& d, int row) {
  const Naklad_1& h = d.Rec;
  return {QString::number(row + 1),
          QString::number(h.n()),
          DMYToStr(h.d(), h.m(), h.g()),
          FmtNumN(10, 2, d.Sum),
          FmtNumN(10, 2, d.Sum - d.MSum),
          QString::number(h.prov()).rightJustified(5),
          KlNewStatus(h),
          h.prim(),
          operList().GetOperName(h.oper())};
}

int KlNewDocColour(const TKlNewDoc& d) {
  // Remainders up to 0.1 count as paid. For a sum of 500, nothing paid gives 1, 200 paid gives 2
  // and 499.95 paid gives 0.
  if (!d.Rec.f1() || !(d.Sum - d.MSum > 0.1)) return 0;
  return d.MSum <= 0.1 ? 1 : 2;
}

QStringList KlNewMemo(const std::vector<TKlNewDoc>& docs, double debt) {
  int n = 0;
  double sum = 0;
  for (const TKlNewDoc& d : docs)
    if (d.Rec.f1() && d.Sum > 0) {
      ++n;
      sum += d.Sum;
    }
  // Returning here also keeps the average below from dividing by zero. Two purchases of 100 and
  // 300 give a count of 2, a sum of 400 and an average of 200; the debt is printed as passed in.
  if (n == 0) return {};
  return {QStringLiteral("Долг ") + FmtNumN(10, 2, debt),
          QStringLiteral("Всего покупок %1 на сумму ").arg(n) + FmtNumN(10, 2, sum),
          QStringLiteral("Средняя сумма покупки ") + FmtNumN(10, 2, sum / n)};
}

// ---- the lines ----

std::vector<TNkElem> LoadKlNewDocItems(const TKlNewDoc& d) {
  std::vector<TNkElem> out;
  out = clientStorage().loadKlNewDocItems(d);
  // The order never calls two lines equal: a line goes first only when the
  // reverse comparison agrees, which keeps equal lines in file order.
  std::stable_sort(out.begin(), out.end(), [](const TNkElem& a, const TNkElem& b) {
    return DocBodyLineOrder(a, b) < 0 && DocBodyLineOrder(b, a) > 0;
  });
  return out;
}

QStringList KlNewLineCells(const TNkElem& e, int row) {
  const Globals& g = globals();
  const Prihod_2& t = e.tl;
  QString name = TovNameOfTl(t);
  // The fraction of the goods number is cut off and the rest padded with zeros to five digits:
  // 42.7 becomes "00042 " before the name.
  if (g.UseCode) name = QStringLiteral("%1 ").arg(qint64(std::trunc(t.nn())), 5, 10, QLatin1Char('0')) + name;
  return {QString::number(row + 1).rightJustified(3), name, FmtKolType(12, g.DigitsKol, QStringLiteral("f"), t.kol()),
          FmtNumN(12, g.DigCen, t.czg()), FmtNumN(12, 2, t.kol() * t.czg())};
}

void SqlClientStorage::loadKlNewClients(std::vector<TKlElem>& out, const std::function<bool(const Pk&)>& keep) {
  // An adapter with the Insert method the query code calls; it stores copies of the full cards
  // straight into Out.
  struct Coll {
    std::vector<TKlElem>* v;
    void Insert(std::unique_ptr<TKlElem> e) { v->push_back(*e); }
    void Insert(std::unique_ptr<TKlElemOpt>) {}  // the full cards are asked for
  } c{&out};
  DataModClients().SelectListKlient(2, c, false, true);
  // The filter runs after the whole list has been loaded, whereas file mode tests each card before
  // adding it.
  std::erase_if(out, [&](const TKlElem& e) { return !keep(e.kl); });
}

void FileClientStorage::loadKlNewClients(std::vector<TKlElem>& out, const std::function<bool(const Pk&)>& keep) {
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Pk> f(fileTable().klient);
  // Records before 1001 hold no clients, so a file of 1001 records or fewer gives an empty list.
  if (f.tryOpen() && f.count() > 1001) {
    std::vector<Pk> recs = f.readMany(1001, f.count() - 1001);
    for (size_t i = 0; i < recs.size(); ++i) {
      // The position is put into the record before the filter sees it: i = 4 is record 1005.
      recs[i].setHh(int32_t(1001 + i));
      if (keep(recs[i])) out.push_back(TKlElem::Create(recs[i]));
    }
  }
}

bool SqlClientStorage::saveKlNewCard(int32_t kod, const TKlNewCard& card) {
  return DataModClients().UpdateKlientFields(2, kod, [&](Pk& r) { apply(r, card); });
}

bool FileClientStorage::saveKlNewCard(int32_t kod, const TKlNewCard& card) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  TypedFile<Pk> f(fileTable().klient);
  f.open();
  if (kod >= f.count()) return false;
  Pk r = f.read(kod);
  // A record whose stored code differs from its position is not this client's card, and saving is
  // refused.
  if (r.kod() != kod) return false;
  // Applied to the record just read under the lock, so fields the card does not show keep their
  // stored values.
  apply(r, card);
  f.write(kod, r);
  return true;
}

std::vector<TKlNewDoc> SqlClientStorage::loadKlNewDocs(int32_t kod, TDateTime datB, TDateTime datE) {
  return loadDocsSql(kod, datB, datE);
}

// The end date is not used in file mode: invoices run from DatB without an upper limit.
std::vector<TKlNewDoc> FileClientStorage::loadKlNewDocs(int32_t kod, TDateTime datB, TDateTime) {
  return loadDocsFile(kod, datB);
}

std::vector<TNkElem> SqlClientStorage::loadKlNewDocItems(const TKlNewDoc& d) {
  std::vector<TNkElem> out;
  TDmDocs& dm = DataModDocs();
  // SQL mode finds the lines by document number; the position kept in file mode plays no part.
  if (fb::Query* q = dm.SelectNklItems(d.Rec.n()))
    dm.guardedVoid("LoadKlNewDocItems", [&] {
      for (q->open(); !q->eof(); q->next()) out.push_back(TNkElem::Create02(TDmDocs::FieldsToRecTl(*q)));
      q->close();
    }, q);
  return out;
}

std::vector<TNkElem> FileClientStorage::loadKlNewDocItems(const TKlNewDoc& d) {
  std::vector<TNkElem> out;
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Naklad_1> heads(fileTable().nz_a);
  TypedFile<Prihod_2> lines(fileTable().nt_a);
  // The header is read again at the kept position, so the lines follow its present state; a
  // position outside the file gives no lines.
  if (heads.tryOpen() && lines.tryOpen() && d.Pos >= 0 && d.Pos < heads.count())
    for (const Prihod_2& l : ReadDocumentLines(lines, heads.read(d.Pos))) out.push_back(TNkElem::Create02(l));
  return out;
}

}  // namespace lmw
