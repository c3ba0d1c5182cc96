// The record writers of the transfer files: each writes whole lines into
// the files the run keeps open.
#include <QFile>
#include <charconv>
#include <cerrno>
#include <cmath>

#include "base/CodePage.h"
#include "base/DateTime.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "base/StrUtils.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "exchange/files/accounting/ExpBuh.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "store/NamedLists.h"
#include "store/RecordsClient.h"
#include "store/RecordsDocs.h"

namespace lmw::exchange {

namespace buhfmt {

namespace {
// k decimals of x, "." as the separator, padded with blanks to width.
QString fixedText(double x, int k, int width) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, qMax(0, k));
  const int n = int(r.ptr - buf);
  if (r.ec != std::errc()) return QString::number(x, 'f', qMax(0, k)).rightJustified(width, QLatin1Char(' '));
  QString out;
  out.reserve(qMax(n, width));
  for (int i = n; i < width; ++i) out += QLatin1Char(' ');
  out += QLatin1String(buf, n);
  return out;
}
}  // namespace

QString Fixed(int k, double x) { return fixedText(RoundDig(k, x) + 0.0, k, 0); }  // + 0.0: no "-0"
QString Fixed4(int k, double x) { return fixedText(RoundDig(k, x) + 0.0, k, 4); }
QString Dec2(double x) { return fixedText(x, 2, 4); }
QString Dec4(double x) { return fixedText(x, 4, 6); }
// "dd.MM.yy" from the date alone: the date-time formatting would look the
// time zone up for every date.
QString Date(TDateTime t) {
  const QDate d = toQDate(t);
  auto two = [](int v) { return QString::number(v % 100).rightJustified(2, QLatin1Char('0')); };
  return two(d.day()) + QLatin1Char('.') + two(d.month()) + QLatin1Char('.') + two(d.year());
}
TDateTime dateOf(int d, int m, int g) { return EncodeDateSafe(d, m, g); }
QString BangToBlank(const QString& s) {
  QString r = s.left(255);
  r.replace(QLatin1Char('!'), QLatin1Char(' '));
  return r;
}

}  // namespace buhfmt

using namespace buhfmt;

namespace {

const QString kBang = QStringLiteral("!!");
QString noQuotes(QString s) { return s.replace(QLatin1Char('"'), QLatin1Char(' ')); }
QString quoted(const QString& s) { return QLatin1Char('"') + noQuotes(s) + QLatin1Char('"'); }
QString unitOrPiece(const QString& u) { return u.isEmpty() ? QStringLiteral("шт.") : u; }
// The six amounts of a block layout's goods line.
QString sixAmounts(double kol, double cen, double sum, double nds, double nsp, double pnds) {
  return QStringList{Dec2(kol), Dec2(cen), Dec2(sum), Dec2(nds), Dec2(nsp), Dec2(pnds)}.join(kBang);
}
// The VAT of quantity x price, the product first kept as the store keeps a
// real.
double vatOf(double kol, double cen, double pnds) { return SumNDSInSum(false, StoreReal48(kol * cen), pnds); }

}  // namespace

const TExpBuh7::KlValues& TExpBuh7::kl(int32_t code) {
  auto it = klCache_.find(code);
  if (it != klCache_.end()) return it->second;
  Pk card;
  AttrKS(code, card);
  KlValues v{NameKl(code, false), InnKS(code),        KppKS2(code),    KlientDir().AdresKS(code),
             card.UID().trimmed(), card.FullName().trimmed(), card.name()};
  return klCache_.emplace(code, std::move(v)).first->second;
}

QString TExpBuh7::SelectCodeKl(int32_t Code) const {
  if (opt.UniverCode) {
    const QString uid = const_cast<TExpBuh7*>(this)->kl(Code).uid;
    if (!uid.isEmpty()) return uid;
  }
  return QString::number(Code);
}

QString TExpBuh7::suffix() const {
  const QString t = opt.DopSt.trimmed();
  return t.isEmpty() ? QString() : QLatin1Char('-') + t;
}

QString TExpBuh7::num2007(int m, int32_t n) const { return globals().BaseName + n2(m) + QLatin1Char('-') + n2(n); }

void TExpBuh7::line(BuhFile f, const QString& text) {
  QFile* file = files_[size_t(f)].get();
  if (!file) throw fs::IoError(QStringLiteral("Запись файла"), BuhFileName(f), 0);
  const QByteArray b = cp::toCp1251(text) + "\r\n";
  if (file->write(b) != b.size())
    throw fs::IoError(QStringLiteral("Запись файла"), file->fileName(), errno);
}

