// The invoice's print button and its printed mark, the VAT-invoice rule, the
// price-tag and label records of its lines and the quality certificates.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "common/StGCollect.h"
#include "db/DataModCore.h"
#include "store/records/RecordsClient.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/InvoiceStorage.h"
#include "docs/invoices/NaklPrint.h"
#include "docs/PriceTags.h"
#include "docs/invoices/NaklPrintViews.h"
#include "goods/info/InfoTCen.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "print/text/TextPrint.h"
#include "shell/Config.h"
#include "platform/ini/IniFile.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// A certificate template is named by the producer code of the line; only a
// plain file name inside the templates' folder is taken.
bool plainFileName(const QString& name) {
  // The ".." test looks anywhere in the name, so "a..b" is refused as well. An empty name is
  // refused because joined to the folder it would give the folder itself.
  return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && !name.contains(QLatin1String("..")) &&
         name != QLatin1String(".");
}

}  // namespace

QString GlobalIniTrueSF() { return GlobalIni().readString(QStringLiteral("Politic"), QStringLiteral("TrueSF"), QString()).trimmed(); }

// Outside the "Tarin" configuration the mark is read straight from the open invoice, with no lock
// and no table read.
bool TNaklPrint::GetFPrint() const {
  const Naklad_1& z = nk.zn;
  if (globals().ConfigCode != QStringLiteral("Tarin")) return z.fprint();
  // This configuration keeps the mark of the store's header file; without
  // that file the window's mark answers.
  try {
    FlatStoreLockerIfFree lock(FlatLockRead);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    if (!hz.tryOpen()) return z.fprint();
    // The scan runs from the end, so if a number occurs more than once the record nearest the end
    // answers. An exception on the way is swallowed and the window's mark is returned.
    for (qint64 i = hz.count() - 1; i >= 0; --i) {
      const Naklad_1 r = hz.read(i);
      if (r.n() == z.n()) return r.fprint();
    }
  } catch (const std::exception&) {
  }
  return z.fprint();
}

void TNaklPrint::SetPrintFlag() {
  const Globals& g = globals();
  Naklad_1& z = nk.zn;
  // The storage is asked to set the mark only when marking is switched on, f1 and f2 are both set
  // and the invoice has no mark yet, so printing a marked invoice again writes nothing here.
  if (!g.PrintFlag || !z.f1() || !z.f2() || z.fprint()) return;
  invoiceStorage().SetPrintFlag(nk);
}

bool TNaklPrint::PrintPermitted() {
  const Globals& g = globals();
  // Each setting is paired with its own condition, and either pair alone is enough to block
  // printing. Both print paths call this before SetPrintFlag, so a refused print leaves the mark
  // as it was.
  if ((g.StopPrint && !nk.ProvDocOn()) || (g.StopPrint2 && !nk.SaveDocOn())) {
    ShowMessCode(234);
    return false;
  }
  return true;
}

void TNaklPrint::BitBtnPrinterClick() {
  const Globals& g = globals();
  if (!g.StPrint3 && !g.StPrint2) {
    if (!PrintPermitted()) return;
    SetPrintFlag();
    // The paper copy leaves out the view's own marks.
    QString file = PrintFilePath();
    // The stripped copy goes to a second file with ".prn" added, so the view's own file keeps its
    // marks. If the view file does not exist, its path is handed on unchanged.
    if (QFileInfo::exists(file)) {
      const QString paper = file + QStringLiteral(".prn");
      SaveViewLines(PaperViewLines(print::ReadTextLines(file)), paper);
      file = paper;
    }
    if (printFile)
      printFile(file, true);
    else
      print::TextPrint().PrintFile(file, true);
    return;
  }
  if (!PrintPermitted()) return;
  // With FlagVideoS on, printing needs right 111, and an invoice already marked needs right 121
  // too. This has to come before SetPrintFlag: a mark set first could make a first print look like
  // a repeat.
  if (g.FlagVideoS && (!operList().IsDopRight(111, false) || (nk.zn.fprint() && !operList().IsDopRight(121, false))))
    return;
  SetPrintFlag();
  if (g.StPrint3)
    PrintToPrinter();
  else
    PrintToPrinter2();
}

// Builds one record for either a price tag or a label. With FlagUseVal on and UseRub off the price
// is multiplied by the rate and rounded: czg 10 at a rate of 27.5 gives 275 before rounding.
TListCen TNaklPrint::ListCenOf(const Prihod_2& t, bool label) const {
  const Globals& g = globals();
  double cen = t.czg();
  if (g.FlagUseVal && !g.UseRub) cen = RoundDig(g.DigCen, t.czg() * g.CurKurs);
  TListCen r = DocLineTag(t, cen);
  // For a label this is a percentage of cen: cen 20 with pnsp 15 gives 3. For a tag it is czg
  // without the rate applied, even when the price itself was converted.
  r.setNal(label ? t.cen() * t.pnsp() / 100 : t.czg());
  // A label takes the quantity, the size code and name6 as its note.
  if (label) {
    r.setMaxSale(t.kol());
    r.setGr(t.size_code());
    r.setPrim(t.name6().left(150));
  }
  r.setACen2(7, cen);
  r.setOpt2(t.opt2());
  return r;
}

