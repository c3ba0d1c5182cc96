/*
 * Makes report rows with keys and captions set and period figures at zero, ready to be added to;
 * the total row alone arrives with its sums. Goods rows from three record types go through one
 * private factory. The in-place variant repeats that factory's steps to reuse the row's text
 * buffer, so a change to one has to be made in the other.
 */
#include "model/reports/sales/Dinam.h"

#include <algorithm>
#include <string_view>

#include "base/text/CodePage.h"
#include "model/clients/KlientCard.h"
#include "model/clients/KlientLookup.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsPrices.h"

namespace lmw {

namespace {
constexpr int kName = 80;
}

TDinam TDinam::CreateNul(TDateTime NewDB, TDateTime NewDE) {
  TDinam r;
  r.DatBegin = NewDB;
  r.DatEnd = NewDE;
  return r;
}

TReportTT TReportTT::CreateNul(int32_t NewSh, int32_t NewDate) {
  TReportTT r;
  r.Sh = NewSh;
  r.Date = NewDate;
  return r;
}

// TInd decides which of the two codes counts: with TIndManagers and NewSelKod 7 the row gets Kod 7
// whatever the buyer is. An unlisted value falls back to the buyer's row, as TIndNone does.
// Manager and channel rows keep Gr at 0 and MgName empty.
TRepTempSaleKl TRepTempSaleKl::CreateNul(int32_t NewKlKod, int32_t NewSelKod, int32_t TInd) {
  TRepTempSaleKl r;
  switch (TInd) {
    case TIndGroups:
      r.Kod = NewSelKod;
      r.Gr = NewSelKod;
      r.Name = NameKl(NewSelKod, false);
      r.MgName = MNameKl(NewSelKod, QString());
      break;
    case TIndManagers:
      r.Kod = NewSelKod;
      r.Name = MagNameStr(NewSelKod);
      break;
    case TIndChannels:
      r.Kod = NewSelKod;
      r.Name = ChanNameStr(NewSelKod);
      break;
    default:
      r.Kod = NewKlKod;
      r.Gr = GrupKl(NewKlKod);
      r.Name = NameKl(NewKlKod, false);
      r.MgName = MNameKl(NewKlKod, QString());
      break;
  }
  r.Name = r.Name.left(kName);
  r.MgName = r.MgName.left(kName);
  return r;
}

TRepTempSaleKl TRepTempSaleKl::CreateNulTrim(int32_t NewKod) {
  TRepTempSaleKl r;
  r.Kod = NewKod;
  r.Gr = GrupKl(NewKod);
  r.Name = NameKl(NewKod, true).left(kName);
  r.MgName = MNameKl(NewKod, QString()).left(kName);
  return r;
}

int32_t TRepTempSaleKl::ItCount() const {
  int32_t n = 0;
  // Sums of 100, 0 and -20 count as one period.
  for (int i = 1; i <= 53; ++i)
    if (RSum[i] > 0) ++n;
  return n;
}

TProfElem TProfElem::Goods(double nn, const QString& name, int32_t gr, double mip) {
  TProfElem r;
  r.NN = nn;
  r.Name = name.left(kName);
  r.Gr = gr;
  r.KolMP = mip == 0 ? 1 : mip;  // a card without a pack size counts in units
  return r;
}

TProfElem TProfElem::CreateNew(const Prihod_2& Rec) { return Goods(Rec.nn(), Rec.name(), Rec.s(), Rec.kmp()); }
void TProfElem::CreateNewIn(TProfElem& row, const Prihod_2& Rec) {
  // The old text is taken out before the row is touched, so its buffer can be refilled and handed
  // back below. For an empty new name it is simply let go.
  QString name = std::move(row.Name);
  const std::string_view bytes = Rec.nameView();
  // CP1251 has one byte per character, so this limit in bytes equals the cut to 80 characters made
  // in Goods.
  const qsizetype len = std::min<qsizetype>(qsizetype(bytes.size()), kName);
  if (len == 0) {
    row = CreateNew(Rec);
    return;
  }
  // A name of its own has the room of any name, so that the row made again
  // from another line keeps it.
  if (!name.isDetached() || name.capacity() < len) {
    name = QString();
    name.reserve(kName);
  }
  cp::fromCp1251Into(name, bytes.data(), len);
  // Goods(...) field by field in the row itself: made aside and moved in,
  // each row's figures were cleared once and copied once more.
  const double mip = Rec.kmp();
  row.NN = Rec.nn();
  row.Name = std::move(name);
  row.Gr = Rec.s();
  row.KolMP = mip == 0 ? 1 : mip;
  // The row still holds the last run's figures, so each field has to be reset here, including one
  // added to the class later.
  row.KolR = {};
  row.SumR = {};
  row.KolOst = 0;
  row.SumOstR = 0;
  row.FlagIt = false;
}

TProfElem TProfElem::CreateNew(const Baz& Rec) { return Goods(Rec.model(), Rec.name(), Rec.s(), Rec.mip()); }
TProfElem TProfElem::CreateNew(const TPrice& Rec) { return Goods(Rec.NN(), Rec.Name(), Rec.Gr(), Rec.Mip()); }

TProfElem TProfElem::CreateIt(const QString& NewName, int32_t NewGr, const std::vector<double>& Sums,
                              const std::vector<double>& Kols, double OstSum, double OstKol) {
  // Both checks come before any write: the period arrays end at 36, and the loop reads Kols at the
  // index of Sums. Surplus quantities are ignored.
  if (Sums.size() > kPeriods) throw std::out_of_range("more periods than the total row holds");
  if (Kols.size() < Sums.size()) throw std::out_of_range("fewer quantities than sums in the total row");
  TProfElem r;
  r.NN = -1;
  r.Name = NewName.left(kName);
  r.Gr = NewGr;
  r.KolMP = 1;
  for (size_t i = 0; i < Sums.size(); ++i) {
    // Vectors count from 0 and periods from 1: three sums fill periods 1 to 3 and leave the others
    // at zero.
    r.SumR[static_cast<int>(i) + 1] = R48(Sums[i]);
    r.KolR[static_cast<int>(i) + 1] = R48(Kols[i]);
  }
  r.SumOstR = R48(OstSum);
  r.KolOst = R48(OstKol);
  r.FlagIt = true;
  return r;
}

}  // namespace lmw
