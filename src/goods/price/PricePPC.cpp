/*
 * Turns an account's goods into handheld price files and feeds price rows to a print form. The
 * package builders share one path: goods are selected into the build's work file, RunPriceBlank
 * passes them to the form, and the form's text is converted with an info row into a ".zz" data
 * set. That set is made in the temporary folder and then moved to its target. The intermediate
 * files there have fixed names, so package builds sharing a temporary folder must run one at a
 * time. MakePpcPriceFile skips the selection and the form, starting from lines already made.
 */
#include "goods/price/PricePPC.h"
#include "goods/GoodsStorage.h"

#include <QDateTime>
#include <QFile>

#include "base/text/CodePage.h"
#include "base/text/DataSetXml.h"
#include "base/Globals.h"
#include "common/Utilities.h"
#include "goods/price/PriceBuild.h"
#include "goods/price/PriceSetExport.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankShared.h"
#include "print/forms/RunBlank.h"
#include "store/records/RecordsPrices.h"
#include "store/TypedFile.h"

namespace lmw::goods {

int32_t SetCodeDopCen(bool ticked, const QString& text) {
  if (!ticked) return -1;
  bool ok = false;
  // Text that is not a whole number, such as "" or "3.5", gives -1 just as an unticked box does,
  // while " 12 " gives 12.
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : -1;
}

// The rows come from the work file, not from memory, so it must be written before this call.
bool RunPriceBlank(const TPriceBuild& b, const PriceBlankArgs& a, int32_t& docType) {
  BlankBeginPrice(a.title, a.grNac, a.dopCen, a.kurs1, a.kurs2, a.kurs3);
  BlankScope scope;
  const std::vector<TListPrice> rows = b.ReadList();
  for (size_t i = 0; i < rows.size(); ++i) {
    TListPrice r = rows[i];
    if (r.model() == -1) continue;
    if (a.picked) {
      // Counted over all records, dropped ones included: if record 0 is dropped, record 1 still
      // answers to picked[2]. Rows past the end of picked are left out.
      const size_t row = i + 1;
      if (row >= a.picked->size() || !(*a.picked)[row]) continue;
    } else if (a.dopProc) {
      // Changes the local copy only; the work file keeps its price. With picked set this branch
      // isn't reached, so dopProc has no effect.
      r.setP_c(b.DopProcCen(r.p_c()));
    }
    BlankAddPriceElem(r);
  }
  if (globals().ConfigCode == QLatin1String("Varnet")) BlankSetViroReplace();
  return RunBlank(a.blank, a.outFile, docType);
}

const QStringList& PpcBarCodeFields() {
  static const QStringList f = {"Code", "BarCode", "PakCount"};
  return f;
}
const QStringList& PpcNameFields() {
  static const QStringList f = {"Code", "Name", "OstCount"};
  return f;
}
// The order is that of the pieces makeCollectTexts writes to a collect line, where Count and
// MipCount are the constant zeros; change both together.
const QStringList& PpcCollectFields() {
  static const QStringList f = {"Code", "Name", "Count", "OstCount", "Mip", "MipCount",
                                "RDat", "ZCen", "RCen",  "Mera",     "Group"};
  return f;
}
const QStringList& PpcCollectInfoFields() {
  static const QStringList f = {"Info01", "Info02", "Info03", "Info04", "Info05"};
  return f;
}

// Kind 2 with percent -5 gives "dc2_m5", kind -2 with 10 gives "zc_p10", and a zero percent adds
// no suffix. Kind -1 ignores the percent, and only its additional form carries the account number.
QString PpcPriceBaseName(int32_t kind, int32_t percent, bool additional, int32_t sh) {
  const QString suffix = percent > 0   ? QStringLiteral("_p") + QString::number(percent)
                         : percent < 0 ? QStringLiteral("_m") + QString::number(-percent)
                                       : QString();
  if (kind == -1) return additional ? QStringLiteral("prc_sk_") + QString::number(sh) : QStringLiteral("price");
  if (kind == -2) return QStringLiteral("zc") + suffix;
  if (kind == -3) return QStringLiteral("uc") + suffix;
  return QStringLiteral("dc") + QString::number(kind) + suffix;
}

QString PpcPriceFolder(const QString& target, int32_t kind, bool additional) {
  return fs::joinPath(target, kind == -1 && !additional ? QStringLiteral("\\FDAT") : QStringLiteral("\\Прайс_листы"));
}

namespace {

// An empty list still creates the file, with no bytes in it.
void writeTextFile(const QString& path, const QStringList& lines) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error(("Ошибка записи файла: " + path).toStdString());
  for (const QString& l : lines) f.write(cp::toCp1251(l) + "\r\n");
  if (!f.flush()) throw std::runtime_error(("Ошибка записи файла: " + path).toStdString());
}

QString temp(const QString& name) { return fs::joinPath(globals().DirTemp, QStringLiteral("\\") + name); }

// Collects the account's goods into the work file, runs the form into
// prc_auto.txt and converts it with the info row into `zz` of the
// temporary folder.
void buildPpcFile(TPriceBuild& b, int32_t sh, const GroupSet& groups, const QString& blank, int32_t kind,
                  int32_t percent, bool grNac, const QString& zz) {
  std::vector<TListPrice> rows;
  goodsStorage().selectTovPPC(b, sh, groups, rows);
  // RunPriceBlank reads these rows back through ReadList, so they are stored first.
  b.WriteList(rows);
  b.WorkPListFile();
  PriceBlankArgs a;
  a.blank = blank;
  a.outFile = temp(QStringLiteral("prc_auto.txt"));
  a.title = NameKl(sh, false);
  a.grNac = grNac;
  a.dopCen = kind;
  a.kurs1 = percent;
  int32_t docType = 0;
  // An output left by an earlier run would otherwise pass the existence test below and be
  // converted as this run's.
  QFile::remove(a.outFile);
  RunPriceBlank(b, a, docType);
  // A form that wrote nothing leaves the converter an empty file to read instead of a missing one.
  if (!QFile::exists(a.outFile)) writeTextFile(a.outFile, {});
  writeTextFile(temp(QStringLiteral("price_a.txt")), {PriceSetAccountLine(sh)});
  CsvToXmlDataSet2(a.outFile, temp(QStringLiteral("price_a.txt")), temp(zz), QStringLiteral("Baza"),
                   QStringLiteral("Info"), PriceSetBazaFields(), PriceSetInfoFields(), false);
}

}  // namespace

