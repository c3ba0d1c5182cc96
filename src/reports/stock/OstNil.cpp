/*
 * Finds goods that have run down to nothing, to one piece or to their minimum on a day when they
 * moved, and separately lists stock records below zero. TRepOstNil::Work builds one row per goods
 * code from the cards, then adds the day's movement from receipts and invoices to those rows.
 * Filter can judge a row only after both document walks, and Print relies on the sorting by
 * section. TRepNegativ needs no rows: it writes its lines during a single walk over the stock.
 */
#include "reports/stock/OstNil.h"

#include <cmath>
#include <unordered_map>

#include "reports/stock/StockNowText.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

// The bound for treating quantities as equal: 0.99995 passes as 1, 0.9998 does not.
constexpr double kOstNilTol = 0.0001;
bool near(double a, double b) { return std::fabs(a - b) <= kOstNilTol; }

QString frame68() { return QLatin1Char('+') + QString(66, QLatin1Char('-')) + QLatin1Char('+'); }

// Shows the progress window for a scope; hidden on every way out.

}  // namespace

TRepOstNil::TRepOstNil() { ComponentName = QStringLiteral("FormRepOstNil"); }

// With no minimum set the result is 1, so such goods are judged alike under Vid 1 and Vid 2.
double TRepOstNil::MinKol(const Baz& b) { return near(b.min_kl(), 0) ? 1.0 : b.min_kl(); }

QString TRepOstNil::InfoLog() { return QStringLiteral("С = ") + ShText() + QStringLiteral(" Секц. = ") + QString::number(SelSek); }

void TRepOstNil::Work() {
  // Set anew at the start of each run, whatever values the caller left there.
  SelSek = -1;
  readStore = true;
  KeepRows();
  struct Clear {
    TRepOstNil& w;
    // Runs on every way out of Work, an exception included. It is declared before the progress
    // window and is therefore destroyed after it.
    ~Clear() { w.KeepRows(); }
  } clear{*this};
  ScopedVideo shown(video);
  {
    FlatStoreLocker lock(FlatLockRead);
    const FileTable& ft = fileTable();
    // One entry per goods code, holding a plain pointer to its row. The pointers are used only
    // inside this block, before the rows are sorted and filtered.
    std::unordered_map<double, TOstSpecElem*> byCode;
    // A new code starts with a null slot, which is handed to MergeRow. Adding 0.0 turns a negative
    // zero into a plain one, here and in the lookup, so both use the same key.
    CardPass([&](const Baz& card, double k) { MergeRow(byCode.emplace(card.model() + 0.0, nullptr).first->second, card, k); });
    auto row = [&](double nn) -> TOstSpecElem* {
      auto it = byCode.find(nn + 0.0);
      // Document lines whose code has no row are passed over.
      return it == byCode.end() ? nullptr : it->second;
    };
    forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
      // Counts only documents with a positive number, both marks set and a date equal to DatSale.
      if (z.n() <= 0 || !z.f1() || !z.f2() || EncodeDateSafe(z.d(), z.m(), z.g()) != DatSale) return;
      for (const Prihod_2& t : lines())
        if (t.kol() < 0)
          if (TOstSpecElem* r = row(t.nn())) r->KolReturn -= t.kol();
    });
    if (progress) progress(3, 100);
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
      if (z.n() <= 0 || !z.f1() || !z.f2() || EncodeDateSafe(z.d(), z.m(), z.g()) != DatSale) return;
      for (const Prihod_2& t : lines())
        if (TOstSpecElem* r = row(t.nn())) r->KolSale += t.kol();
    });
    if (progress) progress(4, 100);
  }
  SortRows();
  Filter();
  Print();
}

// A row stays only if it moved and its stock fits the chosen kind. Under Vid 2 with a minimum of
// 3, a stock of 3 is kept and a stock of 2 is dropped. Values of Vid other than 0 and 1 use the
// minimum.
void TRepOstNil::Filter() {
  for (auto& r : StGRep) {
    const double k = r->b.kl();
    const bool moved = r->KolSale > 0 || r->KolReturn > 0;
    const bool kind = Vid == 0 ? near(k, 0) : Vid == 1 ? near(k, 1) : near(k, MinKol(r->b));
    r->FDel = !(moved && kind);
  }
  RemoveMarked();
  if (progress) progress(5, 100);
}

void TRepOstNil::Print() {
  PrintFN = QStringLiteral("ost_nil-") + ComponentName + QStringLiteral(".txt");
  static const char* const kinds[] = {" Нулевые остатки товаров ", " Единичные остатки товаров ",
                                      " Единичные остатки товаров (по минимальному остатку) "};
  QStringList out;
  out << LogStampOperator(0) << QString();
  // The bound keeps the index inside the table of three titles.
  out << QString::fromUtf8(kinds[qBound(0, Vid, 2)]) + ShText() + QStringLiteral(" на ") + DateToShortStr(DatToday);
  out << QStringLiteral(" продажи за ") + DateToShortStr(DatSale) << QString();
  out << QStringLiteral("Код").rightJustified(9) + QStringLiteral("Наименование товара").rightJustified(50) +
             QStringLiteral("Уч.цен").rightJustified(8);
  bool first = true;
  int sek = 0;
  for (const auto& rp : StGRep) {
    const Baz& b = rp->b;
    // The flag forces a heading above the first row even if its section is 0, the starting value
    // of sek.
    if (first || b.sek() != sek) {
      out << frame68() << QStringLiteral(" *** Секция ") + QString::number(b.sek()) << frame68();
      sek = b.sek();
      first = false;
    }
    QString l = QString::number(qint64(std::trunc(b.model()))).rightJustified(6) +
                QString::number(b.sek()).rightJustified(3) + QLatin1Char(' ') +
                (b.name() + QString(120, QLatin1Char(' '))).left(50) +
                FormatFixed(8, 2, b.p_c(), DefaultFormatSettings());
    // The minimum is printed only where it differs from 1, as 1 is what a reader assumes without a
    // number.
    if (Vid == 2 && !near(MinKol(b), 1)) l += FmtKolType(8, globals().DigitsKol, QStringLiteral("f"), MinKol(b));
    out << l;
  }
  out << frame68() << QString();
  WritePrintFile(out);
}

void TRepNegativ::Work() {
  PrintFN = QStringLiteral("INegativ-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Список товаров с отрицательным количеством") << QString()
      << QStringLiteral("Уч.сч.  Код      Наименование ") << QString();
  {
    FlatStoreLocker lock(FlatLockRead);
    ScopedVideo shown(video);
    const int digits = globals().DigitsKol;
    qint64 i = 0;
    forEachStock(fileTable().baza.path, fileTable().b_kcc.path, [&](const Baz& b, int j, const Kcc& k) {
      // The counter moves only at account 0, so it counts cards and not stock records, and
      // progress is reported once in 1024 cards.
      if (j == 0 && progress && i++ % 1024 == 0) progress(1, 0);
      // No tolerance applies here: the smallest amount below zero is listed.
      if (k.kol() < 0)
        out << QString::number(j).rightJustified(3) + QString::number(qint64(std::trunc(b.model()))).rightJustified(7) +
                   QLatin1Char(' ') + b.name() + FormatFixed(10, digits, k.kol(), DefaultFormatSettings());
      return true;
    });
  }
  out << QString() << QString();
  WriteStockText(PrintFN, out);
  MemoPrint = out;
}

}  // namespace lmw::reports
