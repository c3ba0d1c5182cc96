#pragma once
// Inside the tax books' sources only: the report file of a run, closed
// whatever happens to the run; the progress window hidden at the end; and a
// header file walked with its lines under the copy switch and the read lock.
#include <QFileInfo>
#include <algorithm>
#include <functional>

#include "base/Globals.h"
#include "common/office/ReportFrame.h"
#include "reports/framework/RepCopy.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

// A cell and its "|": the text right-aligned, or left-aligned and cut.
inline QString bookCellR(const QString& s, int w) { return s.rightJustified(w) + QLatin1Char('|'); }
inline QString bookCellL(const QString& s, int w) { return s.leftJustified(w, QLatin1Char(' '), true) + QLatin1Char('|'); }

struct BookFile {
  explicit BookFile(const QString& name) {
    RepTextFile().assign(globals().DirTemp + QLatin1Char('/') + name);
    RepTextFile().rewrite();
  }
  ~BookFile() { RepTextFile().close(); }
  BookFile(const BookFile&) = delete;
  BookFile& operator=(const BookFile&) = delete;
};

struct HideProgress {
  const std::function<void(int, int)>& p;
  ~HideProgress() {
    if (p) p(-1, 0);
  }
};

// A header file with its lines; the copy switch and the lock are the
// caller's (several passes share them).
template <class Head, class Fn>
void walkBookFile(const StoreFile& zf, const StoreFile& tf, int stage, const std::function<void(int, int)>& progress,
                  Fn fn) {
  const qint64 total = std::max<qint64>(1, QFileInfo(zf.path).size() / qint64(Head::kSize));
  qint64 at = 0;
  forEachDocument<Head>(zf.path, tf.path, [&](const Head& h, auto lines) {
    if (progress && at % kWalkChunk == 0) progress(stage, int(at * 100 / total));
    ++at;
    fn(h, lines);
  });
}

}  // namespace lmw::reports
