// The stock list's text report and the data-collection terminal files.
#include <QDate>
#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/Rounding.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "base/text/AppendUnits.h"
#include "base/text/ShortCopy.h"
#include "common/GoodsNames.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "goods/price/PriceBuild.h"
#include "model/ShortText.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Cores.h"
#include "platform/sys/KeptThreads.h"
#include "store/NamedLists.h"

namespace lmw::goods {

namespace {

QString ra(const QString& t, int w) { return t.size() >= w ? t : QString(w - t.size(), QLatin1Char(' ')) + t; }
QString fx(double x, int w, int d) { return FmtNumPoint(w, d, x); }
QString sp(int n) { return QString(n, QLatin1Char(' ')); }
int kd(double x) { return KolDigits(x); }
int d2(double x) { return KolDigits2(x); }

// What the terminal files make of each byte of a stored text, read off the
// text functions themselves once: the files are the stored bytes cleaned,
// so a line is made from them without a text of its own.
struct TerminalBytes {
  char same[256];   // the byte decoded and written again
  char clean[256];  // as an exchange text keeps it: itself or a blank
  bool ctl[256];    // trimmed from the ends of a cleaned text
  bool space[256];  // a blank to a barcode's test of emptiness
};

const TerminalBytes& terminalBytes() {
  static const TerminalBytes t = [] {
    TerminalBytes b{};
    for (int k = 0; k < 256; ++k) {
      const char c = char(k);
      const QString one = cp::fromCp1251(&c, 1);
      const QChar u = one.isEmpty() ? QChar() : one.at(0);
      b.same[k] = one.isEmpty() ? '?' : cp::toCp1251(u);
      // Between two letters, so that only the cleaning and not the
      // trimming tells.
      const QString kept = CleanStrExport(QStringLiteral("a") + one + QStringLiteral("a"));
      b.clean[k] = kept.size() == 3 && kept.at(1) == QLatin1Char(' ') ? ' ' : b.same[k];
      b.ctl[k] = u.unicode() <= 32;
      b.space[k] = u.isSpace();
    }
    return b;
  }();
  return t;
}

// A file's bytes written through a cursor into room made ahead: a line is
// a dozen short pieces, and an append call each cost as much as its piece.
class FileBytes {
 public:
  explicit FileBytes(QByteArray& b) : b_(b), used_(b.size()) { b_.resize(std::max(b_.capacity(), used_)); }
  ~FileBytes() { b_.resize(used_); }
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  // Room for n bytes, taken by wrote(n).
  char* room(qsizetype n) {
    if (b_.size() - used_ < n) b_.resize(std::max(b_.size() * 2, used_ + n + 4096));
    return b_.data() + used_;
  }
  void wrote(qsizetype n) { used_ += n; }
  FileBytes& put(const char* s, qsizetype n) {
    CopyShortBytes(room(n), s, size_t(n));
    used_ += n;
    return *this;
  }
  FileBytes& put(QByteArrayView s) { return put(s.data(), s.size()); }
  FileBytes& put(char c) {
    *room(1) = c;
    ++used_;
    return *this;
  }
  qsizetype size() const { return used_; }
  const char* at(qsizetype k) const { return b_.constData() + k; }

