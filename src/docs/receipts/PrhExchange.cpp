// Receipt lines from the hub, the handheld exchange, workbooks and the beer
// supplier's XML file; the "EDI.ini" profiles and the XML decoding the
// e-document readers share.
#include "docs/receipts/PrhExchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <pugixml.hpp>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/text/DataSetXml.h"
#include "base/dates/DateTime.h"
#include "base/Dates.h"
#include "base/Ean13.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "base/text/TextConv.h"
#include "common/FileCopy.h"
#include "common/StGCollect.h"
#include "common/Utilities.h"
#include "common/text/Xml1251.h"
#include "docs/receipts/Prh.h"
#include "exchange/handhelds/files/MobFileName.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "model/exchange/RecDocHub.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/office/Sheet.h"
#include "platform/office/WorkbookReader.h"
#include "store/lock/FlatStoreLock.h"
#include "store/GoodsNumber.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {

QString intText(double v) { return QString::number(static_cast<qint64>(std::trunc(v))); }

}  // namespace

// ---- The hub ----

void TPrh::LoadFromHub(const TStGCollect& StGItems) {
  {
    // The lock spans the whole loop, in which GetNextLNN may be called for line after line, and is
    // given back before the lines are merged.
    FlatStoreLockerIfFree lock(FlatLockWrite);
    // The first item of each barcode, made once: a line takes its code.
    QHash<QString, double> codeOfBarcode;
    codeOfBarcode.reserve(StGBaza().Count());
    for (int n = 0; n < StGBaza().Count(); ++n) {
      const Baz& b = BazaItem(n)->b;
      const QString bar = b.name6();
      // The test is needed because QHash::insert would replace the value, and the later item of a
      // repeated barcode would win.
      if (!codeOfBarcode.contains(bar)) codeOfBarcode.insert(bar, b.model());
    }
    for (int i = 0; i < StGItems.Count(); ++i) {
      const TRecDocItemsHub& r = *StGItems.As<TRecDocItemsHub>(i);
      Prihod_2 t = PrhLineTemplate();
      // The hub's nn serves as the barcode text, and it is this text that is looked up among the
      // goods below.
      t.setName6(QString::number(r.nn).left(30));
      // Brings the name to exactly 120 characters: one of 20 gets 100 underscores, a longer one is
      // cut.
      t.setName(r.name.leftJustified(120, QLatin1Char('_'), true));
      t.setKol(r.kol);
      t.setCen(r.czg);
      t.setName3(r.name3.left(30));
      t.setSnac2(7, r.proc);
      t.setOpt2(r.sale_cen);
      t.setOpt2_n(r.sale_cen);
      if (const auto f = codeOfBarcode.constFind(t.name6()); f != codeOfBarcode.constEnd()) {
        NoteItemsLookedAt(1);
        t.setNn(*f);
      }
      // A new number is drawn only if the line still has none, so known goods keep their code.
      if (t.nn() == 0) t.setNn(GetNextLNN());
      StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
    }
  }
  // Works on the whole body, so lines that were there before the call take part in the merging
  // too.
  PrhMergeAndPurge(StGBody(), PrhSameBarcodeLine);
}

// FRedNew is set before RedNew runs, and the header is completed, ZagSheetExit included, before
// the lines are added. The hub's number goes into both dop_sf_n and dop_nk_n.
void TPrh::NewFromHub(int32_t DocN, TDateTime DocDat, const TStGCollect& StGItems) {
  FRedNew = true;
  RedNew();
  zp.setH(globals().DefShSkl);
  zp.setK_p(globals().DefKodPst);
  zp.setDop_sf_n(DocN);
  zp.setDop_nk_n(DocN);
  zp.setSf_time(DocDat);
  ZagSheetExit();
  LoadFromHub(StGItems);
  StGBody().GridRefresh();
  ZagRefresh();
}

// ---- The handheld terminal ----

