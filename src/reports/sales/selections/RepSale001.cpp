/*
 * Sums the invoice lines of a period per buyer and goods code, and per invoice too when CBoxDocN
 * is on, and lays the result out as a table. Work sets the period, then has the storage layer run
 * WorkFile or WorkSQL; both apply the same conditions and pass each line to addLine. FindRec keeps
 * the rows unique through index_, which stores positions in StGRep and is therefore valid only
 * until SortRep reorders them. SetGrid comes last and writes the rows in their sorted order.
 */
#include "reports/sales/selections/RepSale001.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/KeyBits.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

// The client goes into the upper 32 bits and the document into the lower: client 1001 with
// document 7 gives (1001 << 32) | 7. The uint32_t casts keep a negative number from spreading its
// sign over the other half.
size_t TRepSale001Run::KeyHash::operator()(const Key& k) const {
  return spreadBits(realKeyBits(k.nn) ^ spreadBits((uint64_t(uint32_t(k.kl)) << 32) | uint32_t(k.doc)));
}

// Adding 0.0 turns -0.0 into +0.0: the two compare equal but differ in bits, so they would hash
// apart and split one item into two rows. The returned reference holds only until the next new
// row, as StGRep may then move.
TRecSale001& TRepSale001Run::FindRec(int32_t CodeKl, int32_t DocNom, double NN) {
  auto [slot, fresh] = index_.emplace(Key{NN + 0.0, CodeKl, DocNom}, uint32_t(StGRep.size()));
  if (fresh) StGRep.push_back(TRecSale001::CreateNew(CodeKl, NN, DocNom));
  return StGRep[*slot];
}

// With CBoxDocN off the document is 0 in every key, which merges all invoices of a buyer. Texts
// are taken from the latest line, while sums accumulate: quantities 5 and -2 at a purchase price
// of 10 leave Kol 3 and SumZC 30.
void TRepSale001Run::addLine(const Naklad_1& h, const Pk& buyer, const Prihod_2& t) {
  TRecSale001& r = FindRec(h.kod(), CBoxDocN ? h.n() : 0, t.nn());
  r.GrupKl = buyer.GrKod();
  r.NameKl = buyer.name();
  r.AdresKl = buyer.adress();
  r.Name = t.name();
  r.AdresDost = h.prim();
  r.CodePr = t.name5().trimmed();
  r.BarCode = t.name6().trimmed();
  r.Mera = t.name7().left(10);
  // A line with zero here keeps the earlier value, which SetGrid divides the quantity by.
  if (t.kmp() != 0) r.Mip = t.kmp();
  r.Kol += t.kol();
  r.SumZC += t.kol() * t.cz();
  r.SumUC += t.kol() * t.cen();
  r.SumRC += t.kol() * t.czg();
}

// datb and date must be set before gathering, since both gatherers read them.
void TRepSale001Run::Work() {
  StGRep.clear();
  index_.reset();
  Grid.clear();
  SortCode = -1;
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  {
    ProgressHidden hidden{progress};
    repStorage().RunTwin([&] { WorkFile(); }, [&] { WorkSQL(); });
    SortRep();
    SetGrid();
  }
}

void TRepSale001Run::WorkFile() {
  KlientCardsKept cards;  // each client's card read once for the run
  const TParamRec& p = ParamRec();
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  TKlientDir& dir = KlientDir();
  HeaderGauge g(progress, ft.nz_a.path, Naklad_1::kSize, 1, 1);
  const KlCondOnce klPasses(p.k, p.k_set), pstPasses = KlCondOnce::group(SelPst);
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
    g.next();
    if (!counts(h)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    // The period includes datb and excludes date.
    if (d < datb || d >= date || !MatchKSFilter(h.h(), p.h, p.h_set) || !klPasses(h.kod())) return;
    // Looked up once per invoice, after the header has passed, and shared by all its lines.
    const Pk buyer = dir.AttrKS(h.kod());
    for (const Prihod_2& t : lines()) {
      if (!GrSet.empty() && !GrSet.count(int(t.s()))) continue;
      if (!pstPasses(t.pst())) continue;
      addLine(h, buyer, t);
    }
  });
}