 private:
  QByteArray& b_;
  qsizetype used_;
};

// CleanStrExport of a stored text, as its bytes into out (room for the
// text's bytes): its ends trimmed of controls, its tail of blanks and
// underscores, then each byte cleaned; the bytes written are returned. A
// stored text is at most 255 bytes, as a short text is cut to.
qsizetype cleanBytes(std::string_view v, char* out) {
  const TerminalBytes& t = terminalBytes();
  const auto* b = reinterpret_cast<const uint8_t*>(v.data());
  size_t from = 0, to = v.size();
  while (from < to && t.ctl[b[from]]) ++from;
  while (to > from && t.ctl[b[to - 1]]) --to;
  while (to > from && (b[to - 1] == ' ' || b[to - 1] == '_')) --to;
  for (size_t k = from; k < to; ++k) *out++ = t.clean[b[k]];
  return qsizetype(to - from);
}

void putClean(FileBytes& out, std::string_view v) { out.wrote(cleanBytes(v, out.room(qsizetype(v.size())))); }

// A text's own bytes, written through the page again.
void putSame(FileBytes& out, std::string_view v) {
  const TerminalBytes& t = terminalBytes();
  char* d = out.room(qsizetype(v.size()));
  for (const char c : v) *d++ = t.same[uint8_t(c)];
  out.wrote(qsizetype(v.size()));
}

bool blankBytes(std::string_view v) {
  const TerminalBytes& t = terminalBytes();
  return std::all_of(v.begin(), v.end(), [&t](char c) { return t.space[uint8_t(c)]; });
}

// A text in the page: a figure's or a date's characters are the page's
// own up to 0x7F.
void putEncoded(FileBytes& out, QStringView s) {
  char* d = out.room(s.size());
  const char16_t* u = s.utf16();
  qsizetype k = 0;
  for (; k < s.size() && u[k] < 0x80; ++k) d[k] = char(u[k]);
  if (k < s.size()) cp::toCp1251(s.mid(k), d + k);
  out.wrote(s.size());
}

QString longGroupName(int g) {
  return g >= 1 && g <= 200 ? namedLists().GrupNamesLong[static_cast<size_t>(g - 1)].Name() : QString();
}

// The 19 running sums.
struct Sums {
  double q = 0, gq = 0, sum = 0, gsum = 0, zsum = 0, gzsum = 0, disc = 0, gdisc = 0, packs = 0, packs2 = 0, c1 = 0,
         c2 = 0, c3 = 0, o1 = 0, o2 = 0, o3 = 0, o4 = 0, usd = 0, eur = 0, dop = 0;
};

double dopPrice(const TListPrice& r, int code) {
  if (code >= 1 && code <= 7) return r.snac(code);
  if (code >= 8 && code <= 14) return r.snac2(code - 7);
  return 0;
}

// n units of c at the end of t.
void appendFilled(QString& t, qsizetype n, char16_t c) {
  char16_t u[128];
  while (n > 0) {
    const qsizetype k = std::min<qsizetype>(n, 128);
    std::fill(u, u + k, c);
    AppendUnits(t, u, k);
    n -= k;
  }
}

// A goods line's number as "%4d." (the text of the quantity format for a
// whole number of width 4), at the end of t.
void appendRowNumber(QString& t, int row) {
  char b[16];
  const auto r = std::to_chars(b, b + sizeof b, row);
  const int n = int(r.ptr - b);
  char16_t u[24];
  int at = 0;
  for (; at < 4 - n; ++at) u[at] = u' ';
  for (int i = 0; i < n; ++i) u[at++] = char16_t(b[i]);
  u[at++] = u'.';
  AppendUnits(t, u, at);
}

// A name's record bytes decoded, cut or filled with "_" to width w, at the
// end of t.
void appendName(QString& t, std::string_view name, int w) {
  char16_t u[256];
  const int shown = std::min(int(name.size()), std::min(w, 256));
  cp::fromCp1251Into(u, name.data(), shown);
  AppendUnits(t, u, shown);
  if (shown < w) appendFilled(t, w - shown, u'_');
}

void writeFileBytes(const QString& path, const QByteArray& b) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error(("Ошибка записи файла: " + path).toStdString());
  if (f.write(b) != b.size()) throw std::runtime_error(("Ошибка записи файла: " + path).toStdString());
}

}  // namespace

double TPriceBuild::DopProcCen(double price) const {
  if (!conds.CBoxDopProc) return price;
  QString t = conds.EdDopProc.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  double p = t.toDouble(&ok);
  if (!ok) p = 0;
  static const int digits[] = {-2, -1, 0, 1, 2};
  const int d = conds.RGRound >= 0 && conds.RGRound <= 4 ? digits[conds.RGRound] : 0;
  return RoundDig(d, price * (p / 100 + 1));
}

void TPriceBuild::PrintPrice(bool FRef) {
  if (FRef) buildList(true);
  // The work file read once for the three views (a list of 10,000 goods is
  // 20 MB of rows), or not at all where the build left its rows.
  if (!listInPrintRows_) ReadListInto(printRows_);
  listInPrintRows_ = false;
  // The terminal files' texts are made beside the report and the grid: they
  // read only the rows and the named lists. The files are written after
  // both, so that a failed report or grid leaves them as they were. The
  // grid is made beside the report too where its cells ask no names of the
  // client source (the report's heading does), and taken only when the
  // report was written, as when it came after it.
  CollectTexts texts;
  {
    sys::Beside collect = sys::Beside::orHere([&] { collectTexts(printRows_, texts); });
    if (GridMakesNoLookups()) {
      TPriceGrid grid;
      {
        sys::Beside beside = sys::Beside::orHere([&] { fillGrid(printRows_, grid); });
        WriteReport(printRows_);
        beside.join();
      }
      Grid = std::move(grid);
      dit_.clear();
    } else {
      WriteReport(printRows_);
      VideoGrid(printRows_);
    }
    collect.join();  // texts that could not be made are not written part-way
  }
  writeCollectFiles(texts);
}

void TPriceBuild::WriteReport() { WriteReport(ReadList()); }