// ---- block layouts ----

namespace {
QString headerLine(const TBuhOptions& o, const QString& Name, TDateTime Dt, int32_t Nom, const QString& INN,
                   const QString& KPP, const QString& Adres, int32_t RealNom, int32_t NomSF, const QString& Prim) {
  QStringList f{BangToBlank(Name), Date(Dt),
                o.MainN ? n2(RealNom) : n2(Nom) + QLatin1Char('-') + Date(Dt).left(5), BangToBlank(INN),
                BangToBlank(KPP), BangToBlank(Adres)};
  if (o.NomSF) f << n2(NomSF);
  if (o.Prim) f << BangToBlank(Prim.trimmed());
  return f.join(kBang);
}
}  // namespace

void TExpBuh7::GenZag(const QString& Name, TDateTime Dt, int32_t Nom, const QString& INN, const QString& KPP,
                      const QString& Adres, int32_t RealNom, int32_t NomSF, const QString& Prim) {
  line(fTrans, QStringLiteral("ШАПКА"));
  line(fTrans, headerLine(opt, Name, Dt, Nom, INN, KPP, Adres, RealNom, NomSF, Prim));
  line(fTrans, QStringLiteral("ТАБЛИЧНАЯ ЧАСТЬ"));
}

void TExpBuh7::GenZag2014(const QString& Name, TDateTime Dt, int32_t Nom, const QString& INN, const QString& KPP,
                          const QString& Adres, int32_t RealNom, int32_t NomSF, const QString& Prim, int32_t KlCode) {
  line(f2014, QStringLiteral("ШАПКА"));
  line(f2014, headerLine(opt, Name, Dt, Nom, INN, KPP, Adres, RealNom, NomSF, Prim) + kBang + SelectCodeKl(KlCode));
  line(f2014, QStringLiteral("ТАБЛИЧНАЯ ЧАСТЬ"));
}

void TExpBuh7::GenZag2016(const QString& Name, TDateTime Dt, int32_t Nom, QString INN, QString KPP,
                          const QString& Adres, int32_t RealNom, int32_t NomSF, const QString& Prim, int32_t Kod,
                          int32_t DopNom) {
  if (globals().ConfigCode == QStringLiteral("Varnet")) {
    INN = INN.trimmed();
    KPP = KPP.trimmed();
    const bool digits = IsAllDigits(INN) && IsAllDigits(KPP);
    const bool ok = digits && ((INN.size() == 10 && KPP.size() == 9) || (INN.size() == 12 && KPP.isEmpty()));
    if (!ok && innListLive_) ListProtINN.insert(n2(Kod));
  }
  QString h = headerLine(opt, Name, Dt, Nom, INN, KPP, Adres, RealNom, NomSF, Prim);
  if (DopNom > 0 && opt.UseKSF) h += kBang + QStringLiteral("КСФ") + kBang + n2(opt.FindSF ? GetInfoSF(DopNom) : DopNom);
  line(f2016, QStringLiteral("ШАПКА"));
  line(f2016, h);
  line(f2016, QStringLiteral("ТАБЛИЧНАЯ ЧАСТЬ"));
}

namespace {
QString goodsLine(const QString& name, const QString& country, double kol, double cen, double sum, double nds,
                  double nsp, double pnds, const QString& gtd) {
  return BangToBlank(TrimStrMode(name, 5)) + kBang + sixAmounts(kol, cen, sum, nds, nsp, pnds) + kBang +
         BangToBlank(country) + kBang + BangToBlank(gtd);
}
}  // namespace

void TExpBuh7::GenStr(const QString& name, const QString& country, double kol, double cen, double sum, double nds,
                      double nsp, double pnds, const QString& gtd) {
  line(fTrans, goodsLine(name, country, kol, cen, sum, nds, nsp, pnds, gtd));
}

void TExpBuh7::GenStr2014(const QString& name, const QString& country, double kol, double cen, double sum,
                          double nds, double nsp, double pnds, const QString& gtd) {
  line(f2014, goodsLine(name, country, kol, cen, sum, nds, nsp, pnds, gtd));
}

void TExpBuh7::GenStr2016(const QString& name, const QString& country, double kol, double cen, double sum,
                          double nds, double nsp, double pnds, const QString& gtd, int32_t code, const QString& unit) {
  QString nm = name;
  if (opt.ReplaceName) {
    const QString r = GetReplaceName(code);
    if (!r.trimmed().isEmpty()) nm = r;
  }
  line(f2016, goodsLine(nm, country, kol, cen, sum, nds, nsp, pnds, gtd) + kBang + n2(code) + kBang +
                  BangToBlank(unit.trimmed()));
}

