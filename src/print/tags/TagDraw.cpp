#include "print/tags/TagDraw.h"

#include <QDir>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>

#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "base/Ean13.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/records/Real48.h"
#include "base/Rounding.h"
#include "base/text/AppendUnits.h"
#include "base/text/CodePage.h"
#include "base/text/SmallPoint.h"
#include "common/GoodsNames.h"
#include "common/Utilities.h"
#include "platform/ini/IniFile.h"
#include "platform/printer/Canvas.h"
#include "platform/sys/Clock.h"
#include "print/tags/BarFontPainter.h"

namespace lmw::print {

double AsReal48(double v) {
  unsigned char b[6];
  doubleToReal48(v, b);
  return real48ToDouble(b);
}

namespace {

int addChecked(int a, int b) {
  int r;
  if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error("Integer overflow");
  return r;
}
int mulChecked(int a, int b) {
  int r;
  if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error("Integer overflow");
  return r;
}

// Styles and alignment codes of the layout tables.
constexpr int R_ = 0, B_ = 1, I_ = 2, S_ = 4;
constexpr int AL = 0, AC = 1, AR = 2, VC = 4, BT = 8, WW = 16, ACW = 17;
// Horizontal narrowing of a band.
enum TagDrawH { HF, HThird, HLeftHalf, HRightHalf, HMid, HShift3 };

// A band limit: whole units plus a part of h.
struct Lim {
  int w = 0;
  int f = 0;  // 0 none, 2 +h/2, 3 +h/3, 4 +h/4, 34 +(h - h/4), -5 -h/5, 10 +h/10, -10 -h/10, 20 +h/20, -4 -h/4
  Lim(int whole) : w(whole) {}  // NOLINT: a whole row mark
  Lim(int whole, int part) : w(whole), f(part) {}
  [[gnu::always_inline]] int at(int h) const {
    int v = w * h;
    switch (f) {
      case 2: return v + h / 2;
      case 3: return v + h / 3;
      case 4: return v + h / 4;
      case 34: return v + h - h / 4;
      case -5: return v - h / 5;
      case 10: return v + h / 10;
      case -10: return v - h / 10;
      case 20: return v + h / 20;
      case -4: return v - h / 4;
      default: return v;
    }
  }
};
Lim hf(int w) { return {w, 2}; }
Lim th(int w) { return {w, 3}; }
Lim qu(int w) { return {w, 4}; }
Lim tq(int w) { return {w, 34}; }

QString today() {
  return FormatDateTimeSettings(globals().ShortDateFormat, fromQDate(sys::clock().today()), DefaultFormatSettings());
}
QString F(int w, int d, double x) { return FormatFixed(w, d, x, DefaultFormatSettings()); }
// "%6.6d" of x's whole part into out (room for 16), its length: each tag
// prints a code, and a format call costs more than the rest of its text.
int d6Into(char16_t* out, double x) {
  const double t = std::trunc(x);
  const int v = t > std::numeric_limits<int>::max() || t < std::numeric_limits<int>::min() ? 0 : static_cast<int>(t);
  if (v >= 0 && v < 1000000) {
    // A code of six digits or fewer (most): its six in place, two at a time.
    auto k = static_cast<unsigned>(v);
    smallpoint::DecimalsBefore(out + 6, k, 6);
    return 6;
  }
  char16_t b[16];
  char16_t* e = b + 16;
  char16_t* p = e;
  unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  do {
    *--p = char16_t('0' + u % 10);
    u /= 10;
  } while (u);
  while (e - p < 6) *--p = u'0';
  if (v < 0) *--p = u'-';
  std::memcpy(out, p, size_t(e - p) * sizeof(char16_t));
  return int(e - p);
}
QString D6(double x) {
  char16_t b[16];
  const int n = d6Into(b, x);
  return QString(reinterpret_cast<const QChar*>(b), n);
}
// A tag's line of pieces: a layout puts several figures and captions
// together on a line of every tag. The pieces are put side by side in a
// buffer of its own and handed to the canvas as they stand there, as a
// canvas that writes the line at once needs no text of it; one that lays
// it out makes its own. A line longer than the buffer goes on in a text.
struct Pieces {
  static constexpr qsizetype kRoom = 256;
  char16_t b[kRoom];
  qsizetype n = 0;  // units in b
  QString s;        // the whole line, once it is longer than b holds
  bool over = false;
  // Its own, so that the buffer is not cleared first as Pieces() would.
  Pieces() {}  // NOLINT(modernize-use-equals-default)
  Pieces(const Pieces&) = delete;
  Pieces& operator=(const Pieces&) = delete;
  [[gnu::noinline]] void spill() {
    if (!over) {
      s = QString(reinterpret_cast<const QChar*>(b), n);
      over = true;
    }
  }
  [[gnu::noinline]] void putOver(const char16_t* u, qsizetype k) {
    spill();
    AppendUnits(s, u, k);
  }
  // In line, so that a caption's copy is of its known length.
  [[gnu::always_inline]] void put(const char16_t* u, qsizetype k) {
    if (!over && n + k <= kRoom) {
      std::memcpy(b + n, u, size_t(k) * sizeof(char16_t));
      n += k;
      return;
    }
    putOver(u, k);
  }
  template <size_t N>
  Pieces& text(const char16_t (&u)[N]) {
    put(u, qsizetype(N - 1));
    return *this;
  }
  Pieces& text(QStringView v) {
    put(v.utf16(), v.size());
    return *this;
  }
  // A figure as F(w, d, x) writes it.
  Pieces& fixed(int w, int d, double x) {
    if (!over && n + 160 <= kRoom) {
      const int k = FixedInto(b + n, w, d, x);
      if (k >= 0) {
        n += k;
        return *this;
      }
    }
    spill();
    AppendFixed(s, w, d, x);
    return *this;
  }
  Pieces& d6(double x) {
    if (!over && n + 16 <= kRoom) {
      n += d6Into(b + n, x);
      return *this;
    }
    char16_t u[16];
    put(u, d6Into(u, x));
    return *this;
  }
  // The line made.
  QStringView line() const { return over ? QStringView(s) : QStringView(b, n); }
};
// A caption a tag has not.
QStringView noText() { return {}; }
// "%7.2f  " with "-" between roubles and kopecks; the program's separator is
// "." afterwards.
QString hyphenPrice(double p) {
  TFormatSettings fs = DefaultFormatSettings();
  fs.DecimalSeparator = QLatin1Char('-');
  // Tags may be drawn at once on several threads: the shared settings are
  // written only where they differ, which is on the first page, drawn on the
  // calling thread before the others start.
  if (globals().DecimalSeparator != QLatin1Char('.')) globals().DecimalSeparator = QLatin1Char('.');
  return FormatFixed(7, 2, p, fs) + QStringLiteral("  ");
}
bool wholeMip(double m) { return std::fabs(m - std::trunc(m)) <= 1e-16; }
QString packLine(double mip) {
  return QStringLiteral("   МП 1 Упаковка") + (wholeMip(mip) ? F(4, 0, mip) : F(5, 2, mip)) + QStringLiteral("   ");
}
QString producerDate(const TListCen& r) {
  if (!globals().VideoDate) return r.NamePr();
  return r.NamePr() + QStringLiteral("  ДР ") + PackDateToStr(r.Dat(), true);
}
QString groupName(int gr) {
  if (gr < 1 || gr > 200) return {};
  const auto& f = goodsNameLists().GrupName;
  return f ? f(gr) : QString();
}
QString beforeParen(const QString& s) {
  const qsizetype i = s.indexOf(QLatin1Char('('));
  return i < 0 ? s : s.left(i);
}
QString rubKop(double p) { return CenToRubKopStr(false, p); }

// One tag being drawn: the cell, the row unit and the bands.
struct Tag {
  TagDrawer& d;
  printer::Canvas& c;
  // The item's record, read only: its price is P, which no layout reads
  // from the record.
  const TListCen& r;
  double P = 0;
  int L = 0, T = 0, R = 0, B = 0, h = 0;
  int pw = 1;
  int iL = 0, iR = 0;
  int top0 = 0;  // the band origin: T + 5