void TPriceBuild::WriteReport(const std::vector<TListPrice>& rows) {
  const Globals& g = globals();
  const int n = static_cast<int>(rows.size());
  const std::vector<int> sizes = conds.CBoxSize ? SizesInUse(rows) : std::vector<int>();
  bool ok = false;
  int W = conds.EdCharCount.trimmed().toInt(&ok);
  if (!ok) W = 36;
  W = std::clamp(W, 26, 120);
  const int NW = zm.FName == 1 ? W : 26;
  const int pd = g.DigCen;
  Sums S;

  TextReportFile& f = RepTextFile();
  f.assign(ReportPath());
  f.rewrite();
  // Heading.
  if (g.FlagUseFastOpt) WriteNoticePst(0);
  f.writeLine(LogStampOperator(StartTime));
  if (conds.CBoxDat) {
    f.writeLine(QStringLiteral(" Остатки товаров на ") + conds.MEDat + QStringLiteral(" (по результатам пересчета на начало дня)"));
  } else {
    QDate wd(g.WorkYear, g.WorkMonth, g.WorkDay);
    if (!wd.isValid()) wd = sys::clock().today();
    f.writeLine(QStringLiteral(" Остатки товаров на ") + wd.toString(g.ShortDateFormat));
  }
  if (!kccSetEmpty(zm.h_set)) {
    for (int i = 0; i <= std::min(g.KSMax, 103); ++i)
      if (kccSetHas(zm.h_set, i))
        f.writeLine(QStringLiteral(" ") + NameKl(i, false) + "/" + QString::number(i) + "/");
  } else {
    f.writeLine(NameKl(zm.sh, false) + "/" + QString::number(zm.sh) + "/");
  }
  if (!zm.NameT.isEmpty()) f.writeLine(QStringLiteral(" маска наименования ") + zm.NameT + " ");
  auto groupLines = [&](const GroupSet& set, const QString& title) {
    if (groupSetEmpty(set)) return;
    f.writeLine(title);
    for (int i = 1; i <= 200; ++i)
      if (groupSetHas(set, i) && namedLists().GrupNamesLong[static_cast<size_t>(i - 1)].Nom() > 0)
        f.writeLine(QStringLiteral(" ") + longGroupName(i) + "/" + QString::number(i) + "/");
  };
  groupLines(zm.SklSet, QStringLiteral(" только товары из групп "));
  groupLines(zm.NotSklSet, QStringLiteral(" кроме товаров из групп "));
  if (zm.pst != -1) {
    f.write(QStringLiteral(" только товары поставщика "));
    PrnKlSel(zm.pst, QString());
  }
  if (zm.Org != -1)
    f.writeLine(QStringLiteral(" только товары выбранной организации ") + NameOrg(zm.Org + 1) + "/" +
                QString::number(zm.Org + 1) + "/");
  if (zm.SelSek != -1) f.writeLine(QStringLiteral(" только секция номер ") + QString::number(zm.SelSek));
  if (zm.FSelDat)
    f.writeLine(QStringLiteral(" только товары с датой реализации с ") + DateToShortStr(zm.SelDatB) +
                QStringLiteral(" по ") + DateToShortStr(zm.SelDat));
  if (zm.FProcReal)
    f.writeLine(QStringLiteral(" только товары со сроком реализации менее ") + FmtNumDash(4, 2, zm.ProcReal) + "%");
  if (conds.CheckBoxMD) f.writeLine(QStringLiteral(" используются универсальные коды "));
  const double D = g.CurKurs, E = g.CurKursE;
  if (g.FlagUseVal && g.UseRub) {
    if (conds.RGVal == 0) {
      if (zm.FCen1) f.writeLine(QStringLiteral(" курс руб./доллар ") + fx(D, 5, 2));
      if (zm.FCen2) f.writeLine(QStringLiteral(" курс руб./евро ") + fx(E, 5, 2));
    } else if (conds.RGVal == 1) {
      f.writeLine(QStringLiteral(" курс руб./доллар ") + fx(D, 5, 2));
    } else if (conds.RGVal == 2) {
      f.writeLine(QStringLiteral(" курс руб./евро ") + fx(E, 5, 2));
    }
  } else if (g.FlagUseVal) {
    if (conds.RGVal == 0) f.writeLine(QStringLiteral(" курс руб./доллар ") + fx(D, 5, 2));
    // A zero euro rate has no quotient: the line says so instead of "inf".
    if (conds.RGVal == 2)
      f.writeLine(QStringLiteral(" курс евро/доллар ") + (E != 0 ? fx(D / E, 5, 2) : ra(QStringLiteral("-"), 5)));
  }
  if (conds.ComBoxDopWork > 0) f.writeLine(QStringLiteral(" дополнительная обработка : ") + conds.ComBoxDopWorkText);
  f.writeLine();

  const bool colSum = zm.ColSum == 1;
  const bool kol = zm.Kol == 1, vrez = zm.VRez == 1, mpt = zm.MPt == 1;
  // Column-title line.
  {
    QString t = QStringLiteral("  NN ");
    if (zm.DivSek) t += QStringLiteral("НС ");
    if (zm.FCode) t += QStringLiteral("Код    ");
    t += (zm.FName == 1 ? sp(W - 26) : QString()) + ra(QStringLiteral("Наименование"), 16) + sp(10);
    if (kol) t += ra(QStringLiteral("Количество"), 10);
    if (vrez) t += ra(QStringLiteral("в т.ч.рез."), 10) + ra(QStringLiteral("свободно"), 10);
    if (zm.UCen) t += ra(QStringLiteral("Цена"), 10);
    if (mpt) {
      t += ra(QStringLiteral("МП"), 7);
      if (kol) t += ra(QStringLiteral("Кол.МП"), 10);
      if (vrez) t += ra(QStringLiteral("в т.ч.рез."), 10) + ra(QStringLiteral("свободно"), 10);
      if (zm.FCenMP) t += ra(QStringLiteral("Цена МП"), 10);
    }
    if (zm.FlagMip2) {
      const bool m2 = g.Mip2;
      t += ra(m2 ? QStringLiteral("МП2") : QStringLiteral("Вес ед"), 7);
      if (kol) t += ra(m2 ? QStringLiteral("Кол.МП2") : QStringLiteral("Вес"), 10);
      if (vrez) t += ra(QStringLiteral("в т.ч.рез."), 10) + ra(QStringLiteral("свободно"), 10);
      if (zm.FCenMP) t += m2 ? ra(QStringLiteral("Цена МП2"), 10) : sp(10);
    }
    if (zm.UCen && colSum) t += ra(QStringLiteral("Сумма"), 11);
    if (g.FlagProc) t += ra(QStringLiteral("% ск."), 6) + ra(QStringLiteral("Сум.без %"), 11);
    auto pairT = [&](const QString& a, const QString& b) {
      t += ra(a, 10);
      if (colSum) t += ra(b, 11);
    };
    if (zm.ZCen == 1) pairT(QStringLiteral("Зак.цена"), QStringLiteral("Зак.сумма"));
    if (zm.FOpt) pairT(QStringLiteral("Учт1.цена"), QStringLiteral("Учт1.сумма"));
    if (zm.FOpt2)
      g.UseOptCen ? pairT(QStringLiteral("Учт2.цена"), QStringLiteral("Учт2.сумма"))
                  : pairT(QStringLiteral("Скид.цена"), QStringLiteral("Скид.сумма"));
    if (zm.FOpt3) pairT(QStringLiteral("Учт3.цена"), QStringLiteral("Учт3.сумма"));
    if (zm.FOpt4) pairT(QStringLiteral("Учт4.цена"), QStringLiteral("Учт4.сумма"));
    if (zm.CodeDopCen > 0) pairT(QStringLiteral("Доп.цена"), QStringLiteral("Доп.сумма"));
    if (zm.FCen1) pairT(QStringLiteral("Цена/дол"), QStringLiteral("Сумма/дол"));
    if (zm.FCen2) pairT(QStringLiteral("Цена/евро"), QStringLiteral("Сумма/евро"));
    if (zm.Dat == 1) t += ra(QStringLiteral("Дата р."), 10);
    if (zm.DivDate == 1) t += ra(QStringLiteral("Дата пр."), 10);
    if (g.VideoBox) t += QStringLiteral("  тЖ20  тП20  тП30");
    if (conds.CheckBoxProcN) t += QStringLiteral(" % наценки");
    if (conds.CheckBoxProcSale) t += QStringLiteral("  Макс.ск.");
    if (zm.Detal == 1 && zm.VName == 1) t += QStringLiteral("       Поставщик");
    if (conds.CBoxName5) t += QStringLiteral("   Код производителя");
    if (conds.CBoxName6) t += QStringLiteral("      Штрих-код");
    if (conds.CBoxTovOrg) t += QStringLiteral("         Организация");
    if (conds.CBoxTovOrgPrh) t += QStringLiteral("          Организация (приход)");
    if (conds.CBoxName7) t += QStringLiteral(" Ед.изм.");
    if (conds.CBoxNDS) t += QStringLiteral(" Ст.НДС");
    if (conds.CheckBoxFacet) t += QStringLiteral("   Фасет");
    if (conds.CBoxLastPr) t += QStringLiteral("    Дата ПП");
    if (conds.CBoxMinOst) t += ra(QStringLiteral("  Мин.ост."), 10) + ra(QStringLiteral("     Заказ"), 10);
    if (conds.CBoxDKDM) t += ra(QStringLiteral("ДК/ДМ"), 10);
    for (int s : sizes) t += QStringLiteral("|") + ra(ListEntryName(namedLists().SizeNames, s), 5);
    f.writeLine(t);
    f.writeLine();
  }

  // A goods line is built in one text kept between lines, its numbers
  // and right-aligned texts appended in place.
  QString t;
  t.reserve(512);
  auto F = [&t](double x, int w, int d) { AppendNumPoint(t, w, d, x); };
  auto A = [&t](const QString& s, int w) {
    if (s.size() < w) appendFilled(t, w - s.size(), u' ');
    AppendUnits(t, s);
  };
  auto itemLine = [&](const TListPrice& r, int row) {
    const double price = DopProcCen(r.p_c());
    const double k = r.kol(), rk = r.r_kol(), mip = r.mip(), mip2 = r.mip2();
    EmptyKeepingRoom(t);  // clear() would free the room kept for the next line
    appendRowNumber(t, row);
    if (zm.DivSek) { A(QString::number(r.sek()), 2); t += " "; }
    if (zm.FCode) { t += QString::asprintf("%6.6d", static_cast<int>(std::trunc(r.model()))); t += " "; }
    // The name cut or filled with "_" to its width; without a discount it
    // is the record's bytes, decoded straight into the line.
    if (!TovNameHasDiscount(r.p_c(), r.opt2())) {
      appendName(t, r.nameView(), NW);
    } else {
      const QString name = TovNameDiscount(r.name(), false, r.p_c(), r.opt2());
      t += QStringView(name).left(NW);
      if (name.size() < NW) appendFilled(t, NW - name.size(), u'_');
    }
    if (kol) F(k, 10, kd(k));
    if (vrez) { F(rk, 10, kd(rk)); F(k - rk, 10, kd(k - rk)); }
    if (zm.UCen) F(price, 10, pd);
    // A batch block: packs of the batch size m (the second batch's packs
    // text has no blanks around its "/").
    auto packs = [&](double m, bool second) {
      F(m, 7, d2(m));
      if (kol) {
        if (m > 0)
          t += zm.FDivMP ? ra(second ? KolToStrBox(k, m) : KolToStrBoxSl(k, m), 10) : fx(k / m, 10, d2(k / m));
        else
          A(QStringLiteral("-"), 10);
      }
      if (vrez) {
        if (m > 0) {
          F(rk / m, 10, d2(rk / m));
          F((k - rk) / m, 10, d2((k - rk) / m));
        } else {
          A(QStringLiteral("-"), 10);
          A(QStringLiteral("-"), 10);
        }
      }
      if (zm.FCenMP) F(price * m, 10, 2);
    };
    if (mpt) packs(mip, false);
    if (zm.FlagMip2) {
      if (g.Mip2) {
        packs(mip2, true);
      } else {
        F(mip2, 7, kd(mip2));
        if (kol) F(k * mip2, 10, kd(k * mip2));
        if (vrez) { F(rk * mip2, 10, kd(rk * mip2)); F((k - rk) * mip2, 10, kd((k - rk) * mip2)); }
        if (zm.FCenMP) t += sp(10);
      }
    }
    if (zm.UCen && colSum) F(price * k, 11, 2);
    if (g.FlagProc) { F(r.proc(), 6, d2(r.proc())); F(k * r.p_c() * (100 - r.proc()) / 100, 11, 2); }
    auto pairV = [&](double v) {
      F(v, 10, pd);
      if (colSum) F(k * v, 11, pd);
    };
    if (zm.ZCen == 1) pairV(r.z_c());
    if (zm.FOpt) pairV(r.opt());
    if (zm.FOpt2) pairV(r.opt2() != 0 ? r.opt2() : r.p_c());
    if (zm.FOpt3) pairV(r.opt3());
    if (zm.FOpt4) pairV(r.opt4());
    if (zm.CodeDopCen > 0) {
      if (zm.CodeDopCen <= 14)
        pairV(dopPrice(r, zm.CodeDopCen));
      else
        t += sp(colSum ? 21 : 10);  // no such price: the columns stay blank
    }
    if (zm.FCen1) pairV(r.snac(1));
    if (zm.FCen2) pairV(r.snac(2));
    if (zm.Dat == 1) t += ra(r.dt_r() == EmptyDate ? QStringLiteral("- ") : DateToShortStr(r.dt_r()), 10);
    if (zm.DivDate == 1) A(PackDateToStr(r.dt_pr(), true), 10);
    if (g.VideoBox) {
      if (zm.Tk == 1) {
        A(QString::number(r.box1()), 6);
        A(QString::number(r.box2()), 6);
        A(QString::number(r.box3()), 6);
      } else {
        F(r.box1() * g.BoxKinds[0].Price, 6, 0);
        F(r.box2() * g.BoxKinds[1].Price, 6, 0);
        F(r.box3() * g.BoxKinds[2].Price, 6, 0);
      }
    }
    if (conds.CheckBoxProcN)
      t += r.z_c() == 0 ? ra(QStringLiteral("- "), 10) : fx((r.p_c() - r.z_c()) * 100 / r.z_c(), 10, 2);
    if (conds.CheckBoxProcSale) t += r.snac(2) == 0 ? ra(QStringLiteral("- "), 10) : fx(r.snac(2), 10, 2);
    if (zm.Detal == 1 && zm.VName == 1) A((NameKl(r.ps(), false) + sp(40)).left(15), 16);
    if (conds.CBoxName5) A((r.name5() + sp(19)).left(19), 20);
    if (conds.CBoxName6) A((r.name6() + sp(14)).left(14), 15);
    if (conds.CBoxTovOrg) A((NameOrg(r.org_code() + 1) + sp(40)).left(19), 20);
    if (conds.CBoxTovOrgPrh) A((GetOrgPrh(r.name()) + sp(40)).left(29), 30);
    if (conds.CBoxName7) A((r.name7() + sp(7)).left(7), 8);
    if (conds.CBoxNDS) F(r.pnds(), 7, 0);
    if (conds.CheckBoxFacet) A((ListEntryName(namedLists().FacetNames, r.sub_gr()) + sp(7)).left(7), 8);
    if (conds.CBoxLastPr) A(DateToShortStr(r.DatLastPr()), 11);
    if (conds.CBoxMinOst) {
      const double o = std::max(0.0, r.min_kl() - k);
      F(r.min_kl(), 10, kd(r.min_kl())); F(o, 10, kd(o));
    }
    if (conds.CBoxDKDM) A(SNFlagsMark(r.art3()), 10);
    for (int s : sizes) { t += QStringLiteral("|"); F(r.K(s), 5, d2(r.K(s))); }
    f.writeLine(t);
  };

  // Subtotal (sub) and grand total lines share the columns up to the prices.
  auto totalLine = [&](bool sub, int grp) {
    QString t = sp(5);
    if (zm.DivSek) t += sp(3);
    if (zm.FCode) t += sp(7);
    if (sub) {
      const QString gn = longGroupName(grp);
      t += zm.FName == 1 ? ra(QStringLiteral("Итого ") + gn.left(20), W - 7) : ra(QStringLiteral("Итого ") + gn.left(10), 19);
      t += QStringLiteral(" /") + ra(QString::number(grp), 3) + QStringLiteral(" :");
    } else {
      t += ra(QStringLiteral("Итого :"), NW);
    }
    const double q = sub ? S.gq : S.q;
    if (kol) t += fx(q, 10, kd(q));
    if (vrez) t += sp(20);
    if (zm.UCen) t += sp(10);
    if (mpt) {
      t += sp(7);
      if (kol) t += sub ? sp(10) : fx(S.packs, 10, d2(S.packs));
      if (vrez) t += sp(20);
      if (zm.FCenMP) t += sp(10);
    }
    if (zm.FlagMip2) {
      t += sp(7);
      if (kol) t += sub ? sp(10) : fx(S.packs2, 10, d2(S.packs2));
      if (vrez) t += sp(20);
      if (zm.FCenMP) t += sp(10);
    }
    const double sum = sub ? S.gsum : S.sum;
    if (zm.UCen && colSum) t += fx(sum, 11, d2(sum));
    const double disc = sub ? S.gdisc : S.disc;
    if (g.FlagProc) t += fx(disc, 17, d2(disc));
    const double z = sub ? S.gzsum : S.zsum;
    if (zm.ZCen == 1) t += colSum ? fx(z, 21, d2(z)) : sp(10);
    auto pairS = [&](double v) {
      t += sp(10);
      if (colSum) t += sub ? sp(11) : fx(v, 11, d2(v));
    };
    if (zm.FOpt) pairS(S.o1);
    if (zm.FOpt2) pairS(S.o2);
    if (zm.FOpt3) pairS(S.o3);
    if (zm.FOpt4) pairS(S.o4);
    if (zm.CodeDopCen > 0) pairS(S.dop);
    if (zm.FCen1) pairS(S.usd);
    if (zm.FCen2) pairS(S.eur);
    if (!sub) {
      if (zm.Dat == 1) t += sp(10);
      if (zm.DivDate == 1) t += sp(10);
      if (g.VideoBox) t += fx(S.c1, 6, 0) + fx(S.c2, 6, 0) + fx(S.c3, 6, 0);
    }
    f.writeLine();
    f.writeLine(t);
    f.writeLine();
  };

  // Only the sums a total line shows are taken: each is a stored real or
  // two decoded a goods, and most lists show few of the nineteen.
  const bool sumPrice = zm.UCen && colSum, sumZ = zm.ZCen == 1 && colSum, sumDisc = g.FlagProc;
  const bool sumPacks = mpt && kol, sumPacks2 = zm.FlagMip2 && kol, sumBoxes = g.VideoBox;
  const bool sumO1 = zm.FOpt && colSum, sumO2 = zm.FOpt2 && colSum, sumO3 = zm.FOpt3 && colSum,
             sumO4 = zm.FOpt4 && colSum, sumDop = zm.CodeDopCen > 0 && colSum, sumUsd = zm.FCen1 && colSum,
             sumEur = zm.FCen2 && colSum;
  auto add = [&](const TListPrice& r) {
    const double k = r.kol();
    S.q += k;
    S.gq += k;
    if (sumPrice) {
      const double price = DopProcCen(r.p_c());
      S.sum += k * price;
      S.gsum += k * price;
    }
    if (sumZ) {
      S.zsum += k * r.z_c();
      S.gzsum += k * r.z_c();
    }
    if (sumDisc) {
      const double d = k * r.p_c() * (100 - r.proc()) / 100;
      S.disc += d;
      S.gdisc += d;
    }
    if (sumPacks && r.mip() > 0) S.packs += k / r.mip();
    if (sumPacks2) {
      if (g.Mip2) {
        if (r.mip2() > 0) S.packs2 += k / r.mip2();
      } else {
        S.packs2 += k * r.mip2();
      }
    }
    if (sumBoxes) {
      if (zm.Tk == 1) {
        S.c1 += r.box1();
        S.c2 += r.box2();
        S.c3 += r.box3();
      } else {
        S.c1 += r.box1() * g.BoxKinds[0].Price;
        S.c2 += r.box2() * g.BoxKinds[1].Price;
        S.c3 += r.box3() * g.BoxKinds[2].Price;
      }
    }
    if (sumO1) S.o1 += k * r.opt();
    if (sumO2) S.o2 += k * (r.opt2() != 0 ? r.opt2() : r.p_c());
    if (sumO3) S.o3 += k * r.opt3();
    if (sumO4) S.o4 += k * r.opt4();
    if (sumUsd) S.usd += k * r.snac(1);
    if (sumEur) S.eur += k * r.snac(2);
    if (sumDop) S.dop += k * dopPrice(r, zm.CodeDopCen);
  };

  int row = 1;
  for (int i = 0; i < n; ++i) {
    const TListPrice& R = rows[i];
    const TListPrice& N = i + 1 < n ? rows[i + 1] : R;
    if (R.model() == -1) continue;
    if (zm.GItog < 2) itemLine(R, row++);
    add(R);
    if ((zm.GItog == 1 || zm.GItog == 2) && R.s() != N.s()) {
      totalLine(true, R.s());
      S.gq = S.gsum = S.gzsum = S.gdisc = 0;
    }
  }
  if (n > 0 && (zm.GItog == 1 || zm.GItog == 2)) totalLine(true, rows[n - 1].s());
  totalLine(false, 0);
  f.close();
}

void TPriceBuild::SaveCollectFiles() { SaveCollectFiles(ReadList()); }

void TPriceBuild::SaveCollectFiles(const std::vector<TListPrice>& rows) {
  CollectTexts texts;
  collectTexts(rows, texts);
  writeCollectFiles(texts);
}

void TPriceBuild::collectTexts(const std::vector<TListPrice>& rows, CollectTexts& out) const noexcept {
  try {
    // A line a goods, none reading another's: the texts are made in parts
    // at once and joined in order, where the list is worth it (they take
    // longer than the text report made beside them).
    constexpr size_t kRowsAPart = 4096;
    const int parts = collectParts > 0 ? collectParts
                                       : sys::partsOnCores(std::min<size_t>(rows.size() / kRowsAPart, 2));
    std::vector<CollectTexts> made(static_cast<size_t>(parts));
    const auto makePart = [&](int p) {
      const TListPrice* all = rows.data();
      CollectTexts& m = made[size_t(p)];
      makeCollectTexts(all + rows.size() * size_t(p) / made.size(), all + rows.size() * size_t(p + 1) / made.size(),
                       m.bar, m.names, m.collect);
    };
    if (parts == 1)
      makePart(0);
    else
      sys::InParts(parts, makePart);
    out = std::move(made[0]);
    qsizetype bar = out.bar.size(), names = out.names.size(), collect = out.collect.size();
    for (size_t p = 1; p < made.size(); ++p)
      bar += made[p].bar.size(), names += made[p].names.size(), collect += made[p].collect.size();
    out.bar.reserve(bar), out.names.reserve(names), out.collect.reserve(collect);
    for (size_t p = 1; p < made.size(); ++p) {
      out.bar += made[p].bar;
      out.names += made[p].names;
      out.collect += made[p].collect;
    }
  } catch (...) {
    out.error = std::current_exception();
  }
}

