/*
 * Carries a document from the editor to its kind's storage and back, through traits K bound at
 * compile time. A click passes the operator block and the reasons, takes the write lock, then runs
 * Save and Accept; Save writes through writeHere or the storage's own rewriting, Accept through
 * the storage's Post. The header that K::head gives is the state they share: F1 turns the next
 * posting into a cancel, F2 marks the document as written, and a failed write takes F2 back.
 * Autosave runs beside this on its own pair of files.
 */
#pragma once
// The members of TDocKind; included by the editor's own .cpp, which names
// the instantiation once (template class TDocKind<D, K>;).
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/AccessChecks.h"
#include "common/logs/EventLog.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "docs/DocAutoSave.h"
#include "docs/DocDialogs.h"
#include "docs/DocFilterIni.h"
#include "docs/DocHeaderFile.h"
#include "docs/kind/DocKind.h"
#include "docs/kind/DocKindStorage.h"
#include "docs/DocSaveReport.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"
#include "shell/operators/OperRights.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

// What most kinds' traits have alike: one autosave pair for the program (no
// window name in the file names), written in place, nothing reset after a
// restore.
struct DocKindDefaults {
  static constexpr const char* kPerWindowHeader = nullptr;
  static constexpr const char* kPerWindowLines = nullptr;
  static constexpr bool kReplaceWhole = false;
  template <class D>
  static void afterAutoSaveRead(D&) {}
  // An edited document is a new unsaved, unposted copy.
  template <class H>
  static void unmark(H& z) {
    // F1 or F2 left set would make SaveDocument refuse the edited document as needing no save, and
    // F1 would turn its next posting into a cancel.
    z.setF1(false);
    z.setF2(false);
    z.setF3(false);
    z.setF4(false);
  }
  template <class D>
  static void beforeSave(D&) {}
  template <class D>
  static bool mayPost(D&) {
    return true;
  }
  // The acts (docs/kind/DocAct.h): the help page, and what a document
  // found resets.
  static constexpr int32_t kHelpIndex = 11;
  template <class D>
  static void afterFind(D&) {}
};

// The autosave pair's entries of the file table.
template <StoreFile FileTable::*HeaderFile, StoreFile FileTable::*LineFile>
struct DocAutoSaveFiles {
  static const StoreFile& autoSaveHeader() { return fileTable().*HeaderFile; }
  static const StoreFile& autoSaveLines() { return fileTable().*LineFile; }
};

namespace dockind {
// Writes the records under a temporary name and renames it over the file, so
// a reader never meets a half-written copy.
template <class R>
void replaceWhole(const QString& path, const std::vector<R>& rows) {
  const QString tmp = path + QStringLiteral(".new");
  {
    TypedFile<R> f(tmp);
    f.file().rewrite();
    for (const R& r : rows) f.append(r);
    f.close();
  }
  // QFile::rename does not overwrite, so the old file has to go first. If it cannot be removed the
  // rename fails too, and the throw leaves the rows under the .new name.
  QFile::remove(path);
  if (!QFile::rename(tmp, path)) throw std::runtime_error("autosave rename failed");
}

inline void warnBox(const QString& text) {
  ShowMessage({QStringLiteral("Внимание !"), text, MsgIcon::Warning, MsgButtons::Ok, MsgResult::Ok});
}

// With a prefix, only the folder of the entry's path is kept: entry dir/a.dat, prefix p and name 7
// give dir/p7.tmp, so windows with different names write different files.
inline QString autoSavePath(const StoreFile& entry, const char* perWindow, const QString& name) {
  if (!perWindow) return entry.path;
  return QFileInfo(entry.path).path() + QLatin1Char('/') + QLatin1String(perWindow) + name + QStringLiteral(".tmp");
}
}  // namespace dockind

// ---- Numbering ----

template <class D, class K>
int32_t TDocKind<D, K>::OptiFind(int32_t nom, int32_t& nom_z) {
  nom_z = K::storage().OptiFind(nom);
  return nom_z;
}
template <class D, class K>
int32_t TDocKind<D, K>::LastNom() {
  return K::storage().LastNom();
}
template <class D, class K>
int32_t TDocKind<D, K>::MaxNom() {
  return K::storage().MaxNom();
}
template <class D, class K>
int32_t TDocKind<D, K>::FreeNom() {
  return K::storage().FreeNom();
}
template <class D, class K>
void TDocKind<D, K>::DelNom(int32_t ns, int32_t DocNom) {
  K::storage().DelNom(ns, DocNom);
}

template <class D, class K>
template <class>
bool TDocKind<D, K>::LoadStored(int32_t nom) {
  typename K::Header r;
  std::vector<Prihod_2> lines;
  if (!K::read(nom, r, lines)) return false;
  K::head(static_cast<D&>(*this)) = r;
  StGBaza().FreeAll();
  SetBodyLines(lines);
  return true;
}

