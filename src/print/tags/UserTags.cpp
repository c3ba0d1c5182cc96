/*
 * Keeps price-tag layouts as ini files with the extension .fc and prints tags from them. The tag
 * size stands in the section Global and ten elements stand in the sections 1 to 10, with sizes in
 * whole millimetres. The editor side loads and saves the tag size together with one element at a
 * time, through UserTagForm. The printing side takes FormCenDir and FCenName from the drawer, so
 * both must be set first: SetUserTagGrid works out how many tags fit on a page, then DrawUserTag
 * draws one tag, reading the file again.
 */
#include "print/tags/UserTags.h"

#include <QDir>
#include <QFile>
#include <cmath>

#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/GoodsNames.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/printer/Canvas.h"
#include "platform/sys/Clock.h"
#include "print/tags/TagDraw.h"

namespace lmw::print {

using ini::IniFile;

namespace {
const char16_t* const kElemNames[10] = {u"Наименование товара", u"Код товара", u"Цена", u"Упаковка", u"Товарная группа",
                                        u"Производитель", u"Дата реализации", u"Единица измерения", u"Дата печати",
                                        u"Наименование продавца"};
// The entries for 9 and 10 are not reached: UserTagElemSample returns today's date and the firm
// name before it looks here.
const char16_t* const kSamples[10] = {u"Наименование товара", u"Код товара", u"100.00", u"Уп. 10", u"Тов.группа",
                                      u"Произв. Россия", u"ДР 01.01.01", u"Ед.из. шт.", u"", u""};
QString sec(int n) { return QString::number(n); }
const QString kGlobal = QStringLiteral("Global");

QString todayText() {
  return FormatDateTimeSettings(globals().ShortDateFormat, fromQDate(sys::clock().today()), DefaultFormatSettings());
}
}  // namespace

QString FormCenDir() { return fs::joinPath(globals().DirBase, QStringLiteral("FormCen")); }
QString FormCenFile(const QString& dir, const QString& name) { return QDir(dir).filePath(name + QStringLiteral(".fc")); }

// FormCenFile joins the name to the folder as it is, so a separator or ".." could lead out of it.
// The test is strict: "a..b" is refused as well.
bool IsPlainLayoutName(const QString& name) {
  const QString n = name.trimmed();
  return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) && !n.contains(QLatin1String("..")) &&
         !n.contains(QChar(0));
}

QStringList ListUserLayouts(const QString& dir) {
  QStringList out;
  // QDir matches name filters without regard to case by default, so "A.FC" is listed too; cutting
  // three characters fits both spellings.
  const QStringList files = QDir(dir).entryList({QStringLiteral("*.fc")}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& f : files) out << f.left(f.size() - 3);
  return out;
}

QString UserTagElemName(int s) { return s >= 1 && s <= 10 ? QString::fromUtf16(kElemNames[s - 1]) : QString(); }
QString UserTagElemSample(int s) {
  if (s == 9) return todayText();
  if (s == 10) return globals().FirmName;
  return s >= 1 && s <= 10 ? QString::fromUtf16(kSamples[s - 1]) : QString();
}

// Missing keys get editor defaults, such as a tag of 40 by 50, while the printing methods below
// read the same keys with 0. A file just made by EnsureUserLayout therefore looks filled in here,
// but SetUserTagGrid refuses it until it has been saved.
void LoadUserTagForm(const QString& file, int s, UserTagForm& f) {
  IniFile ini(file);
  f.CenSizeX = QString::number(ini.readInteger(kGlobal, QStringLiteral("CenSizeX"), 40));
  f.CenSizeY = QString::number(ini.readInteger(kGlobal, QStringLiteral("CenSizeY"), 50));
  f.Video = ini.readBool(sec(s), QStringLiteral("Video"), false);
  f.SizeX = QString::number(ini.readInteger(sec(s), QStringLiteral("SizeX"), 50));
  f.SizeY = QString::number(ini.readInteger(sec(s), QStringLiteral("SizeY"), 10));
  f.Left = QString::number(ini.readInteger(sec(s), QStringLiteral("Left"), 0));
  f.Top = QString::number(ini.readInteger(sec(s), QStringLiteral("Top"), 0));
  f.SizeF = QString::number(ini.readInteger(sec(s), QStringLiteral("SizeF"), 9));
  f.StyleF = ini.readInteger(sec(s), QStringLiteral("StyleF"), 0);
  f.AlignF = ini.readInteger(sec(s), QStringLiteral("AlignF"), 0);
  f.WrapF = ini.readInteger(sec(s), QStringLiteral("WrapF"), 0);
  f.ColorF = ini.readInteger(sec(s), QStringLiteral("ColorF"), 0);
}

