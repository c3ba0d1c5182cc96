/*
 * Keeps the lists of print forms in fixed-size record files, one local and one common. Records are
 * decoded into entries that carry their record number, and that number together with the common
 * flag decides where an entry is written back. Adding and deleting hold the store's write lock
 * across the change, and a deleted record stays in the file with kind 0 until an addition takes
 * its place. The setup step repoints the stored paths of the local register at the current blank
 * folder.
 */
#include "print/forms/BlankRegister.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/RecordFile.h"
#include "print/forms/ShippedBlanks.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::print {

namespace {

// Stores a length byte and then the text, cut to max bytes, so a field takes max + 1 bytes. Bytes
// behind a shorter text are left as they were, and the caller has to clear them.
void putShort(char* at, int max, const QByteArray& bytes) {
  const int n = static_cast<int>(std::min<qsizetype>(bytes.size(), max));
  at[0] = static_cast<char>(n);
  std::memcpy(at + 1, bytes.constData(), static_cast<size_t>(n));
}

// The length byte is read as unsigned and capped at max, so a damaged record cannot make the read
// run past its field.
QByteArray getShort(const char* at, int max) {
  const int n = std::min(static_cast<int>(static_cast<unsigned char>(at[0])), max);
  return QByteArray(at + 1, n);
}

QString inFolder(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

QString folderOf(bool common) { return common ? globals().BlankComDir : globals().DirFdir; }

QString registerOf(bool common) { return common ? CommonRegisterPath() : LocalRegisterPath(); }

void writeRecord(const QString& path, int n, const TBlankRecord& r) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  fs::RecordFile f(path, kBlankRecordSize);
  if (!f.tryOpen(fs::RecordFile::ReadWrite)) f.rewrite();
  const QByteArray b = r.encode();
  f.write(n, b.constData());
}

// Names compare padded with blanks to 70 characters; equal names sort as
// "less" so that duplicates are all kept.
bool nameLess(const TBlankRec& a, const TBlankRec& b) {
  return a.BRec.BName.leftJustified(70, QLatin1Char(' ')) < b.BRec.BName.leftJustified(70, QLatin1Char(' '));
}

}  // namespace

// The offsets follow from the field sizes: the name takes 1 + 30 bytes from 0, the file 1 + 79
// from 31, which puts the flag at 111, the kind at 112 and the number at 113. The number is stored
// low byte first: 300 becomes 44, 1.
QByteArray TBlankRecord::encode() const {
  QByteArray b(kBlankRecordSize, '\0');
  putShort(b.data(), kBlankNameLen, cp::toCp866(BName.left(kBlankNameLen)));
  putShort(b.data() + 31, kBlankFileLen, cp::toCp1251(FName.left(kBlankFileLen)));
  b[111] = FlagCom ? 1 : 0;
  b[112] = static_cast<char>(TBlank);
  b[113] = static_cast<char>(NomBlank & 0xFF);
  b[114] = static_cast<char>(NomBlank >> 8);
  return b;
}

TBlankRecord TBlankRecord::decode(const char* d) {
  TBlankRecord r;
  r.BName = cp::fromCp866(getShort(d, kBlankNameLen)).left(kBlankNameLen);
  r.FName = cp::fromCp1251(getShort(d + 31, kBlankFileLen));
  r.FlagCom = d[111] != 0;
  r.TBlank = static_cast<uint8_t>(d[112]);
  // Without the unsigned casts a low byte above 127 would extend its sign over the high byte; 200
  // would come back as 65480 where char is signed.
  r.NomBlank = static_cast<uint16_t>(static_cast<unsigned char>(d[113]) | (static_cast<unsigned char>(d[114]) << 8));
  return r;
}

// Starts at 0, which is also the deleted mark, so the document kind has to be set before entries
// are added or toggled.
uint8_t& CurBlankKind() {
  static uint8_t kind = 0;
  return kind;
}

