/*
 * Runs the stock check and prints its result. RunStockCheck goes to the storage in force, which
 * calls CollectStock; that empties the collection, has the storage book its passes and counts the
 * differences with Sort. The turnover side comes from the opening stock and the documents, the
 * current side from the last pass, so a position ends with both figures. PrintStockCheck relies on
 * that count having been made.
 */
#include "service/RepBTest.h"

#include <memory>
#include <QDateTime>
#include <QDir>
#include <optional>

#include "base/Globals.h"
#include "db/DataModCore.h"
#include "store/records/RecordsGoods.h"
#include "platform/fb/Transaction.h"
#include "common/FileCopy.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "platform/sys/Clock.h"
#include "service/ServiceStorageSides.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

// A text longer than the width is kept whole and pushes the rest of the line right: 123456 in
// width 5 takes six characters.
QString RightIn(const QString& s, int width) { return s.rightJustified(width, ' '); }
QString RealIn(double v, int width, int dec) { return RightIn(QString::number(v, 'f', dec), width); }
QString IntIn(int64_t v, int width) { return RightIn(QString::number(v), width); }

namespace {
QString w(const QString& s, int width) { return RightIn(s, width); }
QString n(double v, int width, int dec) { return RealIn(v, width, dec); }
QString i(int64_t v, int width) { return IntIn(v, width); }
}  // namespace

void CopyToDBTest(const QString& path, const QString& suffix) {
  try {
    const QString dir = globals().DirBase + QStringLiteral("/DBTest");
    QDir().mkpath(dir);
    CopyFileKeepDate(path, dir + '/' + sys::clock().now().toString(QStringLiteral("yyyy-MM-dd_HHmmss_")) +
                               suffix);
  } catch (...) {
    // The protocol in the temporary folder is complete; the copy is a courtesy.
  }
}

void RunStockCheck(TRepBTestCore& m) { serviceStorage().RunStockCheck(m); }

void SqlServiceStorage::RunStockCheck(TRepBTestCore& m) { CollectStock(m); }

void FileServiceStorage::RunStockCheck(TRepBTestCore& m) {
  // Held until Sort has finished, so the documents and both stock files are read under one lock.
  FlatStoreLocker lock(FlatLockRead);
  CollectStock(m);
}

void CollectStock(TRepBTestCore& m) {
  m.EndDat = -1;
  m.FSetRez = true;
  m.reset();
  serviceStorage().StockCheckPasses(m);
  m.Sort();
}

void SqlServiceStorage::StockCheckPasses(TRepBTestCore& m) {
  // One state of the database for every pass: a posting committed during
  // the run would otherwise show as a difference.
  std::unique_ptr<fb::Transaction> own;
  // A caller that already has a transaction lends it and keeps control of it; only one started
  // here is ended here.
  if (!m.Snapshot) {
    auto& dm = DataModCore();
    dm.ConnectDB();
    own = std::make_unique<fb::Transaction>(
        dm.DataBase, fb::TransOptions{fb::TransOptions::Isolation::Snapshot, true, true, false, true});
    own->start();
    m.Snapshot = own.get();
  }
  try {
    // The opening stock comes first and the current stock last. Clear drops positions whose
    // figures are all zero, which hides no difference: with 5 opened and 5 sold the position goes,
    // and if the current stock holds 3 the last pass makes it anew with 0 against 3.
    for (auto pass : {&StockMoves::SetOst, &StockMoves::SetPrSQL, &StockMoves::SetDkSQL, &StockMoves::SetNkSQL,
                      &StockMoves::SetRePrSQL, &StockMoves::SetOstToDaySQL}) {
      (m.*pass)();
      m.Clear();
    }
  } catch (...) {
    // The transaction is destroyed as the exception leaves, so m must not keep pointing at it.
    if (own) m.Snapshot = nullptr;
    throw;
  }
  if (own) {
    // Detached before the commit, so m keeps no pointer to it even if the commit raises.
    m.Snapshot = nullptr;
    own->commit();
  }
}

