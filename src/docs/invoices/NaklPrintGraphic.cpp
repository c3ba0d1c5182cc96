// The sales invoice drawn straight on the printer: three narrow copies a
// sheet (the invoice, its second copy and one section's issue demand, then
// sheets of three section demands), the same frame for a return, and the
// full-width invoice with the goods' certificates followed by one document
// per section.
#include <QFile>
#include <array>
#include <cmath>
#include <vector>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/money/MoneyWords.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/text/StrUtils.h"
#include "common/StGCollect.h"
#include "db/DataModCore.h"
#include "db/showcase/DataModVitr.h"
#include "store/records/RecordsClient.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklPrint.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "platform/printer/Printer.h"
#include "print/graphic/GPrintNkl.h"
#include "print/graphic/GrafPrint.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "store/FileTable.h"

namespace lmw {

namespace {

bool inSet(const std::array<uint8_t, 32>& set, int code) {
  return code >= 0 && code < 256 && (set[static_cast<size_t>(code / 8)] >> (code % 8)) & 1;
}
QString nameCut(const Prihod_2& t, int len) { return TrimStrMode(t.name().left(len), 5); }
QString code6(const Prihod_2& t) { return QString::asprintf("%6.0f", t.nn()); }
QString naklPrintGraphicQty(double k) { return FmtKolType(5, 3, QStringLiteral("f"), k); }

// One line of a column group, with the quantity that group shows.
struct Row {
  const Prihod_2* t;
  double kol;
};

struct NaklPrintGraphicGroup {
  std::vector<Row> rows;
  size_t next = 0;
  int row = 0;
  bool left() const { return next < rows.size(); }
};

class InvoicePrinter {
 public:
  // Fast: the fast wholesale invoice's layout (no return or bonus figures,
  // sections 1 to 30, thirty rows, packages in the section copies).
  InvoicePrinter(TNaklPrint& p, bool ret, bool fast = false)
      : p_(p), nk_(p.nk), ret_(ret), fast_(fast), rows_(ret || fast ? 30 : 31) {}

  void run() {
    std::array<std::vector<Row>, 32> bySek;
    NaklPrintGraphicGroup inv;
    for (int i = 0; i < nk_.StGBody().Count(); ++i) {
      const Prihod_2& t = nk_.BodyItem(i)->tl;
      inv.rows.push_back({&t, t.kol()});
    }
    for (const auto& [sek, rows] : p_.SectionLists(ret_ || fast_))
      for (const TNaklPrint::TSekRow& r : rows) bySek[static_cast<size_t>(sek)].push_back({inv.rows[static_cast<size_t>(r.line)].t, r.kol});
    std::vector<int> used;
    for (int s = 1; s <= 31; ++s)
      if (!bySek[static_cast<size_t>(s)].empty()) used.push_back(s);
    p_.SkippedSections.clear();
    for (size_t k = 19; k < used.size(); ++k) p_.SkippedSections.push_back(used[k]);
    print::TGPrintNkl gp;
    printer::Printer& pr = printer::currentPrinter();
    if (!pr.beginDoc()) {
      ShowMessage({QStringLiteral("Ошибка !"), QStringLiteral("Принтер не готов к печати."), MsgIcon::Error});
      return;
    }
    NaklPrintGraphicGroup first;
    const int s1 = used.empty() ? 0 : used[0];
    if (s1) first.rows = bySek[static_cast<size_t>(s1)];
    mainSheets(gp, inv, s1, first);
    for (size_t k = 0; k < 6; ++k) {
      int sek[3] = {0, 0, 0};
      NaklPrintGraphicGroup groups[3];
      bool any = false;
      for (size_t j = 0; j < 3; ++j) {
        const size_t at = 3 * k + j + 1;  // positions 2..19
        if (at < used.size() && at < 19) {
          sek[j] = used[at];
          groups[j].rows = bySek[static_cast<size_t>(sek[j])];
          any = true;
        }
      }
      if (any) sectionSheets(gp, sek, groups);
    }
    pr.endDoc();
  }

