/*
 * Keeps operators and access templates in one vector and answers the login and the rights checks
 * from it. Connect copies the matched operator's code, group and rights text to the globals.
 * IsRight and IsDopRight find the entry again by that code and so see later edits, while the
 * IsAccessR group reads the text copied at login. The editing methods pass their changes to the
 * installed storage, and a password still held as text is turned into its digest in memory only
 * after that call returns.
 */
#include "model/journals/OperList.h"

#include <cstdlib>
#include <exception>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/text/StrUtils.h"
#include "model/clients/KlientLookup.h"
#include "store/records/RecordsClient.h"

namespace lmw {

namespace {

TOperStorage* g_storage = nullptr;
UserRightKlLookup g_userRightKl;

constexpr int kMaxName = 20;

bool deny(bool FVideo) {
  if (FVideo) ShowMessCode(201);
  return false;
}

// Positions count from 1, as in the rights text. A position outside the text reads as not granted,
// so a short or empty text denies.
bool charIsOne(const QString& s, int pos) { return pos >= 1 && pos <= s.size() && s[pos - 1] == QLatin1Char('1'); }

// Absolute values are compared because DelOper negates the code but not the group: a deleted
// template with code -7 and group 7 is still a template. Code 0 is excluded, or the first operator
// with group 0 would count as one.
bool isTemplate(const TProt& r) {
  const int64_t kod = r.Kod(), gr = r.Gr();
  return kod != 0 && std::llabs(gr) == std::llabs(kod);
}

// A legacy password, once saved, is held as the digest that was stored.
void settleDigest(TOperStored& e) {
  // The flag guards against hashing twice: once it is cleared, PassW holds a digest, and a digest
  // of that would match no typed password.
  if (!e.legacy) return;
  e.rec.setPassW(HashMD5Hex(e.rec.PassW(), 20));
  e.legacy = false;
}

}  // namespace

QString NewOperDopUR() {
  QString s(255, QLatin1Char('1'));
  for (int pos = 202; pos <= 205; ++pos) s[pos - 1] = QLatin1Char('0');
  return s;
}

void setOperStorage(TOperStorage* s) { g_storage = s; }
TOperStorage* operStorage() { return g_storage; }
void setUserRightKlLookup(UserRightKlLookup f) { g_userRightKl = std::move(f); }

TProt FirstOperRecord(const QString& initialPassword) {
  TProt r;
  r.setSec(255);
  r.setName(QStringLiteral("Master"));
  r.setPassW(HashMD5Hex(initialPassword, 20));
  r.setUserRight(0xFFFFFFFFu);
  r.setDopUR(QString(255, QLatin1Char('1')));
  return r;
}

bool IsPassWDigest(const QString& passW) {
  if (passW.size() != 20) return false;
  for (QChar c : passW)
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
      return false;
  return true;
}

void TOperList::SetData() {
  if (!g_storage) return;
  g_storage->Load(items_);
}

// The index is not checked, so it must lie in 0..Count()-1.
bool TOperList::PassWMatches(int i, const QString& typed) const {
  const TOperStored& e = items_[static_cast<size_t>(i)];
  if (e.legacy) return e.rec.PassW() == typed;
  return e.rec.PassW() == HashMD5Hex(typed, 20);
}

bool TOperList::Connect(const QString& Name, const QString& PassWord) {
  if (Name.size() > kMaxName) return false;
  for (int i = 0; i < Count(); ++i) {
    const TProt& r = items_[static_cast<size_t>(i)].rec;
    // Deleted entries (negative codes), codes above 255 and templates cannot log in. A wrong
    // password only moves the scan on, so two operators with the same name are told apart by their
    // passwords.
    if (r.Name() != Name || r.Kod() < 0 || r.Kod() > 255 || isTemplate(r) || !PassWMatches(i, PassWord)) continue;
    Globals& g = globals();
    g.CurOperName = r.Name();
    g.CurOperCode = r.Kod();
    g.CurOperGr = r.Gr();
    g.CurOperDopUR = r.DopUR();
    // A password of the older file form is in effect kept in clear: the
    // first login that proves it replaces it by its digest. A store that
    // cannot be written (read-only media) keeps it until a later login.
    if (items_[static_cast<size_t>(i)].legacy && !g.FlagCD) {
      try {
        save(i);
      } catch (const std::exception&) {
      }
    }
    return true;
  }
  return false;
}

bool TOperList::InsOper(const QString& Name, const QString& Pass) {
  if (!IsRight(kAdminRight, true)) return false;
  TProt r;
  // The code is taken before the entry is appended, so it equals the new index: with 5 entries the
  // next one gets code 5 at index 5. DelOper keeps its entries in the vector, so their codes are
  // not handed out again.
  r.setKod(Count());
  r.setName(Name.left(kMaxName));
  r.setPassW(HashMD5Hex(Pass, 20));
  r.setUserRight(kNewOperRight);
  r.setDopUR(NewOperDopUR());
  items_.push_back({r, false});
  save(Count() - 1);
  return true;
}

bool TOperList::InsGrup(const QString& Name) {
  if (!IsRight(kAdminRight, true)) return false;
  TProt r;
  r.setKod(Count());
  // A group equal to the code is what makes the entry a template. No password is set, as Connect
  // skips templates.
  r.setGr(Count());
  r.setName(Name.left(kMaxName));
  r.setUserRight(kNewOperRight);
  r.setDopUR(NewOperDopUR());
  items_.push_back({r, false});
  save(Count() - 1);
  return true;
}

void TOperList::DelOper(int32_t Code) {
  if (!IsRight(kAdminRight, true)) return;
  for (int i = 1; i < Count(); ++i) {
    TOperStored& e = items_[static_cast<size_t>(i)];
    if (e.rec.Kod() != Code) continue;
    // The same negation deletes and restores: 7 becomes -7, and a call with -7 finds that entry
    // and makes it 7 again. It comes before Deleted, which expects the new code in the entry and
    // the old one as its argument.
    e.rec.setKod(-Code);
    if (!g_storage) return;
    g_storage->Deleted(items_, i, Code);
    settleDigest(e);  // the entry was saved with its digest
    return;
  }
}

bool TOperList::ChOper(const TProt& NewRec) {
  for (int i = 0; i < Count(); ++i) {
    TOperStored& e = items_[static_cast<size_t>(i)];
    if (e.rec.Kod() != NewRec.Kod()) continue;
    // An unchanged password of the older form stays one until it is saved.
    e.legacy = e.legacy && NewRec.PassW() == e.rec.PassW();
    // Replaced only after the comparison above, which needs the old password. The entry is found
    // by code, so this method cannot change a code.
    e.rec = NewRec;
    save(i);
    return true;
  }
  return false;
}

void TOperList::SaveGrup() {
  save(-1);
  for (int t = 1; t < Count(); ++t) {
    const TProt& grup = items_[static_cast<size_t>(t)].rec;
    if (!isTemplate(grup)) continue;
    for (int i = 1; i < Count(); ++i) {
      TProt& m = items_[static_cast<size_t>(i)].rec;
      // Templates are skipped so that none overwrites another. The group is compared with the
      // signed code, so a deleted template (code -7) no longer matches members of group 7 and
      // passes nothing on.
      if (isTemplate(m) || m.Gr() != grup.Kod()) continue;
      m.setUserRight(grup.UserRight());
      m.setDopUR(grup.DopUR());
    }
  }
  save(-1);
}

void TOperList::save(int index) {
  if (!g_storage) return;
  // Save comes before the digests are settled. If it throws, the entries keep their text passwords
  // and their mark, and a later save can try again.
  g_storage->Save(items_, index);
  // What was saved now holds the digest (the storage wrote it so).
  for (int i = 0; i < Count(); ++i)
    if (index < 0 || i == index) settleDigest(items_[static_cast<size_t>(i)]);
}

// Deleted operators are still found by their former positive code, so old documents can show the
// name. A negative n matches nothing and gives "?".
QString TOperList::StOperName(int32_t n) const {
  for (const TOperStored& e : items_)
    if (std::llabs(static_cast<int64_t>(e.rec.Kod())) == n) return e.rec.Name();
  return QStringLiteral("?");
}

QString TOperList::GetOperName(int index) const {
  if (index < 0 || index >= Count()) return QStringLiteral("?");
  return items_[static_cast<size_t>(index)].rec.Name();
}

// Returns a pointer into the vector, valid only until entries are added or cleared. A deleted
// operator's negated code no longer matches, so the rights checks then deny.
const TOperStored* TOperList::current() const {
  for (const TOperStored& e : items_)
    if (e.rec.Kod() == globals().CurOperCode) return &e;
  return nullptr;
}

// When Right holds several bits, one of them is enough.
bool TOperList::IsRight(uint32_t Right, bool FVideo) const {
  const TOperStored* e = current();
  return (e && (e->rec.UserRight() & Right) != 0) || deny(FVideo);
}

uint32_t TOperList::OperRight() const {
  const TOperStored* e = current();
  return e ? e->rec.UserRight() : 0;
}

bool TOperList::IsDopRight(int32_t Right, bool FVideo) const {
  const TOperStored* e = current();
  // A position at or beyond the text's end denies.
  return (e && Right >= 1 && e->rec.DopUR().size() > Right && charIsOne(e->rec.DopUR(), Right)) || deny(FVideo);
}

QString TOperList::OperDopRight() const {
  const TOperStored* e = current();
  return e ? e->rec.DopUR() : QString();
}

bool TOperList::IsAccessR(int32_t RightSK, int32_t CodeKl, bool FVideo) const {
  const Globals& g = globals();
  if (!g.FlagVideoS) return true;
  if (g.ProtectKl && CodeKl > 100) return IsUserRightKl(CodeKl) || deny(FVideo);
  // Bits 0..4 of RightSK stand for positions 201..205, and one granted group is enough: RightSK 4
  // tests position 203. A mask with none of these bits is denied.
  for (int k = 0; k < 5; ++k)
    if ((RightSK & (1 << k)) && charIsOne(g.CurOperDopUR, 201 + k)) return true;
  return deny(FVideo);
}

bool TOperList::IsAccessR2(int32_t RightSK, bool FVideo) const {
  const Globals& g = globals();
  if (!g.FlagVideoS) return true;
  if ((RightSK & 32) && charIsOne(g.CurOperDopUR, 206)) return true;
  if ((RightSK & 64) && charIsOne(g.CurOperDopUR, 207)) return true;
  return deny(FVideo);
}

bool TOperList::IsAllAccessR() const {
  const Globals& g = globals();
  if (!g.FlagVideoS) return true;
  // Unlike IsAccessR, all five groups must be granted here.
  for (int pos = 201; pos <= 205; ++pos)
    if (!charIsOne(g.CurOperDopUR, pos)) return false;
  return true;
}

bool TOperList::IsAccessKl(int32_t CodeKl, bool FVideo) const {
  if (!globals().FlagVideoS) return true;
  Pk card;
  AttrKS(CodeKl, card);
  return IsAccessR(card.UserR(), CodeKl, FVideo);
}

TOperList& operList() {
  static TOperList list;
  return list;
}

bool IsUserRightKl(int32_t CodeKl) {
  const Globals& g = globals();
  if (!g.FlagVideoS || !g.ProtectKl || operList().IsRight(kAdminRight, false)) return true;
  // Rows are kept per group, so a client's code is replaced by its group's before the lookup.
  // Without a client source the code becomes -1.
  if (CodeKl > 1000) CodeKl = klientSource() ? klientSource()->GrupKl(CodeKl) : -1;
  return g_userRightKl && g_userRightKl(CodeKl, g.CurOperCode);
}

}  // namespace lmw