namespace {

// With UseOnOff the work files go to DirTemp, or to the system's temporary folder if that is not
// set.
QString ppcWorkDir() {
  if (globals().UseOnOff) return globals().DirTemp.isEmpty() ? QDir::tempPath() : globals().DirTemp;
  return GetPPCWorkDir();
}

QString prhExchangeKolText(double v) { return FmtKolType(1, globals().DigitsKol, QStringLiteral("f"), v); }
QString cenText(double v) { return FmtNumPoint(1, globals().DigCen, v); }
QString packDateText(int32_t d) {
  // An empty date is not converted but sent as a fixed text, so the field is filled in every row.
  if (IsEmptyPackDate(d)) return QStringLiteral("01.01.00");
  return toQDate(PackDateToDate(d)).toString(QStringLiteral("dd.MM.yy"));
}
// Groups are numbered from 1 and the names stored from 0, so group 1 reads entry 0. Numbers
// outside 1 to 200 give an empty name instead of reading past the list.
QString prhExchangeGroupName(int s) {
  if (s < 1 || s > 200) return QString();
  return TrimStrMode(namedLists().GrupNames[static_cast<size_t>(s - 1)].Name(), 5);
}

// Replaces the file's content and throws if it cannot be created or fully written, so a later step
// does not convert a partial file.
void writeWork(const QString& path, const QStringList& lines) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw TextFileError(QStringLiteral("Ошибка создания файла %1").arg(path));
  QByteArray out;
  for (const QString& l : lines) out += cp::toCp1251(l) + "\r\n";
  // QFile buffers its output, so a failure such as a full disk may show only at flush; the byte
  // count alone would not reveal it.
  if (f.write(out) != out.size() || !f.flush()) throw TextFileError(QStringLiteral("Ошибка записи файла %1").arg(path));
}

// In each of these lists the order is the order of the columns in the text lines: barLines writes
// code, barcode and count in just this sequence.
const QStringList kBarFields{QStringLiteral("Code"), QStringLiteral("BarCode"), QStringLiteral("PakCount")};
const QStringList kNameFields{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("OstCount")};
const QStringList kInfoFields{QStringLiteral("Info01"), QStringLiteral("Info02"), QStringLiteral("Info03"),
                              QStringLiteral("Info04"), QStringLiteral("Info05")};
// Eleven names for the eleven values of collectLine. LoadOfPPC uses the same list on the way back,
// so a change here affects both directions.
const QStringList kCollectFields{QStringLiteral("Code"),     QStringLiteral("Name"), QStringLiteral("Count"),
                                 QStringLiteral("OstCount"), QStringLiteral("Mip"),  QStringLiteral("MipCount"),
                                 QStringLiteral("RDat"),     QStringLiteral("ZCen"), QStringLiteral("RCen"),
                                 QStringLiteral("Mera"),     QStringLiteral("Group")};

// bar, names and collect hold one text line per table row; info is the single row that describes
// the document.
struct PpcLines {
  QStringList bar, names, collect;
  QString info;
};

void deliver(const QString& dir, const QString& fileName, const QString& caption,
             const std::function<void(const QString& xml)>& convert) {
  // The destination is settled first: when it is empty, nothing is converted and this file is
  // skipped, while sendPpc still goes on to the next one.
  const QString dest = handheld::GetMobFileNameSklad(fileName, caption, false);
  if (dest.isEmpty()) return;
  const QString xml = dir + QLatin1Char('/') + fileName;
  convert(xml);
  // The XML is finished in the work folder and then moved, so the destination does not receive it
  // while it is being written.
  MoveFileKeepDate(xml, dest);
}

// Sends three files named by the key, such as "barcodes-15-.zz". Each text file must be written
// before its deliver call, because the conversion reads it there; the lambdas may capture locals
// by reference, as deliver runs them before it returns.
void sendPpc(const QString& key, const PpcLines& l) {
  const QString dir = ppcWorkDir();
  const QString bar = dir + QStringLiteral("/barcodes.txt"), names = dir + QStringLiteral("/names.txt");
  const QString c2 = dir + QStringLiteral("/collect2.txt"), c = dir + QStringLiteral("/collect.txt");
  writeWork(bar, l.bar);
  deliver(dir, QStringLiteral("barcodes-") + key + QStringLiteral("-.zz"),
          QStringLiteral("Передача штрих-кодов на КПК"),
          [&](const QString& xml) { CsvToXmlDataSet(bar, xml, QStringLiteral("TabBarCodes"), kBarFields, true); });
  writeWork(names, l.names);
  deliver(dir, QStringLiteral("names-") + key + QStringLiteral("-.zz"), QStringLiteral("Передача наименований на КПК"),
          [&](const QString& xml) { CsvToXmlDataSet(names, xml, QStringLiteral("TabNames"), kNameFields, true); });
  writeWork(c2, {l.info});
  writeWork(c, l.collect);
  deliver(dir, QStringLiteral("Doc-") + key + QStringLiteral("-.zz"), QStringLiteral("Передача наименований на КПК"),
          [&](const QString& xml) {
            // The document's row and its goods go into one XML file as two tables, which LoadOfPPC
            // takes apart again.
            CsvToXmlDataSet2(c2, c, xml, QStringLiteral("TabInfo"), QStringLiteral("TabCollect"), kInfoFields,
                             kCollectFields, true);
          });
}