 private:
  void titles(QString& t1, QString& t2, QString& ts) const {
    const Globals& g = globals();
    const Naklad_1& z = nk_.zn;
    if (fast_) {
      const int prov = z.prov();
      t1 = prov == 3 || prov == 4 || prov == 5 ? QStringLiteral("Накладная") : QStringLiteral("Товарный чек");
      t2 = prov == 5 ? QStringLiteral("Накладная (касса)") : QStringLiteral("Требование на оплату");
      ts = prov == 5 ? QStringLiteral("Накладная (касса)") : QStringLiteral("Требование на отпуск");
      return;
    }
    if (ret_) {
      const int prov = z.prov();
      if (g.StPrint4 || prov == 3 || prov == 4) {
        t1 = QStringLiteral("Накладная");
        t2 = QStringLiteral("Требование возврат");
      } else if (prov != 5) {
        t1 = QStringLiteral("Товарный чек");
        t2 = QStringLiteral("Требование возврат");
      }
      return;
    }
    if (g.StPrint4) {
      t1 = QStringLiteral("Накладная");
      t2 = QStringLiteral("Накладная (касса)");
      ts = QStringLiteral("Накладная (склад)");
      return;
    }
    t1 = inSet(g.SetOrgSF, z.org_code() + 1) ? QStringLiteral("Товарная накладная") : QStringLiteral("Товарный чек");
    t2 = QStringLiteral("Требование на оплату");
    ts = QStringLiteral("Требование на отпуск");
  }

  void sectionCells(print::TGPrintNkl& g, bool second, int firstCell, int row, const Row& r) const {
    const Prihod_2& t = *r.t;
    QString cells[5] = {code6(t), nameCut(t, ret_ ? 37 : 38), naklPrintGraphicQty(r.kol),
                        FmtKolType(3, 1, QStringLiteral("f"), t.kmp()), KolToStrBoxSl(r.kol, t.kmp())};
    if (fast_) {
      // Whole packages and the rest, both of whole numbers; no pack size
      // counts as one.
      const int64_t k = std::llround(r.kol), m = std::max<int64_t>(1, std::llround(t.kmp()));
      cells[1] = t.name().left(38);
      cells[3] = QString::asprintf("%3.0f", t.kmp());
      cells[4] = QString::asprintf("%2lld / ", static_cast<long long>(k / m)) +
                 QString::asprintf("%2lld", static_cast<long long>(k % m));
    }
    for (int c = 0; c < 5; ++c)
      second ? g.PrintCell2(firstCell + c, row, cells[c]) : g.PrintCell(firstCell + c, row, cells[c]);
    if (!ret_ && t.sn() == 100) second ? g.PrintLabel2(firstCell + 4, row) : g.PrintLabel(firstCell + 4, row);
  }

  void invoiceCells(print::TGPrintNkl& g, int row, const Prihod_2& t) const {
    const double k = t.kol();
    const QString price = QString::asprintf("%6.2f", t.czg()), sum = FmtNumN(7, 2, k * t.czg());
    if (ret_) {
      g.PrintCell(1, row, code6(t));
      g.PrintCell(2, row, nameCut(t, 37));
    } else {
      g.PrintCell(1, row, QString::asprintf("%2d  %6.0f", t.sek(), t.nn()));
      g.PrintCell(2, row, fast_ ? t.name().left(38) : nameCut(t, 38));
    }
    g.PrintCell(3, row, naklPrintGraphicQty(k));
    g.PrintCell(4, row, price);
    g.PrintCell(5, row, sum);
    if (!ret_ && t.sn() == 100) g.PrintLabel(5, row);
    g.PrintCell(6, row, ret_ ? QString::asprintf("%5.0f", t.nn()) : code6(t));
    g.PrintCell(7, row, fast_ ? t.name().left(23) : nameCut(t, ret_ ? 22 : 23));
    g.PrintCell(8, row, naklPrintGraphicQty(k));
    g.PrintCell(9, row, price);
    g.PrintCell(10, row, sum);
  }

  // The client's bonus figures, with the showcase database in use.
  void bonusFigures() {
    const Naklad_1& z = nk_.zn;
    if (ret_ || fast_ || !TDataModVitr::inUse() || z.kod() <= 1001) return;
    Pk card;
    AttrKS(z.kod(), card);
    // The bonus rows live in the showcase database.
    TDataModVitr& vitr = DataModVitr();
    bonus_ = vitr.SelectBonusSum(z.n(), fromQDate(QDate(2000 + z.g(), z.m(), z.d())), turnover_, oldDebt_);
    balance_ = card.FlagBon() ? vitr.SelectBonusSumItog(z.kod()) : vitr.SelectBonusSumItogEconom(z.kod());
  }

