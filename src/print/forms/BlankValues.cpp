// The document values of print forms: the lines of the current document
// (goods, quantities, prices, dates, notes) and the document as a whole
// (number, dates, parties, firm and counterparty details, contract text).
#include <QDate>
#include <QDateTime>
#include <atomic>
#include <cmath>
#include <initializer_list>

#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/money/MoneyWords.h"
#include "base/text/StrUtils.h"
#include "clients/ClientStorage.h"
#include "clients/KlientDebt.h"
#include "clients/KlientDir.h"
#include "common/DocMarks.h"
#include "common/DocProcs.h"
#include "common/GoodsNames.h"
#include "db/dm/Trade.h"
#include "model/clients/KlientCard.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankInternal.h"
#include "print/forms/BlankLookups.h"
#include "print/forms/LineValues.h"
#include "print/forms/RunBlank.h"
#include "print/forms/ValueHelpers.h"
#include "shell/Config.h"
#include "shell/Kurs.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {

// Builds a complete table of replaceable hooks through which the print values reach the
// directories, rates and data module. The hooks here that just return an empty string print as
// blank until a caller puts a real function in their place.
BlankLookups defaults() {
  BlankLookups l;
  // The files keep no tags: the directory's storage answers with none there.
  l.SelectKlTag = [](int32_t tag, int32_t code) { return clientStorage().klTag(tag, code); };
  l.SelectDogovor = [](int32_t kl, int32_t gr) { return DataModTrade().SelectDogovor(kl, gr); };
  // The hook receives datPr before dat but hands them on with dat first, so the crossed order is
  // intended. Forwarding the arguments in the order received would exchange the two dates in the
  // call.
  l.SelectSerial = [](int32_t nn, TDateTime datPr, TDateTime dat) { return DataModTrade().SelectSerial(nn, dat, datPr); };
  l.GetInfoCarField = [](int32_t, const QString&) { return QString(); };
  l.CarName = [](int) { return QString(); };
  l.SizeName = [](int) { return QString(); };
  l.GrupName2 = [](int i) {
    const auto& list = namedLists().FacetNames;
    // Group codes count from 1 and the list from 0, so code 1 reads element 0. Code 0, a negative
    // code or one past the end gives an empty name instead of reading outside the list.
    return i >= 1 && i <= static_cast<int>(list.size()) ? list[static_cast<size_t>(i - 1)].Name() : QString();
  };
  l.DolgKl = [](int32_t code, TDateTime date) { return lmw::DolgKl(code, true, date); };
  l.AttrOrg = [](int32_t org) { return KlientDir().AttrOrg(org); };
  l.NameAndAdresKS = [](int32_t code) { return KlientDir().NameAndAdresKS(code); };
  l.CellKS = [](int32_t) { return QString(); };
  l.InfoKS = [](int32_t code, const QString& key, int index) { return KlientDir().InfoKS(code, key, index); };
  l.InfoTTAdres = [](int32_t, int32_t) { return QString(); };
  l.InfoTTKpp = [](int32_t, int32_t) { return QString(); };
  l.ReadNamePRF = [](int32_t) { return QString(); };
  l.ReadNameLine = [](int32_t) { return QString(); };
  l.Right32 = [] { return operList().IsDopRight(32, false); };
  // Number 4 picks GetKursEToday; every other number, 0 included, falls to GetKursToday.
  l.KursToday = [](int k) { return k == 4 ? shell::GetKursEToday() : shell::GetKursToday(); };
  l.KursOfDay = [](int d, int m, int yy) { return shell::vkursList().ReadKursToday(d, m, yy); };
  l.KursOfDateCode = [](int32_t packed) { return shell::GetKursOfDateCode(packed); };
  return l;
}

}  // namespace

// Gives out the one table of the program, filled with the defaults at the first call. The
// reference is mutable: assigning a hook through it changes what every later form value sees.
BlankLookups& blankLookups() {
  static BlankLookups l = defaults();
  return l;
}

// Assigns into the existing table instead of making a new one, so references taken earlier stay
// valid and see the defaults again. Every hook set by hand is lost.
void resetBlankLookups() { blankLookups() = defaults(); }

