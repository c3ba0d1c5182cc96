#pragma once
// The autosave copy of a document editor: one header record and the lines
// in screen order, in a pair of files of the temporary folder. The lines go
// first, so a pair with a header always has its lines.
#include <vector>

#include "common/StGCollect.h"
#include "model/docs/NkElem.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

template <class H>
void WriteAutoSaveCopy(const QString& headerPath, const QString& linesPath, const H& header, TStGCollect& body) {
  TypedFile<H> hz(headerPath);
  TypedFile<Prihod_2> tl(linesPath);
  tl.file().rewrite();
  for (int i = 0; i < body.Count(); ++i) tl.append(body.As<TNkElem>(i)->tl);
  tl.close();
  hz.file().rewrite();
  hz.append(header);
  hz.close();
}

template <class H>
void EmptyAutoSaveCopy(const QString& headerPath, const QString& linesPath) {
  TypedFile<H> hz(headerPath);
  TypedFile<Prihod_2> tl(linesPath);
  hz.file().rewrite();
  hz.close();
  tl.file().rewrite();
  tl.close();
}

enum class AutoSaveCopy { Unreadable, Empty, Read };

// Reads the copy: Unreadable when either file cannot be opened (the caller
// empties the pair), Empty when either holds nothing.
template <class H>
AutoSaveCopy ReadAutoSaveCopy(const QString& headerPath, const QString& linesPath, H& header,
                              std::vector<Prihod_2>& lines) {
  TypedFile<H> hz(headerPath);
  TypedFile<Prihod_2> tl(linesPath);
  AutoSaveCopy r = AutoSaveCopy::Read;
  if (!hz.file().tryOpen(fs::RecordFile::ReadOnly) || !tl.file().tryOpen(fs::RecordFile::ReadOnly)) {
    r = AutoSaveCopy::Unreadable;
  } else if (hz.count() == 0 || tl.count() == 0) {
    r = AutoSaveCopy::Empty;
  } else {
    header = hz.read(0);
    lines = tl.readMany(0, tl.count());
  }
  hz.close();
  tl.close();
  return r;
}

}  // namespace lmw
