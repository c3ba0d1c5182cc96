// Numbers of the DBF table go in as text of the field's width and decimals
// with "." as the point; its texts are stored in DOS 866.
#include "docs/cash/NalExport.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "base/text/TextConv.h"
#include "base/money/Vat.h"
#include "common/office/OpenOfficeCalc.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "common/office/DBF.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "platform/fs/IoError.h"
#include "platform/ini/IniFile.h"
#include "platform/office/FileOut.h"
#include "platform/office/Handover.h"
#include "platform/office/Sheet.h"
#include "platform/office/XlsxWriter.h"
#include "shell/Config.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"

namespace lmw {

namespace {

// Both code pages take one byte per character, so a text cut to N characters beforehand fits a
// field of N bytes.
QByteArray dos(const QString& s) { return WinToDos(cp::toCp1251(s)); }
QByteArray nalExportNum(int w, int d, double x) { return FmtNumPoint(w, d, x).toLatin1(); }
// Cuts towards zero and prints without a fraction: 12.9 gives "12".
QString nalExportWhole(double v) { return QString::number(static_cast<qint64>(std::trunc(v))); }
TDateTime nalExportDocDate(const Naklad_1& z) { return EncodeDateSafe(z.d(), z.m(), z.g()); }
QString nalExportShortDate(TDateTime t) { return toQDate(t).toString(globals().ShortDateFormat); }
QString nalExportKolText(double v) { return FmtKolZero(4, globals().DigitsKol, QStringLiteral("- "), v); }
QString nalExportCenText(double v) { return FmtNumDash(4, globals().DigCen, v); }
// The pointers lead into the invoice's own lines, in body order. They hold only while the body
// isn't changed, so use them at once and don't store them.
std::vector<const Prihod_2*> linesOf(const TNakl& nk) {
  std::vector<const Prihod_2*> v;
  for (int i = 0; i < nk.StGBody().Count(); ++i) v.push_back(&nk.BodyItem(i)->tl);
  return v;
}

}  // namespace

// ---- DBF ----

QString NalDbfFileName(const QString& inn) {
  // Trims first, then replaces: "77/01-5" gives "77_01_5_invoice.dbf". An empty INN still gives a
  // usable name, "_invoice.dbf".
  QString s = inn.trimmed();
  for (QChar& c : s)
    if (!c.isLetterOrNumber()) c = QLatin1Char('_');
  return s + QStringLiteral("_invoice.dbf");
}

QString DirDBDF_SB() {
  const Globals& g = globals();
  const QString def = g.DirExport.isEmpty() ? g.DirBase + QStringLiteral("/EXPORT") : g.DirExport;
  const QString v = WorkstationIni().readString(QStringLiteral("Dirs"), QStringLiteral("DirDBDF_SB"), def);
  // An entry that is present but empty also falls back to the default, so the export never gets an
  // empty folder name from here.
  return v.isEmpty() ? def : v;
}

void SetDirDBDF_SB(const QString& folder) {
  WorkstationIni().writeString(QStringLiteral("Dirs"), QStringLiteral("DirDBDF_SB"), folder);
}

// Writes one record per invoice line and repeats the number, date and both parties in each, so the
// table needs no separate header. SetFieldData takes field numbers counted from 1 in the order of
// the definitions below; a field inserted in the middle shifts the numbers after it.
QString ExportDBF_SB(TNakl& nk, const QString& folder) {
  const Naklad_1& z = nk.zn;
  Pk kl;
  AttrKS(z.kod(), kl);
  const Pk org = DocOrgCard(z.org_code());
  const QString path = folder + QLatin1Char('/') + NalDbfFileName(kl.inn());
  dbf::TDBF db;
  db.SetTableName(path);
  db.SetExclusive(true);
  struct F {
    const char* name;
    dbf::TFLDType type;
    int size, dec;
  };
  // The sizes and decimals must agree with the left() cuts and the nalExportNum arguments in the
  // loop below, so change them together.
  static const F fields[] = {{"NUMDOC", dbf::bfString, 10, 0},    {"DATADOC", dbf::bfDate, 8, 0},
                             {"INNPOST", dbf::bfString, 20, 0},   {"NAMEPOST", dbf::bfString, 80, 0},
                             {"INNPOK", dbf::bfString, 20, 0},    {"NAMEPOK", dbf::bfString, 80, 0},
                             {"ADRDOST", dbf::bfString, 100, 0},  {"NAMEPROD", dbf::bfString, 50, 0},
                             {"CODEPROD", dbf::bfString, 8, 0},   {"BARCODE", dbf::bfString, 30, 0},
                             {"QUANTITY", dbf::bfNumber, 15, 3},  {"PRICE", dbf::bfNumber, 15, 2},
                             {"NDS", dbf::bfNumber, 6, 2},        {"SUMMANDS", dbf::bfNumber, 15, 2},
                             {"SUMMA", dbf::bfNumber, 15, 2},     {"GTD", dbf::bfString, 50, 0},
                             {"COUNTRY", dbf::bfString, 50, 0}};
  for (const F& f : fields) db.AddFieldDefs(QString::fromLatin1(f.name), f.type, f.size, f.dec);
  db.CreateTable();
  db.SetCodePage(dbf::DOS866);  // the page of its texts
  // The additional address is preferred as the delivery address; the card's main one is used when
  // it is blank.
  QString adr = kl.DopAdres().trimmed();
  if (adr.isEmpty()) adr = kl.adress().trimmed();
  const QByteArray date = toQDate(nalExportDocDate(z)).toString(QStringLiteral("yyyyMMdd")).toLatin1();
  for (const Prihod_2* t : linesOf(nk)) {
    // The product isn't rounded here. With 2.5 pieces at 10.01 the tax is worked out from 25.025,
    // and two decimals appear when the fields are formatted.
    const double sum = t->kol() * t->czg();
    db.Append();
    db.SetFieldData(1, dos(QString::number(z.n()).left(10)));
    db.SetFieldData(2, date);
    db.SetFieldData(3, dos(org.inn().trimmed().left(20)));
    db.SetFieldData(4, dos(org.name().trimmed().left(80)));
    db.SetFieldData(5, dos(kl.inn().trimmed().left(20)));
    db.SetFieldData(6, dos(kl.name().trimmed().left(80)));
    db.SetFieldData(7, dos(adr.left(100)));
    db.SetFieldData(8, dos(TrimStrMode(t->name(), 5).left(50)));
    db.SetFieldData(9, dos(nalExportWhole(t->nn()).left(8)));
    db.SetFieldData(10, dos(TrimCtlRight(t->name6()).left(30)));
    db.SetFieldData(11, nalExportNum(15, 3, t->kol()));
    db.SetFieldData(12, nalExportNum(15, 2, t->czg()));
    db.SetFieldData(13, nalExportNum(6, 2, t->pnds()));
    db.SetFieldData(14, nalExportNum(15, 2, SumNDSInSum(false, sum, t->pnds())));
    db.SetFieldData(15, nalExportNum(15, 2, sum));
    db.SetFieldData(16, dos(TrimCtlRight(t->name4()).left(50)));
    db.SetFieldData(17, dos(TrimCtlRight(t->name3()).left(50)));
    db.Post();
  }
  // The table was opened exclusively, so it is closed before the message holds up the program.
  db.Close();
  ShowMessCode(214);
  return path;
}

// ---- Spreadsheets ----

TExportSet ReadExportSet() {
  const ini::IniFile& f = WorkstationIni();
  const QString s = QStringLiteral("ExportSet");
  TExportSet r;
  r.SetCen = f.readBool(s, QStringLiteral("SetCen"), true);
  r.SetBarCode = f.readBool(s, QStringLiteral("SetBarCode"), true);
  r.SetDopCode = f.readBool(s, QStringLiteral("SetDopCode"), true);
  r.SetPostCode = f.readBool(s, QStringLiteral("SetPostCode"), true);
  return r;
}

bool ToggleExportSet(const QString& key) {
  ini::IniFile& f = WorkstationIni();
  // The default must stay the same as in ReadExportSet. With nothing stored, the first toggle then
  // gives false, which is the opposite of what the export was using.
  const bool v = !f.readBool(QStringLiteral("ExportSet"), key, true);
  f.writeBool(QStringLiteral("ExportSet"), key, v);
  return v;
}

namespace {

// Turns the spreadsheet's counting from 1 into the sheet's counting from 0, and applies bold when
// both the cell asks for it and the whole book allows it. It keeps a reference into the workbook,
// so it must not outlive it.
class SheetOut {
 public:
  SheetOut(office::Workbook& b, bool bold) : sh_(b.sheet(0)), bold_(bold) {}
  // Rows and columns from 1, as the spreadsheet counts them.
  void cell(int row, int col, const QString& text, bool bold = false) {
    sh_.setText(row - 1, col - 1, text);
    if (bold && bold_) sh_.editFormat(row - 1, col - 1, [](office::CellFormat& f) { f.bold = true; });
  }
  // Ten characters stand for an inch: 0.5 gives 5 and 4 gives 40. The tiny addend keeps a product
  // that lands just under a whole number from being cut to one less.
  void inches(int col, double w) { sh_.setColumnWidth(col - 1, {office::ColumnWidth::Chars, std::trunc(w * 10 + 1e-9)}); }
  void mm100(int col, double w) { sh_.setColumnWidth(col - 1, {office::ColumnWidth::Mm100, w}); }