  void mainSheets(print::TGPrintNkl& g, NaklPrintGraphicGroup& inv, int s1, NaklPrintGraphicGroup& sek) {
    const Naklad_1& z = nk_.zn;
    bonusFigures();
    QString t1, t2, ts;
    titles(t1, t2, ts);
    const int count = static_cast<int>(inv.rows.size());
    for (int sheet = 1;; ++sheet) {
      if (sheet > 1) printer::currentPrinter().newPage();
      ret_ ? g.PrintTopRet(z, t1, t2) : g.PrintTop(z, t1, t2);
      if (s1) ret_ ? g.PrintTopSekRet(z, 1, s1) : g.PrintTopSek(z, 1, ts, s1);
      g.PrintColName();
      g.PrintLine();
      inv.row = sek.row = 0;
      for (int i = 0; i < rows_; ++i) {
        if (inv.left()) invoiceCells(g, ++inv.row, *inv.rows[inv.next++].t);
        if (sek.left()) sectionCells(g, false, 11, ++sek.row, sek.rows[sek.next++]);
      }
      if (!inv.left()) {
        const double sum = nk_.Summa_czg();
        if (ret_) {
          g.PrintBottomRet(inv.row + 1, -sum);
        } else {
          const bool otherDay =
              !fast_ && std::trunc(z.ptime()) != fromQDate(QDate(2000 + z.g(), z.m(), z.d()));
          g.PrintBottom(inv.row + 1, otherDay, sum, nk_.Summa_cen() - sum, nk_.ItWeight(), bonus_, balance_, turnover_,
                        oldDebt_);
        }
      }
      g.PrintListNum(inv.row + 1, sheet, count);
      if (s1) {
        g.PrintBottomSek(sek.row + 1, 1);
        g.PrintListNumSek(sek.row + 1, 1, static_cast<int>(sek.rows.size()), sheet);
      }
      if (!inv.left() && !sek.left()) break;
    }
  }

  void sectionSheets(print::TGPrintNkl& g, const int (&sek)[3], NaklPrintGraphicGroup (&groups)[3]) {
    const Naklad_1& z = nk_.zn;
    QString t1, t2, ts;
    titles(t1, t2, ts);
    for (int sheet = 1;; ++sheet) {
      printer::currentPrinter().newPage();
      for (int j = 0; j < 3; ++j)
        if (sek[j]) ret_ ? g.PrintTopSekRet(z, j + 2, sek[j]) : g.PrintTopSek(z, j + 2, ts, sek[j]);
      for (int j = 0; j < 3; ++j)
        if (sek[j]) g.PrintColName2(j + 2);
      g.PrintLine2();
      for (NaklPrintGraphicGroup& gr : groups) gr.row = 0;
      for (int i = 0; i < rows_; ++i)
        for (int j = 0; j < 3; ++j)
          if (sek[j] && groups[j].left())
            sectionCells(g, true, j * 5 + 1, ++groups[j].row, groups[j].rows[groups[j].next++]);
      for (int j = 0; j < 3; ++j)
        if (sek[j]) g.PrintBottomSek(groups[j].row + 1, j + 2);
      for (int j = 0; j < 3; ++j)
        if (sek[j]) g.PrintListNumSek(groups[j].row + 1, j + 2, static_cast<int>(groups[j].rows.size()), sheet);
      bool more = false;
      for (int j = 0; j < 3; ++j) more = more || (sek[j] && groups[j].left());
      if (!more) break;
    }
  }