QString LocalRegisterPath() { return inFolder(globals().DirFdir, QStringLiteral("rblank.dat")); }
QString CommonRegisterPath() { return inFolder(globals().BlankComDir, QStringLiteral("rblank.dat")); }

QString BlankFileName(const QString& path) {
  // A name without separators gives -1 for both searches, so the cut starts at 0 and the whole
  // text is returned.
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(cut + 1);
}

// Deleted records are returned too, so that an index in the result is the record number in the
// file; the callers rely on this when they set FNom.
std::vector<TBlankRecord> ReadRegister(const QString& path) {
  std::vector<TBlankRecord> out;
  if (!QFileInfo::exists(path)) return out;
  fs::RecordFile f(path, kBlankRecordSize);
  f.open(fs::RecordFile::ReadOnly);
  const qint64 n = f.count();
  out.reserve(static_cast<size_t>(n));
  char buf[kBlankRecordSize];
  for (qint64 i = 0; i < n; ++i) {
    f.read(i, buf);
    out.push_back(TBlankRecord::decode(buf));
  }
  return out;
}

std::vector<TBlankRec> LoadBlankEntries(uint8_t kind, bool withCommon) {
  std::vector<TBlankRec> out;
  const Globals& g = globals();
  const std::vector<TBlankRecord> local = ReadRegister(LocalRegisterPath());
  for (size_t i = 0; i < local.size(); ++i) {
    if (local[i].TBlank != kind) continue;
    TBlankRec e{local[i], static_cast<int>(i)};
    // Changes only the entry in memory; the register keeps its stored path.
    if (g.FlagCD) e.BRec.FName = inFolder(g.DirFdir, BlankFileName(e.BRec.FName));
    // The flag later picks the register to write to, so a local entry must not carry a stored
    // true.
    if (withCommon) e.BRec.FlagCom = false;
    out.push_back(std::move(e));
  }
  if (withCommon && !g.BlankComDir.isEmpty() && QFileInfo(g.BlankComDir).isDir()) {
    try {
      const std::vector<TBlankRecord> common = ReadRegister(CommonRegisterPath());
      for (size_t i = 0; i < common.size(); ++i) {
        if (common[i].TBlank != kind) continue;
        TBlankRec e{common[i], static_cast<int>(i)};
        e.BRec.FName = inFolder(g.BlankComDir, BlankFileName(e.BRec.FName));
        e.BRec.FlagCom = true;
        out.push_back(std::move(e));
      }
    } catch (const fs::IoError&) {
      // a common register that cannot be read leaves the local list
    }
  }
  // The stable sort keeps a local entry ahead of a common one of the same name, as the local ones
  // were added first.
  std::stable_sort(out.begin(), out.end(), nameLess);
  return out;
}

TBlankRec AddBlankEntry(bool common, int count) {
  const uint8_t kind = CurBlankKind();
  TBlankRec e;
  e.BRec.BName = (common ? QStringLiteral("Новый общий бланк ") : QStringLiteral("Новый бланк ")) +
                 QString::number(count);
  e.BRec.BName.truncate(kBlankNameLen);
  e.BRec.FName = inFolder(folderOf(common), QStringLiteral("bl%1_%2.txt").arg(kind).arg(count)).left(kBlankFileLen);
  e.BRec.FlagCom = common;
  e.BRec.TBlank = kind;
  // Another workstation may add to the same register: the number and the
  // free record are chosen from what the file holds under the write lock.
  FlatStoreLocker lock(FlatLockWrite);
  const QString path = registerOf(common);
  const std::vector<TBlankRecord> all = ReadRegister(path);
  uint16_t top = 0;
  // Starts one past the last record, which appends unless the loop finds a deleted one. With
  // numbers 1, 2, 5 and the second record deleted, the new entry goes into slot 1 and gets number
  // 6; deleted records count for the highest number as well.
  int slot = static_cast<int>(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    top = std::max(top, all[i].NomBlank);
    if (all[i].TBlank == 0) slot = static_cast<int>(i);
  }
  e.BRec.NomBlank = static_cast<uint16_t>(top + 1);
  e.FNom = slot;
  writeRecord(path, slot, e.BRec);
  return e;
}