QString collectLine(const QString& code, const QString& name, const QString& ost, double mip, const QString& mipCount,
                    int32_t dat, double zc, double rc, const QString& mera, int group) {
  // The third value, Count, goes out as 0, while ost carries the quantity already known. Prices
  // and the date are written as text, and the closing semicolon ends the last field.
  return QStringList{code,
                     CleanStrExport(name),
                     QStringLiteral("0"),
                     ost,
                     FmtKolType(1, 2, QStringLiteral("f"), mip),
                     mipCount,
                     packDateText(dat),
                     cenText(zc),
                     cenText(rc),
                     CleanStrExport(mera),
                     CleanStrExport(prhExchangeGroupName(group))}
             .join(QLatin1Char(';')) +
         QLatin1Char(';');
}

// Gives up to three rows for one code: the main barcode with a count of 1, and the two others with
// their own package counts, m61 and m62. A blank barcode gives no row.
void barLines(QStringList& out, const QString& code, const QString& b6, const QString& b61, double m61,
              const QString& b62, double m62) {
  if (!b6.trimmed().isEmpty()) out << code + QLatin1Char(';') + b6 + QStringLiteral(";1;");
  if (!b61.trimmed().isEmpty())
    out << code + QLatin1Char(';') + b61 + QLatin1Char(';') + prhExchangeKolText(m61) + QLatin1Char(';');
  if (!b62.trimmed().isEmpty())
    out << code + QLatin1Char(';') + b62 + QLatin1Char(';') + prhExchangeKolText(m62) + QLatin1Char(';');
}

}  // namespace

void TPrh::ExportToPPC() {
  const QString n = QString::number(zp.n());
  PpcLines l;
  // The five fields of kInfoFields, separated by semicolons; the second and the last are empty.
  l.info = QStringLiteral("1;;ПН-") + n + QStringLiteral(";приходная накладная N ") + n + QStringLiteral(";;");
  for (int i = 0; i < StGBody().Count(); ++i) {
    // A reference, not a copy: a package size of 1 set below stays in the receipt's line after the
    // export.
    Prihod_2& t = BodyItem(i)->tl;
    const QString code = intText(t.nn());
    barLines(l.bar, code, t.name6(), t.name61(), t.mip61(), t.name62(), t.mip62());
    l.names << code + QLatin1Char(';') + CleanStrExport(t.name()) + QLatin1Char(';') + prhExchangeKolText(t.kol()) +
                   QLatin1Char(';');
    // A line without a package size would divide by zero on the terminal.
    if (t.kmp() == 0) t.setKmp(1.0);
    // MipCount is the quantity in packages: 24 with a kmp of 12 gives 2.
    l.collect << collectLine(code, t.name(), prhExchangeKolText(t.kol()), t.kmp(),
                             FmtKolType(1, 2, QStringLiteral("f"), t.kol() / t.kmp()), t.dt_r(), t.cz(), t.cen(),
                             t.name7(), t.s());
  }
  sendPpc(n, l);
}

void TPrh::ExportToPPC2() {
  // The leading zero keeps the two exports of one receipt apart: receipt 15 goes out under "15"
  // with its own lines and under "015" with the goods list.
  const QString n = QStringLiteral("0") + QString::number(zp.n());
  PpcLines l;
  l.info = QStringLiteral("1;;ПН-") + n + QStringLiteral(";новая приходная накладная N ") + n + QStringLiteral(";;");
  // Takes the whole goods list, selected or not, with quantities of 0.
  for (int i = 0; i < StGBaza().Count(); ++i) {
    const Baz& b = BazaItem(i)->b;
    const QString code = intText(b.model());
    barLines(l.bar, code, b.name6(), b.name61(), b.mip61(), b.name62(), b.mip62());
    l.names << code + QLatin1Char(';') + CleanStrExport(b.name()) + QStringLiteral(";0;");
    l.collect << collectLine(code, b.name(), QStringLiteral("0"), b.mip(), QStringLiteral("0"), b.dat_r(), b.z_c(),
                             b.p_c(), b.name7(), b.s());
  }
  sendPpc(n, l);
}

