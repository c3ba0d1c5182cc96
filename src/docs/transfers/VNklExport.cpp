// A transfer handed to other programs and lists: the barcode text files, the
// MORVA XML, the price-tag list, the spreadsheet export; the saved
// revaluation and the fills of the goods list by minimal stock and from it.
#include <QDir>
#include <QFile>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>
#include <pugixml.hpp>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "base/text/TextConv.h"
#include "common/FileCopy.h"
#include "common/office/OpenOfficeCalc.h"
#include "common/StGCollect.h"
#include "docs/transfers/VNkl.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "platform/fs/IoError.h"
#include "platform/ini/IniFile.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsPrices.h"
#include "docs/PriceTags.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// ---- Barcode text files ----

QByteArray num2(double v) { return QString::number(v, 'f', 2).rightJustified(4).toLatin1(); }
// A free text of the ";"-separated file, in 866; it never splits the line.
QByteArray vNklExportDos(const QString& s) { return WinToDos(cp::toCp1251(BlankSeparators(s, QLatin1Char(';')))); }
// The key of a record is the trimmed barcode, or the whole part of the goods code when there is
// none: an empty name6 with nn 1234 gives "1234".
QString vNklExportKeyOf(const Prihod_2& t) {
  const QString code = t.name6().trimmed();
  return code.isEmpty() ? QString::number(static_cast<qint64>(std::trunc(t.nn()))) : code;
}

// Builds one line of ten fields in a fixed order, each closed by ";" including the last. With zc
// off the purchase price is written as a plain 0, so the fields after it keep their places.
QByteArray record(const Prihod_2& t, bool zc, double kol, double price, double opt2) {
  const QList<QByteArray> f = {cp::toCp1251(vNklExportKeyOf(t)),
                               vNklExportDos(TrimStrMode(t.name(), 5)),
                               num2(kol),
                               zc ? num2(t.cz()) : QByteArray("0"),
                               num2(price),
                               num2(t.kmp()),
                               vNklExportDos(t.name3().trimmed()),
                               vNklExportDos(t.name2().trimmed()),
                               num2(t.snac2(7)),
                               num2(opt2)};
  QByteArray out;
  for (const QByteArray& x : f) out += x + ';';
  return out + "\r\n";
}

// Decides the sign of the quantity and which prices go out: Plain writes it as it stands, Return
// negates it, and Revaluation writes two records for each line.
enum class Form { Plain, Return, Revaluation };

}  // namespace

// Shared by the three SaveToFileOnName6 methods. It collects the warnings, builds the whole text
// in memory, writes it to a temporary file and copies that to the place the user picks.
static void barcodeExport(TVNkl& v, bool zc, Form form) {
  // Lines without a barcode and barcodes shared by two lines.
  QStringList warn;
  const int count = v.StGBody().Count();
  for (int i = 0; i < count; ++i) {
    const Prihod_2& t = v.BodyItem(i)->tl;
    if (t.name6().trimmed().isEmpty())
      warn << QStringLiteral("Отсутствует штрих-код ") << TrimStrMode(t.name(), 5) << QString();
  }
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j) {
      // Every pair is compared, so three lines sharing one barcode give three warnings. Lines
      // without a barcode were reported above and are passed over here.
      const Prihod_2 &a = v.BodyItem(i)->tl, &b = v.BodyItem(j)->tl;
      const QString code = a.name6().trimmed();
      if (code.isEmpty() || code != b.name6().trimmed()) continue;
      warn << QStringLiteral("Одинаковый штрих-код у разных товаров")
           << QString::asprintf("%05d ", static_cast<int>(a.nn())) + TrimStrMode(a.name(), 5)
           << QString::asprintf("%05d ", static_cast<int>(b.nn())) + TrimStrMode(b.name(), 5)
           << QStringLiteral("Штрих-код ") + code << QString();
    }
  // The warnings only inform; the export goes on after them.
  if (!warn.isEmpty() && v.showErrors) v.showErrors(warn);
  QByteArray all;
  for (int i = 0; i < count; ++i) {
    const Prihod_2& t = v.BodyItem(i)->tl;
    switch (form) {
      case Form::Plain: all += record(t, zc, t.kol(), t.czg(), t.opt2_n()); break;
      case Form::Return: all += record(t, zc, -t.kol(), t.czg(), t.opt2()); break;
      case Form::Revaluation:
        // The goods leave at the old price and return at the new one: 5 pieces going from 10 to 12
        // give a record of -5 at 10 and one of 5 at 12, so the quantities cancel out.
        all += record(t, zc, -t.kol(), t.cen(), t.opt2());
        all += record(t, zc, t.kol(), t.czg(), t.opt2_n());
        break;
    }
  }
  const QString temp = globals().DirTemp + QStringLiteral("/docum_.txt");
  {
    // The file lives in its own block, so it is closed and its buffer written out before the copy
    // below reads it.
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw fs::IoError(QStringLiteral("Не удалось создать файл ") + temp, temp, 0);
    if (f.write(all) != all.size()) throw fs::IoError(QStringLiteral("Не удалось записать файл ") + temp, temp, 0);
  }
  const QString prefix = form == Form::Plain    ? QStringLiteral("Накладная_")
                         : form == Form::Return ? QStringLiteral("Возвратная_накладная_")
                                                : QStringLiteral("Переоценка_");
  const QString chosen =
      v.saveFileDialog ? v.saveFileDialog(prefix + QString::number(v.zv.n()) + QStringLiteral(".txt")) : QString();
  // With no dialog set or the choice cancelled, nothing is copied and the temporary file stays
  // where it is.
  if (chosen.isEmpty()) return;
  CopyFileKeepDate(temp, chosen);
}

