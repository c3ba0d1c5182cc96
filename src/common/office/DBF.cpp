// dBase III tables. Integers of the header are little-endian; records follow
// the header at HeaderSize, each the deletion flag and the fields side by
// side; 0x1A ends the file.
#include "common/office/DBF.h"

#include "base/text/TextConv.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <cerrno>
#include <cmath>
#include <optional>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/NumberText.h"

namespace lmw::dbf {

namespace {

uint16_t u16(const QByteArray& b, int at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
int32_t i32(const QByteArray& b, int at) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<uint8_t>(b[at + k]);
  return static_cast<int32_t>(v);
}
void put16(QByteArray& b, int at, int v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(QByteArray& b, int at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>((u >> (8 * k)) & 0xFF);
}

QByteArray trimRight(const QByteArray& s) {
  qsizetype n = s.size();
  while (n > 0 && static_cast<uint8_t>(s[n - 1]) <= ' ') --n;
  return s.left(n);
}
QByteArray trimBoth(const QByteArray& s) {
  qsizetype a = 0;
  while (a < s.size() && static_cast<uint8_t>(s[a]) <= ' ') ++a;
  return trimRight(s.mid(a));
}

char decSep() {
  const QChar c = globals().DecimalSeparator;
  return c.unicode() < 128 ? static_cast<char>(c.unicode()) : '.';
}

// x with exactly d decimals, halves rounded away from zero on the number's
// 15 significant digits (so 2.675 gives 2.68 as it reads), "." as point.
QByteArray fixedPoint(double x, int d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
  QByteArray digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  const int exp = std::atoi(p + 1);
  // The value is 0.digits × 10^(exp + 1); keep exp + 1 + d digits.
  const int keep = exp + 1 + d;
  QByteArray n;
  if (keep <= 0) {
    n = (keep == 0 && digits[0] >= '5') ? QByteArray("1") : QByteArray("0");
  } else {
    n = keep >= digits.size() ? digits + QByteArray(keep - digits.size(), '0') : digits.left(keep);
    if (keep < digits.size() && digits[keep] >= '5') {
      int i = static_cast<int>(n.size()) - 1;
      while (i >= 0 && n[i] == '9') n[i--] = '0';
      if (i < 0)
        n.prepend('1');
      else
        n[i] = static_cast<char>(n[i] + 1);
    }
  }
  if (n.size() <= d) n = QByteArray(d + 1 - n.size(), '0') + n;
  QByteArray out = d > 0 ? n.left(n.size() - d) + '.' + n.right(d) : n;
  while (out.size() > 1 && out[0] == '0' && out[1] != '.') out.remove(0, 1);
  bool zero = true;
  for (char c : out)
    if (c >= '1' && c <= '9') zero = false;
  if (x < 0 && !zero) out.prepend('-');
  return out;
}

// The text read as a number with sep as the decimal separator; false when it
// is none.
bool readNumber(QByteArray t, char sep, double& v) {
  t = trimBoth(t);
  if (t.isEmpty()) return false;
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == sep || c == 'e' || c == 'E')) return false;
  if (sep != '.') {
    if (t.contains('.')) return false;
    t.replace(sep, '.');
  }
  bool ok = false;
  v = QString::fromLatin1(t).toDouble(&ok);
  return ok && std::isfinite(v);
}

// The stored form of a number written plainly: an optional "-", whole
// digits, and, after a point ("." or sep), at most dec decimals; with no more
// than 15 digits from the first significant one, the value read and written
// back on 15 significant digits is these very digits, so the text is only
// put in shape (leading zeros off, decimals filled up, no "-" before a
// zero). Its length in out, or -1 for any other text (the general path).
qsizetype plainNumber(const char* t, qsizetype n, int dec, char sep, char* out) {
  qsizetype i = 0;
  const bool minus = t[0] == '-';
  if (minus) ++i;
  const qsizetype wholeAt = i;
  while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
  const qsizetype wholeEnd = i;
  if (wholeEnd == wholeAt) return -1;
  qsizetype fracAt = i, fracEnd = i;
  if (i < n) {
    // The setter takes "." for the separator where it is "," as well.
    if (t[i] != sep && !(t[i] == '.' && sep == ',')) return -1;
    fracAt = ++i;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
    fracEnd = i;
    if (fracEnd == fracAt || i != n) return -1;
  }
  if (fracEnd - fracAt > dec) return -1;
  qsizetype w = wholeAt;
  while (w < wholeEnd - 1 && t[w] == '0') ++w;
  // Significant digits: from the first that is not 0 to the last written.
  qsizetype first = wholeAt;
  while (first < wholeEnd && t[first] == '0') ++first;
  bool zero = first == wholeEnd;
  qsizetype sig = wholeEnd - first;
  if (zero) {
    qsizetype f = fracAt;
    while (f < fracEnd && t[f] == '0') ++f;
    zero = f == fracEnd;
    sig = fracEnd - f;
  } else {
    sig += fracEnd - fracAt;
  }
  if (sig > 15 || (wholeEnd - w) + 2 + dec > 200) return -1;
  qsizetype o = 0;
  if (minus && !zero) out[o++] = '-';
  std::memcpy(out + o, t + w, size_t(wholeEnd - w));
  o += wholeEnd - w;
  if (dec > 0) {
    out[o++] = '.';
    std::memcpy(out + o, t + fracAt, size_t(fracEnd - fracAt));
    o += fracEnd - fracAt;
    for (qsizetype z = fracEnd - fracAt; z < dec; ++z) out[o++] = '0';
  }
  return o;
}

constexpr const char* kOpenFailTail = " невозможно открыть в монопольном\rрежиме, т.к. он уже используется другой программой";

}  // namespace