  TNaklPrint& p_;
  TNakl& nk_;
  bool ret_, fast_;
  int rows_;
  double bonus_ = 0, balance_ = 0, turnover_ = 0, oldDebt_ = 0;
};

QString receiverText(const Naklad_1& z) {
  return QStringLiteral("Кому ") + (z.kod() == 1001 ? z.pl().left(30) : NameKl(z.kod(), false));
}

// One table of PrintToPrinter2: its lines, per page, with the heading.
void tableGrid(print::TGrafPrint& gp, int lines, int rowMm) {
  gp.NewGrid(5, 30);
  for (int w : {7, 93, 20, 15, 25, 25}) gp.GridAddX(w);
  gp.GridAddY(8);
  for (int i = 0; i < lines; ++i) gp.GridAddY(rowMm);
  gp.PrintGrid();
  const char* heads[] = {"N", "Наименование товара", "Ед.изм.", "Кол-во", "Цена с НДС", "Сумма"};
  for (int c = 0; c < 6; ++c) gp.PrintTextGrid(c, 0, QString::fromUtf8(heads[c]), 9, 3);
}

void lineCells(print::TGrafPrint& gp, int row, int number, const Prihod_2& t, bool certificate) {
  gp.PrintTextGrid(0, row, QStringLiteral(" ") + QString::number(number), 9, 2);
  gp.PrintTextGrid(1, row, t.name().trimmed().left(50), 9, 0);
  if (certificate) gp.PrintTextGridDelta(1, row, 4, t.name2().trimmed(), 6);
  gp.PrintTextGrid(2, row, t.name7().trimmed(), 9, 3);
  gp.PrintTextGrid(3, row, FmtKolType(1, 3, QStringLiteral("f"), t.kol()), 9, 10);
  gp.PrintTextGrid(4, row, FmtNumDash(1, 2, t.czg()), 9, 10);
  gp.PrintTextGrid(5, row, FmtNumDash(1, 2, t.kol() * t.czg()), 9, 10);
}

// The two signature lines below a table; y moves past them.
void signatures(print::TGrafPrint& gp, int& y) {
  gp.PrintText(25, y, QStringLiteral("Кассир _______________                           Количество и качество товаров принял "), 10);
  y += 7;
  gp.PrintText(25, y, QStringLiteral("Сдал _________________                           _____________________________________"), 10);
  y += 7;
}

void sheetNumber(print::TGrafPrint& gp, int y, int page, int pages) {
  gp.PrintText(5, y, QStringLiteral("Лист ") + QString::number(page) + QStringLiteral(" из ") + QString::number(pages), 12);
}

// The three-column layout has room for nineteen sections: the rest are named.
void warnSkippedSections(const std::vector<int>& skipped) {
  if (skipped.empty()) return;
  QStringList s;
  for (int k : skipped) s << QString::number(k);
  ShowMessage({QStringLiteral("Внимание !"),
               QStringLiteral("Не напечатаны требования секций: ") + s.join(QStringLiteral(", ")) +
                   QStringLiteral(".\r\nВ накладной в 3 колонки печатается не более 19 секций."),
               MsgIcon::Warning});
}

}  // namespace

std::map<int, std::vector<TNaklPrint::TSekRow>> TNaklPrint::SectionLists(bool ret) const {
  const Globals& g = globals();
  const bool sek31 = !ret && GlobalIni().readBool(QStringLiteral("Modific"), QStringLiteral("UseSek31"), false);
  std::map<int, std::vector<TSekRow>> out;
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    const Prihod_2& t = nk.BodyItem(i)->tl;
    const bool to31 = sek31 && t.sn() == 100 && !inSet(g.SetSekNCK, t.sek());
    const double one = std::min(t.kol(), 1.0);
    if (t.sek() >= 1 && t.sek() <= 30) out[t.sek()].push_back({i, to31 ? t.kol() - one : t.kol()});
    if (to31) out[31].push_back({i, one});
  }
  return out;
}

void TNaklPrint::PrintToPrinter() {
  if (printToPrinter) {
    printToPrinter();
    return;
  }
  if (nk.Summa_czg() < 0) {
    PrintToPrinterRet();
    return;
  }
  InvoicePrinter(*this, false).run();
  warnSkippedSections(SkippedSections);
}

void TNaklPrint::PrintToPrinterRet() { InvoicePrinter(*this, true).run(); }

void TNaklPrint::PrintToPrinterFast() {
  InvoicePrinter(*this, false, true).run();
  warnSkippedSections(SkippedSections);
}