void TExpBuh7::GenStr2006(const QString& tag, int32_t code, TDateTime dt, int32_t nom, int32_t i1, int32_t i2,
                          const std::array<double, 7>& sums) {
  const KlValues& card = kl(code);
  QStringList f{tag, SelectCodeKl(code), n2(nom) + QLatin1Char('/') + n2(toQDate(dt).month()), n2(i1), n2(i2),
                Date(dt)};
  for (double s : sums) f << Dec4(std::fabs(s));
  f << (card.fullName.isEmpty() ? card.cardName.left(100).trimmed() : card.fullName) << card.inn.trimmed()
    << card.kpp.trimmed() << card.cardName.trimmed();
  line(f2006, f.join(QLatin1Char(';')));
}

// ---- tagged layouts ----

namespace {
QString semi(const QStringList& f) { return f.join(QLatin1Char(';')) + QLatin1Char(';'); }
}  // namespace

void TExpBuh7::GenZag2007P(const Prihod_1& Rec, bool FlagReturn2) {
  const TDateTime D = dateOf(Rec.d(), Rec.m(), Rec.g());
  const QString code = SelectCodeKl(Rec.k_p()), name = kl(Rec.k_p()).name;
  QString rec;
  if (!FlagReturn2) {
    const TDateTime sf = Rec.sf_time() == 0 ? D : Rec.sf_time();
    rec = semi({QStringLiteral("ПТ"), Date(D), num2007(Rec.m(), Rec.n()), code, name, n2(Rec.dop_sf_n()), Date(sf)});
  } else {
    rec = semi({QStringLiteral("РТ"), Date(D), num2007(Rec.m(), Rec.n()) + suffix(), code, name, n2(Rec.dop_sf_n())});
  }
  line(f2007, rec);
  line(f2013, rec);
}

void TExpBuh7::GenZag2007R(const Naklad_1& Rec, bool FlagReturn, bool FlagReturn2) {
  const QString D = Date(dateOf(Rec.d(), Rec.m(), Rec.g()));
  const QString num = num2007(Rec.m(), Rec.n());
  const QString code = SelectCodeKl(Rec.kod()), name = kl(Rec.kod()).name, sf = n2(Rec.dop_sf_n());
  if (FlagReturn) {
    const QString rtv = semi({QStringLiteral("РТВ"), D, num, code, name, sf});
    if (Rec.dop_na() >= 1 && opt.UseKSF) {
      const int32_t na = opt.FindSF ? GetInfoSF(Rec.dop_na()) : Rec.dop_na();
      line(f2007, semi({QStringLiteral("КСФ"), D, num, code, name, sf, n2(na)}));
    } else {
      line(f2007, rtv);
    }
    line(f2013, rtv);
  }
  if (FlagReturn2) {
    // The date ends the record without a separator after it.
    const QString pt = semi({QStringLiteral("ПТ"), D, num + suffix(), code, name, sf}) + D;
    line(f2007, pt);
    line(f2013, pt);
  }
  if (!FlagReturn && !FlagReturn2) {
    const QString rt = semi({QStringLiteral("РТ"), D, num, code, name, sf});
    line(f2007, rt);
    line(f2013, rt);
  }
}

void TExpBuh7::GenZag2007V(const Vdok_1& Rec, int Code) {
  const QString D = Date(dateOf(Rec.d(), Rec.m(), Rec.g()));
  const QString num = QLatin1Char('V') + n2(Rec.m()) + QLatin1Char('-') + n2(Rec.n());
  const int32_t sh = Code == 1 ? Rec.hi() : Rec.hp();
  line(f2007, semi({Code == 1 ? QStringLiteral("ВПТ") : QStringLiteral("ВРТ"), D, num, n2(sh), kl(sh).name}));
}

void TExpBuh7::GenZag2007W(const Work_1& Rec) {
  const QString D = Date(dateOf(Rec.d(), Rec.m(), Rec.g()));
  const QString num = QLatin1Char('W') + n2(Rec.m()) + QLatin1Char('-') + n2(Rec.n());
  line(f2007, semi({QStringLiteral("ПСА"), D, num, n2(Rec.hi()), kl(Rec.hi()).name, n2(Rec.hp()),
                    kl(Rec.hp()).name}));
}

