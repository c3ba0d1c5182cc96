/*
 * Collects the lines of matching documents into one total per barcode in memory, then writes each
 * total to both files. The store is read under the write lock, which the locker holds until the
 * try block ends. Errors leave through one helper that fills the caller's text, and the success
 * message comes after the files are closed.
 */
#include "docs/retail/ExpItogSale.h"

#include <QDir>
#include <QFile>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "base/text/TextConv.h"
#include "docs/cash/PlatDial.h"
#include "platform/fs/IoError.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// The name, cz and kmp that are written come from the first line met with the barcode; later lines
// add only to kol and sum.
struct Aggregate {
  QByteArray name6;  // the barcode's bytes, compared byte-wise
  Prihod_2 first;
  double kol = 0, sum = 0;
};

// Two decimals, so 2.5 becomes "2.50"; the width of 4 adds no blanks, as "0.00" already fills it.
QByteArray expItogSaleNum(double v) { return QString::asprintf("%4.2f", v).toLatin1(); }

// Trailing blanks and underscores of a name, in its own code page bytes.
QByteArray trimName(QByteArray b) {
  while (!b.isEmpty() && (b.back() == ' ' || b.back() == '_')) b.chop(1);
  return b;
}

}  // namespace

QString TExpItogSale::FileName(const QString& dir, const QString& dataB, const QString& dataE, const char* suffix) {
  return QDir(dir).filePath(dataB + QLatin1Char('_') + dataE + QLatin1String(suffix));
}

bool TExpItogSale::RunExport(const QString& dataB, const QString& dataE, QString* error) {
  auto fail = [&](const QString& e) {
    if (error) *error = e;
    return false;
  };
  TDateTime b = 0, e = 0;
  if (!PlatDialDate(dataB, b)) return fail(QStringLiteral("\"") + dataB + QStringLiteral("\" - неверная дата"));
  if (!PlatDialDate(dataE, e)) return fail(QStringLiteral("\"") + dataE + QStringLiteral("\" - неверная дата"));
  // Set only after both texts have parsed, so a bad date leaves the previous period and files
  // untouched.
  DtB = b;
  DtE = e;
  QFile f1251(FileName(WorkDir, dataB, dataE, "_1251.txt")), f866(FileName(WorkDir, dataB, dataE, "_866.txt"));
  std::vector<Aggregate> aggs;
  aggs.reserve(2048);
  try {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    if (!f1251.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return fail(QStringLiteral("Не удалось записать файл ") + f1251.fileName());
    if (!f866.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return fail(QStringLiteral("Не удалось записать файл ") + f866.fileName());
    if (hz.tryOpen() && tl.tryOpen()) {
      const qint64 count = hz.count();
      for (qint64 i = 0; i < count; ++i) {
        const Naklad_1 h = hz.read(i);
        if (h.n() <= 0 || !h.f1() || !h.f2()) continue;
        const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
        // The start belongs to the period and the end does not.
        if (d < DtB || d >= DtE) continue;
        if (SelSh != -1 && SelSh != h.h()) continue;
        for (const Prihod_2& t : ReadDocumentLines(tl, h)) {
          // Compared as bytes, so case and blanks count as differences. The linear search keeps
          // the totals in the order first met, which is also the order of the output.
          const QByteArray key = cp::toCp1251(t.name6());
          Aggregate* a = nullptr;
          for (Aggregate& x : aggs)
            if (x.name6 == key) {
              a = &x;
              break;
            }
          if (!a) {
            // Adding may move the vector's storage, so the pointer is taken afterwards and not
            // kept beyond this line.
            aggs.push_back({key, t, 0, 0});
            a = &aggs.back();
          }
          // Weights the price by quantity: 2 at 10 and 1 at 13 give 33 over 3, an average of
          // 11.00.
          a->sum += t.kol() * t.czg();
          a->kol += t.kol();
        }
      }
    }
    hz.close();
    tl.close();
    for (const Aggregate& a : aggs) {
      // A total of zero, as when a return cancels a sale, is left out; it has no average and would
      // divide by zero.
      if (a.kol == 0) continue;
      const QByteArray nums = expItogSaleNum(a.kol) + ';' + expItogSaleNum(a.first.cz()) + ';' + expItogSaleNum(RoundDig(2, a.sum / a.kol)) + ';' +
                              expItogSaleNum(a.first.kmp()) + ";\r\n";
      // Free texts never split the ";"-separated lines.
      const QByteArray code = cp::toCp1251(BlankSeparators(a.first.name6(), QLatin1Char(';')));
      const QByteArray name = cp::toCp1251(BlankSeparators(a.first.name(), QLatin1Char(';')));
      const QByteArray w = code.trimmed() + ';' + trimName(name) + ';' + nums;
      const QByteArray d = WinToDos(code).trimmed() + ';' + trimName(WinToDos(name)) + ';' + nums;
      if (f1251.write(w) != w.size() || f866.write(d) != d.size())
        return fail(QStringLiteral("Не удалось записать файл ") + f1251.fileName());
    }
  } catch (const fs::IoError& x) {
    return fail(x.text());
  }
  // QFile buffers its writes, so a full disk may show up only here.
  if (!f1251.flush() || !f866.flush()) return fail(QStringLiteral("Не удалось записать файл ") + f1251.fileName());
  f1251.close();
  f866.close();
  // The locker is already gone, so the store is not locked while the message is shown.
  ShowMessCode(244);
  return true;
}

}  // namespace lmw
