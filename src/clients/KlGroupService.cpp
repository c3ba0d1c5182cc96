/*
 * Runs the bulk commands on client cards: each asks for or checks its conditions, changes the
 * records and ends with message 90. The group copy and the lift share intoFreeSlot, which claims a
 * free group slot and hands the open, locked file to a callback that deals with the clients.
 * Setting one field goes through the client storage, whose SQL and file versions are at the end.
 * In the client file a record's position is its code, and the code here relies on that when it
 * reads, writes and appends. After a file change the directory's flags are set so that its buffers
 * follow.
 */
#include "clients/KlGroupService.h"
#include "clients/ClientStorageImpl.h"

#include <algorithm>
#include <limits>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "base/text/TextLines.h"
#include "clients/ClientStorage.h"
#include "clients/KlientDir.h"
#include "db/dm/Clients.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// Records are read in blocks of this many, which bounds memory on a large file; 5000 records come
// as 2048, 2048 and 904.
constexpr qint64 kKlGroupServiceChunk = 2048;
const QString kIrreversible = QStringLiteral(
    " Эта операция необратима. Нажмите \"Да\", только в том случае, если Вы понимаете последствия своих действий ! ");

// Every record of a store file, in chunks, to Visit; a missing file has none.
template <class R, class F>
void eachRecord(const StoreFile& file, F visit) {
  TypedFile<R> f(file);
  if (!f.tryOpen()) return;
  const qint64 n = f.count();
  for (qint64 at = 0; at < n; at += kKlGroupServiceChunk)
    for (const R& r : f.readMany(at, std::min(kKlGroupServiceChunk, n - at))) visit(r);
}

// The first free group slot from 101 on, -1 when none is free.
int32_t freeGroupSlot(TypedFile<Pk>& f) {
  // The search stays within the existing records and never lengthens the file, so a file that ends
  // before the group range has no free slot.
  const qint64 last = std::min<qint64>(999, f.count() - 1);
  if (last < kFirstClientGroup) return -1;
  const std::vector<Pk> cards = f.readMany(kFirstClientGroup, last - kFirstClientGroup + 1);
  // A stored code of -1 marks the slot as free; the index is relative to the start of the range,
  // so i = 4 with a start of 101 is slot 105.
  for (size_t i = 0; i < cards.size(); ++i)
    if (cards[i].kod() == -1) return static_cast<int32_t>(kFirstClientGroup + qint64(i));
  return -1;
}

// Called once the write lock has been released, when a command has changed both a group record and
// client records.
void markClientsAndGroupsChanged() {
  TKlientDir& d = KlientDir();
  d.FlagReadKl = d.FlagReadGr = false;
  d.FlagWriteKl = d.FlagWriteGr = true;
}

// The caller takes the error count before its statement and passes it here: an unchanged count
// means success, any other shows the last error.
bool sqlFailed(int errorsBefore) {
  auto& dm = DataModCore();
  if (dm.errorCount() == errorsBefore) return false;
  MesError(dm.lastError());
  return true;
}

}  // namespace

KlServiceResult SetFieldOnAllClients(KlGroupField field, int32_t selCode, const std::vector<int32_t>& listed) {
  // Indexed by the value of KlGroupField, so the order here must stay that of the enum.
  static const char16_t* const kWhat[] = {u"менеджера", u"права доступа", u"дату договора", u"канал сбыта"};
  // These two fields have no SQL form: SqlClientStorage::setFieldOnAll would treat them as the
  // channel, so they must be turned away before it is reached.
  if ((field == KlGroupField::Manager || field == KlGroupField::ContractDate) && clientStorage().refuseCardFileService())
    return KlServiceResult::Nothing;
  if (!MesQuestionWarn(QStringLiteral("Установить ") + QString::fromUtf16(kWhat[int(field)]) +
                       QStringLiteral(" текущего клиента на всех клиентах группы ?")))
    return KlServiceResult::Nothing;
  const Pk sel = KlientDir().AttrKS(selCode);
  if (!clientStorage().setFieldOnAll(field, sel, listed)) return KlServiceResult::Nothing;
  ShowMessCode(90);
  return KlServiceResult::Done;
}

