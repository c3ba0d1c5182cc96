#pragma once
// The intent log's bytes as a posting wrote them, through the write
// recorder, for a test to lay them down again as a posting cut short after
// its writes would have left them.
#include <QByteArray>
#include <QString>
#include <cstring>

#include "platform/fs/WriteSteps.h"
#include "store/FileTable.h"

namespace lmw::test {

struct IntentLogCopy : fs::WriteRecorder {
  QByteArray log;
  void created(const QString&) override {}
  void wrote(const QString& path, qint64 offset, const char* bytes, qint64 size) override {
    if (path != fileTable().trigerjrn.path) return;
    if (log.size() < offset + size) log.resize(offset + size);
    std::memcpy(log.data() + offset, bytes, size_t(size));
  }
  void resized(const QString& path, qint64 length) override {
    if (path == fileTable().trigerjrn.path && length > 0) log.resize(length);
  }
  void synced(const QString&) override {}
  void syncedFolder(const QString&) override {}
};

}  // namespace lmw::test
