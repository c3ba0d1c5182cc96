/*
 * Turns receipts, transfers, sales, revaluations, payments and acceptance acts into movement rows
 * of one shape: date, number, sums, box counts and two texts of fixed width. A builder sets KDoc,
 * then date and sums, then the codes, and last the texts, which are made from those fields. The
 * variants ending in s and Str start from the full row of the k builder and replace what differs.
 * GetSum1, GetSum2, GetComment and TestPlata later read the row by KDoc, so each kind must keep
 * its amount in the field they expect.
 */
#include "model/reports/MovA.h"

#include <cmath>
#include <utility>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "model/clients/KlientLookup.h"

namespace lmw {

namespace {

QString num(int32_t n) { return QString::number(n); }
// Quantities: width 1 for document rows, 5 for line rows.
QString qty(double kol, int w) { return FmtKolType(w, 2, QStringLiteral("f"), kol); }
QString pad(const QString& s) { return PadCut(s, TMovA::kTextWidth); }
QString pad(QString&& s) { return PadCut(std::move(s), TMovA::kTextWidth); }

const QString kReceipt = QStringLiteral("пр.нк. N ");
const QString kSale = QStringLiteral("расх.нк. N ");
const QString kReval = QStringLiteral("акт переоц. N ");
const QString kMovASep = QStringLiteral(" / ");

}  // namespace

// The result has exactly W characters: a longer text loses its end, a shorter one gets trailing
// spaces.
QString PadCut(const QString& s, int W) {
  if (s.size() >= W) return s.left(W);
  // One text of the full width: every row of a card pads two.
  QString out;
  out.reserve(W);
  out.append(s);
  out.resize(W, QLatin1Char(' '));
  return out;
}

// For temporaries: the text is cut or filled in its own buffer, without building a second one.
QString PadCut(QString&& s, int W) {
  if (s.size() >= W) {
    s.truncate(W);
  } else {
    s.resize(W, QLatin1Char(' '));
  }
  // A named rvalue reference is an lvalue in expressions, so the explicit move hands the buffer
  // on.
  return std::move(s);
}

// Also sets NDoc, which the texts print, so builders call it before they make a comment.
void TMovA::SetDate(uint8_t day, uint8_t month, uint8_t year, int32_t number) {
  d = day;
  m = month;
  g = year;
  dt = DMYToPackDate(day, month, year);
  NDoc = number;
}

void TMovA::SetSums(double s1, double s2, double s3, double s4, double kol, int32_t b1, int32_t b2, int32_t b3) {
  Sum1 = StoreReal48(s1);
  Sum2 = StoreReal48(s2);
  Sum3 = StoreReal48(s3);
  Sum4 = StoreReal48(s4);
  Kol = StoreReal48(kol);
  Box1 = b1;
  Box2 = b2;
  Box3 = b3;
  const auto& k = globals().BoxKinds;
  // Box counts times the prices in force now: 2 boxes at 10 and 1 at 5 give 25. The row keeps this
  // sum if the prices change later.
  SumBox = StoreReal48(b1 * k[0].Price + b2 * k[1].Price + b3 * k[2].Price);
}

TMovA TMovA::Create01k(const Prihod_1& h, double Sum1, double Sum2, double Sum3, double Sum4, double Kol, int32_t Box1,
                       int32_t Box2, int32_t Box3) {
  TMovA r;
  r.KDoc = KReceipt;
  r.SetDate(h.d(), h.m(), h.g(), h.n());
  r.SetSums(Sum1, Sum2, Sum3, Sum4, Kol, Box1, Box2, Box3);
  r.CodeKl = h.k_p();
  r.ValK = h.kurs();
  r.KName = h.h();
  const QString note = h.prim();
  // The row carries two codes: KName is the one Name shows, and CodeKl is the one shown in the
  // comment. A note follows the name after a slash and is the first to be cut when the width runs
  // out.
  r.Name = pad(note.isEmpty() ? NameKl(r.KName, false) : NameKl(r.KName, false) + QLatin1Char('/') + note);
  r.Comment = pad(kReceipt + num(r.NDoc) + kMovASep + qty(r.Kol, 1) + kMovASep + NameKl(r.CodeKl, false));
  return r;
}

TMovA TMovA::Create01s(const Prihod_1& h, double Sum1, double Sum2, double Sum3, double Sum4, double Kol, int32_t Box1,
                       int32_t Box2, int32_t Box3) {
  TMovA r = Create01k(h, Sum1, Sum2, Sum3, Sum4, Kol, Box1, Box2, Box3);
  // The row is turned to the other side: KName takes CodeKl, so Name has to be built again. The
  // comment is rebuilt without that counterparty, which would otherwise appear twice.
  r.KName = r.CodeKl;
  r.Name = pad(NameKl(r.KName, false));
  r.Comment = pad(kReceipt + num(r.NDoc) + kMovASep + qty(r.Kol, 1));
  return r;
}

TMovA TMovA::Create01Str(const Prihod_2& t, const Prihod_1& h, double Cen) {
  // The line's amount goes to Sum2, the field GetSum2 returns for a receipt: price 12.5 and
  // quantity 4 give 50.
  TMovA r = Create01k(h, 0, Cen * t.kol(), 0, 0, t.kol(), t.box1(), t.box2(), t.box3());
  r.Name = pad(t.name());
  r.Comment = pad(kReceipt + num(r.NDoc) + kMovASep + qty(r.Kol, 5));
  return r;
}

TMovA TMovA::Create02(const Vdok_1& v, double Sum1, double Sum2, double Sum3, double Sum4, double Kol, uint8_t KodPI,
                      int32_t Box1, int32_t Box2, int32_t Box3) {
  TMovA r;
  r.KDoc = KTransfer;
  r.SetDate(v.d(), v.m(), v.g(), v.n());
  r.SetSums(Sum1, Sum2, Sum3, Sum4, Kol, Box1, Box2, Box3);
  r.KodPI = KodPI;
  r.ValK = v.kurs();
  // With discounts in use the names show the sums before the discount.
  const bool proc = globals().FlagProc;
  const QString s1 = proc ? FormatFixed(12, 2, r.Sum1, FmtSetPoint()) : QStringLiteral(" ");
  const QString s3 = proc ? FormatFixed(12, 2, r.Sum3, FmtSetPoint()) : QStringLiteral(" ");
  const QString n = num(r.NDoc);
  // KodPI picks the side of the transfer. 1 is the outgoing side, with hp() and Sum1, 2 the
  // incoming side, with hi() and Sum3, and 0 an internal revaluation without a sum in the name.
  // With another value the codes and texts keep their defaults, but the sums are set.
  switch (KodPI) {
    case 0:
      r.KName = v.hi();
      r.Name = pad(NameKl(r.KName, false));
      r.Comment = pad(QStringLiteral("акт внутренней переоценки N ") + n);
      break;
    case 1:
      r.KName = v.hp();
      r.Name = pad(NameKl(r.KName, false) + QLatin1Char(' ') + s1);
      r.Comment = pad(QStringLiteral("внутренняя накладная (расход) N ") + n);
      break;
    case 2:
      r.KName = v.hi();
      r.Name = pad(NameKl(r.KName, false) + QLatin1Char(' ') + s3);
      r.Comment = pad(QStringLiteral("внутренняя накладная (приход) N ") + n);
      break;
    default: break;
  }
  // Must stay after s1 and s3 are formatted, or the names would show reduced sums. p() is a
  // percentage: 0 leaves Sum1 and Sum3 as they are, 100 makes them zero. Sum2 and Sum4 are not
  // reduced.
  if (proc) {
    const double k = 1 - v.p() / 100;
    r.Sum1 = StoreReal48(r.Sum1 * k);
    r.Sum3 = StoreReal48(r.Sum3 * k);
  }
  return r;
}

// Reads NDoc and CodeKl of the row, so both must be set before the call. For document 15, invoice
// number 7 and kol "3" it gives "расх.нк. N 15(7) 3" with FlagSF and "расх.нк. N 15 / 3" without.
QString TMovA::SaleComment(const Naklad_1& n, const QString& kol, bool FlagSF, bool withClient) const {
  const QString head = kSale + num(NDoc);
  if (FlagSF) {
    const QString s = head + QLatin1Char('(') + num(n.dop_sf_n()) + QStringLiteral(") ") + kol;
    return withClient ? s + QStringLiteral(" /") + NameKl(CodeKl, false) : s;
  }
  const QString s = head + kMovASep + kol;
  return withClient ? s + kMovASep + NameKl(CodeKl, false) : s;
}

TMovA TMovA::Create03k(const Naklad_1& n, double Sum1, double Sum2, double Sum3, double Sum4, double Kol, int32_t Box1,
                       int32_t Box2, int32_t Box3, bool FlagSF) {
  TMovA r;
  r.KDoc = KSale;
  r.SetDate(n.d(), n.m(), n.g(), n.n());
  r.SetSums(Sum1, Sum2, Sum3, Sum4, Kol, Box1, Box2, Box3);
  r.CodeKl = n.kod();
  r.ValK = n.kurs();
  r.DopNom1 = n.dop_n();
  r.DopNom2 = n.dop_na();
  r.NomSF = n.dop_sf_n();
  r.KName = n.h();
  // The name has priority over prim, and prim over prim2: once kTextWidth characters are used,
  // later parts fall away.
  QString name = NameKl(r.KName, false).left(kTextWidth);
  if (!n.prim().isEmpty()) name = (name + QLatin1Char('/') + n.prim()).left(kTextWidth);
  if (!n.prim2().isEmpty()) name = (name + QLatin1Char('/') + n.prim2()).left(kTextWidth);
  r.Name = pad(name);
  r.Comment = pad(r.SaleComment(n, qty(r.Kol, 1), FlagSF, true));
  return r;
}

TMovA TMovA::Create03s(const Naklad_1& n, double Sum1, double Sum2, double Sum3, double Sum4, double Kol, int32_t Box1,
                       int32_t Box2, int32_t Box3, bool FlagSF) {
  TMovA r = Create03k(n, Sum1, Sum2, Sum3, Sum4, Kol, Box1, Box2, Box3, FlagSF);
  r.KName = r.CodeKl;
  r.Name = pad(NameKl(r.KName, false));
  // The client now stands in Name, so the comment is made without it.
  r.Comment = pad(r.SaleComment(n, qty(r.Kol, 1), FlagSF, false));
  return r;
}

TMovA TMovA::Create03Str(const Prihod_2& t, const Naklad_1& n, double Cen, bool FlagSF) {
  // A sale keeps its amount in Sum3, which GetSum1 and TestPlata read. The line's price times
  // quantity therefore goes there and the other sums stay 0.
  TMovA r = Create03k(n, 0, 0, Cen * t.kol(), 0, t.kol(), t.box1(), t.box2(), t.box3(), FlagSF);
  r.Name = pad(t.name());
  r.Comment = pad(r.SaleComment(n, qty(r.Kol, 5), FlagSF, false));
  return r;
}

TMovA TMovA::Create04k(const Prihod_1& h, double Sum1, double Sum2, double Sum3, double Sum4, double Kol, int32_t Box1,
                       int32_t Box2, int32_t Box3) {
  TMovA r;
  r.KDoc = KRevaluation;
  r.SetDate(h.d(), h.m(), h.g(), h.n());
  r.SetSums(Sum1, Sum2, Sum3, Sum4, Kol, Box1, Box2, Box3);
  r.CodeKl = h.k_p();
  r.ValK = h.kurs();
  r.KName = h.h();
  r.Name = pad(NameKl(r.KName, false));
  r.Comment = pad(kReval + num(r.NDoc) + kMovASep + NameKl(r.CodeKl, false));
  return r;
}

TMovA TMovA::Create04s(const Prihod_1& h, double Sum1, double Sum2, double Sum3, double Sum4, double Kol, int32_t Box1,
                       int32_t Box2, int32_t Box3) {
  TMovA r = Create04k(h, Sum1, Sum2, Sum3, Sum4, Kol, Box1, Box2, Box3);
  r.KName = r.CodeKl;
  r.Name = pad(NameKl(r.KName, false));
  r.Comment = pad(kReval + num(r.NDoc));
  return r;
}

TMovA TMovA::Create04Str(const Prihod_2& t, const Prihod_1& h, double CenOld, double CenNew) {
  // Sum2 holds the old value and Sum3 the new one: 5 pieces going from 10 to 12 give 50 and 60,
  // and GetSum2 returns the difference, 10.
  TMovA r = Create04k(h, 0, CenOld * t.kol(), CenNew * t.kol(), 0, t.kol(), t.box1(), t.box2(), t.box3());
  r.Name = pad(t.name());
  r.Comment = pad(kReval + num(r.NDoc) + kMovASep + qty(r.Kol, 5));
  return r;
}

TMovA TMovA::Create05(const TAccountRec& a, uint8_t KodPI, double A, double B) {
  TMovA r;
  r.KDoc = KMoney;
  r.SetDate(a.d(), a.m(), a.g(), a.n());
  // All four sums carry the payment, so a reader of any of them gets the amount. Quantity and
  // boxes are 0.
  r.SetSums(a.Sum(), a.Sum(), a.Sum(), a.Sum(), 0, 0, 0, 0);
  r.ValK = 1;
  r.KodPI = KodPI;
  r.DopNom1 = a.DNom();
  r.DopNom2 = a.DocNom();
  int32_t other = 0;
  // KodPI tells from which side the payment is seen: that side's code becomes KName and the
  // opposite one goes to the comment. With any other value KName keeps its default and the comment
  // looks up code 0.
  if (KodPI == 1) {
    r.KName = a.KodP();
    other = a.KodI();
  } else if (KodPI == 2) {
    r.KName = a.KodI();
    other = a.KodP();
  }
  // Both texts are built in one each: a card makes them for every operation.
  QString name;
  name.reserve(kTextWidth + 8);
  // The view may point into a temporary returned by NameKl, so it is used up within this
  // statement. Kept in a variable, it could be left dangling. The name gets at most 20 characters
  // so that the payment's own comment has room.
  name.append(QStringView(NameKl(r.KName, false)).left(20)).append(kMovASep).append(a.Coment());
  r.Name = pad(std::move(name));
  QString comment;
  comment.reserve(kTextWidth + 8);
  comment.append(QStringLiteral("док.N ")).append(num(a.DNom())).append(kMovASep).append(NameKl(other, false));
  // B and A are added only when B is not zero, with B first.
  if (std::fabs(B) > 1e-12)
    comment.append(QLatin1Char('/'))
        .append(FmtNumDash(3, 2, B))
        .append(QLatin1Char('/'))
        .append(FmtNumDash(3, 2, A))
        .append(QLatin1Char('/'));
  r.Comment = pad(std::move(comment));
  return r;
}

TMovA TMovA::Create08(const Work_1& w, double Sum1, double Sum2, double Sum3, double Sum4, double Kol, uint8_t KodPI,
                      int32_t Box1, int32_t Box2, int32_t Box3) {
  TMovA r;
  r.KDoc = KAcceptance;
  r.SetDate(w.d(), w.m(), w.g(), w.n());
  r.SetSums(Sum1, Sum2, Sum3, Sum4, Kol, Box1, Box2, Box3);
  r.KodPI = KodPI;
  r.ValK = w.kurs();
  const QString n = num(r.NDoc);
  static const QString kAct = QStringLiteral("приемо-сдаточный акт ");
  switch (KodPI) {
    case 0:
      r.KName = w.hi();
      r.Comment = pad(kAct + QStringLiteral("N ") + n);
      break;
    case 1:
      r.KName = w.hp();
      r.Comment = pad(kAct + QStringLiteral("(расход) N ") + n);
      break;
    case 2:
      r.KName = w.hi();
      r.Comment = pad(kAct + QStringLiteral("(приход) N ") + n);
      break;
    // No side was chosen, so there is no KName to look up, and the row goes back without texts but
    // with its date and sums.
    default: return r;
  }
  r.Name = pad(NameKl(r.KName, false));
  return r;
}

QString TMovA::GetComment(bool FlagSF) const {
  QString s;
  switch (KDoc) {
    case KReceipt:
    case KTransfer:
    case KRevaluation:
    case KAcceptance: s = QStringLiteral("Накладная N ") + num(NDoc); break;
    case KSale:
      s = FlagSF ? QStringLiteral("Счет-фактура N ") + num(NomSF) : QStringLiteral("Накладная N ") + num(NDoc);
      break;
    // DopNom2, the payment's DocNom, is preferred when positive. With DopNom2 0 and DopNom1 31 the
    // text shows 31.
    case KMoney: s = QStringLiteral("Поступление(выплата) денег N ") + num(DopNom2 > 0 ? DopNom2 : DopNom1); break;
    default: break;
  }
  return PadCut(s, kCommentWidth);
}

// GetSum1 and GetSum2 split a row between two columns, and at most one of them is not zero for a
// given row. Sales and payments with KodPI 2 come here; transfers and acceptance acts give 0 in
// both.
double TMovA::GetSum1() const {
  if (KDoc == KSale) return Sum3;
  if (KDoc == KMoney && KodPI == 2) return Sum1;
  return 0;
}

double TMovA::GetSum2() const {
  if (KDoc == KReceipt) return Sum2;
  // Negative when the revaluation lowers the value.
  if (KDoc == KRevaluation) return StoreReal48(Sum3 - Sum2);
  if (KDoc == KMoney && KodPI == 1) return Sum1;
  return 0;
}

// Rows other than sales count as settled. For a sale the tolerance lies below one hundredth: 100
// against 99.995 passes, 100 against 99.99 does not. The difference is taken without sign, so an
// overpaid sale fails as well.
bool TMovA::TestPlata() const { return KDoc != KSale || std::fabs(Sum3 - Plata) < 0.009; }

}  // namespace lmw
