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

// The same with each document's lines seen where the file's read window
// holds them, not copied: for a pass that reads no file while it looks at a
// document's lines.
template <class Head, class Fn>
void walkDocViews(const StoreFile& zf, const StoreFile& tf, const AnalyticsProgress& progress, int stage, int stages,
                  Fn fn) {
  const qint64 n = QFileInfo(zf.path).size() / Head::kSize;
  qint64 i = 0;
  forEachDocumentView<Head>(zf.path, tf.path, [&](const Head& z, auto lines) {
    if (progress && i % 256 == 0) progress(int(i), int(n), stage, stages);
    ++i;
    fn(z, lines);
  });
}

}  // namespace lmw::reports