// ---- Header edits, finding, the start of an edit ----

template <class D, class K>
template <class>
bool TDocKind<D, K>::numberExit(const QString& text) {
  int32_t v = 0;
  if (!ReadWholeNumber(text.trimmed(), v)) return false;
  K::head(static_cast<D&>(*this)).setN(v);
  return true;
}

template <class D, class K>
template <class>
void TDocKind<D, K>::dateExit(const QString& text) {
  uint8_t d = 0, m = 0, y = 0;
  StrToDMY(text, d, m, y);
  typename K::Header& z = K::head(static_cast<D&>(*this));
  z.setD(d);
  z.setM(m);
  z.setG(y);
}

template <class D, class K>
template <class>
bool TDocKind<D, K>::findStored(uint8_t FindKod, int32_t FNum) {
  D& d = static_cast<D&>(*this);
  const typename K::Header& z = K::head(d);
  const int32_t nom = NumberToFind(FindKod, FNum, z.n(), z.f2(), d.chooseNumber);
  if (nom <= 0) return false;
  LoadStored(nom);
  StGBody().GridRefresh();
  ZagRefresh();
  h = -1;
  return true;
}

template <class D, class K>
template <class>
void TDocKind<D, K>::editStarted() {
  D& d = static_cast<D&>(*this);
  K::unmark(K::head(d));
  ButtonStatus(1);
  d.ZagSheetExit();
  StGBody().GridRefresh();
  SetCountRealSort();
  ZagRefresh();
}

// ---- Autosave: the lines first, so a copy with a header has its lines ----

template <class D, class K>
QString TDocKind<D, K>::AutoSaveHeaderPath() const {
  return dockind::autoSavePath(K::autoSaveHeader(), K::kPerWindowHeader, Name());
}
template <class D, class K>
QString TDocKind<D, K>::AutoSaveLinesPath() const {
  return dockind::autoSavePath(K::autoSaveLines(), K::kPerWindowLines, Name());
}

template <class D, class K>
void TDocKind<D, K>::AutoSave() {
  if (globals().FlagCD) return;
  const typename K::Header& z = K::head(static_cast<D&>(*this));
  if constexpr (K::kReplaceWhole) {
    std::vector<Prihod_2> rows;
    for (int i = 0; i < StGBody().Count(); ++i) rows.push_back(BodyItem(i)->tl);
    dockind::replaceWhole(AutoSaveLinesPath(), rows);
    dockind::replaceWhole(AutoSaveHeaderPath(), std::vector<typename K::Header>{z});
  } else {
    WriteAutoSaveCopy(AutoSaveHeaderPath(), AutoSaveLinesPath(), z, StGBody());
  }
}

template <class D, class K>
void TDocKind<D, K>::DelTempFile() {
  if (globals().FlagCD) return;
  if constexpr (K::kReplaceWhole) {
    dockind::replaceWhole(AutoSaveLinesPath(), std::vector<Prihod_2>{});
    dockind::replaceWhole(AutoSaveHeaderPath(), std::vector<typename K::Header>{});
  } else {
    EmptyAutoSaveCopy<typename K::Header>(AutoSaveHeaderPath(), AutoSaveLinesPath());
  }
}

// An unreadable pair is emptied at once, so the next check does not meet it again. After a good
// read Red comes last, when the lines, the header and the kind's own resets are in place.
template <class D, class K>
void TDocKind<D, K>::TestAutoSave() {
  D& d = static_cast<D&>(*this);
  std::vector<Prihod_2> lines;
  switch (ReadAutoSaveCopy(AutoSaveHeaderPath(), AutoSaveLinesPath(), K::head(d), lines)) {
    case AutoSaveCopy::Unreadable: DelTempFile(); return;
    case AutoSaveCopy::Empty: return;
    case AutoSaveCopy::Read: break;
  }
  SetBodyLines(lines);
  StGBody().GridRefresh();
  d.ZagRefresh();
  K::afterAutoSaveRead(d);
  d.Red();
}

// ---- Filter and export ----

template <class D, class K>
void TDocKind<D, K>::LoadFilter() {
  TDocStandart::LoadFilter();
  LoadFilterSection(FRec, QLatin1String(K::kFilterSection));
}
template <class D, class K>
void TDocKind<D, K>::SaveFilter() {
  SaveFilterSection(FRec, QLatin1String(K::kFilterSection));
}