  // sx, sy: the layout's size in inches; rx, ry: the same as stored.
  Tag(TagDrawer& dr, printer::Canvas& cv, const TListCenElem& e, int X, int Y, double sx, double sy, double rx, double ry)
      : d(dr), c(cv), r(e.RecL) {
    // Set by SetTagGrid already where tags are drawn at once.
    if (d.SizeX != rx || d.SizeY != ry) d.SetSize(sx, sy);
    P = e.GetCen(d.CodeCen, d.Kurs);
    const QRect cell = d.TagCellRect(X, Y);
    L = cell.left();
    T = cell.top();
    R = cell.left() + cell.width();
    B = cell.top() + cell.height();
    iL = L + pw + 5;
    iR = R - pw - 5;
    top0 = T + 5;
  }
  void units(int n) { h = (B - T - 5) / n; }
  void defaultFont(bool black = false, double size = 8) {
    // Mostly the face is the last tag's: its size and style set in place,
    // as a copy of the font writes the name's shared count, which every
    // thread drawing pages at once writes too.
    const printer::Font& now = c.font();
    const QString& face = globals().PrintFontNameVar;
    if (!now.fixedPitch && !now.underline && (!black || now.color == 0) && now.name.size() == face.size() &&
        (now.name.constData() == face.constData() || now.name == face)) {
      c.setFontStyle(size, false, false, false);
      return;
    }
    printer::Font f = c.font();
    f.name = globals().PrintFontNameVar;
    f.fixedPitch = false;
    f.bold = f.italic = f.underline = f.strikeOut = false;
    f.size = size;
    if (black) f.color = 0;
    c.setFont(f);
  }
  void frame() { c.rectangle(QRectF(L, T, R - L, B - T)); }
  void style(double size, int st) { c.setFontStyle(size, st & B_, st & I_, st & S_); }
  [[gnu::always_inline]] QRect band(Lim a, Lim b, TagDrawH q = HF) const {
    int l = iL, rr = iR;
    switch (q) {
      case HThird: l = iL + (iR - iL) / 3; break;
      case HLeftHalf: rr = iR - (iR - iL) / 2; break;
      case HRightHalf: l = iL + (iR - iL) / 2; break;
      case HMid: l = L + (R - L) / 2 + pw + 5; break;
      case HShift3: l = iL + pw / 3; break;
      case HF: break;
    }
    const int t = top0 + a.at(h), bt = top0 + b.at(h);
    return QRect(QPoint(l, t), QPoint(rr, bt));
  }
  void draw(const QRect& bx, const QString& s, int align) {
    const QRectF r(bx.left(), bx.top(), bx.right() - bx.left(), bx.bottom() - bx.top());
    // At most 254 characters, as the layouts print them; most texts as they are.
    if (s.size() > 254)
      c.drawText(r, s.left(254), align);
    else
      c.drawText(r, s, align);
  }
  // A text of the table: rows a–b, size, style, alignment, narrowing.
  // Each is drawn in the canvas's text slot of its place among the tag's
  // texts: a layout draws the same ones on every tag, so that each finds
  // its font once a job rather than on every tag. In line (with band and
  // Lim::at) in each layout, whose rows, sizes and styles are constants
  // there: a tag's seven texts or so found their bands through a call each.
  int slot = 0;
  [[gnu::always_inline]] void t(Lim a, Lim b, const QString& s, double size, int st, int align, TagDrawH q = HF,
                                int extraBottom = 0) {
    QRect bx = band(a, b, q);
    bx.setBottom(bx.bottom() + extraBottom);
    if (s.size() > 254) {
      style(size, st);
      draw(bx, s, align);
      return;
    }
    c.drawSlotText(slot++, size, st & B_, st & I_, st & S_,
                   QRectF(bx.left(), bx.top(), bx.right() - bx.left(), bx.bottom() - bx.top()), s, align);
  }
  // A line of pieces (see Pieces), drawn as it stands in their buffer.
  [[gnu::always_inline]] void t(Lim a, Lim b, QStringView s, double size, int st, int align) {
    const QRect bx = band(a, b, HF);
    if (s.size() > 254) {
      style(size, st);
      draw(bx, s.toString(), align);
      return;
    }
    c.drawSlotText(slot++, size, st & B_, st & I_, st & S_,
                   QRectF(bx.left(), bx.top(), bx.right() - bx.left(), bx.bottom() - bx.top()), s, align);
  }
  // Texts drawn alike on most tags of a job (`texts`, all the drawing
  // depends on but the cell): the canvas may put down what it kept of
  // them from the tag before rather than have them drawn again. k tells
  // the layout's parts apart; each is drawn the same way every time.
  template <class Draw>
  [[gnu::always_inline]] void alike(int k, std::initializer_list<QStringView> texts, Draw&& draw) {
    const QRect cell(L, T, R - L, B - T);
    const int key = d.CodePT * 16 + k;
    int taken = 0;
    if (c.beginAlike(key, cell, texts, taken)) {
      slot += taken;
      return;
    }
    const int from = slot;
    draw();
    c.endAlike(slot - from);
  }
  const QString& firm() const { return d.Firma; }
  // The goods' name, decoded into room the thread keeps.
  const QString& name() const {
    static const QString none = QStringLiteral("");
    thread_local QString room;
    const std::string_view b = r.NameView();
    if (b.empty()) return none;
    cp::fromCp1251Into(room, b.data(), qsizetype(b.size()));
    return room;
  }
};

using LayoutFn = void (*)(Tag&);
struct LayoutDef {
  double sx, sy;
  LayoutFn fn;
};

// ---- Layouts 1 to 6 ----
// Layouts 1 and 3: the same texts, the small tag in smaller sizes.
void wholesale1(Tag& g, double code, double price, double firm) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, 1, QStringLiteral("Код  ") + F(5, 0, g.r.NN()), code, B_, AL);
  g.t(1, 2, QStringLiteral("Упаковка ") + F(5, 0, g.r.Mip()), 8, R_, AL);
  g.t(2, 3, QStringLiteral("Мин.партия 1"), 8, R_, AL);
  g.t(3, 7, g.name(), 12, R_, ACW);
  g.t(7, 8, QStringLiteral("Годен до"), 8, R_, AL);
  g.t(8, 9, QStringLiteral("Цена  ") + F(5, 2, g.P), price, B_, AL);
  g.t(10, 11, g.firm(), firm, B_, AC);
}
void L1(Tag& g) { wholesale1(g, 14, 14, 10); }
void colour(Tag& g, uint32_t rgb) {
  printer::Font f = g.c.font();
  f.color = rgb;
  g.c.setFont(f);
}
constexpr uint32_t kBlue = 0x0000ff, kRed = 0xff0000, kGreen = 0x008000;
void L2(Tag& g) {
  g.units(8); g.defaultFont(true); g.frame();
  colour(g, kBlue); g.t(0, 1, g.firm(), 10, B_, AC);
  colour(g, kRed); g.t(1, 5, g.name(), 14, R_, ACW);
  colour(g, kBlue); g.t(5, 7, QStringLiteral("Цена"), 16, B_, AL);
  g.t(5, 7, QStringLiteral(" ") + F(5, 2, g.P), 32, B_, AL, HThird);
  colour(g, kGreen); g.t(7, 8, QStringLiteral("Срок реализации"), 8, R_, AL);
}
void L3(Tag& g) { wholesale1(g, 12, 12, 8); }
void L4(Tag& g) {
  g.units(8); g.defaultFont(); g.c.setBrush(0xffffff, true); g.frame();
  g.t(0, 1, g.firm(), 10, B_, AC);
  g.t(1, 5, g.name(), 22, R_, ACW);
  g.t(5, 7, QStringLiteral(" ") + F(5, 2, g.P), 32, B_ | I_, AL);
  g.t(7, 8, QStringLiteral("Срок реализации"), 8, R_, AL);
  g.style(8, R_);
  QRect bx = g.band(8, 8);
  bx.setTop(g.top0 + 8 * g.h - g.h / 2);
  g.draw(bx, QStringLiteral("Дата ") + today(), AL);
}
void L5(Tag& g) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, 2, groupName(g.r.Gr()), 16, R_, AC);
  g.t(2, 5, g.name(), 22, B_, AC);
  g.t(5, 6, QStringLiteral("Количество 1 шт."), 8, R_, AL);
  g.t(6, 9, QStringLiteral("Цена  ") + F(5, 2, g.P), 20, B_, AL);
  g.t(9, 11, g.firm(), 10, R_, AC);
}
QString heads() { return QStringLiteral("   Упак.                   Цена                     Цена упак."); }
void L6(Tag& g) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 9, I_, AL);
  g.t(1, 5, g.name(), 16, B_, WW);
  g.t(5, 7, Pieces().text(u"Код     ").d6(g.r.NN()).line(), 18, B_, AL);
  const QString h = heads();
  g.alike(0, {h}, [&] { g.t(7, 8, h, 8, R_, AL); });
  g.t(8, 10, Pieces().fixed(4, 0, g.r.Mip()).text(u"  ").fixed(7, 2, g.P).text(u"  ").fixed(10, 2, g.r.Mip() * g.P).text(u" ").line(), 20, B_, AL);
  const QString date = QStringLiteral("Дата реализации ") + (globals().VideoDate ? PackDateToStr(g.r.Dat(), true) : QString());
  g.alike(1, {date}, [&] { g.t(10, 11, date, 8, R_, AL); });
}