void TPrh::LoadOfPPC(const QString& FileName) {
  if (FileName.isEmpty()) return;
  const QString dir = ppcWorkDir();
  const QString collect = dir + QStringLiteral("/collect.txt");
  // Uses the same collect.txt that sendPpc writes, so the text of an earlier export is replaced.
  XmlDataSetToCsv(collect, FileName, QStringLiteral("TabCollect"), kCollectFields, false);
  XmlDataSetToCsv(dir + QStringLiteral("/collect_it.txt"), FileName, QStringLiteral("TabInfo"), kInfoFields, false);
  std::vector<TNkElem> kept;
  kept.reserve(100);
  for (const QString& line : ReadLinesCp1251(collect)) {
    if (line.trimmed().isEmpty()) continue;
    TNkElem e = TNkElem::Create14(line);
    // Rows still at 0 are left out, so goods not counted on the terminal keep the selection they
    // have in the list.
    if (e.tl.nn() > 0 && e.tl.kol() != 0) kept.push_back(e);
  }
  // With nothing counted the user is not even asked.
  if (kept.empty()) return;
  if (!MesQuestion(QStringLiteral("Накладная ") + QFileInfo(FileName).fileName() +
                   QStringLiteral(" найдена. Продолжить заполнение ?")))
    return;
  // Each line takes the first item of its code.
  const ItemsByCode items(*this);
  for (const TNkElem& e : kept) {
    TBzElem* const found = items.First(e.tl.nn());
    // A code that is not in the goods list is passed over; no new card is made for it.
    if (!found) continue;
    {
      TBzElem& z = *found;
      // The quantity is set, not added, so of two rows with one code the later decides. The prices
      // and the section come from the listed item, not from the file.
      z.KolSel = e.tl.kol();
      z.RCenSel = z.b.p_c();
      z.CenSel = z.b.z_c();
      z.SekSel = z.b.sek();
      z.KeySel = z.KolSel != 0;
      // Both dates are written so that dat_real agrees with the dat_r brought back.
      z.b.setDat_r(e.tl.dt_r());
      z.b.setDat_real(PackDateToDate(e.tl.dt_r()));
    }
  }
  StGBaza().GridRefresh();
  InfRefresh();
}

// ---- Workbooks ----

namespace {

// Rows and columns count from 1, as chosen in the dialog, while the sheet counts from 0. A column
// of 0 means not chosen and reads as empty.
QString cellText(const office::SheetData& s, int row, int col) {
  if (col <= 0) return QString();
  const office::ReadCell& c = s.at(row - 1, col - 1);
  switch (c.kind) {
    case office::ReadCell::Empty: return QString();
    case office::ReadCell::Text:
    case office::ReadCell::Error: return c.text.left(255);
    // Fifteen digits keep a barcode stored as a number whole: 4601234567893 comes out in full,
    // without an exponent.
    default: return QString::number(c.number, 'g', 15).left(255);
  }
}

// The whole text must be an integer; "12.5" or an empty cell gives def.
int intOr(const QString& text, int def) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : def;
}

}  // namespace