void TExpBuh7::GenStrT2007(const QString& name, const QString& unit, double code, double kol, double cen,
                           double pnds, const Prihod_2& tl) {
  const int dk = globals().DigitsKol, dc = globals().DigCen;
  const QStringList head{QStringLiteral("Т"), Fixed(0, code), name, unitOrPiece(unit), Fixed4(dk, kol), Fixed(dc, cen),
                         Fixed(0, pnds), Fixed(dc, vatOf(kol, cen, pnds))};
  line(f2007, semi(head) + tl.prim().trimmed() + QLatin1Char(';'));
  QString facet = semi(head) + n2(tl.sub_gr()) + QLatin1Char(';');
  const int sg = tl.sub_gr();
  if (sg >= 1 && sg <= 200) {
    const NamedLists& nl = namedLists();
    facet += semi({nl.FacetNames[size_t(sg - 1)].Name(), nl.FacetINN[size_t(sg - 1)].StINN(),
                   nl.FacetINN[size_t(sg - 1)].StAdres()});
  } else {
    facet += QStringLiteral(";;;");
  }
  line(f2013, facet);
}

void TExpBuh7::GenStrTW2007(const QString& name, const QString& unit, double code, double kol, double cen,
                            double pnds) {
  const int dk = globals().DigitsKol, dc = globals().DigCen;
  line(f2007, semi({QStringLiteral("ГП"), Fixed(0, code), name, unitOrPiece(unit), Fixed4(dk, kol), Fixed(dc, cen),
                    Fixed(0, pnds), Fixed(dc, vatOf(kol, cen, pnds))}));
}

// ---- quoted layout ----

namespace {
QString comma(const QStringList& f) { return f.join(QLatin1Char(',')) + QLatin1Char(','); }
}  // namespace

void TExpBuh7::GenZag2008P(const Prihod_1& Rec) {
  const TDateTime D = dateOf(Rec.d(), Rec.m(), Rec.g());
  const TDateTime sf = Rec.sf_time() == 0 ? D : Rec.sf_time();
  line(f2008, comma({quoted(QStringLiteral("ПТ")), Date(D), quoted(n2(Rec.m()) + QLatin1Char('-') + n2(Rec.n())),
                     SelectCodeKl(Rec.k_p()), quoted(kl(Rec.k_p()).name), n2(Rec.dop_sf_n()), Date(sf)}));
}

void TExpBuh7::GenZag2008R(const Naklad_1& Rec) {
  const TDateTime D = dateOf(Rec.d(), Rec.m(), Rec.g());
  line(f2008, comma({quoted(QStringLiteral("РТ")), Date(D), quoted(n2(Rec.m()) + QLatin1Char('-') + n2(Rec.n())),
                     SelectCodeKl(Rec.kod()), quoted(kl(Rec.kod()).name), n2(Rec.dop_sf_n())}));
}

void TExpBuh7::GenStrT2008(const QString& name, const QString& unit, double code, double kol, double cen,
                           double pnds) {
  const int dk = globals().DigitsKol, dc = globals().DigCen;
  line(f2008, comma({quoted(QStringLiteral("Т")), Fixed(0, code), quoted(name), quoted(unitOrPiece(unit)),
                     Fixed4(dk, kol), Fixed(dc, cen), Fixed(0, pnds), Fixed(dc, vatOf(kol, cen, pnds))}));
}

// ---- lines lists ----

namespace {
QString listLine(int d, int m, int g, int32_t n, int32_t kl, double code, double kol, double cen, double pnds) {
  const int dk = globals().DigitsKol, dc = globals().DigCen;
  return QStringList{Date(dateOf(d, m, g)), n2(m) + QLatin1Char('-') + n2(n), n2(kl), Fixed(0, code), Fixed4(dk, kol),
                     Fixed(dc, kol * cen), Fixed(0, pnds)}
      .join(QStringLiteral("@@@"));
}
}  // namespace

void TExpBuh7::GenStrTP2007(const Prihod_1& Rec, double code, double kol, double cen, double pnds) {
  line(f2007P, listLine(Rec.d(), Rec.m(), Rec.g(), Rec.n(), Rec.k_p(), code, kol, cen, pnds));
}

void TExpBuh7::GenStrTR2007(const Naklad_1& Rec, double code, double kol, double cen, double pnds) {
  line(f2007R, listLine(Rec.d(), Rec.m(), Rec.g(), Rec.n(), Rec.kod(), code, kol, cen, pnds));
}

}  // namespace lmw::exchange