// The database's rows: the supplier is not passed to the query; the same
// filter as the file's keeps both modes alike.
void TRepSale001Run::WorkSQL() {
  KlientCardsKept cards;  // each client's card read once for the run
  const TParamRec& p = ParamRec();
  if (progress) progress(1, 0);
  // The period and the groups go to the query; account, buyer and supplier are tested on the rows
  // that come back.
  fb::Query* z = opened(DataModReports().SelectRepNklNoBuf(datb, date, -1, 1000, -1, -1, QString(), QString(), groupBits(GrSet),
                                                    TDataModCore::TGrSet{}, true, false, nullptr, false, false));
  if (!z) return;
  // Closes the query even if reading a row throws.
  struct Closed {
    fb::Query* q;
    ~Closed() { q->close(); }
  } closed{z};
  if (progress) progress(1, 70);
  TKlientDir& dir = KlientDir();
  // The rows are lines: a buyer's and a supplier's come many times.
  const KlCondOnce klPasses(p.k, p.k_set), pstPasses = KlCondOnce::group(SelPst);
  // The step stands in the loop header so that each continue below still moves to the next row.
  for (; !z->eof(); z->next()) {
    const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
    if (!MatchKSFilter(h.h(), p.h, p.h_set) || !klPasses(h.kod())) continue;
    const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
    if (!GrSet.empty() && !GrSet.count(int(t.s()))) continue;
    if (!pstPasses(t.pst())) continue;
    addLine(h, dir.AttrKSBuf(h.kod()), t);
  }
}

// Any ComBoxSort other than 1 sorts by purchase sum alone, the largest first. With 1, client
// groups ascend first: group 2 with 500 and group 1 with 100 and 300 come out as 300, 100, 500.
// Equal rows keep their order of arrival.
void TRepSale001Run::SortRep() {
  SortCode = ComBoxSort == 1 ? 1 : 0;
  std::stable_sort(StGRep.begin(), StGRep.end(), [this](const TRecSale001& a, const TRecSale001& b) {
    if (SortCode == 1 && a.GrupKl != b.GrupKl) return a.GrupKl < b.GrupKl;
    return a.SumZC > b.SumZC;
  });
  // The stored positions no longer match the sorted rows.
  index_.reset();
}

// Each column is described once by heading, width and text function, so the order of cols is the
// order on screen.
void TRepSale001Run::SetGrid() {
  struct Col {
    QString head;
    int width;
    std::function<QString(const TRecSale001&)> text;
  };
  const int dk = globals().DigitsKol, dc = globals().DigCen;
  // The column functions capture kol and sum by reference, so cols must not outlive this method.
  auto kol = [dk](double v) { return FmtKolType(10, dk, QStringLiteral("f"), v); };
  auto sum = [dc](double v) { return FmtNumDash(10, dc, v); };
  std::vector<Col> cols = {
      {QStringLiteral("Наименование клиента"), 200, [](const TRecSale001& r) { return r.NameKl; }},
      {QStringLiteral("Адрес"), 200, [](const TRecSale001& r) { return r.AdresKl; }},
      {QStringLiteral("Наименование товара"), 200, [](const TRecSale001& r) { return TrimStrMode(r.Name, 5); }},
      {QStringLiteral("Единица измерения"), 70, [](const TRecSale001& r) { return r.Mera; }},
      {QStringLiteral("Количество"), 70, [&](const TRecSale001& r) { return kol(r.Kol); }},
  };
  // A row without places shows its quantity: one unit a place.
  if (CBoxMP)
    cols.push_back({QStringLiteral("Кол-во МП"), 70, [&](const TRecSale001& r) { return kol(r.Mip != 0 ? r.Kol / r.Mip : r.Kol); }});
  // An optional column is absent when switched off, which shifts the later ones left.
  if (CBoxZC) cols.push_back({QStringLiteral("Сумма по закупочным ценам"), 70, [&](const TRecSale001& r) { return sum(r.SumZC); }});
  if (CBoxUC) cols.push_back({QStringLiteral("Сумма по учетным ценам"), 70, [&](const TRecSale001& r) { return sum(r.SumUC); }});
  if (CBoxRC) cols.push_back({QStringLiteral("Сумма по продажным ценам"), 70, [&](const TRecSale001& r) { return sum(r.SumRC); }});
  if (CBoxDocN) cols.push_back({QStringLiteral("Адрес доставки"), 150, [](const TRecSale001& r) { return r.AdresDost; }});
  if (CBoxCodePr) cols.push_back({QStringLiteral("Коды производителя"), 100, [](const TRecSale001& r) { return r.CodePr; }});
  if (CBoxBarCode) cols.push_back({QStringLiteral("Штрих-код"), 100, [](const TRecSale001& r) { return r.BarCode; }});
  Grid.clear();
  Grid.resize(int(StGRep.size()) + 1, int(cols.size()));
  Grid.fixedRows = StGRep.empty() ? 0 : 1;
  for (size_t c = 0; c < cols.size(); ++c) {
    Grid.setWidth(int(c), cols[c].width);
    Grid.cell(int(c), 0) = cols[c].head;
    // Row 0 holds the headings, so record i goes to row i + 1.
    for (size_t i = 0; i < StGRep.size(); ++i) Grid.cell(int(c), int(i) + 1) = cols[c].text(StGRep[i]);
  }
}

}  // namespace lmw::reports
