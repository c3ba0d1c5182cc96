#pragma once
// The texts the invoice exports write, built apart from their files so that
// the writers and their checks share one source.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lmw {

class TNakl;

// The lines in Windows-1251, each ended by CR LF.
QByteArray InvoiceLinesText(const QStringList& lines);
// False for a file-name part that holds "/", "\" or "..".
bool SafeNamePart(const QString& part);

QStringList InvoiceTxtLines(const TNakl& nk);
// The Torizel file: its head line and a line each, Windows-1251, CR LF.
QByteArray InvoiceTorizelText(const TNakl& nk);
// The Torizel file saved whole at path, written while it is made. Throws
// TextFileError.
void SaveInvoiceTorizel(const TNakl& nk, const QString& path);
struct TPelvarFile {
  QString a, b, name;
  QStringList lines;
};
TPelvarFile InvoicePelvarFile(const TNakl& nk);

// The EDI document's bytes (UTF-8, CR LF, no declaration).
QByteArray InvoiceEdiBytes(const TNakl& nk);
// The EDI document saved whole at path, written while it is made. Throws
// TextFileError.
void SaveInvoiceEdi(const TNakl& nk, const QString& path);
// The Kanta packet: the file name (prefix "_" number ".xml") and its bytes.
struct TKantaPacket {
  QString prefix, dep, name;
  QByteArray bytes;
};
TKantaPacket InvoiceKantaPacket(const TNakl& nk);
// The Kanta packet saved whole at path, written while it is made. Throws
// TextFileError.
void SaveInvoiceKanta(const TNakl& nk, const QString& path);

}  // namespace lmw
