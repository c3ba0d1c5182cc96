// The export to the peer: references.xml (organisations, buyers, the store,
// representatives, goods groups, goods with prices, units, currencies, VAT
// rates, price types) and registers.xml (stock of the chosen account,
// buyers' open debts), read from the data folder under its read lock.
#include <QFile>
#include <QString>
#include <cmath>
#include <unordered_map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "exchange/salesforce/chicago/ChicagoExchange.h"
#include "exchange/salesforce/chicago/ChicagoXmlLines.h"
#include "model/clients/KlientCard.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::salesforce {

namespace {

const QString kBase = QStringLiteral("базовый");
const QString kRub = QStringLiteral("Рубль");

// Going through a 64-bit integer prints the code 1234.0 as "1234", without fraction or exponent.
// LoadBaza merges cards by the same truncation, so two rows cannot print the same code.
QString whole(double v) { return QString::number(static_cast<qint64>(std::trunc(v))); }
QString num(int64_t v) { return QString::number(v); }
QString clean(const QString& s) { return CleanStrExport(s); }

// The key of an additional price: list name, "#", the code in ten digits.
QString priceKey(const QString& list, double code) {
  // The code 1234 of a list named A gives "A#0000001234". LoadDopPrice stores under this key and
  // writeSkus looks up with it, so both have to go on building it here.
  return list + QLatin1Char('#') + QStringLiteral("%1").arg(static_cast<qint64>(std::trunc(code)), 10, 10, QLatin1Char('0'));
}

// The money operations' paid invoice and client as one key.
int64_t debtKey(int32_t docNom, int32_t codeKl) { return (int64_t(docNom) << 32) ^ uint32_t(codeKl); }

// Every card of a counterparty file from record `from` on.
template <class Fn>
void forEachCard(const QString& path, qint64 from, Fn fn) {
  TypedFile<Pk> f(path);
  f.open();
  const qint64 n = f.count();
  // Records count from zero: with 103 records and `from` 101, records 101 and 102 are visited. A
  // file that ends before `from` gives no cards, and the check keeps the count from going
  // negative.
  if (n > from) f.forEach(from, n - from, [&](const Pk& p, qint64) { fn(p); });
  f.close();
}

}  // namespace

// The loaders run before the writers because the goods, rests and debts sections are written from
// ListB, ListD and ListDPI. Loading and writing share one read lock, so both files describe the
// same state of the store. If a step throws, message 92 is not shown and the leftover rows are
// emptied at the start of the next run.
void ChicagoExchange::WorkExport() {
  ListB.clear();
  ListD.clear();
  {
    // The lock goes back on every way out, a failed step included.
    FlatStoreLocker lock(FlatLockRead);
    LoadBaza();
    LoadDolg();
    // No section checked means all of them. With RegRests alone checked, references.xml is still
    // saved, but holds just its root element.
    FlagAllReg = true;
    for (bool r : Reg)
      if (r) FlagAllReg = false;
    LoadDopPrice();
    WriteReferences();
    WriteRegisters();
  }
  ListB.clear();
  ListD.clear();
  ShowMessCode(92);
}

