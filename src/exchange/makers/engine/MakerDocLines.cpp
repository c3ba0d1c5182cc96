/*
 * Turns accepted document lines into rows summed per document and goods item, then splits them
 * into a main and a returns file. Headers are judged by AcceptsHeader; their lines go to AddLine,
 * which finds or makes the row by a text key and can note the counterparty in LK. Write comes last
 * and keeps the goods found in LT. Goods coming back sit in the R fields as positive figures
 * beside the ordinary ones.
 */
#include "exchange/makers/engine/MakerDocLines.h"

#include <QDate>
#include <charconv>
#include <cmath>

#include "base/NumberText.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "exchange/makers/csv/DelimitedFile.h"
#include "exchange/makers/engine/StockDays.h"
#include "model/clients/KlientLookup.h"
#include "shell/ParamRec.h"
#include "store/records/RecordsDocs.h"

namespace lmw::maker {

// A negative buyer means there is no client to test. The period is half-open, so run.date itself
// is out. A buyerPasses function, when set, replaces the client choice of the shared conditions.
bool AcceptsHeader(const MakerRun& run, TDateTime T, int32_t h, int32_t n, bool posted, int32_t buyer) {
  if (run.FlagS && h == run.ShS) return false;
  if (n <= 0 || !posted) return false;
  if (!(run.datb <= T && T < run.date)) return false;
  const TParamRec& p = CurParamRec();
  if (!MatchKSFilter(h, p.h, p.h_set)) return false;
  if (buyer < 0) return true;
  return run.buyerPasses ? (*run.buyerPasses)(buyer) : TestKlCondList(buyer, p.k, p.k_set);
}

// run is kept by reference and has to outlive this object.
MakerDocLines::MakerDocLines(Kind kind, const MakerRun& run, DocLineOptions o)
    : kind_(kind), run_(run), o_(std::move(o)) {}

void MakerDocLines::AddLine(TDateTime T, int32_t n, int32_t counterparty, const Prihod_2& t, TextKeyMap<bool>* LK) {
  AddLine(T, n, counterparty, t, t.czg(), LK);
}

TRecMarvikSale* MakerDocLines::AddLine(TDateTime T, int32_t n, int32_t counterparty, const Prihod_2& t,
                                       double salePrice, TextKeyMap<bool>* LK) {
  if (!GroupPasses(run_.GrSet, t.s())) return nullptr;
  const auto code = static_cast<int32_t>(std::trunc(t.nn()));
  const double kol = t.kol(), q = std::fabs(kol);
  // Each line is cut on its own before adding: two lines of 2.7 give 4, not 5. The sums below use
  // the uncut quantity.
  const double w = o_.wholeUnits ? std::trunc(q) : q;
  const bool ret = kol < 0;
  // The row's key ("day-number-code[-kind]", or the day last) made in a
  // text kept from line to line: the many lines of a row already made take
  // no text of their own, only a new row keeps one.
  QString& key = key_;
  if (!key.isDetached()) key = QString();  // the row made last keeps the text it was given
  key.resize(0);
  if (key.capacity() < 40) key.reserve(40);  // a reserve asks anew even when there is room
  const auto number = [&key](int32_t v) {
    char b[16];
    key += QLatin1String(b, std::to_chars(b, b + sizeof b, v).ptr - b);
  };
  if (o_.dateFirst) {
    AppendDayText(key, T, true);
    key += QLatin1Char('-');
  }
  number(n);
  key += QLatin1Char('-');
  // For document 15 and goods 2040 the part beside the date is 15-2040-0 for a sale, 15-2040-1 for
  // a return, 15-2040 for either with sharedParts, and 15-пр-2040 for a receipt.
  if (kind_ == Kind::Sale) {
    number(code);
    if (!o_.sharedParts) {
      key += QLatin1Char('-');
      key += ret ? QLatin1Char('1') : QLatin1Char('0');
    }
  } else {
    key += QStringLiteral("пр-");
    number(code);
  }
  if (!o_.dateFirst) {
    key += QLatin1Char('-');
    AppendDayText(key, T, true);
  }
  const double s1 = q * t.cz(), s2 = kind_ == Kind::Sale ? q * salePrice : 0;
  const double nds = o_.vat ? SumNDSInSum(false, kind_ == Kind::Sale ? s2 : s1, t.pnds()) : 0;
  auto [it, created] = rows_.add(key, TRecMarvikSale{});
  TRecMarvikSale& r = it->second;
  // The first line of a row fixes its counterparty and kind; later lines only add figures.
  if (created) {
    r.Code = code;
    r.Dat = std::trunc(T);
    r.DocNom = n;
    r.CodeKl = counterparty;
    r.OperType = kind_ == Kind::Receipt ? 2 : (ret ? 1 : 0);
  }
  if (ret) {
    r.RKol += w;
    r.RSum1 += s1;
    r.RSum2 += s2;
    r.RSumNDS += nds;
  } else {
    r.Kol += w;
    r.Sum1 += s1;
    r.Sum2 += s2;
    r.SumNDS += nds;
  }
  if (LK) {
    // The same way: a counterparty met before takes no text.
    if (!kl_.isDetached()) kl_ = QString();
    kl_.resize(0);
    char b[16];
    kl_ += QLatin1String(b, std::to_chars(b, b + sizeof b, counterparty).ptr - b);
    LK->add(kl_, true);
  }
  return &r;
}

void MakerDocLines::Write(const TextKeyMap<bool>& LT, DelimitedFile& main, DelimitedFile& returns) const {
  for (const auto& [key, r] : rows_) {
    if (!LT.contains(QString::number(r.Code))) continue;
    QString d;
    AppendDayText(d, r.Dat, false);
    const QString nom = QString::number(r.DocNom), sku = QString::number(r.Code);
    // The lead tells four kinds of document apart when number and day agree: 1 sale, 2 buyer
    // return, 3 receipt, 4 supplier return.
    auto outer = [&](const char* lead) { return QString::fromLatin1(lead) + nom + QLatin1Char('-') + d; };
    if (kind_ == Kind::Sale) {
      const int32_t e = o_.employeeIsGroup ? GrupOfKl(r.CodeKl) : KlientDir().MCodeKl(r.CodeKl);
      const QString kl = QString::number(r.CodeKl), emp = QString::number(e);
      // The test also guards the division by Kol. A row holding both sales and returns goes to
      // both files; one whose quantities were cut to 0 goes to neither.
      if (r.Kol > 0)
        main.row({d, outer("1-"), nom, o_.store, sku, FmtNumPoint(1, 3, r.Kol), FmtNumPoint(1, 3, r.Sum2),
                  FmtNumPoint(1, 3, r.Sum2 / r.Kol), kl, emp, QStringLiteral("0"), QStringLiteral("Продажа"), QString()});
      if (r.RKol > 0)
        returns.row({d, outer("2-"), nom, o_.store, sku, FmtNumPoint(1, 3, r.RKol), FmtNumPoint(1, 3, r.RSum2),
                     FmtNumPoint(1, 3, r.RSum2 / r.RKol), kl, emp, QStringLiteral("0")});
    } else {
      if (r.Kol > 0)
        main.row({d, outer("3-"), o_.store, sku, FmtNumPoint(1, 3, r.Kol), FmtNumPoint(1, 2, r.Sum1), nom, QString(),
                  QString()});
      if (r.RKol > 0)
        returns.row({d, outer("4-"), o_.store, sku, FmtNumPoint(1, 3, r.RKol), FmtNumPoint(1, 2, r.RSum1), nom});
    }
  }
}

}  // namespace lmw::maker
