// The record writers of the transfer files: each writes whole lines into
// the files the run keeps open.
#include <QFile>
#include <charconv>
#include <string>
#include <string_view>
#include <cerrno>
#include <cmath>

#include "base/CodePage.h"
#include "base/DateTime.h"
#include "base/FixedChars.h"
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
  const auto r = FixedChars(buf, buf + sizeof buf, x, qMax(0, k));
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
// The VAT of quantity x price, the product first kept as the store keeps a
// real.
double vatOf(double kol, double cen, double pnds) { return SumNDSInSum(false, StoreReal48(kol * cen), pnds); }

// A line of a goods list built straight as Windows-1251 bytes into one kept
// buffer: a period's goods lines run to millions, and a text per field cost
// many times the export's own reading and writing. The pieces give the same
// bytes as the text helpers above.
class Bytes {
 public:
  std::string s;
  void clear() { s.clear(); }
  Bytes& lit(std::string_view v) {
    s.append(v);
    return *this;
  }
  Bytes& ch(char c) {
    s.push_back(c);
    return *this;
  }
  Bytes& text(QStringView v) {
    const size_t at = s.size();
    s.resize(at + size_t(v.size()));
    cp::toCp1251(v, s.data() + at);
    return *this;
  }
  // The text with one byte put for another ('!' and '"' are single bytes of
  // the code page that no other character takes).
  Bytes& textWith(QStringView v, char from, char to) {
    const size_t at = s.size();
    text(v);
    for (size_t i = at; i < s.size(); ++i)
      if (s[i] == from) s[i] = to;
    return *this;
  }
  Bytes& bangless(QStringView v) { return textWith(v.left(255), '!', ' '); }  // BangToBlank
  Bytes& quoted(QStringView v) { return ch('"').textWith(v, '"', ' ').ch('"'); }
  Bytes& num(qint64 v) {
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    s.append(b, size_t(r.ptr - b));
    return *this;
  }
  // x with k decimals, padded with blanks to width (fixedText).
  Bytes& fixed(double x, int k, int width) {
    char b[64];
    const auto r = FixedChars(b, b + sizeof b, x, qMax(0, k));
    if (r.ec != std::errc()) return text(QString::number(x, 'f', qMax(0, k)).rightJustified(width, QLatin1Char(' ')));
    const int n = int(r.ptr - b);
    if (n < width) s.append(size_t(width - n), ' ');
    s.append(b, size_t(n));
    return *this;
  }
  Bytes& rounded(int k, double x, int width = 0) { return fixed(RoundDig(k, x) + 0.0, k, width); }  // Fixed, Fixed4
  Bytes& dec2(double x) { return fixed(x, 2, 4); }
  // "dd.MM.yy" (Date).
  Bytes& date(TDateTime t) {
    const QDate d = toQDate(t);
    const int parts[3] = {d.day(), d.month(), d.year()};
    for (int i = 0; i < 3; ++i) {
      const int v = parts[i];
      if (i) ch('.');
      if (v >= 0)
        ch(char('0' + v % 100 / 10)).ch(char('0' + v % 10));
      else
        text(QString::number(v % 100).rightJustified(2, QLatin1Char('0')));
    }
    return *this;
  }
};

// One builder for all lines of a run (the writers run on one thread).
Bytes& freshLine() {
  thread_local Bytes b;
  b.clear();
  return b;
}

const std::string& cp1251(const char16_t* t, std::string& keep) {
  if (keep.empty()) keep = cp::toCp1251(QString::fromUtf16(t)).toStdString();
  return keep;
}
const std::string& tagT() {
  static std::string k;
  return cp1251(u"Т", k);
}
const std::string& pieceUnit() {
  static std::string k;
  return cp1251(u"шт.", k);
}

// The block layouts' goods line: name, six amounts, country and customs
// number, "!!" between them.
void goodsBytes(Bytes& b, QStringView name, QStringView country, double kol, double cen, double sum, double nds,
                double nsp, double pnds, QStringView gtd) {
  b.bangless(name);
  for (double v : {kol, cen, sum, nds, nsp, pnds}) b.lit("!!").dec2(v);
  b.lit("!!").bangless(country).lit("!!").bangless(gtd);
}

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

void TExpBuh7::lineBytes(BuhFile f, std::string_view bytes) {
  if (!files_[size_t(f)]) throw fs::IoError(QStringLiteral("Запись файла"), BuhFileName(f), 0);
  std::string& b = out_[size_t(f)];
  b.append(bytes).append("\r\n", 2);
  if (b.size() >= (size_t(1) << 16)) flushOne(size_t(f));
}