QString WorkInPPC(TPriceBuild& b, int32_t sh, const GroupSet& groups, const QString& blank, const QString& target,
                  int32_t kind, int32_t percent, bool grNac, bool additional) {
  const QString folder = PpcPriceFolder(target, kind, additional);
  fs::makePath(folder);
  // Built in the temporary folder first, so an exception here comes before anything is moved to
  // the target.
  buildPpcFile(b, sh, groups, blank, kind, percent, grNac, QStringLiteral("price.zz"));
  const QString out = fs::joinPath(folder, QStringLiteral("\\") + PpcPriceBaseName(kind, percent, additional, sh) + ".zz");
  fs::moveFile(temp(QStringLiteral("price.zz")), out);
  return out;
}

QString WorkBazaInPPC(TPriceBuild& b, int32_t sh, const QString& blank, const QString& target) {
  const QString folder = fs::joinPath(target, QStringLiteral("\\FDAT"));
  fs::makePath(folder);
  buildPpcFile(b, sh, GroupSet{}, blank, -1, 0, false, QStringLiteral("baza.zz"));
  const QString out = fs::joinPath(folder, QStringLiteral("\\baza.zz"));
  fs::moveFile(temp(QStringLiteral("baza.zz")), out);
  return out;
}

QString PpcWorkDir() { return globals().UseOnOff ? globals().DirTemp : GetPPCWorkDir(); }

QString MakePpcPriceFile(const QStringList& lines, int32_t sh) {
  const QString w = PpcWorkDir();
  const QString zz = fs::joinPath(w, QStringLiteral("\\price.zz"));
  PriceSetWriteHandheld(lines, sh, fs::joinPath(w, QStringLiteral("\\price.t")),
                        fs::joinPath(w, QStringLiteral("\\price_a.t")), zz, true);
  return zz;
}

// In Qt's format "mm" is minutes and "MM" the month: 14:05 on 9 February gives "14_05_09_02".
QString PpcStamp() {
  return sys::clock().now().toString(QStringLiteral("hh_mm_dd_MM"));
}

}  // namespace lmw::goods
