/*
 * Creates, saves, regroups and removes counterparty cards and imports them from text. The free
 * functions check the view and prepare the card, then hand it to clientStorage(), which is either
 * the SQL variant working through the data module or the file variant writing numbered slots under
 * the store lock. In the card files a card's code is its record number, so short files are padded
 * before a card is appended. Successful writes mark the directory's buffer stale or refill it, so
 * that later lookups see the change.
 */
#include "clients/KlientEdit.h"
#include "clients/ClientStorageImpl.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "platform/ini/IniFile.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "db/dm/Clients.h"
#include "store/records/RecordsGoods.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// Views 2 and 5 both show clients and share kind 2. Kind 0 means the view has no storable record,
// and SaveKlRecord refuses it.
int kindOfView(int view) {
  switch (view) {
    case 1: return 1;
    case 2:
    case 5: return 2;
    case 3: return 3;
    case 4: return 4;
    default: return 0;
  }
}

// A short card file would hand out a code of the wrong range: a client
// below 1001 or an organisation below 101. Free cards fill it up first.
void padTo(TypedFile<Pk>& f, qint64 cards) {
  // Each filler card carries its own slot number in hh. With 998 cards present and 1001 wanted,
  // slots 998, 999 and 1000 are appended and the next append lands on 1001. A file that is already
  // long enough is left alone.
  Pk blank = Pk::empty();
  for (qint64 n = f.count(); n < cards; ++n) {
    blank.setHh(static_cast<int32_t>(n));
    f.append(blank);
  }
}

// Accounts and own organisations share one file, groups and clients the other, so the slot number
// alone tells the two kinds in a file apart.
const StoreFile& fileOfView(int view) {
  return (view == 1 || view == 4) ? fileTable().bz_pk : fileTable().klient;
}

// The buffer of the view reloads at its next use. The remembered file time
// is forgotten too: a write within the file system's time step leaves the
// time as it was, and the buffer would keep the record as it was before.
void markStale(int view) {
  TKlientDir& d = KlientDir();
  switch (view) {
    case 1: d.FlagWriteSh = true, d.DTReadSh = 0; break;
    case 2:
    case 5: d.FlagWriteKl = true, d.DTReadKl = 0; break;
    case 3: d.FlagWriteGr = true, d.DTReadGr = 0; break;
    case 4: d.FlagWriteOrg = true, d.DTReadOrg = 0; break;
    default: break;
  }
}

}  // namespace

KlAddResult AddKlRecord(int view, int32_t grKod, int shownGroups, Pk& card) {
  const Globals& g = globals();
  // With the client tree on, a parent may lie outside 101..999, so the range is checked only when
  // the tree is off.
  if (view == 2 && !(grKod >= 101 && grKod <= 999) && !g.UseTreeK) return KlAddResult::Nothing;
  if (view != 2 && view != 3 && view != 4) return KlAddResult::Nothing;
  if (view == 3 && shownGroups >= kMaxKlGroups) return KlAddResult::TooManyGroups;
  // The refusals above leave the caller's card untouched; from here on it is overwritten, even if
  // the storage then fails.
  card = Pk::empty();
  card.setKod(0);
  card.setGrKod(view == 2 ? grKod : (view == 3 ? grKod : 0));
  if (view == 2) {
    // A new client takes over the access right of its group; groups and organisations start with
    // 1.
    card.setUserR(KlientDir().RightKl(grKod));
  } else {
    card.setUserR(1);
    card.setOkkod01(QStringLiteral(" "));
    card.setOkkod02(QStringLiteral(" "));
    if (view == 4) card.setBik(QStringLiteral(" "));
  }
  return clientStorage().addKlient(view, card);
}

KlAddResult SqlClientStorage::addKlient(int view, Pk& card) {
  auto& dm = DataModClients();
  const int kind = kindOfView(view);
  // Groups draw their codes from a separate counter. A code outside 101..399 is refused before
  // anything is inserted, whereas file mode searches up to 999.
  const int32_t code = view == 3 ? dm.GetNewGroupCode() : dm.GetNewKlientCode(kind);
  if (view == 3 && (code < 101 || code > 399)) return KlAddResult::Failed;
  if (code <= 0) return KlAddResult::Failed;
  card.setKod(code);
  card.setHh(code);
  if (!dm.InsertKlient(kind, card, true)) return KlAddResult::Failed;
  markStale(view);
  return KlAddResult::Added;
}

KlAddResult FileClientStorage::addKlient(int view, Pk& card) {
  // The lock is held from the scan to the write, because the new code is derived from what the
  // file holds at that moment.
  FlatStoreLockerIfFree lock(FlatLockWrite);
  TypedFile<Pk> f(fileOfView(view));
  f.open();
  int32_t code = -1;
  if (view == 3) {
    // The search below reads 899 cards, slots 101 to 999, so the file must hold at least 1000
    // cards for that range to exist.
    padTo(f, 1000);
    const std::vector<Pk> cards = f.readMany(101, 999 - 101 + 1);
    // The lowest free slot wins, so the code of a deleted group is handed out again. If 101 to 104
    // are taken and slot 105 has kod -1, i is 4 and the code is 105.
    for (size_t i = 0; i < cards.size(); ++i)
      if (cards[i].kod() == -1) {
        code = static_cast<int32_t>(101 + i);
        break;
      }
    if (code < 0) return KlAddResult::TooManyGroups;
    card.setKod(code);
    card.setHh(code);
    f.write(code, card);
  } else {
    padTo(f, view == 2 ? kFirstClient : kAccountSlots);
    // The count before the append is the slot the card will land in: a file of 1500 cards gives
    // code 1500. Padding must therefore come first.
    code = static_cast<int32_t>(f.count());
    card.setKod(code);
    card.setHh(code);
    f.append(card);
  }
  markStale(view);
  return KlAddResult::Added;
}