// ---- Layouts 7 to 25 ----
QString cen2(double p) { return QStringLiteral("Цена  ") + F(5, 2, p); }
void L7(Tag& g) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(1, 4, g.name(), 22, B_, AC);
  g.t(4, 5, QStringLiteral("Производитель "), 8, R_, AL);
  g.t(5, 6, QStringLiteral("Количество 1 шт."), 8, R_, AL);
  g.t(6, 9, cen2(g.P), 20, B_, AL);
  g.t(9, 11, g.firm(), 10, R_, AC);
}
void L8(Tag& g) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(1, 4, g.name(), 11, B_, ACW);
  g.t(4, 5, QStringLiteral("Производитель "), 6, R_, AL);
  g.t(5, th(6), QStringLiteral("Кол-во 1 шт.  Дата ") + today(), 6, R_, AL);
  g.t(hf(6), 9, cen2(g.P), 10, B_, AL);
  g.t(9, 11, g.firm(), 8, R_, AC);
}
void L9(Tag& g) {
  g.units(8); g.defaultFont(true); g.frame();
  g.t(1, 2, g.firm(), 10, B_, AC);
  g.t(2, 5, g.name(), 14, R_, ACW);
  g.t(5, 7, QStringLiteral("Цена"), 16, B_, AL);
  g.t(5, 7, QStringLiteral(" ") + F(5, 2, g.P), 32, B_, AL, HThird);
  g.t(7, 8, QStringLiteral("Срок реализации"), 8, R_, AL);
}
void L10(Tag& g) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, 5, g.name(), 15, B_, WW);
  g.t(5, 7, Pieces().text(u"Код     ").d6(g.r.NN()).line(), 18, B_, AL);
  {
    // The discount and the date are an item's own only where the options
    // ask for them: mostly both are blank, and the heads come after.
    Pieces sale, date;
    const QStringView saleText =
        globals().FlagUseFastOpt && g.r.MaxSale() > 0 ? sale.text(u"Скидка до ").fixed(4, 2, g.r.MaxSale()).text(u" %").line() : noText();
    const QStringView dateText = globals().VideoDate ? date.text(u"Дата реал. ").text(PackDateToStr(g.r.Dat(), true)).line() : noText();
    const QString h = heads();
    g.alike(0, {saleText, dateText, h}, [&] {
      g.t(5, 6, saleText, 8, B_, AR);
      g.t(6, 7, dateText, 8, R_, AR);
      g.t(7, 8, h, 8, R_, AL);
    });
  }
  const double m = g.r.Mip();
  g.t(8, 10, Pieces().fixed(4, wholeMip(m) ? 0 : 2, m).text(u"  ").fixed(7, 2, g.P).text(u"  ").fixed(10, 2, m * g.P).text(u" ").line(), 20, B_, AL);
  const bool rePr = g.d.RePr;
  g.alike(1, {g.firm(), rePr ? QStringView(u"*П*") : QStringView()}, [&] {
    g.t(10, 11, g.firm(), 9, I_, AL);
    if (rePr) g.t(10, 11, QStringLiteral("*П*"), 8, B_, AR);
  });
}
QString code5(double nn) { return QStringLiteral("Код  ") + F(5, 0, nn); }
void L11(Tag& g) {
  wholesale1(g, 14, 14, 10);
  g.t(9, 10, today(), 9, R_, AR);
}
QString godenDo(const TListCen& r) {
  return QStringLiteral("Годен до ") + (globals().VideoDate ? PackDateToStr(r.Dat(), true) : QString());
}
void L12(Tag& g) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, 2, code5(g.r.NN()), 20, B_, AL);
  g.t(2, 3, QStringLiteral("Мин.партия 1") + QStringLiteral("   Упак. ") + F(5, 0, g.r.Mip()), 8, R_, AL);
  g.t(3, 7, g.name(), 12, R_, ACW);
  g.t(7, 8, godenDo(g.r), 8, R_, AL);
  g.t(8, 10, cen2(g.P), 20, B_, AL);
  g.t(qu(9), 10, QStringLiteral("Дата ") + today(), 8, R_, AR);
  g.t(10, 11, g.firm(), 10, B_, AC);
}
void L13(Tag& g) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 8, R_, AC);
  g.t(1, 7, g.name(), 12, R_, ACW);
  g.t(7, 8, QStringLiteral("Годен до"), 8, R_, AL);
  g.t(8, 10, QStringLiteral("Цена ") + F(5, 2, g.P), 15, B_, AL);
  g.t(10, 11, QStringLiteral("Дата ") + today(), 8, R_, AL);
}
void L14(Tag& g) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, 2, code5(g.r.NN()), 14, B_, AL);
  g.t(2, 3, QStringLiteral("Упаковка ") + F(5, 0, g.r.Mip()), 8, R_, AL);
  g.t(3, 7, g.name(), 12, R_, ACW);
  g.t(7, 8, godenDo(g.r), 8, R_, AL);
  g.t(hf(8), 10, QStringLiteral("Цена"), 10, B_, AL);
  g.t(8, 10, F(5, 2, g.P), 18, B_, AL, HThird);
  g.t(10, 11, g.firm(), 8, B_, AC);
}
void L15(Tag& g) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 8, R_, AC);
  g.t(1, 3, code5(g.r.NN()), 14, B_, AL);
  g.t(1, 3, QStringLiteral("Мин.партия ") + F(5, 0, g.r.Mip()), 8, R_, AL, HRightHalf);
  g.t(3, 7, g.name(), 14, B_, ACW);
  g.t(7, 8, g.r.CodePr() + QStringLiteral("  "), 10, B_, AR);
  g.t(9, 11, cen2(g.P), 18, B_, AL);
}
void L16(Tag& g) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, 2, g.firm(), 12, R_, AC);
  const int gr = g.r.Gr();
  g.t(hf(2), 5, gr >= 1 && gr <= 200 ? groupName(gr) : QStringLiteral(" "), 14, B_, AC, HLeftHalf);
  g.t(2, 5, g.name(), 22, B_, AC, HRightHalf);
  g.t(5, 6, QStringLiteral("Количество 1 шт."), 8, R_, AL);
  g.t(6, 9, cen2(g.P), 20, B_, AL);
  g.t(9, 11, g.firm(), 10, R_, AC);
}
void L17or18(Tag& g, bool small) {
  g.units(11); g.defaultFont(); g.frame();
  if (small) {
    g.t(0, th(1), code5(g.r.NN()), 12, B_, AL);
    g.t(th(1), 2, QStringLiteral("Упаковка ") + F(5, 0, g.r.Mip()), 8, R_, AL);
  } else {
    g.t(0, 1, code5(g.r.NN()), 14, B_, AL);
    g.t(1, 2, QStringLiteral("Упаковка ") + F(5, 0, g.r.Mip()), 8, R_, AL);
  }
  g.t(2, 3, QStringLiteral("Мин.партия 1"), 8, R_, AL);
  g.t(3, 7, g.name(), 12, R_, ACW);
  g.t(7, 8, QStringLiteral("Производитель : ") + g.r.NamePr(), 8, R_, AL);
  g.t(8, 9, cen2(g.P), small ? 12 : 14, B_, AL);
  g.t(9, 10, QStringLiteral("Дата поставки : ") + PackDateToStr(g.r.DtPr(), true), small ? 8 : 9, R_, AL);
  g.t(10, 11, g.firm(), small ? 8 : 10, B_, AC);
}
void L17(Tag& g) { L17or18(g, false); }
void L18(Tag& g) { L17or18(g, true); }
void L19(Tag& g) {
  g.units(8); g.defaultFont(true); g.frame();
  g.t(1, 2, g.firm(), 10, B_, AC);
  g.t(2, 5, g.name(), 14, R_, ACW);
  g.t(hf(5), 7, QStringLiteral("Цена"), 11, B_, AL);
  g.t(5, 7, QStringLiteral(" ") + F(4, 2, g.P) + QStringLiteral(" "), 32, B_, AR, HThird);
  g.t(7, hf(7), QStringLiteral("Производитель : ") + g.r.NamePr(), 9, R_, AL);
  g.t(hf(7), 8, QStringLiteral("Единица измерения : ") + g.r.Mera(), 9, R_, AL);
}
void L20(Tag& g) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 8, R_, AC);
  g.t(2, 7, g.name(), 12, R_, ACW);
  g.t(7, 9, cen2(g.P), 14, B_, AL);
  g.t(9, 10, QStringLiteral("Произв.: ") + g.r.NamePr(), 8, R_, AL);
  g.t(10, 11, QStringLiteral("Ед.изм.: ") + g.r.Mera(), 8, R_, AL);
}
void L21or22(Tag& g, bool group) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 9, R_, AC);
  const int gr = g.r.Gr();
  const QString name = group ? (gr >= 1 && gr <= 200 ? groupName(gr) : QString()) + QStringLiteral(" ") + g.name() : g.name();
  g.t(1, 7, name, 18, B_, ACW);
  g.t(7, 8, QStringLiteral("Кол-во 1 шт.    Производитель : ") + g.r.NamePr(), 8, R_, AL);
  g.t(8, 10, cen2(g.P), 20, B_, AL);
  g.t(10, 11, g.firm(), 9, R_, AC);
}
void L21(Tag& g) { L21or22(g, true); }
void L22(Tag& g) { L21or22(g, false); }
void L23(Tag& g) {
  g.units(8); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 10, R_, AC);
  g.t(1, 5, g.name(), 18, R_, ACW);
  g.t(5, 8, QStringLiteral(" ") + F(5, 2, g.P), 42, B_, AC);
}
// Layouts 24, 25, 72 and 73: a large code, the name without points, the
// package, and the price with a hyphen.
struct BigSizes {
  double words, code, firm, today, name, pack, label, price, prod;
};
void wholesaleHyphen(Tag& g, const BigSizes& s, bool words) {
  g.units(11); g.defaultFont(); g.frame();
  QString name = g.name();
  name.replace(QLatin1Char('.'), QLatin1Char(' '));
  if (!words) {
    g.t(0, 2, QStringLiteral(" ") + D6(g.r.NN()), s.code, B_, AL);
    g.t(0, 1, g.firm(), s.firm, R_, AR);
    g.t(1, 2, today(), s.today, R_, AR);
    g.t(2, hf(6), name, s.name, B_, ACW);
  } else {
    const bool big = s.code > 17;
    g.t(0, 1, g.d.Slovo, s.words, B_, AC);
    g.t(1, big ? Lim(2) : hf(2), QStringLiteral(" ") + D6(g.r.NN()), s.code, B_, AL);
    g.t(1, hf(1), g.firm(), s.firm, R_, AR);
    g.t(hf(1), 2, today(), s.today, R_, AR);
    g.t(big ? Lim(2) : hf(2), big ? hf(6) : Lim(7), name, s.name, B_, ACW);
  }
  g.t(7, 8, packLine(g.r.Mip()), s.pack, R_, AL);
  g.t(9, 11, QStringLiteral("  Цена"), s.label, R_, AL);
  g.t(8, 11, hyphenPrice(g.P), s.price, B_, AR);
  g.t(10, 11, producerDate(g.r), s.prod, R_, AR);
}
void L24(Tag& g) { wholesaleHyphen(g, {0, 36, 8, 8, 22, 16, 20, 36, 12}, false); }
void L25(Tag& g) { wholesaleHyphen(g, {0, 24, 7, 7, 16, 12, 14, 24, 10}, false); }

