#pragma once
// A report's text file written as it is made: the file replaced whole at
// the end, its blocks written on a kept thread while the next are made.
#include <QByteArray>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace lmw::sys {
class WritesBeside;
}

namespace lmw::reports {

// A file replaced whole at commit: a reader never sees half of it, and one
// not committed leaves the old file as it was. Every failure throws
// std::runtime_error "Не удалось записать файл <path>".
class SavedText {
 public:
  explicit SavedText(const QString& path);
  ~SavedText();
  SavedText(const SavedText&) = delete;
  SavedText& operator=(const SavedText&) = delete;
  void write(const char* p, qsizetype n);
  void commit();

 private:
  struct File;
  std::unique_ptr<File> f_;
};

// Blocks written on a kept thread while the caller makes the next ones.
// hand() waits for the blocks handed before (raising what their writing
// raised), swaps the caller's buffers with them, each coming back empty
// with its room, and has write(i, block) run on each in turn beside the
// caller. finish() waits for the last and raises what it raised; the
// object's end waits and lets it go (the caller's own error, raised
// meanwhile, is the one that counts).
class BlocksBeside {
 public:
  explicit BlocksBeside(std::function<void(size_t, const QByteArray&)> write);
  ~BlocksBeside();
  BlocksBeside(const BlocksBeside&) = delete;
  BlocksBeside& operator=(const BlocksBeside&) = delete;
  void hand(std::initializer_list<QByteArray*> blocks);
  void finish();

 private:
  std::function<void(size_t, const QByteArray&)> write_;
  std::vector<QByteArray> out_;
  std::unique_ptr<sys::WritesBeside> writing_;
};

}  // namespace lmw::reports
