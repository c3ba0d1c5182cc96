#include "clients/KlNew.h"

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "store/FileTable.h"
#include "store/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {
void apply(Pk& r, const TKlNewCard& c) {
  r.setName(c.Text[0].left(100));
  r.setFullName(c.Text[1].left(100));
  r.setAdress(c.Text[2].left(100));
  r.setTelefon(c.Text[3].left(50));
  r.setEmail(c.Text[4].left(50));
  r.setOkkod01(c.Text[5].left(100));
  r.setOkkod02(c.Text[6].left(100));
  r.setTTCode(c.TTCode);
}
}  // namespace

TKlNewCard KlNewCardOf(const Pk& kl) {
  TKlNewCard c;
  c.Text = {kl.name(), kl.FullName(), kl.adress(), kl.telefon(), kl.email(), kl.okkod01(), kl.okkod02()};
  c.TTCode = kl.TTCode();
  return c;
}

bool SaveKlNewCard(int32_t kod, const TKlNewCard& card) {
  if (kod <= 1000) return false;
  if (globals().FlagSQL) {
    TDataMod& dm = DataMod();
    const int errors = dm.errorCount();
    Pk r;
    dm.SelectOneKlient(2, kod, r);
    if (dm.errorCount() != errors || r.kod() != kod) return false;
    apply(r, card);
    dm.UpdateKlient(2, r);
    if (dm.errorCount() != errors) return false;
  } else {
    FlatStoreLockerIfFree lock(FlatLockWrite);
    TypedFile<Pk> f(fileTable().klient);
    f.open();
    if (kod >= f.count()) return false;
    Pk r = f.read(kod);
    if (r.kod() != kod) return false;
    apply(r, card);
    f.write(kod, r);
  }
  KlientDir().FlagWriteKl = true;  // the buffers reload
  return true;
}

}  // namespace lmw