// ---- Layouts 26 to 46 ----
const QString kSp = QStringLiteral(" ");
// Layouts 26 and 51: 51 is 26 three rows lower under the words on top.
void wholesale26(Tag& g, int n, int o, bool words) {
  g.units(n); g.defaultFont(); g.frame();
  if (words) g.t(0, 3, g.d.Slovo, 15, B_, AC);
  g.t(o, o + 2, kSp + D6(g.r.NN()), 17, B_, AL);
  g.t(o, o + 1, g.firm(), 7, R_, AL, HMid);
  g.t(o + 1, o + 2, today(), 7, R_, AR);
  g.t(o + 2, o + 5, g.name(), 10, B_, ACW);
  g.t(o + 5, o + 6, packLine(g.r.Mip()), 8, R_, AL);
  g.t(o + 8, o + 10, QStringLiteral("  Цена"), 10, R_, AL);
  g.t(o + 7, o + 10, hyphenPrice(g.P), 18, B_, AR);
  g.t(o + 10, o + 11, producerDate(g.r), 8, R_, AR);
}
void L26(Tag& g) { wholesale26(g, 11, 0, false); }
void L27(Tag& g) {
  g.units(5); g.defaultFont(); g.frame();
  g.t(0, 1, QStringLiteral(" ") + D6(g.r.NN()), 11, B_, AL);
  g.t(0, 1, g.firm(), 8, R_, AL, HMid);
  g.t(1, 2, g.name(), 12, B_, AL);
  g.t(hf(2), 4, QStringLiteral("  Цена"), 12, B_, AL);
  g.t(2, 4, F(4, 2, g.P) + QStringLiteral("  "), 20, B_, AL, HMid);
  g.t(4, 5, QStringLiteral("МП ") + F(4, 0, g.r.Mip()) + QStringLiteral("   "), 8, R_, AL);
  g.t(4, 5, g.r.NamePr(), 8, R_, AR);
}
// The retail pattern: firm, name, price, producer, date, unit.
struct Retail {
  int n;
  double firm;
  Lim nameA, nameB;
  double name;
  int nameAlign;
  Lim priceA, priceB;
  double price;
  int priceAlign;
  QString priceFmt;  // " ", "", "Цена ", "Цена  "
  Lim prodA, prodB;
  double prod;
  QString prodLabel;
  double todaySize;  // 0: none
  Lim todayA, todayB;
  double unit = 0;  // 0: none
  Lim unitA = 0, unitB = 0;
};
void retail(Tag& g, const Retail& s, const QString& extraName = {}, bool withCodePr = false, Lim cpA = 0, Lim cpB = 0, double cp = 0,
            int cpAlign = AC) {
  g.units(s.n);
  g.defaultFont();
  g.frame();
  g.t(0, 1, g.firm(), s.firm, R_, AC);
  if (withCodePr) g.t(cpA, cpB, g.r.CodePr(), cp, R_, cpAlign);
  g.t(s.nameA, s.nameB, g.name() + extraName, s.name, R_, s.nameAlign);
  g.t(s.priceA, s.priceB, s.priceFmt + F(5, 2, g.P), s.price, B_, s.priceAlign);
  g.t(s.prodA, s.prodB, s.prodLabel + g.r.NamePr(), s.prod, R_, AL);
  if (s.unit > 0) g.t(s.unitA, s.unitB, QStringLiteral("Ед.изм. : ") + g.r.Mera(), s.unit, R_, AL);
  if (s.todaySize > 0) g.t(s.todayA, s.todayB, today(), s.todaySize, R_, AR);
}
const QString kNo;
const QString kC1 = QStringLiteral("Цена ");
const QString kC2 = QStringLiteral("Цена  ");
void L28(Tag& g) {
  // The producer above the price: drawn in the order of the table.
  g.units(10); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 10, R_, AC);
  g.t(1, 2, g.r.CodePr(), 16, R_, AC);
  g.t(2, 6, g.name(), 18, R_, ACW);
  g.t(6, 7, QStringLiteral("Производитель ") + g.r.NamePr(), 10, R_, AL);
  g.t(7, 10, kSp + F(5, 2, g.P), 42, B_, AC);
}
void L29(Tag& g) { retail(g, {11, 8, 3, 8, 12, ACW, 8, 10, 14, AL, kC1, 10, 11, 8, QStringLiteral("Произв.: "), 0, 0, 0}, {}, true, hf(1), 3, 12, ACW); }
void L30(Tag& g) { retail(g, {10, 8, 1, 6, 14, WW, 6, 9, 23, AC, kNo, 9, 10, 10, QStringLiteral("Произв. "), 0, 0, 0}); }
void L31(Tag& g) { retail(g, {10, 12, 1, 6, 22, WW, 6, 9, 45, AC, kSp, 9, 10, 14, QStringLiteral("Производитель "), 0, 0, 0}); }
void L32(Tag& g) { retail(g, {10, 10, 1, 5, 15, WW, 5, 8, 27, AC, kNo, 8, 10, 12, QStringLiteral("Произв. "), 10, 9, 10}); }
void L33(Tag& g) { retail(g, {10, 12, 1, 6, 22, WW, 6, 9, 44, AC, kSp, 9, 10, 14, QStringLiteral("Произв. "), 9, 9, 10}); }
void L34(Tag& g) { retail(g, {10, 9, 1, 5, 16, ACW, 5, 8, 25, AC, kSp, 8, 10, 12, QStringLiteral("Производитель : "), 8, 9, 10}); }
void L35(Tag& g) { retail(g, {11, 10, 1, 7, 18, ACW, 7, 10, 42, AC, kSp, 10, 11, 10, QStringLiteral("Производитель "), 0, 0, 0}); }
void L36(Tag& g) { retail(g, {11, 8, hf(1), 8, 12, ACW, 8, 10, 14, AL, kC1, 10, 11, 8, QStringLiteral("Произв.: "), 0, 0, 0}); }
void L37(Tag& g) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 9, R_, AC);
  g.t(1, 5, g.name(), 16, R_, ACW);
  g.t(5, 8, kSp + F(5, 2, g.P), 25, B_, AC);
  g.t(Lim(8, -5), 9, g.r.Prim(), 12, R_, AL);
  g.t(9, 11, QStringLiteral("Производитель : ") + g.r.NamePr(), 12, R_, AL);
  g.t(10, 11, today(), 8, R_, AR);
}
void L38(Tag& g) {
  g.units(12); g.defaultFont(); g.frame();
  const int gr = g.r.Gr();
  g.t(0, 2, gr >= 1 && gr <= 200 ? groupName(gr) : QStringLiteral(" "), 16, R_, AC);
  g.t(2, 7, g.name(), 22, B_, ACW);
  g.t(7, 8, QStringLiteral("Количество 1 шт. "), 8, R_, AR);
  g.t(8, 10, kC2 + F(5, 2, g.P), 20, B_, AL);
  g.t(11, 12, g.firm(), 10, R_, AC);
}
void L39(Tag& g) { retail(g, {10, 10, 1, 5, 15, WW, 5, 8, 27, AC, kNo, 8, 10, 12, QStringLiteral("Произв. "), 9, 9, 10, 12, 9, 10}); }
void L40(Tag& g) { retail(g, {10, 10, 1, 5, 18, ACW, 5, 8, 42, AC, kSp, 8, 9, 12, QStringLiteral("Произв. "), 10, 9, 10, 12, 9, 10}); }
void L41(Tag& g) { retail(g, {11, 12, 1, 6, 20, WW, 6, 9, 44, AC, kSp, 9, 10, 14, QStringLiteral("Произв. "), 9, 10, 11, 14, 10, 11}); }
void L42(Tag& g) { retail(g, {10, 7, 1, 4, 9, ACW, 4, 8, 22, AC, kC2, 9, 10, 7, QStringLiteral("Производитель : "), 7, 9, 10}); }
void L43(Tag& g) { retail(g, {10, 10, 1, 5, 20, ACW, 5, 8, 38, AC, kSp, 9, 10, 10, QStringLiteral("Произв. : "), 10, 9, 10}); }
void L44(Tag& g) { retail(g, {10, 12, 1, 6, 26, ACW, 6, 8, 42, AC, kSp, 9, 10, 12, QStringLiteral("Произв. : "), 12, 9, 10}, kSp + g.r.Prim()); }
void L45or46(Tag& g, bool small) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), small ? 6 : 8, R_, AC);
  g.t(1, hf(2), F(6, 0, g.r.NN()), small ? 10 : 16, B_, AL);
  g.t(1, hf(2), today(), small ? 7 : 8, R_, AR, HRightHalf);
  g.t(hf(2), 7, g.name(), small ? 10 : 18, R_, ACW);
  g.t(8, 10, QStringLiteral("Цена"), small ? 10 : 14, B_, AL);
  g.t(7, 10, F(5, 2, g.P), small ? 20 : 32, B_, AR);
  g.t(10, 11, QStringLiteral("Страна происх. ") + g.r.NamePr() + kSp, small ? 6 : 8, R_, AL);
}
void L45(Tag& g) { L45or46(g, false); }
void L46(Tag& g) { L45or46(g, true); }