void TVNkl::SaveToFileOnName6(bool FlagZC) { barcodeExport(*this, FlagZC, Form::Plain); }
void TVNkl::SaveToFileOnName6Ret(bool FlagZC) { barcodeExport(*this, FlagZC, Form::Return); }
void TVNkl::SaveToFileOnName6Ch(bool FlagZC) { barcodeExport(*this, FlagZC, Form::Revaluation); }

// ---- MORVA ----

void TVNkl::ExportToMorva() {
  pugi::xml_document doc;
  // The declaration has to be the first node of the document, so it is added before the DataSet
  // element.
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  auto d = doc.append_child("DataSet").append_child("Docum");
  // Adds a child element holding the value in UTF-8. The set call copies the text, so the
  // temporary byte array need not outlive the statement.
  const auto text = [](pugi::xml_node parent, const char* name, const QString& value) {
    parent.append_child(name).text().set(value.toUtf8().constData());
  };
  text(d, "DocNom", QString::number(zv.n()));
  text(d, "DocDat", toQDate(EncodeDateSafe(zv.d(), zv.m(), zv.g())).toString(QStringLiteral("dd.MM.yyyy")));
  text(d, "CodeShI", QString::number(zv.hi()));
  text(d, "NameShI", NameKl(zv.hi(), false));
  text(d, "CodeShP", QString::number(zv.hp()));
  text(d, "NameShP", NameKl(zv.hp(), false));
  text(d, "DocTypeCode", QString::number(zv.prov()));
  // The names are stored from index 0 while prov counts from 1, so prov 1 reads element 0. Outside
  // 1 to 200 the element is still written, with empty text.
  text(d, "DocTypeName",
       zv.prov() >= 1 && zv.prov() <= 200 ? namedLists().ProvNames[static_cast<size_t>(zv.prov() - 1)].Name().trimmed()
                                          : QString());
  auto items = d.append_child("Items");
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    auto row = items.append_child("Row");
    text(row, "Code", QString::number(static_cast<qint64>(std::trunc(t.nn()))));
    text(row, "Name", TrimStrMode(t.name(), 5));
    text(row, "Count", FmtNumPoint(0, 3, t.kol()).trimmed());
    text(row, "Cen", FmtNumPoint(0, 3, t.czg()).trimmed());
  }
  QString mob;
  if (const auto& viro = fileTable().iniViro.ini) {
    // Read afresh each time, so a directory changed in the ini file while the program runs is
    // picked up.
    viro->reload();
    mob = viro->readString(QStringLiteral("Config"), QStringLiteral("MobDir"), QString()).trimmed();
  }
  // Without a configured directory the export ends here with no file and no message.
  if (mob.isEmpty()) return;
  // Backslashes are replaced by hand because Qt's conversion leaves them alone where they are not
  // the native separator. "D:\Mob" and document 15 give "D:/Mob/Move/move_15.xml".
  const QString dir = QDir::fromNativeSeparators(QString(mob).replace(QLatin1Char('\\'), QLatin1Char('/'))) +
                      QStringLiteral("/Move");
  const QString path = dir + QStringLiteral("/move_") + QString::number(zv.n()) + QStringLiteral(".xml");
  // The directory is made first, and an existing one counts as success. A failure of either step
  // ends in the same message.
  if (!QDir().mkpath(dir) || !doc.save_file(path.toLocal8Bit().constData(), "  ", pugi::format_default,
                                            pugi::encoding_utf8)) {
    ShowMessage({QStringLiteral("Ошибка !"), QStringLiteral("Не удалось записать файл ") + path, MsgIcon::Error});
    return;
  }
  MesInfo(QStringLiteral("Экспорт успешно завершен."));
}