void TExpBuh7::line(BuhFile f, const QString& text) {
  const QByteArray b = cp::toCp1251(text);
  lineBytes(f, std::string_view(b.constData(), size_t(b.size())));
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

void TExpBuh7::GenStr(const QString& name, const QString& country, double kol, double cen, double sum, double nds,
                      double nsp, double pnds, const QString& gtd) {
  Bytes& b = freshLine();
  goodsBytes(b, TrimStrMode(name, 5), country, kol, cen, sum, nds, nsp, pnds, gtd);
  lineBytes(fTrans, b.s);
}

void TExpBuh7::GenStr2014(const QString& name, const QString& country, double kol, double cen, double sum,
                          double nds, double nsp, double pnds, const QString& gtd) {
  Bytes& b = freshLine();
  goodsBytes(b, TrimStrMode(name, 5), country, kol, cen, sum, nds, nsp, pnds, gtd);
  lineBytes(f2014, b.s);
}

void TExpBuh7::GenStr2016(const QString& name, const QString& country, double kol, double cen, double sum,
                          double nds, double nsp, double pnds, const QString& gtd, int32_t code, const QString& unit) {
  QString nm = name;
  if (opt.ReplaceName) {
    const QString r = GetReplaceName(code);
    if (!r.trimmed().isEmpty()) nm = r;
  }
  Bytes& b = freshLine();
  goodsBytes(b, TrimStrMode(nm, 5), country, kol, cen, sum, nds, nsp, pnds, gtd);
  b.lit("!!").num(code).lit("!!").bangless(unit.trimmed());
  lineBytes(f2016, b.s);
}

void TExpBuh7::goodsLines(const QString& name, const QString& country, double kol, double cen, double sum,
                          double nds, double pnds, const QString& gtd, int32_t code, const QString& unit) {
  // One line for the three block layouts; the newest adds the code and the
  // unit and may carry the goods' export name instead.
  const QString trimmed = TrimStrMode(name, 5);
  Bytes& b = freshLine();
  goodsBytes(b, trimmed, country, kol, cen, sum, nds, 0, pnds, gtd);
  lineBytes(fTrans, b.s);
  const size_t common = b.s.size();
  QString other;
  if (opt.ReplaceName) {
    const QString r = GetReplaceName(code);
    if (!r.trimmed().isEmpty()) other = TrimStrMode(r, 5);
  }
  if (other.isNull() || other == trimmed) {
    b.lit("!!").num(code).lit("!!").bangless(unit.trimmed());
    lineBytes(f2016, b.s);
    b.s.resize(common);
    lineBytes(f2014, b.s);
  } else {
    lineBytes(f2014, b.s);
    Bytes& o = freshLine();
    goodsBytes(o, other, country, kol, cen, sum, nds, 0, pnds, gtd);
    o.lit("!!").num(code).lit("!!").bangless(unit.trimmed());
    lineBytes(f2016, o.s);
  }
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
  Bytes& b = freshLine();
  b.lit(tagT()).ch(';').rounded(0, code).ch(';').text(name).ch(';');
  if (unit.isEmpty())
    b.lit(pieceUnit());
  else
    b.text(unit);
  b.ch(';').rounded(dk, kol, 4).ch(';').rounded(dc, cen).ch(';').rounded(0, pnds).ch(';');
  b.rounded(dc, vatOf(kol, cen, pnds)).ch(';');
  const size_t head = b.s.size();
  b.text(tl.prim().trimmed()).ch(';');
  lineBytes(f2007, b.s);
  b.s.resize(head);
  const int sg = tl.sub_gr();
  b.num(sg).ch(';');
  if (sg >= 1 && sg <= 200) {
    const NamedLists& nl = namedLists();
    b.text(nl.FacetNames[size_t(sg - 1)].Name()).ch(';').text(nl.FacetINN[size_t(sg - 1)].StINN()).ch(';');
    b.text(nl.FacetINN[size_t(sg - 1)].StAdres()).ch(';');
  } else {
    b.lit(";;;");
  }
  lineBytes(f2013, b.s);
}

void TExpBuh7::GenStrT2008(const QString& name, const QString& unit, double code, double kol, double cen,
                           double pnds) {
  const int dk = globals().DigitsKol, dc = globals().DigCen;
  Bytes& b = freshLine();
  b.ch('"').lit(tagT()).lit("\",").rounded(0, code).ch(',').quoted(name).ch(',');
  if (unit.isEmpty())
    b.ch('"').lit(pieceUnit()).ch('"');
  else
    b.quoted(unit);
  b.ch(',').rounded(dk, kol, 4).ch(',').rounded(dc, cen).ch(',').rounded(0, pnds).ch(',');
  b.rounded(dc, vatOf(kol, cen, pnds)).ch(',');
  lineBytes(f2008, b.s);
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


// ---- lines lists ----

namespace {
void listLine(Bytes& b, int d, int m, int g, int32_t n, int32_t kl, double code, double kol, double cen, double pnds) {
  const int dk = globals().DigitsKol, dc = globals().DigCen;
  b.date(dateOf(d, m, g)).lit("@@@").num(m).ch('-').num(n).lit("@@@").num(kl).lit("@@@").rounded(0, code);
  b.lit("@@@").rounded(dk, kol, 4).lit("@@@").rounded(dc, kol * cen).lit("@@@").rounded(0, pnds);
}
}  // namespace

void TExpBuh7::GenStrTP2007(const Prihod_1& Rec, double code, double kol, double cen, double pnds) {
  Bytes& b = freshLine();
  listLine(b, Rec.d(), Rec.m(), Rec.g(), Rec.n(), Rec.k_p(), code, kol, cen, pnds);
  lineBytes(f2007P, b.s);
}

void TExpBuh7::GenStrTR2007(const Naklad_1& Rec, double code, double kol, double cen, double pnds) {
  Bytes& b = freshLine();
  listLine(b, Rec.d(), Rec.m(), Rec.g(), Rec.n(), Rec.kod(), code, kol, cen, pnds);
  lineBytes(f2007R, b.s);
}

}  // namespace lmw::exchange
