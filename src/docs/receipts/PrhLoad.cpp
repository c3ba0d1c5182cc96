// Receipt lines from text files: the receipt text file, the barcode file
// (text in code page 866) and the manufacturer-code file; the goods filter
// of the receipt editor; its goods-list parameters.
#include <QFile>
#include <cmath>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/text/TextConv.h"
#include "common/StGCollect.h"
#include "docs/DocFilterIni.h"
#include "docs/receipts/Prh.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "store/lock/FlatStoreLock.h"
#include "store/GoodsNumber.h"

namespace lmw {

namespace {

// The loaders count fields from 1.
QString prhLoadField(const QString& line, int n) { return GetSemicolonField(line, n); }

double prhLoadNumber(const QString& line, int n) {
  bool ok = false;
  const double v = prhLoadField(line, n).toDouble(&ok);
  if (!ok) throw std::runtime_error(QStringLiteral("Неверное число в поле %1: \"%2\"").arg(n).arg(prhLoadField(line, n)).toStdString());
  return v;
}
// For optional fields: text that is missing or is not a number counts as 0 and does not stop the
// load.
double numberOr0(const QString& line, int n) {
  bool ok = false;
  const double v = prhLoadField(line, n).toDouble(&ok);
  return ok ? v : 0;
}
uint8_t byteField(const QString& line, int n) {
  bool ok = false;
  const int v = prhLoadField(line, n).toInt(&ok);
  // The range is tested before the narrowing cast, which would otherwise turn 256 into 0 without
  // notice.
  if (!ok || v < 0 || v > 255)
    throw std::runtime_error(QStringLiteral("Неверное значение в поле %1: \"%2\"").arg(n).arg(prhLoadField(line, n)).toStdString());
  return static_cast<uint8_t>(v);
}
// Makes the name exactly 120 characters: one of 10 gets 110 underscores, one of 130 loses its last
// 10.
QString prhLoadPadded(const QString& name) { return name.leftJustified(120, QLatin1Char('_'), true); }

// The raw lines of a file; a missing file raises.
QList<QByteArray> rawLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("Файл не найден: %1").arg(path).toStdString());
  // Splitting \"a\\r\\nb\\r\\n\" gives \"a\\r\", \"b\\r\" and an empty piece. The loop cuts the
  // carriage returns and the test after it drops that last piece, so two lines remain. Blank lines
  // inside the file stay and are skipped by the callers.
  QList<QByteArray> lines = f.readAll().split('\n');
  for (QByteArray& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

void lineError(const QString& text, const QString& caption) {
  ShowMessage({caption, text + ' ', MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
}

}  // namespace

// Starting values for a line built from text; a loader overwrites only what its file supplies.
// LoadFromF replaces dt_r, kmp, s and sek, for instance, while the barcode loader replaces just
// kmp of these.
Prihod_2 PrhLineTemplate() {
  Prihod_2 t;
  t.setDt_r(200101);
  t.setDt_pr(200101);
  t.setS(1);
  t.setSek(1);
  t.setSek_n(1);
  t.setSub_gr(1);
  t.setSn(1);
  t.setPst(1002);
  t.setKmp(1.0);
  t.setMip61(1.0);
  t.setMip62(1.0);
  t.setMera_old(QStringLiteral("   "));
  t.setDat_real(EncodeDateSafe(1, 1, 0));
  return t;
}

// Errors are not caught here: a bad number leaves the method as an exception, and the lines
// inserted before it stay in the receipt body.
void TPrh::LoadFromF(const QString& FPath) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  const QStringList lines = ReadLinesCp1251(FPath.left(255));
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i].left(255);
    if (line.trimmed() == QStringLiteral("ШАПКА")) {
      // With the heading at index 0, indexes 1 and 2 are passed over and index 3 is read as goods.
      // A file that ends sooner leaves the loop at the next test.
      i += 3;  // two header lines, then the goods line untested
      if (i >= lines.size()) break;
      line = lines[i].left(255);
    }
    Prihod_2 t = PrhLineTemplate();
    t.setDat_real(0);
    t.setName5(prhLoadField(line, 1).left(30));
    t.setName(prhLoadPadded(prhLoadField(line, 2)));
    t.setKol(prhLoadNumber(line, 3));
    t.setCz(prhLoadNumber(line, 4));
    t.setCen(prhLoadNumber(line, 5));
    t.setKmp(prhLoadNumber(line, 6));
    t.setSek(byteField(line, 7));
    t.setDt_r(static_cast<int32_t>(prhLoadNumber(line, 8)));
    t.setPnds(prhLoadNumber(line, 9));
    t.setPnsp(prhLoadNumber(line, 10));
    t.setS(byteField(line, 11));
    t.setName2(prhLoadField(line, 12).left(156));
    t.setName7(prhLoadField(line, 13).left(10));
    // Zero means not found: the search below replaces it with the number of the first item having
    // the same name5, and if it is still zero a new goods number is taken.
    t.setNn(0);
    for (int n = 0; n < StGBaza().Count(); ++n)
      if (BazaItem(n)->b.name5() == t.name5()) {
        t.setNn(BazaItem(n)->b.model());
        break;
      }
    if (t.nn() == 0) t.setNn(GetNextLNN());
    StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
}

// Adds the later equal line's quantity to the earlier, then drops the lines
// left without quantity.
void PrhMergeAndPurge(TStGCollect& body, const std::function<bool(const Prihod_2&, const Prihod_2&)>& same) {
  for (int i = 0; i < body.Count(); ++i)
    for (int j = i + 1; j < body.Count(); ++j) {
      // The whole body is compared, lines present before the load included. Three equal lines of
      // 2, 3 and 5 become 10, 0 and 0 in the first round; later rounds then add only zeros.
      Prihod_2& a = body.As<TNkElem>(i)->tl;
      Prihod_2& b = body.As<TNkElem>(j)->tl;
      if (!same(a, b)) continue;
      a.setKol(a.kol() + b.kol());
      b.setKol(0);
    }
  // Runs from the end because AtFree shifts the lines behind the removed one. Lines that came in
  // with quantity 0 go too, as do equal lines of 2 and -2, which cancel out.
  for (int i = body.Count() - 1; i >= 0; --i)
    if (std::fabs(body.As<TNkElem>(i)->tl.kol()) <= 1e-12) body.AtFree(i);
}

// Prices are compared exactly, without tolerance. Names and kmp are not compared, so the merged
// line keeps those of the earlier one.
bool PrhSameBarcodeLine(const Prihod_2& a, const Prihod_2& b) {
  return a.nn() == b.nn() && a.cz() == b.cz() && a.cen() == b.cen() && a.opt2() == b.opt2() && a.opt2_n() == b.opt2_n();
}

void TPrh::LoadFromFileOnName6(const QString& FPath) {
  {
    FlatStoreLockerIfFree lock(FlatLockWrite);
    for (const QByteArray& raw : rawLines(FPath.left(255))) {
      const QString line = cp::fromCp866(raw);
      if (line.trimmed().isEmpty()) continue;
      // A bad line is shown to the user and ends the reading, but not the method: the lines
      // already inserted stay and are still merged below.
      try {
        Prihod_2 t = PrhLineTemplate();
        t.setName6(prhLoadField(line, 1).left(30));
        t.setName(prhLoadPadded(prhLoadField(line, 2)));
        t.setKol(prhLoadNumber(line, 3));
        t.setCz(prhLoadNumber(line, 4));
        t.setCen(prhLoadNumber(line, 5));
        t.setKmp(prhLoadNumber(line, 6));
        t.setName3(prhLoadField(line, 7).left(30));
        t.setName2(prhLoadField(line, 8).left(156));
        t.setSnac2(7, numberOr0(line, 9));
        // Field 10 fills both opt2 and opt2_n, and PrhSameBarcodeLine compares both.
        t.setOpt2(numberOr0(line, 10));
        t.setOpt2_n(numberOr0(line, 10));
        t.setNn(0);
        for (int n = 0; n < StGBaza().Count(); ++n)
          if (BazaItem(n)->b.name6() == t.name6()) {
            t.setNn(BazaItem(n)->b.model());
            // Text from the file has priority; the goods item's name2 only fills a blank.
            if (t.name2().trimmed().isEmpty()) t.setName2(BazaItem(n)->b.name2());
            break;
          }
        if (t.nn() == 0) t.setNn(GetNextLNN());
        StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
      } catch (const std::exception&) {
        lineError(line, QStringLiteral("Ошибка в строке"));
        break;
      }
    }
  }
  PrhMergeAndPurge(StGBody(), PrhSameBarcodeLine);
}

void TPrh::LoadFromFileOnName51(const QString& FPath) {
  const Globals& g = globals();
  {
    FlatStoreLockerIfFree lock(FlatLockWrite);
    for (const QByteArray& raw : rawLines(FPath.left(255))) {
      const QString line = cp::fromCp866(raw);
      if (line.trimmed().isEmpty()) continue;
      try {
        const QString key = prhLoadField(line, 5).left(20);
        // The numbers are read before the goods are looked up, so a bad number ends the load even
        // on a line whose code is unknown.
        const double cz = prhLoadNumber(line, 3), kol = prhLoadNumber(line, 4), cen = prhLoadNumber(line, 7);
        const TBzElem* found = nullptr;
        for (int n = 0; n < StGBaza().Count() && !found; ++n)
          if (BazaItem(n)->b.name51() == key) found = BazaItem(n);
        // An unknown code is skipped without a message; unlike the other two loaders, this one
        // takes no new goods number.
        if (!found) continue;
        // The line is built from the goods item found, so just the prices and the fields below
        // need setting.
        auto l = std::make_unique<TNkElem>(TNkElem::CreateBz(found->b, kol, 0, 0, 0));
        Prihod_2& t = l->tl;
        t.setCz(cz);
        t.setCen(cen);
        if (g.DivPost) t.setPst(zp.k_p());
        if (g.DivDate && !DivDat && g.ConfigCode != QStringLiteral("Varnet"))
          t.setDt_pr(DMYToPackDate(zp.d(), zp.m(), zp.g()));
        // Slots 1 and 2 take the price divided by the two rates: cz 900 at kurs 90 gives 10. A
        // rate of 0 leaves its slot alone and avoids a division by zero.
        if (g.UseRub) {
          if (zp.kurs() > 0) t.setSnac(1, cz / zp.kurs());
          if (zp.kurs_e() > 0) t.setSnac(2, cz / zp.kurs_e());
        }
        if (g.UseOptCen) t.setSnac(7, zp.pr_trans());
        t.setOrg_code(zp.org_code());
        StGBody().Insert(std::move(l));
      } catch (const std::exception&) {
        lineError(line, QStringLiteral("Ошибка в строке "));
        break;
      }
    }
  }
  // A looser match than for barcodes: cen is not compared. Quantities 1 and 2 at cz 10, with cen
  // 12 and 13, become one line of 3 with cen 12.
  PrhMergeAndPurge(StGBody(), [](const Prihod_2& a, const Prihod_2& b) { return a.nn() == b.nn() && a.cz() == b.cz(); });
  StGBody().GridRefresh();
}

}  // namespace lmw