uint8_t CodePageByte(TCodePage cp) {
  switch (cp) {
    case ANSI: return 0x57;
    case OEM: return 0x26;
    case WIN: return 0xC9;
    case DOS866: return 0x65;
    default: return 0x00;
  }
}

TCodePage CodePageOfByte(uint8_t b) {
  switch (b) {
    case 0x57: return ANSI;
    case 0x26: return OEM;
    case 0xC9: return WIN;
    case 0x65: return DOS866;
    default: return NONE;
  }
}

TDBF::~TDBF() {
  try {
    flushTail();
  } catch (const ED&) {
    // Nothing can report it here; a closed table is always flushed first.
  }
  if (DFile >= 0) ::close(DFile);
}

void TDBF::flushTail() {
  if (FTailFirst <= 0) return;
  const int first = FTailFirst;
  FTailFirst = 0;
  // The rows go out with the end mark after them; the buffer is emptied
  // whatever the write gives, its room kept for the next rows.
  FTail += '\x1A';
  struct Emptied {
    QByteArray& t;
    ~Emptied() { t.resize(0); }
  } emptied{FTail};
  pwrite(recordPos(first), FTail, "Append: Ошибка сохранения записи");
  writeHeaderBytes();
}

void TDBF::SetTableName(const QString& name) {
  if (FActive) throw ED(QStringLiteral("TableName: Это свойство нельзя изменять, если файл открыт"));
  FTableName = name.left(255);
}

void TDBF::SetExclusive(bool on) {
  if (FActive) throw ED(QStringLiteral("Exclusive: Это свойство нельзя изменять, если файл открыт"));
  FExclusive = on;
}

void TDBF::SetActive(bool on) {
  if (on)
    Open();
  else
    Close();
}

void TDBF::pwrite(qint64 pos, const QByteArray& b, const char* msg) {
  if (DFile < 0 || ::pwrite(DFile, b.constData(), static_cast<size_t>(b.size()), pos) != b.size())
    throw ED(QString::fromUtf8(msg));
}

QByteArray TDBF::pread(qint64 pos, int n, const char* msg) const {
  QByteArray b(n, '\0');
  if (DFile < 0 || ::pread(DFile, b.data(), static_cast<size_t>(n), pos) != n) throw ED(QString::fromUtf8(msg));
  return b;
}

void TDBF::SetCodePage(TCodePage cp) {
  flushTail();
  const char b = static_cast<char>(CodePageByte(cp));
  if (!FActive || DFile < 0 || ::pwrite(DFile, &b, 1, 29) != 1)
    throw ED(QStringLiteral("CodePage: Ошибка записи в заголовок файла"));
  FHeader[29] = b;
  FCodePage = cp;
}

void TDBF::SetDbfDate(const QDate& d) {
  if (!d.isValid()) throw ED(QStringLiteral("SetDbfDate: Неверное значение даты"));
  if (d.year() < 1900 || d.year() > 2155) throw std::out_of_range("SetDbfDate: year out of range");
  QByteArray three(3, '\0');
  three[0] = static_cast<char>(d.year() - 1900);
  three[1] = static_cast<char>(d.month());
  three[2] = static_cast<char>(d.day());
  if (!FActive || DFile < 0 || ::pwrite(DFile, three.constData(), 3, 1) != 3)
    throw ED(QStringLiteral("SetDbfDate: Ошибка записи в заголовок файла"));
  FHeader.replace(1, 3, three);
}

bool TDBF::Deleted() const { return RecordBuffer[0] == '*'; }

void TDBF::SetDeleted(bool on) {
  RecordBuffer[0] = on ? '*' : ' ';
  WriteRecord();
}

int TDBF::headerSize() const { return u16(FHeader, 8); }
int TDBF::recordSize() const { return u16(FHeader, 10); }
qint64 TDBF::recordPos(int r) const { return headerSize() + static_cast<qint64>(r - 1) * recordSize(); }

void TDBF::AddFieldDefs(const QString& FldName, TFLDType FldType, int FldSize, int FldPrecision) {
  if (FActive) throw ED(QStringLiteral("AddFieldDefs: В открытом файле нельзя изменять описания полей"));
  Descriptor d;
  QByteArray name;
  for (QChar c : FldName.left(10)) {
    const ushort u = c.unicode();
    if (u >= 'a' && u <= 'z')
      name += static_cast<char>(u - 32);
    else if (u < 128)
      name += static_cast<char>(u);
    else
      name += cp::toCp1251(c);
  }
  d.bytes.replace(0, name.size(), name);
  static const char letters[] = {'L', 'D', 'F', 'N', 'C', '\0'};
  d.bytes[11] = letters[FldType >= bfBoolean && FldType <= bfUnkown ? FldType : bfUnkown];
  if (FldSize <= 0 || FldSize > 255) throw ED(QStringLiteral("AddFieldDefs: Недопустимый размер поля"));
  d.bytes[16] = static_cast<char>(FldType == bfBoolean ? 1 : FldType == bfDate ? 8 : FldSize);
  if (FldType == bfFloat || FldType == bfNumber) {
    if (FldPrecision != 0 && FldPrecision > FldSize - 2)
      throw ED(QStringLiteral("AddFieldDefs: Недопустимое значение FldPrecision"));
    d.bytes[17] = static_cast<char>(FldPrecision);
  }
  FieldList.push_back(d);
  FNumFields = static_cast<int>(FieldList.size());
  refreshOffsets();
}

void TDBF::openFile(bool exclusive) {
  const QByteArray path = QFile::encodeName(FTableName);
  const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
  auto refuse = [&] {
    return ED(QStringLiteral("Файл ") + QFileInfo(FTableName).fileName() + QString::fromUtf8(kOpenFailTail));
  };
  if (fd < 0) throw refuse();
  // Exclusive holds the file alone; shared opens let others read and write
  // but keep an exclusive opener out, as a shared open does elsewhere.
  struct flock fl {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    ::close(fd);
    throw refuse();
  }
  DFile = fd;
}

void TDBF::CreateTable() {
  if (FActive) throw ED(QStringLiteral("CreateTable: Необходимо закрыть открытый файл"));
  if (FTableName.isEmpty()) throw ED(QStringLiteral("CreateTable: Необходимо указать имя файла"));
  if (FieldList.empty()) throw ED(QStringLiteral("CreateTable: Не заданы описания полей"));
  const QByteArray path = QFile::encodeName(FTableName);
  // A table another program holds open is not replaced under it.
  if (const int held = ::open(path.constData(), O_RDWR | O_CLOEXEC); held >= 0) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const bool busy = ::fcntl(held, F_OFD_SETLK, &fl) != 0;
    ::close(held);
    if (busy) throw std::runtime_error("CreateTable: " + FTableName.toStdString() + ": file in use");
  }
  ::unlink(path.constData());
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("CreateTable: " + FTableName.toStdString() + ": " + std::strerror(errno));
  DFile = fd;
  FActive = true;
  FHeader = QByteArray(32, '\0');
  FHeader[0] = 0x03;
  put16(FHeader, 8, 32 * (static_cast<int>(FieldList.size()) + 1) + 1);
  int rs = 1;
  for (const Descriptor& d : FieldList) rs += d.width();
  put16(FHeader, 10, rs);
  put32(FHeader, 4, 0);
  FRecordCount = 0;
  FCurrentRecord = 0;
  WriteHeader();
  writeEof(headerSize(), "CreateTable: Ошибка записи EOF");
  Refresh();
}

void TDBF::writeEof(qint64 pos, const char* msg) {
  const char e = 0x1A;
  if (DFile < 0 || ::pwrite(DFile, &e, 1, pos) != 1) throw ED(QString::fromUtf8(msg));
}

void TDBF::writeHeaderBytes() {
  if (DFile < 0 || ::pwrite(DFile, FHeader.constData(), 32, 0) != 32)
    throw ED(QStringLiteral("WriteHeader: Ошибка сохранения заголовка файла"));
}

void TDBF::WriteHeader() {
  const QDate today = QDate::currentDate();
  FHeader[1] = static_cast<char>(today.year() - 1900);
  FHeader[2] = static_cast<char>(today.month());
  FHeader[3] = static_cast<char>(today.day());
  QByteArray all = FHeader;
  for (const Descriptor& d : FieldList) all += d.bytes;
  all += '\x0D';
  if (DFile < 0 || ::pwrite(DFile, all.constData(), static_cast<size_t>(all.size()), 0) != all.size())
    throw ED(QStringLiteral("WriteHeader: Ошибка сохранения заголовка файла"));
}

void TDBF::Open() {
  if (FActive) throw ED(QStringLiteral("Open: Необходимо закрыть открытый файл"));
  if (!QFileInfo::exists(FTableName)) throw ED(QStringLiteral("Open: Не найден файл ") + FTableName);
  openFile(FExclusive);
  FActive = true;
  ReadHeader();
  if (FRecordCount > 0) ReadRecord();
}

void TDBF::ReadHeader() {
  try {
    FHeader = pread(0, 32, "");
    FNumFields = std::max(0, headerSize() / 32 - 1);
    FRecordCount = i32(FHeader, 4);
    FCurrentRecord = FRecordCount > 0 ? 1 : 0;
    FCodePage = CodePageOfByte(static_cast<uint8_t>(FHeader[29]));
    FieldList.clear();
    for (int i = 1; i <= FNumFields; ++i) {
      Descriptor d;
      d.bytes = pread(32 * i, 32, "");
      FieldList.push_back(d);
    }
    refreshOffsets();
  } catch (const ED&) {
    throw ED(QStringLiteral("ReadHeader: Ошибка чтения заголовка файла"));
  }
  FModified = false;
}

void TDBF::Close() {
  if (!FActive) throw ED(QStringLiteral("Close: Файл не открыт"));
  std::optional<ED> failed;
  try {
    flushTail();
  } catch (const ED& e) {
    failed = e;  // the table is closed all the same, then the error told
  }
  if (DFile >= 0) ::close(DFile);
  DFile = -1;
  FHeader = QByteArray(32, '\0');
  FieldList.clear();
  FOffsets.clear();
  FNumFields = 0;
  FRecordCount = 0;
  FCurrentRecord = 0;
  FModified = false;
  FActive = false;
  FToday = QDate();
  if (failed) throw *failed;
}

void TDBF::Refresh() {
  flushTail();
  if (FActive) Close();
  Open();
}

void TDBF::ReadRecord() {
  if (inTail(FCurrentRecord)) {
    const qsizetype at = qsizetype(FCurrentRecord - FTailFirst) * recordSize();
    RecordBuffer.replace(0, recordSize(), QByteArrayView(FTail.constData() + at, recordSize()));
    FModified = false;
    return;
  }
  const QByteArray r = pread(recordPos(FCurrentRecord), recordSize(), "ReadRecord: Ошибка чтения записи");
  RecordBuffer.replace(0, r.size(), r);
  FModified = false;
}

void TDBF::WriteRecord() {
  stampToday();
  if (inTail(FCurrentRecord)) {
    std::memcpy(FTail.data() + qsizetype(FCurrentRecord - FTailFirst) * recordSize(), RecordBuffer.constData(),
                size_t(recordSize()));
  } else {
    pwrite(recordPos(FCurrentRecord), RecordBuffer.left(recordSize()), "WriteRecord: Ошибка сохранения записи");
  }
  FModified = false;
}

// The header's last-update date is the day a record was last written.
void TDBF::stampToday() {
  if (FToday.isNull() || !FWriteBehind) {
    FToday = QDate::currentDate();
    FTodayBytes[0] = static_cast<char>(FToday.year() - 1900);
    FTodayBytes[1] = static_cast<char>(FToday.month());
    FTodayBytes[2] = static_cast<char>(FToday.day());
  }
  if (std::memcmp(FHeader.constData() + 1, FTodayBytes, 3) != 0) {
    FHeader[1] = FTodayBytes[0];
    FHeader[2] = FTodayBytes[1];
    FHeader[3] = FTodayBytes[2];
    pwrite(1, FHeader.mid(1, 3), "WriteRecord: Ошибка сохранения записи");
  }
}

void TDBF::moveTo(int r, const char* op) {
  if (FRecordCount < 1) throw ED(QString::fromUtf8(op) + QStringLiteral(": В файле нет записей"));
  if (FModified) WriteRecord();
  FCurrentRecord = r;
  ReadRecord();
}

void TDBF::First() { moveTo(1, "First"); }
void TDBF::Last() { moveTo(FRecordCount, "Last"); }
void TDBF::Next() { moveTo(FCurrentRecord < FRecordCount ? FCurrentRecord + 1 : FCurrentRecord, "Next"); }
void TDBF::Prior() { moveTo(FCurrentRecord > 1 ? FCurrentRecord - 1 : FCurrentRecord, "Prior"); }

void TDBF::GoToRecord(int RecordNo) {
  if (FRecordCount < 1) throw ED(QStringLiteral("GoToRecord: В файле нет записей"));
  if (RecordNo < 1 || RecordNo > FRecordCount) throw ED(QStringLiteral("GoToRecord: Неверный номер записи"));
  moveTo(RecordNo, "GoToRecord");
}

void TDBF::Append() {
  if (!FWriteBehind) {
    try {
      ++FRecordCount;
      put32(FHeader, 4, FRecordCount);
      pwrite(recordPos(FRecordCount), QByteArray(recordSize(), ' ') + '\x1A', "");
      pwrite(0, FHeader, "");
    } catch (const ED&) {
      throw ED(QStringLiteral("Append: Ошибка сохранения записи"));
    }
    Last();
    return;
  }
  appendToTail();
}

void TDBF::appendToTail() {
  if (FModified) WriteRecord();
  ++FRecordCount;
  put32(FHeader, 4, FRecordCount);
  if (FTailFirst <= 0) FTailFirst = FRecordCount;
  const int rs = recordSize();
  if (RecordBuffer.size() < rs) RecordBuffer.resize(rs, ' ');
  std::memset(RecordBuffer.data(), ' ', size_t(rs));
  FTail.append(RecordBuffer.constData(), rs);
  FCurrentRecord = FRecordCount;
  FModified = false;
  constexpr qsizetype kTailBytes = 1 << 20;
  if (FTail.size() >= kTailBytes) {
    try {
      flushTail();
    } catch (const ED&) {
      throw ED(QStringLiteral("Append: Ошибка сохранения записи"));
    }
  }
}

void TDBF::AppendRecords(const char* records, int count) {
  if (count <= 0) return;
  const int rs = recordSize();
  if (RecordBuffer.size() < rs) RecordBuffer.resize(rs, ' ');
  if (!FWriteBehind) {
    for (int i = 0; i < count; ++i) {
      Append();
      std::memcpy(RecordBuffer.data(), records + qsizetype(i) * rs, size_t(rs));
      WriteRecord();
    }
    return;
  }
  if (FModified) WriteRecord();
  stampToday();
  constexpr qsizetype kTailBytes = 1 << 20;
  for (int i = 0; i < count;) {
    // Rows with nothing waiting before them go to the file as they stand,
    // the end mark and the header's count after them: the caller gathered
    // them already, and a copy into the tail would only be written later.
    if (FTailFirst <= 0) {
      const qsizetype bytes = qsizetype(count - i) * rs;
      const qint64 at = recordPos(FRecordCount + 1);
      if (DFile < 0 || ::pwrite(DFile, records + qsizetype(i) * rs, size_t(bytes), at) != bytes)
        throw ED(QStringLiteral("Append: Ошибка сохранения записи"));
      FRecordCount += count - i;
      put32(FHeader, 4, FRecordCount);
      i = count;
      try {
        writeEof(at + bytes, "");
        writeHeaderBytes();
      } catch (const ED&) {
        throw ED(QStringLiteral("Append: Ошибка сохранения записи"));
      }
      break;
    }
    // Behind rows appended one by one: as many as fill the tail up to its
    // megabyte (one at least), as such rows would reach the file.
    const qsizetype room = std::max<qsizetype>(1, (kTailBytes - FTail.size() + rs - 1) / rs);
    const int take = int(std::min<qsizetype>(room, count - i));
    FTail.append(records + qsizetype(i) * rs, qsizetype(take) * rs);
    FRecordCount += take;
    put32(FHeader, 4, FRecordCount);
    i += take;
    if (FTail.size() >= kTailBytes) {
      try {
        flushTail();
      } catch (const ED&) {
        throw ED(QStringLiteral("Append: Ошибка сохранения записи"));
      }
    }
  }
  std::memcpy(RecordBuffer.data(), records + qsizetype(count - 1) * rs, size_t(rs));
  FCurrentRecord = FRecordCount;
  FModified = false;
}

void TDBF::Insert() {
  const int c = FCurrentRecord;
  Append();
  if (c == 0) return;
  for (int p = FRecordCount; p > c; --p) {
    FCurrentRecord = p - 1;
    ReadRecord();
    FCurrentRecord = p;
    WriteRecord();
  }
  FCurrentRecord = c;
  ClearFields();
  Post();
}

void TDBF::Post() {
  if (FRecordCount >= 1) WriteRecord();
}

void TDBF::Cancel() {
  if (FRecordCount >= 1) ReadRecord();
  FModified = false;
}

void TDBF::ClearFields() {
  for (int f = 1; f <= FNumFields; ++f) SetFieldData(f, QByteArray());
}

void TDBF::checkField(int FieldNo, const char* op) const {
  if (FieldNo < 1 || FieldNo > FNumFields)
    throw ED(QString::fromUtf8(op) + QStringLiteral(": Неверный номер поля: ") + QString::number(FieldNo));
}

int TDBF::fieldOffset(int FieldNo) const { return FOffsets[static_cast<size_t>(FieldNo - 1)]; }

int TDBF::FieldOffset(int FieldNo) const {
  checkField(FieldNo, "FieldOffset");
  return fieldOffset(FieldNo);
}

void TDBF::refreshOffsets() {
  FOffsets.clear();
  int at = 1;
  for (const Descriptor& d : FieldList) {
    FOffsets.push_back(at);
    at += d.width();
  }
}

void TDBF::SetFieldData(int FieldNo, const QByteArray& Data) { setField(FieldNo, Data.constData(), Data.size()); }

void TDBF::roomFor(int FieldNo) {
  if (FieldNo >= 1 && FieldNo <= FNumFields) {
    const int end = FOffsets[static_cast<size_t>(FieldNo - 1)] + FieldList[static_cast<size_t>(FieldNo - 1)].width();
    if (end > RecordBuffer.size()) RecordBuffer.resize(end, ' ');
  }
}

void TDBF::setField(int FieldNo, const char* data, qsizetype size) {
  roomFor(FieldNo);
  formatField(RecordBuffer.data(), FCurrentRecord, FieldNo, data, size);
  FModified = true;
}

void TDBF::FieldInto(char* record, int Row, int FieldNo, const char* data, qsizetype size) const {
  formatField(record, Row, FieldNo, data, size);
}

namespace {

ED fieldTooLong(int row, int FieldNo, const QString& table) {
  return ED(QStringLiteral("SetFieldData: Недопустимый размер данных\rРяд: ") + QString::number(row) +
            QStringLiteral(", Поле: ") + QString::number(FieldNo) + QStringLiteral(" в таблице ") + table);
}

}  // namespace

void TDBF::formatField(char* record, int row, int FieldNo, const char* data, qsizetype size) const {
  if (FieldNo < 1 || FieldNo > FNumFields)
    throw ED(QStringLiteral("SetFieldData: Неверный номер поля: ") + QString::number(FieldNo) +
             QStringLiteral(" в таблице ") + FTableName);
  const Descriptor& d = FieldList[static_cast<size_t>(FieldNo - 1)];
  qsizetype n = size;
  while (n > 0 && static_cast<uint8_t>(data[n - 1]) <= ' ') --n;
  const char type = d.letter();
  if (type == 'N' || type == 'F' || type == 'L' || type == 'M') {
    formatValue(record, row, FieldNo, data, n);
    return;
  }
  // A text goes in as its bytes, left-aligned: the common case (exchange
  // files write such fields by the million) without the value buffer.
  const int width = d.width();
  if (n > width) throw fieldTooLong(row, FieldNo, FTableName);
  char* out = record + FOffsets[static_cast<size_t>(FieldNo - 1)];
  if (n > 0) std::memcpy(out, data, size_t(n));
  std::memset(out + n, ' ', size_t(width - n));
}

// A number, a logical or a memo field's value, n bytes of it past the
// blanks at its end.
[[gnu::noinline]] void TDBF::formatValue(char* record, int row, int FieldNo, const char* data, qsizetype n) const {
  const Descriptor& d = FieldList[static_cast<size_t>(FieldNo - 1)];
  const auto tooLong = [&] { return fieldTooLong(row, FieldNo, FTableName); };
  const char type = d.letter();
  const int width = d.width();
  if (n > (type == 'L' ? std::max(5, width) : width)) throw tooLong();
  // The value is made in place: a field is at most 255 bytes wide.
  char v[256];
  qsizetype len = 0;
  QByteArray slow;  // a number the plain form does not cover
  const char* value = v;
  if (n > 0) {
    if (type == 'N' || type == 'F') {
      const char sep = decSep();
      len = plainNumber(data, n, d.decimals(), sep, v);
      if (len < 0) {
        QByteArray s(data, n);
        if (sep == ',') {
          const qsizetype dot = s.indexOf('.');
          if (dot >= 0) s[dot] = ',';
        }
        double x = 0;
        if (!readNumber(s, sep, x))
          throw ED(QStringLiteral("SetFieldData: Ошибка данных - Ряд: ") + QString::number(row) +
                   QStringLiteral(", Поле: ") + QString::number(FieldNo) + QStringLiteral(" в таблице ") + FTableName);
        slow = fixedPoint(x, d.decimals());
        value = slow.constData();
        len = slow.size();
      }
    } else if (type == 'L') {
      auto is = [&](const char* word) {
        const qsizetype k = qsizetype(std::strlen(word));
        if (k != n) return false;
        for (qsizetype i = 0; i < k; ++i) {
          const char c = data[i];
          if ((c >= 'a' && c <= 'z' ? char(c - 32) : c) != word[i]) return false;
        }
        return true;
      };
      v[0] = (is("TRUE") || is("YES")) ? 'T' : (is("FALSE") || is("NO")) ? 'F' : ' ';
      len = 1;
    } else {
      value = data;
      len = n;
    }
  }
  if (len > width) throw tooLong();
  char* out = record + FOffsets[static_cast<size_t>(FieldNo - 1)];
  const qsizetype pad = width - len;
  if (type == 'F' || type == 'M' || type == 'N') {
    std::memset(out, ' ', size_t(pad));
    if (len > 0) std::memcpy(out + pad, value, size_t(len));
  } else {
    if (len > 0) std::memcpy(out, value, size_t(len));
    std::memset(out + len, ' ', size_t(pad));
  }
}

void TDBF::SetFieldText(int FieldNo, const QString& text) {
  roomFor(FieldNo);
  TextInto(RecordBuffer.data(), FCurrentRecord, FieldNo, text);
  FModified = true;
}

void TDBF::TextInto(char* record, int Row, int FieldNo, QStringView text) const {
  // Texts of a field's width or a little more go through a buffer of their
  // own; a longer one is refused by the setter all the same.
  if (text.size() <= 512) {
    char b[512];
    cp::toCp1251(text, b);
    formatField(record, Row, FieldNo, b, text.size());
    return;
  }
  QByteArray b(text.size(), Qt::Uninitialized);
  cp::toCp1251(text, b.data());
  formatField(record, Row, FieldNo, b.constData(), b.size());
}

void TDBF::SetFieldNumber(int FieldNo, double X) {
  char b[100];
  const int k = numberDigits(FieldNo, X, b);
  if (k < 0) {
    SetFieldText(FieldNo, FmtNumPoint(1, numberDecimals(FieldNo), X).trimmed());
    return;
  }
  roomFor(FieldNo);
  if (plainDigitsInto(RecordBuffer.data(), FieldNo, b, k)) {
    FModified = true;
    return;
  }
  setField(FieldNo, b, k);
}

void TDBF::NumberInto(char* record, int Row, int FieldNo, double X) const {
  char b[100];
  const int k = numberDigits(FieldNo, X, b);
  if (k < 0) {
    const QByteArray t = cp::toCp1251(FmtNumPoint(1, numberDecimals(FieldNo), X).trimmed());
    formatField(record, Row, FieldNo, t.constData(), t.size());
    return;
  }
  if (plainDigitsInto(record, FieldNo, b, k)) return;
  formatField(record, Row, FieldNo, b, k);
}

// The k digits numberDigits wrote for a numeric field ("-", digits, the
// field's decimals after "."), right-aligned into the record, where the
// setter would keep them as they are: its point taken, no negative zero,
// at most 15 significant digits, room in the field (and in the setter's
// buffer). False, with nothing written, for the setter to see to (and
// refuse with its message).
bool TDBF::plainDigitsInto(char* record, int FieldNo, const char* b, int k) const {
  const char sep = decSep();
  const int width = FieldList[size_t(FieldNo - 1)].width();
  if ((sep != '.' && sep != ',') || k <= 0 || k > width || k > 199) return false;
  const bool minus = b[0] == '-';
  // The significant digits run from the first digit that is not a zero;
  // they are counted only where there could be more than 15 of them.
  int i = minus ? 1 : 0;
  while (i < k && (b[i] == '0' || b[i] == '.')) ++i;
  if (minus && i == k) return false;
  if (k - i > 15) {
    int significant = 0;
    for (; i < k; ++i) significant += b[i] != '.';
    if (significant > 15) return false;
  }
  char* out = record + FOffsets[size_t(FieldNo - 1)];
  std::memset(out, ' ', size_t(width - k));
  std::memcpy(out + width - k, b, size_t(k));
  return true;
}

bool TDBF::numeric(int FieldNo) const {
  return FieldNo >= 1 && FieldNo <= FNumFields &&
         (FieldList[size_t(FieldNo - 1)].letter() == 'N' || FieldList[size_t(FieldNo - 1)].letter() == 'F');
}

int TDBF::numberDecimals(int FieldNo) const { return numeric(FieldNo) ? FieldList[size_t(FieldNo - 1)].decimals() : 0; }

// The digits of X at a numeric field's decimals into b (at most 100), their
// count; -1 for a field that is not numeric or a number the fast form does
// not cover.
int TDBF::numberDigits(int FieldNo, double X, char* b) const {
  if (!numeric(FieldNo)) return -1;
  // The point form's digits ("." whatever the settings), a whole number
  // straight by its digits.
  return NumPointInto(b, FieldList[size_t(FieldNo - 1)].decimals(), X);
}

