#pragma once
// The members of TDocKind; included by the editor's own .cpp, which names
// the instantiation once (template class TDocKind<D, K>;).
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <vector>

#include "base/Globals.h"
#include "base/MessageCatalog.h"
#include "common/StGCollect.h"
#include "docs/DocAutoSave.h"
#include "docs/DocFilterIni.h"
#include "docs/DocKind.h"
#include "docs/DocKindStorage.h"
#include "model/docs/NkElem.h"
#include "store/FileTable.h"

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
  QFile::remove(path);
  if (!QFile::rename(tmp, path)) throw std::runtime_error("autosave rename failed");
}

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
  if (!K::storage().ExportsToBase()) {
    ShowMessCode(300);
    return;
  }
  const typename K::Header& z = K::head(static_cast<D&>(*this));
  if (z.f2()) K::exportToBase(z);
}

}  // namespace lmw
