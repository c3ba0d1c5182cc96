// Record files of a data folder written by other programs: the first two
// bytes hold a header count, then invoice headers, then line records; the
// readers must refuse what does not fit, never read or ask beyond the file.
#include "FuzzInput.h"
#include "base/dates/DateTime.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "platform/fs/IoError.h"
#include "store/Documents.h"
#include "store/NamedLists.h"
#include "store/StockRecords.h"

using namespace lmw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t heads = std::min<size_t>(size - 2, size_t(data[0] % 4) * Naklad_1::kSize + data[1]);
  const QString nz = fuzz::inputFile(data + 2, heads, QStringLiteral("nz_a.dat"));
  const QString nt = fuzz::inputFile(data + 2 + heads, size - 2 - heads, QStringLiteral("nt_a.dat"));
  try {
    TypedFile<Naklad_1> h(nz);
    TypedFile<Prihod_2> l(nt);
    h.open();
    l.open();
    for (qint64 i = 0; i < h.count(); ++i) {
      const Naklad_1 head = h.read(i);
      try {
        for (const Prihod_2& line : ReadDocumentLines(l, head)) {
          line.name();
          line.kol();
          DateToShortStr(line.dat_real());
        }
      } catch (const fs::IoError&) {
      }
      EncodeDateSafe(head.d(), head.m(), head.g());
      DateToShortStr(head.s_time());
      toQDateTime(head.LastPrintTime());
    }
  } catch (const fs::IoError&) {
  }
  // The same bytes as a list file and as stock records.
  try {
    TGrupNameList list;
    LoadGrupNameFile(nt, list);
    for (const TGrupName& e : list) e.Name();
  } catch (const std::runtime_error&) {
  }
  try {
    globals().KSMax = 10;
    KccFile k{StoreFile{nt, Kcc::kSize}};
    k.open();
    for (int32_t base = 0; base + 10 < k.file().count(); base += 11) {
      const KccSums s = k.SumKccAll(base);
      storedBoxCount(s.box1);
    }
  } catch (const fs::IoError&) {
  }
  return 0;
}