template <class D, class K>
void TDocKind<D, K>::DocExport() {
  if (!shell::AskDeed(shell::Deed::Export)) return;
  if (!K::storage().ExportsToBase()) {
    ShowMessCode(300);
    return;
  }
  const typename K::Header& z = K::head(static_cast<D&>(*this));
  // An unsaved document is passed over without a message: the header is exported only once F2 says
  // it is stored.
  if (z.f2()) K::exportToBase(z);
}

// ---- The save flow ----

template <class D, class K>
template <class>
std::vector<Prihod_2> TDocKind<D, K>::stampForWrite() {
  const Globals& g = globals();
  typename K::Header& z = K::head(static_cast<D&>(*this));
  // Oper takes only the low eight bits of the operator's code, while LastOper is handed it uncut:
  // code 300 gives Oper 44.
  z.setOper(static_cast<uint8_t>(g.CurOperCode));
  z.setLastOper(g.CurOperCode);
  // The clock is read once, so S_time and LastTime of one writing agree.
  const TDateTime now = fromQDateTime(sys::clock().now());
  z.setS_time(now);
  z.setLastTime(now);
  std::vector<Prihod_2> rows;
  rows.reserve(static_cast<size_t>(StGBody().Count()));
  for (int i = 0; i < StGBody().Count(); ++i) rows.push_back(BodyItem(i)->tl);
  return rows;
}

// F2 is set before WriteFile so that the header handed to the storage already carries it. If the
// write throws during a click, underWriteLock clears it again and the document counts as unsaved.
template <class D, class K>
template <class>
void TDocKind<D, K>::writeHere() {
  K::head(static_cast<D&>(*this)).setF2(true);
  WriteFile();
}

// Walks up from start until OptiFind gives a negative position, which means the number is not
// stored. With 5 and 6 taken, a start of 5 writes 7; a start of -1 steps through 0 to 1, since
// numbers below 1 are not looked up. When kDocMaxNumber itself is taken FreeNom is asked, and its
// answer is looked up once more, because it may be a taken number when none is free.
template <class D, class K>
template <class>
int32_t TDocKind<D, K>::writeNextFree(int32_t start, bool warn) {
  int32_t nom = start;
  for (;;) {
    int32_t pos = -1;
    if (nom >= 1 && OptiFind(nom, pos) < 0) break;
    if (nom < kDocMaxNumber) {
      ++nom;
      continue;
    }
    nom = FreeNom();
    if (OptiFind(nom, pos) >= 0) return -1;
    break;
  }
  K::head(static_cast<D&>(*this)).setN(nom);
  writeHere();
  if (warn) ShowDocWrittenAs(nom);
  return nom;
}

template <class D, class K>
template <class>
int32_t TDocKind<D, K>::writeFreeNumber(bool warn) {
  const int32_t nom = FreeNom();
  int32_t pos = -1;
  if (OptiFind(nom, pos) >= 0) return -1;
  return writeNextFree(nom, warn);
}

template <class D, class K>
template <class>
int32_t TDocKind<D, K>::writeAtMax(bool warn) {
  typename K::Header& z = K::head(static_cast<D&>(*this));
  // z is a reference to the editor's header, so a number or an F2 changed during the write shows
  // in the message and the result.
  z.setN(MaxNom());
  writeHere();
  if (warn && z.f2()) ShowDocWrittenAs(z.n());
  return z.n();
}

template <class D, class K>
template <class>
void TDocKind<D, K>::SaveDocument() {
  const Globals& g = globals();
  D& d = static_cast<D&>(*this);
  typename K::Header& z = K::head(d);
  if (z.f1() || z.f2()) {
    dockind::warnBox(QStringLiteral("Документ не требует сохранения."));
    ButtonStatus(0);
    return;
  }
  if (StGBody().Count() == 0) {
    dockind::warnBox(QStringLiteral("Пустой документ не может быть сохранен."));
    ButtonStatus(0);
    return;
  }
  K::beforeSave(d);
  // Taken after beforeSave, so a number set by that check does not count as a change; one that
  // changes in the writing does, and brings the redraw below.
  const int32_t before = z.n();
  auto& st = K::storage();
  bool found = false, storedPosted = false;
  int32_t pos = -1;
  st.Stored(z.n(), found, storedPosted, pos);
  if (!found) {
    writeHere();
    // A number another workstation stored meanwhile gave way to the next
    // free one: said.
    if (z.f2() && z.n() != before) ShowDocWrittenAs(z.n());
  } else {
    // A posted stored document is never overwritten.
    const bool rewrite = !storedPosted && !(FRedNew && g.StopEdit);
    const int r = d.saveDialog ? d.saveDialog(rewrite) : SaveDlgResult(TSaveChoice::DoNotWrite);
    // The permission is tested again on the answer: with the stored document posted, rewrite is
    // false, and an answer of Rewrite falls through both branches and writes nothing.
    if (r == SaveDlgResult(TSaveChoice::Rewrite) && rewrite) {
      st.Rewrite(d, pos);
    } else if (r == SaveDlgResult(TSaveChoice::NextNumber) || r == SaveDlgResult(TSaveChoice::FreeNumber)) {
      st.WriteUnderOther(d, r == SaveDlgResult(TSaveChoice::NextNumber));
    }
  }
  if (z.n() != before) {
    StGBody().GridRefresh();
    ZagRefresh();
  }
  // A declined dialog leaves F2 clear and the buttons as they were, so the save can be tried
  // again.
  if (z.f2()) ButtonStatus(0);
}

