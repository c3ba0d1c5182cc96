#include "docs/cash/NomSF.h"
#include "docs/invoices/InvoiceStorage.h"
#include "docs/invoices/InvoiceStorageParts.h"

#include <QFile>

#include "model/clients/KlientLookup.h"
#include "platform/fs/LockFile.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"

namespace lmw {

namespace {
constexpr int32_t kCap = 2000000000;

// The counter file open and locked for one whole read-advance-write, with a
// record of 1 for every organisation it did not count yet.
class CounterFile {
 public:
  CounterFile() {
    const QString path = fileTable().lastnorg.path;
    {
      // Created without truncation: a second workstation may make it at once.
      QFile make(path);
      if (!make.exists()) make.open(QIODevice::ReadWrite);
    }
    lock_.acquireWait(path, fs::LockFile::Exclusive);
    f_.bind(path, 4);
    f_.open(fs::RecordFile::ReadWrite);
    const int32_t orgs = NomSFOrgCount();
    while (f_.count() < orgs) {
      const int32_t one = 1;
      f_.append(&one);
    }
  }
  ~CounterFile() { f_.close(); }
  bool has(int32_t n) { return n >= 0 && n < f_.count(); }
  int32_t read(int32_t n) {
    int32_t v = 0;
    f_.read(n, &v);
    return v;
  }
  void write(int32_t n, int32_t v) { f_.write(n, &v); }

 private:
  fs::LockFile lock_;
  fs::RecordFile f_;
};
}  // namespace

int32_t NomSFOrgCount() {
  // The own organisations are the cards 100 + n with a name.
  int32_t n = 0;
  while (n < 100 && !NameOrg(n).trimmed().isEmpty()) ++n;
  return n;
}

int32_t GetLastNomSF(int32_t N) { return invoiceStorage().GetLastNomSF(N); }
void SetLastNomSF(int32_t N, int32_t value) { invoiceStorage().SetLastNomSF(N, value); }
int32_t TakeNomSF(int32_t N) { return invoiceStorage().TakeNomSF(N); }

int32_t GetLastNomSFFile(int32_t N) {
  CounterFile f;
  return f.has(N) ? f.read(N) : 0;
}

void SetLastNomSFFile(int32_t N, int32_t value) {
  CounterFile f;
  if (f.has(N)) f.write(N, value);
}

int32_t TakeNomSFFile(int32_t N) {
  CounterFile f;
  if (!f.has(N)) return 0;
  const int32_t r = f.read(N);
  if (r < kCap) f.write(N, r + 1);
  return r;
}

}  // namespace lmw
