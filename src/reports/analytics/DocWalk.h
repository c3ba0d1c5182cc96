#pragma once
// The analyses' walk over a document file: the headers with their lines, the
// progress told at every 256th header of the file's count within the stage.
#include <QFileInfo>
#include <functional>

#include "store/DocumentWalk.h"
#include "store/FileTable.h"

namespace lmw::reports {

using AnalyticsProgress = std::function<void(int pos, int max, int stage, int stages)>;

// fn(header, lines) for each document of zf through walk (one of the
// document walks), the progress told on the way.
template <class Head, class Walk, class Fn>
void walkCounted(Walk walk, const StoreFile& zf, const StoreFile& tf, const AnalyticsProgress& progress, int stage,
                 int stages, Fn fn) {
  const qint64 n = QFileInfo(zf.path).size() / Head::kSize;
  qint64 i = 0;
  walk(zf.path, tf.path, [&](const Head& z, auto lines) {
    if (progress && i % 256 == 0) progress(int(i), int(n), stage, stages);
    ++i;
    fn(z, lines);
  });
}

template <class Head, class Fn>
void walkDocs(const StoreFile& zf, const StoreFile& tf, const AnalyticsProgress& progress, int stage, int stages,
              Fn fn) {
  walkCounted<Head>([](const QString& z, const QString& t, auto f) { forEachDocument<Head>(z, t, f); }, zf, tf,
                    progress, stage, stages, fn);
}

// The same with each document's lines seen where the file's read window
// holds them, not copied: for a pass that reads no file while it looks at a
// document's lines.
template <class Head, class Fn>
void walkDocViews(const StoreFile& zf, const StoreFile& tf, const AnalyticsProgress& progress, int stage, int stages,
                  Fn fn) {
  walkCounted<Head>([](const QString& z, const QString& t, auto f) { forEachDocumentView<Head>(z, t, f); }, zf, tf,
                    progress, stage, stages, fn);
}

}  // namespace lmw::reports