void TNaklPrint::MenuInsCenClick(int row) {
  // A row outside the table, such as -1 when nothing is selected, is ignored before BodyItem is
  // asked for it.
  if (row < 0 || row >= nk.StGBody().Count()) return;
  goods::AppendListCen({ListCenOf(nk.BodyItem(row)->tl, false)});
}

void TNaklPrint::MenuInsCenAllClick() {
  std::vector<TListCen> tags;
  for (int i = 0; i < nk.StGBody().Count(); ++i) tags.push_back(ListCenOf(nk.BodyItem(i)->tl, false));
  if (!tags.empty()) goods::AppendListCen(tags);
}

void TNaklPrint::MenuPrintCenAllClick() {
  std::vector<TListCen> tags;
  for (int i = 0; i < nk.StGBody().Count(); ++i) tags.push_back(ListCenOf(nk.BodyItem(i)->tl, false));
  // The records are built before the write lock is taken, so the lock covers only the table's
  // rewriting. The rewrite starts the table over, while the two insert commands add through
  // AppendListCen.
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TListCen> f(fileTable().lcen);
  f.rewrite();
  for (const TListCen& t : tags) f.append(t);
}

// A negative row selects every line of the invoice. A row past the end matches nothing and gives
// an empty list.
std::vector<TListCen> TNaklPrint::LabelRecords(int row) const {
  std::vector<TListCen> out;
  for (int i = 0; i < nk.StGBody().Count(); ++i)
    if (row < 0 || row == i) out.push_back(ListCenOf(nk.BodyItem(i)->tl, true));
  return out;
}

// Fills the markers "#1" to "#4" of one template line in place, so what follows keeps its column:
// "#2   |" with client "ABC" becomes "ABC  |".
QString TNaklPrint::QMFLine(const QString& templ, double kol, const QString& client, int32_t n, int lineNo,
                            const QString& date) {
  QString s = templ;
  const int len = static_cast<int>(templ.size());
  for (int j = 0; j < len; ++j) {
    // The loop bound is the template's length, and the line can only grow, so the index stays
    // valid after a replacement.
    if (s[j] != '#' || j + 1 >= len || !s[j + 1].isDigit()) continue;
    QString text;
    switch (s[j + 1].digitValue()) {
      case 1: text = FmtKolNZero(4, 2, QStringLiteral("- "), false, kol) + ' '; break;
      case 2: text = client.left(30); break;
      case 3: text = QString::number(n) + '/' + QString::number(lineNo); break;
      case 4: text = date; break;
      default: break;
    }
    // A digit without a meaning here, or an empty value, leaves the marker standing in the line.
    if (text.isEmpty()) continue;
    // The template reserves the room: the text overwrites from the "#".
    if (j + text.size() > s.size()) s.resize(j + text.size(), ' ');
    s.replace(j, text.size(), text);
  }
  return s;
}

QString TNaklPrint::MenuPrintQMFClick() {
  const Naklad_1& z = nk.zn;
  const QString out = globals().DirTemp + QStringLiteral("/QMF.txt");
  // For client code 1001 the name is taken from the invoice itself; other codes are looked up.
  const QString client = z.kod() == 1001 ? z.pl() : NameKl(z.kod(), false);
  const QString date = DMYToStr(z.d(), z.m(), z.g());
  const QDir dir(globals().DirBase + QStringLiteral("/QMF"));
  QByteArray all;
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    const Prihod_2& t = nk.BodyItem(i)->tl;
    const QString name = t.name5().trimmed();
    if (!plainFileName(name)) continue;
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) continue;
    QStringList lines = cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
    // A template ending in CR LF splits into one extra empty piece, which would otherwise add a
    // blank line after each certificate.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (const QString& l : lines) {
      QString line = l;
      if (line.endsWith('\n')) line.chop(1);
      all += cp::toCp1251(QMFLine(line, t.kol(), client, z.n(), i + 1, date)) + "\r\n";
    }
  }
  QFile o(out);
  // Comparing the written size also catches a partial write. When no line had a template, the file
  // is still created, empty, and its path returned.
  if (!o.open(QIODevice::WriteOnly | QIODevice::Truncate) || o.write(all) != all.size())
    throw std::runtime_error("Ошибка записи файла: " + out.toStdString());
  return out;
}

}  // namespace lmw