// Fills ListB with the goods that have stock on account Sh, one row for each truncated goods code
// in order of first appearance. Two cards with code 1234, one with 5 pieces at 10.00 and one with
// 3 at 12.00, give one row of 8 pieces at 12.00; the other fields stay those of the first card.
void ChicagoExchange::LoadBaza() {
  const FileTable& ft = fileTable();
  RecordSpan<Baz> baza(ft.baza.path, SpanMode::Read);
  RecordSpan<Kcc> kcc(ft.b_kcc.path, SpanMode::Read);
  // An account outside the store's blocks has no stock here: its record
  // number would fall into the next card's block.
  if (Sh < 0 || Sh > globals().KSMax) return;
  const bool allGroups = isEmptySet(SetGr);
  // A code's row found by its code: the same first row a search of the
  // list in order finds.
  std::unordered_map<qint64, size_t> rowOf;
  const qint64 n = baza.count();
  for (qint64 i = 0; i < n; ++i) {
    const Baz b = baza.at(i);
    if (!allGroups && !(b.s() <= 207 && inSet(SetGr, b.s()))) continue;
    // A card's uk is the start of its block of stock records and the account number is the offset
    // in it: uk 5000 and account 3 read record 5003.
    const double q = kcc.at(qint64(b.uk()) + Sh).kol();
    // Zero stock is dropped card by card, so a good without stock is missing from the SKUs as well
    // as from the rests. Negative stock stays, and cards of 5 and -5 still leave a row whose sum
    // is zero.
    if (q == 0) continue;
    const qint64 code = static_cast<qint64>(std::trunc(b.model()));
    // ListB.size() is the index the new row will get; for a known code try_emplace keeps the old
    // index. Indexes are stored because push_back may move the rows and would break pointers to
    // them.
    auto [it, added] = rowOf.try_emplace(code, ListB.size());
    if (added) {
      TBzElem e;
      e.b = b;
      ListB.push_back(std::move(e));
    }
    TBzElem& row = ListB[it->second];
    row.KolSel += q;
    if (b.p_c() > row.b.p_c()) row.b.setP_c(b.p_c());
  }
}

// Works in two passes: the first collects the invoices of the last six months with their sums, the
// second adds the money operations to them. WriteRegisters takes the difference as the debt.
void ChicagoExchange::LoadDolg() {
  const FileTable& ft = fileTable();
  // The step back is by calendar months, and Qt falls back to the month's last day where the day
  // does not exist: 31 August gives 28 or 29 February.
  const TDateTime cutoff = fromQDateTime(sys::clock().now().addMonths(-6));
  // The invoices and their lines are looked at where the store's mappings
  // hold them (the export holds the read lock): of a line only its quantity
  // and price are read, where a copy would move every byte of it.
  const KlCondOnce buyerInGroups = KlCondOnce::ownGroupInList(SetGrK);  // once a buyer a run
  forEachDocumentInPlace<Naklad_1>(
      ft.nz_a.path, ft.nt_a.path,
      [&](const Naklad_1& z, auto lines) {
        if (z.n() < 1 || !z.f1() || !z.f2()) return;
        const TDateTime date = EncodeDateSafe(z.d(), z.m(), z.g());
        if (date < cutoff) return;
        if (!buyerInGroups(z.kod())) return;
        double sum = 0;
        // The quantity (251) and the price (285) of the line ahead asked for.
        lines().forEachAsking(251, 291, 0, 0, [&](const Prihod_2& t) { sum += t.kol() * t.czg(); });
        ListD.push_back(TRecDolg::CreateNew(z.n(), z.kod(), sum, 0, date));
      },
      LineReads::Mapped);
  if (ListD.empty()) return;
  // Each operation adds its sum to every row of its invoice and client:
  // the rows indexed by both, not searched for every operation.
  std::unordered_map<int64_t, std::vector<size_t>> rows;
  rows.reserve(ListD.size());
  // The key holds the invoice in the upper 32 bits and the client in the lower: invoice 5 of
  // client 7 is 5 * 4294967296 + 7 = 21474836487. The index stores positions in ListD, so the list
  // must keep its order until the operations are added.
  for (size_t i = 0; i < ListD.size(); ++i) rows[debtKey(ListD[i].DocNom, ListD[i].CodeKl)].push_back(i);
  RecordSpan<TAccountRec> bal(ft.balans);
  bal.forEach([&](const TAccountRec& a, qint64) {
    if (a.n() < 1) return;
    const auto it = rows.find(debtKey(a.DNom(), a.KodI()));
    if (it == rows.end()) return;
    const double s = a.Sum();
    for (size_t i : it->second) ListD[i].ASum += s;
  });
}

void ChicagoExchange::LoadDopPrice() {
  ListDPI.clear();
  for (const QString& name : ListDopPrice) {
    // The name is resolved without regard to case, as the profile may spell a list differently
    // from its file. A list without a file adds no rows, and writeSkus then gives its goods the
    // base price.
    const QString path = fs::resolveNoCase(fs::joinPath(priceFolder(), name + QStringLiteral(".prc")));
    if (!QFile::exists(path)) continue;
    TypedFile<TPrice> f(path);
    f.open();
    f.forEach(0, f.count(), [&](const TPrice& p, qint64) { ListDPI.add(priceKey(name, p.NN()), p); });
    f.close();
  }
}

