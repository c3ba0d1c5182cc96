#pragma once
// Windows profile files (lmw.ini, Global.ini, options.ini, the feature ini
// files): sections and keys compared without regard to case, Windows-1251
// text, CR LF line ends. The file is kept line by line, so a write changes
// only its own line and everything else (comments, order, spacing) stays as
// written. Each write goes to disk at once through a temporary file, under
// the file's lock and over what the file holds at that moment, so writers of
// different keys on several workstations never undo each other.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace lmw::ini {

class IniFile {
 public:
  explicit IniFile(QString path);
  const QString& fileName() const { return path_; }
  void reload();  // reads the file again (another workstation may have written it)

  QString readString(const QString& section, const QString& key, const QString& def) const;
  int readInteger(const QString& section, const QString& key, int def) const;
  // Booleans are stored as integers: any integer but 0 is true.
  bool readBool(const QString& section, const QString& key, bool def) const;
  double readFloat(const QString& section, const QString& key, double def) const;  // "." decimal
  bool sectionExists(const QString& section) const;
  bool valueExists(const QString& section, const QString& key) const;
  QStringList readSection(const QString& section) const;        // the keys, in file order
  QStringList readSectionValues(const QString& section) const;  // "key=value" lines
  QStringList readSections() const;

  // Each re-reads the file under its lock, changes its own line and writes
  // the file back; false when the file could not be written (the value is
  // kept in memory all the same).
  bool writeString(const QString& section, const QString& key, const QString& value);
  bool writeInteger(const QString& section, const QString& key, int value);
  bool writeBool(const QString& section, const QString& key, bool value);
  // Several keys at once, each changing only its own line as writeString
  // does, with one reading and writing of the file.
  struct Entry {
    QString section, key, value;
  };
  bool writeStrings(const QList<Entry>& entries);
  bool deleteKey(const QString& section, const QString& key);
  bool eraseSection(const QString& section);

 private:
  int sectionLine(const QString& section) const;  // index of "[section]", -1 when none
  int sectionEnd(int header) const;               // index past the section's last line
  int keyLine(const QString& section, const QString& key) const;
  bool save() const;
  void setLine(const QString& section, const QString& key, const QString& value);
  void setLines(const QByteArray& bytes);
  bool update(const std::function<void()>& change);
  QString path_;
  QStringList lines_;
};

}  // namespace lmw::ini
