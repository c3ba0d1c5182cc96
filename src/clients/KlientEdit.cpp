#include "clients/KlientEdit.h"

#include "base/Globals.h"
#include "base/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "store/FileTable.h"
#include "store/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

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
  Pk blank = Pk::empty();
  for (qint64 n = f.count(); n < cards; ++n) {
    blank.setHh(static_cast<int32_t>(n));
    f.append(blank);
  }
}

const StoreFile& fileOfView(int view) {
  return (view == 1 || view == 4) ? fileTable().bz_pk : fileTable().klient;
}

void markStale(int view) {
  TKlientDir& d = KlientDir();
  switch (view) {
    case 1: d.FlagWriteSh = true; break;
    case 2:
    case 5: d.FlagWriteKl = true; break;
    case 3: d.FlagWriteGr = true; break;
    case 4: d.FlagWriteOrg = true; break;
    default: break;
  }
}

}  // namespace

KlAddResult AddKlRecord(int view, int32_t grKod, int shownGroups, Pk& card) {
  const Globals& g = globals();
  if (view == 2 && !(grKod >= 101 && grKod <= 999) && !g.UseTreeK) return KlAddResult::Nothing;
  if (view != 2 && view != 3 && view != 4) return KlAddResult::Nothing;
  if (view == 3 && shownGroups >= kMaxKlGroups) return KlAddResult::TooManyGroups;
  card = Pk::empty();
  card.setKod(0);
  card.setGrKod(view == 2 ? grKod : (view == 3 ? grKod : 0));
  if (view == 2) {
    card.setUserR(KlientDir().RightKl(grKod));
  } else {
    card.setUserR(1);
    card.setOkkod01(QStringLiteral(" "));
    card.setOkkod02(QStringLiteral(" "));
    if (view == 4) card.setBik(QStringLiteral(" "));
  }
  if (g.FlagSQL) {
    TDataMod& dm = DataMod();
    const int kind = kindOfView(view);
    const int32_t code = view == 3 ? dm.GetNewGroupCode() : dm.GetNewKlientCode(kind);
    if (view == 3 && (code < 101 || code > 399)) return KlAddResult::Failed;
    if (code <= 0) return KlAddResult::Failed;
    card.setKod(code);
    card.setHh(code);
    return dm.InsertKlient(kind, card, true) ? KlAddResult::Added : KlAddResult::Failed;
  }
  FlatStoreLockerIfFree lock(FlatLockWrite);
  TypedFile<Pk> f(fileOfView(view));
  f.open();
  int32_t code = -1;
  if (view == 3) {
    padTo(f, 1000);
    const std::vector<Pk> cards = f.readMany(101, 999 - 101 + 1);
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
  if (globals().FlagSQL) {
    DataMod().UpdateKlient(kind, card);
    return DataMod().lastError().isEmpty();
  }
  Pk rec = card;
  rec.setKod(rec.hh());
  {
    FlatStoreLockerIfFree lock(FlatLockWrite);
    TypedFile<Pk> f(fileOfView(view));
    f.open();
    if (rec.hh() < 0 || rec.hh() >= f.count()) return false;
    f.write(rec.hh(), rec);
  }
  markStale(view);
  return true;
}

bool ChGr(int32_t code, int32_t newGroup) {
  Pk card = KlientDir().AttrKS(code);
  if (card.kod() != code) return false;
  card.setGrKod(newGroup);
  if (!globals().FlagSQL) card.setHh(code);
  return SaveKlRecord(2, card);
}

bool DeleteKlRecord(int view, int32_t code) {
  if (view == 2) {
    const int32_t del = globals().KodDelGrK;
    if (del >= 101 && del <= 199) return ChGr(code, del);
    ShowMessCode(233);
    return false;
  }
  if (view != 3) return false;
  if (globals().FlagSQL) {
    DataMod().DeleteGroupKlient(code);
    KlientDir().StGBufGrSetData();
    return true;
  }
  bool used = false;
  {
    FlatStoreLockerIfFree lock(FlatLockWrite);
    TypedFile<Pk> f(fileTable().klient);
    f.open();
    if (f.count() > kFirstClient)
      for (const Pk& c : f.readMany(kFirstClient, f.count() - kFirstClient))
        if (c.GrKod() == code) {
          used = true;
          break;
        }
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
  if (used) {
    ShowMessCode(233);
    return false;
  }
  return true;
}

}  // namespace lmw