// Writes one SKU with its unit and prices for each row of ListB, so LoadBaza and LoadDopPrice must
// have run. The number passed with each tag is its nesting depth and has to be the same at opening
// and closing.
void ChicagoExchange::writeSkus(XmlLineWriter& w) const {
  w.WriteTagOpen(QStringLiteral("SKUs"), 1);
  for (const TBzElem& e : ListB) {
    const Baz& b = e.b;
    const QString name = clean(TrimStrMode(b.name(), 5));
    w.WriteTagOpen(QStringLiteral("SKU"), 2);
    w.WriteTagValues(3,
           {{"code", whole(b.model())}, {"name", name}, {"deleted", QStringLiteral("0")}, {"article", clean(b.name5())},
            {"shortname", name}, {"parentcode", num(b.s())}, {"SKUType", QStringLiteral("30")},
            {"baseunitcode", QStringLiteral("1")}, {"activeunitcode", QStringLiteral("1")},
            {"weight", FmtNumPoint(4, 3, b.mip2())}, {"VATRateCode", QStringLiteral("4")}, {"countrycode", QString()},
            {"GTD", QString()}});
    w.WriteTagOpen(QStringLiteral("units"), 3);
    w.WriteTagOpen(QStringLiteral("unit"), 4);
    w.WriteTagValues(5, {{"code", QStringLiteral("1")}, {"rate", QStringLiteral("1")}, {"barcode", QString()}});
    w.WriteTagClose(QStringLiteral("unit"), 4);
    w.WriteTagClose(QStringLiteral("units"), 3);
    w.WriteTagOpen(QStringLiteral("prices"), 3);
    auto price = [&](const QString& type, double value) {
      // Each price goes out three times, for payment types 1 to 3: a good with the base price and
      // two additional lists gets 3 * 3 = 9 price elements.
      for (int pay = 1; pay <= 3; ++pay) {
        w.WriteTagOpen(QStringLiteral("price"), 4);
        w.WriteTagValues(5,
               {{"pricetypecode", type}, {"paytypecode", num(pay)}, {"unitcode", QStringLiteral("1")},
                {"price", FmtNumPoint(2, 2, value)}});
        w.WriteTagClose(QStringLiteral("price"), 4);
      }
    };
    price(kBase, b.p_c());
    for (const QString& list : ListDopPrice) {
      // A null pointer means the list has no row for this good; the base price then stands in, so
      // each listed price type has a price for each good.
      const TPrice* p = ListDPI.value(priceKey(list, b.model()));
      price(list, p ? p->Cen1() : b.p_c());
    }
    w.WriteTagClose(QStringLiteral("prices"), 3);
    w.WriteTagClose(QStringLiteral("SKU"), 2);
  }
  w.WriteTagClose(QStringLiteral("SKUs"), 1);
}