namespace {

// The road copy and lift share: the warning question, the refresh stopped,
// then under the write lock the record Code (within Lo..Hi) copied into the
// first free group slot (Adjust changes the copy), and More given the file,
// its record count before and the slot.
KlServiceResult intoFreeSlot(const QString& question, int32_t code, int32_t lo, int32_t hi,
                             const std::function<void()>& stopAutoRefresh, const std::function<void(Pk&)>& adjust,
                             const std::function<void(TypedFile<Pk>&, qint64, int32_t)>& more) {
  // The order matters: refusal and question come first, so a cancelled command neither stops the
  // refresh nor takes the lock.
  if (clientStorage().refuseCardFileService()) return KlServiceResult::Nothing;
  if (!MesQuestionWarn(question + kIrreversible)) return KlServiceResult::Nothing;
  if (stopAutoRefresh) stopAutoRefresh();
  {
    FlatStoreLockerIfFree lock(FlatLockWrite);
    TypedFile<Pk> f(fileTable().klient);
    f.open();
    const qint64 n = f.count();
    // Code must lie in the caller's range and inside the file before it is used as a position.
    if (code < lo || code > hi || code >= n) return KlServiceResult::Nothing;
    Pk rec = f.read(code);
    // A record that does not carry its own position as its code is no valid source, for instance a
    // free slot holding -1.
    if (rec.kod() != code) return KlServiceResult::Nothing;
    // Without a free slot the copy would overwrite a group: nothing is written.
    const int32_t slot = freeGroupSlot(f);
    if (slot < 0) {
      ShowMessCode(233);
      return KlServiceResult::Nothing;
    }
    if (adjust) adjust(rec);
    // The copy takes the slot as its code, which keeps code and position equal; the source record
    // is not written.
    rec.setKod(slot);
    rec.setHh(slot);
    f.write(slot, rec);
    // Runs under the same lock as the slot search, so the group and its clients change as one step
    // for other users of the lock.
    more(f, n, slot);
  }
  markClientsAndGroupsChanged();
  ShowMessCode(90);
  return KlServiceResult::Done;
}

}  // namespace

KlServiceResult CopyKlGroup(int32_t grCode, const std::function<void()>& stopAutoRefresh) {
  return intoFreeSlot(
      QStringLiteral("Вы действительно желаете скопировать группу клиентов со всеми клиентами ?"), grCode,
      kFirstClientGroup, 999, stopAutoRefresh,
      [](Pk& g) { g.setName((g.name() + QStringLiteral(" (копия)")).left(100)); },
      [grCode](TypedFile<Pk>& f, qint64 n, int32_t slot) {
        // From the last client down: the copies appended meanwhile lie above
        // the starting point and are not read again.
        for (qint64 end = n; end > kFirstClient;) {
          // With n = 5000 the first block is 2952 to 4999 and the next one ends at 2951.
          const qint64 from = std::max<qint64>(kFirstClient, end - kKlGroupServiceChunk);
          const std::vector<Pk> cards = f.readMany(from, end - from);
          for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
            if (it->GrKod() != grCode) continue;
            Pk c = *it;
            // The count before the append is the position the new record will get, so it is also
            // its code. Since the walk goes downwards, the last client of the group gets the
            // lowest new code.
            const int32_t code = static_cast<int32_t>(f.count());
            c.setKod(code);
            c.setHh(code);
            c.setGrKod(slot);
            f.append(c);
          }
          end = from;
        }
      });
}

KlServiceResult MoveKlGroupTop(int32_t code, const std::function<void()>& stopAutoRefresh) {
  // Unlike the copy, any code inside the file is accepted, since the parent to lift is itself a
  // client record.
  return intoFreeSlot(
      QStringLiteral("Вы действительно желаете переместить группу клиентов на верхний уровень ?"), code, 0,
      std::numeric_limits<int32_t>::max(), stopAutoRefresh, nullptr, [code](TypedFile<Pk>& f, qint64 n, int32_t slot) {
        // The old record stays as it was; its clients move under the new group.
        for (qint64 at = kFirstClient; at < n; at += kKlGroupServiceChunk) {
          const std::vector<Pk> cards = f.readMany(at, std::min(kKlGroupServiceChunk, n - at));
          for (size_t i = 0; i < cards.size(); ++i) {
            // Direct children alone are rewritten. A child that is a parent keeps its code, so the
            // clients below it still point to it and move along.
            if (cards[i].GrKod() != code) continue;
            Pk c = cards[i];
            c.setGrKod(slot);
            f.write(at + qint64(i), c);
          }
        }
      });
}

