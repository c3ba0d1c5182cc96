/*
 * Walks posted receipts and turns their lines into purchase history, in two forms. For one goods
 * number, PurchaseHistory collects rows through the receipt storage, which picks the database or
 * the file walk, and HistoryCell turns a row into grid text. For the receipt editor, the TPrh
 * methods push past purchases into the items of the goods list and take them out again, keeping
 * the grid's column count in step. Both file walks go through forEachPostedReceipt, so they share
 * one filter and one lock. The last methods refresh the editor's totals and fetch an e-mail
 * address.
 */
#include "docs/receipts/PrhHistory.h"
#include "docs/receipts/ReceiptStorage.h"

#include <algorithm>
#include <functional>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "common/StGCollect.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/dm/Reports.h"
#include "store/records/RecordsClient.h"
#include "docs/receipts/Prh.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "db/QueryWalk.h"
#include "platform/fb/Query.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {
// Every posted and saved receipt with a number, with its lines, under the
// read lock, which goes with the reader on every way out, an error included.
void forEachPostedReceipt(const std::function<void(const Prihod_1&, const std::vector<Prihod_2>&)>& f) {
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Prihod_1> hz(fileTable().pz_a);
  TypedFile<Prihod_2> tl(fileTable().pt_a);
  // When either file does not open, f is never called and no error is raised: the caller just gets
  // an empty history.
  if (hz.tryOpen() && tl.tryOpen())
    for (const Prihod_1& z : hz.readMany(0, hz.count()))
      if (z.n() > 0 && z.f1() && z.f2()) f(z, ReadDocumentLines(tl, z));
  hz.close();
  tl.close();
}

// Right 31 is asked for only while FlagVideoS is set; with the flag off the purchase price is
// shown to everybody.
bool prhHistoryRight31() { return !globals().FlagVideoS || operList().IsDopRight(31, false); }
}  // namespace

TRecHistoryPrh TRecHistoryPrh::Create01(TDateTime dat, double kol, double kolMP, double zcen, double ucen,
                                        int32_t kodPst, int32_t docNom) {
  TRecHistoryPrh r;
  r.Dat = dat;
  r.Kol = kol;
  r.KolMP = kolMP;
  r.ZCen = zcen;
  r.UCen = ucen;
  r.KodPst = kodPst;
  // The name is looked up once, as the row is made, so HistoryCell can return it without a lookup
  // at each repaint.
  r.NamePst = NameKl(kodPst, false).left(50);
  r.DocNom = docNom;
  return r;
}

void ForEachPurchaseSQL(double nn, const std::function<void(const Prihod_1&, const Prihod_2&)>& add) {
  auto& dm = DataModReports();
  // Each read ends its snapshot, so the next one sees later receipts.
  walkRows(dm.SelectRepPrhForMoveNoBuf(static_cast<int32_t>(nn), -1, -1, -1, TDataModCore::TGrSet{}), true,
           [&](fb::Query& q) {
             // Each row carries header and line together, so a receipt of three lines has its
             // header decoded three times.
             const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
             if (z.n() > 0) add(z, TDmDocs::FieldsToRecTlDadez(q));
           });
}

void ForEachPurchaseFile(double nn, const std::function<void(const Prihod_1&, const Prihod_2&)>& add) {
  forEachPostedReceipt([&](const Prihod_1& z, const std::vector<Prihod_2>& lines) {
    // Goods numbers are doubles and must match exactly; a receipt holding the number on two lines
    // gives two calls.
    for (const Prihod_2& t : lines)
      if (t.nn() == nn) add(z, t);
  });
}

std::vector<TRecHistoryPrh> PurchaseHistory(double nn) {
  std::vector<TRecHistoryPrh> rows;
  // Read once before the walk, so the whole list is built under the same right.
  const bool r31 = prhHistoryRight31();
  auto add = [&](const Prihod_1& z, const Prihod_2& t) {
    if (!(t.kol() > 0)) return;
    // Without the right ZCen is stored as 0, which also makes the amount in column 3 zero, since
    // it is computed from ZCen.
    rows.push_back(TRecHistoryPrh::Create01(EncodeDateSafe(z.d(), z.m(), z.g()), t.kol(), t.kmp(), r31 ? t.cz() : 0,
                                            t.cen(), z.k_p(), z.n()));
  };
  receiptStorage().ForEachPurchase(nn, add);
  // Newest first; of equal dates the one read later stands above.
  std::reverse(rows.begin(), rows.end());
  // The sort is stable, so the reversal before it decides between equal dates. Read as A 3 May, B
  // 1 May, C 3 May, the rows become C, B, A and then C, A, B; without the reversal A would stand
  // above C.
  std::stable_sort(rows.begin(), rows.end(), [](const TRecHistoryPrh& a, const TRecHistoryPrh& b) { return a.Dat > b.Dat; });
  return rows;
}