bool SaveKlRecord(int view, const Pk& card) {
  const int kind = kindOfView(view);
  if (!kind) return false;
  return clientStorage().saveKlient(view, card);
}

bool SqlClientStorage::saveKlient(int view, const Pk& card) {
  const int kind = kindOfView(view);
  auto& dm = DataModClients();
  // An account slot of a new database has no row yet: its first save
  // makes it (a row another workstation made meanwhile is updated).
  if (kind != 1 || KlientDir().HasAccountRow(card.kod()) || !dm.InsertKlient(kind, card, true)) {
    // Reached when no insert was called for or the insert failed. The update reports failure only
    // through the error counter, so the counter is compared before and after.
    const int errors = dm.errorCount();
    dm.UpdateKlient(kind, card);
    if (dm.errorCount() != errors) return false;
  }
  markStale(view);
  return true;
}

bool FileClientStorage::saveKlient(int view, const Pk& card) {
  // The slot number hh decides where the card goes, and kod is forced to match it in a copy. A
  // card with kod 1200 and hh 1205 is stored in slot 1205 as code 1205, so callers must have hh
  // right.
  Pk rec = card;
  rec.setKod(rec.hh());
  {
    FlatStoreLockerIfFree lock(FlatLockWrite);
    TypedFile<Pk> f(fileOfView(view));
    f.open();
    // Saving only overwrites an existing slot and never lengthens the file.
    if (rec.hh() < 0 || rec.hh() >= f.count()) return false;
    f.write(rec.hh(), rec);
  }
  markStale(view);
  return true;
}

bool ChGr(int32_t code, int32_t newGroup) {
  Pk card = KlientDir().AttrKS(code);
  // The lookup may answer with a card of another code; that counts as not found and nothing is
  // written.
  if (card.kod() != code) return false;
  card.setGrKod(newGroup);
  // Must precede the save: file mode writes to slot hh, which is set to the client's code here.
  // SQL mode leaves the card as it is.
  clientStorage().keepPositionOnGroupChange(card, code);
  return SaveKlRecord(2, card);
}

bool DeleteKlRecord(int view, int32_t code) {
  if (view == 2) {
    // Clients are not erased but moved to the configured group. If that setting lies outside
    // 101..199, nothing moves and message 233 appears.
    const int32_t del = globals().KodDelGrK;
    if (del >= 101 && del <= 199) return ChGr(code, del);
    ShowMessCode(233);
    return false;
  }
  if (view != 3) return false;
  return clientStorage().deleteGroup(code);
}

bool SqlClientStorage::deleteGroup(int32_t code) {
  DataModClients().DeleteGroupKlient(code);
  // The group buffer is refilled at once here, while file mode only raises a flag.
  KlientDir().StGBufGrSetData();
  return true;
}

bool FileClientStorage::deleteGroup(int32_t code) {
  bool used = false;
  {
    FlatStoreLockerIfFree lock(FlatLockWrite);
    TypedFile<Pk> f(fileTable().klient);
    f.open();
    // The slots below kFirstClient are skipped because they do not hold clients; a file without
    // clients needs no scan. One client in the group is enough to keep it.
    if (f.count() > kFirstClient)
      for (const Pk& c : f.readMany(kFirstClient, f.count() - kFirstClient))
        if (c.GrKod() == code) {
          used = true;
          break;
        }
    // The slot stays in the file and is marked free with kod -1, which is the value addKlient
    // searches for. A slot whose kod differs from the code is not touched.
    if (!used && code > 0 && code < f.count()) {
      Pk g = f.read(code);
      if (g.kod() == code) {
        g.setKod(-1);
        g.setHh(-1);
        f.write(code, g);
        KlientDir().FlagWriteGr = true;
      }
    }
  }
  // The message waits until the block above has ended, so the write lock is released before it is
  // shown.
  if (used) {
    ShowMessCode(233);
    return false;
  }
  return true;
}

