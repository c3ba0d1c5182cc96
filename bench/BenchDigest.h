#pragma once
// A digest of what a benchmarked path produced (its rows' figures bit for
// bit, its texts, its files' bytes), printed after the ratio line: a reworked
// path must print the same digest on the same store as the path before it.
// Taken only with LMW_BENCH_DIGEST=1 (it costs time inside the timed runs).
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace lmw::bench {

inline bool digestOn() {
  static const bool on = qEnvironmentVariableIsSet("LMW_BENCH_DIGEST");
  return on;
}

class Digest {
 public:
  void bytes(const void* p, size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ c[i]) * 1099511628211ull;
  }
  void add(double v) { bytes(&v, sizeof v); }
  void add(int64_t v) { bytes(&v, sizeof v); }
  void add(const QString& s) {
    bytes(s.constData(), size_t(s.size()) * sizeof(QChar));
    add(int64_t(s.size()));
  }
  void add(const QByteArray& s) {
    bytes(s.constData(), size_t(s.size()));
    add(int64_t(s.size()));
  }
  // Texts in their order: a print's lines, a grid's cells.
  void add(const QStringList& l) {
    for (const QString& s : l) add(s);
    add(int64_t(l.size()));
  }
  // A file's bytes, or its absence: as add() of its whole contents, read a
  // piece at a time (a store file may be larger than a run can hold twice).
  void file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return add(int64_t(-1));
    QByteArray piece(1 << 20, Qt::Uninitialized);
    int64_t size = 0;
    for (qint64 n; (n = f.read(piece.data(), piece.size())) > 0; size += n) bytes(piece.constData(), size_t(n));
    add(size);
  }
  // Starts again: the digest of one repetition.
  void reset() { h_ = 14695981039346656037ull; }
  uint64_t value() const { return h_; }
  void print(const char* what) const {
    if (!digestOn()) return;
    std::printf("%s: digest %016llx\n", what, static_cast<unsigned long long>(h_));
  }

 private:
  uint64_t h_ = 14695981039346656037ull;
};

// An XML document apart from what differs between two stores built alike:
// its clock time (the Date attribute) and its identifiers, each numbered in
// the order first met.
inline QString withoutTimeAndIds(const QByteArray& doc) {
  static const QRegularExpression date(QStringLiteral(" Date=\"[^\"]*\""));
  static const QRegularExpression guid(QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"));
  QString text = QString::fromUtf8(doc);
  text.replace(date, QStringLiteral(" Date=\"\""));
  QHash<QString, int> seen;
  QString out;
  qsizetype from = 0;
  for (auto it = guid.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += QStringView(text).mid(from, m.capturedStart() - from);
    const QString id = m.captured();
    if (!seen.contains(id)) seen.insert(id, int(seen.size()));
    out += QLatin1Char('#') + QString::number(seen.value(id));
    from = m.capturedEnd();
  }
  out += QStringView(text).mid(from);
  return out;
}

}  // namespace lmw::bench
