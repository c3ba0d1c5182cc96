#pragma once
// What the stock-now reports share: the progress window shown for a scope,
// the highest account their 101 account names cover and the write of a
// print text into the temporary folder. QtCore.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace lmw::reports {

// Shows the progress window (video(true)) for a scope and hides it on
// every way out, errors included.
class ScopedVideo {
 public:
  explicit ScopedVideo(const std::function<void(bool)>& video) : video_(video) {
    if (video_) video_(true);
  }
  ~ScopedVideo() {
    if (video_) video_(false);
  }
  ScopedVideo(const ScopedVideo&) = delete;
  ScopedVideo& operator=(const ScopedVideo&) = delete;

 private:
  const std::function<void(bool)>& video_;
};

// The store's highest account, never above 100: the names, sums and
// entries of these reports have room for the accounts 0..100 only.
int TopNamedAccount();

// The lines as the report file name in the temporary folder (Windows-1251,
// CR LF), through the program's report file; throws when it cannot.
void WriteStockText(const QString& name, const QStringList& lines);
// The print already in the file's bytes (Windows-1251, CR LF), the same way.
void WriteStockBytes(const QString& name, const QByteArray& bytes);
// The print's bytes (Windows-1251, CR LF) handed to write as put makes them,
// the same way: a long print is written while its later parts are made.
void WriteStockStream(const QString& name,
                      const std::function<void(const std::function<void(const char*, qsizetype)>& write)>& put);
// The lines through a report file of the calling thread's own, for a write
// on another thread while the program's may be in use.
void WriteStockTextAlone(const QString& name, const QStringList& lines);

}  // namespace lmw::reports