std::vector<Pk> LoadKlFromFile(const QString& path) {
  std::vector<Pk> added;
  if (clientStorage().refuseCardFileService()) return added;
  const QFileInfo fi(path);
  // Only the last suffix is replaced: "list.txt" uses "list.ini" and "a.b.txt" uses "a.b.ini" in
  // the same folder.
  const ini::IniFile layout(fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".ini"));
  // Ties a layout section to the setter it feeds, so one loop can read the layout and another can
  // fill the cards.
  struct Field {
    const char* section;
    void (Pk::*set)(const QString&);
    int pos = -1, len = -1;
  };
  Field fields[] = {{"name", &Pk::setName},       {"bank", &Pk::setBank},     {"adress", &Pk::setAdress},
                    {"rs", &Pk::setRs},           {"krs", &Pk::setKrs},       {"bik", &Pk::setBik},
                    {"telefon", &Pk::setTelefon}, {"kpp", &Pk::setKpp},       {"inn", &Pk::setInn},
                    {"okkod01", &Pk::setOkkod01}, {"okkod02", &Pk::setOkkod02}};
  // Surrounding blanks are allowed, but an empty or blank text is not a number and throws as well.
  auto toGroup = [](const QString& t) {
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    if (!ok) throw std::invalid_argument(("'" + t + "' is not a valid integer value").toStdString());
    return v;
  };
  // Holds the layout's defaults, and each line starts from a copy of it. A field with both Pos and
  // Length is always taken from the line, so a blank column replaces the default.
  Pk tmpl;
  for (Field& f : fields) {
    const QString sec = QLatin1String(f.section);
    f.pos = layout.readInteger(sec, QStringLiteral("Pos"), -1);
    f.len = layout.readInteger(sec, QStringLiteral("Length"), -1);
    (tmpl.*f.set)(layout.readString(sec, QStringLiteral("Def"), QString()));
  }
  const int grPos = layout.readInteger(QStringLiteral("GrKod"), QStringLiteral("Pos"), -1);
  const int grLen = layout.readInteger(QStringLiteral("GrKod"), QStringLiteral("Length"), -1);
  const QString grDef = layout.readString(QStringLiteral("GrKod"), QStringLiteral("Def"), QString());
  // A default group that is not a number throws here, before the store is locked or a client is
  // written.
  tmpl.setGrKod(grDef.isEmpty() ? 101 : toGroup(grDef));

  FlatStoreLockerIfFree lock(FlatLockWrite);
  // The clients written before a failure show too.
  struct Stale {
    // A destructor raises the flag, so it happens on a normal return and on an exception alike.
    ~Stale() { KlientDir().FlagWriteKl = true; }
  } stale;
  TypedFile<Pk> f(fileTable().klient);
  f.open();
  padTo(f, kFirstClient);
  QFile text(path);
  if (!text.open(QIODevice::ReadOnly)) return added;
  while (!text.atEnd()) {
    QByteArray raw = text.readLine();
    while (raw.endsWith('\n') || raw.endsWith('\r')) raw.chop(1);
    // CP1251 has one byte per character, so the cut at 255 bytes splits no character and the
    // layout's columns match string positions.
    const QString line = cp::fromCp1251(raw.left(255));
    Pk card = tmpl;
    // Positions count from 1: Pos 11 with Length 5 takes characters 10 to 14 of the string. A Pos
    // below 1 or beyond the end of the line gives an empty text.
    auto part = [&](int pos, int len) { return pos >= 1 ? line.mid(pos - 1, len) : QString(); };
    for (const Field& fl : fields)
      if (fl.pos != -1 && fl.len != -1) (card.*fl.set)(part(fl.pos, fl.len));
    if (grPos != -1 && grLen != -1) card.setGrKod(toGroup(part(grPos, grLen)));
    // Group numbers 2 and 3 are translated to 101 and 102, whether they came from the line or from
    // the default.
    if (card.GrKod() == 2) card.setGrKod(101);
    else if (card.GrKod() == 3) card.setGrKod(102);
    // Each append raises the count, so the imported clients get consecutive codes.
    const int32_t code = static_cast<int32_t>(f.count());
    card.setKod(code);
    card.setHh(code);
    f.append(card);
    added.push_back(card);
  }
  return added;
}

void FileClientStorage::keepPositionOnGroupChange(Pk& card, int32_t code) { card.setHh(code); }
void SqlClientStorage::keepPositionOnGroupChange(Pk&, int32_t) {}
bool FileClientStorage::reloadsGroupsAfterDelete() const { return false; }
bool SqlClientStorage::reloadsGroupsAfterDelete() const { return true; }

// An account without a row yet comes back as shown, since there is nothing to read. An unknown
// view yields the empty card.
Pk SqlClientStorage::reloadKlient(int v, const Pk& shown) {
  Pk fresh = Pk::empty();
  const int kind = v == 1 ? 1 : (v == 2 || v == 5) ? 2 : v == 3 ? 3 : v == 4 ? 4 : 0;
  if (kind == 1 && !KlientDir().HasAccountRow(shown.kod()))
    fresh = shown;  // an account slot not saved yet
  else if (kind)
    DataModClients().SelectOneKlient(kind, shown.kod(), fresh);
  return fresh;
}

Pk FileClientStorage::reloadKlient(int v, const Pk& shown) {
  Pk fresh = Pk::empty();
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Pk> f((v == 1 || v == 4) ? fileTable().bz_pk : fileTable().klient);
  f.open();
  // The code is used directly as the slot number; one outside the file yields the empty card.
  if (shown.kod() >= 0 && shown.kod() < f.count()) fresh = f.read(shown.kod());
  return fresh;
}

}  // namespace lmw
