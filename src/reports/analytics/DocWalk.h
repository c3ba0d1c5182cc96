#pragma once
// The analyses' walk over a document file: the headers with their lines, the
// progress told at every 256th header of the file's count within the stage.
#include <QFileInfo>
#include <functional>

#include "store/DocumentWalk.h"
#include "store/FileTable.h"

namespace lmw::reports {

using AnalyticsProgress = std::function<void(int pos, int max, int stage, int stages)>;

template <class Head, class Fn>
void walkDocs(const StoreFile& zf, const StoreFile& tf, const AnalyticsProgress& progress, int stage, int stages,
              Fn fn) {
  const qint64 n = QFileInfo(zf.path).size() / Head::kSize;
  qint64 i = 0;
  forEachDocument<Head>(zf.path, tf.path, [&](const Head& z, auto lines) {
    if (progress && i % 256 == 0) progress(int(i), int(n), stage, stages);
    ++i;
    fn(z, lines);
  });
}

}  // namespace lmw::reports