// Collects the checked sections in one writer and saves the file once, after the root is closed.
// The sections refer to each other by codes: a buyer names its price type, a SKU its group, a firm
// its legal person. A code written in one section must therefore keep the form it has in the
// other.
void ChicagoExchange::WriteReferences() {
  const FileTable& ft = fileTable();
  auto on = [&](ChicagoSection s) { return FlagAllReg || Reg[size_t(s)]; };
  XmlLineWriter w;
  w.WriteDeclaration();
  w.WriteTagOpen(QStringLiteral("references"), 0);
  const QString zero = QStringLiteral("0");
  if (on(RegFirms)) {
    // One reading of the cards serves two lists, the firms and their legal persons. Both use the
    // card's code, which is how a firm finds its person.
    std::vector<Pk> orgs;
    forEachCard(ft.bz_pk.path, 101, [&](const Pk& p) { orgs.push_back(p); });
    w.WriteTagOpen(QStringLiteral("firms"), 1);
    for (const Pk& p : orgs) {
      w.WriteTagOpen(QStringLiteral("firm"), 2);
      w.WriteTagValues(3, {{"code", num(p.kod())}, {"name", clean(p.name())}, {"deleted", zero}});
      w.WriteTagValueEscaped(QStringLiteral("bankaccount"), p.rs(), 3);
      w.WriteTagValue(QStringLiteral("ownjuridicalpersoncode"), num(p.kod()), 3);
      w.WriteTagClose(QStringLiteral("firm"), 2);
    }
    w.WriteTagClose(QStringLiteral("firms"), 1);
    w.WriteTagOpen(QStringLiteral("ownjuridicalpersons"), 1);
    for (const Pk& p : orgs) {
      w.WriteTagOpen(QStringLiteral("ownjuridicalperson"), 2);
      w.WriteTagValues(3,
             {{"code", num(p.kod())}, {"name", clean(p.name())}, {"deleted", zero}, {"address", clean(p.adress())},
              {"factaddess", clean(p.adress())}, {"postindex", QString()}, {"phone", clean(p.telefon())},
              {"juridicalname", clean(p.name())}});
      w.WriteTagValueEscaped(QStringLiteral("INN"), p.inn(), 3);
      w.WriteTagValues(3,
             {{"INNNumber", QString()}, {"VATStatus", QString()}, {"chiefcode", QString()},
              {"accountantcode", QString()}, {"cashiercode", QString()}});
      w.WriteTagClose(QStringLiteral("ownjuridicalperson"), 2);
    }
    w.WriteTagClose(QStringLiteral("ownjuridicalpersons"), 1);
  }
  if (on(RegBuyers)) {
    std::vector<Pk> buyers;
    forEachCard(ft.klient.path, 1001, [&](const Pk& p) {
      // A nameless card or one whose group SetGrK does not admit is left out. The one selection
      // feeds the buyers, counteragents and buypoints, so each buyer appears in all three with the
      // same code, and a debt can name that code three times.
      if (!p.name().trimmed().isEmpty() && TestTopGrupInList(p.GrKod(), SetGrK)) buyers.push_back(p);
    });
    w.WriteTagOpen(QStringLiteral("buyers"), 1);
    for (const Pk& p : buyers) {
      w.WriteTagOpen(QStringLiteral("buyer"), 2);
      w.WriteTagValues(3,
             {{"code", num(p.kod())}, {"producercode", QString()}, {"name", clean(p.name())}, {"deleted", zero},
              {"address", clean(p.adress())}, {"postindex", QString()}, {"phone", clean(p.telefon())},
              {"contactperson", QString()}, {"pricetypecode", kBase}, {"creditlimit", QString()},
              {"creditdeadline", QString()}});
      // This inner list just links the buyer to its counteragent; the details follow in the outer
      // list of the same name below.
      w.WriteTagOpen(QStringLiteral("counteragents"), 3);
      w.WriteTagOpen(QStringLiteral("counteragent"), 4);
      w.WriteTagValue(QStringLiteral("counteragentcode"), num(p.kod()), 5);
      w.WriteTagClose(QStringLiteral("counteragent"), 4);
      w.WriteTagClose(QStringLiteral("counteragents"), 3);
      w.WriteTagClose(QStringLiteral("buyer"), 2);
    }
    w.WriteTagClose(QStringLiteral("buyers"), 1);
    w.WriteTagOpen(QStringLiteral("counteragents"), 1);
    for (const Pk& p : buyers) {
      w.WriteTagOpen(QStringLiteral("counteragent"), 2);
      w.WriteTagValues(3,
             {{"code", num(p.kod())}, {"producercode", QString()}, {"name", clean(p.name())}, {"deleted", zero},
              {"address", clean(p.adress())}, {"postindex", QString()}, {"phone", clean(p.telefon())},
              {"type", zero}, {"juridicalname", clean(p.name())}});
      w.WriteTagValueEscaped(QStringLiteral("INN"), p.inn(), 3);
      w.WriteTagValues(3, {{"INNNumber", QString()}, {"VATStatus", QStringLiteral("F")}, {"bankaccount", QString()}});
      w.WriteTagClose(QStringLiteral("counteragent"), 2);
    }
    w.WriteTagClose(QStringLiteral("counteragents"), 1);
    w.WriteTagOpen(QStringLiteral("buypoints"), 1);
    for (const Pk& p : buyers) {
      w.WriteTagOpen(QStringLiteral("buypoint"), 2);
      w.WriteTagValues(3,
             {{"code", num(p.kod())}, {"producercode", QString()}, {"name", clean(p.name())}, {"deleted", zero},
              {"buyercode", num(p.kod())}, {"buypointtypecode", QString()}, {"address", clean(p.adress())},
              {"postindex", QString()}, {"phone", clean(p.telefon())}, {"contactperson", QString()},
              {"juridicalname", clean(p.name())}, {"discountRate", zero}, {"pricetypecode", kBase},
              {"creditlimit", QString()}, {"creditdeadline", QString()}});
      w.WriteTagOpen(QStringLiteral("attributes"), 3);
      w.WriteTagOpen(QStringLiteral("attribute"), 4);
      w.WriteTagValues(5,
             {{"attributecode", QStringLiteral("КодТТвУС")}, {"name", QStringLiteral("Код ТТ в УС")},
              {"valuetype", QStringLiteral("string")}, {"value", num(p.kod())}});
      w.WriteTagClose(QStringLiteral("attribute"), 4);
      w.WriteTagClose(QStringLiteral("attributes"), 3);
      w.WriteTagClose(QStringLiteral("buypoint"), 2);
    }
    w.WriteTagClose(QStringLiteral("buypoints"), 1);
  }
  if (on(RegStores)) {
    w.WriteTagOpen(QStringLiteral("stores"), 1);
    w.WriteTagOpen(QStringLiteral("store"), 2);
    // The chosen account is the one store, and its number returns as storecode in each row of the
    // rests.
    w.WriteTagValue(QStringLiteral("code"), num(Sh), 3);
    w.WriteTagValueEscaped(QStringLiteral("name"), NameKl(Sh, false), 3);
    w.WriteTagValues(3, {{"deleted", zero}, {"storekeepercode", QString()}, {"storetype", QStringLiteral("2")}});
    w.WriteTagClose(QStringLiteral("store"), 2);
    w.WriteTagClose(QStringLiteral("stores"), 1);
  }
  if (on(RegEmployees)) {
    w.WriteTagOpen(QStringLiteral("employees"), 1);
    auto employee = [&](const QString& code, const QString& name) {
      w.WriteTagOpen(QStringLiteral("employee"), 2);
      w.WriteTagValues(3,
             {{"code", code}, {"name", name}, {"deleted", zero}, {"firstname", QString()}, {"lastname", QString()},
              {"middlename", QString()}, {"address", QString()}, {"factaddress", QString()}, {"INN", QString()},
              {"passport", QString()}, {"phone", QString()}});
      w.WriteTagClose(QStringLiteral("employee"), 2);
    };
    for (int32_t g = 101; g <= 255; ++g)
      if (TestKSGrupInList(g, SetGrK)) employee(num(g), clean(NameKl(g, false)));
    const TGrupNameList& mg = namedLists().ManagerNames;
    // The prefix keeps the managers' codes apart from the groups': group 105 is "105", manager 105
    // is "M-105".
    for (const TGrupName& e : mg)
      if (e.Nom() >= 1) employee(QStringLiteral("M-") + num(e.Kod()), clean(e.Name()));
    w.WriteTagClose(QStringLiteral("employees"), 1);
  }
  if (on(RegSkuGroups)) {
    w.WriteTagOpen(QStringLiteral("SKUgroups"), 1);
    const TGrupNameList& gr = namedLists().GrupNames;
    for (int i = 0; i < 200; ++i) {
      if (gr[size_t(i)].Nom() < 1) continue;
      w.WriteTagOpen(QStringLiteral("SKUgroup"), 2);
      // The code is the slot's index plus one, so gr[4] is group 5, the number a SKU gives as
      // parentcode. Skipped slots leave gaps and do not shift later codes.
      w.WriteTagValues(3,
             {{"code", num(i + 1)}, {"name", clean(gr[size_t(i)].Name())}, {"deleted", zero}, {"parentcode", QString()}});
      w.WriteTagClose(QStringLiteral("SKUgroup"), 2);
    }
    w.WriteTagClose(QStringLiteral("SKUgroups"), 1);
  }
  if (on(RegSkus)) writeSkus(w);
  if (on(RegUnits)) WriteUnitsTable(w);
  if (on(RegCurrencies)) WriteCurrenciesTable(w);
  if (on(RegVatRates)) WriteVatRatesTable(w, QStringLiteral("VATRate"));
  if (on(RegPriceTypes)) {
    w.WriteTagOpen(QStringLiteral("pricetypes"), 1);
    auto type = [&](const QString& code, const QString& name) {
      w.WriteTagOpen(QStringLiteral("pricetype"), 2);
      w.WriteTagValues(3,
             {{"code", code}, {"name", name}, {"deleted", zero}, {"basecode", zero}, {"rate", zero},
              {"currencycode", kRub}});
      w.WriteTagClose(QStringLiteral("pricetype"), 2);
    };
    type(kBase, QStringLiteral("Базовый"));
    for (const QString& list : ListDopPrice) type(list, list);
    w.WriteTagClose(QStringLiteral("pricetypes"), 1);
  }
  w.WriteTagClose(QStringLiteral("references"), 0);
  w.Save(destPath(QStringLiteral("references.xml")));
}

