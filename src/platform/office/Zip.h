#pragma once
// Small zip access over libzip for the document formats that are zip packages.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

struct zip;
#include <utility>
#include <vector>

namespace lmw::office {

struct ZipEntry {
  QString name;
  QByteArray data;
  bool stored = false;  // kept uncompressed (the "mimetype" entry of ODF)
};

// Writes the entries in order under a temporary name, then renames; throws
// OfficeError.
void writeZip(const QString& path, const std::vector<ZipEntry>& entries);

class ZipReader {
 public:
  explicit ZipReader(const QString& path);  // throws OfficeError
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;
  bool has(const QString& name) const;
  std::optional<QByteArray> read(const QString& name) const;  // names compared without case

 private:
  std::optional<QByteArray> inflated(uint64_t index, uint64_t packed, uint64_t size, uint32_t crc) const;
  ::zip* z_ = nullptr;
};

}  // namespace lmw::office