// ---- Layouts 47 to 60 ----
void foot47(Tag& g) {
  g.t(9, 10, QStringLiteral("Производитель : ") + g.r.NamePr(), 8, R_, AL);
  g.t(9, 10, today(), 8, R_, AR);
}
void L47(Tag& g) {
  g.units(10); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 8, R_, AC);
  g.t(1, 4, g.name(), 14, R_, ACW);
  g.t(4, 9, F(5, 0, g.P), 16, B_, AL);
  g.t(6, 9, QString(8, QLatin1Char(' ')) + QStringLiteral("со скидкой 20%"), 7, R_, AL);
  g.t(5, 9, F(5, 0, 0.8 * g.P), 16, B_, AC);
  g.t(7, 9, QString(46, QLatin1Char(' ')) + QStringLiteral("со скидкой 25%"), 7, R_, AL, HF, 1);
  g.t(6, 9, F(5, 0, 0.75 * g.P), 16, B_, AR);
  foot47(g);
}
void L48(Tag& g) {
  g.units(10); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 8, R_, AC);
  g.t(1, 4, g.name(), 14, R_, ACW);
  g.t(4, 9, F(5, 0, g.P), 20, B_, AL);
  g.t(4, 6, QStringLiteral("со скидкой 20%"), 7, R_, AC);
  g.t(5, 9, F(5, 0, 0.8 * g.P), 20, B_, AC);
  g.t(5, 7, QStringLiteral("со скидкой 25%"), 7, R_, AR, HF, 1);
  g.t(6, 9, F(5, 0, 0.75 * g.P) + kSp, 20, B_, AR);
  foot47(g);
}
void L49(Tag& g) {
  g.units(10); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 8, R_, AC);
  g.t(1, 4, g.name(), 14, R_, ACW);
  g.t(4, 9, QStringLiteral("  ") + F(5, 0, g.P), 24, B_, AL);
  g.t(4, 5, QStringLiteral("со скидкой 20%  "), 7, R_, AR, HF, 1);
  g.t(5, 9, F(5, 0, 0.8 * g.P) + kSp, 24, B_, AR);
  foot47(g);
}
void L50(Tag& g) {
  g.units(10); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 10, R_, AC);
  g.t(1, 5, g.name(), 12, B_, ACW);
  g.t(5, 6, QStringLiteral("Цена"), 8, R_, AL);
  g.t(5, 8, F(5, 2, g.P), 27, B_, AR);
  g.t(8, 9, QStringLiteral("Произв. ") + g.r.NamePr().trimmed() + QStringLiteral("   Ед.из.") + g.r.Mera().trimmed(), 8, R_, AL);
  g.t(9, 10, code5(g.r.NN()) + QString(8, QLatin1Char(' ')) + today(), 8, B_, AL);
}
void L51(Tag& g) { wholesale26(g, 14, 3, true); }
void L52(Tag& g) {
  g.units(8); g.defaultFont(true); g.frame();
  g.t(1, 2, g.firm(), 10, B_, AC);
  g.t(2, 5, g.name(), 14, R_, ACW);
  g.t(hf(5), 7, QStringLiteral("Цена"), 10, R_, AL);
  g.t(5, 7, rubKop(g.P), 26, B_, AR, HShift3);
  g.t(7, hf(7), QStringLiteral("Производитель : ") + g.r.NamePr(), 9, R_, AL);
  g.t(hf(7), 8, QStringLiteral("Ед.изм.: ") + g.r.Mera(), 9, R_, AL);
  g.t(hf(7), 8, today(), 9, R_, AR);
}
void L53(Tag& g) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 8, R_, AC);
  g.t(2, 7, g.name(), 12, R_, ACW);
  g.t(hf(7), 9, QStringLiteral("Цена"), 7, R_, AL);
  g.t(7, 9, rubKop(g.P), 14, B_, AR);
  g.t(9, 10, QStringLiteral("Произв.: ") + g.r.NamePr(), 8, R_, AL);
  g.t(10, 11, QStringLiteral("Ед.изм.: ") + g.r.Mera(), 8, R_, AL);
  g.t(10, 11, today(), 8, R_, AR);
}
// The shoe tags 54, 55, 58 and 59.
struct Shoe {
  int n;
  double n51, art, prim, pair, namePr;
};
void shoeTop(Tag& g, const Shoe& s) {
  g.units(s.n); g.defaultFont(); g.frame();
  g.t(Lim(1, -4), 2, g.r.Name51(), s.n51, B_, AC | BT);
  g.t(0, 2, g.firm() + kSp, 6, R_, AR);
  g.t(2, 4, QStringLiteral("арт: ") + g.r.CodePr(), s.art, B_, AC);
  g.t(4, 8, g.r.Prim(), s.prim, R_, ACW);
}
void L54or58(Tag& g, bool big) {
  const Shoe s = big ? Shoe{14, 9, 11, 10, 7, 9} : Shoe{14, 8, 10, 8, 6, 8};
  shoeTop(g, s);
  g.t(9, 10, QStringLiteral(" Цена за пару"), s.pair, R_, AL | BT);
  g.t(8, 10, g.r.NamePr(), s.namePr, R_, AC | VC);
  if (big) {
    g.t(10, 13, rubKop(g.P), 20, B_, AC);
    g.t(13, 14, g.r.Name8(), 8, R_, AR | VC);
  } else {
    g.t(10, 12, rubKop(g.P), 12, B_, AC);
    g.t(12, 14, g.r.Name8(), 8, R_, AR | VC);
  }
}
void L54(Tag& g) { L54or58(g, false); }
void L58(Tag& g) { L54or58(g, true); }
void L55or59(Tag& g, const TListCenElem& e, bool big) {
  const Shoe s = big ? Shoe{16, 9, 11, 10, 6, 9} : Shoe{16, 8, 10, 8, 6, 8};
  shoeTop(g, s);
  g.t(9, 10, QStringLiteral(" Цена за пару"), s.pair, R_, AL | BT);
  g.t(8, 10, g.r.NamePr(), s.namePr, R_, AC | VC);
  g.t(10, 12, rubKop(e.DopCen), big ? 15 : 11, B_, AC);
  g.t(13, 14, QStringLiteral("Новая цена:"), 6, R_, AL);
  const Lim newBottom = big ? Lim(15, -10) : Lim(14);
  g.t(12, newBottom, rubKop(g.P), big ? 16 : 11, B_, AR);
  const int y = g.top0 + newBottom.at(g.h);
  g.c.line(QPointF(g.iL, y), QPointF(g.iR, y));
  g.t(big ? Lim(15, 20) : Lim(14, 10), 16, g.r.Name8(), 8, R_, AR | VC);
}
void L56or57(Tag& g, bool v57) {
  g.units(14); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 10, R_, AC);
  g.t(3, 4, g.r.CodePr(), 14, R_, ACW);
  g.t(4, 6, g.name(), 14, R_, ACW);
  g.t(6, 7, QStringLiteral("Цена за штуку:"), 12, R_, ACW);
  g.t(7, 9, kSp + F(5, 2, g.P), 25, B_, AC);
  g.c.setPen(0, 3);
  const int y = g.top0 + 9 * g.h - 3;
  g.c.line(QPointF(g.L, y), QPointF(g.R, y));
  g.c.setPen(0, 1);
  g.t(9, 10, QStringLiteral("Цена за упаковку:"), 12, R_, AC);
  const double mip = g.r.Mip(), z = g.r.ZCen();
  const QString pcs = F(1, 0, mip) + QStringLiteral(" шт. Х ") + F(4, 2, z) + QStringLiteral(" руб.");
  if (!v57) {
    g.t(10, 11, pcs, 14, R_, AC);
    g.t(11, 13, F(4, 2, mip * z) + QStringLiteral(" руб."), 25, B_, AC);
  } else {
    g.t(10, 12, F(4, 2, z), 23, B_, AC);
    g.t(12, 13, pcs + QStringLiteral(" = ") + F(4, 2, mip * z) + QStringLiteral(" руб."), 9, B_, AC);
  }
  g.t(13, 14, QStringLiteral("Скидки не распространяются при покупке коробками"), 7, R_, AC);
}
void L56(Tag& g) { L56or57(g, false); }
void L57(Tag& g) { L56or57(g, true); }
void L60(Tag& g) {
  g.units(10); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 7, R_, AC);
  g.t(1, 4, g.name(), 9, R_, ACW);
  g.t(4, 8, cen2(g.P), 22, B_, AC);
  g.t(8, 9, QStringLiteral("Ед.изм. : ") + g.r.Mera(), 7, R_, AL);
  g.t(9, 10, QStringLiteral("Производитель : ") + g.r.NamePr(), 7, R_, AL);
  g.t(9, 10, today(), 7, R_, AR);
}