QString SaveUserTagForm(const QString& file, int s, const UserTagForm& f) {
  struct Field {
    const char16_t* caption;
    const QString* text;
    const char* key;
    bool global;
    int value = 0;
  };
  Field fields[] = {{u"Размер ценника по горизонтали", &f.CenSizeX, "CenSizeX", true},
                    {u"Размер ценника по вертикали", &f.CenSizeY, "CenSizeY", true},
                    {u"Размер поля по горизонтали", &f.SizeX, "SizeX", false},
                    {u"Размер поля по вертикали", &f.SizeY, "SizeY", false},
                    {u"Левая сторона", &f.Left, "Left", false},
                    {u"Верхняя сторона", &f.Top, "Top", false},
                    {u"Размер шрифта", &f.SizeF, "SizeF", false}};
  // Everything is parsed before the first write, so one bad number leaves the file as it was. Zero
  // passes here: an element with a zero box or font size is skipped when the tag is drawn.
  for (Field& x : fields) {
    int32_t v = 0;
    if (!ReadWholeNumber(x.text->trimmed(), v) || v < 0)
      return QStringLiteral("Неверное значение: ") + QString::fromUtf16(x.caption) + QStringLiteral(" - \"") + *x.text +
             QStringLiteral("\"");
    x.value = v;
  }
  // Relies on the order of the table: entries 0 and 1 are the tag's width and height, which
  // SetUserTagGrid divides by.
  if (fields[0].value <= 0 || fields[1].value <= 0) return QStringLiteral("Размер ценника должен быть больше нуля");
  QList<IniFile::Entry> out;
  for (const Field& x : fields) out.append({x.global ? kGlobal : sec(s), QLatin1String(x.key), QString::number(x.value)});
  out.append({sec(s), QStringLiteral("Video"), f.Video ? QStringLiteral("1") : QStringLiteral("0")});
  out.append({sec(s), QStringLiteral("StyleF"), QString::number(f.StyleF)});
  out.append({sec(s), QStringLiteral("AlignF"), QString::number(f.AlignF)});
  out.append({sec(s), QStringLiteral("WrapF"), QString::number(f.WrapF)});
  out.append({sec(s), QStringLiteral("ColorF"), QString::number(f.ColorF)});
  IniFile ini(file);
  if (!ini.writeStrings(out)) return QStringLiteral("Ошибка записи файла ") + file;
  return {};
}

bool EnsureUserLayout(const QString& dir, const QString& name) {
  if (!IsPlainLayoutName(name)) return false;
  if (!QDir().mkpath(dir)) return false;
  // The existence test must come before the open: WriteOnly would cut an existing layout to
  // nothing. A new file stays empty until SaveUserTagForm fills it.
  QFile f(FormCenFile(dir, name));
  if (f.exists()) return true;
  return f.open(QIODevice::WriteOnly);
}

// ---- Printing with a user layout ----

void TagDrawer::SetUserTagGrid() {
  IniFile ini(FormCenFile(FormCenDir, FCenName));
  const int sx = ini.readInteger(kGlobal, QStringLiteral("CenSizeX"), 0), sy = ini.readInteger(kGlobal, QStringLiteral("CenSizeY"), 0);
  // A layout without a size cannot be laid out: refused before any division.
  if (!IsPlainLayoutName(FCenName) || sx <= 0 || sy <= 0)
    throw TagLayoutError(QStringLiteral("Ценник \"") + FCenName + QStringLiteral("\" не имеет размера"));
  const double pageX = PageResX / PixPerInX, pageY = PageResY / PixPerInY;
  // Millimetres to inches, then whole tags per page. With sx 40 the width is about 1.575 inches,
  // so a printable width of 8 inches gives 5.08, cut to 5 columns.
  SizeX = AsReal48(sx / 25.4);
  SizeY = AsReal48(sy / 25.4);
  CountX = static_cast<int>(std::trunc(pageX / SizeX));
  CountY = static_cast<int>(std::trunc(pageY / SizeY));
}

