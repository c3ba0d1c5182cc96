/*
 * Drives one directory window that shows accounts, clients, client groups or own organisations,
 * depending on VideoType. SetVideoType chooses the kind and its titles, then Show fills Rows from
 * the matching directory buffer, sorts them and places Current; Expand, Collapse and NoGroups move
 * between kinds by repeating these two steps. Marks live either in the rows or in program-wide
 * lists keyed by client code, and IsMarked knows which applies. Select publishes the chosen record
 * and the marked codes for the rest of the program. The storage variants at the end read and write
 * the window settings in the database or the options file.
 */
#include "clients/KlientView.h"
#include "clients/ClientStorageImpl.h"

#include <algorithm>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "clients/KlientEdit.h"
#include "db/dm/Options.h"
#include "store/records/RecordsGoods.h"
#include "store/FileTable.h"
#include "model/clients/KlientLookup.h"
#include "common/Signals.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"

namespace lmw {

// One set for the whole program, so the accounts chosen in a window outlive it. Select refills it
// and Exit empties it.
TMarkedShSet& MarkedShSet() {
  static TMarkedShSet s;
  return s;
}
QString& MarkedShText() {
  static QString s;
  return s;
}
QString& MarkedGrText() {
  static QString s;
  return s;
}

namespace {

QString klientViewRtrim(QString s) {
  while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
  return s;
}

std::set<QString>& clientMarks(bool listNot) { return listNot ? ExcludedKlList() : MarkedKlList(); }

void toggle(std::set<QString>& l, const QString& k) {
  // erase gives the number of entries removed, so 0 means the key was absent and has to go in.
  if (!l.erase(k)) l.insert(k);
}

// Letters, digits and the few signs a name search takes.
bool nameSearchChar(QChar c) {
  const ushort u = c.unicode();
  if (c.isDigit() && u < 128) return true;
  if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return true;
  if (u >= 0x0410 && u <= 0x044F) return true;  // А..я, without Ё and ё
  return QStringLiteral("\" (),-./").contains(c);
}

}  // namespace

TKlientView::TKlientView(TKlientDir& dir) : dir_(dir) { SelRec = Pk::empty(); }

// Type 2 takes the group name for its caption from GrKod, so GrKod must be set before the call.
// The rows are not touched until Show runs. An unknown type keeps the former titles.
void TKlientView::SetVideoType(int NewT, bool FRep) {
  VideoType = NewT;
  FlagRep = FRep;
  FlagVDoc = false;
  switch (NewT) {
    case 1:
      StTitul = QStringLiteral("Наименование учетного счета");
      Caption = QStringLiteral("Учетные счета");
      break;
    case 2:
      StTitul = QStringLiteral("Наименование клиента");
      Caption = QStringLiteral("Клиенты / ") + dir_.NameKS(GrKod);
      break;
    case 3:
      StTitul = QStringLiteral("Наименование группы клиентов");
      Caption = QStringLiteral("Клиенты");
      break;
    case 4:
      StTitul = QStringLiteral("Наименование организации");
      Caption = QStringLiteral("Свои организации");
      break;
    case 5:
      StTitul = QStringLiteral("Наименование клиента");
      Caption = QStringLiteral("Клиенты / полный список");
      break;
    default: break;
  }
}

void TKlientView::SetVideoTypeVDoc() {
  VideoType = 1;
  FlagRep = false;
  // With this flag Select takes an account without the access checks. SetVideoType turns it off
  // again.
  FlagVDoc = true;
  StTitul = QStringLiteral("Наименование учетного счета");
  Caption = QStringLiteral("Учетные счета");
}

// A group in the group list can always be opened; inside a group a further step down exists only
// when groups form a tree.
bool TKlientView::canExpand() const { return VideoType == 3 || (VideoType == 2 && globals().UseTreeK); }

void TKlientView::Show() {
  SelRec.setKod(-1);
  FlagEdit = false;
  ClearFind();
  // Marks held in the rows are lost here, while those held by code in the program-wide lists
  // survive the reload.
  Rows.clear();
  Current = 0;
  const bool net = globals().FlagNetWork;
  TStGCollect* buf = nullptr;
  switch (VideoType) {
    case 1:
      // The buffer is read again only when something was written, or each time on a network, where
      // another station may have changed the data. The other kinds follow the same rule with their
      // own flag.
      if (dir_.FlagWriteSh || net) dir_.StGBufShSetData();
      buf = &dir_.StGBufSh;
      break;
    case 2:
    case 5:
      if (dir_.FlagWriteKl || net) dir_.StGBufKlSetData();
      buf = &dir_.StGBufKl;
      break;
    case 3:
      if (dir_.FlagWriteGr || net) dir_.StGBufGrSetData();
      buf = &dir_.StGBufGr;
      break;
    case 4:
      if (dir_.FlagWriteOrg || net) dir_.StGBufOrgSetData();
      buf = &dir_.StGBufOrg;
      break;
    default: return;
  }
  const int32_t delGr = globals().KodDelGrK;
  for (int i = 0; i < buf->Count(); ++i) {
    const TKlElemOpt* e = buf->As<TKlElemOpt>(i);
    // A GrKod of -1 means no group filter, so clients of all groups are shown.
    if (VideoType == 2 && GrKod != -1 && e->Gr != GrKod) continue;
    if (VideoType == 5 && HideDeleted && delGr > 100 && e->Gr == delGr) continue;
    Rows.push_back(TKlElem::Create02(*e));
  }
  // Done before the sort, so that the added slots land in their proper places.
  if (VideoType == 1) clientStorage().addMissingAccountSlots(Rows);
  Sort();
  // Current is a row index, so the search must wait until the sort is done. If the code is not
  // there, Current stays on the first row.
  if (SelectCode >= 0) FindCode(SelectCode);
}

// True when a belongs strictly below b, and false for equals, which a comparison used for sorting
// must guarantee.
bool TKlientView::After(const TKlElem& a, const TKlElem& b) const {
  if (CBoxLiter) {
    auto key = [this](const TKlElem& e) {
      QString name = e.kl.name();
      // A blank name is treated as "я", which sends unnamed entries to the end of the list.
      if (klientViewRtrim(name).isEmpty()) name = QStringLiteral("я");
      // Padded to three digits because the key is compared as text: "007 " comes before "012 ",
      // while a bare 7 would come after 12.
      if (CBoxMen) name = QStringLiteral("%1 ").arg(e.kl.MCode(), 3, 10, QLatin1Char('0')) + name;
      if (CBoxLiterR) name = name.toUpper();
      // Windows-1251 byte order: Cyrillic after Latin, "я" last.
      return cp::toCp1251(name);
    };
    const QByteArray ka = key(a), kb = key(b);
    // Compared as unsigned bytes, since where char is signed the Cyrillic codes above 127 would be
    // negative and sort before Latin. The two keys are swapped because the question is whether b
    // comes before a.
    return std::lexicographical_compare(kb.begin(), kb.end(), ka.begin(), ka.end(),
                                        [](char x, char y) { return uint8_t(x) < uint8_t(y); });
  }
  if (CBoxMen && a.kl.MCode() != b.kl.MCode()) return a.kl.MCode() > b.kl.MCode();
  return a.kl.kod() > b.kl.kod();
}

void TKlientView::Sort() {
  // The arguments are swapped: a goes before b exactly when b is After a. Equal rows keep the
  // order of the buffer.
  std::stable_sort(Rows.begin(), Rows.end(), [this](const TKlElem& a, const TKlElem& b) { return After(b, a); });
}

bool TKlientView::IsMarked(int row) const {
  if (row < 0 || row >= static_cast<int>(Rows.size())) return false;
  const TKlElem& e = Rows[static_cast<size_t>(row)];
  const QString k = QString::number(e.kl.kod());
  // In the client lists marks are looked up by code, so a mark set in one group still shows in the
  // full list. Groups do this only while exceptions are being picked; otherwise the row's own flag
  // counts.
  if (VideoType == 2 || VideoType == 5) return clientMarks(FlagListNot).count(k) > 0;
  if (VideoType == 3 && FlagListNot) return ExcludedKlList().count(k) > 0;
  return e.FSel;
}

QString TKlientView::CellText(int col, int row) const {
  const TKlElem& e = Rows[static_cast<size_t>(row)];
  switch (col) {
    case 0: return QStringLiteral("%1").arg(row + 1, 3) + (IsMarked(row) ? QStringLiteral(" *>") : QString());
    case 1:
      // The cut to 103 leaves 3 signs for "<< " and 100 of the name, so the closing " >>" always
      // fits within 106.
      if (e.FGrup) return (QStringLiteral("<< ") + e.kl.name()).left(103).append(QStringLiteral(" >>")).left(106);
      return e.kl.name();
    // Own organisations are shown by a number 100 below their code: code 103 appears as 3.
    // KeyPress searches by the shown number too.
    case 2: return QStringLiteral("%1").arg(VideoType == 4 ? e.kl.kod() - 100 : e.kl.kod(), 5);
    case 3:
      if (globals().UseMark && (e.kl.FlagDoc() & 128)) return QStringLiteral("Подкл.к ЭДО");
      if (globals().ConfigCode == QLatin1String("Brosk")) return NameOrg(e.kl.OrgCode() - 100);
      return QString();
    default: return QString();
  }
}

int TKlientView::ColCount() const {
  if (VideoType == 1 && globals().ConfigCode == QLatin1String("Brosk")) return 4;
  if (VideoType == 2 && globals().UseMark) return 4;
  return 3;
}

bool TKlientView::ChGr(int32_t NewGr) {
  if (Current < 0 || Current >= static_cast<int>(Rows.size())) return false;
  // The qualifier reaches the free function, which the member of the same name would otherwise
  // hide.
  if (!lmw::ChGr(Rows[size_t(Current)].kl.kod(), NewGr)) return false;
  Rows.clear();
  // Read again at once, because the moved client may no longer belong to the group on show.
  dir_.StGBufKlSetData();
  for (int i = 0; i < dir_.StGBufKl.Count(); ++i) {
    const TKlElemOpt* e = dir_.StGBufKl.As<TKlElemOpt>(i);
    if (GrKod == -1 || e->Gr == GrKod) Rows.push_back(TKlElem::Create02(*e));
  }
  Sort();
  // If the last row of five left the list, Current goes from 4 to 3. An emptied list would give
  // -1, which the next line turns into 0.
  Current = std::min(Current, static_cast<int>(Rows.size()) - 1);
  if (Current < 0) Current = 0;
  return true;
}

QString TKlientView::Heading(int col) const {
  if (col == 0) return QStringLiteral("  N");
  if (col == 3) return VideoType == 1 ? QStringLiteral("Организация") : QStringLiteral("ЭДО");
  // While a search runs, its text stands in the heading of the column searched, in place of the
  // title.
  if (!StFind.isEmpty() && col == findCol_) return StFind;
  return col == 1 ? StTitul : QStringLiteral("Код");
}

// Current moves only on a hit; a miss gives -1 and leaves the cursor where it was.
int TKlientView::FindCode(int32_t Kod) {
  for (size_t i = 0; i < Rows.size(); ++i)
    if (Rows[i].kl.kod() == Kod) return Current = static_cast<int>(i);
  return -1;
}

// True means the key is dealt with, false that no row matches the longer text. Only the name and
// code columns are searched.
bool TKlientView::KeyPress(int col, QChar ch) {
  if (col != 1 && col != 2) return true;
  // A search begun in the other column is not carried over.
  if (findCol_ != col) StFind.clear();
  QString s = StFind;
  if (ch == QChar(8)) {
    s.chop(1);
  } else if (col == 1 ? nameSearchChar(ch) : (ch.isDigit() && ch.unicode() < 128)) {
    s += ch;
  } else {
    // A character the column does not take ends the search, since the empty text leads to
    // ClearFind below.
    s.clear();
  }
  if (s.isEmpty()) {
    ClearFind();
    return true;
  }
  const QString up = s.toUpper();
  // Each key searches from the top, so the first matching row is chosen whatever the cursor
  // position.
  for (size_t i = 0; i < Rows.size(); ++i) {
    const TKlElem& e = Rows[i];
    bool hit;
    if (col == 1) {
      const QString name = e.kl.name().toUpper();
      hit = CBoxFMode ? name.contains(up) : name.startsWith(up);
    } else {
      hit = QString::number(VideoType == 4 ? e.kl.kod() - 100 : e.kl.kod()).startsWith(s);
    }
    if (hit) {
      Current = static_cast<int>(i);
      // The text is stored only on a hit, so a key without a match is dropped: if "AB" is found
      // and "ABX" is not, the search stays at "AB".
      StFind = s;
      findCol_ = col;
      return true;
    }
  }
  // A first key that finds nothing is passed over in silence; the signal comes only when a search
  // was already under way.
  if (!StFind.isEmpty()) SignalFindError();
  return false;
}

bool TKlientView::FindNext() {
  // Repeating makes sense only for a name search that looks anywhere in the name. It goes on below
  // the cursor and does not wrap round to the top.
  if (!CBoxFMode || findCol_ != 1) return false;
  const QString up = StFind.toUpper();
  for (size_t i = static_cast<size_t>(Current) + 1; i < Rows.size(); ++i)
    if (Rows[i].kl.name().toUpper().contains(up)) {
      Current = static_cast<int>(i);
      return true;
    }
  if (!StFind.isEmpty()) SignalFindError();
  return false;
}

bool TKlientView::accessOk(const TKlElem& e, bool withReport) const {
  if (!operList().IsAccessR(e.kl.UserR(), e.kl.kod(), true)) return false;
  // The second check is made only for a report, on top of the ordinary one.
  return !withReport || operList().IsAccessR2(e.kl.UserR(), true);
}

bool TKlientView::Select() {
  if (FlagEdit || Current < 0 || Current >= static_cast<int>(Rows.size())) return false;
  const TKlElem& e = Rows[static_cast<size_t>(Current)];
  if (!FlagVDoc && !accessOk(e, FlagRep)) return false;
  SelRec = e.kl;
  // Collects the codes in row order, so marked rows 3 and 12 give "3;12;", and no marks give an
  // empty text.
  auto marked = [this](bool onlyAccounts) {
    QString text;
    for (size_t i = 0; i < Rows.size(); ++i) {
      if (!IsMarked(static_cast<int>(i))) continue;
      const int32_t k = Rows[i].kl.kod();
      text += QString::number(k) + QLatin1Char(';');
      // The set takes only the account codes 0 to 100; the text takes every marked code.
      if (onlyAccounts && k >= 0 && k < 101) MarkedShSet().add(k);
    }
    return text;
  };
  if (VideoType == 1) {
    // Emptied first, or accounts unmarked since the last choice would remain in the set.
    MarkedShSet().clear();
    MarkedShText() = marked(true);
  }
  // While exceptions are being picked the marks mean the opposite, so the text of chosen groups is
  // left alone.
  if (VideoType == 3 && !FlagListNot) MarkedGrText() = marked(false);
  return true;
}

void TKlientView::Exit() {
  // A code of -1 tells the caller that nothing was chosen.
  SelRec.setKod(-1);
  if (VideoType == 1) MarkedShSet().clear();
  if (VideoType == 3) MarkedGrText().clear();
}

bool TKlientView::Expand() {
  if (FlagEdit || !canExpand() || Current < 0 || Current >= static_cast<int>(Rows.size())) return false;
  const TKlElem& e = Rows[static_cast<size_t>(Current)];
  if (!operList().IsAccessR(e.kl.UserR(), e.kl.kod(), true)) return false;
  // The code is taken before Show, which empties Rows and leaves e dangling. It also has to
  // precede SetVideoType, which puts the group's name in the caption.
  GrKod = e.kl.kod();
  SetVideoType(2, FlagRep);
  Show();
  return true;
}

void TKlientView::Collapse() {
  if (FlagEdit || VideoType != 2) return;
  const int32_t from = GrKod;
  // Goes up to the parent of the group on show; a negative code means there is none, and the list
  // of groups returns.
  GrKod = dir_.FindGrupKl(GrKod);
  SetVideoType(GrKod < 0 ? 3 : 2, FlagRep);
  Show();
  // Show resets Current, so the cursor is put back afterwards on the group just left.
  FindCode(from);
}

void TKlientView::NoGroups() {
  GrKod = -1;
  // Switches back and forth: from a group or the group list to the full client list, and from
  // there to the groups.
  SetVideoType(VideoType == 2 || VideoType == 3 ? 5 : 3, FlagRep);
  Show();
}

void TKlientView::Mark() {
  if (Current < 0 || Current >= static_cast<int>(Rows.size())) return;
  TKlElem& e = Rows[static_cast<size_t>(Current)];
  const QString k = QString::number(e.kl.kod());
  if (VideoType == 2 || VideoType == 5) toggle(clientMarks(FlagListNot), k);
  else if (VideoType == 3 && FlagListNot) toggle(ExcludedKlList(), k);
  else if (VideoType == 1 || VideoType == 3) e.FSel = !e.FSel;
}

void TKlientView::MarkAll() {
  for (TKlElem& e : Rows) {
    // An insert and not a toggle, so a group already excepted stays excepted.
    if (VideoType == 3 && FlagListNot) ExcludedKlList().insert(QString::number(e.kl.kod()));
    else e.FSel = true;
  }
}

void TKlientView::MarkInvert() {
  for (TKlElem& e : Rows) {
    if (VideoType == 3 && FlagListNot) toggle(ExcludedKlList(), QString::number(e.kl.kod()));
    else e.FSel = !e.FSel;
  }
}

void TKlientView::ClearMarks() { clientMarks(FlagListNot).clear(); }


KlientBoxes& klientBoxes() {
  static KlientBoxes b;
  return b;
}

void RestoreKlientBoxes() {
  const Globals& g = globals();
  KlientBoxes& b = klientBoxes();
  // Settings of an operator served before must not show through when the new section has no
  // values.
  b = {};
  const QString sec = QStringLiteral("FormKlient_") + QString::number(g.CurOperCode);
  try {
    clientStorage().readKlientBoxes(sec, b);
  } catch (...) {
    b = {};  // the operator is never disturbed by the settings
  }
}

void FileClientStorage::addMissingAccountSlots(std::vector<TKlElem>&) {}

// Every account slot 0..100 is there to be named, as in the accounts file; a
// new database holds no rows for them until they are saved.
void SqlClientStorage::addMissingAccountSlots(std::vector<TKlElem>& rows) {
  // Notes the account codes that already have a row, so that only the gaps are filled and no slot
  // appears twice.
  std::vector<bool> shown(kAccountSlots, false);
  for (const TKlElem& r : rows)
    if (r.kl.kod() >= 0 && r.kl.kod() < kAccountSlots) shown[size_t(r.kl.kod())] = true;
  for (int code = 0; code < kAccountSlots; ++code) {
    if (shown[size_t(code)]) continue;
    Pk slot = Pk::empty();
    slot.setKod(code);
    slot.setHh(code);
    // The first access class, as the accounts file's slots have: without it
    // a slot named and saved is refused to every operator's picker.
    slot.setUserR(1);
    rows.push_back(TKlElem::Create(slot));
  }
}

void SqlClientStorage::readKlientBoxes(const QString& sec, KlientBoxes& b) {
  auto& dm = DataModOptions();
  // The reads have a transaction of their own, which is committed on both ways out. The exception
  // is passed on so that RestoreKlientBoxes can fall back to the defaults.
  dm.StartR11();
  try {
    b.liter = dm.OptIniReadBool(sec, QStringLiteral("CBoxLiter"), false);
    b.literR = dm.OptIniReadBool(sec, QStringLiteral("CBoxLiterR"), false);
  } catch (...) {
    dm.CommitR11();
    throw;
  }
  dm.CommitR11();
}

void FileClientStorage::readKlientBoxes(const QString& sec, KlientBoxes& b) {
  // Without an options file b is left as it came, which for RestoreKlientBoxes means the defaults.
  if (const auto& ini = fileTable().iniOptions.ini) {
    b.liter = ini->readBool(sec, QStringLiteral("CBoxLiter"), false);
    b.literR = ini->readBool(sec, QStringLiteral("CBoxLiterR"), false);
  }
}

void SqlClientStorage::writeOptBools(const QString& sec, const std::vector<std::pair<QString, bool>>& values) {
  for (const auto& [k, v] : values) DataModOptions().OptIniWriteBool(sec, k, v);
}

void FileClientStorage::writeOptBools(const QString& sec, const std::vector<std::pair<QString, bool>>& values) {
  if (const auto& ini = fileTable().iniOptions.ini)
    for (const auto& [k, v] : values) ini->writeBool(sec, k, v);
}

int SqlClientStorage::readWinOpt(const QString& sec, const QString& key, int def) {
  return DataModOptions().OptIniReadInteger(sec, key, def);
}

int FileClientStorage::readWinOpt(const QString& sec, const QString& key, int def) {
  if (const auto& ini = fileTable().iniOptions.ini) return ini->readInteger(sec, key, def);
  // Without an options file the caller's default is the answer, just as for a missing key.
  return def;
}

void SqlClientStorage::writeWinOpt(const QString& sec, const QString& key, int value) {
  DataModOptions().OptIniWriteInteger(sec, key, value);
}

void FileClientStorage::writeWinOpt(const QString& sec, const QString& key, int value) {
  if (const auto& ini = fileTable().iniOptions.ini) ini->writeInteger(sec, key, value);
}

// The reads ran in their own transaction; ended, the next load sees newer values.
void SqlClientStorage::endWinOptReads() {
  DataModOptions().guardedVoid("LoadSize", [] {
    // Committed only when active: if no read has opened the transaction, there is nothing to end.
    if (DataModOptions().TransR11.active()) DataModOptions().TransR11.commit();
  });
}

void FileClientStorage::endWinOptReads() {}

void FileClientStorage::showLastError() {}
void SqlClientStorage::showLastError() { DataModOptions().ShowLastError(); }

}  // namespace lmw