 private:
  office::Sheet& sh_;
  bool bold_;
};

}  // namespace

office::Workbook NalSheet(const TNakl& nk, NalSheetKind kind, const TExportSet& set) {
  const Naklad_1& z = nk.zn;
  office::Workbook book;
  SheetOut out(book, kind != NalSheetKind::Calc);
  // Widths.
  if (kind == NalSheetKind::Calc) {
    const int w[] = {1270, 10160, 2540, 2540, 2540};
    for (int c = 0; c < 5; ++c) out.mm100(c + 1, w[c]);
  } else {
    const double w[] = {0.5, 4, 1, 1, 1, 2, 2, 2, 2};
    // Just the first n widths are applied. They go by column position, so in the Special sheet
    // they don't move when an option drops a column.
    const int n = kind == NalSheetKind::Special ? 9 : kind == NalSheetKind::BarCode ? 6 : 5;
    for (int c = 0; c < n; ++c) out.inches(c + 1, w[c]);
  }
  out.cell(1, 1, QStringLiteral("Накладная N ") + QString::number(z.n()) + QStringLiteral(" от ") + nalExportShortDate(nalExportDocDate(z)));
  out.cell(2, 1, QStringLiteral("Получил ") + NameKl(z.kod(), false));
  out.cell(3, 1, QStringLiteral("Сдал ") + DocOrgName(z.org_code()));
  out.cell(4, 1, QStringLiteral("Примечание ") + z.prim().left(31));
  out.cell(5, 1, z.prim2());
  // Titles: the shared five, then the member's own.
  QStringList titles{QStringLiteral("NN"), QStringLiteral("Наименование"), QStringLiteral("Кол-во")};
  // The conditions and their order here must match those in the line loop, which places values by
  // a running column number. In a Special sheet without prices, for example, the bar code's title
  // and value both move to column 4.
  if (kind != NalSheetKind::Special || set.SetCen) titles << QStringLiteral("Цена") << QStringLiteral("Сумма");
  if (kind == NalSheetKind::BarCode) titles << QStringLiteral("Штрих-код");
  if (kind == NalSheetKind::DopCodes) titles << QStringLiteral("Дополнительный код");
  if (kind == NalSheetKind::Special) {
    if (set.SetBarCode) titles << QStringLiteral("Штрих-код");
    if (set.SetDopCode) titles << QStringLiteral("Дополнительный код");
    if (set.SetPostCode)
      titles << QStringLiteral("Код у производителя 1") << QStringLiteral("Код у производителя 2")
             << QStringLiteral("Код у производителя 3");
  }
  for (int c = 0; c < titles.size(); ++c) out.cell(6, c + 1, titles[c], true);

  // The sort below moves these pointers and leaves the order of lines in the invoice as it was.
  std::vector<const Prihod_2*> lines = linesOf(nk);
  if (kind == NalSheetKind::DopCodes) {
    // Exchange sort by the additional code's stored bytes: equal codes keep
    // no particular order, as the operator knows it.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      for (size_t j = i + 1; j < lines.size(); ++j)
        if (cp::toCp1251(lines[i]->name8()) > cp::toCp1251(lines[j]->name8())) std::swap(lines[i], lines[j]);
  }
  const bool prices = kind != NalSheetKind::Special || set.SetCen;
  // Rows 1 to 5 hold the invoice's header and row 6 the titles.
  int row = 7;
  double kol = 0, sum = 0;
  // A value no line is expected to carry, so that a first line of group 0 also gets its heading.
  // The lines are not sorted by group here: groups 3, 3, 5, 3 give three headings.
  int prevGroup = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Prihod_2& t = *lines[i];
    if (kind == NalSheetKind::Groups && static_cast<int>(t.s()) != prevGroup) {
      const int s = t.s();
      // Group numbers count from 1 and the names from 0, so 1 to 200 map to 0 to 199. A number
      // outside that range gets an empty heading row instead of a read past the list.
      const QString name = s >= 1 && s <= 200 ? namedLists().GrupNames[static_cast<size_t>(s - 1)].Name() : QString();
      out.cell(row++, 1, TrimStrMode(name, 5));
      prevGroup = s;
    }
    // Numbers the goods lines alone; group headings take a row but no number.
    out.cell(row, 1, QString::number(i + 1));
    out.cell(row, 2, TrimStrMode(t.name(), 5));
    out.cell(row, 3, nalExportKolText(t.kol()));
    int col = 4;
    if (prices) {
      out.cell(row, col++, nalExportCenText(t.czg()));
      out.cell(row, col++, nalExportCenText(t.kol() * t.czg()));
    }
    if (kind == NalSheetKind::BarCode) out.cell(row, col++, TrimStrMode(t.name6(), 5));
    if (kind == NalSheetKind::DopCodes) out.cell(row, col++, TrimStrMode(t.name8(), 5));
    if (kind == NalSheetKind::Special) {
      if (set.SetBarCode) out.cell(row, col++, TrimStrMode(t.name6(), 5));
      if (set.SetDopCode) out.cell(row, col++, TrimStrMode(t.name8(), 5));
      if (set.SetPostCode) {
        out.cell(row, col++, TrimStrMode(t.name5(), 5));
        out.cell(row, col++, TrimStrMode(t.name51(), 5));
        out.cell(row, col++, TrimStrMode(t.name_fs(), 5));
      }
    }
    // The totals add unrounded values, so they can differ from the sum of the figures shown. With
    // two decimals, three lines of 0.334 show 0.33 each, while the total shows 1.00 and not 0.99.
    kol += t.kol();
    sum += t.kol() * t.czg();
    ++row;
  }
  ++row;  // one empty row before the totals
  // Three lines without group headings fill rows 7 to 9, so the totals stand in row 11. With no
  // lines they stand in row 8.
  out.cell(row, 2, QStringLiteral("Итого"), true);
  out.cell(row, 3, FmtKolZero(4, globals().DigitsKol, QStringLiteral("- "), kol), true);
  // Column 5 is fixed because the sum follows number, name, quantity and price in each sheet that
  // shows prices.
  if (prices) out.cell(row, 5, FmtKolZero(4, globals().DigCen, QStringLiteral("- "), sum), true);
  return book;
}

