#pragma once
// Text conversions of the exchange files: the letters-only mapping between
// Windows-1251 and DOS 866 bytes that the operator file and DOS-coded files
// were written with, fields of semicolon-separated lines, line files in
// Windows-1251 and UTF-8 without a byte-order mark.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace lmw {

// A text file that cannot be read or written; the message names the file.
class TextFileError : public std::runtime_error {
 public:
  explicit TextFileError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// Every character of one page goes to the same character of the other (Ё ё
// № ° among them); one the other page lacks goes to its nearest: the letter
// without its mark ("Ґ" to "Г"), '"' for « », '-' for the dashes, a line or
// '+' for a frame, '?' where there is none. ASCII stays; a byte gives a byte.
QByteArray WinToDos(const QByteArray& text);
QByteArray DosToWin(const QByteArray& text);
// DosToWin for texts stored by earlier versions, which left the signs of
// Windows-1251 above the letters (ё, №, ° at 0xB0..0xBF) as they were: those
// bytes are read as the signs, never as the frame lines of 866.
QByteArray DosToWinStored(const QByteArray& text);
// Mode 1: DosToWin, mode 2: WinToDos, each cut to 30 bytes; other modes leave
// the text as it is.
void RecodeName30(QByteArray& text, int32_t mode);

// Field N (from 1) of a line whose fields each end in ";", trimmed of blanks
// and control characters; empty when the line has fewer than N semicolons.
QString GetSemicolonField(const QString& line, int32_t n);

// The lines of a Windows-1251 text file (CR, LF or CR LF end a line; a final
// line end starts no empty line). Throws TextFileError.
QStringList ReadLinesCp1251(const QString& path);
// The file's bytes as they are. Throws TextFileError as ReadLinesCp1251 does.
QByteArray ReadFileWhole(const QString& path);
// Re-encodes a Windows-1251 text file to UTF-8 in place, through the file's
// name with "utf" appended; when the old file cannot be deleted both stay.
void ConvertFileToUtf8(const QString& path);

// UTF-8 whose preamble is empty: files saved with it carry no byte-order mark.
struct TUTF8EncodingNoBOM {
  static QByteArray GetPreamble() { return {}; }
  static QByteArray GetBytes(const QString& s) { return s.toUtf8(); }
};
// Replaces the file with the bytes once they are all written and synced:
// the old file or the new one whole under the name at every moment. An old
// file keeps its permissions; through a link the linked file is replaced.
// Throws TextFileError.
void WriteFileWhole(const QString& path, const QByteArray& data);

// A file replaced as WriteFileWhole replaces it, its bytes handed in blocks
// while they are made: each block is written into the unnamed file of the
// folder as it is handed, and commit() syncs the file and gives it its name
// once the last block is written.
// Until then the old file stays as it was; a stream that ends without its
// commit (the maker's error or a write's) leaves it so, and no new name.
// Where WriteFileWhole takes the general save (a link, a file system
// without unnamed files), the blocks are kept and saved so at commit.
class FileWrittenWhole {
 public:
  // The bytes a maker gathers before it hands them over.
  static constexpr qsizetype kBlock = 256 * 1024;
  explicit FileWrittenWhole(const QString& path);
  ~FileWrittenWhole();
  FileWrittenWhole(const FileWrittenWhole&) = delete;
  FileWrittenWhole& operator=(const FileWrittenWhole&) = delete;
  // Hands block's bytes over; block comes back empty, with its room.
  // Throws TextFileError where the write fails.
  void hand(QByteArray& block);
  // Hands the last bytes, waits for every write, syncs and names the file.
  // Throws TextFileError.
  void commit(QByteArray& last);
  // The file saved at path as make(&file) makes it: make hands its blocks
  // and returns the last bytes. Throws TextFileError.
  template <class Make>
  static void save(const QString& path, const Make& make) {
    FileWrittenWhole file(path);
    QByteArray last = make(&file);
    file.commit(last);
  }

  struct Stream;

 private:
  std::unique_ptr<Stream> s_;
};
// Writes the lines, each followed by CR LF, as UTF-8 without a byte-order
// mark. Throws TextFileError.
void SaveLinesUtf8NoBom(const QStringList& lines, const QString& path);

}  // namespace lmw