// ---- Price tags ----

namespace {

// Makes the price tag of one document line. With convert set, the main price may be multiplied by
// the current rate; the other amounts set here are not.
TListCen tagOf(const Prihod_2& t, bool convert) {
  const Globals& g = globals();
  double cen = t.czg();
  // Converted only when FlagUseVal is on and UseRub is off: 2.5 at a rate of 40 becomes 100,
  // rounded to DigCen places.
  if (convert && g.FlagUseVal && !g.UseRub) cen = RoundDig(g.DigCen, t.czg() * g.CurKurs);
  // The receiving price; the handing-over price as the seventh second one.
  TListCen r = DocLineTag(t, cen);
  // pnsp is a percentage of czg: 20 with a czg of 50 gives 10.
  r.setNal(t.pnsp() * t.czg() / 100);
  r.setACen2(7, t.cen());
  r.setOpt2(t.opt2_n());
  return r;
}

// Writes tags at the end of the list (anew when `fresh`), under the write lock.
void writeTags(const std::vector<TListCen>& tags, bool fresh) {
  // Held until the function returns, so the end of the list found by count() stays the end while
  // the tags are written.
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TListCen> f(fileTable().lcen);
  // A list that cannot be opened is started anew even when the tags were meant to be added to it.
  if (fresh || !f.tryOpen()) f.rewrite();
  // count() is asked again for each tag, since every write moves the end by one.
  for (const TListCen& t : tags) f.write(f.count(), t);
  f.close();
}

}  // namespace

void TVNkl::MenuPrintCenAllClick() {
  std::vector<TListCen> tags;
  for (int i = 0; i < StGBody().Count(); ++i) tags.push_back(tagOf(BodyItem(i)->tl, true));
  // The lock is released when writeTags returns, so the print window opens on a finished list that
  // is free for others.
  writeTags(tags, true);
  if (openPrintCen) openPrintCen();
}

void TVNkl::MenuInsCenAllClick() {
  std::vector<TListCen> tags;
  for (int i = 0; i < StGBody().Count(); ++i) tags.push_back(tagOf(BodyItem(i)->tl, true));
  writeTags(tags, false);
}

void TVNkl::MenuInsCenClick(int row) {
  if (StGBody().Count() == 0 || row < 0 || row >= StGBody().Count()) return;
  writeTags({tagOf(BodyItem(row)->tl, true)}, false);
}

void TVNkl::MenuInsCenSetClick() {
  std::vector<TListCen> tags;
  // Takes only the lines marked by sn, which TestNewCen clears and then sets where a new price tag
  // is needed. The price goes in unconverted here, unlike in the other tag commands.
  for (int i = 0; i < StGBody().Count(); ++i)
    if (BodyItem(i)->tl.sn() > 0) tags.push_back(tagOf(BodyItem(i)->tl, false));
  writeTags(tags, false);
}

// ---- Spreadsheet export ----

std::vector<TVNkl::TSheetCell> TVNkl::SheetCells(bool calc) const {
  // Returns the sheet as plain cells with rows and columns counted from 1. The last member of a
  // cell is true only for the headings and the totals row, and only when calc is false.
  const Globals& g = globals();
  std::vector<TSheetCell> c;
  // The two titles look the same but differ in the bracketed letter, Latin for calc and Cyrillic
  // otherwise.
  const QString title = calc ? QStringLiteral("Накладная(B) N ") : QStringLiteral("Накладная(В) N ");
  c.push_back({1, 1,
               title + QString::number(zv.n()) + QStringLiteral(" от ") +
                   DateToShortStr(EncodeDateSafe(zv.d(), zv.m(), zv.g())),
               false});
  c.push_back({2, 1, QStringLiteral("Получил ") + NameKl(zv.hp(), false), false});
  c.push_back({3, 1, QStringLiteral("Сдал ") + NameKl(zv.hi(), false), false});
  c.push_back({4, 1, QStringLiteral("Примечание ") + zv.prim(), false});
  const QStringList heads = {QStringLiteral("NN"), QStringLiteral("Наименование"), QStringLiteral("Кол-во"),
                             QStringLiteral("Цена"), QStringLiteral("Сумма")};
  for (int k = 0; k < heads.size(); ++k) c.push_back({6, k + 1, heads[k], !calc});
  const int n = StGBody().Count();
  double tk = 0, ts = 0;
  for (int i = 0; i < n; ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    // Lines start under the headings of row 6, and the totals stand at n + 8, one blank row below
    // the last line: three lines fill rows 7 to 9 and the totals go to row 11.
    const int r = 7 + i;
    c.push_back({r, 1, QString::number(i + 1), false});
    c.push_back({r, 2, TrimStrMode(t.name(), 5), false});
    c.push_back({r, 3, FmtKolZero(4, g.DigitsKol, QStringLiteral("- "), t.kol()), false});
    c.push_back({r, 4, FmtNumDash(4, g.DigCen, t.czg()), false});
    c.push_back({r, 5, FmtNumDash(4, g.DigCen, t.kol() * t.czg()), false});
    tk += t.kol();
    // Adds the unformatted products, so the total can differ slightly from the sum of the amounts
    // as shown.
    ts += t.kol() * t.czg();
  }
  c.push_back({n + 8, 2, QStringLiteral("Итого"), !calc});
  c.push_back({n + 8, 3, FmtKolZero(4, g.DigitsKol, QStringLiteral("- "), tk), !calc});
  c.push_back({n + 8, 5, FmtKolZero(4, g.DigCen, QStringLiteral("- "), ts), !calc});
  return c;
}