KlServiceResult DelNilKlients(int32_t openGroup) {
  if (clientStorage().refuseCardFileService()) return KlServiceResult::Nothing;
  const Globals& g = globals();
  const int32_t del = g.KodDelGrK;
  // The command needs a plain group list and a deleted group between 101 and 199; otherwise
  // message 233 is shown and nothing is read.
  if (g.UseTreeK || del < 101 || del > 199) {
    ShowMessCode(233);
    return KlServiceResult::Nothing;
  }
  {
    FlatStoreLockerIfFree lock(FlatLockWrite);
    TypedFile<Pk> f(fileTable().klient);
    f.open();
    const qint64 n = f.count();
    // One mark per record, indexed by code. The marks must be complete before the last loop moves
    // anyone, as a client may be named in just one of the files.
    std::vector<bool> unused(size_t(n), true);
    // Codes outside the file are ignored; they would index past the marks.
    auto used = [&](int32_t code) {
      if (code > 0 && code < n) unused[size_t(code)] = false;
    };
    const FileTable& t = fileTable();
    eachRecord<TInitOst>(t.initost, [&](const TInitOst& r) { used(r.Kod()); });
    // A document counts when its number is above 0 and both flags are set; others do not keep a
    // client in place.
    auto posted = [&](const Prihod_1& r) {
      if (r.n() > 0 && r.f1() && r.f2()) used(r.k_p());
    };
    eachRecord<Prihod_1>(t.pz_a, posted);
    eachRecord<Prihod_1>(t.az_a, posted);
    eachRecord<Naklad_1>(t.nz_a, [&](const Naklad_1& r) {
      if (r.n() > 0 && r.f1() && r.f2()) used(r.kod());
    });
    // Either party of a money operation counts as used, and number 0 is accepted here, unlike in
    // the documents above.
    eachRecord<TAccountRec>(t.balans, [&](const TAccountRec& r) {
      if (r.n() >= 0) {
        used(r.KodI());
        used(r.KodP());
      }
    });
    for (qint64 at = kFirstClient; at < n; at += kKlGroupServiceChunk) {
      const std::vector<Pk> cards = f.readMany(at, std::min(kKlGroupServiceChunk, n - at));
      for (size_t i = 0; i < cards.size(); ++i) {
        const qint64 code = at + qint64(i);
        // A client that already sits in another group is left there, used or not.
        if (cards[i].GrKod() != openGroup || !unused[size_t(code)]) continue;
        Pk c = cards[i];
        c.setGrKod(del);
        f.write(code, c);
      }
    }
    KlientDir().FlagWriteKl = true;
  }
  ShowMessCode(90);
  return KlServiceResult::Done;
}

std::vector<std::pair<int32_t, QString>> ReadPrim3Lines(const QString& path) {
  std::vector<std::pair<int32_t, QString>> out;
  QStringList lines;
  if (!ReadTextLines(path, lines)) return out;
  for (const QString& l : lines) {
    bool ok = false;
    // A code that is no number becomes 0 and falls under the limit below: "1005;text" is kept,
    // "900;text" and "abc;text" are dropped.
    int32_t code = GetDelimPart(l, 0, QStringLiteral(";")).trimmed().toInt(&ok);
    if (!ok) code = 0;
    const QString text = GetDelimPart(l, 1, QStringLiteral(";")).trimmed();
    if (code > 1000 && !text.isEmpty()) out.emplace_back(code, text.left(100));
  }
  return out;
}

KlServiceResult SetPrim3OfText(const QString& path) {
  if (clientStorage().refuseCardFileService()) return KlServiceResult::Nothing;
  // The text is read before the lock is taken, so a missing file or one without usable lines never
  // holds up the store.
  const auto kept = ReadPrim3Lines(path);
  if (kept.empty()) return KlServiceResult::Nothing;
  {
    FlatStoreLockerIfFree lock(FlatLockWrite);
    TypedFile<Pk> f(fileTable().klient);
    f.open();
    // Lines are applied in file order, so when a code occurs twice its last text stays.
    for (const auto& [code, text] : kept) {
      if (code >= f.count()) continue;
      Pk k = f.read(code);
      k.setPrim3(text);
      f.write(code, k);
    }
    KlientDir().FlagWriteKl = true;
  }
  ShowMessCode(90);
  return KlServiceResult::Done;
}

// The list is not passed on: the update is given the group of Sel, and an empty list stops just
// the rights command.
bool SqlClientStorage::setFieldOnAll(KlGroupField field, const Pk& sel, const std::vector<int32_t>& listed) {
  if (field == KlGroupField::Rights && listed.empty()) return false;
  // Taken before the update, because sqlFailed recognises a failure by the change in this count.
  const int errors = DataModClients().errorCount();
  if (field == KlGroupField::Rights)
    DataModClients().UpdateKlientLong(QStringLiteral("UserR"), -1, sel.GrKod(), sel.UserR());
  else
    DataModClients().UpdateKlientLong(QStringLiteral("CodeChan"), -1, sel.GrKod(), sel.CodeChan());
  if (sqlFailed(errors)) return false;
  return true;
}

bool FileClientStorage::setFieldOnAll(KlGroupField field, const Pk& sel, const std::vector<int32_t>& listed) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  TypedFile<Pk> f(fileTable().klient);
  f.open();
  for (int32_t code : listed) {
    // Skips codes that are not client positions in the file, so group records cannot be
    // overwritten through the list.
    if (code < kFirstClient || code >= f.count()) continue;
    // The whole record is read again under the lock and one field replaced, so the rest of the
    // card is written back as it stands.
    Pk k = f.read(code);
    switch (field) {
      case KlGroupField::Manager: k.setMCode(sel.MCode()); break;
      case KlGroupField::Rights: k.setUserR(sel.UserR()); break;
      case KlGroupField::ContractDate: k.setDogDate(sel.DogDate()); break;
      case KlGroupField::Channel: k.setCodeChan(sel.CodeChan()); break;
    }
    f.write(code, k);
  }
  KlientDir().FlagWriteKl = true;
  return true;
}

}  // namespace lmw