void TPrh::LoadOfExcel(const QString& FileName, const TEZDialChoice& c) {
  const Globals& g = globals();
  Prihod_2 tmpl = PrhLineTemplate();
  // The receipt's own date is used only when all three conditions hold; otherwise the lines start
  // with an empty dt_pr.
  tmpl.setDt_pr(g.DivDate && !DivDat && g.ConfigCode != QStringLiteral("Varnet") ? DMYToPackDate(zp.d(), zp.m(), zp.g())
                                                                                 : EmptyPackDate);
  // The code, name and quantity columns are required; without one of them the workbook is not
  // opened.
  if (c.Code <= 0 || c.Name <= 0 || c.Kol <= 0) return;
  // Sheets are numbered from 1 in the choice, and 0 also leads to the first sheet.
  const office::SheetData sheet = office::readWorkbookSheet(FileName, std::max(0, c.Sheet - 1));
  QString failed;  // the row's message, shown once the store lock is given back
  {
    FlatStoreLockerIfFree lock(FlatLockWrite);
    for (int row = std::max(1, c.FirstRow); row <= sheet.rows; ++row) {
      const QString code = cellText(sheet, row, c.Code);
      // The first row without a code ends the table; rows below a gap are not read.
      if (code.isEmpty()) break;
      const QString name = cellText(sheet, row, c.Name);
      auto num = [&](int col) {
        // A column that was not chosen counts as 0 and goes through the same conversion as a cell.
        return StrToFloatDefDot(col > 0 ? cellText(sheet, row, col) : QStringLiteral("0"), 0);
      };
      try {
        Prihod_2 t = tmpl;
        t.setName5(code.left(30));
        t.setName((name + QString(120, QLatin1Char('_'))).left(120));
        t.setKol(num(c.Kol));
        t.setCen(num(c.Cen));
        t.setCz(num(c.Cz));
        t.setSnac(1, num(c.Dop1));
        t.setSnac(2, num(c.Dop2));
        t.setSnac(3, num(c.Dop3));
        int pst = intOr(c.Pst > 0 ? cellText(sheet, row, c.Pst) : QStringLiteral("1002"), 1002);
        // A missing or unreadable value gives 1002, and so does one below 1001: 500 becomes 1002,
        // while 1001 stays.
        t.setPst(pst < 1001 ? 1002 : pst);
        const int s = intOr(c.Gr > 0 ? cellText(sheet, row, c.Gr) : QStringLiteral("1"), 1);
        // The group is stored in one byte, where 300 would turn into 44. Throwing ends the loading
        // at this row with a message; the rows already inserted stay.
        if (s < 0 || s > 255) throw std::range_error("group");
        t.setS(static_cast<uint8_t>(s));
        const int sek = intOr(c.Sek > 0 ? cellText(sheet, row, c.Sek) : QStringLiteral("1"), 1);
        // A section outside 1 to 200 is ignored and the template's value stays.
        if (sek >= 1 && sek <= 200) t.setSek(static_cast<uint8_t>(sek));
        t.setName2(cellText(sheet, row, c.Prim).left(156));
        t.setName3(cellText(sheet, row, c.Country).left(30));
        t.setName6(cellText(sheet, row, c.BarCode).left(30));
        t.setName51(cellText(sheet, row, c.Name51).left(20));
        t.setName8(cellText(sheet, row, c.Name8).left(24));
        t.setName_fs(cellText(sheet, row, c.NameFs).left(100));
        t.setNn(0);
        // Makes a barcode from the goods number, so it is called only after nn is set, on either
        // path below. A barcode given in the workbook is kept.
        auto autoBar = [&] {
          if (g.FlagAutoBarCode && t.name6().trimmed().isEmpty())
            t.setName6(GenBarCode13(t.size_code(), t.nn()).left(30));
        };
        // The first card with the same supplier's code gives the line its number. Its price p_c
        // fills in only where the workbook has none or 0.
        for (int n = 0; n < StGBaza().Count(); ++n) {
          const Baz& b = BazaItem(n)->b;
          if (b.name5() != t.name5()) continue;
          t.setNn(b.model());
          if (t.cen() == 0) t.setCen(b.p_c());
          autoBar();
          break;
        }
        // No card was found, so the goods get a new number.
        if (t.nn() == 0) {
          t.setNn(GetNextLNN());
          autoBar();
        }
        StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
      } catch (const std::exception&) {
        // Only the text is prepared here; the message box waits until the lock's block has ended.
        failed = QString::number(row) + QLatin1Char(' ') + name + QLatin1Char(' ');
        break;
      }
    }
  }
  if (!failed.isEmpty())
    ShowMessage({QStringLiteral("Ошибка в строке "), failed, MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
  StGBody().GridRefresh();
}

// ---- The beer supplier's file ----

void TPrh::LoadViroXML(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) {
    MesError(QStringLiteral("Файл не найден: ") + FileName);
    return;
  }
  const QByteArray text = XmlAsUtf8(f.readAll());
  pugi::xml_document doc;
  const pugi::xml_parse_result res =
      doc.load_buffer(text.constData(), static_cast<size_t>(text.size()), pugi::parse_default, pugi::encoding_utf8);
  if (!res) {
    MesError(QString::fromUtf8(res.description()));
    return;
  }
  const int dig = globals().DigCen;
  // Accepts a comma or a point, so "12,5" gives 12.5. Unreadable text gives -1, which the range
  // check in the loop rejects.
  auto number = [](const pugi::xml_node& n) {
    bool ok = false;
    const double v =
        QString::fromUtf8(n.child_value()).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? v : -1.0;
  };
  for (const pugi::xpath_node& xn : doc.select_nodes("//Row")) {
    const pugi::xml_node row = xn.node();
    const pugi::xml_node nc = row.child("Code"), nk = row.child("Count"), nt = row.child("total");
    // A row lacking one of its values cannot be used.
    if (!nc || !nk || !nt) continue;
    const int code = intOr(QString::fromUtf8(nc.child_value()), -1);
    const double count = number(nk), total = number(nt);
    // A positive count also rules out a division by zero below; a total of 0 is allowed and gives
    // a price of 0.
    if (!(code > 0 && count > 0 && total >= 0)) continue;
    const double price = RoundDig(dig, total / count);
    TBzElem* found = nullptr;
    // The first search wants both the code and the price: a total of 1200 for 24 looks for a z_c
    // of exactly 50 after rounding.
    for (int i = 0; i < StGBaza().Count() && !found; ++i)
      if (static_cast<int>(std::trunc(BazaItem(i)->b.model())) == code && BazaItem(i)->b.z_c() == price)
        found = BazaItem(i);
    // Failing that, the first item of the code is taken whatever its price. The file's price is
    // not written anywhere: CenSel below receives the item's own z_c.
    for (int i = 0; i < StGBaza().Count() && !found; ++i)
      if (static_cast<int>(std::trunc(BazaItem(i)->b.model())) == code) found = BazaItem(i);
    if (!found) continue;
    // A later row that leads to the same item replaces this count rather than adding to it.
    found->KolSel = count;
    found->RCenSel = found->b.p_c();
    found->CenSel = found->b.z_c();
    found->SekSel = found->b.sek();
    found->KeySel = found->KolSel != 0;
    found->b.setDat_real(PackDateToDate(found->b.dat_r()));
  }
  StGBaza().GridRefresh();
  InfRefresh();
}

// ---- Shared by the e-document readers ----

namespace {
ini::IniFile ediIni() { return ini::IniFile(fs::joinPath(globals().DirCommon, QStringLiteral("EDI.ini"))); }
}  // namespace

// One shared slot, returned by reference so that a handler can be assigned to it. It is empty
// until then, and calling an empty std::function throws, so it has to be tested first.
std::function<TEZDialChoice(QObject*, const QStringList&)>& prhExcelColumns() {
  static std::function<TEZDialChoice(QObject*, const QStringList&)> f;
  return f;
}

// A missing setting counts as off.
bool SbisMenuOn() { return ediIni().readBool(QStringLiteral("Config"), QStringLiteral("FlagUse"), false); }

std::vector<TSbisProfile> SbisProfiles() {
  const ini::IniFile ini = ediIni();
  std::vector<TSbisProfile> out;
  // Profiles are the sections named "1" to "100"; gaps are skipped, and the result is in the order
  // of the numbers.
  for (int n = 1; n <= 100; ++n) {
    const QString sec = QString::number(n);
    if (!ini.sectionExists(sec)) continue;
    TSbisProfile p = SbisProfile(n);
    out.push_back(p);
  }
  return out;
}

// Works for a code without a section too: code 7 is then named "7", takes the shared DirEDI folder
// with "\In" added, and has both flags off. A DirIn of its own is used as written, without that
// suffix.
TSbisProfile SbisProfile(int Code) {
  const ini::IniFile ini = ediIni();
  const ini::IniFile global(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini")));
  const QString sec = QString::number(Code);
  TSbisProfile p;
  p.Code = Code;
  p.Name = ini.readString(sec, QStringLiteral("Name"), sec);
  p.DirIn = ini.readString(
      sec, QStringLiteral("DirIn"),
      global.readString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), QString()) + QStringLiteral("\\In"));
  p.UseTobacco = ini.readBool(sec, QStringLiteral("UseTobacco"), false);
  p.DivPack = ini.readBool(sec, QStringLiteral("DivPack"), false);
  return p;
}

}  // namespace lmw