void TVNkl::MenuExpCalcClick() {
  TOpenOfficeCalc calc;
  if (calc.Connect()) calc.CreateDocument();
  // The cell flag is not looked at, as it is false in every cell when calc is true.
  for (const TSheetCell& c : SheetCells(true)) calc.SetCellText(c.row, c.col, c.text);
  // One width for each of the five columns SheetCells fills; the sheet counts columns from 1,
  // hence k + 1.
  const int widths[] = {1270, 10160, 2540, 2540, 2540};
  for (int k = 0; k < 5; ++k) calc.ColumnWidth(k + 1, widths[k]);
  calc.Disconnect();
}

// ---- The saved revaluation ----

namespace {
// One list for the whole program run, shared by all transfer windows, which lets a revaluation
// saved in one document fill another. No value means nothing has been saved yet, which is
// different from a saved document without lines.
std::optional<std::vector<Prihod_2>>& deltaList() {
  static std::optional<std::vector<Prihod_2>> list;
  return list;
}
}  // namespace

void TVNkl::MenuSaveDeltaClick() {
  auto& l = deltaList();
  if (l)
    l->clear();
  else
    l.emplace();
  // The lines are copied, so later edits of this document do not reach the saved list.
  for (int i = 0; i < StGBody().Count(); ++i) l->push_back(BodyItem(i)->tl);
}

// ---- Fills of the goods list ----

void TVNkl::SetOfMinOst() {
  // The totals of one goods code over all its items: kl and shp are summed, while min and mip are
  // those of the first item met.
  struct Total {
    double model, kl, shp, min, mip;
  };
  std::vector<Total> totals;
  totals.reserve(1000);
  // Each code's total by its code, in the order the codes first come.
  std::unordered_map<double, size_t> totalOf;
  TStGCollect& baza = StGBaza();
  for (int i = 0; i < baza.Count(); ++i) {
    const TBzElem& e = *BazaItem(i);
    const double model = e.b.model();
    const auto f = model == model ? totalOf.find(model) : totalOf.end();  // NaN: a total of its own
    if (f == totalOf.end()) {
      // An index is kept and not a pointer, because the vector may move its elements as it grows.
      // The size before push_back is the index the new total will get.
      if (model == model) totalOf.emplace(model, totals.size());
      totals.push_back({model, e.b.kl(), e.KolShP, e.b.min_kl(), e.b.mip()});
    } else {
      Total& t = totals[f->second];
      t.kl += e.b.kl();
      t.shp += e.KolShP;
    }
  }
  const ItemsByCode items(*this);
  const auto whole = [](double x) { return x == std::trunc(x); };
  for (const Total& t : totals) {
    double need = 0;
    // How much to hand over: with a minimum of 10 and 3 at the receiver the need is 7; packs of 6
    // raise it to (1 + 1) * 6 = 12; with only 8 in stock it ends as 8.
    if (t.shp < t.min && t.min > 0) {
      need = t.min - t.shp;
      // Rounds up to full packs only when both numbers are whole; a need that is already a
      // multiple, such as 12 for packs of 6, stays as it is.
      if (t.mip != 0 && whole(need) && whole(t.mip) && std::fmod(need, t.mip) != 0)
        need = (std::floor(need / t.mip) + 1) * t.mip;
      // The stock limit comes last and may leave a part pack.
      need = std::min(need, t.kl);
    }
    double taken = 0;
    // Written as a negation so that a NaN need is skipped as well as a zero or negative one.
    if (!(need - taken > 0)) continue;
    for (TBzElem* item : items.Of(t.model)) {
      if (!(need - taken > 0)) break;
      TBzElem& e = *item;
      const double free = e.b.kl() - e.KolSel;
      // The need is spread over the items in turn. With nothing chosen before, a need of 8 takes
      // all 5 of the first item and 3 of the second, and the items after that are left untouched.
      if (need - taken > free) {
        taken += free;
        e.KolSel = e.b.kl();
      } else {
        e.KolSel = need - taken;
        taken = need;
      }
      e.CenSel = defaultPrice(e);
      e.SekSel = e.b.sek();
      e.Opt2Sel = e.b.opt2();
      e.KeySel = e.KolSel != 0;
    }
  }
  baza.GridRefresh();
  InfRefresh();
}