QString HistoryCell(const TRecHistoryPrh& r, int col, bool mp) {
  const QString dash = QStringLiteral("- ");
  // The formatters pad to a width of 12; the leading blanks are cut off here.
  auto lead = [](QString s) {
    int i = 0;
    while (i < s.size() && s[i].isSpace()) ++i;
    return s.mid(i);
  };
  switch (col) {
    case 0: return toQDateTime(r.Dat).date().toString(QStringLiteral("dd.MM.yyyy"));
    case 1: return mp ? KolToStrBoxEx(r.Kol, r.KolMP) : lead(FmtKolNZero(12, 2, dash, false, r.Kol));
    case 2: return lead(FmtNumNZero(12, 2, dash, r.ZCen));
    case 3: return lead(FmtNumNZero(12, 2, dash, r.Kol * r.ZCen));
    case 4: return lead(FmtNumNZero(12, 2, dash, r.UCen));
    case 5: return r.NamePst;
    default: return QString();
  }
}

void InsertPurchase(TBzElem& e, TDateTime dat, double kol, double cen, double cz) {
  // Purchases arrive in the order they are read, not by date, so placing them by date is left to
  // the item.
  e.InsertInfoByDate(dat, kol, cen, cz);
}

// ---- The receipt editor's history column and totals ----

void TPrh::ChHistory() {
  // The flag is flipped first, so the branch below acts on the new state.
  FHistory = !FHistory;
  if (FHistory)
    LoadInfoHistory();
  else
    ClearInfoHistory();
}

void TPrh::LoadInfoHistory() {
  // The history column is the 22nd; ClearInfoHistory goes back to 21. The items are not emptied
  // here, as that is done when the column is hidden.
  StGBaza().SetColCount(22);
  receiptStorage().LoadInfoHistory(*this);
  StGBaza().GridRefresh();
}

void TPrh::LoadInfoHistorySQL() {
  {
    walkRows(DataModJournals().SelectRepPrhHist(-1), true, [&](fb::Query& q) {
      const int32_t nn = q.asInt(QStringLiteral("NN"));
      const TDateTime dat = q.asDateTime(QStringLiteral("PZ_DAT"));
      // The loop does not stop at the first match: several items may carry the same goods number,
      // and each gets the purchase.
      for (int i = 0; i < StGBaza().Count(); ++i)
        if (static_cast<int32_t>(BazaItem(i)->b.model()) == nn)
          InsertPurchase(*BazaItem(i), dat, q.asDouble(QStringLiteral("KOL")), q.asDouble(QStringLiteral("CEN")),
                         q.asDouble(QStringLiteral("CZ")));
    });
  }
}

void TPrh::LoadInfoHistoryFile() {
  {
    forEachPostedReceipt([this](const Prihod_1& z, const std::vector<Prihod_2>& lines) {
      // Only receipts from the supplier of the receipt being edited count.
      if (z.k_p() != zp.k_p()) return;
      const TDateTime dat = EncodeDateSafe(z.d(), z.m(), z.g());
      for (const Prihod_2& t : lines) {
        if (!(t.kol() > 0)) continue;
        for (int i = 0; i < StGBaza().Count(); ++i)
          if (BazaItem(i)->b.model() == t.nn()) InsertPurchase(*BazaItem(i), dat, t.kol(), t.cen(), t.cz());
      }
    });
  }
}

void TPrh::ClearInfoHistory() {
  StGBaza().SetColCount(21);
  // Day 1, month 1, year 0 marks an entry without a purchase, the same date PrhLineTemplate puts
  // into dat_real.
  const TDateTime empty = EncodeDateSafe(1, 1, 0);
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElemMore& m = BazaItem(i)->EditMore();
    m.InfoKol.fill(0);
    m.InfoCen.fill(0);
    m.InfoDat.fill(empty);
  }
  StGBaza().GridRefresh();
}

void TPrh::InfRefresh() {
  const Globals& g = globals();
  // With FlagUseVal on and UseRub off no total is shown; the labels are emptied so that an earlier
  // sum does not stay on screen.
  if (g.FlagUseVal && !g.UseRub) {
    Texts.LabSum.clear();
    Texts.LabSumTab.clear();
    return;
  }
  const QString z = FmtNumN(4, 2, SummaB_z_c()).trimmed(), p = FmtNumN(4, 2, SummaB_p_c()).trimmed();
  Texts.LabSum = z + QStringLiteral(" / ") + p;
  Texts.LabSumTab = QStringLiteral("Сумма документа ") + z + QStringLiteral(" / ") + p;
}

QString TPrh::GetEMail() {
  Pk card;
  // The address comes from the card of the receipt's k_p at each call, so a change of the card
  // shows without touching the receipt.
  AttrKS(zp.k_p(), card);
  return card.email().trimmed();
}

}  // namespace lmw