// Builds the same workbook for each kind, then either replays it into a Calc document or writes it
// as .xlsx. An empty result means that Calc couldn't be reached or made no document.
QString NalExportSheet(const TNakl& nk, NalSheetKind kind) {
  const office::Workbook book = NalSheet(nk, kind, ReadExportSet());
  const QString base = QStringLiteral("Накладная ") + QString::number(nk.zn.n());
  if (kind == NalSheetKind::Calc) {
    // Through the Calc document, which stores numeric texts as numbers.
    TOpenOfficeCalc calc;
    if (!calc.Connect()) return {};
    calc.Title = base;
    if (!calc.CreateDocument()) return {};
    const office::Sheet& sh = book.sheet(0);
    // Carries over just widths and texts, adding 1 because Calc's rows and columns count from 1
    // and the workbook's from 0. Cell formats are not copied, which fits the Calc sheet being
    // built without bold.
    for (const auto& [col, w] : sh.columnWidths()) calc.ColumnWidth(col + 1, static_cast<int32_t>(w.mm100()));
    for (int r = 0; r < sh.rowCount(); ++r)
      for (int c = 0; c < static_cast<int>(sh.row(r).size()); ++c)
        if (sh.row(r)[static_cast<size_t>(c)].kind != office::CellKind::Empty)
          calc.SetCellText(r + 1, c + 1, sh.row(r)[static_cast<size_t>(c)].text);
    calc.Disconnect();
    return calc.HandedOver;
  }
  const QString path = office::uniqueFilePath(globals().DirTemp, base, QStringLiteral(".xlsx"));
  office::writeXlsx(book, path);
  office::handOver(path);
  return path;
}

