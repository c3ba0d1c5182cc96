/*
 * Steps through one header file and copies the editable fields between the current record and
 * State. The base class keeps the position and the moves, while a template over the record type
 * supplies reading, writing and counting through TypedFile. Values typed into State reach the file
 * only through Save; a move that lands on a record, Refresh or a successful search reads over
 * them.
 */
#include "service/RecordEditor.h"

#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

template <class Head>
class RedFileOf : public TRedFile {
 public:
  explicit RedFileOf(const StoreFile& f) : lock_(FlatLockWrite), file_(f) {
    file_.open();
    if (file_.count() > 0) read(0);
  }
  ~RedFileOf() override { file_.close(); }
  qint64 count() const override { return file_.count(); }

 protected:
  void read(qint64 pos) override {
    const Head z = file_.read(pos);
    State.Nom = z.n();
    State.F1 = z.f1();
    State.F2 = z.f2();
    State.BP = z.bp();
    State.EP = z.ep();
    State.D = z.d();
    State.M = z.m();
    State.G = z.g();
  }
  void write(qint64 pos) override {
    // The stored record is read first because only these eight fields are replaced; the rest of
    // the header must survive the write.
    Head z = file_.read(pos);
    z.setN(State.Nom);
    z.setF1(State.F1);
    z.setF2(State.F2);
    z.setBp(State.BP);
    z.setEp(State.EP);
    // Only the low byte is stored: 280 typed as a day becomes 24, which Save then shows by reading
    // the record back.
    z.setD(static_cast<uint8_t>(State.D));
    z.setM(static_cast<uint8_t>(State.M));
    z.setG(static_cast<uint8_t>(State.G));
    file_.write(pos, z);
  }
  int32_t numberAt(qint64 pos) override { return file_.read(pos).n(); }

 private:
  FlatStoreLocker lock_;  // released last, after the file is closed
  TypedFile<Head> file_;
};

}  // namespace

std::unique_ptr<TRedFile> TRedFile::Open(Kind kind) {
  const FileTable& ft = fileTable();
  switch (kind) {
    case Nkl: return std::make_unique<RedFileOf<Naklad_1>>(ft.nz_a);
    case Vnk: return std::make_unique<RedFileOf<Vdok_1>>(ft.vz_a);
    case Prh: return std::make_unique<RedFileOf<Prihod_1>>(ft.pz_a);
    case Work: return std::make_unique<RedFileOf<Work_1>>(ft.wz_a);
  }
  return nullptr;
}

void TRedFile::GoFirst() {
  if (count() == 0) return;
  Pos = 0;
  read(Pos);
}

void TRedFile::GoPrior() {
  if (Pos < 1) return;
  read(--Pos);
}

void TRedFile::GoNext() {
  if (Pos >= count() - 1) return;
  read(++Pos);
}

void TRedFile::GoLast() {
  if (count() == 0) return;
  Pos = count() - 1;
  read(Pos);
}

void TRedFile::Save() {
  if (Pos >= count()) return;  // an empty file has no header to write
  write(Pos);
  Refresh();
}

void TRedFile::Refresh() {
  if (Pos < count()) read(Pos);
}

bool TRedFile::search(qint64 from) {
  for (qint64 i = from; i < count(); ++i) {
    if (numberAt(i) != FindNom) continue;
    Pos = i;
    Refresh();
    return true;
  }
  return false;
}

bool TRedFile::Find() { return search(0); }
// Starts one past the current record, so repeated calls walk through duplicates of a number
// without wrapping to the start.
bool TRedFile::FindLast() { return search(Pos + 1); }

}  // namespace lmw