void TNaklPrint::PrintToPrinter2() {
  const Globals& g = globals();
  const Naklad_1& z = nk.zn;
  const QString title = QStringLiteral("Накладная N ") + QString::number(z.n()) + QStringLiteral(" от ") +
                        DMYToWords(z.d(), z.m(), z.g());
  std::vector<const Prihod_2*> all;
  for (int i = 0; i < nk.StGBody().Count(); ++i) all.push_back(&nk.BodyItem(i)->tl);
  QStringList pub;
  if (g.Public) {
    QFile f(fileTable().FilePub.path);
    if (f.open(QIODevice::ReadOnly)) {
      pub = QString::fromLocal8Bit(f.readAll()).split('\n');
      for (QString& l : pub) l = l.trimmed();
    }
  }
  {
    print::TGrafPrint gp;
    if (!gp.BeginPrint()) return;
    gp.OnBold();
    const int count = static_cast<int>(all.size());
    const int pages = std::max(1, (count + 16) / 17);
    for (int page = 1; page <= pages; ++page) {
      gp.PrintText(120, 0, g.FirmName, 16);
      gp.PrintText(50, 10, title, 14);
      gp.PrintText(10, 17,
                   QStringLiteral("От кого ") + g.FirmName + ' ' + g.FirmOKKod01 + QStringLiteral(" ИНН ") + g.FirmINN +
                       ' ' + g.FirmAdress + QStringLiteral(" т.") + g.FirmTelefon,
                   12);
      gp.PrintText(10, 23, receiverText(z), 12);
      const int from = (page - 1) * 17, n = std::min(17, count - from);
      tableGrid(gp, n, 10);
      for (int r = 0; r < n; ++r) lineCells(gp, r + 1, from + r + 1, *all[static_cast<size_t>(from + r)], true);
      for (int k = 0; k < std::min<qsizetype>(3, pub.size()); ++k) gp.PrintText(5, 260 + 8 * k, pub[k], 14);
      int y = gp.CellY(n + 1) + 3;
      if (page == pages) {
        gp.PrintText(120, y, QStringLiteral("Всего"), 12);
        gp.PrintText(170, y, QString::number(nk.Summa_czg(), 'f', 2).rightJustified(12), 12);
        y += 5;
        gp.PrintText(120, y, QStringLiteral("В том числе НДС"), 12);
        gp.PrintText(170, y, QString::number(nk.Summa_nds(), 'f', 2).rightJustified(12), 12);
        y += 5;
        gp.PrintText(5, y, SumToWords(nk.Summa_czg()), 14);
        y += 7;
        signatures(gp, y);
      }
      sheetNumber(gp, y, page, pages);
      if (page < pages) gp.NewPage();
    }
    gp.EndPrint();
  }
  // One document per section, each a print job of its own.
  for (int s = 1; s <= 50; ++s) {
    std::vector<const Prihod_2*> lines;
    for (const Prihod_2* t : all)
      if (t->sek() == s) lines.push_back(t);
    if (lines.empty()) continue;
    print::TGrafPrint gp;
    if (!gp.BeginPrint()) return;
    gp.OnBold();
    const int count = static_cast<int>(lines.size());
    const int pages = (count + 33) / 34;
    for (int page = 1; page <= pages; ++page) {
      gp.PrintText(30, 10, title + QStringLiteral("             секция ") + QString::number(s), 14);
      gp.PrintText(10, 17, QStringLiteral("От кого ") + g.FirmName, 12);
      gp.PrintText(10, 23, receiverText(z), 12);
      const int from = (page - 1) * 34, n = std::min(34, count - from);
      tableGrid(gp, n, 5);
      for (int r = 0; r < n; ++r) lineCells(gp, r + 1, from + r + 1, *lines[static_cast<size_t>(from + r)], false);
      int y = gp.CellY(n + 1) + 3;
      if (page == pages) {
        gp.PrintText(90, y, QStringLiteral("Всего по секции"), 12);
        gp.PrintText(170, y, QString::number(nk.Summa_sek(s), 'f', 2).rightJustified(12), 12);
        y += 5;
        gp.PrintText(90, y, QStringLiteral("Всего по накладной"), 12);
        gp.PrintText(170, y, QString::number(nk.Summa_czg(), 'f', 2).rightJustified(12), 12);
        y += 7;
        signatures(gp, y);
      }
      sheetNumber(gp, y, page, pages);
      if (page < pages) gp.NewPage();
    }
    gp.EndPrint();
  }
}

}  // namespace lmw