// ---- Return text ----

QString NalReturnFileName(const TNakl& nk) {
  return QStringLiteral("Накладная номер ") + QString::number(nk.zn.n()) + QStringLiteral(".txt");
}

QByteArray NalReturnText(const TNakl& nk) {
  const Globals& g = globals();
  QByteArray all;
  for (const Prihod_2* t : linesOf(nk)) {
    // The order of the fields is the format the loading side reads. The quantity changes sign, as
    // the goods go back: 3 pieces at 10.50 with a cost field of 8 give "name;
    // ;10.50;-3;code;0;8.00;" with two price decimals and none for quantity. The last field is
    // closed by ";" too.
    const QStringList f = {TrimStrMode(t->name(), 5),
                           QStringLiteral(" "),
                           FmtNumPoint(1, g.DigCen, t->czg()),
                           FmtNumPoint(1, g.DigitsKol, -t->kol()),
                           t->name51().trimmed(),
                           QStringLiteral("0"),
                           FmtNumPoint(1, g.DigCen, t->cen())};
    QString line;
    for (const QString& x : f) line += x + QLatin1Char(';');
    all += cp::toCp1251(line) + "\r\n";
  }
  return all;
}

void MenuExpRetP2(const TNakl& nk, const QString& path) {
  // The text is built before the file is opened, because opening it empties an existing file of
  // that name.
  const QByteArray text = NalReturnText(nk);
  QFile f(path);
  // Opened without text translation, so the line ends stay exactly as built.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw fs::IoError(QStringLiteral("Не удалось создать файл ") + path, path, 0);
  if (f.write(text) != text.size()) throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
  f.close();
  ShowMessage({QStringLiteral("Сообщение"), QStringLiteral("Документ успешно сохранен в текстовом файле."),
               MsgIcon::Information});
}

// ---- Tax XML ----

TNalXmlItems NalXmlItems() {
  // The europa, tobacco and paket items each ask for a different configuration code, so at most
  // one of them is shown. The options item follows either of two switches, since UPD and marking
  // both lead to it.
  const Globals& g = globals();
  TNalXmlItems r;
  r.upd = GlobalIni().readBool(QStringLiteral("UPD"), QStringLiteral("FlagUseUPD"), false);
  r.options = r.upd || g.UseMark;
  r.europa = g.ConfigCode == QLatin1String("Kamvel");
  r.tobacco = g.ConfigCode == QLatin1String("Tarin");
  r.milk = g.UseMark;
  r.paket = g.ConfigCode == QLatin1String("Varnet");
  return r;
}

NalXmlHooks& nalXmlHooks() {
  // One table for the whole program, made on the first call. Its functions start empty, and
  // calling an empty one throws, so test a hook through NalXmlAvailable first.
  static NalXmlHooks h;
  return h;
}

bool NalXmlAvailable(bool installed) {
  if (installed) return true;
  ShowMessage({QStringLiteral("Сообщение"),
               QStringLiteral("Выгрузка электронных документов в этой версии программы не поддерживается."),
               MsgIcon::Warning});
  return false;
}

}  // namespace lmw