// With UseInsp on, an unposted document dated yesterday asks for reason 1 and a posted one for 2.
// With only UseInspHard on, a posted one dated today asks for 2 and an unposted one for nothing.
// Without askReason, or on a plain save with FlagAuto off, nothing is asked and the click goes on.
template <class D, class K>
template <class>
bool TDocKind<D, K>::reasonsGiven(bool always) {
  const Globals& g = globals();
  D& d = static_cast<D&>(*this);
  if (!d.askReason) return true;
  if (!always && !g.FlagAuto) return true;
  const typename K::Header& z = K::head(d);
  const bool old = IsDateBeforeToday(z.d(), z.m(), z.g());
  if (g.UseInsp && old && !d.askReason(z.f1() ? 2 : 1)) return false;
  if (g.UseInspHard && !old && z.f1() && !d.askReason(2)) return false;
  return true;
}

template <class D, class K>
template <class>
void TDocKind<D, K>::underWriteLock(const std::function<void()>& body) {
  // Unless the file locks are off (a database, or cloud mode).
  bool lock = false;
  if (!globals().FlagCloud) {
    try {
      // The result is kept because the store is unlocked at the end only when this call reported a
      // lock.
      lock = K::storage().LockForWrite();
    } catch (const StoreLockCancelled&) {
      return;  // the operator gave up waiting: nothing is done
    }
  }
  // A given-up wait is caught ahead of other errors, so it leaves F2 as it stands; another
  // std::exception takes back the F2 that writeHere set. Both then reach the unlock and the
  // refresh.
  try {
    body();
  } catch (const StoreLockCancelled&) {
    // a wait inside was given up: what was done so far stands
  } catch (const std::exception&) {
    // The store could not be written: the document stays in the editor
    // unsaved, and the operator is told.
    K::head(static_cast<D&>(*this)).setF2(false);
    BeepError();
    ShowMessCode(221);
  }
  if (lock) UnlockFlatStore();
  ZagRefresh();
}

// The block and the reasons come before the lock, so an operator slow to answer does not keep the
// store locked. Accept follows only with FlagAuto on and lines present.
template <class D, class K>
template <class>
void TDocKind<D, K>::SaveClickDocument() {
  const typename K::Header& z = K::head(static_cast<D&>(*this));
  if (z.f2()) return;
  if (!TestOperBlock(z.f1(), z.d(), z.m(), z.g(), GetDCode(), false)) return;
  if (!reasonsGiven(false)) return;
  underWriteLock([this] {
    Save();
    if (globals().FlagAuto && StGBody().Count() > 0) Accept();
  });
}

template <class D, class K>
template <class>
void TDocKind<D, K>::WorkClickDocument() {
  const typename K::Header& z = K::head(static_cast<D&>(*this));
  if (!TestOperBlock(z.f1(), z.d(), z.m(), z.g(), GetDCode(), false)) return;
  if (!reasonsGiven(true)) return;
  underWriteLock([this, &z] {
    // z refers to the live header, so F2 is read inside the lock. A document already saved goes
    // straight to Accept, as does an unsaved one with FlagAuto off.
    if (globals().FlagAuto && !z.f2()) Save();
    if (StGBody().Count() > 0) Accept();
  });
}

template <class D, class K>
template <class>
void TDocKind<D, K>::AcceptDocument() {
  D& d = static_cast<D&>(*this);
  const typename K::Header& z = K::head(d);
  FixDate(z.d(), z.m(), z.g());
  if (!K::mayPost(d)) return;
  // Fixed before Post, which may change F1: a posted document gives 0, a cancel, and one not
  // posted gives 1.
  const int kod = z.f1() ? 0 : 1;
  try {
    K::storage().Post(d, kod);
  } catch (const StoreLockCancelled&) {
    // Passed on so that underWriteLock ends the click quietly. Other errors stop here, out of
    // reach of its handler that clears F2: a document saved but not posted remains saved.
    throw;
  } catch (const std::exception&) {
    BeepError();
    ShowMessCode(221);
    LogFEvent(117, z.n());
  }
}

}  // namespace lmw