// ---- Layouts 61 to 75 ----
void L61(Tag& g) {
  g.units(12); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 9, R_, AC);
  g.t(1, 5, g.name(), 16, R_, ACW);
  g.t(5, 8, kSp + F(5, 2, g.P), 25, B_, AC);
  g.t(8, 10, QStringLiteral("Материал : ") + g.d.Mat, 12, R_, AL);
  g.t(10, 12, QStringLiteral("Производитель : ") + g.r.NamePr(), 12, R_, AL);
  g.t(11, 12, today(), 8, R_, AR);
}
void L62(Tag& g) {
  g.units(10); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 8, R_, AC);
  g.t(1, 4, kSp + F(5, 2, g.P) + QStringLiteral(" руб."), 24, B_, AC);
  g.t(4, 8, g.name(), 14, R_, ACW);
  g.t(8, 9, QStringLiteral("Производитель: ") + g.r.NamePr(), 10, R_, AL);
  g.t(9, 10, QStringLiteral("Дата: ") + today(), 8, R_, AL);
  g.t(9, 10, QStringLiteral("Опт.: ") + F(5, 2, g.r.ACen1(1)) + QStringLiteral(" руб."), 10, R_, AR);
}
void L63or70(Tag& g, double nameSize) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, hf(1), F(6, 0, g.r.NN()), 10, B_, AL);
  g.t(0, 1, g.firm(), 6, R_, AR);
  g.t(hf(2), 9, g.name(), nameSize, R_, ACW);
  g.t(9, hf(10), today(), 7, R_, AL);
  g.t(9, 11, F(5, 2, g.P), 12, B_, AC, HRightHalf);
}
void L63(Tag& g) { L63or70(g, 10); }
void L70(Tag& g) { L63or70(g, 8); }
int shiftMm(const QString& text) {
  int32_t n = 0;
  return ReadWholeNumber(text.trimmed(), n) ? n : 0;
}
void L64or65(Tag& g, bool frame) {
  const int px = g.d.CurPixPerInX(), py = g.d.CurPixPerInY();
  const int dx = static_cast<int>(std::trunc(shiftMm(g.d.DeltaX) / 25.4 * px));
  const int dy = static_cast<int>(std::trunc(shiftMm(g.d.DeltaY) / 25.4 * py));
  const int mx = static_cast<int>(std::trunc(px * 4 / 25.4)), my = static_cast<int>(std::trunc(py * 4 / 25.4));
  g.L += dx; g.R += dx; g.T += dy; g.B += dy;
  g.h = (g.B - g.T - 2 * my) / 8;
  g.iL = g.L + g.pw + mx;
  g.iR = g.R - g.pw - mx;
  g.top0 = g.T + my;
  g.defaultFont(true);
  if (frame) g.frame();
  g.t(2, 3, g.firm(), 10, B_, AC);
  g.t(hf(2), 3, g.d.TM, 10, B_, AC);
  g.t(qu(3), th(5), g.name(), 14, R_, ACW);
  const QString mera = g.r.Mera().trimmed();
  g.t(hf(5), 7, mera.isEmpty() ? QStringLiteral("     Цена за кг") : QStringLiteral("     Цена за ") + g.r.Mera(), 10, R_, AL);
  g.style(26, B_);
  QRect bx = g.band(6, 8);
  bx.setLeft(bx.left() + g.pw / 3);
  g.draw(bx, rubKop(g.P), AR);
}
void L64(Tag& g) { L64or65(g, true); }
void L65(Tag& g) { L64or65(g, false); }
void L66(Tag& g) {
  g.units(11); g.defaultFont(); g.frame();
  g.t(0, 2, kSp + D6(g.r.NN()), 17, B_, AL);
  g.t(0, 1, g.firm(), 7, R_, AL, HMid);
  g.t(1, 2, today(), 7, R_, AR);
  g.t(2, 5, beforeParen(g.name()), 10, B_, ACW);
  g.t(5, hf(6), packLine(g.r.Mip()), 8, R_, AL);
  g.t(hf(9), 11, producerDate(g.r), 8, R_, AR);
}
void L67or68(Tag& g, bool big) {
  g.units(10); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 7, R_, AC);
  g.t(1, 4, g.name(), big ? 12 : 10, R_, ACW);
  g.t(4, 8, cen2(g.P), big ? 22 : 18, B_, AC);
  g.t(8, 9, QStringLiteral("Ед.изм. : ") + g.r.Mera(), 7, R_, AL);
  if (big) g.t(7, 9, QStringLiteral("Арт.: ") + g.r.CodePr() + QStringLiteral("   "), 12, B_, AR);
  else g.t(8, 9, QStringLiteral("Арт.: ") + g.r.CodePr() + QStringLiteral("   "), 7, R_, AR);
  g.t(9, 10, QStringLiteral("Производитель : ") + g.r.NamePr(), 7, R_, AL);
  g.t(9, 10, today() + QStringLiteral("   "), 7, R_, AR);
}
void L67(Tag& g) { L67or68(g, false); }
void L68(Tag& g) { L67or68(g, true); }
void L69(Tag& g) {
  g.units(15); g.defaultFont(); g.frame();
  g.t(0, 1, g.firm(), 9, R_, AC);
  const double p = g.P, o = g.r.Opt2();
  g.t(1, 3, std::fabs(p) > 1e-12 ? QStringLiteral("скидка ") + F(1, 0, (p - o) * 100 / p) + QStringLiteral("% ") : QString(), 16, B_, AR);
  g.t(3, 7, g.name(), 16, R_, ACW);
  g.t(7, 10, QStringLiteral("  ") + F(5, 2, p) + QStringLiteral("  "), 25, B_ | S_, AC);
  g.t(10, 13, QStringLiteral("  ") + F(5, 2, o) + QStringLiteral("  "), 25, B_, AC);
  g.t(hf(13), 15, QStringLiteral("Производитель : ") + g.r.NamePr(), 12, R_, AL);
  g.t(hf(13), 15, today(), 8, R_, AR);
}
void L71(Tag& g) {
  g.units(20); g.defaultFont(); g.frame();
  g.t(0, 2, g.firm(), 10, R_, AC);
  g.t(2, 4, g.r.CodePr(), 15, R_, AC);
  g.t(4, 8, g.name(), 16, R_, ACW);
  g.t(8, 12, kSp + F(5, 2, g.P), 30, B_, AC);
  g.t(12, hf(13), QStringLiteral(" Упаковка ") + F(5, 0, g.r.Mip()), 12, B_, AL);
  g.t(hf(13), 15, QStringLiteral(" Цена за упаковку"), 10, R_, AL);
  g.t(15, 18, kSp + F(5, 2, g.r.Mip() * g.P), 30, B_, AC);
  g.t(hf(18), 20, QStringLiteral(" Производитель ") + g.r.NamePr(), 10, R_, AL);
}
void L72(Tag& g) { wholesaleHyphen(g, {15, 18, 7, 7, 22, 16, 20, 36, 12}, true); }
void L73(Tag& g) { wholesaleHyphen(g, {12, 16, 6, 6, 16, 12, 14, 24, 10}, true); }
void L74(Tag& g) {
  g.units(18); g.defaultFont(); g.frame();
  g.t(tq(0), 2, g.r.Name51(), 9, B_, AC | BT);
  g.t(0, 2, g.firm() + kSp, 6, R_, AR);
  g.t(2, 4, QStringLiteral("арт: ") + g.r.CodePr(), 11, B_, AC);
  g.t(4, 8, g.r.Prim(), 10, R_, ACW);
  const double p = g.P, o = g.r.ACen2(7);
  if (o > p && o > 0) {
    const double pct = RoundDig(0, (o - p) * 100 / o);
    g.t(8, 10, QStringLiteral("  ") + CenToRubStr(false, o) + QStringLiteral("  "), 14, B_ | S_, AC | VC);
    g.t(10, 13, QStringLiteral("Скидка - ") + FmtNumPoint(1, 0, pct) + QStringLiteral("%"), 16, B_, AC | VC);
  }
  g.t(13, 16, CenToRubStr(false, p), 22, B_, AC);
  g.t(16, 17, g.r.NamePr(), 8, R_, AL | VC);
  g.t(17, 18, g.r.Name8(), 10, B_, AR | VC);
}
void L75(Tag& g) {
  g.units(10); g.defaultFont(true); g.frame();
  g.t(0, 1, g.firm(), 7, R_, AC);
  g.t(1, 3, g.name(), 10, R_, ACW);
  g.t(3, 5, cen2(g.P), 18, B_, AC);
  // The bars of the EAN font, painted from its characters into the band.
  const QString bars = EanToBarFontText(g.r.BarCode().trimmed());
  if (!bars.isEmpty()) {
    const QRect bx = g.band(5, 8);
    PaintBarFontText(g.c, QRectF(bx.left(), bx.top(), bx.right() - bx.left(), bx.bottom() - bx.top()), bars, 22, printer::kTextCenter);
  }
  g.t(8, 9, QStringLiteral("Ед.изм. : ") + g.r.Mera(), 7, R_, AL);
  g.t(8, 9, QStringLiteral("Арт.: ") + g.r.CodePr() + QStringLiteral("   "), 7, R_, AR);
  g.t(9, 10, QStringLiteral("Производитель : ") + g.r.NamePr(), 7, R_, AL);
  g.t(9, 10, today() + QStringLiteral("   "), 7, R_, AR);
}