void TagDrawer::DrawUserTag(printer::Canvas& c, const TListCenElem& e, int X, int Y) {
  // The price goes into a copy of the record, which leaves the list item unchanged.
  TListCen r = e.RecL;
  const double price = e.GetCen(CodeCen, Kurs);
  r.setCen(price);
  if (!IsPlainLayoutName(FCenName)) return;
  IniFile ini(FormCenFile(FormCenDir, FCenName));
  SizeX = AsReal48(ini.readInteger(kGlobal, QStringLiteral("CenSizeX"), 0) / 25.4);
  SizeY = AsReal48(ini.readInteger(kGlobal, QStringLiteral("CenSizeY"), 0) / 25.4);
  const QRect cell = TagCellRect(X, Y);
  const int L = cell.left(), T = cell.top();
  c.rectangle(QRectF(L, T, cell.width(), cell.height()));
  const int p = CurPixPerInX(), q = CurPixPerInY();
  for (int s = 1; s <= 10; ++s) {
    const QString S = sec(s);
    if (!ini.readBool(S, QStringLiteral("Video"), false)) continue;
    QString text;
    switch (s) {
      case 1: text = r.Name(); break;
      // Zero-padded to six digits: 123 becomes 000123.
      case 2: text = QString::asprintf("%6.6d", static_cast<int>(std::trunc(r.NN()))); break;
      case 3: text = FormatFixed(4, 2, price, DefaultFormatSettings()); break;
      case 4: text = QStringLiteral("Уп. ") + FormatFixed(1, 0, r.Mip(), DefaultFormatSettings()); break;
      case 5: {
        const int gr = r.Gr();
        const auto& f = goodsNameLists().GrupName;
        // The group name needs a number from 1 to 200 and an installed lookup; otherwise a blank
        // is printed.
        text = gr >= 1 && gr <= 200 && f ? f(gr) : QStringLiteral(" ");
        break;
      }
      case 6: text = QStringLiteral("Произв. ") + r.NamePr(); break;
      case 7: text = QStringLiteral("ДР ") + PackDateToStr(r.Dat(), true); break;
      case 8: text = QStringLiteral("Ед.изм. : ") + r.Mera(); break;
      case 9: text = todayText(); break;
      case 10: text = Firma; break;
    }
    // Millimetres to device pixels, cut to whole: 50 mm at 300 pixels per inch is 590.55, so 590.
    // The values come from the section of the current element.
    auto mm = [&](const char* key, int ppi) {
      return static_cast<int>(std::trunc(ini.readInteger(S, QLatin1String(key), 0) * ppi / 25.4));
    };
    const int left = L + mm("Left", p), top = T + mm("Top", q);
    const int w = mm("SizeX", p), h = mm("SizeY", q);
    if (w <= 0 || h <= 0) continue;
    printer::Font f = c.font();
    f.name = globals().PrintFontNameVar;
    f.size = ini.readInteger(S, QStringLiteral("SizeF"), 0);
    // One number holds the style, so bold and italic exclude each other; values other than 1 and 2
    // give plain text.
    const int st = ini.readInteger(S, QStringLiteral("StyleF"), 0);
    f.bold = st == 1;
    f.italic = st == 2;
    f.underline = f.strikeOut = false;
    // Red and blue change places on the way to the font: a stored 255, pure red, becomes 0xFF0000.
    const uint32_t col = static_cast<uint32_t>(ini.readInteger(S, QStringLiteral("ColorF"), 0));
    // The stored colour is blue×65536 + green×256 + red.
    f.color = ((col & 0xff) << 16) | (col & 0xff00) | ((col >> 16) & 0xff);
    if (f.size <= 0) continue;
    c.setFont(f);
    // Both choices share one number, with the wrap above the low four bits: AlignF 2 with WrapF 1
    // gives 18.
    const int align = ini.readInteger(S, QStringLiteral("AlignF"), 0) + 16 * ini.readInteger(S, QStringLiteral("WrapF"), 0);
    c.drawText(QRectF(left, top, w, h), text.left(254), align);
  }
}

}  // namespace lmw::print