// Fills the goods list from the saved revaluation, matching items by code or by name. Without a
// saved list it changes nothing.
static void loadDelta(TVNkl& v, bool byName) {
  const auto& l = deltaList();
  if (!l) return;
  // The items of each code or name, in the list's order, made once: a line
  // looks at its own.
  std::optional<TDocStandart::ItemsByCode> byCode;
  // Holds pointers to the items of the goods list, so that list must not gain or lose items until
  // the loop below is done.
  std::unordered_map<QString, std::vector<TBzElem*>> named;
  if (byName)
    for (int i = 0; i < v.StGBaza().Count(); ++i) named[TrimStrMode(v.BazaItem(i)->b.name(), 5)].push_back(v.BazaItem(i));
  else
    byCode.emplace(v);
  // Gives a line whose name is not found an empty list to walk, so the loop needs no null test.
  static const std::vector<TBzElem*> none;
  for (const Prihod_2& t : *l) {
    const std::vector<TBzElem*>* of = &none;
    if (byName) {
      // The name is trimmed with the same mode as the keys of the map; a different mode would make
      // equal goods miss each other.
      const auto f = named.find(TrimStrMode(t.name(), 5));
      if (f != named.end()) of = &f->second;
      v.NoteItemsLookedAt(int64_t(of->size()));
    } else {
      of = &byCode->Of(t.nn());
    }
    for (TBzElem* item : *of) {
      TBzElem& e = *item;
      if (!(e.b.kl() > 0)) continue;
      // The item's whole stock is chosen; the quantity on the saved line plays no part.
      e.KolSel = e.b.kl();
      // The highest price wins whatever the order: saved lines at 12 and 15 for the same goods
      // leave 15, and a higher price already chosen stays.
      if (t.czg() > e.CenSel) e.CenSel = t.czg();
      if (t.opt2_n() > e.Opt2Sel) e.Opt2Sel = t.opt2_n();
      e.SekSel = e.b.sek();
      e.KeySel = true;
    }
  }
  v.StGBaza().GridRefresh();
}

void TVNkl::LoadDelta() { loadDelta(*this, false); }
void TVNkl::LoadDeltaName() { loadDelta(*this, true); }

void TVNkl::MenuMinOstClick() {
  // The fill compares KolShP, the receiver's stock, with the minimum, so it is refused before the
  // question while that column is off.
  if (!globals().VideoKolShP) {
    ShowMessage({QStringLiteral("Сообщение !"),
                 QStringLiteral("Не включен режим отображения остатков на учетном счете получателя !"), MsgIcon::None});
    return;
  }
  if (MesQuestion(QStringLiteral("Заполнить накладную на основании минимальных остатков ?"))) SetOfMinOst();
}

void TVNkl::MenuLoadDeltaClick() {
  // The question comes even when nothing has been saved; LoadDelta then returns without touching
  // the list.
  if (MesQuestionWarn(QStringLiteral("Продолжить заполнение на основании сохраненной переоценки ?"))) LoadDelta();
}

void TVNkl::MenuLoadDeltaNameClick() {
  if (MesQuestionWarn(QStringLiteral("Продолжить заполнение по наименованиям на основании сохраненной переоценки ?")))
    LoadDeltaName();
}

void TVNkl::SButSendHubClick() {
  // Hands over only the document number, and does nothing unless DiscountRoot is on and a handler
  // is set.
  if (globals().DiscountRoot && sendToHub) sendToHub(zv.n());
}

}  // namespace lmw