struct Def {
  double sx, sy;
  LayoutFn fn;
};
// Tag sizes in inches; 0 for the layouts that need the item itself.
const Def kDefs[kTagLayouts] = {
    {2.0, 2.4, L1}, {2.0, 2.4, L2}, {1.25, 1.625, L3}, {1.9, 2.4, L4}, {2.375, 1.625, L5}, {3.25, 1.75, L6},
    {2.375, 1.625, L7}, {1.188, 0.812, L8}, {2, 2.8, L9}, {3.25, 1.75, L10}, {2, 2.4, L11}, {2, 2.4, L12},
    {1.25, 1.625, L13}, {1.25, 1.625, L14}, {2.375, 1.75, L15}, {2.375, 1.625, L16}, {2, 2.4, L17},
    {1.25, 1.625, L18}, {2, 2.8, L19}, {1.25, 1.625, L20}, {2.375, 1.625, L21}, {2.375, 1.625, L22},
    {2, 1.7, L23}, {3.25, 2.75, L24}, {2.25, 2, L25},
    {1.75, 1.25, L26}, {1.875, 0.875, L27}, {2.4, 2.6, L28}, {1.25, 1.625, L29}, {1.25, 1.625, L30},
    {2.4, 2.6, L31}, {1.5, 1.875, L32}, {2.15, 2.35, L33}, {2.6, 1.175, L34}, {2.4, 2.6, L35},
    {1.25, 1.625, L36}, {2.6, 1.425, L37}, {2.375, 2.0, L38}, {1.5, 1.875, L39}, {2.0, 1.9, L40},
    {2.15, 2.35, L41}, {2.05, 1.175, L42}, {3.325, 2.275, L43}, {4.375, 3.325, L44}, {2.75, 2.0, L45},
    {1.75, 1.125, L46},
    {2.6, 1.175, L47}, {2.6, 1.175, L48}, {2.6, 1.175, L49}, {1.771654, 1.889764, L50}, {1.75, 0.34 + 1.25, L51},
    {2.0, 2.8, L52}, {1.25, 1.625, L53}, {1.38, 1.38, L54}, {1.38, 1.575, nullptr}, {2.559055, 3.149606, L56},
    {2.559055, 3.149606, L57}, {1.77, 1.77, L58}, {1.77, 1.965, nullptr}, {2.05, 1.175, L60},
    {2.6, 1.41, L61}, {2, 2, L62}, {1.75, 1.125, L63}, {59 / 25.4, 78 / 25.4, L64}, {59 / 25.4, 78 / 25.4, L65},
    {1.75, 1.25, L66}, {2.375, 1.625, L67}, {2.375, 1.625, L68}, {2.6, 1.76, L69}, {1.75, 1.125, L70},
    {2.4, 2.6, L71}, {3.25, 2.75, L72}, {2.25, 2, L73}, {1.77, 2.36, L74}, {2.375, 1.625, L75},
};

