/*
 * Turns goods cards into price tag records, keeps the shared tag file and writes the goods list as
 * text. BuildListCen maps one card to one tag, and GroupListCen does so for one goods group, both
 * in memory only; tags reach the file through AppendListCen. Appending and erasing each take the
 * write lock for their own duration. The tag's date goes through goodsStorage(), since file and
 * SQL modes pack it differently.
 */
#include "goods/info/InfoTCen.h"
#include "goods/GoodsStorageImpl.h"

#include <QFile>
#include <QSet>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "platform/fs/IoError.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw::goods {

TListCen BuildListCen(const Baz& b, bool label) {
  const Globals& g = globals();
  TListCen r;
  double cen = b.p_c();
  // With FlagUseVal on and UseRub off the tag price is converted at the current rate: 10.50 at a
  // rate of 90 gives 945.00.
  if (g.FlagUseVal && !g.UseRub) cen = Round2(b.p_c() * g.CurKurs);
  r.setName(b.name().left(120));
  r.setNN(b.model());
  r.setCen(cen);
  r.setMip(b.mip());
  r.setNal(b.p_c() * b.pnsp() / 100.0);
  r.setMaxSale(label ? 1.0 : b.snac(2));
  r.setZCen(b.z_c());
  r.setMip2(b.mip2());
  r.setMip61(b.mip61());
  r.setMip62(b.mip62());
  r.setGr(label ? b.size_code() : b.s());
  r.setDat(goodsStorage().labelDate(b.dat_real()));
  r.setDtPr(b.dt_pr());
  r.setNamePr(b.name3().left(30));
  r.setMera(b.name7().left(10));
  r.setCodePr(b.name5().left(30));
  r.setPrim((label || g.ConfigCode == QLatin1String("Kolvet") ? b.name6() : b.name2()).left(150));
  r.setName8(b.name8().left(50));
  r.setName51(b.name51().left(50));
  r.setBarCode(b.name6().left(30));
  for (int i = 1; i <= 7; ++i) {
    r.setACen1(i, b.snac(i));
    r.setACen2(i, b.snac2(i));
  }
  // Must follow the loop, which has just put snac2(7) into slot 7; the tag price computed above
  // replaces it.
  r.setACen2(7, cen);
  r.setOpt2(b.opt2());
  return r;
}

void AppendListCen(const std::vector<TListCen>& tags) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TListCen> f(fileTable().lcen);
  if (!f.tryOpen()) f.rewrite();
  for (const TListCen& t : tags) f.append(t);
}

std::vector<TListCen> GroupListCen(const std::vector<const TBzElem*>& items, int group) {
  std::vector<TListCen> out;
  for (const TBzElem* e : items)
    if (e->b.s() == group && e->b.model() > 300) out.push_back(BuildListCen(e->b));
  return out;
}

void EraseListCen() {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TListCen> f(fileTable().lcen);
  f.rewrite();
}

void ExportGoods1C(const std::vector<const TBzElem*>& items, const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw fs::IoError(QStringLiteral("Ошибка создания файла"), path, 0);
  QSet<double> written;
  QByteArray out;
  for (const TBzElem* e : items) {
    const double code = e->b.model();
    // The code is recorded only once its line is made, so a nameless row does not block a later
    // named row of the same code.
    if (e->b.name().trimmed().isEmpty() || !(code > 200) || written.contains(code)) continue;
    QString unit = CleanStrExport(e->b.name7());
    if (unit.trimmed().isEmpty()) unit = QStringLiteral("шт.");
    const QString line = QString::number(static_cast<qint64>(std::llround(code))) + QStringLiteral("@@@") +
                         CleanStrExport(e->b.name()) + QStringLiteral("@@@") + unit + QStringLiteral("\r\n");
    out += cp::toCp1251(line);
    written.insert(code);
  }
  // QFile buffers writes, so a full disk may show only at flush(). The previous file content is
  // already gone by then, as opening truncated it.
  if (f.write(out) != out.size() || !f.flush()) throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, 0);
}

int32_t FileGoodsStorage::labelDate(double datReal) { return DateToPackDateNull(datReal); }
int32_t SqlGoodsStorage::labelDate(double datReal) { return DateToPackDate(datReal); }

}  // namespace lmw::goods
