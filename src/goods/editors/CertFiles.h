#pragma once
// The certificate pictures of a goods item: the field name_fs holds a picture
// file of the certificate folder ("Sert" of the database folder) or a folder
// relative to it ending "\", whose BMP pictures make the certificate.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace lmw::goods {

// The database folder's "Sert".
QString CertFolder();
// The entry for a chosen picture: its name when it lies in the certificate
// folder, else its folder relative to it with a closing "\".
QString CertEntryOfFile(const QString& file);

// What an entry prints: one picture, or the BMPs of a folder (one page each,
// by name). Nothing for an entry that names neither, or that resolves outside
// the database folder.
struct CertPictures {
  QStringList files;
};
CertPictures CertPicturesOf(const QString& entry);

class CertPrintError : public std::runtime_error {
 public:
  explicit CertPrintError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  QString text() const { return text_; }

 private:
  QString text_;
};
// One job on the current printer, each picture stretched over a whole page.
// A picture that cannot be read ends the job and throws CertPrintError.
// Returns the pages printed.
int PrintCertificate(const QString& entry);

}  // namespace lmw::goods