// An entry without a record number was never stored and is ignored. No lock is taken here;
// ToggleBlankDeleted holds it around the call.
void WriteBlankEntry(const TBlankRec& e) {
  if (e.FNom < 0) return;
  writeRecord(registerOf(e.BRec.FlagCom), e.FNom, e.BRec);
}

void ToggleBlankDeleted(TBlankRec& e) {
  FlatStoreLocker lock(FlatLockWrite);
  // The old kind is overwritten by the 0 of a deletion, so restoring gives the entry the kind
  // currently listed.
  e.BRec.TBlank = e.BRec.TBlank == CurBlankKind() ? 0 : CurBlankKind();
  WriteBlankEntry(e);
}

// A missing local register counts as success. Running it again does no harm, since each path is
// first reduced to its file name and then joined to the folder anew.
bool SetupBlankDir(bool showMessage) {
  bool ok = true;
  // A blank folder without a register (a new one) gets the program's forms.
  InstallShippedBlanks();
  try {
    const QString path = LocalRegisterPath();
    if (QFileInfo::exists(path)) {
      fs::RecordFile f(path, kBlankRecordSize);
      f.open(fs::RecordFile::ReadWrite);
      char buf[kBlankRecordSize];
      for (qint64 i = 0, n = f.count(); i < n; ++i) {
        f.read(i, buf);
        // Only the file field changes; the rest of the record is kept byte for byte.
        const QString name = BlankFileName(cp::fromCp1251(getShort(buf + 31, kBlankFileLen)));
        // Clears the length byte and all 79 text bytes, so a shorter new path leaves no tail of
        // the old one.
        std::memset(buf + 31, 0, kBlankFileLen + 1);
        putShort(buf + 31, kBlankFileLen, cp::toCp1251(inFolder(globals().DirFdir, name).left(kBlankFileLen)));
        f.write(i, buf);
      }
    }
  } catch (const std::exception&) {
    // Records rewritten before the error keep their new path.
    ok = false;
  }
  if (showMessage)
    ShowMessage({QStringLiteral("Сообщение !"),
                 ok ? QStringLiteral("Настройка бланков успешно завершена.")
                    : QStringLiteral("Ошибка при настройке бланков."),
                 ok ? MsgIcon::Information : MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
  return ok;
}

QString BlankListCaption(uint8_t kind) {
  QString suffix;
  switch (kind) {
    case 1: suffix = QStringLiteral(" для приходных накладных"); break;
    case 2: suffix = QStringLiteral(" для расходных накладных"); break;
    case 3: suffix = QStringLiteral(" для внутренних накладных"); break;
    case 4: suffix = QStringLiteral(" для актов переоценки"); break;
    case 5: suffix = QStringLiteral(" отчета по остаткам товаров"); break;
    case 7: suffix = QStringLiteral(" операций с деньгами"); break;
    case 8: suffix = QStringLiteral(" для приемо-сдаточных актов"); break;
    case 9: suffix = QStringLiteral(" для расходных накладных по калькуляции"); break;
    default: suffix = QStringLiteral(" "); break;
  }
  return QStringLiteral("Редактирование списка бланков") + suffix;
}

// The extension is compared in lower case, so "A.FR3" is a Report; a file with an unknown
// extension or none counts as a Script.
BlankFileKind BlankKindOfFile(const QString& file) {
  const QString ext = QFileInfo(BlankFileName(file)).suffix().toLower();
  if (ext == QLatin1String("fr3")) return BlankFileKind::Report;
  if (ext == QLatin1String("pd")) return BlankFileKind::Package;
  return BlankFileKind::Script;
}

}  // namespace lmw::print