const char16_t* const kCaptions[kTagLayouts] = {
    u"1) для оптовой торговли 5*6",
    u"2) для розничной торговли 5*6 (цвет.)",
    u"3) для оптовой торговли 3*4 ",
    u"4) для розничной торговли 5*6",
    u"5) для розничной торговли 6*4",
    u"6) для оптовой торговли 8*4,5 ",
    u"7) для розничной торговли 6*4 (вариант 2)",
    u"8) для розничной торговли 3*2 (вариант 2)",
    u"9) для розничной торговли 5*7",
    u"10) для оптовой торговли 8*4,5(вариант 2)",
    u"11) для оптовой торговли 5*6 (вариант 2)",
    u"12) для оптовой торговли 5*6 (вариант 3)",
    u"13) для розничной торговли 3*4 ",
    u"14) для оптовой торговли 3*4 (вариант 2)",
    u"15) для оптовой торговли 6*5 ",
    u"16) для розничной торговли 6*4(вариант 3)",
    u"17) для оптовой торговли 5*6 (вариант 3)",
    u"18) для оптовой торговли 3*4 (вариант 3)",
    u"19) для розничной торговли 5*7 (вариант 2)",
    u"20) для розничной торговли 3*4 (вариант 3)",
    u"21) для розничной торговли 6*4 (вариант 4)",
    u"22) для розничной торговли 6*4 (вариант 5)",
    u"23) для розничной торговли 5*4 ",
    u"24) для оптовой торговли 6,5*8 ",
    u"25) для  оптовой торговли 5*5,5 ",
    u"26) для  оптовой торговли 3*4,5 ",
    u"27) для  оптовой торговли 6*2 ",
    u"28) для розничной торговли 6*6,5 ",
    u"29) для розничной торговли 3*4 ",
    u"30) для розничной торговли 3*4 (вариант 4)",
    u"31) для розничной торговли 6*6,5 ",
    u"32) для розничной торговли 4,5*5,5 ",
    u"33) для розничной торговли 5,5*6 ",
    u"34) для розничной торговли ",
    u"35) для розничной торговли 6*6,5 ",
    u"36) для розничной торговли 3*4 ",
    u"37) для розничной торговли ",
    u"38) для розничной торговли 6*5",
    u"39) для розничной торговли 4,5*5,5 ",
    u"40) для розничной торговли 5*5 ",
    u"41) для розничной торговли 5,5*6 ",
    u"42) для розничной торговли 5,5*3 ",
    u"43) для розничной торговли 8,4*5,6 (6*4)",
    u"44) для розничной торговли c примечанием  11,2*8,4 (8*6)",
    u"45) для оптовой торговли 7*5 ",
    u"46) для оптовой торговли 4,5*3 ",
    u"47) для розничной торговли ( 3 цены)",
    u"48) для розничной торговли ( 3 цены)",
    u"49) для розничной торговли ( 2 цены)",
    u"50) для розничной торговли 4,5*5",
    u"51) для  оптовой торговли 3*4,5 (со словами)",
    u"52) для розничной торговли 5*7 (вариант 2)",
    u"53) для розничной торговли 3*4 (вариант 3)",
    u"54) для обуви 3,5*3,5",
    u"55) для обуви 3,5*4",
    u"56) для розничной торговли 6,5*8",
    u"57) для розничной торговли 6,5*8",
    u"58) для обуви 4,5*4,5",
    u"59) для обуви 4,5*5",
    u"60) для розничной торговли 5,5*3 ",
    u"61) для розничной торговли 4,5*2 ",
    u"62) для розничной торговли 5*5 (2 цены)",
    u"63) для оптовой торговли 4,5*3 ",
    u"64) для розничной  торговли 6*7,5 ",
    u"65) для розничной  торговли 6*7,5 ",
    u"66) для  оптовой торговли 3*4,5 (без цены)",
    u"67) для розничной торговли 6*4 (код произв.)",
    u"68) для розничной торговли 6*4 (код произв.)",
    u"69) для розничной торговли со скидкой ",
    u"70) для оптовой торговли 4,5*3 ",
    u"71) для розничной торговли 6*6,5 ",
    u"72) для оптовой торговли 6,5*8  (со словами)",
    u"73) для  оптовой торговли 5*5,5  (со словами)",
    u"74) для обуви 4,5*6 (со скидкой)",
    u"75) для розничной торговли 6*4 (штрих-код)",
};

struct Grid {
  int cx, cy;
  std::initializer_list<int> codes;
};
const Grid kGrids[] = {
    {6, 6, {3, 13, 14, 18, 20, 29, 30, 36, 53}}, {4, 4, {4, 74}}, {3, 7, {5, 7, 16, 21, 22, 67, 68, 75}},
    {2, 6, {6, 10, 69}}, {6, 14, {8}}, {3, 6, {15, 23, 38}}, {2, 4, {24, 43, 72}}, {3, 5, {25, 40, 62, 73}},
    {4, 8, {26, 66}}, {3, 12, {27}}, {5, 5, {32, 39, 54, 55}}, {2, 9, {34, 47, 48, 49}}, {2, 8, {37}},
    {3, 9, {42, 60}}, {1, 3, {44}}, {2, 5, {45}}, {4, 10, {46, 63, 70}}, {4, 5, {50, 58, 59}}, {4, 6, {51}},
    {2, 3, {56, 57}}, {2, 7, {61}}, {5, 2, {64, 65}},
};

}  // namespace

QString TagLayoutCaption(int n) {
  if (n < 1 || n > kTagLayouts) return {};
  return QString::fromUtf16(kCaptions[n - 1]);
}

void TagDrawer::SetTagGrid() {
  if (CodePT == kUserTagLayout) {
    SetUserTagGrid();
    return;
  }
  CountX = 3;
  CountY = 4;
  if (CodePT >= 1 && CodePT <= kTagLayouts) SetSize(kDefs[CodePT - 1].sx, kDefs[CodePT - 1].sy);
  for (const Grid& g : kGrids)
    for (int c : g.codes)
      if (c == CodePT) {
        CountX = g.cx;
        CountY = g.cy;
      }
}

int TagDrawer::CurPixPerInX() const { return FlagPrev ? static_cast<int>(std::lround(PrevPpi)) : PixPerInX; }
int TagDrawer::CurPixPerInY() const { return FlagPrev ? static_cast<int>(std::lround(PrevPpi)) : PixPerInY; }

QSize TagDrawer::TagSizePx() const {
  return QSize(static_cast<int>(std::trunc(SizeX * CurPixPerInX())), static_cast<int>(std::trunc(SizeY * CurPixPerInY())));
}

QRect TagDrawer::TagCellRect(int X, int Y) const {
  const QSize s = TagSizePx();
  const int left = addChecked(addChecked(InitX, mulChecked(X, s.width())), 5);
  const int top = addChecked(addChecked(InitY, mulChecked(Y, s.height())), 5);
  addChecked(left, s.width());
  addChecked(top, s.height());
  return QRect(left, top, s.width(), s.height());
}

void TagDrawer::DrawTag(printer::Canvas& c, const TListCenElem& e, int X, int Y) {
  if (CodePT == kUserTagLayout) {
    DrawUserTag(c, e, X, Y);
    return;
  }
  if (CodePT < 1 || CodePT > kTagLayouts) return;
  const Def& d = kDefs[CodePT - 1];
  // The sizes as stored, made once: every tag checks its layout's.
  static const auto stored = [] {
    std::array<std::pair<double, double>, kTagLayouts> v{};
    for (int i = 0; i < kTagLayouts; ++i) v[size_t(i)] = {AsReal48(kDefs[i].sx), AsReal48(kDefs[i].sy)};
    return v;
  }();
  const auto& [rx, ry] = stored[size_t(CodePT - 1)];
  Tag g(*this, c, e, X, Y, d.sx, d.sy, rx, ry);
  if (CodePT == 55) L55or59(g, e, false);
  else if (CodePT == 59) L55or59(g, e, true);
  else d.fn(g);
}

}  // namespace lmw::print