void ChicagoExchange::WriteRegisters() {
  auto on = [&](ChicagoSection s) { return FlagAllReg || Reg[size_t(s)]; };
  XmlLineWriter w;
  w.WriteDeclaration();
  w.WriteTagOpen(QStringLiteral("registers"), 0);
  if (on(RegRests)) {
    const QString today = ShortDateText(fromQDate(sys::clock().today()));
    w.WriteTagOpen(QStringLiteral("rests"), 1);
    for (const TBzElem& e : ListB) {
      w.WriteTagOpen(QStringLiteral("SKU"), 2);
      // whole() gives the same code the SKU has in references.xml, which ties the stock to its
      // good.
      w.WriteTagValues(3,
             {{"skucode", whole(e.b.model())}, {"storecode", num(Sh)}, {"firmcode", QStringLiteral("101")},
              {"period", today}, {"quantity", FmtKolType(1, 2, QStringLiteral("f"), e.KolSel)}});
      w.WriteTagClose(QStringLiteral("SKU"), 2);
    }
    w.WriteTagClose(QStringLiteral("rests"), 1);
  }
  if (on(RegDebts)) {
    w.WriteTagOpen(QStringLiteral("debts"), 1);
    for (const TRecDolg& d : ListD) {
      const double rest = d.DocSum - d.ASum;
      // Differences up to 0.01 either way, such as rounding left by the sums, count as paid. An
      // invoice of 1000 with 400 paid gives 600; with 1050 paid the row goes out with -50.
      if (!(std::fabs(rest) > 0.01)) continue;
      const QString kl = num(d.CodeKl);
      w.WriteTagOpen(QStringLiteral("debt"), 2);
      w.WriteTagValues(3,
             {{"buypointcode", kl}, {"buyercode", kl}, {"counteragentcode", kl}, {"firmcode", QStringLiteral("101")},
              {"currencycode", kRub}, {"doccode", num(d.DocNom)},
              {"docinfo", num(d.DocNom) + QLatin1Char(' ') + ShortDateText(d.DocDate)},
              {"amount", FmtNumPoint(1, 2, rest)}});
      w.WriteTagClose(QStringLiteral("debt"), 2);
    }
    w.WriteTagClose(QStringLiteral("debts"), 1);
  }
  w.WriteTagClose(QStringLiteral("registers"), 0);
  w.Save(destPath(QStringLiteral("registers.xml")));
}

}  // namespace lmw::salesforce
