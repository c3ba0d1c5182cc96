#include "store/ExportBase.h"

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "store/records/RecordFields.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

QString exportPath(const char* rel) { return fs::joinPath(exportFolder(), QString::fromLatin1(rel)); }

void notice(const QString& text) {
  ShowMessage({QStringLiteral("Сообщение !"), text, MsgIcon::Information, MsgButtons::Ok, MsgResult::Ok});
}

bool refusedInSqlMode() {
  if (exportBaseStorage().KeepsExportBase()) return false;
  notice(QStringLiteral("В данной версии программы операция не поддерживается !"));
  return true;
}

// Copies every whole record of one file into a new file.
void copyRecords(const StoreFile& from, const QString& to, int size, qint64 limit = -1) {
  fs::RecordFile src(from.path, size), dst(to, size);
  src.open(fs::RecordFile::ReadOnly);
  dst.rewrite();
  qint64 n = src.count();
  if (limit >= 0) n = std::min(n, limit);
  std::vector<unsigned char> buf(static_cast<size_t>(size) * 1024);
  for (qint64 i = 0; i < n; i += 1024) {
    const qint64 k = std::min<qint64>(1024, n - i);
    src.readMany(i, k, buf.data());
    dst.writeMany(i, k, buf.data());
  }
}

template <class H>
void exportDocument(const H& header, const StoreFile& headers, const StoreFile& lines, const char* expHeaders,
                    const char* expLines) {
  if (refusedInSqlMode()) return;
  {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<H> srcH(headers), dstH(exportPath(expHeaders));
    TypedFile<Prihod_2> srcL(lines), dstL(exportPath(expLines));
    srcL.open();
    srcH.open();
    dstL.open();  // a base never prepared raises here
    dstH.open();
    H copy = header;
    const qint64 bp = dstL.count();
    qint64 last = bp - 1;
    for (qint64 i = header.bp(); i <= header.ep(); ++i) last = dstL.append(srcL.read(i));
    copy.setBp(static_cast<int32_t>(bp));
    copy.setEp(static_cast<int32_t>(last));
    dstH.append(copy);
  }
  notice(QStringLiteral("Экспорт документа завершен."));
}

}  // namespace

QString exportFolder() {
  const Globals& g = globals();
  return g.DirExport.isEmpty() ? fs::joinPath(g.DirBase, QStringLiteral("\\EXPORT")) : g.DirExport;
}

void InitExportBase() {
  if (refusedInSqlMode()) return;
  const FileTable& t = fileTable();
  {
    FlatStoreLocker lock(FlatLockWrite);
    fs::makePath(fs::joinPath(exportFolder(), QStringLiteral("\\DAT")));
    fs::makePath(fs::joinPath(exportFolder(), QStringLiteral("\\COMMON")));
    const struct {
      const char* name;
      int size;
    } empty[] = {{"\\dat\\nz_a.dat", 370},  {"\\dat\\nt_a.dat", 1218}, {"\\dat\\pz_a.dat", 160},
                 {"\\dat\\pt_a.dat", 1218}, {"\\dat\\vz_a.dat", 119},  {"\\dat\\vt_a.dat", 1218},
                 {"\\dat\\az_a.dat", 160},  {"\\dat\\at_a.dat", 1218}, {"\\dat\\wz_a.dat", 1308},
                 {"\\dat\\wt_a.dat", 1218}, {"\\dat\\balans.dat", 739}};
    for (const auto& e : empty) fs::RecordFile(exportPath(e.name), e.size).rewrite();
    copyRecords(t.klient, exportPath("\\common\\klient.dat"), Pk::kSize);
    copyRecords(t.numwp, exportPath("\\dat\\numwp.dat"), StoreInt32::kSize, 1);
    try {
      fs::copyFileKeepDate(t.version.path, exportPath("\\dat\\version.dat"));
    } catch (const fs::IoError&) {
      const bool missing = !fs::exists(t.version.path);
      ShowMessage({QStringLiteral("Ошибка !"),
                   missing ? QStringLiteral("Не найден файл для копирования. ") + t.version.path
                           : QStringLiteral("Ошибка копирования файла."),
                   MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
    }
    copyRecords(t.dcodekl, exportPath("\\dat\\dcodekl.dat"), t.dcodekl.size);
    copyRecords(t.dcodenn, exportPath("\\dat\\dcodenn.dat"), t.dcodenn.size);
  }
  notice(QStringLiteral("Подготовка экспорта завершена."));
}

void ExportNklToBase(const Naklad_1& h) {
  exportDocument(h, fileTable().nz_a, fileTable().nt_a, "\\dat\\nz_a.dat", "\\dat\\nt_a.dat");
}
void ExportPrhToBase(const Prihod_1& h) {
  exportDocument(h, fileTable().pz_a, fileTable().pt_a, "\\dat\\pz_a.dat", "\\dat\\pt_a.dat");
}
void ExportVnkToBase(const Vdok_1& h) {
  exportDocument(h, fileTable().vz_a, fileTable().vt_a, "\\dat\\vz_a.dat", "\\dat\\vt_a.dat");
}
void ExportRePrToBase(const Prihod_1& h) {
  exportDocument(h, fileTable().az_a, fileTable().at_a, "\\dat\\az_a.dat", "\\dat\\at_a.dat");
}
void ExportWorkToBase(const Work_1& h) {
  exportDocument(h, fileTable().wz_a, fileTable().wt_a, "\\dat\\wz_a.dat", "\\dat\\wt_a.dat");
}

ExportBaseStorage& exportBaseStorage() {
  static ExportBaseStorageSide<StoreSide::File> fileOne;
  static ExportBaseStorageSide<StoreSide::Sql> sqlOne;
  return globals().FlagSQL ? static_cast<ExportBaseStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw
