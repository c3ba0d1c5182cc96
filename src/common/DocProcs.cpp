/*
 * Does the calculations and file upkeep around sales documents: warnings, profit, price steps,
 * payments, the printed notice and the goods limit file. Data files are read as fixed-size records
 * copied byte for byte into record types, and work on the shared "dat" files goes on under the
 * store lock. Profit in currency needs the lookups of kursRates() to be set beforehand. File
 * errors are thrown in most functions, but PrintAccountNotice and GrLimitBlockFlag turn exceptions
 * into false.
 */
#include "common/DocProcs.h"
#include "common/CommonStorageImpl.h"

#include "platform/fs/IoError.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/FileCopy.h"
#include "common/office/PrintForms.h"
#include "model/clients/KlGrupOnce.h"
#include "platform/fs/Fd.h"
#include "platform/fs/Path.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsTop.h"
#include "store/SqlHooks.h"

namespace lmw {

KursRates& kursRates() {
  static KursRates r;
  return r;
}

namespace {

QString datFile(const char* name) {
  return fs::joinPath(globals().DirBase, QStringLiteral("dat/") + QLatin1String(name));
}

using fs::Fd;

// Reads errno itself, so it must be called straight after the failed operation, before anything
// else can change it.
[[noreturn]] void ioError(const char* what, const QString& path) {
  throw FileIoError((QString::fromUtf8(what) + QStringLiteral(": ") + path + QStringLiteral(" (") + fs::SystemErrorText(errno) + QStringLiteral(")")).toStdString());
}

// The whole record file as records; a trailing part record is left out.
// (The store's typed record files take this over.)
template <typename R>
std::vector<R> readRecords(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) ioError("Ошибка открытия файла", path);
  const QByteArray b = f.readAll();
  // readAll returns what it got even when it fails, so only the error state tells a broken read
  // from a short file.
  if (f.error() != QFileDevice::NoError) ioError("Ошибка чтения файла", path);
  std::vector<R> out(static_cast<size_t>(b.size() / R::kSize));
  for (size_t i = 0; i < out.size(); ++i) std::memcpy(out[i].data(), b.constData() + i * R::kSize, R::kSize);
  return out;
}

// An unset lookup throws instead of being called, which tells the caller that the rates were not
// loaded.
double kursOfDate(uint8_t d, uint8_t m, uint8_t g) {
  if (!kursRates().ofDate) throw std::domain_error("currency rates are not loaded");
  return kursRates().ofDate(d, m, g);
}

double kursOfDateCode(int32_t packDate) {
  if (!kursRates().ofDateCode) throw std::domain_error("currency rates are not loaded");
  return kursRates().ofDateCode(packDate);
}

}  // namespace

TWarn WarnOfLine(const Naklad_1& header, const Prihod_2& line, double proc) {
  TWarn w;
  w.setDocType(2);
  w.setDocNom(header.n());
  w.setSdKod(header.h());  // widened with its sign
  w.setPlKod(header.kod());
  w.setDocDate(EncodeDateSafe(header.d(), header.m(), header.g()));
  w.setOperCode(header.oper());
  w.setWarnType(1);
  w.setNN(line.nn());
  w.setName(line.name().left(80));
  w.setKol(line.kol());
  w.setProc(proc);
  return w;
}

// fwarn matters to the file side alone, which writes the record at its current position; the
// database side ignores it.
void InsertWarnProc(const Naklad_1& header, const Prihod_2& line, double proc, QIODevice& fwarn) {
  const TWarn w = WarnOfLine(header, line, proc);
  commonStorage().insertWarn(w, fwarn);
}

// The sale price is converted at the header's own rate, the cost at the rate for the line's dt_pr,
// and the difference is divided by the rate of the document date. With kol 2, czg 10 at 30, cz 8
// at 25 and a document rate of 20: 2 * (300 - 200) / 20 = 10.
double ProfitTlKurs(const Naklad_1& header, const Prihod_2& line) {
  const double docRate = kursOfDate(header.d(), header.m(), header.g());
  const double inRate = kursOfDateCode(line.dt_pr());
  if (docRate == 0.0) throw std::domain_error("currency rate of the document date is 0");
  return line.kol() * (line.czg() * header.kurs() - line.cz() * inRate) / docRate;
}

// Finds the price level nearest to the line's price without being below it, and how far the price
// lies under it in percent. Price 95 with levels 100 and 110 gives the step of 100 and 5 percent.
// When no level qualifies the result is -1 and percent stays 0.
int32_t FindTlPriceStep(const Prihod_2& line, double& percent) {
  percent = 0;
  double best = 1000000;
  int32_t result = -1;
  const double price = line.czg();
  for (int step = 1; step <= 14; ++step) {
    // Steps 1 to 7 come from snac and 8 to 14 from snac2, which counts from 1 again: step 9 is
    // snac2(2).
    const double level = step <= 7 ? line.snac(step) : line.snac2(step - 7);
    const double d = level - price;
    // The strict comparison lets the lower step win when two levels are equal.
    if (d >= 0 && d < best) {
      best = d;
      result = step;
      // A level of 0 can win when the price is 0 or less, and must not be divided by.
      percent = level == 0.0 ? 0.0 : d * 100 / level;
    }
  }
  return result;
}

void ClearAccDivA(TAccountRec& rec) { rec.clearSplit(); }

// Works out the profit share of each sales document and applies it to the client's payments for
// that document. Sales of 200 that cost 150 have a share of 0.25, so a payment of 80 adds 20. An
// org of 1000 switches the organisation condition off.
double KlPaidProfitFile(int32_t client, int32_t org, TDateTime dateFrom, TDateTime dateTo) {
  if (!commonStorage().hasDocumentFiles()) return 0;
  constexpr int32_t kMaxDoc = 99999;
  // One lock spans all three reads, so that headers, lines and payments belong to the same state
  // of the store.
  FlatStoreLocker lock(FlatLockRead);
  const std::vector<Naklad_1> headers = readRecords<Naklad_1>(datFile("nz_a.dat"));
  const std::vector<Prihod_2> lines = readRecords<Prihod_2>(datFile("nt_a.dat"));
  const std::vector<TAccountRec> money = readRecords<TAccountRec>(datFile("balans.dat"));
  // Indexed directly by document number. Documents left out below keep 0, so payments for them add
  // nothing.
  std::vector<double> share(kMaxDoc + 1, 0.0);
  for (const Naklad_1& h : headers) {
    if (h.n() < 1 || h.n() > kMaxDoc || !h.f1() || !h.f2()) continue;
    if (org != 1000 && h.org_code() != org) continue;
    double s = 0, c = 0;
    // A document's lines run from bp + 1 to ep inclusive: bp 9 and ep 12 mean indexes 10, 11 and
    // 12. Both ends are clamped to the lines really read, and with none last is -1 and the loop
    // does not run.
    const int64_t last = std::min<int64_t>(h.ep(), static_cast<int64_t>(lines.size()) - 1);
    for (int64_t i = std::max<int64_t>(int64_t(h.bp()) + 1, 0); i <= last; ++i) {
      s += lines[i].kol() * lines[i].czg();
      c += lines[i].kol() * lines[i].cz();
    }
    if (s != 0.0) share[h.n()] = (s - c) / s;
  }
  double result = 0;
  const KlGrupOnce ofClient(client);  // a client's payments come many times
  for (const TAccountRec& a : money) {
    // The range test on DNom also guards the index into share.
    if (a.n() <= 0 || a.DNom() < 1 || a.DNom() > kMaxDoc) continue;
    const TDateTime d = EncodeDateSafe(a.d(), a.m(), a.g());
    // The end date itself is excluded: for the whole of March, dateTo is 1 April.
    if (d < dateFrom || d >= dateTo) continue;
    if (!ofClient(a.KodI())) continue;
    if (org != 1000 && a.org_code() != org) continue;
    result += share[a.DNom()] * a.Sum();
  }
  return result;
}

// Fills the form into a file in the temp folder, then asks for the print settings and prints one
// copy. False covers a form that did not run, a refused settings window and any exception; only
// PrintNotAvailable is shown to the operator.
bool PrintAccountNotice(const TAccountRec& rec) {
  const QString out = fs::joinPath(globals().DirTemp, QStringLiteral("ASend.bln"));
  try {
    BlankBeginAc(rec);
    bool ran = false;
    try {
      ran = RunBlank(globals().FileSend, out);
    } catch (...) {
      // BlankEndAc must follow BlankBeginAc on each way out, so it is called here before the
      // exception goes on and again after a normal run.
      BlankEndAc();
      throw;
    }
    BlankEndAc();
    // A form that could not be run gives nothing to print.
    if (!ran) return false;
    if (!TFormSetPrn::ShowModal()) return false;
    TFormPrint::PrintFile(out, 1);
    return true;
  } catch (const PrintNotAvailable& e) {
    // Not an error of the notice: the operator must know it was not printed.
    ShowMessage(MsgRequest{QStringLiteral("Сообщение"), e.text(), MsgIcon::Information, MsgButtons::Ok, MsgResult::Ok});
    return false;
  } catch (...) {
    return false;
  }
}

void InitGrLimitDat() {
  if (globals().FlagCD) return;
  const QString path = datFile("GrLimit.dat");
  constexpr qint64 kFull = qint64(kGrLimitRecords) * kGrLimitRecord;
  // Taken before the file is looked for, so that two workstations cannot both find it absent and
  // create it.
  FlatStoreLocker lock(FlatLockWrite);
  if (!QFile::exists(path)) {
    WriteFileReplacing(path, QByteArray(kFull, '\0'));
    return;
  }
  // Opened in place, not replaced, because the records already there must keep their contents.
  Fd fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
  if (fd.get() < 0) ioError("Ошибка открытия файла", path);
  const off_t size = ::lseek(fd.get(), 0, SEEK_END);
  if (size < 0) ioError("Ошибка чтения файла", path);
  // Enough whole records are present already. Leaving here also keeps the ftruncate below from
  // cutting a longer file.
  if (size / kGrLimitRecord > kGrLimitRecords - 1) return;
  // Appended records are empty: all zeros.
  if (::ftruncate(fd.get(), kFull) != 0 || ::fsync(fd.get()) != 0) ioError("Ошибка записи файла", path);
}

// Whatever fails, a lock that was not obtained included, reads as "not blocked". With useLock
// false no lock is taken here.
bool GrLimitBlockFlag(int32_t n, bool useLock) {
  try {
    std::optional<FlatStoreLocker> lock;
    if (useLock) lock.emplace(FlatLockRead);
    if (n <= 100) return false;
    QFile f(datFile("GrLimit.dat"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    // Records count from 0: in a file of 200 records, 199 is the last that can be asked for.
    if (n >= f.size() / kGrLimitRecord) return false;
    if (!f.seek(qint64(n) * kGrLimitRecord + kGrLimitBlockOffset)) return false;
    char flag = 0;
    return f.getChar(&flag) && flag != 0;
  } catch (...) {
    return false;
  }
}

// Converts once: it does nothing when the new file exists or the old one is missing, and the old
// file stays in place.
void ConvertAccTopFile() {
  const QString oldPath = fs::joinPath(globals().DirFdir, QStringLiteral("acctop.top"));
  const QString newPath = fs::joinPath(globals().DirFdir, QStringLiteral("atopn.top"));
  if (!QFile::exists(oldPath) || QFile::exists(newPath)) return;
  QFile f(oldPath);
  if (!f.open(QIODevice::ReadOnly)) ioError("Ошибка открытия файла", oldPath);
  const QByteArray old = f.readAll();
  if (f.error() != QFileDevice::NoError) ioError("Ошибка чтения файла", oldPath);
  QByteArray out;
  for (qsizetype off = 0; off + TTopRec::kOldSize <= old.size(); off += TTopRec::kOldSize) {
    TTopRec r;
    // The old record forms the front of the new one. The two codes are set after the copy, so 0
    // and 1 stand whatever the copied bytes held.
    std::memcpy(r.data(), old.constData() + off, TTopRec::kOldSize);
    r.setCodeOrg(0);
    r.setCodeProv(1);
    out.append(reinterpret_cast<const char*>(r.data()), TTopRec::kSize);
  }
  // Written whole under a temporary name: a failed conversion leaves no
  // half file that would stop it from running again.
  WriteFileReplacing(newPath, out);
}

void SqlCommonStorage::insertWarn(const TWarn& w, QIODevice&) { callSqlHook(sqlHooks().InsertWarn, "InsertWarn", w); }

// A partly written record counts as a failure and throws.
void FileCommonStorage::insertWarn(const TWarn& w, QIODevice& fwarn) {
  if (fwarn.write(reinterpret_cast<const char*>(w.data()), TWarn::kSize) != TWarn::kSize)
    throw std::runtime_error("fwarn.dat: write failed");
}

bool FileCommonStorage::hasDocumentFiles() const { return true; }
// Makes KlPaidProfitFile return 0 before it takes the lock or opens a file.
bool SqlCommonStorage::hasDocumentFiles() const { return false; }

}  // namespace lmw