namespace blank {

namespace {


// The line items by kind of list; a wrong index ends the run.
template <class T>
const T* item(const std::unique_ptr<std::vector<T>>& list, int i) {
  // No list of this kind is a normal state and gives nullptr, which lets the callers try the next
  // kind of list. The index is checked only when the list exists, so a form without lines never
  // throws here. The pointer goes into the vector and must not be kept across a change of its
  // size.
  if (!list) return nullptr;
  if (i < 0 || i >= static_cast<int>(list->size())) throw LineIndexError();
  return &(*list)[static_cast<size_t>(i)];
}
const TNkElem* D(int i) { return item(C().BlankTl, i); }
const TPriceElem* P(int i) { return item(C().BlankTlPrice, i); }
const TPriceRec* S(int i) { return item(C().BlankTlPriceSet, i); }

QString rtrim(const QString& s) { return TrimStrMode(s, 5); }
// The last argument makes the call cut as well as pad: "кг" becomes "кг " and "упак" becomes
// "упа", so the column width holds either way.
QString pad3(const QString& s) { return s.leftJustified(3, QLatin1Char(' '), true); }
// The date values start from this text, so a line without a date still fills the width of a short
// date.
const QString kEightBlanks = QStringLiteral("        ");
bool varnet() { return globals().ConfigCode == QLatin1String("Varnet"); }
// Asked through the hook at each use, so a replaced Right32 takes effect at once.
bool right32() { return blankLookups().Right32(); }


QString dateText(TDateTime t) { return DateToShortStr(t); }
QString ddmmyyyy(TDateTime t) { return toQDate(t).toString(QStringLiteral("dd.MM.yyyy")); }

// The name of a line (the display name with its attributes when the
// complect switch is on).
QString lineName(int i) {
  if (const TNkElem* d = D(i)) return globals().OptUseComplect ? TovNameOfTl(d->tl) : d->tl.name();
  if (const TPriceElem* p = P(i)) return p->Rec.name();
  if (const TPriceRec* s = S(i)) return s->Rec.Name();
  return {};
}

// Only invoice-type lines have a size. Codes outside 1..200 are answered here with an empty text
// and never reach the SizeName hook.
QString lineSize(int i) {
  const TNkElem* d = D(i);
  if (!d || varnet()) return {};
  const int code = d->tl.size_code();
  return code >= 1 && code <= 200 ? blankLookups().SizeName(code) : QString();
}

// Works for whichever kind of list is set and gives 0 when there is none. As with the other line
// readers, an index outside an existing list throws instead of giving 0.
int32_t goodsCode(int i) {
  if (const TNkElem* d = D(i)) return static_cast<int32_t>(d->tl.nn());
  if (const TPriceElem* p = P(i)) return static_cast<int32_t>(p->Rec.model());
  if (const TPriceRec* s = S(i)) return static_cast<int32_t>(s->Rec.NN());
  return 0;
}

// Reads an additional price by column number. For document and price-list lines columns 1..7 are
// stored under their own number and 8..14 under 101..107, so column 8 reads DopCen(101) and column
// 14 reads DopCen(107). A number outside these ranges gives 0.
double dopCen(int i, int k) {
  if (const TNkElem* d = D(i)) {
    if (k >= 1 && k <= 7) return d->DopCen(k);
    if (k >= 8 && k <= 14) return d->DopCen(k + 93);
    return 0;
  }
  if (const TPriceElem* p = P(i)) {
    // Column 0 means the column chosen for the whole price list: -2 and -3 return a base price of
    // the record at once, 1..14 replaces k and goes on through the ranges below, and anything else
    // gives 0.
    if (k == 0) {
      const int c = C().BlankDopCen;
      if (c == -2) return p->Rec.z_c();
      if (c == -3) return p->Rec.p_c();
      if ((c < 1 || c > 14)) return 0;
      k = c;
    }
    if (k >= 1 && k <= 7) return p->DopCen(k);
    if (k >= 8 && k <= 14) return p->DopCen(k + 93);
    return 0;
  }
  if (const TPriceRec* s = S(i)) {
    // Price-set lines number their columns differently: 8 and 9 are the second and third price,
    // and 101..107 read DopCen2 from 1 to 7. Columns 10..14 therefore give 0 here although they
    // work for the other two lists.
    if (k >= 1 && k <= 7) return s->Rec.DopCen(k);
    if (k == 8) return s->Rec.Cen2();
    if (k == 9) return s->Rec.Cen3();
    if (k >= 101 && k <= 107) return s->Rec.DopCen2(k - 100);
  }
  return 0;
}

// The k-th piece of a coded note: the whole number between the two marks.
double primPiece(int i, int k, char open, char close) {
  const TNkElem* d = D(i);
  if (!d || !kindIn({1, 2, 3, 4, 6, 8, 9}) || k < 1) return 0;
  // Takes the pieces off the front one by one until the k-th. With the note "(12)5*3;(4)6*1;" and
  // k 2 the piece is "(4)6*1;", and the marks '(' and ')' enclose 4, ')' and '*' enclose 6, '*'
  // and ';' enclose 1.
  QString rest = d->tl.prim();
  for (int n = 1;; ++n) {
    const qsizetype semi = rest.indexOf(QLatin1Char(';'));
    // Text after the last ";" is not a piece, so asking for more pieces than there are semicolons
    // gives 0.
    if (semi < 0) return 0;
    // The semicolon stays in the piece because it is itself the closing mark of the third number;
    // cutting it off would make that number always 0.
    const QString piece = rest.left(semi + 1);
    rest = rest.mid(semi + 1);
    if (n < k) continue;
    const qsizetype a = piece.indexOf(QLatin1Char(open));
    const qsizetype b = a < 0 ? -1 : piece.indexOf(QLatin1Char(close), a + 1);
    // A missing mark gives 0, and so does text between the marks that is not a whole number; a
    // form can't tell these from a stored 0.
    if (a < 0 || b < 0) return 0;
    bool ok = false;
    const int v = piece.mid(a + 1, b - a - 1).trimmed().toInt(&ok);
    return ok ? v : 0;
  }
}

QString shopInfo(int i, const QString& key) {
  const TNkElem* d = D(i);
  if (!d || kind() != kBlankNkl || !C().BlankShopInfo) return {};
  // The map is keyed by client name, a hyphen and the goods name without its trailing blanks. The
  // key must be built the same way where the map is filled, or the line finds no entry and prints
  // empty.
  const auto it = C().BlankShopInfo->find(C().BlankKlName + QLatin1Char('-') + rtrim(d->tl.name()));
  if (it == C().BlankShopInfo->end()) return {};
  const TRecScanOstSh& r = it->second;
  // An unset date of 0 prints as empty; without the test it would print as the day from which
  // dates are counted.
  if (key == QStringLiteral("ДАТА_ПРИХОДА_В_ОТДЕЛ")) return r.Dat > 0 ? dateText(r.Dat) : QString();
  if (key == QStringLiteral("НОВИНКА")) {
    const TDateTime now = fromQDateTime(sys::clock().now());
    // Dates count in days, so the truncated difference is the number of full days: 89.9 gives 89
    // and still prints "Н", while exactly 90 prints nothing.
    return std::trunc(now - r.Dat2) < 90 ? QStringLiteral("Н") : QString();
  }
  // Reached for the rating, the one key left of the three that infoT passes on.
  return QString::number(r.R);
}

QString infoT(int i, const QString& rawKey) {
  // Keys are compared in upper case, so a form may write them in either case. An unknown key gives
  // an empty text and not an error.
  const QString key = rawKey.toUpper();
  // A price-list line is answered completely in this block and knows fewer keys than a document
  // line. Price-set lines match neither block and get an empty text for every key.
  if (const TPriceElem* p = P(i)) {
    const TListPrice& r = p->Rec;
    if (key == QStringLiteral("ПРИМ")) return r.name2();
    if (key == QStringLiteral("ШТРИХ_КОД")) return r.name6();
    if (key == QStringLiteral("ШТРИХ_КОД_2")) return r.name61();
    if (key == QStringLiteral("ШТРИХ_КОД_3")) return r.name62();
    if (key == QStringLiteral("ПОСТ_КОД_1")) return r.name5();
    if (key == QStringLiteral("ПОСТ_КОД_2") || key == QStringLiteral("СРОК_ГОДНОСТИ")) return r.name51();
    return {};
  }
  const TNkElem* d = D(i);
  if (!d || !kindIn({1, 2, 3, 4, 6, 8, 9})) return {};
  const Prihod_2& t = d->tl;
  if (key == QStringLiteral("ПРИМ")) return t.name2();
  if (key == QStringLiteral("ШТРИХ_КОД")) return t.name6();
  if (key == QStringLiteral("ШТРИХ_КОД_2")) return t.name61();
  if (key == QStringLiteral("ШТРИХ_КОД_3")) return t.name62();
  if (key == QStringLiteral("ДОП_КОД")) return t.name8();
  if (key == QStringLiteral("ДАТА_ПРИХОДА_В_ОТДЕЛ") || key == QStringLiteral("НОВИНКА") ||
      key == QStringLiteral("РЕЙТИНГ"))
    return shopInfo(i, key);
  if (key == QStringLiteral("СЕРИЯ")) {
    if (!varnet()) return {};
    const int32_t n = blankLookups().SelectSerial(static_cast<int32_t>(t.nn()), PackDateToDate(t.dt_pr()),
                                                  PackDateToDate(t.dt_r()));
    // The serial number is padded with zeros to six digits, so 42 prints as "000042". Zero or a
    // negative number means no serial and prints nothing.
    return n >= 1 ? QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')) : QString();
  }
  if (key == QStringLiteral("НОМЕР_СТРОКИ")) return QString::number(t.rowNum());
  if (key == QStringLiteral("СЕРИЯ_ЛОГ")) {
    // Joins the two dates of the line into one text. With dt_pr on 5 March 2024 and dt_r on 5
    // September 2024 it gives "0503, 05.03.24 - 05.09.24".
    const QDate pr = toQDate(PackDateToDate(t.dt_pr())), r = toQDate(PackDateToDate(t.dt_r()));
    return pr.toString(QStringLiteral("ddMM")) + QStringLiteral(", ") + pr.toString(QStringLiteral("dd.MM.yy")) +
           QStringLiteral(" - ") + r.toString(QStringLiteral("dd.MM.yy"));
  }
  return {};
}

// Answers a numeric code that belongs to a line. False means only that the code is not a line
// value, so the caller may try the header; a known code without a value for this document returns
// true with v at 0.
bool lineNum(int code, const TBlankArgs& a, double& v) {
  const int i = whole(a[0].num), k = whole(a[1].num);
  v = 0;
  // The line count is answered before an index is checked, so it also works on an empty list.
  if (code == 14) {
    v = C().LineCount();
    return true;
  }
  const TNkElem* d = nullptr;
  const TPriceElem* p = nullptr;
  const TPriceRec* s = nullptr;
  // Names that take no line index.
  if (code == 103) {
    // Here the first argument is a goods group, not a line. The search gives the index of the
    // first line of that group whose name2 is neither empty nor a single blank, -1 when none fits
    // or the kind has no such lines, and 0 when there is no line list at all.
    if (!C().BlankTl || !kindIn({1, 2, 3, 4, 6, 8, 9})) {
      v = C().BlankTl ? -1 : 0;
      return true;
    }
    v = -1;
    for (size_t n = 0; n < C().BlankTl->size(); ++n) {
      const Prihod_2& t = (*C().BlankTl)[n].tl;
      if (t.s() == i && !t.name2().isEmpty() && t.name2() != QLatin1String(" ")) {
        v = static_cast<double>(n);
        break;
      }
    }
    return true;
  }
  // This list decides which codes are line values. A code added to the tables below must be added
  // here too, or it returns false before its case is reached; a code listed here but missing in a
  // table yields 0 for that kind of line.
  switch (code) {
    case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25: case 65: case 67: case 68:
    case 69: case 71: case 83: case 84: case 85: case 97: case 98: case 104: case 106: case 110: case 111:
    case 112: case 113: case 114: case 125: case 134: case 135: case 150: case 179: case 185: case 186:
    case 187: case 188: case 230: case 239: case 246: case 250:
      break;
    default:
      return false;
  }
  // The context asked once, and the kinds' tests as bits of one mask (a
  // form asks a value of each line several times).
  const TBlankContext& c = C();
  d = item(c.BlankTl, i);
  p = item(c.BlankTlPrice, i);
  s = item(c.BlankTlPriceSet, i);
  const int kd = c.BlankDocKind;
  // Bit n of the mask stands for document kind n: 0b100011110 has bits 1, 2, 3, 4 and 8 set. The
  // test against 32 comes first because shifting a 32-bit value by 32 or more is undefined.
  const auto kindOf = [kd](uint32_t kinds) { return kd < 32 && ((kinds >> kd) & 1u) != 0; };
  const bool k1_4_8 = kindOf(0b100011110), k1_4_8_9 = kindOf(0b1100011110);
  // The lists are tried in a fixed order, document lines first, then price list, then price set;
  // the first one present answers alone.
  if (d) {
    const Prihod_2& t = d->tl;
    switch (code) {
      case 17: v = t.nn(); break;
      case 18: v = t.s(); break;
      case 19: v = t.pst(); break;
      case 20: v = t.kol(); break;
      case 21: v = t.kmp(); break;
      case 22: v = t.cen(); break;
      case 23: v = kd == 1 ? t.cen() : kindIn({2, 3, 9}) ? t.czg() : kd == 4 ? t.sum() : 0; break;
      // Without right 32 this prints 0 instead of the price, so the form keeps its layout.
      case 24: v = right32() ? t.cz() : 0; break;
      case 25: v = right32() ? (kd == 4 ? t.czg() : t.cz()) : 0; break;
      case 67: v = k1_4_8 ? t.box1() : 0; break;
      case 68: v = k1_4_8 ? t.box2() : 0; break;
      case 69: v = k1_4_8 ? t.box3() : 0; break;
      case 71: v = k1_4_8_9 ? t.cbut() : 0; break;
      case 84: v = k1_4_8_9 ? t.pnds() : 0; break;
      case 85: v = k1_4_8_9 ? t.pakc() : 0; break;
      case 97: v = kd == 2 && right32() ? ProfitTlKurs(C().BlankNkl, t) : 0; break;
      case 98:
        // Takes the sale at the document's rate less the cost at the rate of the day in dt_pr,
        // times the quantity. With czg 2 at rate 50, cz 1.5 at rate 40 and 10 pieces it is (100 -
        // 60) * 10 = 400.
        v = kd == 2 && right32()
                ? (t.czg() * C().BlankNkl.kurs() - t.cz() * blankLookups().KursOfDateCode(t.dt_pr())) * t.kol()
                : 0;
        break;
      case 104: v = k1_4_8_9 ? t.pnsp() : 0; break;
      case 106: v = dopCen(i, k); break;
      case 114: v = dopCen(i, 1); break;
      case 110:
        if (kindIn({1, 2, 3, 4, 6, 9})) v = k == 1 ? t.opt() : k == 2 ? t.opt2() : k == 3 ? t.opt3() : k == 4 ? t.opt4() : 0;
        break;
      // Differs from 110 in which stored set it reads: kind 3 takes the _n value for the second
      // price only and kind 4 for all four, while kinds 1, 2, 6 and 9 give the same figures as
      // 110.
      case 111:
        if (kindIn({1, 2, 6, 9})) v = k == 1 ? t.opt() : k == 2 ? t.opt2() : k == 3 ? t.opt3() : k == 4 ? t.opt4() : 0;
        else if (kd == 3) v = k == 1 ? t.opt() : k == 2 ? t.opt2_n() : k == 3 ? t.opt3() : k == 4 ? t.opt4() : 0;
        else if (kd == 4) v = k == 1 ? t.opt_n() : k == 2 ? t.opt2_n() : k == 3 ? t.opt3_n() : k == 4 ? t.opt4_n() : 0;
        break;
      case 112: v = k1_4_8_9 ? t.sek() : 0; break;
      case 113: v = t.kmp2(); break;
      case 125: v = kindIn({1, 2, 3, 4, 9}) ? t.sn() : 0; break;
      case 134: v = kindIn({1, 2, 3, 4, 9}) && static_cast<int64_t>(t.nn()) == t.tvUID() ? 1 : 0; break;
      case 135: v = kd == 2 ? t.sum() : 0; break;
      case 150: v = k1_4_8_9 ? t.sek_n() : 0; break;
      case 179: v = t.vol(); break;
      // The number of semicolons equals the number of pieces primPiece can reach, so a form can
      // loop k from 1 to this value. "(12)5*3;(4)6*1;" gives 2.
      case 185: v = kindIn({1, 2, 3, 4, 6, 8, 9}) ? t.prim().count(QLatin1Char(';')) : 0; break;
      case 186: v = primPiece(i, k, '(', ')'); break;
      case 187: v = primPiece(i, k, ')', '*'); break;
      case 188: v = primPiece(i, k, '*', ';'); break;
      case 230: {
        const QString key = str(a[1]).toUpper();
        if (!k1_4_8_9) break;
        if (key == QStringLiteral("НДС")) v = t.pnds();
        else if (key == QStringLiteral("ПР_НДС")) v = t.ppnds();
        else if (key == QStringLiteral("БУХ_ЦЕН")) v = t.cbut();
        else if (key == QStringLiteral("БУХ_ЦЕН_ВЫБОР")) v = t.cbut() != 0 ? t.cbut() : t.cz();
        break;
      }
      case 239: v = t.sub_gr(); break;
      case 246: {
        if (kd != kBlankNkl) break;
        // The first line always counts as a change, which starts the first section of a form and
        // also keeps D(i - 1) from being asked for line -1. Later lines give 1 when the field
        // named by the key differs from the line before.
        if (i == 0) {
          v = 1;
          break;
        }
        const QString key = str(a[1]).toUpper();
        const TNkElem* prev = D(i - 1);
        if (key == QStringLiteral("ДОП_СЕК")) v = prev->DopSek != d->DopSek ? 1 : 0;
        else if (key == QStringLiteral("СЕК")) v = prev->tl.sek() != t.sek() ? 1 : 0;
        else if (key == QStringLiteral("ТОВ_ГР")) v = prev->tl.s() != t.s() ? 1 : 0;
        break;
      }
      case 250: v = t.vb(); break;
      default: break;
    }
    return true;
  }
  // The same codes read from a price-list record. Codes that have no field here, such as 23 or 25,
  // end in the default and keep the 0 set at the top.
  if (p) {
    const TListPrice& r = p->Rec;
    const auto opt = [&r](int n) {
      return n == 1 ? r.opt() : n == 2 ? r.opt2() : n == 3 ? r.opt3() : n == 4 ? r.opt4() : 0.0;
    };
    switch (code) {
      case 17: v = r.model(); break;
      case 18: v = r.s(); break;
      case 19: v = r.ps(); break;
      case 20: v = r.kol(); break;
      case 21: v = r.mip(); break;
      case 22: v = r.p_c(); break;
      case 24: v = right32() ? r.z_c() : 0; break;
      case 65: v = r.proc(); break;
      case 67: v = r.box1(); break;
      case 68: v = r.box2(); break;
      case 69: v = r.box3(); break;
      case 83: v = r.r_kol(); break;
      case 84: v = r.pnds(); break;
      case 85: v = r.pakc(); break;
      case 104: v = r.pnsp(); break;
      case 106: v = dopCen(i, k); break;
      case 110: case 111: v = opt(k); break;
      case 112: case 150: v = r.sek(); break;
      case 113: v = r.mip2(); break;
      case 114: v = dopCen(i, 1); break;
      case 179: v = r.vol(); break;
      case 230: if (str(a[1]).toUpper() == QStringLiteral("НДС")) v = r.pnds(); break;
      case 239: v = r.sub_gr(); break;
      default: break;
    }
    return true;
  }
  if (s) {
    const TPrice& r = s->Rec;
    switch (code) {
      case 17: v = r.NN(); break;
      case 18: v = r.Gr(); break;
      case 20: v = r.Kol(); break;
      case 21: v = r.Mip(); break;
      case 22: v = r.Cen1(); break;
      case 106: v = dopCen(i, k); break;
      case 113: v = s->Mip2; break;
      case 114: v = dopCen(i, 1); break;
      case 239: v = r.SubGr(); break;
      default: break;
    }
  }
  // With no list set at all a line code is still answered, with 0, so the header values are not
  // asked for it.
  return true;
}

// "МЕРА": the part of a unit before the "/" (k 1) or the three characters
// after it (k 2), as exactly three characters.
QString measure(const QString& unit, int k) {
  // "упак/шт" gives "упа" for k 1 and "шт " for k 2. A unit without a slash belongs to k 2: "кг"
  // gives three blanks for k 1 and "кг " for k 2.
  const qsizetype slash = unit.indexOf(QLatin1Char('/'));
  if (k == 1) return pad3(slash < 0 ? QString() : unit.left(slash));
  if (k == 2) return pad3(slash < 0 ? unit.left(3) : unit.mid(slash + 1, 3));
  return QStringLiteral("   ");
}

// The text counterpart of lineNum with the same contract: false only for a code that is no line
// value, true with an empty or blank text when the line has nothing to print.
bool lineStr(int code, const TBlankArgs& a, QString& s) {
  const int i = whole(a[0].num);
  switch (code) {
    case 16:
      // For an account the argument picks one of two comments and is not a line index, so this
      // must return before the lists are read below, where the same number could throw as a wrong
      // index.
      if (kind() == kBlankAcc) {
        s = i == 2 ? C().BlankAcc.Coment2() : C().BlankAcc.Coment();
        return true;
      }
      break;
    case 15: case 70: case 88: case 90: case 99: case 100: case 129: case 136: case 161: case 163: case 166:
    case 167: case 169: case 170: case 172: case 173: case 184: case 199: case 226: case 231: case 238:
    case 240: case 241: case 242: case 243: case 245:
      break;
    default:
      return false;
  }
  s.clear();
  const bool dates = code == 70 || code == 88 || code == 226;
  // Date codes start as eight blanks and the rest as empty text. A date that is not filled in
  // later, for want of a line or because of the document's kind, so keeps its width.
  if (dates) s = kEightBlanks;
  const TNkElem* d = D(i);
  const TPriceElem* p = P(i);
  const TPriceRec* ps = S(i);
  if (!d && !p && !ps) return true;
  const bool k1_4_8_9 = kindIn({1, 2, 3, 4, 8, 9}), k1_4_6_8_9 = kindIn({1, 2, 3, 4, 6, 8, 9});
  if (p) {
    const TListPrice& r = p->Rec;
    switch (code) {
      case 15: case 241: s = r.name(); break;
      case 16: s = r.name2(); break;
      case 70: s = DateToShortStr(r.dt_r()); break;
      case 88: s = PackDateToStr(r.dt_pr(), true); break;
      case 226: s = PackDateToStr(r.dt_lp(), true); break;
      case 90: s = measure(r.name7(), whole(a[1].num)); break;
      case 99: s = r.name3(); break;
      case 100: s = r.name4(); break;
      case 129: s = r.name5(); break;
      case 136: s = r.name7(); break;
      case 163: s = CleanStrExport(r.name()); break;
      case 169: s = r.name5() + QLatin1Char(' ') + r.name(); break;
      // Adds a ruled line after the name and cuts the whole to 255 characters: a name of 20
      // characters gives 20 + 1 + 120 = 141.
      case 167: s = (rtrim(r.name()) + QLatin1Char(' ') + QString(120, QLatin1Char('_'))).left(255); break;
      case 170: s = r.name6(); break;
      case 172: {
        // The time of day is dropped before packing, since only the day is to be compared with
        // dt_lp. This mark exists for price-list lines only; other lines leave it empty.
        const TDateTime today = std::trunc(fromQDateTime(sys::clock().now()));
        s = r.dt_lp() == DateToPackDate(today) ? QStringLiteral("X") : QStringLiteral("_");
        break;
      }
      case 173: s = rtrim(r.name()) + QLatin1Char(' ') + r.name5(); break;
      case 231: s = infoT(i, str(a[1])); break;
      case 238: s = blankLookups().ReadNamePRF(goodsCode(i)); break;
      case 242: s = blankLookups().ReadNameLine(goodsCode(i)); break;
      case 240:
        if (r.sub_gr() >= 1 && r.sub_gr() <= 200) s = blankLookups().GrupName2(r.sub_gr());
        break;
      default: break;
    }
    return true;
  }
  const Prihod_2* t = d ? &d->tl : nullptr;
  switch (code) {
    case 15: s = lineName(i); break;
    case 16: if (t) s = t->name2(); break;
    case 70: if (t && k1_4_8_9) s = DateToShortStr(t->dat_real()); break;
    case 88: if (t && k1_4_8_9) s = PackDateToStr(t->dt_pr(), true); break;
    case 90: if (t) s = measure(t->name7(), whole(a[1].num)); break;
    case 99: if (t) s = t->name3(); break;
    case 100: if (t) s = t->name4(); break;
    case 129: if (t) s = t->name5(); break;
    case 136: if (t) s = t->name7(); break;
    case 161:
      // Prints the form's own text from the second argument when sn is 100. The tolerance is
      // 1e-13, so it absorbs rounding of the last digits only and 99.99 does not match.
      if (t && std::fabs(double(t->sn()) - 100.0) <= 1e-15 * 100.0) s = str(a[1]);
      break;
    case 163: s = CleanStrExport(lineName(i)); break;
    case 166: s = lineSize(i); break;
    case 167:
      s = (rtrim(lineName(i)) + QLatin1Char(' ') + lineSize(i) + QString(120, QLatin1Char('_'))).left(255);
      break;
    case 169: s = (t ? t->name5() : QString()) + QLatin1Char(' ') + lineName(i); break;
    case 170: if (t) s = t->name6(); break;
    case 173: s = rtrim(lineName(i)) + QLatin1Char(' ') + (t ? t->name5() : QString()); break;
    case 184: if (t && k1_4_6_8_9) s = t->prim(); break;
    case 199: if (t && k1_4_6_8_9 && t->mera_old() == QLatin1String("1")) s = str(a[1]); break;
    case 231: s = infoT(i, str(a[1])); break;
    case 238: s = blankLookups().ReadNamePRF(goodsCode(i)); break;
    case 242: s = blankLookups().ReadNameLine(goodsCode(i)); break;
    case 240: {
      const int g = t ? t->sub_gr() : ps ? ps->Rec.SubGr() : 0;
      if (g >= 1 && g <= 200) s = blankLookups().GrupName2(g);
      break;
    }
    // Takes the name with attributes whatever the complect switch says, unlike code 15, which goes
    // through lineName and obeys it.
    case 241: s = t ? TovNameOfTl(*t) : lineName(i); break;
    case 243: {
      if (!t || !kindIn({2, 3, 9})) break;
      // The sixth snac2 value is used as a number of days and taken off the document's date: 30
      // days before 10.05.2024 prints 10.04.2024. Less than one day prints nothing.
      const int n = whole(t->snac2(6));
      if (n < 1) break;
      const TDateTime doc = kind() == kBlankVnk ? EncodeDateSafe(C().BlankVnk.d(), C().BlankVnk.m(), C().BlankVnk.g())
                                                : EncodeDateSafe(C().BlankNkl.d(), C().BlankNkl.m(), C().BlankNkl.g());
      s = ddmmyyyy(doc - n);
      break;
    }
    case 245: if (d && kind() == kBlankNkl) s = d->DopSek.trimmed(); break;
    default: break;
  }
  return true;
}

// The text values that are a line's stored field as it is: the record's
// bytes go out as they lie, which the page reads back byte for byte (each
// byte has a character of its own), not decoded and encoded again.
constexpr struct {
  int code;
  LinePlace place;
} kLineTexts[] = {
    {15, {Prihod_2::nameAt, Prihod_2::nameMax, false, true}},
    {99, {Prihod_2::name3At, Prihod_2::name3Max}},
    {100, {Prihod_2::name4At, Prihod_2::name4Max}},
    {129, {Prihod_2::name5At, Prihod_2::name5Max}},
    {136, {Prihod_2::name7At, Prihod_2::name7Max}},
    {170, {Prihod_2::name6At, Prihod_2::name6Max}},
};

// The line values that are one stored figure of an invoice line: 0 where
// the document's kind is not among kinds (none: any kind), and without the
// right to see purchase prices where right is set; as lineNum gives them.
constexpr uint32_t kKinds1_4_8_9 = 0b1100011110;
// Each entry must give the same figure as the case with the same code in lineNum, including its
// kinds and its right. When one of the two changes, the other has to follow, or a value would
// depend on the way it was read.
constexpr struct {
  int code;
  LinePlace place;
} kLineFigures[] = {
    {17, {Prihod_2::nnAt}},
    {20, {Prihod_2::kolAt}},
    {21, {Prihod_2::kmpAt}},
    {22, {Prihod_2::cenAt}},
    {24, {Prihod_2::czAt, 0, true}},
    {84, {Prihod_2::pndsAt, 0, false, false, kKinds1_4_8_9}},
    {104, {Prihod_2::pnspAt, 0, false, false, kKinds1_4_8_9}},
    {113, {Prihod_2::kmp2At}},
    {179, {Prihod_2::volAt}},
    {250, {Prihod_2::vbAt}},
};

// Counts the searches made in the two tables, hits and misses alike. Relaxed order is enough
// because no other data depends on the count.
std::atomic<long long> g_placesFound{0};

template <size_t N, class Entry>
LinePlace placeOf(const Entry (&table)[N], int code) {
  g_placesFound.fetch_add(1, std::memory_order_relaxed);
  for (const Entry& e : table)
    if (e.code == code) return e.place;
  // An unknown code gives an empty place, which tests as false; lineBytes relies on that to refuse
  // the code.
  return {};
}

}  // namespace

LinePlace BlankLineFigurePlace(int code) { return placeOf(kLineFigures, code); }
LinePlace BlankLineTextPlace(int code) { return placeOf(kLineTexts, code); }

namespace {

bool lineBytes(int code, const TBlankArgs& a, QByteArray& out) {
  std::string_view b;
  const LinePlace p = BlankLineTextPlace(code);
  // False leaves out untouched, either because the code is no stored text or because the line
  // can't give its bytes.
  if (!p || !lineTextAt(C(), p, a[0].num, b)) return false;
  // Copies the bytes, so the result no longer depends on the record that the view points into.
  out = QByteArray(b.data(), qsizetype(b.size()));
  return true;
}

}  // namespace

// Defined with the header values.
bool headerNum(int code, const TBlankArgs& a, double& v);
bool headerStr(int code, const TBlankArgs& a, QString& s);

// Line values are tried first, and the header is asked only when lineNum doesn't know the code. A
// code listed in lineNum therefore hides a header value with the same number; the text version
// below works the same way.
bool BlankDocNum(int code, const TBlankArgs& a, double& v) { return lineNum(code, a, v) || headerNum(code, a, v); }
bool BlankDocStr(int code, const TBlankArgs& a, QString& s) { return lineStr(code, a, s) || headerStr(code, a, s); }
// Header values have no stored bytes to hand out, so there is no second attempt here.
bool BlankDocBytes(int code, const TBlankArgs& a, QByteArray& out) { return lineBytes(code, a, out); }

}  // namespace blank

long long blankLinePlacesFound() { return blank::g_placesFound.load(std::memory_order_relaxed); }

}  // namespace lmw