QByteArray TDBF::GetFieldData(int FieldNo) const {
  checkField(FieldNo, "GetFieldData");
  const Descriptor& d = FieldList[static_cast<size_t>(FieldNo - 1)];
  const QByteArray t = trimBoth(RecordBuffer.mid(fieldOffset(FieldNo), d.width()));
  switch (d.letter()) {
    case 'C':
    {
      const auto mark = static_cast<uint8_t>(FHeader[29]);
      return mark == 0x26 || mark == 0x65 ? Translate(t, false) : t;
    }
    case 'D':
      if (t.isEmpty()) return t;
      return t.mid(6, 2) + '.' + t.mid(4, 2) + '.' + t.mid(2, 2);
    case 'N':
    case 'F': {
      QByteArray s = t;
      const qsizetype dot = s.indexOf('.');
      if (dot >= 0) s[dot] = decSep();
      return s;
    }
    case 'L': {
      if (t.isEmpty()) return " ";
      const char c = t[0];
      if (c == 'T' || c == 't' || c == 'Y' || c == 'y') return "True";
      if (c == 'F' || c == 'f' || c == 'N' || c == 'n') return "False";
      return " ";
    }
    default:
      return t;
  }
}

QString TDBF::GetFieldName(int FieldNo) const {
  checkField(FieldNo, "GetFieldName");
  const QByteArray& b = FieldList[static_cast<size_t>(FieldNo - 1)].bytes;
  QByteArray name = b.left(11);
  const qsizetype z = name.indexOf('\0');
  if (z >= 0) name.truncate(z);
  QString out;
  for (char c : name) out += (c >= 'a' && c <= 'z') ? QChar(c - 32) : cp::fromCp1251(&c, 1);
  return out;
}

int TDBF::GetFieldSize(int FieldNo) const {
  checkField(FieldNo, "GetFieldSize");
  return FieldList[static_cast<size_t>(FieldNo - 1)].width();
}

int TDBF::GetFieldPrecision(int FieldNo) const {
  checkField(FieldNo, "GetFieldPrecision");
  return FieldList[static_cast<size_t>(FieldNo - 1)].decimals();
}

TFLDType TDBF::GetFieldType(int FieldNo) const {
  checkField(FieldNo, "GetFieldType");
  switch (FieldList[static_cast<size_t>(FieldNo - 1)].letter()) {
    case 'C': return bfString;
    case 'D': return bfDate;
    case 'F': return bfFloat;
    case 'L': return bfBoolean;
    case 'N': return bfNumber;
    default: return bfUnkown;
  }
}

void TDBF::EmptyTable() {
  FTail.clear();  // the rows not yet written go with the rest
  FTailFirst = 0;
  FRecordCount = 0;
  FCurrentRecord = 0;
  put32(FHeader, 4, 0);
  WriteHeader();
  writeEof(headerSize(), "EmptyTable: Ошибка записи EOF");
  RewriteTable();
}

void TDBF::PackTable() {
  if (FRecordCount < 1) throw ED(QStringLiteral("PackTable: В файле нет записей"));
  flushTail();
  if (FModified) WriteRecord();
  int kept = 0, i = 0, j = 0;
  do {
    ++i;
    FCurrentRecord = i;
    ReadRecord();
    j = i;
    if (!Deleted()) {
      kept = i;
    } else {
      if (i == FRecordCount) break;
      QByteArray live;
      do {
        ++j;
        FCurrentRecord = j;
        ReadRecord();
      } while (Deleted() && j < FRecordCount);
      if (!Deleted()) {
        live = RecordBuffer.left(recordSize());
        FCurrentRecord = i;
        RecordBuffer.replace(0, live.size(), live);
        WriteRecord();
        kept = i;
        FCurrentRecord = j;
        RecordBuffer[0] = '*';
        WriteRecord();
      }
    }
  } while (j != FRecordCount);
  if (kept == 0) {
    EmptyTable();
    return;
  }
  FRecordCount = kept;
  put32(FHeader, 4, kept);
  WriteHeader();
  FCurrentRecord = 1;
  writeEof(recordPos(kept + 1), "PackTable: Ошибка записи EOF");
  RewriteTable();
}

void TDBF::RewriteTable() {
  // The copy is made beside the table under a name of its own and renamed
  // over it, so two programs packing tables never share a temporary file and
  // the table is never missing between the two steps.
  try {
    const qint64 n = headerSize() + static_cast<qint64>(FRecordCount) * recordSize() + 1;
    const QByteArray all = pread(0, static_cast<int>(n), "");
    QSaveFile out(FTableName);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly) || out.write(all) != all.size()) throw ED(QString());
    Close();
    if (!out.commit()) throw ED(QString());
  } catch (const ED&) {
    if (FActive) Close();
    throw ED(QStringLiteral("RewriteTable: Ошибка при перезаписи файла"));
  }
  Refresh();
}

QByteArray TDBF::Translate(const QByteArray& Src, bool ToOEM) { return ToOEM ? WinToDos(Src) : DosToWin(Src); }

}  // namespace lmw::dbf