void TPriceBuild::makeCollectTexts(const TListPrice* from, const TListPrice* to, QByteArray& barBytes,
                                   QByteArray& namesBytes, QByteArray& collectBytes) const {
  const Globals& g = globals();
  const int dk = g.DigitsKol, dc = g.DigCen;
  // Each file's bytes written in place from the stored bytes, the figures
  // written into one text kept from line to line and a group's cleaned name
  // made once: the three files take a line of every goods.
  namesBytes.reserve(namesBytes.size() + qsizetype(to - from) * 64);
  collectBytes.reserve(collectBytes.size() + qsizetype(to - from) * 160);
  FileBytes bar(barBytes), names(namesBytes), collect(collectBytes);
  QString figure;
  char code[24];
  qsizetype codeSize = 0;
  char name[256];
  std::unordered_map<int, QByteArray> groupNames;  // by group number
  // The last line's date and its text: most goods of a list share theirs
  // (none set, or a delivery's), and each would be reckoned and made again.
  double lastDate = std::numeric_limits<double>::quiet_NaN();
  QString dateText;
  auto putFigure = [&figure](FileBytes& out, auto write) {
    figure.resize(0);
    write(figure);
    putEncoded(out, figure);
  };
  auto barLine = [&](std::string_view barcode, auto packs) {
    if (blankBytes(barcode)) return;
    bar.put(code, codeSize).put(';');
    putSame(bar, barcode);
    bar.put(';');
    packs();
    bar.put(";\r\n", 3);
  };
  for (const TListPrice* at = from; at < to; ++at) {
    const TListPrice& r = *at;
    codeSize = std::to_chars(code, code + sizeof code, static_cast<qint64>(std::trunc(r.model()))).ptr - code;
    barLine(r.name6View(), [&] { bar.put('1'); });
    barLine(r.name61View(), [&] { putFigure(bar, [&](QString& f) { AppendKolFixed(f, 1, dk, r.mip61()); }); });
    barLine(r.name62View(), [&] { putFigure(bar, [&](QString& f) { AppendKolFixed(f, 1, dk, r.mip62()); }); });
    const qsizetype nameSize = cleanBytes(r.nameView(), name);
    names.put(code, codeSize).put(';').put(name, nameSize).put(';');
    const qsizetype kolAt = names.size();
    putFigure(names, [&](QString& f) { AppendKolFixed(f, 1, dk, r.kol()); });
    auto group = groupNames.find(r.s());
    if (group == groupNames.end())
      group = groupNames.emplace(r.s(), cp::toCp1251(CleanStrExport(ListEntryName(namedLists().GrupNames, r.s()))))
                  .first;
    collect.put(code, codeSize).put(';').put(name, nameSize).put(";0;", 3);
    collect.put(names.at(kolAt), names.size() - kolAt).put(';');
    names.put(";\r\n", 3);
    putFigure(collect, [&](QString& f) { AppendKolFixed(f, 1, dk, r.mip()); });
    collect.put(";0;", 3);
    if (!(r.dt_r() == lastDate)) {
      lastDate = r.dt_r();
      dateText = DateToShortStr(lastDate);
    }
    putEncoded(collect, dateText);
    collect.put(';');
    putFigure(collect, [&](QString& f) { AppendNumPoint(f, 1, dc, r.z_c()); });
    collect.put(';');
    putFigure(collect, [&](QString& f) { AppendNumPoint(f, 1, dc, r.p_c()); });
    collect.put(';');
    putClean(collect, r.name7View());
    collect.put(';').put(group->second).put(";\r\n", 3);
  }
}

void TPriceBuild::writeCollectFiles(const CollectTexts& texts) const {
  if (texts.error) std::rethrow_exception(texts.error);
  const Globals& g = globals();
  const QDateTime now = sys::clock().now();
  const QString c2 = QStringLiteral("0;;ОСТ-") + now.toString(QStringLiteral("hh_mm_dd_MM")) +
                     QStringLiteral(";складские остатки на ") +
                     now.toString(g.ShortDateFormat + QStringLiteral(" ") + g.LongTimeFormat) + ";;\r\n";
  const QString dir = g.DirTemp;
  writeFileBytes(fs::joinPath(dir, QStringLiteral("\\barcodes.txt")), texts.bar);
  writeFileBytes(fs::joinPath(dir, QStringLiteral("\\names.txt")), texts.names);
  writeFileBytes(fs::joinPath(dir, QStringLiteral("\\collect.txt")), texts.collect);
  writeFileBytes(fs::joinPath(dir, QStringLiteral("\\collect2.txt")), cp::toCp1251(c2));
}

}  // namespace lmw::goods
