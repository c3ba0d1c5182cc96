#pragma once
// What the fuzz targets share: the input as a file of a temporary folder
// (the readers take paths), and the input cut into texts.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace lmw::fuzz {

inline QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

// Writes the input into `name` of the folder and returns its path.
QString inputFile(const uint8_t* data, size_t size, const QString& name);

// The input's bytes as text: valid UTF-8 as it is, anything else taken as
// Windows-1251, the code page of the files the program reads.
QString inputText(const uint8_t* data, size_t size);

}  // namespace lmw::fuzz
