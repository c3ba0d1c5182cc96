#include "platform/office/Zip.h"

#include <libdeflate.h>
#include <zip.h>

#include <QFile>

#include "platform/office/FileOut.h"
#include "platform/office/Sheet.h"

namespace lmw::office {

void writeZip(const QString& path, const std::vector<ZipEntry>& entries) {
  TempTarget target(path);
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(target.tempPath()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) throw OfficeError("Не удалось создать файл " + path.toStdString());
  for (const ZipEntry& e : entries) {
    zip_source_t* src = zip_source_buffer(z, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
    const zip_int64_t idx = src ? zip_file_add(z, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (idx < 0) {
      if (src) zip_source_free(src);
      zip_discard(z);
      throw OfficeError("Не удалось записать файл " + path.toStdString());
    }
    zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  // The buffers stay alive until here: libzip reads them while closing.
  if (zip_close(z) != 0) {
    zip_discard(z);
    throw OfficeError("Не удалось записать файл " + path.toStdString());
  }
  target.commit();
}

ZipReader::ZipReader(const QString& path) {
  int err = 0;
  z_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
  if (!z_) throw OfficeError("Не удалось открыть файл " + path.toStdString());
}

ZipReader::~ZipReader() {
  if (z_) zip_discard(z_);
}

bool ZipReader::has(const QString& name) const {
  return zip_name_locate(z_, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

std::optional<QByteArray> ZipReader::read(const QString& name) const {
  const zip_int64_t idx = zip_name_locate(z_, name.toUtf8().constData(), ZIP_FL_NOCASE);
  if (idx < 0) return std::nullopt;
  zip_stat_t st;
  if (zip_stat_index(z_, static_cast<zip_uint64_t>(idx), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return std::nullopt;
  if (st.size > (1ull << 31)) throw OfficeError("Слишком большой элемент архива");
  constexpr zip_uint64_t kRaw = ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC;
  if ((st.valid & kRaw) == kRaw && st.comp_method == ZIP_CM_DEFLATE && st.encryption_method == ZIP_EM_NONE &&
      st.comp_size <= (1ull << 31))
    return inflated(static_cast<zip_uint64_t>(idx), st.comp_size, st.size, st.crc);
  zip_file_t* f = zip_fopen_index(z_, static_cast<zip_uint64_t>(idx), 0);
  if (!f) return std::nullopt;
  QByteArray out(static_cast<qsizetype>(st.size), Qt::Uninitialized);
  const zip_int64_t n = zip_fread(f, out.data(), st.size);
  zip_fclose(f);
  if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) throw OfficeError("Повреждённый архив");
  // Read to its stated size, the entry never reaches the library's own
  // check of its CRC at its end: checked here, as for a deflated one (an
  // AES-encrypted entry has none).
  constexpr zip_uint64_t kChecked = ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_CRC;
  if ((st.valid & kChecked) == kChecked && st.encryption_method == ZIP_EM_NONE &&
      libdeflate_crc32(0, out.constData(), size_t(out.size())) != st.crc)
    throw OfficeError("Повреждённый архив");
  return out;
}

namespace {
// Each thread's decompressor, made once.
libdeflate_decompressor* threadDecompressor() {
  struct Kept {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Kept() { libdeflate_free_decompressor(d); }
  };
  static thread_local Kept kept;
  return kept.d;
}
}  // namespace

// A deflated entry's bytes as stored, inflated in one call into a block of
// its stated size: about a third of the work of the library's streamed
// inflate. Its size and CRC are checked as that inflate checks them.
std::optional<QByteArray> ZipReader::inflated(uint64_t index, uint64_t packed, uint64_t size, uint32_t crc) const {
  zip_file_t* f = zip_fopen_index(z_, index, ZIP_FL_COMPRESSED);
  if (!f) return std::nullopt;
  QByteArray in(static_cast<qsizetype>(packed), Qt::Uninitialized);
  const zip_int64_t n = zip_fread(f, in.data(), packed);
  zip_fclose(f);
  if (n < 0 || static_cast<zip_uint64_t>(n) != packed) throw OfficeError("Повреждённый архив");
  libdeflate_decompressor* d = threadDecompressor();
  if (!d) throw std::bad_alloc();
  QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
  // No count of bytes back: fewer than the stated size is refused too.
  if (libdeflate_deflate_decompress(d, in.constData(), in.size(), out.data(), out.size(), nullptr) !=
          LIBDEFLATE_SUCCESS ||
      libdeflate_crc32(0, out.constData(), out.size()) != crc)
    throw OfficeError("Повреждённый архив");
  return out;
}

}  // namespace lmw::office
