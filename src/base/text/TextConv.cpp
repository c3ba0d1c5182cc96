#include "base/text/TextConv.h"

#include <QFile>
#include <QSaveFile>

#include "base/CodePage.h"
#include "base/SmallProcs.h"
#include "base/StrUtils.h"

namespace lmw {

QByteArray WinToDos(const QByteArray& text) {
  QByteArray r = text;
  for (char& ch : r) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 192 && b <= 239)
      ch = static_cast<char>(b - 64);
    else if (b >= 240)
      ch = static_cast<char>(b - 16);
  }
  return r;
}

QByteArray DosToWin(const QByteArray& text) {
  QByteArray r = text;
  for (char& ch : r) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 128 && b <= 175)
      ch = static_cast<char>(b + 64);
    else if (b >= 224 && b <= 239)
      ch = static_cast<char>(b + 16);
  }
  return r;
}

void RecodeName30(QByteArray& text, int32_t mode) {
  if (mode == 1)
    text = DosToWin(text).left(30);
  else if (mode == 2)
    text = WinToDos(text).left(30);
}

QString GetSemicolonField(const QString& line, int32_t n) {
  if (n < 1) return {};
  qsizetype start = 0;
  for (int32_t k = 1;; ++k) {
    const qsizetype semi = line.indexOf(QLatin1Char(';'), start);
    if (semi < 0) return {};
    if (k == n) return TrimCtl(line.mid(start, semi - start));
    start = semi + 1;
  }
}

QStringList ReadLinesCp1251(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw TextFileError(QStringLiteral("Не удается открыть файл %1: %2").arg(path, f.errorString()));
  const QByteArray data = f.readAll();
  if (f.error() != QFileDevice::NoError)
    throw TextFileError(QStringLiteral("Ошибка чтения файла %1: %2").arg(path, f.errorString()));
  // An empty separator splits at the line ends only.
  return SplitDelimParts(cp::fromCp1251(data), QString());
}

void WriteFileWhole(const QString& path, const QByteArray& data) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
    throw TextFileError(QStringLiteral("Не удается записать файл %1: %2").arg(path, f.errorString()));
}

namespace {

QByteArray utf8Lines(const QStringList& lines) {
  QByteArray out;
  for (const QString& l : lines) {
    out += TUTF8EncodingNoBOM::GetBytes(l);
    out += "\r\n";
  }
  return out;
}

}  // namespace

void ConvertFileToUtf8(const QString& path) {
  const QStringList lines = ReadLinesCp1251(path);
  const QString tmp = path + QStringLiteral("utf");
  WriteFileWhole(tmp, utf8Lines(lines));
  if (!QFile::remove(path)) return;  // both files stay when the old one is held
  if (!QFile::rename(tmp, path))
    throw TextFileError(QStringLiteral("Не удается переименовать файл %1 в %2").arg(tmp, path));
}

void SaveLinesUtf8NoBom(const QStringList& lines, const QString& path) { WriteFileWhole(path, utf8Lines(lines)); }

}  // namespace lmw