void FileServiceStorage::StockCheckPasses(TRepBTestCore& m) {
  // Both stock files are read beside the passes before them; the reads end
  // on every way out, while the caller's lock still holds the files.
  const StockMoves::ScansBeside scans(m, true);
  for (auto pass : {&StockMoves::SetOst, &StockMoves::SetPr, &StockMoves::SetDk, &StockMoves::SetNk,
                    &StockMoves::SetWork, &StockMoves::SetRePr, &StockMoves::SetOstToDay}) {
    (m.*pass)();
    m.Clear();
  }
}

QString PrintStockCheck(const TRepBTestCore& m, const QString& component, TDateTime start) {
  const Globals& g = globals();
  const QString path = g.DirTemp + QStringLiteral("/BTest-") + component + QStringLiteral(".txt");
  TextReportFile f;
  f.assign(path);
  f.rewrite();
  f.writeLine(LogStampOperator(start));
  f.writeLine();
  f.writeLine(QStringLiteral(" Результаты проверки соответствия текущих и оборотных остатков"));
  f.writeLine();
  if (m.ItogCount > 0) {
    f.writeLine();
    QString head = w({}, 2) + w(QStringLiteral("NN "), 4) + w(QStringLiteral("Уч.cч"), 5) +
                   w(QStringLiteral("Наименование"), 51);
    for (const char* t : {"Зак.цена", "Учет.цена", "Учт1.цена", "Учт2.цена", "Об.кол.", "Ост.кол.", "Разница"})
      head += w(QString::fromUtf8(t), 10);
    // The rows below test the same two settings; a column added here needs its value there, in the
    // same order.
    if (g.VideoRez)
      for (const char* t : {"Об.р.к.", "Ост.р.к.", "Разница"}) head += w(QString::fromUtf8(t), 10);
    if (g.VideoBox)
      for (const char* t : {"Обт1", "Ост1", "Р.т1", "Обт2", "Ост2", "Р.т2", "Обт3", "Ост3", "Р.т3"})
        head += w(QString::fromUtf8(t), 5);
    f.writeLine(head);
    f.writeLine();
    int row = 0;
    for (const TRecTest* r : m.ordered()) {
      // The same test Sort counts by, so the rows number ItogCount; differences up to 0.001 are
      // taken as equal.
      if (!positionDiffers(*r)) continue;
      // The star marks a quantity gap of one or more: 10 against 8.5 gets it, 10 against 9.5 does
      // not.
      QString line = std::abs(r->kol1 - r->kol2) >= 1 ? QStringLiteral("* ") : QStringLiteral("  ");
      line += i(++row, 4) + i(r->Sh, 5) + ' ' + r->name.left(50);
      for (double v : {r->zc, r->uc, r->opt, r->opt2, r->kol1, r->kol2, r->kol1 - r->kol2}) line += n(v, 10, 3);
      if (g.VideoRez)
        for (double v : {r->r_kol1, r->r_kol2, r->r_kol1 - r->r_kol2}) line += n(v, 10, 3);
      if (g.VideoBox) {
        const int32_t boxes[3][2] = {{r->box1_1, r->box1_2}, {r->box2_1, r->box2_2}, {r->box3_1, r->box3_2}};
        // Widened before subtracting, so counts of opposite sign cannot overflow 32 bits.
        for (const auto& b : boxes) line += i(b[0], 5) + i(b[1], 5) + i(int64_t(b[0]) - b[1], 5);
      }
      line += n(r->nn, 12, 2);
      f.writeLine(line);
    }
  } else {
    f.writeLine(QStringLiteral(" Текущие и оборотные остатки совпадают."));
  }
  f.writeLine();
  f.writeLine();
  f.close();
  CopyToDBTest(path, QStringLiteral("t.txt"));
  return path;
}

}  // namespace lmw
